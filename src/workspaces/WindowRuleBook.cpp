/*
 * Finds the rule for a window by gathering its class, title and program and matching them against
 * an unchanging snapshot of the rules. SetRules swaps in a new snapshot under the lock, and a
 * thread still matching keeps the old one alive through its shared pointer. Program names are
 * cached by process id, each entry owning an open process handle. The same lock guards that cache,
 * but is released while a process is opened or waited on, so two threads may look up one process
 * at once.
 */
#include "workspaces/WindowRuleBook.h"

#include <psapi.h>

#include "win/WindowRequests.h"

namespace {

// Processes kept before the ended ones are looked for.
const size_t kPruneAt = 64;

const DWORD kQueryLimited = 0x1000;  // PROCESS_QUERY_LIMITED_INFORMATION, from Vista on

using QueryImageName = BOOL(WINAPI*)(HANDLE, DWORD, LPSTR, PDWORD);

// The image's path by the call that needs the least access where the system has
// it; on XP its device path, whose file name is the same.
HANDLE OpenForName(DWORD id, std::string& path) {
  static const QueryImageName query =
      reinterpret_cast<QueryImageName>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA"));
  char text[MAX_PATH] = "";
  HANDLE process = nullptr;
  if (query) {
    // SYNCHRONIZE is what lets Prune wait on this handle later.
    process = OpenProcess(kQueryLimited | SYNCHRONIZE, FALSE, id);
    DWORD size = sizeof(text);
    // If the query fails, path stays empty but the handle is still returned, so ProgramOf caches
    // an empty name for that process.
    if (process && query(process, 0, text, &size)) path.assign(text, size);
  } else {
    process = OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, id);
    const DWORD size = process ? GetProcessImageFileNameA(process, text, sizeof(text)) : 0;
    path.assign(text, size);
  }
  return process;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Takes no lock, so no other thread may still be using the book.
WindowRuleBook::~WindowRuleBook() {
  for (auto& entry : programs_) CloseHandle(entry.second.handle);
}

void WindowRuleBook::SetRules(const std::vector<WindowRule>& rules) {
  auto copy = std::make_shared<const std::vector<WindowRule>>(rules);
  std::lock_guard<std::mutex> hold(lock_);
  rules_ = std::move(copy);
  empty_.store(rules_->empty(), std::memory_order_release);
}

std::shared_ptr<const std::vector<WindowRule>> WindowRuleBook::Rules() const {
  std::lock_guard<std::mutex> hold(lock_);
  return rules_;
}

std::optional<WindowRule> WindowRuleBook::RuleFor(HWND window) {
  if (Empty()) return std::nullopt;
  const auto rules = Rules();
  if (!rules || rules->empty()) return std::nullopt;
  // The match points into the snapshot, which the local shared pointer keeps alive until the rule
  // is copied out.
  const WindowRule* rule = FirstMatchingRule(*rules, FactsOf(window));
  if (!rule) return std::nullopt;
  return *rule;
}

bool WindowRuleBook::IsIgnored(HWND window) {
  if (Empty()) return false;
  const std::optional<WindowRule> rule = RuleFor(window);
  return rule && rule->Action == RuleAction::Ignore;
}

bool WindowRuleBook::MayPlace(HWND window) {
  if (Empty()) return false;
  const auto rules = Rules();
  if (!rules) return false;
  WindowFacts facts = FactsOf(window);
  for (const WindowRule& rule : *rules) {
    if (rule.Action == RuleAction::Ignore) continue;
    // Works on a copy, as the snapshot is shared. A rule left without a pattern once its title is
    // cleared counts as possible for whatever window is asked about.
    WindowRule withoutTitle = rule;
    withoutTitle.Title.clear();
    if (!withoutTitle.HasPattern() || RuleMatches(withoutTitle, facts)) return true;
  }
  return false;
}

WindowFacts WindowRuleBook::FactsOf(HWND window) {
  WindowFacts facts;
  char text[260] = "";
  if (GetClassNameA(window, text, sizeof(text)) > 0) facts.Class = text;
  // The buffer still holds the class name here, so the title is taken only when the read reports
  // characters.
  if (win::WindowTextNoWait(window, text, sizeof(text)) > 0) facts.Title = text;
  facts.Program = ProgramOf(window);
  return facts;
}

std::string WindowRuleBook::ProgramOf(HWND window) {
  DWORD id = 0;
  if (!GetWindowThreadProcessId(window, &id) || id == 0) return std::string();
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = programs_.find(id);
    if (it != programs_.end()) return it->second.program;
  }
  std::string path;
  HANDLE process = OpenForName(id, path);
  if (!process) return std::string();
  const std::string program = FileNameOf(path);
  bool prune = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (programs_.emplace(id, Process{process, program}).second) {
      // The map owns the handle now; clearing the local keeps it from being closed below.
      process = nullptr;
      prune = programs_.size() >= kPruneAt;
    }
  }
  if (process) CloseHandle(process);  // another thread was first
  if (prune) Prune();
  return program;
}

// While the map is swapped out, other threads miss the cache and may open the same processes
// again; the merge at the end keeps their entries and closes the duplicate handles.
void WindowRuleBook::Prune() {
  std::map<DWORD, Process> kept;
  {
    std::lock_guard<std::mutex> hold(lock_);
    kept.swap(programs_);
  }
  for (auto it = kept.begin(); it != kept.end();) {
    // A process handle is signalled once its process has ended; the zero timeout only polls.
    if (WaitForSingleObject(it->second.handle, 0) == WAIT_OBJECT_0) {
      CloseHandle(it->second.handle);
      it = kept.erase(it);
    } else {
      ++it;
    }
  }
  std::lock_guard<std::mutex> hold(lock_);
  for (auto& entry : kept) {
    if (!programs_.emplace(entry.first, entry.second).second) CloseHandle(entry.second.handle);
  }
}

WindowRuleBook& SharedWindowRules() {
  static WindowRuleBook book;
  return book;
}
