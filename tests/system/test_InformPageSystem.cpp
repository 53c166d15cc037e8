// The information window page of the real program: a click on the middle of its
// picture of a screen, OK, and the next notification appears in the middle of the
// screen; the choice is in the settings file.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Harness.h"
#include "NotifyProbes.h"
#include "SheetProbes.h"
#include "resource.h"
#include "app/SettingsStorage.h"
#include "settings/SettingsFile.h"
#include "settings_ui/PlacementPicture.h"

namespace qs::test {
namespace {

using namespace sheet_test;
using notify_test::Centre;
using notify_test::WindowRect;

const char kPopupClass[] = "QsPopupAlarmWindow";

class InformPageSystem : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = FreshTestFolder("InformPageSystem-" +
                              std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    appData_ = std::make_unique<LocalAppDataOverride>(folder_);
    notify_test::MoveMouseTo(POINT{5, 5});
  }
  void TearDown() override { program.Quit(); }
  std::string SettingsPath() const { return folder_ + "\\Quintessador\\settings.cfg"; }

  std::string folder_;
  std::unique_ptr<LocalAppDataOverride> appData_;
  ProgramProcess program;
};

TEST_F(InformPageSystem, TheMiddleOfThePicturePutsTheNextNotificationInTheMiddleOfTheScreen) {
  ASSERT_TRUE(program.Start());
  HWND sheet = OpenSheet(program, IDD_SETTINGS_INFORM);
  ASSERT_TRUE(sheet);
  HWND page = CurrentPage(sheet);
  HWND picture = GetDlgItem(page, IDC_INFORM_PICTURE);
  ASSERT_TRUE(picture) << "the information window page is shown";
  const RECT pictureRect = WindowRect(picture);
  // The places on the screen: the page's geometry from the picture's corner.
  const PlacementRectangles places = PlacementRects(POINT{pictureRect.left, pictureRect.top});
  ASSERT_TRUE(WaitFor([&] { return ScreenShot(places[1]).Count(RGB(0, 255, 0)) > 400; }))
      << "the bottom-right place is the chosen one";

  SetForegroundWindow(sheet);
  ASSERT_TRUE(notify_test::ClickAt(Centre(pictureRect)));
  EXPECT_TRUE(WaitFor([&] { return ScreenShot(places[4]).Count(RGB(0, 255, 0)) > 400; })) << "the centre turns green";
  EXPECT_EQ(ScreenShot(places[1]).Count(RGB(0, 255, 0)), 0);
  PressSheetButton(sheet, PSBTN_OK);
  ASSERT_TRUE(WaitUntilGone(sheet));
  ASSERT_TRUE(program.RoundTrip());

  Settings saved;
  ASSERT_EQ(LoadSettingsFile(SettingsPath(), saved), "");
  EXPECT_EQ(saved.WsWindow.Placement, ScreenPlacement::Center);

  PressKeyWithModifiers('2', false, false, false, true);  // Win+2
  HWND popup = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (popup = program.FindVisibleWindow(kPopupClass)) != nullptr; }));
  const RECT r = WindowRect(popup), work = WorkArea();
  const int w = r.right - r.left, h = r.bottom - r.top;
  EXPECT_EQ(r.left, (work.right - w) / 2);
  EXPECT_EQ(r.top, (work.bottom - h) / 2);
}

}  // namespace
}  // namespace qs::test
