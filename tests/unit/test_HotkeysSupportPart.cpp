// Real system hotkeys registered on a window of this thread and pressed with
// SendInput; dispatch through the application object with a part that records
// which commands ran.
#include "commands/HotkeysSupportPart.h"

#include <gtest/gtest.h>

#include <vector>

#include "../helpers/HelperWindows.h"
#include "Harness.h"
#include "app/Application.h"
#include "commands/BaseCommand.h"

using qs::test::ApplicationScope;
using qs::test::PressKeyWithModifiers;
using qs::test::WaitFor;

namespace {

const uint8_t kCAS = ModCtrl | ModAlt | ModShift;

// WM_HOTKEY carries the registration identifier in wParam, the modifiers in the low word of lParam
// and the virtual key in the high word.
struct HotkeyMessage {
  WPARAM id;
  UINT modifiers;
  UINT key;
};

// Every WM_HOTKEY that reached a window of this test.
std::vector<std::pair<HWND, HotkeyMessage>> g_received;

// Stores the message together with the window it reached, so a test can tell the main window from
// a competing holder of the same combination. Menu requests from a bare Alt are swallowed because
// DefWindowProcA would answer them by entering the modal menu loop, which would hold up the test.
LRESULT CALLBACK ReceiverProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_HOTKEY) {
    g_received.push_back({hwnd, {wParam, LOWORD(lParam), HIWORD(lParam)}});
    return 0;
  }
  if (qs_helpers::IsBareAltMenuRequest(msg, wParam, lParam)) return 0;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Creates a window that stays hidden, as it lacks WS_VISIBLE. Registering the class again fails
// harmlessly on later calls, since the first registration still serves CreateWindowExA. The caller
// destroys the window.
HWND MakeReceiver() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ReceiverProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "QsHotkeyReceiver";
  RegisterClassA(&wc);
  return CreateWindowExA(0, wc.lpszClassName, "Hotkey receiver", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

// Records the identifiers of the commands the application reports as run; can
// replace the hotkey list when a given command runs, as the settings sheet does.
class RecordingPart : public IApplicationPart {
 public:
  void OnCommandExecuted(const BaseCommand& command) override {
    ran.push_back(command.id);
    // This assigns the live list while Dispatch may still be working through its matches, which is
    // the situation the press test below needs.
    if (command.id == replaceOn) Application::Instance().settings.Hotkeys = replacement;
  }
  std::vector<int> ran;
  int replaceOn = -1;
  std::vector<Hotkey> replacement;
};

void PressHotkey(uint8_t modifiers, uint8_t key) {
  PressKeyWithModifiers(key, modifiers & ModCtrl, modifiers & ModAlt, modifiers & ModShift, modifiers & ModWin);
}

// Tells whether a combination is free by taking it for a moment and giving it back. RegisterHotKey
// refuses a combination that is already held, including one held by this test's own windows. The
// identifier 0x7000 is far from the small position numbers the part uses.
bool Registrable(uint8_t modifiers, uint8_t key) {
  static HWND probe = MakeReceiver();
  if (!RegisterHotKey(probe, 0x7000, modifiers, key)) return false;
  UnregisterHotKey(probe, 0x7000);
  return true;
}

// The application scope, main window and recorder are shared by the whole suite, while the part
// under test is new for each test. SetUp and TearDown therefore have to reset whatever a test
// leaves in the shared objects.
class Hotkeys : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scope_ = new ApplicationScope();
    Application::Instance().mainWindow = MakeReceiver();
    recorder_ = scope_->Register("Recorder", new RecordingPart());
  }
  static void TearDownTestSuite() {
    // The window goes first, because its handle is read from the application object before the
    // scope is deleted.
    DestroyWindow(Application::Instance().mainWindow);
    delete scope_;
    scope_ = nullptr;
  }
  void SetUp() override {
    g_received.clear();
    recorder_->ran.clear();
    // No binding here uses command -1, so a replacement list left by an earlier test stays inert.
    recorder_->replaceOn = -1;
  }
  void TearDown() override {
    part_.Stop();
    // A test may have left the list shorter than what is registered.
    for (int id = 1; id <= 20; ++id) UnregisterHotKey(Application::Instance().mainWindow, id);
    MSG msg;
    // A WM_QUIT left in the thread's queue would end the next message loop that meets it, so it is
    // drained between tests.
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  void Start(const std::vector<Hotkey>& hotkeys) {
    // Dispatch looks bindings up in the application's live settings, so the list must be placed
    // there as well as handed to Start.
    Application::Instance().settings.Hotkeys = hotkeys;
    part_.Start(Application::Instance().settings);
  }
  // The identifier of the hotkey message a press brought to the main window, or 0.
  static WPARAM IdOfPress(uint8_t modifiers, uint8_t key) {
    g_received.clear();
    PressHotkey(modifiers, key);
    HWND main = Application::Instance().mainWindow;
    // A timeout is not reported here; the loop below then finds nothing and the result is 0.
    // Identifiers start at 1, so 0 cannot be mistaken for a real one.
    WaitFor([&] { return !g_received.empty(); }, 2000);
    for (const auto& r : g_received) {
      if (r.first == main && r.second.key == key && r.second.modifiers == modifiers) return r.second.id;
    }
    return 0;
  }

  HotkeysSupportPart part_;
  static ApplicationScope* scope_;
  static RecordingPart* recorder_;
};
ApplicationScope* Hotkeys::scope_ = nullptr;
RecordingPart* Hotkeys::recorder_ = nullptr;

