/*
 * Works the program's settings sheet from the test's process: messages carry most actions, and
 * only the choice in a combo box uses the real mouse. Questions are sent through SendWithin and
 * wait for their answer, while clicks and double clicks are posted, since what they open could
 * keep the sender waiting. A list view's structures go through LentMemory, because Windows does
 * not carry pointers of messages from WM_USER up across processes. The sheet has to be open before
 * the other functions get its handle, and a page's controls are looked up after turning to it.
 */
#include "SheetProbes.h"

#include <commctrl.h>

#include <cstdio>
#include <iterator>

#include "NotifyProbes.h"
#include "resource.h"

using qs::test::ProgramProcess;
using qs::test::WaitFor;

namespace sheet_test {

// The header's extern gives this constant external linkage; a const at namespace scope would
// otherwise stay private to its source file.
const char kSheetCaption[] = "Quintessador Settings";
const char kNameCaption[] = "Workspace";

namespace {

// Waits at most 10 seconds, so a stuck program cannot stop the tests; a call that times out
// returns 0.
LRESULT SendWithin(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, msg, wParam, lParam, SMTO_NORMAL, 10000, &result);
  return static_cast<LRESULT>(result);
}

// Memory in the program's process for a control's message that takes a pointer.
class LentMemory {
 public:
  // MEM_COMMIT with a null address reserves the pages too, and they start zeroed. The process
  // handle is borrowed and must outlive this object.
  LentMemory(HANDLE process, size_t size)
      : process_(process), at_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
  ~LentMemory() {
    // MEM_RELEASE requires size 0 and the address the allocation returned.
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
  }
  // A copy would release the same address a second time.
  LentMemory(const LentMemory&) = delete;
  LentMemory& operator=(const LentMemory&) = delete;
  // An address in the program, not here: pass it in messages or to Write and Read, never
  // dereference it.
  char* At(size_t offset = 0) const { return static_cast<char*>(at_) + offset; }
  explicit operator bool() const { return at_ != nullptr; }
  bool Write(size_t offset, const void* data, size_t size) const {
    return WriteProcessMemory(process_, At(offset), data, size, nullptr) != FALSE;
  }
  bool Read(size_t offset, void* data, size_t size) const {
    return ReadProcessMemory(process_, At(offset), data, size, nullptr) != FALSE;
  }

 private:
  HANDLE process_;
  void* at_;
};

}  // namespace

void DoubleClickTrayIcon(const ProgramProcess& program) {
  // Registering the same string gives the same message number in both processes.
  const UINT message = RegisterWindowMessageA("WM_TRAYICON");
  // Windows reports the second press of a double click as WM_LBUTTONDBLCLK, not as another
  // WM_LBUTTONDOWN.
  for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    PostMessageA(program.MainWindow(), message, 0, m);
  }
}

HWND WaitForSheet(const ProgramProcess& program) { return WaitForProgramDialog(program, kSheetCaption); }

HWND OpenSheet(const ProgramProcess& program, UINT pageTemplate) {
  DoubleClickTrayIcon(program);
  HWND sheet = WaitForSheet(program);
  if (sheet && pageTemplate) TurnToPage(sheet, pageTemplate);
  return sheet;
}

// The template's place in the array is the tab's index, IDD_SETTINGS_MOUSE being 2, so the array
// must follow the sheet's order. A template not listed turns nothing.
void TurnToPage(HWND sheet, UINT pageTemplate, bool wait) {
  // The sheet's pages in their order.
  const UINT pages[] = {IDD_SETTINGS_WORKSPACES, IDD_SETTINGS_KEYBOARD, IDD_SETTINGS_MOUSE, IDD_SETTINGS_INFORM,
                        IDD_SETTINGS_MISC,       IDD_SETTINGS_RULES};
  for (size_t index = 0; index < std::size(pages); ++index) {
    // A tab control that is no row of buttons selects the tab it focuses, and
    // tells the sheet as a click on the tab does.
    if (pages[index] != pageTemplate) continue;
    if (wait) {
      SendWithin(TabControl(sheet), TCM_SETCURFOCUS, index, 0);
    } else {
      PostMessageA(TabControl(sheet), TCM_SETCURFOCUS, index, 0);
    }
  }
}

