// The switching commands, and those that move the active window to another
// workspace, through the application's own workspace manager, over windows of this
// thread, which the manager's worker changes while this thread answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/Application.h"
#include "commands/CommandFactory.h"
#include "commands/Commands.h"
#include "commands/MoveWindowCommands.h"
#include "workspaces/VirtualDesktopPart.h"

using qs::test::TestWindow;
using qs::test::Visible;
using qs::test::WaitFor;

namespace {

// Keeps the ids of the commands reported to it, in the order they ran. The tests use the list to
// tell a command that took effect from one that returned false, which must not be reported at all.
class RecordingPart : public IApplicationPart {
 public:
  void OnCommandExecuted(const BaseCommand& command) override { ran.push_back(command.id); }
  std::vector<int> ran;
};

// The tests share the one application object and its workspace manager, so SetUp puts both into a
// known state: four workspaces, the first on screen, no wrapping, nothing recorded.
class SwitchingCommands : public testing::Test {
 protected:
  // Runs once for the suite, because the application object outlives the single test. SetUp
  // empties the list between tests instead of registering a new recorder.
  static void SetUpTestSuite() {
    recorder_ = new RecordingPart();
    Application::Instance().RegisterPart("Recorder", recorder_);
  }
  void SetUp() override {
    Application& app = Application::Instance();
    desktops_ = app.virtualDesktops;
    ASSERT_NE(desktops_, nullptr);
    desktops_->SetStateFilePath("");
    app.settings.Workspaces = {"One", "Two", "Three", "Four"};
    app.settings.WrapAround = false;
    desktops_->Start(app.settings);
    // Cleared last, so that nothing reported while the manager was being set up counts towards the
    // test.
    recorder_->ran.clear();
  }
  void TearDown() override {
    desktops_->Stop();
    // The settings belong to the shared application object, so a test that turned wrapping on must
    // not leave it on for the next one.
    Application::Instance().settings.WrapAround = false;
  }
  // Four fresh workspaces, the first on screen.
  void Restart() {
    TearDown();
    SetUp();
  }

  // Runs a command the way hotkeys and the tray menu do.
  static bool Run(int id) { return Application::Instance().ExecuteCommandById(id); }
  // Being brought to the front is a request that may take effect late or be refused, hence the
  // polling for up to three seconds. The move commands act on the active window, so callers assert
  // the result before running one.
  static bool Active(HWND window) {
    SetForegroundWindow(window);
    return WaitFor([&] { return GetForegroundWindow() == window; }, 3000);
  }