// An identifier is the binding's list position counted from 1: Win+A at index 0 is 1, and Win+4 at
// index 8 is 9.
TEST_F(Hotkeys, TheDefaultsAreRegisteredUnderTheirPositionsAndStopReleasesThem) {
  Settings settings;
  settings.SetDefaults();
  Start(settings.Hotkeys);
  struct Case {
    uint8_t modifiers;
    uint8_t key;
    WPARAM id;
  } cases[] = {
      {ModWin, 'A', 1},      {ModCtrl | ModAlt, VK_LEFT, 2}, {ModCtrl | ModAlt, VK_RIGHT, 3},
      {ModWin, VK_DOWN, 4},  {ModWin, VK_UP, 5},             {ModWin, '1', 6},
      {ModWin, '2', 7},      {ModWin, '3', 8},               {ModWin, '4', 9},
  };
  ASSERT_EQ(settings.Hotkeys.size(), 9u);
  for (const Case& c : cases) {
    EXPECT_FALSE(Registrable(c.modifiers, c.key)) << c.id;
    EXPECT_EQ(IdOfPress(c.modifiers, c.key), c.id);
  }
  part_.Stop();
  for (const Case& c : cases) EXPECT_TRUE(Registrable(c.modifiers, c.key)) << c.id;
}

TEST_F(Hotkeys, ACombinationHeldElsewhereStaysUnregisteredAndTheRestAreRegistered) {
  HWND other = MakeReceiver();
  ASSERT_TRUE(RegisterHotKey(other, 50, kCAS, VK_F9));
  Start({{16, VK_F9, kCAS}, {16, VK_F10, kCAS}});
  // F10 keeps identifier 2 although F9 before it failed; a refusal does not shift later positions.
  EXPECT_EQ(IdOfPress(kCAS, VK_F10), 2u);
  g_received.clear();
  PressHotkey(kCAS, VK_F9);
  ASSERT_TRUE(WaitFor([&] { return !g_received.empty(); }, 2000));
  EXPECT_EQ(g_received.front().first, other) << "the holder keeps it";
  UnregisterHotKey(other, 50);
  DestroyWindow(other);
}

