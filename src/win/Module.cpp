/*
 * Keeps the instance handle and a map from thread identifier to message loop in one object built
 * on first use. The map is used under its critical section and holds plain pointers, so a loop
 * should be removed, on its own thread, before it is destroyed.
 */
#include "win/Module.h"

#include <map>

namespace win {

namespace {

struct ModuleState {
  HINSTANCE instance = nullptr;
  CRITICAL_SECTION lock;
  std::map<DWORD, MessageLoop*> loops;
  ModuleState() { InitializeCriticalSection(&lock); }
  ~ModuleState() { DeleteCriticalSection(&lock); }
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

class Lock {
 public:
  Lock() { EnterCriticalSection(&State().lock); }
  ~Lock() { LeaveCriticalSection(&State().lock); }
};

}  // namespace

bool Module::Init(HINSTANCE instance) {
  Lock lock;
  State().instance = instance ? instance : GetModuleHandleA(nullptr);
  State().loops.clear();
  return true;
}

void Module::Term() {
  Lock lock;
  State().loops.clear();
}

HINSTANCE Module::Instance() {
  HINSTANCE instance = State().instance;
  // Before Init has run, this gives the module of the running executable.
  return instance ? instance : GetModuleHandleA(nullptr);
}

bool Module::AddMessageLoop(MessageLoop* loop) {
  Lock lock;
  // emplace does not overwrite: a second loop on the same thread leaves the first registered.
  return State().loops.emplace(GetCurrentThreadId(), loop).second;
}

bool Module::RemoveMessageLoop() {
  Lock lock;
  return State().loops.erase(GetCurrentThreadId()) > 0;
}

MessageLoop* Module::GetMessageLoop(DWORD threadId) {
  Lock lock;
  auto it = State().loops.find(threadId);
  return it == State().loops.end() ? nullptr : it->second;
}

}  // namespace win
