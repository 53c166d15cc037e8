#include "notify/PopupPlacement.h"

RECT PlacePopup(int width, int height, const RECT& workArea, int placement, const RECT* remembered) {
  if (remembered) {
    RECT rect{remembered->left, remembered->top, remembered->left + width, remembered->top + height};
    if (rect.right > workArea.right) OffsetRect(&rect, workArea.right - rect.right, 0);
    if (rect.bottom > workArea.bottom) OffsetRect(&rect, 0, workArea.bottom - rect.bottom);
    return rect;
  }
  const LONG workWidth = workArea.right - workArea.left;
  const LONG workHeight = workArea.bottom - workArea.top;
  const bool wideEnough = workWidth > width;
  const bool highEnough = workHeight > height;
  LONG left = 0;
  LONG top = 0;
  switch (placement) {
    case 0:  // bottom-left
      if (highEnough) top = workArea.bottom - height;
      break;
    case 1:  // bottom-right
      if (wideEnough) left = workArea.right - width;
      if (highEnough) top = workArea.bottom - height;
      break;
    case 3:  // top-right
      if (wideEnough) left = workArea.right - width;
      break;
    case 4:  // centre
      if (wideEnough) left = (workArea.right - width) / 2;
      if (highEnough) top = (workArea.bottom - height) / 2;
      break;
    default:  // 2 top-left, and values that name no placement
      break;
  }
  return RECT{left, top, left + width, top + height};
}

FadeStep NextFadeStep(BYTE alpha) {
  // Never wraps round to opaque, whatever level the fade is resumed from.
  const BYTE next = alpha > kFadeDecrement ? static_cast<BYTE>(alpha - kFadeDecrement) : 0;
  return FadeStep{next, next <= kLastFadeAlpha};
}
