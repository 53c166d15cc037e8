/*
 * Translates window rules to and from their one-line text, finds the rule that applies to a
 * window, and merges rule lists. RuleText and ParseRuleText mirror each other, with Quote undone
 * by Cursor::Quoted. FirstMatchingRule lets the earliest match win, so order in a list is
 * priority, and the two list-building functions put new rules in front for that reason. Workspaces
 * are indexes from 0 in a rule and numbers from 1 in its text. The functions share no state and
 * work on their arguments alone.
 */
#include "settings/WindowRules.h"

#include <algorithm>

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Folds A to Z and leaves other bytes as they are, so letters outside ASCII have to match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads a rule's text from left to right.
class Cursor {
 public:
  // Keeps a reference, so the text must outlive the cursor.
  explicit Cursor(const std::string& text) : text_(text) {}

  void SkipWhite() {
    while (at_ < text_.size() && IsWhite(text_[at_])) ++at_;
  }
  bool AtEnd() {
    SkipWhite();
    return at_ == text_.size();
  }
  // A keyword in any letter case, not followed by a further letter.
  bool Word(const char* word) {
    // On a mismatch the position moves past white space at most, so the caller can try one keyword
    // after another at the same place. The word itself must be given in lower case, as only the
    // text is folded.
    SkipWhite();
    size_t i = 0;
    for (; word[i] != '\0'; ++i) {
      if (at_ + i >= text_.size() || Lower(text_[at_ + i]) != word[i]) return false;
    }
    const size_t end = at_ + i;
    // "stickyish" is not the word "sticky", but "workspace2" does begin with "workspace", since a
    // digit may follow directly.
    if (end < text_.size() && Lower(text_[end]) >= 'a' && Lower(text_[end]) <= 'z') return false;
    at_ = end;
    return true;
  }
  bool Char(char c) {
    SkipWhite();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // Decimal digits; false without any, or when far too many for a workspace.
  bool Number(int32_t& value) {
    SkipWhite();
    const size_t start = at_;
    value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      // A fifth digit fails even after leading zeros, so the value is at most 9999 and cannot
      // overflow.
      if (at_ - start >= 4) return false;
      value = value * 10 + (text_[at_++] - '0');
    }
    return at_ > start;
  }
  // "..." with "" standing for one quote.
  bool Quoted(std::string& value) {
    if (!Char('"')) return false;
    value.clear();
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c != '"') {
        value += c;
        continue;
      }
      // A quote followed at once by another is a quote in the value; a quote followed by anything
      // else ends it. The text "a""b" thus reads as a"b, and "" alone as an empty value.
      if (at_ < text_.size() && text_[at_] == '"') {
        value += '"';
        ++at_;
        continue;
      }
      return true;
    }
    return false;  // no closing quote
  }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

// Doubles each inner quote, so that Quoted does not take it for the end: a"b is written as "a""b".
std::string Quote(const std::string& value) {
  std::string quoted = "\"";
  for (char c : value) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Takes the index, 0 to 9, not the number from 1 to 10 that the text shows.
bool WorkspaceInRange(int32_t index) { return index >= 0 && index <= kLastRuleWorkspace - kFirstRuleWorkspace; }

}  // namespace

std::string RuleText(const WindowRule& rule) {
  if (!rule.HasPattern()) return std::string();
  std::string text;
  switch (rule.Action) {
    case RuleAction::Workspace:
      // An empty text makes FormatSettingsFile leave the rule out, instead of writing a line that
      // ParseRuleText would refuse.
      if (!WorkspaceInRange(rule.Workspace)) return std::string();
      text = "workspace " + std::to_string(rule.Workspace + kFirstRuleWorkspace);
      break;
    case RuleAction::Sticky:
      text = "sticky";
      break;
    case RuleAction::Ignore:
      text = "ignore";
      break;
    default:
      return std::string();
  }
  text += ":";
  // Control characters are replaced before quoting, since a line end inside a field would split
  // the rule over two lines of the file.
  if (!rule.Program.empty()) text += " program " + Quote(RuleFieldText(rule.Program));
  if (!rule.Class.empty()) text += " class " + Quote(RuleFieldText(rule.Class));
  if (!rule.Title.empty()) text += " title " + Quote(RuleFieldText(rule.Title));
  return text;
}

