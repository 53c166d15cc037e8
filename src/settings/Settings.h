// The one settings record: workspaces, hotkeys, the information window, the
// mouse enhancement, three switches and the window rules. A plain value; no windows.h here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/WindowRules.h"

// Hotkey modifier bits, the values the system's hotkey registration takes.
enum : uint8_t { ModAlt = 1, ModCtrl = 2, ModShift = 4, ModWin = 8 };

struct Hotkey {
  int32_t command = 0;    // a command identifier (CommandNames.h)
  uint8_t key = 0;        // virtual-key code; never 0 in a stored entry
  uint8_t modifiers = 0;  // ModAlt | ModCtrl | ModShift | ModWin
};

// Where on the primary work area the information window appears; other values
// are placed like TopLeft.
enum class ScreenPlacement : int32_t { BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3, Center = 4 };

// Modifier keys that arm the mouse enhancement; values outside 0-5 disable it.
enum class MouseTrigger : int32_t { AltCtrl = 0, Alt = 1, Ctrl = 2, Shift = 3, ShiftAlt = 4, ShiftCtrl = 5, Disabled = 6 };
enum class MouseButton : int32_t { None = 0, Left = 1, Right = 2, Middle = 3 };
enum class WheelDirection : int32_t { WheelUp = 0, WheelDown = 1, None = 2 };

// A colour field holding this stands for the field's default colour ("Automatic").
constexpr uint32_t ColorAutomatic = 0xFF000000;

struct InformWindowSettings {
  bool InformWindowEnabled = true;
  uint32_t FirstColor = 0xFFFFFF;   // colour references: red in the low byte
  uint32_t SecondColor = 0xCC6633;
  uint32_t FontColor = 0;
  std::string FontFamily = "Lucida Sans";
  int32_t FontSize = 23;            // logical-font height: > 0 cell, < 0 character
  bool IsFontBold = false;
  bool IsFontItalic = false;
  bool IsFontUnderline = false;
  bool IsAnimationEnabled = true;
  int32_t DisplayingTimeMs = 1500;
  ScreenPlacement Placement = ScreenPlacement::BottomRight;
};

struct MouseSettings {
  MouseTrigger TriggerKey = MouseTrigger::Alt;
  MouseButton MoveButton = MouseButton::Left;
  MouseButton ResizeButton = MouseButton::Right;
  MouseButton RollupButton = MouseButton::Middle;
  WheelDirection Maximize = WheelDirection::WheelUp;
  WheelDirection Minimize = WheelDirection::WheelDown;
};

struct Settings {
  std::vector<std::string> Workspaces;
  std::vector<Hotkey> Hotkeys;
  InformWindowSettings WsWindow;
  MouseSettings Mouse;
  bool InsertSystemMenu = false;
  bool AutoStartWithOS = false;
  // Next on the last workspace goes to the first, Previous on the first to the last.
  bool WrapAround = false;
  // In order: the first rule that matches a window decides.
  std::vector<WindowRule> Rules;
  // Never stored in the file: set only by the workspaces page, for the change it
  // hands over. For each entry of Workspaces, the position that workspace had in
  // the list the page started from, or -1 for a new one. Empty when unknown (a file
  // read in); workspaces are then matched by position.
  std::vector<int32_t> WorkspaceOrigins;

  // The full defaults, replacing every field (lists are replaced, not merged).
  void SetDefaults();
};

// True when the trigger value arms the mouse enhancement at all.
inline bool IsTriggerEnabled(MouseTrigger trigger) {
  const int32_t value = static_cast<int32_t>(trigger);
  return value >= 0 && value <= 5;
}
