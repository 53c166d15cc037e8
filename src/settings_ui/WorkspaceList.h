// The rules of the workspaces page as plain values: which buttons may be used,
// which row is selected after a removal, the name proposed for a new workspace,
// and what a name dialog accepts.
#pragma once

#include <functional>
#include <string>
#include <vector>

constexpr int kMaxWorkspaces = 10;

struct WorkspaceButtons {
  bool add = false;
  bool edit = false;
  bool up = false;
  bool down = false;
  bool remove = false;
};

// selected is the selected row, or -1 for none.
WorkspaceButtons WorkspaceButtonStates(int count, int selected);

// The row selected after the selected row was removed; -1 when the list is empty.
int SelectionAfterRemoval(int removed, int countAfter);

// "New Workspace", or "New Workspace (n)" with the first n from 1 on whose text
// no row holds; rowExists says whether a row holds a text.
std::string ProposeWorkspaceName(const std::function<bool(const std::string&)>& rowExists);

// A name as the dialog takes it: without white space at either end, as the
// settings file reads it back.
std::string EnteredWorkspaceName(const std::string& text);

// Whether existing holds exactly this name (letter case counts).
bool WorkspaceNameTaken(const std::vector<std::string>& existing, const std::string& name);
