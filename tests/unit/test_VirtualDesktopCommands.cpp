// The switching commands through the application's own workspace manager, over
// windows of this thread, which the manager's worker changes while this thread answers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Harness.h"
#include "app/Application.h"
#include "commands/CommandFactory.h"
#include "commands/Commands.h"
#include "workspaces/VirtualDesktopPart.h"

using qs::test::TestWindow;

namespace {

class RecordingPart : public IApplicationPart {
 public:
  void OnCommandExecuted(const BaseCommand& command) override { ran.push_back(command.id); }
  std::vector<int> ran;
};

class SwitchingCommands : public testing::Test {
 protected:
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
    desktops_->Start(app.settings);
    recorder_->ran.clear();
  }
  void TearDown() override { desktops_->Stop(); }

  // Runs a command the way hotkeys and the tray menu do.
  static bool Run(int id) { return Application::Instance().ExecuteCommandById(id); }

  VirtualDesktopPart* desktops_ = nullptr;
  static RecordingPart* recorder_;
};
RecordingPart* SwitchingCommands::recorder_ = nullptr;

TEST_F(SwitchingCommands, TheFactoryMakesTheSwitchingCommandsWithTheirIdentifiers) {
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
  EXPECT_FALSE(Run(4)) << "only four workspaces";
  EXPECT_FALSE(Run(9));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(recorder_->ran.empty()) << "no part hears of a command that did nothing";

  EXPECT_TRUE(Run(3));
  EXPECT_EQ(desktops_->CurrentIndex(), 3u);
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
  app.virtualDesktops = desktops_;
  EXPECT_EQ(desktops_->CurrentIndex(), 0u);
}

}  // namespace
