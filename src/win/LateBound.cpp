// The functions of the libraries that only the settings sheet, the dialogs and the
// popups use, bound on their first call: the program at rest has not loaded those
// libraries (the common controls alone cost it most of a megabyte).
//
// Each function's import slot (the pointer a call through the system's headers
// jumps through) is defined here, first holding a function that loads the
// library, looks the function up, puts it in the slot and calls it. Should the
// library or the function be missing, the call fails the way the function reports
// failure. Pointer-sized writes are atomic, so two threads binding at once agree.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>

namespace {

FARPROC Bind(const char* library, const char* name) {
  // Loaded under the program's manifest, which asks for version 6 of the controls.
  HMODULE module = LoadLibraryA(library);
  return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace

#define QS_LATE_BOUND(library, slot, Result, name, Params, Args, failed)        \
  extern "C" Result(WINAPI* late_##name) Params asm(slot);                      \
  namespace {                                                                   \
  Result WINAPI Bind_##name Params {                                            \
    auto bound = reinterpret_cast<Result(WINAPI*) Params>(Bind(library, #name)); \
    if (!bound) return failed;                                                  \
    late_##name = bound;                                                        \
    return bound Args;                                                          \
  }                                                                             \
  }                                                                             \
  Result(WINAPI* late_##name) Params = Bind_##name;

QS_LATE_BOUND("comctl32.dll", "__imp__InitCommonControlsEx@4", BOOL, InitCommonControlsEx,
              (const INITCOMMONCONTROLSEX* icc), (icc), FALSE)
QS_LATE_BOUND("comctl32.dll", "__imp__CreatePropertySheetPageA@4", HPROPSHEETPAGE, CreatePropertySheetPageA,
              (LPCPROPSHEETPAGEA page), (page), nullptr)
QS_LATE_BOUND("comctl32.dll", "__imp__DestroyPropertySheetPage@4", BOOL, DestroyPropertySheetPage,
              (HPROPSHEETPAGE page), (page), FALSE)
QS_LATE_BOUND("comctl32.dll", "__imp__PropertySheetA@4", INT_PTR, PropertySheetA, (LPCPROPSHEETHEADERA header),
              (header), -1)
QS_LATE_BOUND("comctl32.dll", "__imp___TrackMouseEvent@4", BOOL, _TrackMouseEvent, (LPTRACKMOUSEEVENT track),
              (track), FALSE)

QS_LATE_BOUND("comdlg32.dll", "__imp__ChooseColorA@4", BOOL, ChooseColorA, (LPCHOOSECOLORA choose), (choose), FALSE)
QS_LATE_BOUND("comdlg32.dll", "__imp__ChooseFontA@4", BOOL, ChooseFontA, (LPCHOOSEFONTA choose), (choose), FALSE)
QS_LATE_BOUND("comdlg32.dll", "__imp__GetOpenFileNameA@4", BOOL, GetOpenFileNameA, (LPOPENFILENAMEA name), (name),
              FALSE)
QS_LATE_BOUND("comdlg32.dll", "__imp__GetSaveFileNameA@4", BOOL, GetSaveFileNameA, (LPOPENFILENAMEA name), (name),
              FALSE)

QS_LATE_BOUND("ole32.dll", "__imp__CoInitialize@4", HRESULT, CoInitialize, (LPVOID reserved), (reserved), E_FAIL)
QS_LATE_BOUND("ole32.dll", "__imp__CoUninitialize@0", void, CoUninitialize, (), (), )

QS_LATE_BOUND("msimg32.dll", "__imp__GradientFill@24", BOOL, GradientFill,
              (HDC dc, PTRIVERTEX vertices, ULONG count, PVOID mesh, ULONG meshCount, ULONG mode),
              (dc, vertices, count, mesh, meshCount, mode), FALSE)
QS_LATE_BOUND("msimg32.dll", "__imp__TransparentBlt@44", BOOL, TransparentBlt,
              (HDC to, int x, int y, int cx, int cy, HDC from, int fromX, int fromY, int fromCx, int fromCy,
               UINT transparent),
              (to, x, y, cx, cy, from, fromX, fromY, fromCx, fromCy, transparent), FALSE)
