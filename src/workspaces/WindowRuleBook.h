// The window rules in force, for every thread that asks: the workspace manager
// when a window appears and when it captures, the mouse hooks when a gesture would
// begin. What a rule is matched against is read without waiting on the window's
// thread; the program of a process is looked up once and kept while the process
// lives.
#pragma once

#include <windows.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "settings/WindowRules.h"

class WindowRuleBook {
 public:
  WindowRuleBook() = default;
  ~WindowRuleBook();
  WindowRuleBook(const WindowRuleBook&) = delete;
  WindowRuleBook& operator=(const WindowRuleBook&) = delete;

  void SetRules(const std::vector<WindowRule>& rules);
  // Without a lock: true when there is no rule, so that the common case costs a load.
  bool Empty() const { return empty_.load(std::memory_order_acquire); }
  // The first rule that matches the window now, if any.
  std::optional<WindowRule> RuleFor(HWND window);
  // Whether the first rule that matches the window says to leave it alone.
  bool IsIgnored(HWND window);
  // Whether a rule other than "ignore" could match the window once its title is
  // known: its program and class fit.
  bool MayPlace(HWND window);

  // The window's program's file name without its folder ("mail.exe"), "" when the
  // process cannot be asked.
  std::string ProgramOf(HWND window);
  // The program, class and title of a window.
  WindowFacts FactsOf(HWND window);

 private:
  struct Process {
    HANDLE handle;  // held open, so that the id is not given to another process meanwhile
    std::string program;
  };
  std::shared_ptr<const std::vector<WindowRule>> Rules() const;
  // Closes the handles of processes that have ended.
  void Prune();

  mutable std::mutex lock_;  // never held across a system call
  std::shared_ptr<const std::vector<WindowRule>> rules_;
  std::atomic<bool> empty_{true};
  std::map<DWORD, Process> programs_;
};

// The process's one rule book.
WindowRuleBook& SharedWindowRules();
