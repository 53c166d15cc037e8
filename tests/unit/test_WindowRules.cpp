/*
 * Checks the window rules as plain values, without any real window: matching, the text form and
 * the editing of rule lists. The fields given in a rule decide together whether it fits a window,
 * and the first fitting rule in a list wins. The order of a list therefore matters, and the
 * functions that add rules are checked for where they put them as well as for what they keep. A
 * rule written as text must read back as the same rule.
 */
#include "settings/WindowRules.h"

#include <gtest/gtest.h>

#include "RuleValues.h"

namespace {

TEST(WildcardMatch, StarsQuestionMarksAndLetterCase) {
  // In "a*b" against "abab" the first b found leaves "ab" over, so the star has to be tried again
  // with "ba" to reach the end. The last case has nine stars and a text without a b: a matcher
  // that tried every way of sharing the text among them would take far too long to say no.
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {"", "", true},
      {"", "a", false},
      {"*", "", true},
      {"*", "anything at all", true},
      {"**", "x", true},
      {"?", "", false},
      {"?", "x", true},
      {"?", "xy", false},
      {"Inbox - Mail", "inbox - MAIL", true},
      {"Inbox", "Inbox - Mail", false},  // the whole title, not a part of it
      {"* - Mail", "Inbox - Mail", true},
      {"* - Mail", "Inbox - Mail 2", false},
      {"*Mail*", "Mail", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"a*b", "abab", true},  // the star must give back what it took
      {"a*ab", "aab", true},
      {"*aab", "aaab", true},
      {"?a*", "ba", true},
      {"??", "\xC4\xD6", true},  // a byte of the code page is one character
      {"\xC4*", "\xC4rger", true},
      {"*.txt - Editor", "notes.txt - Editor", true},
      {"[x]", "[x]", true},  // no brackets or other syntax: only * and ?
      {"*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.matches) << '"' << c.pattern << "\" against \"" << c.text << '"';
  }
}

// One table of patterns against windows: every field given must match, a program
// name in any letter case, a class exactly, a title as a wildcard pattern.
TEST(RuleMatches, EveryGivenFieldMustMatch) {
  const WindowFacts mail = {"Mail.exe", "MailFrame", "Inbox - Mail"};
  const WindowFacts editor = {"editor.exe", "EditorWnd", "notes.txt - Editor"};
  const WindowFacts untitled = {"tool.exe", "ToolWnd", ""};
  // The strings given to Rule are program, class and title, and an empty one means that the field
  // is not given. A title of "*" is given and fits even an untitled window. A rule with no field
  // at all matches nothing, not even a window whose three facts are empty; otherwise an empty
  // ignore rule would take in every window.
  const struct {
    const char* name;
    WindowRule rule;
    WindowFacts window;
    bool matches;
  } cases[] = {
      {"program, other case", Rule(RuleAction::Sticky, 0, "MAIL.EXE"), mail, true},
      {"program, other program", Rule(RuleAction::Sticky, 0, "mail.exe"), editor, false},
      {"program is no pattern", Rule(RuleAction::Sticky, 0, "*.exe"), mail, false},
      {"program without its extension", Rule(RuleAction::Sticky, 0, "mail"), mail, false},
      {"class exactly", Rule(RuleAction::Sticky, 0, "", "MailFrame"), mail, true},
      {"class in another case", Rule(RuleAction::Sticky, 0, "", "mailframe"), mail, false},
      {"class is no pattern", Rule(RuleAction::Sticky, 0, "", "Mail*"), mail, false},
      {"title pattern", Rule(RuleAction::Sticky, 0, "", "", "*.txt - editor"), editor, true},
      {"title pattern, other window", Rule(RuleAction::Sticky, 0, "", "", "*.txt - editor"), mail, false},
      {"star matches an empty title", Rule(RuleAction::Sticky, 0, "", "", "*"), untitled, true},
      {"all three", Rule(RuleAction::Sticky, 0, "mail.exe", "MailFrame", "Inbox*"), mail, true},
      {"all three, title off", Rule(RuleAction::Sticky, 0, "mail.exe", "MailFrame", "Outbox*"), mail, false},
      {"program and class, class off", Rule(RuleAction::Sticky, 0, "mail.exe", "EditorWnd"), mail, false},
      {"class and title, class off", Rule(RuleAction::Sticky, 0, "", "Other", "*"), mail, false},
      {"no pattern matches nothing", Rule(RuleAction::Ignore, 0, ""), mail, false},
      {"no pattern, untitled", Rule(RuleAction::Ignore, 0, ""), {"", "", ""}, false},
      {"a window whose program is unknown", Rule(RuleAction::Sticky, 0, "mail.exe"), {"", "MailFrame", ""}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(RuleMatches(c.rule, c.window), c.matches) << c.name;
}

TEST(FirstMatchingRule, TheFirstRuleThatMatchesWins) {
  const std::vector<WindowRule> rules = {Rule(RuleAction::Ignore, 0, "", "", "*secret*"),
                                         Rule(RuleAction::Workspace, 1, "mail.exe"),
                                         Rule(RuleAction::Sticky, 0, "mail.exe")};
  // The result points into the list that was passed, it is no copy, so it holds only as long as
  // that list stays alive and unchanged. Here rules 1 and 2 both fit and the earlier one wins.
  EXPECT_EQ(FirstMatchingRule(rules, {"mail.exe", "M", "Inbox"}), &rules[1]);
  // All three rules fit this window; the ignore rule decides because it stands first.
  EXPECT_EQ(FirstMatchingRule(rules, {"mail.exe", "M", "A secret letter"}), &rules[0]);
  EXPECT_EQ(FirstMatchingRule(rules, {"other.exe", "M", "Inbox"}), nullptr);
  EXPECT_EQ(FirstMatchingRule({}, {"mail.exe", "M", "Inbox"}), nullptr);
}

TEST(RuleText, WritesWhatItReads) {
  // Workspaces count from 0 in a rule and from 1 in the text, so 9 is written as "workspace 10". A
  // quote mark inside a value is doubled, which is how "quoted" with its own marks ends up with
  // three on either side.
  const struct {
    WindowRule rule;
    const char* text;
  } cases[] = {
      {Rule(RuleAction::Workspace, 0, "mail.exe"), "workspace 1: program \"mail.exe\""},
      {Rule(RuleAction::Workspace, 9, "", "C"), "workspace 10: class \"C\""},
      {Rule(RuleAction::Sticky, 0, "p.exe", "C", "T*"), "sticky: program \"p.exe\" class \"C\" title \"T*\""},
      {Rule(RuleAction::Ignore, 0, "", "", "\"quoted\""), "ignore: title \"\"\"quoted\"\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RuleText(c.rule), c.text);
    // Filled with other values first: reading must also reset what the text does not mention, such
    // as the workspace of a sticky rule or a missing class, or the comparison fails.
    WindowRule read = Rule(RuleAction::Ignore, 5, "left", "as", "it was");
    ASSERT_TRUE(ParseRuleText(c.text, read)) << c.text;
    EXPECT_EQ(read, c.rule) << c.text;
  }
  // Rules that have no text: nothing to match, or a workspace out of range.
  EXPECT_EQ(RuleText(Rule(RuleAction::Sticky, 0, "")), "");
  // Workspaces 0 to 9 can be written; 10 and -1 lie just outside on either side.
  EXPECT_EQ(RuleText(Rule(RuleAction::Workspace, 10, "p.exe")), "");
  EXPECT_EQ(RuleText(Rule(RuleAction::Workspace, -1, "p.exe")), "");
  // An action value outside the enumeration gives an empty text as well.
  EXPECT_EQ(RuleText(Rule(static_cast<RuleAction>(7), 0, "p.exe")), "");
}

TEST(ParseRuleText, AcceptsAnyLetterCaseAndOrderAndRefusesTheRest) {
  // Spaces between the parts are optional, but values need their quotes, a field may appear once,
  // and the action must be the exact word. Leading zeros are accepted up to four digits: 0004
  // reads, 00004 does not.
  const struct {
    const char* text;
    bool reads;
  } cases[] = {
      {"STICKY: TITLE \"x\" CLASS \"c\"", true},
      {"  workspace   4  :  program  \"p.exe\"  ", true},
      {"ignore:class\"c\"", true},
      {"workspace 0004: program \"p.exe\"", true},
      {"workspace 00004: program \"p.exe\"", false},  // far too many digits
      {"workspace 99999999999999999999: program \"p.exe\"", false},
      {"workspace -1: program \"p.exe\"", false},
      {"workspace 2 3: program \"p.exe\"", false},
      {"workspaces 2: program \"p.exe\"", false},
      {"stickyx: program \"p.exe\"", false},
      {"sticky: programs \"p.exe\"", false},
      {"sticky: program p.exe", false},
      {"sticky: program \"p.exe\" class", false},
      {"sticky: \"p.exe\"", false},
      {"sticky: title \"a\" title \"b\"", false},
      {"sticky; program \"p.exe\"", false},
      {"", false},
      {":", false},
  };
  for (const auto& c : cases) {
    WindowRule rule;
    EXPECT_EQ(ParseRuleText(c.text, rule), c.reads) << c.text;
  }
}

TEST(WithProgramOnWorkspace, PutsTheNewRuleFirstInPlaceOfThoseForTheProgramAlone) {
  // The new rule replaces those that name the program and nothing else, in any letter case and
  // with any action: rules 1 and 3 go. Rule 2 also asks for a class and stays. The new rule goes
  // to the front, ahead of rule 2, because a later place would let an earlier match win.
  const std::vector<WindowRule> rules = {
      Rule(RuleAction::Ignore, 0, "", "", "*secret*"), Rule(RuleAction::Workspace, 3, "MAIL.exe"),
      Rule(RuleAction::Sticky, 0, "mail.exe", "Compose"), Rule(RuleAction::Sticky, 0, "mail.exe"),
      Rule(RuleAction::Workspace, 1, "other.exe")};
  EXPECT_EQ(WithProgramOnWorkspace(rules, "mail.exe", 1),
            (std::vector<WindowRule>{Rule(RuleAction::Workspace, 1, "mail.exe"), rules[0], rules[2], rules[4]}));
  EXPECT_EQ(WithProgramOnWorkspace({}, "a.exe", 0), std::vector<WindowRule>{Rule(RuleAction::Workspace, 0, "a.exe")});
}

TEST(WithRulesMadeMeanwhile, KeepsTheRulesAWindowsMenuMadeWhileTheSheetWasOpen) {
  const WindowRule a = Rule(RuleAction::Sticky, 0, "a.exe"), b = Rule(RuleAction::Ignore, 0, "b.exe"),
                   made = Rule(RuleAction::Workspace, 1, "m.exe"), a2 = Rule(RuleAction::Workspace, 2, "a.exe");
  using Rules = std::vector<WindowRule>;
  // Three lists are merged: the rules as the sheet opened, as they are now, and as the sheet
  // leaves them. A rule that is in now but neither in opened nor in edited was made meanwhile and
  // goes in front of the edited ones. Rules a and b were there at the opening, so removing them in
  // the sheet holds. An untouched sheet gives way to now altogether; otherwise the second case
  // would keep the old a behind a2.
  struct Case {
    const char* what;
    Rules opened, now, edited, expected;
  } cases[] = {
      {"nothing meanwhile: the sheet's", {a, b}, {a, b}, {b}, {b}},
      {"untouched in the sheet: the program's", {a, b}, {a2, b}, {a, b}, {a2, b}},
      {"both: the made one first", {a, b}, {made, a, b}, {b, a}, {made, b, a}},
      {"made and also added in the sheet: once", {a}, {made, a}, {a, made}, {a, made}},
      {"removed in the sheet, not made meanwhile: gone", {a, b}, {made, a, b}, {}, {made}},
  };
  for (const Case& c : cases) EXPECT_EQ(WithRulesMadeMeanwhile(c.opened, c.now, c.edited), c.expected) << c.what;
}

TEST(RuleActionText, AsTheRulesPageShowsIt) {
  // Shown counting from 1, as in the text form: index 1 is "Workspace 2".
  EXPECT_EQ(RuleActionText(Rule(RuleAction::Workspace, 1, "p")), "Workspace 2");
  EXPECT_EQ(RuleActionText(Rule(RuleAction::Sticky, 0, "p")), "Sticky");
  EXPECT_EQ(RuleActionText(Rule(RuleAction::Ignore, 0, "p")), "Ignore");
}

}  // namespace
