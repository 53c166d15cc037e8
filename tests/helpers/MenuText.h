// A menu written down as text, the way the tests compare menus: one line per item,
// two spaces per submenu level, the text (a tab as "\t"), "[id]" for a command,
// "checked" when it is, and "----" for a separator.
#pragma once

#include <windows.h>

#include <string>

namespace qs_helpers {

inline void WriteMenuText(HMENU menu, int depth, std::string& out) {
  for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
    char text[256] = "";
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof(text);
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
    out.append(static_cast<size_t>(depth) * 2, ' ');
    if (info.fType & MFT_SEPARATOR) {
      out += "----\n";
      continue;
    }
    for (const char* c = text; *c; ++c) out += *c == '\t' ? std::string("\\t") : std::string(1, *c);
    if (!info.hSubMenu) out += " [" + std::to_string(info.wID) + "]";
    if (info.fState & MFS_CHECKED) out += " checked";
    out += "\n";
    if (info.hSubMenu) WriteMenuText(info.hSubMenu, depth + 1, out);
  }
}

// A window's system menu as text, for a window of the calling process.
inline std::string SystemMenuText(HWND window) {
  std::string text;
  if (HMENU sys = GetSystemMenu(window, FALSE)) WriteMenuText(sys, 0, text);
  return text;
}

}  // namespace qs_helpers
