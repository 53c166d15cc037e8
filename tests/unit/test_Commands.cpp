/*
 * Looks up commands by identifier through the factory, then runs them against real windows and
 * this thread's message queue. The window commands take no target: Execute works on the window in
 * front, so a test brings its window forward before it runs one. What Execute returns is checked
 * apart from what happened to the window, since the two can differ: minimizing reports success
 * even when nothing was minimized.
 */
#include "commands/Commands.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "Harness.h"
#include "commands/CommandFactory.h"

namespace {

TEST(CommandFactory, CreatesTheCommandOfEachIdentifierItHas) {
  struct Case {
    int id;
    bool (*isRightClass)(BaseCommand*);
  } cases[] = {
      {12, [](BaseCommand* c) { return dynamic_cast<QuitCommand*>(c) != nullptr; }},
      {14, [](BaseCommand* c) { return dynamic_cast<MinimizeWindowCommand*>(c) != nullptr; }},
      {15, [](BaseCommand* c) { return dynamic_cast<MaximizeWindowCommand*>(c) != nullptr; }},
      {16, [](BaseCommand* c) { return dynamic_cast<WindowRollCommand*>(c) != nullptr; }},
      {17, [](BaseCommand* c) { return dynamic_cast<SettingsCommand*>(c) != nullptr; }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<BaseCommand> command = CommandFactory::Create(c.id, {});
    // Stops the test on null, because the next checks go through the pointer.
    ASSERT_NE(command, nullptr) << c.id;
    EXPECT_EQ(command->id, c.id);
    EXPECT_TRUE(c.isRightClass(command.get())) << c.id;
  }
  auto settings = CommandFactory::Create(17, {});
  EXPECT_EQ(static_cast<SettingsCommand*>(settings.get())->page, 0);
  EXPECT_EQ(static_cast<SettingsCommand*>(settings.get())->command, NoCommandId);
  for (int id : {-1, int(CommandCount), 1000}) EXPECT_EQ(CommandFactory::Create(id, {}), nullptr) << id;
}

TEST(Commands, QuitPostsTheQuitMessageWithCodeOne) {
  QuitCommand quit;
  EXPECT_TRUE(quit.Execute());
  MSG msg;
  // PM_REMOVE also takes the quit message off this thread's queue; left there, it would end the
  // next message loop run on the thread.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
}

TEST(Commands, RollReportsSuccessAndDoesNothingItself) {
  WindowRollCommand roll;
  EXPECT_TRUE(roll.Execute());
}

// A window of this thread, brought to the front.
class FrontWindow : public qs::test::TestWindow {
 public:
  explicit FrontWindow(DWORD style, DWORD exStyle = 0, const char* title = "Command target")
      : TestWindow(title, style, exStyle) {
    SetForegroundWindow(hwnd());
  }
};

class WindowCommands : public testing::Test {};

TEST_F(WindowCommands, MaximizeNeedsAMaximizeBoxAndLeavesAMaximizedWindowMaximized) {
  {
    // These styles include neither WS_MINIMIZEBOX nor WS_MAXIMIZEBOX; WS_OVERLAPPEDWINDOW below
    // brings both.
    FrontWindow plain(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    ASSERT_EQ(GetForegroundWindow(), plain.hwnd());
    MaximizeWindowCommand maximize;
    EXPECT_FALSE(maximize.Execute());
    EXPECT_FALSE(IsZoomed(plain.hwnd()));
  }
  FrontWindow sizable(WS_OVERLAPPEDWINDOW);
  ASSERT_EQ(GetForegroundWindow(), sizable.hwnd());
  MaximizeWindowCommand maximize;
  EXPECT_TRUE(maximize.Execute());
  EXPECT_TRUE(IsZoomed(sizable.hwnd()));
  // Running it again must neither restore the window, as a toggle would, nor count as a failure.
  EXPECT_TRUE(maximize.Execute());
  EXPECT_TRUE(IsZoomed(sizable.hwnd()));
}

TEST_F(WindowCommands, MinimizeNeedsAMinimizeBoxButAlwaysReportsSuccess) {
  {
    FrontWindow plain(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    MinimizeWindowCommand minimize;
    EXPECT_TRUE(minimize.Execute());
    EXPECT_FALSE(IsIconic(plain.hwnd()));
  }
  FrontWindow sizable(WS_OVERLAPPEDWINDOW);
  MinimizeWindowCommand minimize;
  EXPECT_TRUE(minimize.Execute());
  EXPECT_TRUE(IsIconic(sizable.hwnd()));
}

TEST_F(WindowCommands, NoActiveApplicationWindowMeansNothingToDo) {
  // A tool window in front is no application window.
  FrontWindow tool(WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, "Tool");
  // The results match those for a window without the boxes: false from maximize, true from
  // minimize.
  MaximizeWindowCommand maximize;
  EXPECT_FALSE(maximize.Execute());
  MinimizeWindowCommand minimize;
  EXPECT_TRUE(minimize.Execute());
  EXPECT_FALSE(IsIconic(tool));
}

// The window commands must not wait on a window whose thread has stopped answering.
TEST_F(WindowCommands, AHungActiveWindowDoesNotStallTheCommands) {
  qs::test::HungApplication hung;
  ASSERT_TRUE(hung.Start("Hung application"));
  SetForegroundWindow(hung.Window());
  // The window must be in front before its thread is hung, or the commands would find some other
  // target and the test would prove nothing.
  ASSERT_TRUE(qs::test::WaitFor([&] { return GetForegroundWindow() == hung.Window(); }));
  ASSERT_TRUE(hung.Hang());
  bool maximized = false;
  EXPECT_TRUE(qs::test::RunWithin(5000, [&] {
    maximized = MaximizeWindowCommand().Execute();
    MinimizeWindowCommand().Execute();
  })) << "a command waited for the hung window";
  // True here means that the request was made. The hung thread has not carried it out yet, so the
  // window's state is checked only after the release.
  EXPECT_TRUE(maximized);
  hung.Release();
  // Once it answers again, the requests it was sent take effect.
  EXPECT_TRUE(qs::test::WaitFor([&] { return IsIconic(hung.Window()) != FALSE; }));
}

}  // namespace
