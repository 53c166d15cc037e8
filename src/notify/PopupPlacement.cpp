/*
 * Works out where the popup goes and how its opacity falls, from the arguments alone, without
 * touching a window. PopupAlarmWindow asks for a rectangle before each showing and for a fade step
 * at each fade tick.
 */
#include "notify/PopupPlacement.h"

#include <algorithm>

RECT PlacePopup(int width, int height, const RECT& workArea, int placement, const RECT* remembered) {
  if (remembered) {
    // Only the remembered corner is used; the size is that of the new text. With left 1800, width
    // 250 and a work area ending at 1920, the right edge of 2050 is pulled back by 130, giving
    // left 1670.
    RECT rect{remembered->left, remembered->top, remembered->left + width, remembered->top + height};
    if (rect.right > workArea.right) OffsetRect(&rect, workArea.right - rect.right, 0);
    if (rect.bottom > workArea.bottom) OffsetRect(&rect, 0, workArea.bottom - rect.bottom);
    return rect;
  }
  const RECT inner{workArea.left + kPopupMargin, workArea.top + kPopupMargin, workArea.right - kPopupMargin,
                   workArea.bottom - kPopupMargin};
  LONG left = inner.left;
  LONG top = inner.top;
  switch (placement) {
    case 0:  // bottom-left
      top = inner.bottom - height;
      break;
    case 1:  // bottom-right
      left = inner.right - width;
      top = inner.bottom - height;
      break;
    case 3:  // top-right
      left = inner.right - width;
      break;
    case 4:  // centre
      left = workArea.left + (workArea.right - workArea.left - width) / 2;
      top = workArea.top + (workArea.bottom - workArea.top - height) / 2;
      break;
    default:  // 2 top-left, and values that name no placement
      break;
  }
  // A popup too large for the inner area keeps its left and top edges inside and runs over at the
  // right or bottom.
  left = std::max(left, inner.left);
  top = std::max(top, inner.top);
  return RECT{left, top, left + width, top + height};
}

FadeStep NextFadeStep(BYTE alpha) {
  // Never wraps round to opaque, whatever level the fade is resumed from.
  const BYTE next = alpha > kFadeDecrement ? static_cast<BYTE>(alpha - kFadeDecrement) : 0;
  // The end is judged on the lowered level, so the caller can hide the window in the same tick.
  return FadeStep{next, next <= kLastFadeAlpha};
}
