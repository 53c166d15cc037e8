// Drives modal windows of the test's own thread from inside their loops: a script
// of steps, each run from one posted message, so a step runs within whatever
// modal loop (a sheet, a dialog, a message box) is under way at that moment.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win/Window.h"

namespace qs::test {

class ModalScript : public win::Window {
 public:
  ModalScript();
  ~ModalScript() override;

  // A step that does something. The next step is already queued when it runs, so
  // a step may open a modal loop and the next one runs inside it.
  ModalScript& Then(std::function<void()> action);
  // A step that waits, re-queued until the condition holds; after the budget the
  // test fails and the script skips to its end.
  ModalScript& WaitUntil(std::function<bool()> condition, const std::string& what, DWORD budgetMs = 5000);
  // Queues the first step. Steps run once the thread's loop (a modal one) runs.
  void Run();
  // Drops every step, for a script of its own for the next modal run.
  void Clear() {
    steps_.clear();
    next_ = 0;
  }
  bool Finished() const { return next_ >= steps_.size(); }

 protected:
  win::WindowClass GetWindowClass() const override { return {"QsModalScript"}; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  struct Step {
    std::function<void()> action;
    std::function<bool()> condition;
    std::string what;
    DWORD budgetMs = 0;
  };
  void Post();

  std::vector<Step> steps_;
  size_t next_ = 0;
  DWORD waitingSince_ = 0;
};

// The dialogs of this thread (with this caption, if given), the topmost first.
std::vector<HWND> ThreadDialogs(const char* caption = nullptr, bool visibleOnly = true);
// The first visible one, or nullptr.
HWND ThreadDialog(const char* caption);

}  // namespace qs::test
