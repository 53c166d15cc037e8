// The workspaces page's rules as plain values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "settings_ui/WorkspaceList.h"

namespace {

TEST(WorkspaceButtons, FollowTheCountAndTheSelection) {
  const struct {
    int count, selected;
    bool add, edit, up, down, remove;
  } cases[] = {
      {4, 0, true, true, false, true, true},                                              // first row: no Up
      {4, 3, true, true, true, false, true},                                              // last row: no Down
      {4, 1, true, true, true, true, true},      {1, 0, true, true, false, false, true},  // a single row moves nowhere
      {0, -1, true, false, false, false, false},                                          // only Add on an empty list
      {4, -1, true, true, false, false, false},  {9, 8, true, true, true, false, true},
      {10, 5, false, true, true, true, true},  // ten is the most
  };
  for (const auto& c : cases) {
    const WorkspaceButtons b = WorkspaceButtonStates(c.count, c.selected);
    EXPECT_EQ(b.add, c.add) << c.count << "/" << c.selected;
    EXPECT_EQ(b.edit, c.edit) << c.count << "/" << c.selected;
    EXPECT_EQ(b.up, c.up) << c.count << "/" << c.selected;
    EXPECT_EQ(b.down, c.down) << c.count << "/" << c.selected;
    EXPECT_EQ(b.remove, c.remove) << c.count << "/" << c.selected;
  }
}

TEST(WorkspaceRemoval, SelectsTheRowThatMovedUpOrTheNewLastRow) {
  const struct {
    int removed, countAfter, selected;
  } cases[] = {
      {3, 3, 2},   // the last of four: the new last row
      {1, 3, 1},   // a middle row: the one that moved into its place
      {0, 3, 0},   // the first row
      {0, 0, -1},  // the only row: nothing
  };
  for (const auto& c : cases) EXPECT_EQ(SelectionAfterRemoval(c.removed, c.countAfter), c.selected) << c.removed;
}

TEST(WorkspaceProposal, TheFirstFreeNameWhateverTheLetterCase) {
  auto proposal = [](std::vector<std::string> rows) {
    // The list box's search ignores letter case.
    auto lower = [](std::string s) {
      std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
      return s;
    };
    std::set<std::string> taken;
    for (const std::string& row : rows) taken.insert(lower(row));
    return ProposeWorkspaceName([&](const std::string& text) { return taken.count(lower(text)) > 0; });
  };
  EXPECT_EQ(proposal({"Work", "E-Mail", "Internet", "Entertainment"}), "New Workspace");
  EXPECT_EQ(proposal({"Work", "New Workspace"}), "New Workspace (1)");
  EXPECT_EQ(proposal({"new workspace"}), "New Workspace (1)");
  EXPECT_EQ(proposal({"New Workspace", "New Workspace (1)", "New Workspace (3)"}), "New Workspace (2)");
}

TEST(WorkspaceNames, AreTakenWithoutSurroundingWhiteSpaceAndComparedExactly) {
  EXPECT_EQ(EnteredWorkspaceName("  Games \t"), "Games");
  EXPECT_EQ(EnteredWorkspaceName("Two  words"), "Two  words");
  EXPECT_EQ(EnteredWorkspaceName(" \t "), "");
  const std::vector<std::string> existing = {"Work", "Mail"};
  EXPECT_TRUE(WorkspaceNameTaken(existing, "Mail"));
  EXPECT_FALSE(WorkspaceNameTaken(existing, "mail"));
  EXPECT_FALSE(WorkspaceNameTaken(existing, "Games"));
}

}  // namespace
