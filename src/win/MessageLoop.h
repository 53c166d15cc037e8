// The message loop of one GUI thread, with message filters and idle handlers.
#pragma once

#include <windows.h>

#include <vector>

namespace win {

// May consume a message before it is translated and dispatched.
class MessageFilter {
 public:
  virtual ~MessageFilter() = default;
  virtual bool PreTranslateMessage(MSG& msg) = 0;
};

// Called while the queue is empty; returns whether it wants more idle calls.
class IdleHandler {
 public:
  virtual ~IdleHandler() = default;
  virtual bool OnIdle() = 0;
};

class MessageLoop {
 public:
  void AddMessageFilter(MessageFilter* filter);
  void RemoveMessageFilter(MessageFilter* filter);
  void AddIdleHandler(IdleHandler* handler);
  void RemoveIdleHandler(IdleHandler* handler);

  // Runs until WM_QUIT and returns its wParam.
  int Run();

  // The most recently added filter first; true when one consumed the message.
  bool PreTranslateMessage(MSG& msg);
  // Calls every idle handler; true only when there are handlers and each of them
  // wants more calls. Without handlers there is nothing to do while the queue is
  // empty, and the loop waits for the next message.
  bool OnIdle(int idleCount);
  // Messages after which idle processing is not switched on again.
  static bool IsIdleMessage(const MSG& msg);

 private:
  std::vector<MessageFilter*> filters_;
  std::vector<IdleHandler*> idleHandlers_;
};

}  // namespace win
