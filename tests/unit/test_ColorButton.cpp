// The colour button on a real window of this thread, worked with real mouse and
// keyboard input: its swatch, the palette popup, the system colour dialog and the
// notifications the parent receives.
#include "settings_ui/ColorButton.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "ModalScript.h"
#include "MouseProbes.h"
#include "NotifyProbes.h"
#include "win/Window.h"

using notify_test::Centre;
using notify_test::ClickAt;
using notify_test::WindowRect;
using qs::test::ModalScript;
using qs::test::PressKey;
using qs::test::ScreenShot;
using qs::test::WaitFor;

namespace {

const int kButtonId = 101;

struct Note {
  UINT code;
  BOOL valid;
  COLORREF color;
  bool quitWaiting;  // a quit message waits in the thread's queue
};

// A topmost window with one push button made a colour button; it hands the
// button's notifications back to it and keeps the ones meant for itself.
class Host : public win::Window {
 public:
  Host() {
    Create(nullptr, RECT{300, 200, 640, 330}, "Colour host", WS_POPUP | WS_CAPTION | WS_VISIBLE, WS_EX_TOPMOST);
    button_ = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 20, 96, 26,
                              hwnd(), reinterpret_cast<HMENU>(kButtonId), GetModuleHandleA(nullptr), nullptr);
    color.SubclassButton(button_);
  }
  HWND button() const { return button_; }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Note& n : notes) codes.push_back(n.code);
    return codes;
  }
  // Active, with the keyboard on the button, and painted.
  void Ready() {
    SetForegroundWindow(hwnd());
    SetFocus(button_);
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    WaitFor([&] { return GetForegroundWindow() == hwnd(); }, 2000);
  }

  CColorButton color;
  std::vector<Note> notes;

 protected:
  win::WindowClass GetWindowClass() const override {
    return {"QsColorHost", 0, IDC_ARROW, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))};
  }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
    LRESULT result = 0;
    if ((msg == WM_DRAWITEM || msg == WM_COMMAND) && win::Subclass::Reflect(msg, wParam, lParam, result)) {
      handled = true;
      return result;
    }
    if (msg == WM_NOTIFY) {
      const auto& note = *reinterpret_cast<const ColorButtonNotification*>(lParam);
      if (note.header.hwndFrom == button_ && note.header.idFrom == kButtonId) {
        MSG quit;
        notes.push_back({note.header.code, note.colorValid, note.color,
                         PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE});
      }
      handled = true;
    }
    return 0;
  }

 private:
  HWND button_ = nullptr;
};

BOOL CALLBACK FindPopup(HWND w, LPARAM found) {
  if (qs::test::ClassName(w) != "ColorPicker" || !IsWindowVisible(w)) return TRUE;
  *reinterpret_cast<HWND*>(found) = w;
  return FALSE;
}

// The open palette popup of this thread, or nullptr.
HWND Popup() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindPopup, reinterpret_cast<LPARAM>(&found));
  return found;
}

