// Window rules as plain values: a pattern (the program's file name, the window
// class, a title with wildcards) and what to do with the windows it matches, and
// the one-line text a rule has in the settings file:
//
//   workspace 2: program "mail.exe"
//   sticky: class "PlayerMain" title "* - Player"
//   ignore: program "capture.exe"
//
// The action comes first, then a colon and one to three fields, each a keyword and
// a text in double quotes (a quote inside is written twice). Keywords may be in any
// letter case and the fields in any order; each field is given at most once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class RuleAction : int32_t {
  Workspace = 0,  // a new window goes to the workspace
  Sticky = 1,     // a window is sticky from its first appearance
  Ignore = 2,     // the program leaves the window alone
};

// The workspace numbers a rule can name, counted from 1 as the user sees them.
constexpr int32_t kFirstRuleWorkspace = 1;
constexpr int32_t kLastRuleWorkspace = 10;

struct WindowRule {
  // Empty fields match any window; all given ones must match.
  std::string Program;  // the program's file name, any letter case ("mail.exe")
  std::string Class;    // the window class, exactly
  std::string Title;    // the title: * any run of characters, ? one, any letter case
  RuleAction Action = RuleAction::Workspace;
  int32_t Workspace = 0;  // for RuleAction::Workspace: the workspace's index, from 0

  bool HasPattern() const { return !Program.empty() || !Class.empty() || !Title.empty(); }
  bool operator==(const WindowRule& other) const {
    return Program == other.Program && Class == other.Class && Title == other.Title && Action == other.Action &&
           (Action != RuleAction::Workspace || Workspace == other.Workspace);
  }
  bool operator!=(const WindowRule& other) const { return !(*this == other); }
};

// The rule's line in the settings file (what follows "Rules.RuleN="). A rule
// without a pattern or with a workspace out of range has no text: "".
std::string RuleText(const WindowRule& rule);
// Reads a rule's text; false, leaving rule as it was, when the text is no rule.
bool ParseRuleText(const std::string& text, WindowRule& rule);

// The action as the rules page shows it: "Workspace 2", "Sticky", "Ignore".
std::string RuleActionText(const WindowRule& rule);

// What a rule's pattern is matched against: a top-level window's program file name
// (without its folder), class and title.
struct WindowFacts {
  std::string Program;
  std::string Class;
  std::string Title;
};

// Whether text matches a pattern where * stands for any run of characters and ?
// for any one; letters match in either case.
bool WildcardMatch(const std::string& pattern, const std::string& text);
// Whether every field the rule gives matches the window; a rule without a pattern
// matches nothing.
bool RuleMatches(const WindowRule& rule, const WindowFacts& window);
// The first rule that matches the window, or nullptr.
const WindowRule* FirstMatchingRule(const std::vector<WindowRule>& rules, const WindowFacts& window);

// The rules after "always put this program on this workspace": a rule for the
// program alone and the workspace, first so that it wins, in place of the rules
// that named only this program before.
std::vector<WindowRule> WithProgramOnWorkspace(const std::vector<WindowRule>& rules, const std::string& program,
                                               int32_t workspace);

// The rules a settings sheet's OK leaves: edited is what the sheet holds, opened
// what it opened with, now what the program has meanwhile (a window's menu may have
// made rules). Untouched in the sheet, the rules are now's; else the edited ones,
// with the rules made meanwhile first, as they were made.
std::vector<WindowRule> WithRulesMadeMeanwhile(const std::vector<WindowRule>& opened,
                                               const std::vector<WindowRule>& now,
                                               const std::vector<WindowRule>& edited);

// Replaces the characters a line of the settings file cannot hold (line ends and
// other control characters) with "?", which a title pattern reads as any one
// character.
std::string RuleFieldText(const std::string& text);
