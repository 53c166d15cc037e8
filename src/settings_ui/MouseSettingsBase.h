// The logic of the mouse page over its six drop-down lists, for a page class T
// that offers Item(id): filling, selecting by value, the greying by the trigger,
// the rule within the button and the wheel groups, the defaults, reading back.
#pragma once

#include <windows.h>

#include <vector>

#include "resource.h"
#include "settings/Settings.h"
#include "settings_ui/MouseChoices.h"

template <class T>
class MouseSettingsBase {
 protected:
  // Fills the lists and shows the record's values in them.
  void InitLists(const MouseSettings& mouse) {
    Fill(IDC_MOUSE_TRIGGER, TriggerChoices());
    for (int id : kButtonLists) Fill(id, ButtonChoices());
    for (int id : kWheelLists) Fill(id, WheelChoices());
    ShowValues(mouse);
  }

  // A selection change of one of the lists, as the user makes it.
  void OnListChanged(int id) {
    if (loading_) return;
    if (id == IDC_MOUSE_TRIGGER) {
      EnableByTrigger();
      return;
    }
    ResolveIn(kButtonLists, id, kNoButtonValue);
    ResolveIn(kWheelLists, id, kNoWheelValue);
  }

  void OnMakeDefault() { ShowValues(MouseSettings()); }

  // The selected values into the record; a list without a selection keeps its field.
  void ReadValues(MouseSettings& mouse) const {
    Read(IDC_MOUSE_TRIGGER, mouse.TriggerKey);
    Read(IDC_MOUSE_MOVE, mouse.MoveButton);
    Read(IDC_MOUSE_RESIZE, mouse.ResizeButton);
    Read(IDC_MOUSE_ROLLUP, mouse.RollupButton);
    Read(IDC_MOUSE_MAXIMIZE, mouse.Maximize);
    Read(IDC_MOUSE_MINIMIZE, mouse.Minimize);
  }

 private:
  static constexpr int kButtonLists[] = {IDC_MOUSE_MOVE, IDC_MOUSE_RESIZE, IDC_MOUSE_ROLLUP};
  static constexpr int kWheelLists[] = {IDC_MOUSE_MAXIMIZE, IDC_MOUSE_MINIMIZE};

  HWND List(int id) const { return static_cast<const T&>(*this).Item(id); }

  void Fill(int id, const std::vector<MouseChoice>& choices) {
    HWND list = List(id);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const MouseChoice& choice : choices) {
      const LRESULT at = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.text.c_str()));
      if (at >= 0) SendMessageA(list, CB_SETITEMDATA, at, choice.value);
    }
  }

  // The value of the selected item, or -1 when none is selected.
  int Selected(int id) const {
    HWND list = List(id);
    const LRESULT at = SendMessageA(list, CB_GETCURSEL, 0, 0);
    return at == CB_ERR ? -1 : static_cast<int>(SendMessageA(list, CB_GETITEMDATA, at, 0));
  }

  // Selects the item of this value; no item when none has it.
  void Select(int id, int value) {
    HWND list = List(id);
    const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
    int found = -1;
    for (int i = 0; i < count && found < 0; ++i) {
      if (static_cast<int>(SendMessageA(list, CB_GETITEMDATA, i, 0)) == value) found = i;
    }
    loading_ = true;
    SendMessageA(list, CB_SETCURSEL, found, 0);
    loading_ = false;
  }

  void ShowValues(const MouseSettings& mouse) {
    Select(IDC_MOUSE_TRIGGER, static_cast<int>(mouse.TriggerKey));
    Select(IDC_MOUSE_MOVE, static_cast<int>(mouse.MoveButton));
    Select(IDC_MOUSE_RESIZE, static_cast<int>(mouse.ResizeButton));
    Select(IDC_MOUSE_ROLLUP, static_cast<int>(mouse.RollupButton));
    Select(IDC_MOUSE_MAXIMIZE, static_cast<int>(mouse.Maximize));
    Select(IDC_MOUSE_MINIMIZE, static_cast<int>(mouse.Minimize));
    EnableByTrigger();
  }

  // The five lists other than the trigger's are off while it says "Disabled".
  void EnableByTrigger() {
    const BOOL enable = Selected(IDC_MOUSE_TRIGGER) != kTriggerDisabledValue;
    for (int id : kButtonLists) EnableWindow(List(id), enable);
    for (int id : kWheelLists) EnableWindow(List(id), enable);
  }

  template <size_t N>
  void ResolveIn(const int (&group)[N], int id, int none) {
    std::vector<int> values;
    size_t chosen = N;
    for (size_t i = 0; i < N; ++i) {
      values.push_back(Selected(group[i]));
      if (group[i] == id) chosen = i;
    }
    if (chosen == N) return;
    const std::vector<int> resolved = ResolveGroupChoice(values, chosen, none);
    for (size_t i = 0; i < N; ++i) {
      if (resolved[i] != values[i]) Select(group[i], resolved[i]);
    }
  }

  template <class Field>
  void Read(int id, Field& field) const {
    const int value = Selected(id);
    if (value >= 0) field = static_cast<Field>(value);
  }

  bool loading_ = false;  // the page itself is selecting items
};