void RightClickAt(POINT p) {
  notify_test::MoveMouseTo(p);
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// The pixels of this colour on the popup once it shows them, as a person finds a
// colour there; empty when it does not.
RECT OnPopup(COLORREF colour) {
  RECT box{0, 0, 0, 0};
  WaitFor([&] {
    box = ScreenShot(WindowRect(Popup())).BoxOf(colour);
    return !IsRectEmpty(&box);
  }, 3000);
  return box;
}
POINT WhereOnPopup(COLORREF colour) { return Centre(OnPopup(colour)); }

const COLORREF kBrown = RGB(165, 42, 0), kDarkRed = RGB(139, 0, 0), kGold = RGB(255, 215, 0);
const std::vector<UINT> kChosen = {ColorDropDown, ColorSelChange, ColorCloseUp, ColorSelEndOk};
const std::vector<UINT> kCancelled = {ColorDropDown, ColorCloseUp, ColorSelEndCancel};

class ColorButtonTest : public testing::Test {
 protected:
  void SetUp() override { notify_test::MoveMouseTo(POINT{5, 5}); }
  // Clicks the button, waits for the popup, works it and waits for it to go.
  void ChooseWith(const std::function<void()>& inPopup) {
    host.Ready();
    ModalScript script;
    script.Then([&] { ClickAt(Centre(WindowRect(host.button()))); })
        .WaitUntil([] { return Popup() != nullptr; }, "the popup")
        .Then(inPopup)
        .WaitUntil([] { return Popup() == nullptr; }, "the popup to close")
        .Then([] {
          // Whatever happened, nothing stays open.
          if (HWND p = Popup()) PostMessageA(p, WM_RBUTTONDOWN, 0, 0);
          for (HWND d : qs::test::ThreadDialogs()) EndDialog(d, IDCANCEL);
        });
    script.Run();
    ASSERT_TRUE(WaitFor([&] { return script.Finished() && !Popup(); }, 20000));
  }
  Host host;
};

TEST_F(ColorButtonTest, TheSwatchShowsTheColourTheDefaultForAutomaticAndNothingWhenDisabled) {
  const struct {
    uint32_t color;
    bool enabled;
    COLORREF shown;
    bool expectSwatch;
  } cases[] = {
      {RGB(200, 30, 60), true, RGB(200, 30, 60), true},
      {ColorAutomatic, true, GetSysColor(COLOR_APPWORKSPACE), true},
      {RGB(200, 30, 60), false, RGB(200, 30, 60), false},
  };
  for (const auto& c : cases) {
    host.color.currentColor = c.color;
    EnableWindow(host.button(), c.enabled);
    host.color.Repaint();
    host.Ready();
    const RECT r = WindowRect(host.button());
    const int area = (r.right - r.left) * (r.bottom - r.top);
    if (c.expectSwatch) {
      EXPECT_TRUE(WaitFor([&] { return ScreenShot(r).Count(c.shown) > area / 3; }, 3000)) << std::hex << c.color;
      EXPECT_GT(ScreenShot(r).Count(RGB(0, 0, 0)), 20) << "the frame and the arrow";
    } else {
      WaitFor([] { return false; }, 200);
      EXPECT_EQ(ScreenShot(r).Count(c.shown), 0) << "no swatch on a disabled button";
    }
  }
  EnableWindow(host.button(), TRUE);
}

TEST_F(ColorButtonTest, TheKeyboardMovesThroughTheEntriesAndEnterTakesTheHighlightedColour) {
  host.color.currentColor = RGB(255, 255, 255);
  bool captured = false;
  RECT popup{}, button = WindowRect(host.button());
  ChooseWith([&] {
    captured = GetCapture() == Popup();
    popup = WindowRect(Popup());
    // From nothing: "Automatic", Black, Brown, then a row down to Dark red.
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    PressKey(VK_DOWN);
    PressKey(VK_LEFT);
    PressKey(VK_RETURN);
  });
  EXPECT_TRUE(captured);
  EXPECT_EQ(popup.left, button.left) << "under the button";
  EXPECT_EQ(popup.top, button.bottom);
  EXPECT_EQ(host.color.currentColor, kDarkRed);
  EXPECT_EQ(host.Codes(), kChosen);
  for (const Note& n : host.notes) {
    EXPECT_TRUE(n.valid);
    EXPECT_EQ(n.color, n.code == ColorDropDown ? RGB(255, 255, 255) : kDarkRed);
  }
}

TEST_F(ColorButtonTest, AClickOnABoxTakesItsColourAndAutomaticStandsForTheDefault) {
  host.color.currentColor = RGB(1, 2, 3);
  ChooseWith([&] { ClickAt(WhereOnPopup(kGold)); });
  EXPECT_EQ(host.color.currentColor, kGold);
  EXPECT_EQ(host.Codes(), kChosen);

  host.notes.clear();
  ChooseWith([] {
    PressKey(VK_RIGHT);  // "Automatic"
    PressKey(VK_SPACE);
  });
  EXPECT_EQ(host.color.currentColor, ColorAutomatic);
  EXPECT_EQ(host.Codes(), kChosen);
  host.Ready();
  const RECT r = WindowRect(host.button());
  EXPECT_TRUE(WaitFor([&] { return ScreenShot(r).Count(GetSysColor(COLOR_APPWORKSPACE)) > 200; }, 3000))
      << "the swatch shows the default colour";
}

TEST_F(ColorButtonTest, EscapeARightClickAClickOutsideAndEnterOnNothingLeaveTheColour) {
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"Escape after moving", [] {
         PressKey(VK_RIGHT);
         PressKey(VK_RIGHT);
         PressKey(VK_ESCAPE);
       }},
      {"a right click on a box", [] { RightClickAt(WhereOnPopup(kBrown)); }},
      {"a click outside", [&] {
         const RECT h = WindowRect(host.hwnd());
         ClickAt(POINT{h.right - 10, h.bottom - 10});
       }},
      {"Enter with nothing highlighted", [] { PressKey(VK_RETURN); }},
  };
  for (const auto& c : cases) {
    host.color.currentColor = kGold;
    host.notes.clear();
    ChooseWith(c.act);
    EXPECT_EQ(host.color.currentColor, kGold) << c.what;
    EXPECT_EQ(host.Codes(), kCancelled) << c.what;
  }
}

