/*
 * Checks which windows the workspaces manage and which they leave alone, using real windows opened
 * with chosen styles, titles and owners. IsManagedWindow is the base: the lookups start from the
 * foreground window or from a point on the screen and answer with a window that passes it, or with
 * null, and the desktop listing holds windows that pass it. The lookups depend on the state of the
 * shared desktop, so a test first brings its window to the foreground or above the others and then
 * asks.
 */
#include "workspaces/WindowClassification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Harness.h"

using qs::test::OnlyThese;
using qs::test::TestWindow;

namespace {

// The shell is known by the first 15 characters of the title, in any letter case. "Program
// Manager2" therefore counts as the shell, while "A Program Manager" does not, since the words
// start later. An empty title rules a window out even with WS_EX_APPWINDOW.
TEST(IsManagedWindow, TakesVisibleTitledWindowsThatAreNeitherToolWindowsNorTheShell) {
  struct Case {
    const char* title;
    DWORD style;
    DWORD exStyle;
    bool managed;
  } cases[] = {
      {"Editor", WS_OVERLAPPEDWINDOW, 0, true},
      {"Palette", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW, false},
      {"", WS_OVERLAPPEDWINDOW, 0, false},
      {"", WS_POPUP, WS_EX_APPWINDOW, false},
      {"Program Manager", WS_OVERLAPPEDWINDOW, 0, false},
      {"program manager", WS_OVERLAPPEDWINDOW, 0, false},
      {"PROGRAM MANAGER - extra", WS_OVERLAPPEDWINDOW, 0, false},
      {"Program Manager2", WS_OVERLAPPEDWINDOW, 0, false},
      {"Program", WS_OVERLAPPEDWINDOW, 0, true},
      {"Program Manage", WS_OVERLAPPEDWINDOW, 0, true},  // 14 characters never match
      {"A Program Manager", WS_OVERLAPPEDWINDOW, 0, true},
      {"Fixed dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, true},
  };
  for (const Case& c : cases) {
    TestWindow window(c.title, c.style, c.exStyle);
    EXPECT_EQ(IsManagedWindow(window), c.managed) << "\"" << c.title << "\"";
  }
}

TEST(IsManagedWindow, CountsMinimizedWindowsAndNotHiddenOnes) {
  TestWindow window("Minimized");
  // A minimized window keeps its WS_VISIBLE style, which is why it still counts; SW_HIDE takes the
  // style away.
  ShowWindow(window, SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(IsIconic(window));
  EXPECT_TRUE(IsManagedWindow(window));
  ShowWindow(window, SW_HIDE);
  EXPECT_FALSE(IsManagedWindow(window));
}

TEST(IsManagedWindow, ReadsTitlesOfAnyLength) {
  const std::string longTitle = std::string(5000, 'x') + " end";
  TestWindow window(longTitle);
  EXPECT_TRUE(IsManagedWindow(window));
  // The title goes on for 3000 spaces after the shell's name, and the prefix must still be
  // recognized.
  TestWindow shell("pRoGrAm MaNaGeR" + std::string(3000, ' '));
  EXPECT_FALSE(IsManagedWindow(shell));
}

class ActiveWindowLookup : public testing::Test {
 protected:
  // The lookup starts from the foreground window, and a change of foreground may take a moment,
  // hence the wait of up to 3000 ms.
  static void MakeForeground(HWND window) {
    SetForegroundWindow(window);
    ASSERT_TRUE(qs::test::WaitFor([&] { return GetForegroundWindow() == window; }, 3000));
  }
};

TEST_F(ActiveWindowLookup, WalksFromAnUnmanagedOwnedPopupToItsOwner) {
  TestWindow owner("Owner");
  // The popup has no title, so it is not managed itself and the lookup has to go on to its owner.
  TestWindow popup("", WS_POPUP | WS_BORDER, 0, owner);
  MakeForeground(popup);
  EXPECT_EQ(GetActiveTopLevelWindow(), owner.hwnd());
  MakeForeground(owner);
  EXPECT_EQ(GetActiveTopLevelWindow(), owner.hwnd());
}

TEST_F(ActiveWindowLookup, FindsNothingAboveAnUnownedToolWindow) {
  TestWindow tool("Tool", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW);
  MakeForeground(tool);
  EXPECT_EQ(GetActiveTopLevelWindow(), nullptr);
}

TEST_F(ActiveWindowLookup, TakesTheFirstManagedOwnerUpTheChain) {
  TestWindow top("Top");
  // The middle window has a title but is a tool window, so the walk must pass two unmanaged
  // windows, bottom and middle, before it ends at top.
  TestWindow middle("Middle tool", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, top);
  TestWindow bottom("", WS_POPUP | WS_BORDER, 0, middle);
  MakeForeground(bottom);
  EXPECT_EQ(GetActiveTopLevelWindow(), top.hwnd());
  // GetParent gives the owner of popups only: an owned overlapped window ends the walk.
  TestWindow ownedOverlapped("", WS_OVERLAPPED | WS_BORDER, 0, top);
  MakeForeground(ownedOverlapped);
  EXPECT_EQ(GetActiveTopLevelWindow(), nullptr);
}

POINT CenterOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST(GetTopLevelWindowAt, FindsTheTopLevelWindowOfAChildAndHonoursRequireSizable) {
  TestWindow sizable("Sizable");
  // Topmost, so that ordinary windows on the desktop cannot cover the point that is asked about.
  SetWindowPos(sizable, HWND_TOPMOST, 700, 100, 300, 200, SWP_NOACTIVATE);
  // An edit control: a static one is transparent to WindowFromPoint.
  HWND child = CreateWindowExA(0, "EDIT", "child", WS_CHILD | WS_VISIBLE, 0, 0, 280, 150, sizable, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  // The window's corner is at 700, 100, so the point lies 30 to the right and 60 down: past the
  // border and caption, and within the child's 280 x 150.
  const POINT overChild = {710 + 20, 100 + 60};
  ASSERT_EQ(WindowFromPoint(overChild), child);
  EXPECT_EQ(GetTopLevelWindowAt(overChild, false), sizable.hwnd());
  EXPECT_EQ(GetTopLevelWindowAt(overChild, true), sizable.hwnd());

  // Without WS_THICKFRAME the window is found when any managed window will do, and refused when a
  // sizable one is required.
  TestWindow fixed("Fixed dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU);
  SetWindowPos(fixed, HWND_TOPMOST, 100, 500, 300, 200, SWP_NOACTIVATE);
  EXPECT_EQ(GetTopLevelWindowAt(CenterOf(fixed), false), fixed.hwnd());
  EXPECT_EQ(GetTopLevelWindowAt(CenterOf(fixed), true), nullptr);

  TestWindow tool("Tool", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW);
  SetWindowPos(tool, HWND_TOPMOST, 500, 700, 200, 150, SWP_NOACTIVATE);
  EXPECT_EQ(GetTopLevelWindowAt(CenterOf(tool), false), nullptr);
}

TEST(IsSizableTopLevelWindow, NeedsAManagedTopLevelWindowWithASizingBorder) {
  TestWindow sizable("Sizable");
  TestWindow fixed("Fixed", WS_POPUP | WS_CAPTION);
  TestWindow toolSizable("Tool", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW);
  // The child is visible, titled and has a sizing border, so being a child is the one thing that
  // can rule it out.
  HWND child = CreateWindowExA(0, "STATIC", "child", WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0, 0, 100, 100, sizable,
                               nullptr, nullptr, nullptr);
  EXPECT_TRUE(IsSizableTopLevelWindow(sizable));
  EXPECT_FALSE(IsSizableTopLevelWindow(fixed));
  EXPECT_FALSE(IsSizableTopLevelWindow(toolSizable));
  EXPECT_TRUE(IsManagedWindow(child));  // the child test is the caller's
  EXPECT_FALSE(IsSizableTopLevelWindow(child));
}

// Wine's desktop has a "Shell_TrayWnd" without the task-button toolbar, so the
// taskbar read fails there and the listing is the Z order alone.
TEST(ListDesktopWindows, WithoutAReadableTaskbarListsManagedWindowsInZOrder) {
  TestWindow w1("W1"), w2("W2"), w3("W3");
  TestWindow tool("Tool", WS_OVERLAPPEDWINDOW, WS_EX_TOOLWINDOW);
  TestWindow hidden("Hidden", WS_OVERLAPPEDWINDOW, 0, nullptr, false);
  TestWindow untitled("");
  // Z order from the top: W2, W3, W1.
  SetWindowPos(w1, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(w3, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetWindowPos(w2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // A made-up handle put in beforehand shows whether the old contents are dropped.
  WindowList listing = {reinterpret_cast<HWND>(0x1234)};  // emptied first
  ListDesktopWindows(listing);
  // Other windows may be open on the desktop, so the listing is cut down to the handles named
  // here. The unwanted ones are named too: left out, they would be filtered away and a wrong
  // listing would pass.
  EXPECT_EQ(OnlyThese(listing, {w1, w2, w3, tool, hidden, untitled, reinterpret_cast<HWND>(0x1234)}),
            (WindowList{w2, w3, w1}));
  for (HWND w : listing) EXPECT_TRUE(IsManagedWindow(w));
  // Sorting brings equal handles next to each other, where adjacent_find can see them.
  WindowList sorted = listing;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a handle listed twice";
}

}  // namespace
