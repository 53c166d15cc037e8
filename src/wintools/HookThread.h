// The process's one thread that does nothing but pump messages, and the hooks
// installed from it: the mouse tools' low-level hooks, the hook library's hooks
// (which the system runs back on the installing thread for programs of another
// bitness) and the new-window watch's event hook. Whatever the GUI thread does,
// they are answered at once.
//
// The thread starts with its first user and ends after the last one has left.
// Short jobs (putting hooks in place, taking them away, new settings) are handed to
// it and run between two messages; none of them may wait on another thread.
#pragma once

#include <functional>

namespace hook_thread {

// A user joins before handing it jobs; false, and not joined, when no thread
// could be started.
bool Join();
// The thread ends once the last user has left; it is waited for, with a bound.
void Leave();
// Runs fn on the thread and returns when it has run; false (fn not run) when no
// user has joined.
bool Call(const std::function<void()>& fn);
// Runs fn on the thread later; dropped when no user has joined.
void Post(std::function<void()> fn);

}  // namespace hook_thread
