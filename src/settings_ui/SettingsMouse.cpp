/*
 * Gives the page's sentence labels a plain and a bold copy of the dialog font and passes the mouse
 * settings between the working copy and the lists, through InitLists at the start and ReadValues
 * at OK.
 */
#include "settings_ui/SettingsMouse.h"

#include "resource.h"
#include "settings_ui/LabelEx.h"

namespace {

const int kSentenceLabels[] = {IDC_MOUSE_MOVE_LABEL, IDC_MOUSE_RESIZE_LABEL, IDC_MOUSE_MAXIMIZE_LABEL,
                               IDC_MOUSE_MINIMIZE_LABEL, IDC_MOUSE_ROLLUP_LABEL};
const size_t kSentenceCount = sizeof(kSentenceLabels) / sizeof(kSentenceLabels[0]);

// The labels live as long as the process and are attached to each new page.
LabelEx& SentenceLabel(size_t index) {
  static LabelEx labels[kSentenceCount];
  return labels[index];
}

}  // namespace

SettingsMouse::SettingsMouse(Settings& working)
    : win::PropertyPage(IDD_SETTINGS_MOUSE, "Mouse Enhancement"), working_(working) {}

void SettingsMouse::OnInitDialog() {
  LOGFONTA lf{};
  HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(hwnd(), WM_GETFONT, 0, 0));
  // A dialog without a font of its own falls back to the stock GUI font, so lf is filled either
  // way.
  if (!dialogFont || !GetObjectA(dialogFont, sizeof(lf), &lf)) {
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  }
  plainFont_.Reset(CreateFontIndirectA(&lf));
  // Only the weight differs, so both fonts keep the same face and height.
  lf.lfWeight = FW_BOLD;
  boldFont_.Reset(CreateFontIndirectA(&lf));
  for (size_t i = 0; i < kSentenceCount; ++i) {
    LabelEx& label = SentenceLabel(i);
    // The label may still be attached to the window of an earlier page.
    label.Detach();
    label.SetFonts(plainFont_.Get(), boldFont_.Get());
    label.Attach(Item(kSentenceLabels[i]));
  }
  InitLists(working_.Mouse);
}

LONG SettingsMouse::OnApply() {
  ReadValues(working_.Mouse);
  return PSNRET_NOERROR;
}

void SettingsMouse::OnCommand(int id, int code) {
  if (code == CBN_SELCHANGE) OnListChanged(id);
  if (code == BN_CLICKED && id == IDC_MOUSE_DEFAULT) OnMakeDefault();
}