bool ParseRuleText(const std::string& text, WindowRule& rule) {
  Cursor in(text);
  // Filled in place of rule, which is assigned at the very end, so each early return leaves the
  // caller's rule unchanged.
  WindowRule read;
  if (in.Word("workspace")) {
    int32_t number = 0;
    // "workspace 2" gives index 1; "workspace 0" and "workspace 11" give -1 and 10, which are out
    // of range.
    if (!in.Number(number) || !WorkspaceInRange(number - kFirstRuleWorkspace)) return false;
    read.Action = RuleAction::Workspace;
    read.Workspace = number - kFirstRuleWorkspace;
  } else if (in.Word("sticky")) {
    read.Action = RuleAction::Sticky;
  } else if (in.Word("ignore")) {
    read.Action = RuleAction::Ignore;
  } else {
    return false;
  }
  if (!in.Char(':')) return false;
  bool program = false, cls = false, title = false;
  while (!in.AtEnd()) {
    std::string* field = nullptr;
    bool* given = nullptr;
    if (in.Word("program")) {
      field = &read.Program, given = &program;
    } else if (in.Word("class")) {
      field = &read.Class, given = &cls;
    } else if (in.Word("title")) {
      field = &read.Title, given = &title;
    } else {
      return false;
    }
    // A field given twice, or given empty, is a slip of the pen: the rule would not
    // say what its author meant.
    if (*given || !in.Quoted(*field) || field->empty()) return false;
    *given = true;
  }
  // Refuses an action without fields, such as "sticky:", where the loop above does not run at all.
  if (!read.HasPattern()) return false;
  rule = read;
  return true;
}

std::string RuleActionText(const WindowRule& rule) {
  switch (rule.Action) {
    case RuleAction::Workspace:
      return "Workspace " + std::to_string(rule.Workspace + kFirstRuleWorkspace);
    case RuleAction::Sticky:
      return "Sticky";
    case RuleAction::Ignore:
      return "Ignore";
  }
  return std::string();
}

std::string RuleFieldText(const std::string& text) {
  std::string field = text;
  for (char& c : field) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would be
    // replaced too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return field;
}

bool WildcardMatch(const std::string& pattern, const std::string& text) {
  // Greedy, going back only to the latest *: each * needs to take no more than the
  // text up to where the rest matches first, so the work stays near linear.
  size_t p = 0, t = 0;
  // star is the place of the latest * in the pattern, resume the place in the text where the part
  // after it was last tried. For "*ab" and "aab" the first try fails at the second a; resume goes
  // to 1, and from there "ab" matches to the end.
  size_t star = std::string::npos, resume = 0;
  while (t < text.size()) {
    // Tested before the plain comparison, so a * in the pattern is a wildcard even where the text
    // has a * too.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(text[t]))) {
      ++p, ++t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up here. Stars left over stand for nothing, but any other character left over
  // means no match.
  return p == pattern.size();
}

bool RuleMatches(const WindowRule& rule, const WindowFacts& window) {
  if (!rule.HasPattern()) return false;
  if (!rule.Program.empty() && !SameIgnoringCase(rule.Program, window.Program)) return false;
  if (!rule.Class.empty() && rule.Class != window.Class) return false;
  // The pattern has to cover the whole title: "Player" does not match "My Player", "*Player" does.
  if (!rule.Title.empty() && !WildcardMatch(rule.Title, window.Title)) return false;
  return true;
}

// The result points into rules, so it holds no longer than that vector stays unchanged.
const WindowRule* FirstMatchingRule(const std::vector<WindowRule>& rules, const WindowFacts& window) {
  for (const WindowRule& rule : rules) {
    if (RuleMatches(rule, window)) return &rule;
  }
  return nullptr;
}

std::vector<WindowRule> WithProgramOnWorkspace(const std::vector<WindowRule>& rules, const std::string& program,
                                               int32_t workspace) {
  WindowRule rule;
  rule.Program = program;
  rule.Action = RuleAction::Workspace;
  rule.Workspace = workspace;
  std::vector<WindowRule> result = {rule};
  for (const WindowRule& other : rules) {
    // The old rule's action does not matter: a sticky or ignore rule for the program alone goes
    // too. Rules that also name a class or title stay, behind the new one.
    const bool programAlone = other.Class.empty() && other.Title.empty() && SameIgnoringCase(other.Program, program);
    if (!programAlone) result.push_back(other);
  }
  return result;
}

std::vector<WindowRule> WithRulesMadeMeanwhile(const std::vector<WindowRule>& opened,
                                               const std::vector<WindowRule>& now,
                                               const std::vector<WindowRule>& edited) {
  // An untouched sheet takes now as it is, including rules removed in the meantime.
  if (edited == opened) return now;
  std::vector<WindowRule> result = edited;
  std::vector<WindowRule> made;
  for (const WindowRule& rule : now) {
    const auto has = [&](const std::vector<WindowRule>& list) {
      return std::find(list.begin(), list.end(), rule) != list.end();
    };
    // A rule that is in now but not in opened was made meanwhile. One deleted in the sheet is
    // still in opened, so it does not come back. With opened {A}, now {B, A} and edited {A, C} the
    // result is {B, A, C}.
    if (!has(opened) && !has(result)) made.push_back(rule);
  }
  result.insert(result.begin(), made.begin(), made.end());
  return result;
}
