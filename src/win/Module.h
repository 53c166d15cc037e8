// The framework module: the instance handle and the message loops of the GUI
// threads, found by thread identifier.
#pragma once

#include <windows.h>

namespace win {

class MessageLoop;

class Module {
 public:
  // Records the instance.
  static bool Init(HINSTANCE instance);
  static void Term();

  static HINSTANCE Instance();

  // Registers the loop of the calling thread; false when one is registered already.
  static bool AddMessageLoop(MessageLoop* loop);
  static bool RemoveMessageLoop();
  // The loop of a thread, or nullptr.
  static MessageLoop* GetMessageLoop(DWORD threadId = GetCurrentThreadId());
};

}  // namespace win
