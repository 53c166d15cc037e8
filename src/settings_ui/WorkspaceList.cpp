/*
 * Pure decisions on counts, indexes and names, with no window or stored state, so the results
 * depend only on the arguments and the rowExists callback.
 */
#include "settings_ui/WorkspaceList.h"

#include <algorithm>

#include "settings/SettingsFile.h"

WorkspaceButtons WorkspaceButtonStates(int count, int selected) {
  WorkspaceButtons b;
  const bool hasSelection = selected >= 0 && selected < count;
  b.add = count < kMaxWorkspaces;
  b.edit = count >= 1;
  b.up = hasSelection && count != 1 && selected != 0;
  b.down = hasSelection && count != 1 && selected != count - 1;
  b.remove = count > 0 && hasSelection;
  return b;
}

int SelectionAfterRemoval(int removed, int countAfter) {
  if (countAfter <= 0) return -1;
  // Removing row 2 of 3 leaves countAfter 2 and selects row 1; removing row 0 selects 0 again, the
  // row that moved up.
  if (removed > 0 && removed >= countAfter) return countAfter - 1;  // the last row went
  return std::min(removed, countAfter - 1);
}

std::string ProposeWorkspaceName(const std::function<bool(const std::string&)>& rowExists) {
  std::string name = "New Workspace";
  // The bound ends the search even if rowExists keeps answering true.
  for (int n = 1; rowExists(name) && n < 10000; ++n) name = "New Workspace (" + std::to_string(n) + ")";
  return name;
}

std::string EnteredWorkspaceName(const std::string& text) { return TrimWhiteSpace(text); }

bool WorkspaceNameTaken(const std::vector<std::string>& existing, const std::string& name) {
  return std::find(existing.begin(), existing.end(), name) != existing.end();
}