TEST_F(ColorButtonTest, WithTrackSelectionTheColourFollowsTheHighlightAndACancelPutsItBack) {
  host.color.trackSelection = true;
  host.color.currentColor = kGold;
  uint32_t whileOpen = 0;
  host.Ready();
  // The keys must reach the popup's own loop: the steps wait through the script.
  ModalScript script;
  script.Then([&] { ClickAt(Centre(WindowRect(host.button()))); })
      .WaitUntil([] { return Popup() != nullptr; }, "the popup")
      .Then([] {
        PressKey(VK_RIGHT);  // "Automatic"
        PressKey(VK_RIGHT);  // Black
      })
      .WaitUntil([&] { return host.notes.size() >= 3; }, "two changes")
      .Then([&] {
        whileOpen = host.color.currentColor;
        PressKey(VK_ESCAPE);
      })
      .WaitUntil([] { return Popup() == nullptr; }, "the popup to close");
  script.Run();
  ASSERT_TRUE(WaitFor([&] { return script.Finished() && !Popup(); }, 20000));
  EXPECT_EQ(whileOpen, RGB(0, 0, 0));
  EXPECT_EQ(host.color.currentColor, kGold);
  EXPECT_EQ(host.Codes(), (std::vector<UINT>{ColorDropDown, ColorSelChange, ColorSelChange, ColorSelChange,
                                             ColorCloseUp, ColorSelEndCancel}));
  ASSERT_EQ(host.notes.size(), 6u);
  EXPECT_EQ(host.notes[1].color, ColorAutomatic);
  EXPECT_EQ(host.notes[2].color, RGB(0, 0, 0));
  EXPECT_EQ(host.notes[3].color, kGold) << "put back";
}

TEST_F(ColorButtonTest, AQuitMessageEndsThePopupWithoutAChoiceAndIsLeftForTheLoopOutside) {
  host.color.currentColor = kGold;
  ChooseWith([] { PostQuitMessage(3); });
  EXPECT_EQ(host.color.currentColor, kGold);
  EXPECT_EQ(host.Codes(), kCancelled);
  ASSERT_FALSE(host.notes.empty());
  EXPECT_FALSE(host.notes.front().quitWaiting);
  EXPECT_TRUE(host.notes.back().quitWaiting) << "posted again when the popup ends";
}

