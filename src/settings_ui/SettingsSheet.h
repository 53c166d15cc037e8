// The settings property sheet, "Quintessador Settings": its pages edit one
// working copy of the settings record, which OK leaves written for the caller to
// apply and Cancel leaves to be thrown away.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "settings/Settings.h"
#include "win/PropertySheet.h"

// The pages by the index callers ask for, whatever their position on the sheet.
enum SettingsPageId : int {
  kWorkspacesPage = 0,
  kKeyboardPage = 1,
  kMousePage = 2,
  kInformPage = 3,
  kMiscPage = 4,
  kRulesPage = 5,
};

class SettingsSheet : public win::PropertySheet {
 public:
  // startPage: a SettingsPageId (a page the sheet lacks opens the first one);
  // selectCommand: the keyboard page's first selected command.
  SettingsSheet(Settings& working, int startPage, int selectCommand);
  ~SettingsSheet() override;

  // The page of this index, or nullptr when the sheet has none.
  win::PropertyPage* Page(int pageId) const;
  // The page ids in their order on the sheet.
  std::vector<int> PageIds() const;

 protected:
  void OnInitialized() override;

 private:
  std::vector<std::pair<int, std::unique_ptr<win::PropertyPage>>> pages_;
};
