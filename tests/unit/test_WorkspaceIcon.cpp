// The tray icon of a workspace: the program's icon with the number on it, drawn
// at the small icon size as the notification area draws it.
#include "app/WorkspaceIcon.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "resource.h"

namespace qs::test {
namespace {

int Luminance(COLORREF c) { return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000; }

class WorkspaceIcon : public testing::Test {
 protected:
  void SetUp() override {
    program_.Reset(static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, cx_, cy_, LR_DEFAULTCOLOR)));
    ASSERT_TRUE(program_);
  }

  // The icon's pixels as drawn over a background of this colour.
  std::vector<COLORREF> DrawnOver(HICON icon, COLORREF background) const {
    Canvas canvas(cx_, cy_);
    const RECT all{0, 0, cx_, cy_};
    win::Brush brush(CreateSolidBrush(background));
    FillRect(canvas.dc(), &all, brush);
    DrawIconEx(canvas.dc(), 0, 0, icon, cx_, cy_, 0, nullptr, DI_NORMAL);
    return canvas.Pixels();
  }

  const int cx_ = GetSystemMetrics(SM_CXSMICON), cy_ = GetSystemMetrics(SM_CYSMICON);
  win::Icon program_;
};

// The digits are white, and nothing but black touches them, over the light and
// the dark taskbar alike; they are half the icon's height at least, and keep off
// its edge so that their outline is whole.
TEST_F(WorkspaceIcon, TheNumberIsLargeAndStandsOutOnALightAndADarkTaskbar) {
  for (unsigned number = 1; number <= 10; ++number) {
    win::Icon numbered(MakeWorkspaceIcon(program_, cx_, cy_, number));
    ASSERT_TRUE(numbered) << number;
    for (COLORREF background : {RGB(255, 255, 255), RGB(0, 0, 0)}) {
      SCOPED_TRACE("number " + std::to_string(number) + " over " + (background ? "white" : "black"));
      const std::vector<COLORREF> plain = DrawnOver(program_, background), shown = DrawnOver(numbered, background);
      auto isFill = [&](int x, int y) {
        const size_t i = static_cast<size_t>(y) * cx_ + x;
        return shown[i] != plain[i] && Luminance(shown[i]) >= 230;
      };
      int top = cy_, bottom = -1, fill = 0;
      for (int y = 0; y < cy_; ++y) {
        for (int x = 0; x < cx_; ++x) {
          if (!isFill(x, y)) continue;
          ++fill;
          EXPECT_TRUE(x > 0 && y > 0 && x < cx_ - 1 && y < cy_ - 1) << "on the edge at " << x << "," << y;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          const POINT around[] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
          for (const POINT& p : around) {
            if (p.x < 0 || p.y < 0 || p.x >= cx_ || p.y >= cy_ || isFill(p.x, p.y)) continue;
            EXPECT_LE(Luminance(shown[p.y * cx_ + p.x]), 60) << "no dark outline at " << p.x << "," << p.y;
          }
        }
      }
      ASSERT_GT(fill, 0) << "no number to be seen";
      EXPECT_GE(bottom - top + 1, cy_ / 2) << "too small to read";
    }
  }
}

// Every number has a picture of its own, and around the number the picture is the
// program's icon, its transparent corners included.
TEST_F(WorkspaceIcon, EachNumberHasItsOwnPictureOverTheProgramsIcon) {
  const IconPicture plain = ReadIconPicture(program_, cx_, cy_);
  ASSERT_EQ(plain.argb.size(), static_cast<size_t>(cx_) * cy_);
  std::set<std::vector<uint32_t>> pictures;
  for (unsigned number = 1; number <= 10; ++number) {
    win::Icon numbered(MakeWorkspaceIcon(program_, cx_, cy_, number));
    const IconPicture picture = ReadIconPicture(numbered, cx_, cy_);
    ASSERT_EQ(picture.argb.size(), plain.argb.size()) << number;
    EXPECT_TRUE(pictures.insert(picture.argb).second) << number << " looks like another number";
    size_t kept = 0;
    for (size_t i = 0; i < plain.argb.size(); ++i) {
      const uint32_t p = picture.argb[i];
      if (p == plain.argb[i]) {
        ++kept;
      } else {
        EXPECT_TRUE(p == 0xFFFFFFFF || p == 0xFF000000) << number << ": pixel " << i << " is " << std::hex << p;
      }
    }
    EXPECT_GE(kept, plain.argb.size() / 4) << number << " hides the program's icon";
  }
}

// The outline rings the ink on every side and at the corners, and stops at the
// picture's edge instead of going on at the other side.
TEST(OutlinedInk, RingsTheInkWithinThePicture) {
  const char* ink[] = {".....", "#....", "....."};
  const char* expected[] = {"oo...", "#o...", "oo..."};
  IconPicture picture;
  picture.width = 5;
  picture.height = 3;
  picture.argb.assign(15, 0x11223344);
  std::vector<uint8_t> mask;
  for (const char* row : ink) {
    for (const char* c = row; *c; ++c) mask.push_back(*c == '#');
  }
  PaintOutlinedInk(picture, mask, 0xFFFFFFFF, 0xFF000000);
  for (int y = 0; y < 3; ++y) {
    std::string row;
    for (int x = 0; x < 5; ++x) {
      const uint32_t p = picture.argb[y * 5 + x];
      row += p == 0xFFFFFFFF ? '#' : p == 0xFF000000 ? 'o' : '.';
    }
    EXPECT_EQ(row, expected[y]) << "row " << y;
  }
}

std::wstring Wide(const std::string& ansi) {
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0],
                                  static_cast<int>(wide.size())));
  return wide;
}

TEST(WorkspaceTrayTip, IsTheProgramADashAndTheNameCutToWhatTheTrayHolds) {
  EXPECT_EQ(Wide(WorkspaceTrayTip("E-Mail", 128)), L"Quintessador \x2014 E-Mail");
  const std::string tip = WorkspaceTrayTip(std::string(200, 'w'), 128);
  EXPECT_EQ(tip.size(), 127u) << "the tip and its terminator fill the record";
  EXPECT_EQ(tip.substr(0, 12), "Quintessador");
  EXPECT_EQ(tip.substr(tip.size() - 4), "w...");
  EXPECT_EQ(WorkspaceTrayTip("x", 17).size(), 16u) << "a tip that just fits is whole";
  EXPECT_EQ(WorkspaceTrayTip("xy", 17), "Quintessador ...");
}

}  // namespace
}  // namespace qs::test