TEST_F(ColorButtonTest, ThePopupShowsTheEntryOfTheCurrentColourAsChosen) {
  const COLORREF chosenFill = ChosenFill(GetSysColor(COLOR_MENU), GetSysColor(COLOR_HIGHLIGHT));
  enum Where { kTop, kGoldBox, kBottom };
  const struct {
    uint32_t color;
    Where where;
  } cases[] = {{ColorAutomatic, kTop}, {kGold, kGoldBox}, {RGB(1, 2, 3), kBottom}};
  for (const auto& c : cases) {
    host.color.currentColor = c.color;
    RECT popup{}, chosen{}, gold{};
    ChooseWith([&] {
      popup = WindowRect(Popup());
      chosen = OnPopup(chosenFill);
      gold = OnPopup(kGold);
      PressKey(VK_ESCAPE);
    });
    ASSERT_FALSE(IsRectEmpty(&chosen)) << c.where << ": an entry is shown as chosen";
    const int height = popup.bottom - popup.top;
    switch (c.where) {
      case kTop:
        EXPECT_LT(chosen.bottom - popup.top, height / 4) << "the default entry";
        break;
      case kBottom:
        EXPECT_GT(chosen.top - popup.top, height * 3 / 4) << "the custom entry";
        break;
      case kGoldBox:
        // The fill rings the Gold core: one pixel inside the box's frame.
        EXPECT_EQ(chosen.right - chosen.left, kBoxSize - 2);
        EXPECT_EQ(chosen.left, gold.left - 2);
        EXPECT_EQ(chosen.top, gold.top - 2);
        break;
    }
  }
}

// The mark of the current colour gives way to the pointer's highlight: one entry
// at a time is marked, and the chosen one again once the pointer is off them all.
TEST_F(ColorButtonTest, OneEntryAtATimeIsMarked) {
  const COLORREF frame = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF chosenFill = ChosenFill(GetSysColor(COLOR_MENU), frame);
  host.color.currentColor = RGB(255, 255, 255);  // the last box
  RECT popup{}, marksAtOpening{}, marksOverBrown{}, marksOffTheEntries{}, brown{};
  int chosenWhileOverBrown = -1;
  auto marks = [&] { return ScreenShot(popup).BoxOf(frame); };
  // The pointer's moves are sent without any hook on the desktop otherwise: the
  // X server's late echo of one could take the highlight back to where it was.
  qs::test::PointerEchoGuard echoGuard;
  host.Ready();
  // The steps run inside the popup's own loop, which takes the pointer's moves.
  ModalScript script;
  script.Then([&] { ClickAt(Centre(WindowRect(host.button()))); })
      .WaitUntil([] { return Popup() != nullptr; }, "the popup")
      .Then([&] {
        popup = WindowRect(Popup());
        marksAtOpening = OnPopup(frame);
        brown = OnPopup(kBrown);
        // Sent without waiting here: the popup's loop, not this step, takes the move.
        qs::test::SendMouse(Centre(brown));
      })
      .WaitUntil([&] { return marks().left < brown.left && marks().right > brown.right; }, "Brown highlighted")
      .Then([&] {
        marksOverBrown = marks();
        chosenWhileOverBrown = ScreenShot(popup).Count(chosenFill);
        // Beside the popup, over its owner: over no entry.
        qs::test::SendMouse(POINT{popup.right + 20, popup.top + 10});
      })
      .WaitUntil([&] { return marks().left > brown.right; }, "the highlight gone")
      .Then([&] {
        marksOffTheEntries = marks();
        PressKey(VK_ESCAPE);
      })
      .WaitUntil([] { return Popup() == nullptr; }, "the popup to close")
      .Then([] {
        if (HWND p = Popup()) PostMessageA(p, WM_RBUTTONDOWN, 0, 0);
      });
  script.Run();
  ASSERT_TRUE(WaitFor([&] { return script.Finished() && !Popup(); }, 20000));
  auto oneCell = [](const RECT& r) {
    return !IsRectEmpty(&r) && r.right - r.left <= kBoxSize && r.bottom - r.top <= kBoxSize;
  };
  EXPECT_TRUE(oneCell(marksAtOpening)) << "the current colour is marked";
  EXPECT_TRUE(oneCell(marksOverBrown)) << "the pointer's cell alone, " << marksOverBrown.right - marksOverBrown.left
                                       << " pixels wide";
  EXPECT_EQ(chosenWhileOverBrown, 0) << "no mark on the current colour meanwhile";
  EXPECT_TRUE(oneCell(marksOffTheEntries));
  EXPECT_TRUE(EqualRect(&marksOffTheEntries, &marksAtOpening)) << "the current colour marked again";
}

