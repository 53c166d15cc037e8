// A static text control turned into a link: blue underlined text, the hand
// cursor over it, and a click or Enter opens the target with the shell.
#pragma once

#include <string>

#include "win/Handles.h"
#include "win/Subclass.h"

namespace win {

class HyperLink : public Subclass {
 public:
  bool Attach(HWND control, const std::string& target);
  const std::string& Target() const { return target_; }
  // Opens the target with the shell's "open" verb.
  bool Open() const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void Paint(HDC dc);
  RECT TextRect(HDC dc) const;
  std::string target_;
  Font font_;
  bool visited_ = false;
};

}  // namespace win
