// Rolling windows up to a strip and down again, on real windows of this thread.
#include "wintools/RollStore.h"

#include <gtest/gtest.h>

#include "Harness.h"
#include "commands/Commands.h"
#include "wintools/RollUpDownPart.h"

using qs::test::TestWindow;
using qs::test::WaitFor;

namespace {

RECT RectOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

bool Is(HWND window, int x, int y, int width, int height) {
  const RECT r = RectOf(window);
  return r.left == x && r.top == y && r.right - r.left == width && r.bottom - r.top == height;
}

void Place(HWND window, int x, int y, int width, int height) {
  SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The first of the two in Z order.
bool Above(HWND upper, HWND lower) {
  for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == lower) return true;
  }
  return false;
}

const int kStrip = GetSystemMetrics(SM_CYMIN);

TEST(RollStore, RollsToAStripInPlaceOnTopWithoutActivationAndBack) {
  TestWindow rolled("Rolled");
  TestWindow other("Active one");
  Place(rolled, 100, 100, 800, 600);
  SetForegroundWindow(other);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other.hwnd(); }, 3000));
  ASSERT_TRUE(Above(other, rolled));
  RollStore store;

  store.Toggle(rolled);
  EXPECT_TRUE(Is(rolled, 100, 100, 800, kStrip));
  EXPECT_TRUE(store.IsRolled(rolled));
  EXPECT_TRUE(Above(rolled, other)) << "not brought to the top";
  EXPECT_EQ(GetForegroundWindow(), other.hwnd()) << "activated";

  store.Toggle(rolled);
  EXPECT_TRUE(Is(rolled, 100, 100, 800, 600));
  EXPECT_FALSE(store.IsRolled(rolled));
  EXPECT_TRUE(store.Records().empty());
}

// A strip dragged elsewhere no longer counts as rolled: the next toggle rolls it
// again where it stands, and the one after that restores the size from before the
// first roll.
TEST(RollStore, AMovedStripIsRolledAgainAndThenGetsItsFirstSizeBack) {
  TestWindow window("Strip");
  Place(window, 100, 100, 800, 600);
  RollStore store;
  store.Toggle(window);
  ASSERT_TRUE(Is(window, 100, 100, 800, kStrip));
  Place(window, 300, 200, 800, kStrip);
  EXPECT_FALSE(store.IsRolled(window));

  store.Toggle(window);
  EXPECT_TRUE(Is(window, 300, 200, 800, kStrip));
  EXPECT_TRUE(store.IsRolled(window));
  ASSERT_EQ(store.Records().size(), 1u);

  store.Toggle(window);
  EXPECT_TRUE(Is(window, 300, 200, 800, 600));
  EXPECT_TRUE(store.Records().empty());
}

TEST(RollStore, AWindowThatIsGoneIsNeitherRolledNorTouched) {
  RollStore store;
  HWND gone = nullptr;
  {
    TestWindow window("Soon gone");
    gone = window.hwnd();
    store.Toggle(window);
    ASSERT_EQ(store.Records().size(), 1u);
  }
  EXPECT_FALSE(store.IsRolled(gone));
  store.Toggle(gone);
  EXPECT_EQ(store.Records().size(), 1u) << "the record of a destroyed window stays";
  store.Toggle(nullptr);
  EXPECT_EQ(store.Records().size(), 1u);
}

// At the end every strip gets its size back, one dragged elsewhere included; one the
// user has resized since is left as it is.
TEST(RollStore, UnrollAllGivesEveryStripItsSizeBack) {
  TestWindow rolled("Rolled"), dragged("Dragged"), resized("Resized");
  Place(rolled, 100, 100, 500, 400);
  Place(dragged, 200, 150, 600, 300);
  Place(resized, 50, 50, 300, 200);
  RollStore store;
  for (HWND w : {rolled.hwnd(), dragged.hwnd(), resized.hwnd()}) store.Toggle(w);
  Place(dragged, 260, 180, 600, kStrip);
  Place(resized, 50, 50, 300, 120);

  store.UnrollAll();
  EXPECT_TRUE(Is(rolled, 100, 100, 500, 400));
  EXPECT_TRUE(Is(dragged, 260, 180, 600, 300));
  EXPECT_TRUE(Is(resized, 50, 50, 300, 120));
  EXPECT_TRUE(store.Records().empty());
}

// The roll command rolls the active window, the other commands do nothing here.
TEST(RollUpDownPart, TheRollCommandTogglesTheActiveWindow) {
  TestWindow window("Active");
  Place(window, 150, 120, 500, 400);
  SetForegroundWindow(window);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window.hwnd(); }, 3000));
  RollUpDownPart part;
  MinimizeWindowCommand minimize;
  part.OnCommandExecuted(minimize);
  EXPECT_TRUE(Is(window, 150, 120, 500, 400));
  WindowRollCommand roll;
  part.OnCommandExecuted(roll);
  EXPECT_TRUE(Is(window, 150, 120, 500, kStrip));
  EXPECT_TRUE(part.store.IsRolled(window));
  part.OnCommandExecuted(roll);
  EXPECT_TRUE(Is(window, 150, 120, 500, 400));

  // The part's store is the process's, and the program's end unrolls.
  EXPECT_EQ(&part.store, &SharedRollStore());
  part.OnCommandExecuted(roll);
  ASSERT_TRUE(Is(window, 150, 120, 500, kStrip));
  part.Stop();
  EXPECT_TRUE(Is(window, 150, 120, 500, 400));
}

}  // namespace
