// The taskbar read in a 64-bit Wine prefix, where the program runs as a 32-bit
// process beside 64-bit ones: the buttons of a 64-bit shell are not read with the
// 32-bit layout (the listing falls back to the Z order), those of a 32-bit shell
// there are read as anywhere.
#include "workspaces/TaskbarOrder.h"

#include <gtest/gtest.h>

#include <vector>

#include "Harness.h"
#include "TaskbarProbes.h"
#include "workspaces/WindowClassification.h"

namespace qs::test {
namespace {

TEST(ReadTaskbarWindows64, AShellOfAnotherWidthIsNotReadAndTheZOrderCounts) {
  TestWindow w1("W1"), w2("W2");
  for (HWND w : {w2.hwnd(), w1.hwnd()}) SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const HWND kept = reinterpret_cast<HWND>(0x999);
  {
    FakeTaskbar shell({Hex(w2), Hex(w1)}, "FakeTaskbar64.exe");
    ASSERT_TRUE(shell.Found());
    std::vector<HWND> list = {kept};
    EXPECT_FALSE(ReadTaskbarWindows(list));
    EXPECT_EQ(list, std::vector<HWND>{kept}) << "no taskbar of the shape read here";
    EXPECT_EQ(shell.CountRequests(), 0) << "the 64-bit toolbar was asked";
    WindowList listing;
    ListDesktopWindows(listing);
    EXPECT_EQ(OnlyThese(listing, {w1, w2}), (WindowList{w1, w2})) << "the Z order, not the taskbar's";
  }
  FakeTaskbar shell({Hex(w2), Hex(w1)});
  ASSERT_TRUE(shell.Found());
  std::vector<HWND> list;
  EXPECT_TRUE(ReadTaskbarWindows(list));
  EXPECT_EQ(list, (std::vector<HWND>{w2, w1}));
}

}  // namespace
}  // namespace qs::test