TEST_F(ColorButtonTest, EveryBoxHasItsNameAsTooltip) {
  int tools = 0;
  std::string names[3];
  ChooseWith([&] {
    HWND tip = nullptr;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (GetWindow(w, GW_OWNER) == Popup() && qs::test::ClassName(w) == TOOLTIPS_CLASSA) tip = w;
    }
    if (tip) {
      tools = static_cast<int>(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
      const int boxes[3] = {0, 35, 39};
      for (int i = 0; i < 3; ++i) {
        char text[80] = "";
        TOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = Popup();
        tool.uId = static_cast<UINT_PTR>(boxes[i]);
        tool.lpszText = text;
        SendMessageA(tip, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&tool));
        names[i] = text;
      }
    }
    PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(tools, 40);
  EXPECT_EQ(names[0], "Black");
  EXPECT_EQ(names[1], "Pale green ");
  EXPECT_EQ(names[2], "White");
}

// The system colour dialog of this thread, with its red, green and blue fields.
HWND ColorDialog() {
  for (HWND d : qs::test::ThreadDialogs()) {
    if (GetDlgItem(d, 706) && GetDlgItem(d, 707) && GetDlgItem(d, 708)) return d;
  }
  return nullptr;
}

TEST_F(ColorButtonTest, MoreColorsOpensTheColourDialogWhoseCancelCancelsAndWhoseCustomColoursLast) {
  const struct {
    bool ok;
    uint32_t expected;
    std::vector<UINT> codes;
  } cases[] = {{false, kGold, kCancelled}, {true, RGB(10, 20, 30), kChosen}};
  for (const auto& c : cases) {
    host.color.currentColor = kGold;
    host.notes.clear();
    host.Ready();
    // The dialog runs its own loop once the popup has gone; the steps go on in it.
    ModalScript script;
    script.Then([&] { ClickAt(Centre(WindowRect(host.button()))); })
        .WaitUntil([] { return Popup() != nullptr; }, "the popup")
        .Then([] {
          PressKey(VK_LEFT);  // backward from nothing: "More Colors..."
          PressKey(VK_RETURN);
        })
        .WaitUntil([] { return ColorDialog() != nullptr; }, "the colour dialog")
        .Then([&] {
          HWND d = ColorDialog();
          if (c.ok) {
            SetDlgItemTextA(d, 706, "10");
            SetDlgItemTextA(d, 707, "20");
            SetDlgItemTextA(d, 708, "30");
            SendMessageA(GetDlgItem(d, 712), BM_CLICK, 0, 0);  // "Add to Custom Colors"
          }
          PostMessageA(d, WM_COMMAND, c.ok ? IDOK : IDCANCEL, 0);
        })
        .WaitUntil([] { return ColorDialog() == nullptr; }, "the dialog to close")
        .Then([] {
          for (HWND d : qs::test::ThreadDialogs()) EndDialog(d, IDCANCEL);
        });
    script.Run();
    ASSERT_TRUE(WaitFor([&] { return script.Finished() && !ColorDialog() && !Popup(); }, 20000));
    EXPECT_EQ(host.color.currentColor, c.expected) << c.ok;
    EXPECT_EQ(host.Codes(), c.codes) << c.ok;
  }
  EXPECT_EQ(CColorButton::CustomColors()[0], RGB(10, 20, 30)) << "kept for the next dialog";
  EXPECT_EQ(CColorButton::CustomColors()[1], RGB(255, 255, 255));
}

}  // namespace
