#include "workspaces/TaskbarOrder.h"

#include <commctrl.h>

#include "win/Handles.h"

namespace {

// The 32-bit toolbar button record as the toolbar writes it into the shell's memory.
struct RemoteButton {
  INT32 image;
  INT32 command;
  BYTE state;
  BYTE style;
  BYTE reserved[2];
  UINT32 data;  // address, in the shell's process, of the shell's record for the button
  UINT32 text;
};
static_assert(sizeof(RemoteButton) == 20, "the toolbar's 32-bit button layout");

const SIZE_T kRemoteBufferSize = 0x100;
// A shell that does not answer within this fails the read, which falls back to the
// Z order; it never holds up a switch, the hotkeys or the tray.
const UINT kShellAnswerMs = 300;

bool AskToolbar(HWND toolbar, UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
  return SendMessageTimeoutA(toolbar, msg, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK, kShellAnswerMs, &result) != 0;
}

// One open shell process and one buffer in it, for as many buttons as needed.
class ToolbarReader {
 public:
  explicit ToolbarReader(HWND toolbar) : toolbar_(toolbar) {
    DWORD processId = 0;
    GetWindowThreadProcessId(toolbar, &processId);
    process_.Reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, processId));
    if (process_) buffer_ = VirtualAllocEx(process_, nullptr, kRemoteBufferSize, MEM_COMMIT, PAGE_READWRITE);
  }
  ~ToolbarReader() {
    if (buffer_) VirtualFreeEx(process_, buffer_, 0, MEM_RELEASE);
  }
  ToolbarReader(const ToolbarReader&) = delete;
  ToolbarReader& operator=(const ToolbarReader&) = delete;

  bool ReadButton(int index, HWND& window) const {
    if (!buffer_) return false;
    DWORD_PTR got = 0;
    if (!AskToolbar(toolbar_, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer_), got) ||
        !got) {
      return false;
    }
    RemoteButton button{};
    if (!ReadProcessMemory(process_, buffer_, &button, sizeof(button), nullptr)) return false;
    UINT32 handle = 0;
    if (!ReadProcessMemory(process_, reinterpret_cast<LPCVOID>(static_cast<UINT_PTR>(button.data)), &handle,
                           sizeof(handle), nullptr)) {
      return false;
    }
    window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
    return true;
  }

 private:
  HWND toolbar_;
  win::KernelHandle process_;
  LPVOID buffer_ = nullptr;
};

}  // namespace

HWND FindTaskbarToolbar() {
  static const char* const kChain[] = {"Shell_TrayWnd", "ReBarWindow32", "MSTaskSwWClass", "ToolbarWindow32"};
  HWND window = GetDesktopWindow();
  for (const char* className : kChain) {
    window = FindWindowExA(window, nullptr, className, nullptr);
    if (!window) return nullptr;
  }
  return window;
}

bool ReadTaskbarButtonWindow(HWND toolbar, int index, HWND& window) {
  return ToolbarReader(toolbar).ReadButton(index, window);
}

bool ReadTaskbarWindows(std::vector<HWND>& windows) {
  HWND toolbar = FindTaskbarToolbar();
  if (!toolbar) return false;
  DWORD_PTR buttons = 0;
  if (!AskToolbar(toolbar, TB_BUTTONCOUNT, 0, 0, buttons)) {
    windows.clear();
    return false;
  }
  const int count = static_cast<int>(buttons);
  windows.clear();
  if (count < 1) return true;
  const ToolbarReader reader(toolbar);
  for (int index = 0; index < count; ++index) {
    HWND window = nullptr;
    if (!reader.ReadButton(index, window)) {
      windows.clear();
      return false;
    }
    if (window) windows.push_back(window);
  }
  return true;
}
