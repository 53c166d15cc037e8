/*
 * Edits a copy of a window rule and replaces it only when OK finds at least one pattern. The
 * fields are filled from the rule at the start or from a window picked with the finder, and either
 * way OnFieldChanged then decides whether OK is enabled. The finder is a mouse capture drag: the
 * press starts it, and the release or a loss of capture ends it through EndDrag. The action list's
 * item numbers stand for the rule's action and workspace, so its texts and the two conversion
 * functions must keep the same order.
 */
#include "settings_ui/RuleEditDlg.h"

#include "resource.h"
#include "settings/SettingsFile.h"
#include "workspaces/WindowRuleBook.h"

namespace {

// The action list's item for a rule, and the other way round.
const int kStickyItem = kLastRuleWorkspace - kFirstRuleWorkspace + 1;
const int kIgnoreItem = kStickyItem + 1;

// A workspace outside the list shows as the first item.
int ItemFor(const WindowRule& rule) {
  switch (rule.Action) {
    case RuleAction::Sticky:
      return kStickyItem;
    case RuleAction::Ignore:
      return kIgnoreItem;
    default:
      return rule.Workspace >= 0 && rule.Workspace < kStickyItem ? rule.Workspace : 0;
  }
}

// A negative item, which the list reports when nothing is selected, becomes workspace 0.
void SetAction(WindowRule& rule, int item) {
  if (item == kStickyItem) {
    rule.Action = RuleAction::Sticky, rule.Workspace = 0;
  } else if (item == kIgnoreItem) {
    rule.Action = RuleAction::Ignore, rule.Workspace = 0;
  } else {
    rule.Action = RuleAction::Workspace, rule.Workspace = item < 0 ? 0 : item;
  }
}

}  // namespace

RuleEditDlg::RuleEditDlg(const WindowRule& rule, const std::vector<std::string>& workspaceNames)
    : win::Dialog(IDD_RULE_EDIT), rule_(rule), workspaceNames_(workspaceNames) {}

// Workspaces are stored from 0 but shown from kFirstRuleWorkspace. A workspace beyond the end of
// the names gets its number alone.
std::vector<std::string> RuleEditDlg::ActionTexts(const std::vector<std::string>& workspaceNames) {
  std::vector<std::string> texts;
  for (int i = 0; i < kStickyItem; ++i) {
    std::string text = "Put on workspace " + std::to_string(i + kFirstRuleWorkspace);
    if (static_cast<size_t>(i) < workspaceNames.size()) text += " (" + workspaceNames[i] + ")";
    texts.push_back(text);
  }
  texts.push_back("Sticky: show on every workspace");
  texts.push_back("Ignore: leave the window alone");
  return texts;
}

std::string RuleEditDlg::Field(int id) const {
  HWND field = Item(id);
  const int length = GetWindowTextLengthA(field);
  std::string text(length + 1, '\0');
  text.resize(GetWindowTextA(field, &text[0], length + 1));
  return TrimWhiteSpace(text);
}

WindowRule RuleEditDlg::Entered() const {
  WindowRule rule;
  rule.Program = Field(IDC_RULE_PROGRAM);
  rule.Class = Field(IDC_RULE_CLASS);
  rule.Title = Field(IDC_RULE_TITLE);
  SetAction(rule, static_cast<int>(SendMessageA(Item(IDC_RULE_ACTION), CB_GETCURSEL, 0, 0)));
  return rule;
}

