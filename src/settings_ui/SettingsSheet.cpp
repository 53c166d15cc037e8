/*
 * Builds the settings pages from one table, kPages, and hands them to the property sheet in that
 * order. All pages get the same working copy by reference, so it has to outlive the sheet. Callers
 * name pages by id, which the sheet turns into a position when it picks the start page.
 */
#include "settings_ui/SettingsSheet.h"

#include "app/Application.h"
#include "commands/HotkeysSupportPart.h"
#include "settings_ui/SettingsInform.h"
#include "settings_ui/SettingsKeyboard.h"
#include "settings_ui/SettingsMisc.h"
#include "settings_ui/SettingsMouse.h"
#include "settings_ui/SettingsRules.h"
#include "settings_ui/SettingsWorkspaces.h"

namespace {

const char kCaption[] = "Quintessador Settings";

// The bindings the running hotkey part could not register.
std::vector<Hotkey> RefusedHotkeys() {
  // The cast gives null both when there is no such part and when it is of another type; no binding
  // is then marked as refused.
  auto* hotkeys = dynamic_cast<HotkeysSupportPart*>(Application::Instance().FindPart("Hotkeys"));
  return hotkeys ? hotkeys->Refused() : std::vector<Hotkey>();
}

using PageMaker = std::unique_ptr<win::PropertyPage> (*)(Settings& working, int selectCommand);

// The makers capture nothing, which lets them be plain function pointers in a constant table.
struct PageEntry {
  int id;
  PageMaker make;
};

// The sheet's pages in their order.
const PageEntry kPages[] = {
    {kWorkspacesPage,
     [](Settings& working, int) -> std::unique_ptr<win::PropertyPage> {
       return std::make_unique<SettingsWorkspaces>(working);
     }},
    {kKeyboardPage,
     [](Settings& working, int selectCommand) -> std::unique_ptr<win::PropertyPage> {
       // The refused bindings are fetched once, while the sheet is being built.
       return std::make_unique<SettingsKeyboard>(working, selectCommand, RefusedHotkeys());
     }},
    {kMousePage,
     [](Settings& working, int) -> std::unique_ptr<win::PropertyPage> {
       return std::make_unique<SettingsMouse>(working);
     }},
    {kInformPage,
     [](Settings& working, int) -> std::unique_ptr<win::PropertyPage> {
       return std::make_unique<SettingsInform>(working);
     }},
    {kMiscPage,
     [](Settings& working, int) -> std::unique_ptr<win::PropertyPage> {
       return std::make_unique<SettingsMisc>(working);
     }},
    {kRulesPage,
     [](Settings& working, int) -> std::unique_ptr<win::PropertyPage> {
       return std::make_unique<SettingsRules>(working);
     }},
};

}  // namespace

// pages_ owns the pages, while AddPage gets a reference. Growing the vector moves the pointers but
// not the pages, so the references stay good. SetStartPage wants a position: for the third page
// the vector holds 3 entries and the position is 2.
SettingsSheet::SettingsSheet(Settings& working, int startPage, int selectCommand) : win::PropertySheet(kCaption) {
  for (const PageEntry& entry : kPages) {
    pages_.emplace_back(entry.id, entry.make(working, selectCommand));
    AddPage(*pages_.back().second);
    if (entry.id == startPage) SetStartPage(pages_.size() - 1);
  }
}

SettingsSheet::~SettingsSheet() = default;

win::PropertyPage* SettingsSheet::Page(int pageId) const {
  for (const auto& page : pages_) {
    if (page.first == pageId) return page.second.get();
  }
  return nullptr;
}

std::vector<int> SettingsSheet::PageIds() const {
  std::vector<int> ids;
  for (const auto& page : pages_) ids.push_back(page.first);
  return ids;
}

void SettingsSheet::OnInitialized() {
  // Its owner is the hidden main window, which gives no place: the middle of the
  // work area, in front.
  RECT self, area;
  GetWindowRect(hwnd(), &self);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  const int w = self.right - self.left, h = self.bottom - self.top;
  // Half of the space left over goes before the sheet: in a work area from 60 to 1920, a sheet 460
  // wide starts at 60 + (1860 - 460) / 2 = 760.
  SetWindowPos(hwnd(), nullptr, area.left + (area.right - area.left - w) / 2,
               area.top + (area.bottom - area.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
