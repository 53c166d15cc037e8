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
// The read feeds the capture of a switch on the GUI thread, which answers nobody
// while it waits for the shell (the hook library's messages from every other
// program included): the whole read gets this long, however many buttons and
// however slow the shell, and a read that runs out fails, so that the listing
// falls back to the Z order.
const DWORD kReadBudgetMs = 200;
// A taskbar has a few hundred buttons at the very most; a count above this is a
// shell that lies, and is not believed.
const int kMostButtons = 2000;

class Budget {
 public:
  DWORD Left() const {
    const DWORD spent = GetTickCount() - start_;
    return spent >= kReadBudgetMs ? 0 : kReadBudgetMs - spent;
  }

 private:
  DWORD start_ = GetTickCount();
};

// Blocking: the capture is not to be entered again from within its own read.
bool AskToolbar(HWND toolbar, UINT msg, WPARAM wParam, LPARAM lParam, const Budget& budget, DWORD_PTR& result) {
  const DWORD left = budget.Left();
  return left > 0 &&
         SendMessageTimeoutA(toolbar, msg, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK, left, &result) != 0;
}

// The records are read with the 32-bit layout: a shell process of another width
// (a 64-bit shell under a 32-bit program) is not read at all.
bool IsThirtyTwoBitProcess(HANDLE process) {
  BOOL selfEmulated = FALSE;
  if (sizeof(void*) == 4 && IsWow64Process(GetCurrentProcess(), &selfEmulated) && !selfEmulated) {
    return true;  // a 32-bit system has no other kind
  }
  BOOL emulated = FALSE;
  return IsWow64Process(process, &emulated) && emulated;
}

// One open shell process and one buffer in it, for as many buttons as needed.
class ToolbarReader {
 public:
  explicit ToolbarReader(HWND toolbar) : toolbar_(toolbar) {
    DWORD processId = 0;
    GetWindowThreadProcessId(toolbar, &processId);
    process_.Reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_QUERY_INFORMATION, FALSE, processId));
    if (!process_) return;
    knownLayout_ = IsThirtyTwoBitProcess(process_);
    if (knownLayout_) buffer_ = VirtualAllocEx(process_, nullptr, kRemoteBufferSize, MEM_COMMIT, PAGE_READWRITE);
  }
  ~ToolbarReader() {
    if (buffer_) VirtualFreeEx(process_, buffer_, 0, MEM_RELEASE);
  }
  ToolbarReader(const ToolbarReader&) = delete;
  ToolbarReader& operator=(const ToolbarReader&) = delete;

  // False when the shell's process is open but of another width.
  bool KnownLayout() const { return !process_ || knownLayout_; }

  bool ReadButton(int index, const Budget& budget, HWND& window) const {
    if (!buffer_) return false;
    DWORD_PTR got = 0;
    if (!AskToolbar(toolbar_, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer_), budget,
                    got) ||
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
  bool knownLayout_ = false;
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
  const Budget budget;
  return ToolbarReader(toolbar).ReadButton(index, budget, window);
}

bool ReadTaskbarWindows(std::vector<HWND>& windows) {
  HWND toolbar = FindTaskbarToolbar();
  if (!toolbar) return false;
  const ToolbarReader reader(toolbar);
  if (!reader.KnownLayout()) return false;  // no taskbar of the shape read here
  const Budget budget;
  DWORD_PTR buttons = 0;
  windows.clear();
  if (!AskToolbar(toolbar, TB_BUTTONCOUNT, 0, 0, budget, buttons)) return false;
  const int count = static_cast<int>(buttons);
  if (count > kMostButtons) return false;
  for (int index = 0; index < count; ++index) {
    HWND window = nullptr;
    if (!reader.ReadButton(index, budget, window)) {
      windows.clear();
      return false;
    }
    if (window) windows.push_back(window);
  }
  return true;
}