void RuleEditDlg::OnInitDialog() {
  SetWindowTextA(Item(IDC_RULE_PROGRAM), rule_.Program.c_str());
  SetWindowTextA(Item(IDC_RULE_CLASS), rule_.Class.c_str());
  SetWindowTextA(Item(IDC_RULE_TITLE), rule_.Title.c_str());
  HWND actions = Item(IDC_RULE_ACTION);
  for (const std::string& text : ActionTexts(workspaceNames_))
    SendMessageA(actions, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // The selection works only once the items are in the list.
  SendMessageA(actions, CB_SETCURSEL, ItemFor(rule_), 0);
  finderIcon_ = LoadCursorA(nullptr, IDC_CROSS);
  SendMessageA(Item(IDC_RULE_FINDER), STM_SETIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>(finderIcon_));
  OnFieldChanged();
  CenterWindow(GetParent(hwnd()));
}

void RuleEditDlg::OnFieldChanged() { EnableWindow(Item(IDOK), Entered().HasPattern()); }

void RuleEditDlg::OnOk() {
  const WindowRule entered = Entered();
  if (!entered.HasPattern()) return;  // Enter in a field reaches here even with OK disabled
  rule_ = entered;
  EndDialog(IDOK);
}

bool RuleEditDlg::OnButtonDown(POINT client) {
  // The icon lets the mouse through to the dialog.
  RECT finder;
  // The window rectangle is in screen coordinates, so the point is converted before the test.
  GetWindowRect(Item(IDC_RULE_FINDER), &finder);
  POINT screen = client;
  ClientToScreen(hwnd(), &screen);
  if (!PtInRect(&finder, screen)) return false;
  dragging_ = true;
  // With the capture, the moves and the release reach the dialog even over other programs'
  // windows.
  SetCapture(hwnd());
  SetCursor(finderIcon_);
  // The cross leaves its box while it is carried.
  SendMessageA(Item(IDC_RULE_FINDER), STM_SETIMAGE, IMAGE_CURSOR, 0);
  return true;
}

void RuleEditDlg::OnButtonUp(POINT client) {
  if (!dragging_) return;
  POINT screen = client;
  ClientToScreen(hwnd(), &screen);
  EndDrag();
  // The point may lie on a child control, while a rule describes the top-level window, so the root
  // is taken.
  HWND window = GetAncestor(WindowFromPoint(screen), GA_ROOT);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // The program's own windows are no rule's.
  if (!window || process == GetCurrentProcessId()) return;
  const WindowFacts facts = SharedWindowRules().FactsOf(window);
  SetWindowTextA(Item(IDC_RULE_PROGRAM), facts.Program.c_str());
  SetWindowTextA(Item(IDC_RULE_CLASS), facts.Class.c_str());
  SetWindowTextA(Item(IDC_RULE_TITLE), RuleFieldText(facts.Title).c_str());
  OnFieldChanged();
}

void RuleEditDlg::EndDrag() {
  if (!dragging_) return;
  // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED at once and that
  // handler would otherwise enter here again.
  dragging_ = false;
  // After a loss of capture another window may hold it already, and it must keep it.
  if (GetCapture() == hwnd()) ReleaseCapture();
  SendMessageA(Item(IDC_RULE_FINDER), STM_SETIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>(finderIcon_));
}

INT_PTR RuleEditDlg::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  // The casts keep the sign: during a drag, points left of or above the client area are negative.
  const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (msg) {
    case WM_INITDIALOG:
      OnInitDialog();
      handled = true;
      return TRUE;
    case WM_LBUTTONDOWN:
      handled = OnButtonDown(at);
      return 0;
    case WM_MOUSEMOVE:
      // No WM_SETCURSOR arrives while the mouse is captured, so the cross is set on each move.
      if (dragging_) SetCursor(finderIcon_);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(at);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window cancels the drag without picking anything.
      if (dragging_ && reinterpret_cast<HWND>(lParam) != hwnd()) EndDrag();
      return 0;
    case WM_COMMAND:
      handled = true;
      switch (LOWORD(wParam)) {
        case IDC_RULE_PROGRAM:
        case IDC_RULE_CLASS:
        case IDC_RULE_TITLE:
          if (HIWORD(wParam) == EN_CHANGE) OnFieldChanged();
          return 0;
        case IDOK:
          OnOk();
          return 0;
        case IDCANCEL:
          // Escape can arrive in the middle of a drag, so the capture is given up before the
          // dialog closes.
          EndDrag();
          EndDialog(IDCANCEL);
          return 0;
        default:
          break;
      }
      handled = false;
      break;
    default:
      break;
  }
  return 0;
}