HWND TabControl(HWND sheet) { return FindWindowExA(sheet, nullptr, WC_TABCONTROLA, nullptr); }

HWND CurrentPage(HWND sheet) {
  // The page on show is the one visible page dialog of the sheet.
  for (HWND child = FindWindowExA(sheet, nullptr, "#32770", nullptr); child;
       child = FindWindowExA(sheet, child, "#32770", nullptr)) {
    // IsWindowVisible also looks at the parents, so a hidden sheet has no current page.
    if (IsWindowVisible(child)) return child;
  }
  return nullptr;
}

void PressSheetButton(HWND sheet, int button) {
  // PSBTN_ values are not control ids, so they are translated; a button other than OK and Cancel
  // presses nothing.
  const int id = button == PSBTN_OK ? IDOK : button == PSBTN_CANCEL ? IDCANCEL : 0;
  if (id) qs::test::PressButton(sheet, id);
}

bool WaitUntilGone(HWND window, DWORD budgetMs) {
  return WaitFor([&] { return !IsWindow(window); }, budgetMs);
}

HWND WaitForProgramDialog(const ProgramProcess& program, const char* caption) {
  return qs::test::WaitForDialog(program, [caption](HWND d) { return qs::test::WindowText(d) == caption; });
}

HWND WaitForMessageBox(const ProgramProcess& program) {
  // The text of a message box is a static control with the id 0xFFFF, which tells it from other
  // dialogs whatever its caption.
  return qs::test::WaitForDialog(program, [](HWND d) { return GetDlgItem(d, 0xFFFF) != nullptr; });
}

