/*
 * Guards each set-up with a plain, unlocked flag, so these calls belong on one thread.
 */
#include "win/OnFirstUse.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

namespace win {

namespace {
bool g_controls = false;  // the GUI thread's
bool g_com = false;       // the GUI thread's
}  // namespace

void UseCommonControls() {
  if (g_controls) return;
  g_controls = true;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
}

void UseCom() {
  if (g_com) return;
  // Failure leaves the flag clear: the next call tries again, and EndCom skips CoUninitialize.
  g_com = SUCCEEDED(CoInitialize(nullptr));
}

void EndCom() {
  if (!g_com) return;
  g_com = false;
  CoUninitialize();
}

}  // namespace win
