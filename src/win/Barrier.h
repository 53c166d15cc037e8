// Nothing may be thrown through the system's frames (window, dialog and hook
// procedures, thread entries): this toolchain cannot unwind through them, and an
// exception that tries ends the program in std::terminate. Code called from the
// system runs inside Guarded, which drops the exception and gives the fallback.
#pragma once

namespace win {

template <class Result, class Fn>
Result Guarded(Result fallback, Fn&& fn) noexcept {
  try {
    return fn();
  } catch (...) {
    return fallback;
  }
}

template <class Fn>
void Guarded(Fn&& fn) noexcept {
  try {
    fn();
  } catch (...) {
  }
}

}  // namespace win