void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
// The third state of a three-state box counts as not checked.
bool Checked(HWND dialog, int id) { return SendWithin(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TypeText(HWND edit, const std::string& text) {
  SendWithin(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string ControlText(HWND control) {
  char text[512] = "";
  // Windows carries WM_GETTEXT's buffer across processes; the text is cut at 511 characters and
  // its terminator.
  SendWithin(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
  return text;
}

std::vector<std::string> ListBoxRows(HWND list) {
  std::vector<std::string> rows;
  const int count = static_cast<int>(SendWithin(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // Asked for in wide characters: Wine hands the ANSI form of this message across
    // processes in wide characters without converting them.
    wchar_t wide[512] = L"";
    DWORD_PTR ignored = 0;
    // LB_GETTEXT takes no buffer size: a row must fit in 512 characters with its terminator.
    SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide), SMTO_NORMAL, 10000, &ignored);
    char text[1024] = "";
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
    rows.push_back(text);
  }
  return rows;
}

int ListBoxSelection(HWND list) { return static_cast<int>(SendWithin(list, LB_GETCURSEL, 0, 0)); }

void ClickListBoxRow(HWND list, int row, bool doubleClick) {
  const int height = static_cast<int>(SendWithin(list, LB_GETITEMHEIGHT, 0, 0));
  const int top = static_cast<int>(SendWithin(list, LB_GETTOPINDEX, 0, 0));
  // The middle of the row, counted from the first one in view: row 5 with top 3 and height 16
  // gives y = 2 * 16 + 8 = 40. The row must be scrolled into view.
  const LPARAM at = MAKELPARAM(10, (row - top) * height + height / 2);
  PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(list, WM_LBUTTONUP, 0, at);
  if (doubleClick) {
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
  }
}

std::string ListViewText(const ProgramProcess& program, HWND list, int row, int column) {
  const size_t kText = 512;
  // One block holds the item and, right behind it, the text buffer. LVITEMA contains a pointer, so
  // test and program must have the same bitness.
  LentMemory memory(program.Process(), sizeof(LVITEMA) + kText);
  if (!memory) return "<no memory>";
  LVITEMA item{};
  item.iSubItem = column;
  // The list view writes the text through this pointer, so it must be an address in the program.
  item.pszText = memory.At(sizeof(LVITEMA));
  item.cchTextMax = kText;
  memory.Write(0, &item, sizeof(item));
  SendWithin(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(memory.At()));
  char text[kText] = "";
  // Reading one byte less than the buffer leaves the final zero in place, so the text always ends.
  memory.Read(sizeof(LVITEMA), text, kText - 1);
  return text;
}

int ListViewSelection(HWND list) {
  // Starting at -1 includes row 0 in the search; the result is the first selected row, or -1.
  return static_cast<int>(SendWithin(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

bool SelectListViewRow(const ProgramProcess& program, HWND list, int row) {
  LentMemory memory(program.Process(), sizeof(LVITEMA));
  if (!memory) return false;
  LVITEMA state{};
  // Only the bits in the mask are changed.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  memory.Write(0, &state, sizeof(state));
  SendWithin(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(memory.At()));
  // Reading the selection back proves the change; an earlier row still selected in a
  // multiple-selection list makes this false.
  return ListViewSelection(list) == row;
}

int ComboValue(HWND combo) {
  const LRESULT row = SendWithin(combo, CB_GETCURSEL, 0, 0);
  // The item data of the row, not its index.
  return row == CB_ERR ? -1 : static_cast<int>(SendWithin(combo, CB_GETITEMDATA, row, 0));
}

bool ChooseComboRow(const ProgramProcess& program, HWND combo, int row) {
  // Read before the clicks, to be compared with the combo box's value afterwards.
  const LRESULT rowValue = SendWithin(combo, CB_GETITEMDATA, row, 0);
  // A press on a combo box that cannot take the focus drops nothing: the sheet
  // is made the front window, and the program's thread has taken that in, first.
  SetForegroundWindow(GetAncestor(combo, GA_ROOT));
  qs::test::LetFocusSettle();
  notify_test::ClickAt(notify_test::Centre(notify_test::WindowRect(combo)));
  HWND dropped = nullptr;
  // The dropped list is a window of its own, not a child of the combo box, so it is sought among
  // the process's windows.
  if (!WaitFor([&] {
        const std::vector<HWND> lists = qs::test::ProcessWindows(program.Pid(), "ComboLBox", nullptr, true);
        dropped = lists.empty() ? nullptr : lists.front();
        return dropped != nullptr;
      })) {
    // Focus and capture belong to a thread, so the combo box's thread is asked, not the test's.
    GUITHREADINFO gui{sizeof(gui)};
    GetGUIThreadInfo(GetWindowThreadProcessId(combo, nullptr), &gui);
    std::fprintf(stderr, "ChooseComboRow: no list dropped (front %p, active %p, focus %p, capture %p; combo %p)\n",
                 static_cast<void*>(GetForegroundWindow()), static_cast<void*>(gui.hwndActive),
                 static_cast<void*>(gui.hwndFocus), static_cast<void*>(gui.hwndCapture), static_cast<void*>(combo));
    return false;
  }
  // The list takes the pointer once the combo box has had the release.
  WaitForInputIdle(program.Process(), 2000);
  const int height = static_cast<int>(SendWithin(dropped, LB_GETITEMHEIGHT, 0, 0));
  const int top = static_cast<int>(SendWithin(dropped, LB_GETTOPINDEX, 0, 0));
  RECT client;
  GetClientRect(dropped, &client);
  // With row 4, top 0 and height 15, y is 60 + 7 = 67. Nothing scrolls the list, so the row has to
  // be in view.
  POINT at{client.right / 2, (row - top) * height + height / 2};
  ClientToScreen(dropped, &at);
  notify_test::ClickAt(at);
  // A list also closes without a choice, so the value is checked too. If the row was chosen
  // already, its value matches from the start and only the closing tells.
  if (WaitFor([&] { return !IsWindowVisible(dropped) && ComboValue(combo) == static_cast<int>(rowValue); })) {
    return true;
  }
  std::fprintf(stderr, "ChooseComboRow: row %d of %d rows (top %d, height %d, list %ld high) left the value %d, %s\n",
               row, static_cast<int>(SendWithin(combo, CB_GETCOUNT, 0, 0)), top, height,
               static_cast<long>(client.bottom), ComboValue(combo),
               IsWindowVisible(dropped) ? "list still dropped" : "list closed");
  return false;
}

}  // namespace sheet_test