  // Also the copy from which a test restores the application's pointer after setting it to null.
  VirtualDesktopPart* desktops_ = nullptr;
  static RecordingPart* recorder_;
};
RecordingPart* SwitchingCommands::recorder_ = nullptr;

TEST_F(SwitchingCommands, TheFactoryMakesTheSwitchingCommandsWithTheirIdentifiers) {
  // Ids 0 to 9 switch to the workspace with that zero-based index, 10 goes to the previous one and
  // 11 to the next. The targets are empty here: making a command needs no manager, only executing
  // it does.
  for (int id = 0; id <= 11; ++id) {
    std::unique_ptr<BaseCommand> command = CommandFactory::Create(id, {});
    ASSERT_NE(command, nullptr) << id;
    EXPECT_EQ(command->id, id);
  }
  EXPECT_NE(dynamic_cast<SwitchToDesktopCommand<0>*>(CommandFactory::Create(0, {}).get()), nullptr);
  EXPECT_NE(dynamic_cast<SwitchToDesktopCommand<9>*>(CommandFactory::Create(9, {}).get()), nullptr);
  EXPECT_NE(dynamic_cast<PrevDesktopCommand*>(CommandFactory::Create(10, {}).get()), nullptr);
  EXPECT_NE(dynamic_cast<NextDesktopCommand*>(CommandFactory::Create(11, {}).get()), nullptr);
}

TEST_F(SwitchingCommands, SwitchToReportsWhetherItSwitched) {
  TestWindow window("On the first workspace");
  EXPECT_FALSE(Run(0)) << "already on screen";
  // Indexes count from zero: with four workspaces 3 is the last valid one and 4 the first that is
  // refused.
  EXPECT_FALSE(Run(4)) << "only four workspaces";
  EXPECT_FALSE(Run(9));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(recorder_->ran.empty()) << "no part hears of a command that did nothing";

  EXPECT_TRUE(Run(3));
  EXPECT_EQ(desktops_->CurrentIndex(), 3u);
  // The index changes within the call, but the manager's worker hides and shows windows on its own
  // time, so visibility has to be waited for.
  EXPECT_TRUE(qs::test::WaitFor([&] { return !IsWindowVisible(window); }));
  EXPECT_TRUE(Run(0));
  EXPECT_TRUE(qs::test::WaitFor([&] { return IsWindowVisible(window) != FALSE; }));
  EXPECT_EQ(recorder_->ran, (std::vector<int>{3, 0}));
}

TEST_F(SwitchingCommands, PreviousAndNextStopAtTheEndsWithoutWrappingAround) {
  EXPECT_FALSE(Run(PrevDesktopCommandId));
  EXPECT_EQ(desktops_->CurrentIndex(), 0u);
  for (unsigned expected = 1; expected <= 3; ++expected) {
    EXPECT_TRUE(Run(NextDesktopCommandId));
    EXPECT_EQ(desktops_->CurrentIndex(), expected);
  }
  EXPECT_FALSE(Run(NextDesktopCommandId));
  EXPECT_EQ(desktops_->CurrentIndex(), 3u);
  EXPECT_TRUE(Run(PrevDesktopCommandId));
  EXPECT_EQ(desktops_->CurrentIndex(), 2u);
  EXPECT_EQ(recorder_->ran, (std::vector<int>{11, 11, 11, 10}));
}

// A command acts on the manager it was handed, not on the application's.
TEST_F(SwitchingCommands, ActOnTheManagerTheyWereMadeWith) {
  VirtualDesktopPart other;
  other.SetStateFilePath("");
  other.Start(Application::Instance().settings);
  CommandTargets targets;
  targets.desktops = &other;
  // Execute is called directly, since running by id would go through the application's manager.
  // The steps lead from 0 to 2, on to 3 and back to 2, while the application's manager stays at 0.
  for (int id : {2, static_cast<int>(NextDesktopCommandId), static_cast<int>(PrevDesktopCommandId)}) {
    ASSERT_TRUE(CommandFactory::Create(id, targets)->Execute()) << id;
  }
  EXPECT_EQ(other.CurrentIndex(), 2u);
  EXPECT_EQ(desktops_->CurrentIndex(), 0u);
  other.Stop();
}

TEST_F(SwitchingCommands, DoNothingWithoutAWorkspaceManager) {
  Application& app = Application::Instance();
  app.virtualDesktops = nullptr;
  EXPECT_FALSE(Run(1));
  EXPECT_FALSE(Run(PrevDesktopCommandId));
  EXPECT_FALSE(Run(NextDesktopCommandId));
  // Must be restored before the test ends: SetUp takes the manager from this pointer and fails on
  // null. The checks above are EXPECTs, so a failure there still reaches this line.
  app.virtualDesktops = desktops_;
  EXPECT_EQ(desktops_->CurrentIndex(), 0u);
}

// The largest unsigned value, which no workspace index in the tables below comes near.
const unsigned kNone = ~0u;

TEST_F(SwitchingCommands, TheFactoryMakesTheMoveCommandsWithTheirIdentifiers) {
  for (int id = MoveWindowToDesktopCommandId; id < CommandCount; ++id) {
    std::unique_ptr<BaseCommand> command = CommandFactory::Create(id, {});
    ASSERT_NE(command, nullptr) << id;
    EXPECT_EQ(command->id, id);
  }
}

// Each kind from a workspace to where it leads: the window goes there and, in the
// form that follows it, the workspace with it, the window active there.
TEST_F(SwitchingCommands, EachTakesTheActiveWindowWhereItSaysAndTheFollowingFormGoesWithIt) {
  const struct {
    const char* name;
    unsigned from;
    int command;
    bool wrap;
    unsigned to;  // kNone: nothing happens
  } cases[] = {
      {"to workspace 3", 0, MoveWindowToDesktopCommandId + 2, false, 2},
      {"to workspace 3 and follow", 0, FollowWindowToDesktopCommandId + 2, false, 2},
      {"to workspace 1 from 2", 1, MoveWindowToDesktopCommandId, false, 0},
      {"to the next", 1, MoveWindowToNextCommandId, false, 2},
      {"to the next and follow", 1, FollowWindowToNextCommandId, false, 2},
      {"to the previous", 2, MoveWindowToPrevCommandId, false, 1},
      {"to the previous and follow", 2, FollowWindowToPrevCommandId, false, 1},
      {"to the next from the last", 3, FollowWindowToNextCommandId, false, kNone},
      {"to the previous from the first", 0, MoveWindowToPrevCommandId, false, kNone},
      {"round to the first", 3, MoveWindowToNextCommandId, true, 0},
      {"round to the last and follow", 0, FollowWindowToPrevCommandId, true, 3},
      {"to the workspace on screen", 1, FollowWindowToDesktopCommandId + 1, false, kNone},
      {"to a fifth of four", 0, MoveWindowToDesktopCommandId + 4, false, kNone},
      {"to a tenth of four and follow", 0, FollowWindowToDesktopCommandId + 9, true, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives the row fresh workspaces, so moves made by earlier rows do not carry over. It also
    // resets wrapping, so the row's own value has to be set afterwards.
    Restart();
    Application::Instance().settings.WrapAround = c.wrap;
    // Switching to the workspace already on screen returns false, so rows starting at 0 must skip
    // this. The window is made after the switch and therefore opens on the starting workspace.
    if (c.from != 0) ASSERT_TRUE(desktops_->SwitchTo(c.from));
    TestWindow window(std::string("Moved ") + c.name);
    ASSERT_TRUE(Active(window));
    recorder_->ran.clear();

    // Relies on the ids of the following forms all lying above those of the plain moves.
    const bool follows = c.command >= FollowWindowToDesktopCommandId;
    EXPECT_EQ(Run(c.command), c.to != kNone);
    if (c.to == kNone) {
      EXPECT_TRUE(recorder_->ran.empty()) << "a part heard of a command that did nothing";
      EXPECT_EQ(desktops_->CurrentIndex(), c.from);
      // The worker could still hide the window after the command returned, so a single immediate
      // look would prove nothing. The wait is expected to run out with the window still visible.
      EXPECT_FALSE(WaitFor([&] { return !Visible(window); }, 300)) << "the window went away";
      continue;
    }
    EXPECT_EQ(recorder_->ran, std::vector<int>{c.command});
    if (follows) {
      EXPECT_EQ(desktops_->CurrentIndex(), c.to);
    } else {
      EXPECT_EQ(desktops_->CurrentIndex(), c.from);
      EXPECT_TRUE(WaitFor([&] { return !Visible(window); })) << "the window stayed";
      // A plain move leaves the user where they were. Switching to the target by hand lets the
      // check below, shared with the following form, confirm that the window was remembered as
      // active there.
      ASSERT_TRUE(desktops_->SwitchTo(c.to));
    }
    EXPECT_TRUE(WaitFor([&] { return Visible(window) && GetForegroundWindow() == window; }))
        << "not shown in front on its new workspace";
  }
}

// Both windows are made active first, so the refusals come from the kind of window and not from a
// missing one. A refused following form must not switch the workspace either.
TEST_F(SwitchingCommands, LeaveStickyWindowsAndAToolWindowInFrontAlone) {
  TestWindow sticky("Sticky");
  desktops_->ToggleSticky(sticky);
  ASSERT_TRUE(Active(sticky));
  EXPECT_FALSE(Run(MoveWindowToDesktopCommandId + 1));
  EXPECT_FALSE(Run(FollowWindowToNextCommandId));
  EXPECT_EQ(desktops_->CurrentIndex(), 0u);
  EXPECT_TRUE(desktops_->IsSticky(sticky));

  TestWindow tool("Tool", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW);
  ASSERT_TRUE(Active(tool));
  EXPECT_FALSE(Run(FollowWindowToDesktopCommandId + 1));
  EXPECT_EQ(desktops_->CurrentIndex(), 0u);
  EXPECT_TRUE(recorder_->ran.empty());
  EXPECT_FALSE(WaitFor([&] { return !Visible(sticky) || !Visible(tool); }, 300));
}

TEST_F(SwitchingCommands, PreviousAndNextWrapAroundOnlyWhenTheSettingSaysSo) {
  EXPECT_FALSE(Run(PrevDesktopCommandId));
  // Changed while the manager is running, without applying settings again: the next command has to
  // see the new value. Wrapping then leads from 0 back to 3 and from 3 on to 0.
  Application::Instance().settings.WrapAround = true;
  EXPECT_TRUE(Run(PrevDesktopCommandId));
  EXPECT_EQ(desktops_->CurrentIndex(), 3u);
  EXPECT_TRUE(Run(NextDesktopCommandId));
  EXPECT_EQ(desktops_->CurrentIndex(), 0u);
  Application::Instance().settings.WrapAround = false;
  ASSERT_TRUE(desktops_->SwitchTo(3));
  EXPECT_FALSE(Run(NextDesktopCommandId));
  EXPECT_EQ(desktops_->CurrentIndex(), 3u);
}

// Checks the index arithmetic without windows or a manager. With wrapping, 3 of 4 plus one gives 0
// and 0 of 4 minus one gives 3. A lone workspace has no neighbour even then, as the step would end
// on itself, and a current index outside the count, such as 4 of 4, is refused rather than brought
// into range.
TEST(NeighbourWorkspace, OneStepOrRoundTheEndsWhenWrapping) {
  const struct {
    unsigned current, count;
    int step;
    bool wrap;
    unsigned target;  // kNone: there is none
  } cases[] = {
      {0, 4, +1, false, 1},     {2, 4, -1, false, 1},     {3, 4, +1, false, kNone}, {0, 4, -1, false, kNone},
      {3, 4, +1, true, 0},      {0, 4, -1, true, 3},      {0, 2, +1, true, 1},      {1, 2, +1, true, 0},
      {0, 1, +1, true, kNone},  {0, 1, -1, true, kNone},  {4, 4, -1, true, kNone},  {0, 0, +1, true, kNone},
  };
  for (const auto& c : cases) {
    unsigned target = kNone;
    const bool found = NeighbourWorkspace(c.current, c.count, c.step, c.wrap, &target);
    EXPECT_EQ(found, c.target != kNone) << c.current << "/" << c.count << " " << c.step << " " << c.wrap;
    // The target is compared just when one was found; what a refused call leaves in it is not part
    // of the check.
    if (found) EXPECT_EQ(target, c.target) << c.current << "/" << c.count << " " << c.step << " " << c.wrap;
  }
}

}  // namespace