TEST_F(Hotkeys, ARefusedBindingIsRememberedUntilItRegisters) {
  HWND other = MakeReceiver();
  ASSERT_TRUE(RegisterHotKey(other, 50, kCAS, VK_F9));
  // The second F10 fails against our own first one: a press runs both, so it is no refusal.
  Start({{16, VK_F9, kCAS}, {11, VK_F10, kCAS}, {10, VK_F10, kCAS}});
  ASSERT_EQ(part_.Refused().size(), 1u);
  EXPECT_EQ(part_.Refused()[0].command, 16);
  EXPECT_EQ(part_.Refused()[0].key, VK_F9);
  EXPECT_EQ(part_.Refused()[0].modifiers, kCAS);

  UnregisterHotKey(other, 50);
  DestroyWindow(other);
  const Settings current = Application::Instance().settings;
  // Old and new settings are equal, yet the list is registered afresh. That is how F9, now free,
  // gets its identifier 1 and leaves the refused list.
  part_.ApplySettings(current, current);
  EXPECT_TRUE(part_.Refused().empty());
  EXPECT_EQ(IdOfPress(kCAS, VK_F9), 1u);
  part_.Stop();
  EXPECT_TRUE(part_.Refused().empty());
}

// Three bindings shrink to one. Releasing only as many identifiers as the new list holds would
// leave F10 and F11 taken, which the Registrable checks would reveal.
TEST_F(Hotkeys, ApplySettingsReleasesEveryOldIdentifierBeforeRegisteringTheNewList) {
  Start({{16, VK_F9, kCAS}, {16, VK_F10, kCAS}, {16, VK_F11, kCAS}});
  Settings updated = Application::Instance().settings;
  updated.Hotkeys = {{12, VK_F12, kCAS}};
  part_.ApplySettings(Application::Instance().settings, updated);
  Application::Instance().settings = updated;

  for (uint8_t key : {VK_F9, VK_F10, VK_F11}) EXPECT_TRUE(Registrable(kCAS, key)) << key;
  EXPECT_EQ(IdOfPress(kCAS, VK_F12), 1u);
}

// Modifiers must match exactly: Ctrl+Alt+F9 runs nothing although its flags are a subset of the
// bound ones. In the wide case 0x4000 drops out and 0x179 becomes 0x79, which is VK_F10.
TEST_F(Hotkeys, DispatchRunsEveryMatchingBindingInListOrder) {
  Start({{16, VK_F9, kCAS}, {12, VK_F10, kCAS}, {21, VK_F9, kCAS}, {12, VK_F9, kCAS}});
  struct Case {
    unsigned modifiers;
    unsigned key;
    std::vector<int> ran;
  } cases[] = {
      {kCAS, VK_F9, {16, 12}},  // the binding without a command does nothing
      {kCAS, VK_F10, {12}},
      {kCAS | 0x4000, VK_F10 | 0x100, {12}},  // compared as 8-bit values
      {ModCtrl | ModAlt, VK_F9, {}},
      {kCAS, VK_F11, {}},
  };
  for (const Case& c : cases) {
    recorder_->ran.clear();
    part_.Dispatch(c.modifiers, c.key);
    EXPECT_EQ(recorder_->ran, c.ran) << c.modifiers << " " << c.key;
  }
}

// Command 16 swaps the list during the first dispatch, yet 12 from the old list still runs. The
// next dispatches use the new list, so F9 runs nothing and F10 gives 12, then 16. Nothing is
// registered again in between, which shows that Dispatch goes by the settings and not by the
// registrations.
TEST_F(Hotkeys, APressRunsTheBindingsAsTheyWereWhenTheKeyWentDown) {
  Start({{16, VK_F9, kCAS}, {12, VK_F9, kCAS}});
  recorder_->replaceOn = 16;
  // As long as the old list: a walk over the live list would meet the new entries.
  recorder_->replacement = {{12, VK_F10, kCAS}, {16, VK_F10, kCAS}};
  part_.Dispatch(kCAS, VK_F9);
  EXPECT_EQ(recorder_->ran, (std::vector<int>{16, 12}));

  recorder_->replaceOn = -1;
  recorder_->ran.clear();
  part_.Dispatch(kCAS, VK_F9);
  EXPECT_TRUE(recorder_->ran.empty()) << "a press of a combination no longer bound";
  part_.Dispatch(kCAS, VK_F10);
  EXPECT_EQ(recorder_->ran, (std::vector<int>{12, 16}));
}

}  // namespace
