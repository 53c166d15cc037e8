// The MovingResizing part with its real hooks in this process: what the trigger
// setting and a change of the settings do to a drag on a window of this thread.
#include "wintools/WindowTopBringerPart.h"

#include <gtest/gtest.h>

#include "Harness.h"
#include "MouseProbes.h"
#include "settings/Settings.h"

namespace qs::test {
namespace {

const RECT kPlace{200, 150, 600, 410};

// Alt + a drag with a button by (40, 30) from inside the window; whether it moved.
bool DragMoves(MouseLogWindow& window, DWORD down, DWORD up) {
  SetWindowPos(window, nullptr, kPlace.left, kPlace.top, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SendKey(VK_MENU, true);
  DragWith(down, up, {300, 300}, {340, 330});
  SendKey(VK_MENU, false);
  RECT moved = kPlace;
  OffsetRect(&moved, 40, 30);
  return WaitFor([&] { return SameRect(window.Rect(), moved); }, 1000);
}

Settings WithMouse(MouseTrigger trigger, MouseButton move = MouseButton::Left) {
  Settings s;
  s.SetDefaults();
  s.Mouse.TriggerKey = trigger;
  s.Mouse.MoveButton = move;
  return s;
}

TEST(WindowTopBringerPart, FollowsTheTriggerAndTheButtonsOfEachSettingsChange) {
  // Off every window: under Wine the X pointer stays put while Alt is held, and a
  // window moved under it would report a move from there in the middle of a drag.
  ASSERT_TRUE(ParkPointer());
  MouseLogWindow window("Dragged", kPlace);
  ASSERT_TRUE(window.Activate());
  WindowTopBringerPart part;
  const Settings disabled = WithMouse(MouseTrigger::Disabled);
  const Settings alt = WithMouse(MouseTrigger::Alt);
  const Settings altMiddle = WithMouse(MouseTrigger::Alt, MouseButton::Middle);

  part.Start(disabled);
  EXPECT_FALSE(part.Installed());
  EXPECT_FALSE(DragMoves(window, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP)) << "moved while disabled";

  part.ApplySettings(disabled, alt);
  EXPECT_TRUE(part.Installed());
  EXPECT_TRUE(DragMoves(window, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP)) << "the hooks did not come at once";

  part.ApplySettings(alt, altMiddle);
  EXPECT_FALSE(DragMoves(window, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP)) << "the old move button still moves";
  EXPECT_TRUE(DragMoves(window, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP)) << "the new one does not";

  part.ApplySettings(altMiddle, disabled);
  EXPECT_FALSE(part.Installed());
  EXPECT_FALSE(DragMoves(window, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP)) << "moved after disabling";

  // A trigger held before the hooks came counts from the first event on.
  SendKey(VK_MENU, true);
  part.ApplySettings(disabled, alt);
  DragWith(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {300, 300}, {340, 330});
  SendKey(VK_MENU, false);
  RECT moved = kPlace;
  OffsetRect(&moved, 40, 30);
  EXPECT_TRUE(WaitFor([&] { return SameRect(window.Rect(), moved); }, 3000)) << Describe(window.Rect());
  EXPECT_EQ(window.Log().leftDowns, 2) << "only the drags without the hooks reach the window";
  part.Stop();
}

TEST(WindowTopBringerPart, AWindowRolledWithTheMouseUnrollsAfterTheTriggerWasOffAndOnAgain) {
  ASSERT_TRUE(ParkPointer());
  MouseLogWindow window("Rolled", kPlace);
  ASSERT_TRUE(window.Activate());
  WindowTopBringerPart part;
  const Settings alt = WithMouse(MouseTrigger::Alt);
  const Settings disabled = WithMouse(MouseTrigger::Disabled);
  const POINT caption{kPlace.left + 100, kPlace.top + 8};
  auto rollWithTheMouse = [&] {
    SendKey(VK_MENU, true);
    SendMouse(caption, MOUSEEVENTF_MIDDLEDOWN);
    SendMouse(caption, MOUSEEVENTF_MIDDLEUP);
    SendKey(VK_MENU, false);
  };
  part.Start(alt);
  rollWithTheMouse();
  const RECT strip{kPlace.left, kPlace.top, kPlace.right, kPlace.top + GetSystemMetrics(SM_CYMIN)};
  ASSERT_TRUE(WaitFor([&] { return SameRect(window.Rect(), strip); }, 3000)) << Describe(window.Rect());

  part.ApplySettings(alt, disabled);
  part.ApplySettings(disabled, alt);
  rollWithTheMouse();
  EXPECT_TRUE(WaitFor([&] { return SameRect(window.Rect(), kPlace); }, 3000)) << Describe(window.Rect());
  part.Stop();
}

}  // namespace
}  // namespace qs::test
