// The quick help card's lines, built from a settings record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notify/QuickInfoRows.h"
#include "notify/QuickInfoWindow.h"
#include "wintools/MouseTexts.h"
#include "settings/CommandNames.h"

namespace {

// One line as a person reads it: the texts and what clicking each one does.
struct Line {
  std::string label;
  std::string value;
  int labelAction;
  int valueAction;
  int rowCommand;
  bool operator==(const Line& o) const {
    return label == o.label && value == o.value && labelAction == o.labelAction && valueAction == o.valueAction &&
           rowCommand == o.rowCommand;
  }
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "{\"" << l.label << "\", \"" << l.value << "\", " << l.labelAction << ", " << l.valueAction << ", "
            << l.rowCommand << "}";
}

std::vector<Line> Lines(const Settings& settings) {
  std::vector<Line> lines;
  for (const QuickInfoRow& row : BuildQuickInfoRows(settings)) {
    EXPECT_TRUE(IsRectEmpty(&row.labelRect) && IsRectEmpty(&row.valueRect)) << "hit areas come from drawing";
    lines.push_back({row.label, row.value, row.labelAction, row.valueAction, row.rowCommand});
  }
  return lines;
}

const Line kSeparator{"", "", kNoAction, kNoAction, kNoAction};
const int N = kNoAction;

Settings Defaults() {
  Settings s;
  s.SetDefaults();
  return s;
}

// The rows after the mouse section, for the default hotkeys.
std::vector<Line> DefaultCommandLines() {
  return {
      kSeparator,
      {"Previous workspace", "Ctrl+Alt+Left", 10, N, N},
      {"Next workspace", "Ctrl+Alt+Right", 11, N, N},
      {"Move active window to", "Win+A", N, N, 13},
      kSeparator,
      {"Switch to workspace 1", "Win+1", 0, N, N},
      {"Switch to workspace 2", "Win+2", 1, N, N},
      {"Switch to workspace 3", "Win+3", 2, N, N},
      {"Switch to workspace 4", "Win+4", 3, N, N},
  };
}

std::vector<Line> Join(std::vector<Line> head, const std::vector<Line>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(QuickInfoRows, DefaultSettings) {
  const std::vector<Line> expected = Join(
      {
          kSeparator,
          {"Move Window", "Alt + Left mouse button", N, N, N},
          {"Resize Window", "Alt + Right mouse button", N, N, N},
      },
      DefaultCommandLines());
  EXPECT_EQ(expected, Lines(Defaults()));
}

TEST(QuickInfoRows, DisabledTriggerIsOneLinkToTheMousePage) {
  // 6 is the disabled value; anything outside 0-5 leaves the enhancement off as well.
  for (int trigger : {6, 7, -1, 1000}) {
    SCOPED_TRACE(trigger);
    Settings s = Defaults();
    s.Mouse.TriggerKey = static_cast<MouseTrigger>(trigger);
    const std::vector<Line> expected =
        Join({kSeparator, {"Mouse enhancement", "Disabled", kActionMousePage, N, N}}, DefaultCommandLines());
    EXPECT_EQ(expected, Lines(s));
  }
}

TEST(QuickInfoRows, MouseButtonsAndTriggers) {
  const struct {
    MouseTrigger trigger;
    int move, resize;
    std::vector<Line> mouseLines;
  } cases[] = {
      {MouseTrigger::Alt, 0, 2, {{"Resize Window", "Alt + Right mouse button", N, N, N}}},
      {MouseTrigger::ShiftCtrl, 3, 0, {{"Move Window", "Shift + Ctrl + Middle mouse button", N, N, N}}},
      {MouseTrigger::AltCtrl, 0, 0, {}},
      // A value that names no button is listed like None.
      {MouseTrigger::Ctrl, 4, 1, {{"Resize Window", "Ctrl + Left mouse button", N, N, N}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TriggerText(c.trigger) + " move " + std::to_string(c.move) + " resize " + std::to_string(c.resize));
    Settings s = Defaults();
    s.Mouse.TriggerKey = c.trigger;
    s.Mouse.MoveButton = static_cast<MouseButton>(c.move);
    s.Mouse.ResizeButton = static_cast<MouseButton>(c.resize);
    std::vector<Line> expected{kSeparator};
    expected = Join(Join(expected, c.mouseLines), DefaultCommandLines());
    EXPECT_EQ(expected, Lines(s));
  }
}

TEST(QuickInfoRows, CommandsWithoutHotkeysLinkToTheKeyboardPage) {
  Settings s = Defaults();
  s.Hotkeys = {{PrevDesktopCommandId, 0x25, ModAlt | ModCtrl}};
  const std::vector<QuickInfoRow> rows = BuildQuickInfoRows(s);
  const std::vector<Line> expected = {
      kSeparator,
      {"Move Window", "Alt + Left mouse button", N, N, N},
      {"Resize Window", "Alt + Right mouse button", N, N, N},
      kSeparator,
      {"Previous workspace", "Ctrl+Alt+Left", 10, N, N},
      {"Next workspace", "None", 11, kActionKeyboardPage, N},
      // Acts on the active window: not a link itself, but its missing hotkey is.
      {"Move active window to", "None", N, kActionKeyboardPage, 13},
      kSeparator,
      {"Switch to workspace 1", "None", 0, kActionKeyboardPage, N},
      {"Switch to workspace 2", "None", 1, kActionKeyboardPage, N},
      {"Switch to workspace 3", "None", 2, kActionKeyboardPage, N},
      {"Switch to workspace 4", "None", 3, kActionKeyboardPage, N},
  };
  EXPECT_EQ(expected, Lines(s));
  // The keyboard page opens on the row's own command in either kind of row.
  EXPECT_EQ(NextDesktopCommandId, rows[5].KeyboardPageCommand());
  EXPECT_EQ(MoveToCommandId, rows[6].KeyboardPageCommand());
}

TEST(QuickInfoRows, TheFirstHotkeyOfACommandIsShown) {
  Settings s = Defaults();
  s.Hotkeys = {{NextDesktopCommandId, 'N', ModWin | ModShift}, {NextDesktopCommandId, 0x27, ModAlt | ModCtrl}};
  const std::vector<QuickInfoRow> rows = BuildQuickInfoRows(s);
  EXPECT_EQ("Next workspace", rows[5].label);
  EXPECT_EQ("Shift+Win+N", rows[5].value);
  EXPECT_EQ(kNoAction, rows[5].valueAction);
}

TEST(QuickInfoRows, AHotkeyTheSystemRefusedIsMarked) {
  const Settings s = Defaults();
  const std::vector<QuickInfoRow> rows = BuildQuickInfoRows(s, {{SwitchToDesktopCommandId + 1, '2', ModWin}});
  EXPECT_EQ("Win+1", rows[8].value);
  EXPECT_EQ("Switch to workspace 2", rows[9].label);
  EXPECT_EQ("Win+2 (in use by another program)", rows[9].value);
  EXPECT_EQ(kNoAction, rows[9].valueAction);
}

TEST(QuickInfoFonts, PointSizesBecomeScreenHeights) {
  const struct {
    double points;
    int dpi;
    int height;
  } cases[] = {{9.5, 96, -13}, {10.5, 96, -14}, {9.5, 120, -16}, {10.5, 144, -21}, {9.5, 72, -10}};
  for (const auto& c : cases) EXPECT_EQ(c.height, FontHeightForPoints(c.points, c.dpi)) << c.points << "pt " << c.dpi;
}

}  // namespace
