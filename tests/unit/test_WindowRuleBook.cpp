// The rule book with real windows: what it reads of a window of this process and
// of a helper application's, and the rule it finds for them.
#include "workspaces/WindowRuleBook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "RuleValues.h"

using qs::test::HelperProcess;
using qs::test::TestWindow;

namespace {

std::string OwnProgram() {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, sizeof(path));
  const std::string full = path;
  return full.substr(full.find_last_of("\\/") + 1);
}

TEST(WindowRuleBook, ReadsProgramClassAndTitleOfWindowsOfAnyProcess) {
  WindowRuleBook book;
  TestWindow own("Own test window");
  const WindowFacts facts = book.FactsOf(own);
  EXPECT_EQ(facts.Program, OwnProgram());
  EXPECT_EQ(facts.Class, "QsTestWindow");
  EXPECT_EQ(facts.Title, "Own test window");

  HelperProcess app;
  ASSERT_TRUE(app.Start("SampleApp.exe", {"Helper's window"}));
  const std::vector<HWND> windows = app.WaitForWindows(1);
  ASSERT_EQ(windows.size(), 1u);
  const WindowFacts helper = book.FactsOf(windows[0]);
  EXPECT_EQ(helper.Program, "SampleApp.exe");
  EXPECT_EQ(helper.Class, "QsSampleWindow");
  EXPECT_EQ(helper.Title, "Helper's window");
  EXPECT_EQ(book.ProgramOf(windows[0]), "SampleApp.exe") << "asked again, from what is kept";

  // A window that is gone has no program.
  app.Kill();
  ASSERT_TRUE(app.WaitForExit(10000));
  EXPECT_EQ(book.FactsOf(windows[0]).Program, "");
}

TEST(WindowRuleBook, TheFirstMatchingRuleDecidesAndNoRulesCostNothing) {
  WindowRuleBook book;
  TestWindow secret("A secret letter");
  TestWindow plain("Inbox");
  EXPECT_TRUE(book.Empty());
  EXPECT_FALSE(book.RuleFor(plain));
  EXPECT_FALSE(book.IsIgnored(secret));

  book.SetRules({Rule(RuleAction::Sticky, 0, "", "", "Inbox"), Rule(RuleAction::Ignore, 0, "", "", "*secret*"),
                 Rule(RuleAction::Workspace, 1, OwnProgram())});
  EXPECT_FALSE(book.Empty());
  ASSERT_TRUE(book.RuleFor(plain));
  EXPECT_EQ(book.RuleFor(plain)->Action, RuleAction::Sticky);
  EXPECT_TRUE(book.IsIgnored(secret));
  EXPECT_FALSE(book.IsIgnored(plain));
  // Whether a rule that places windows may match once the title is known: the
  // program fits the third, whatever the title.
  EXPECT_TRUE(book.MayPlace(secret));

  book.SetRules({Rule(RuleAction::Ignore, 0, "", "", "*"), Rule(RuleAction::Sticky, 0, "other.exe")});
  EXPECT_FALSE(book.MayPlace(plain)) << "only an ignore rule and another program's";
  book.SetRules({});
  EXPECT_TRUE(book.Empty());
  EXPECT_FALSE(book.IsIgnored(secret));
}

}  // namespace
