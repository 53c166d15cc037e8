// The tray icon of a workspace: the program's icon with the workspace's number
// drawn over it, white in a dark outline, so that it reads on a light taskbar and
// on a dark one alike.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A picture of 0xAARRGGBB pixels (alpha not premultiplied), rows from the top.
struct IconPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

// Paints the inked pixels (a non-zero byte per pixel, rows from the top, the
// picture's size) in the fill colour, and every pixel beside or diagonal to one
// that is not inked itself in the outline colour.
void PaintOutlinedInk(IconPicture& picture, const std::vector<uint8_t>& ink, uint32_t fill, uint32_t outline);

// The pixels of an icon drawn at width × height, with its transparency.
IconPicture ReadIconPicture(HICON icon, int width, int height);
// An icon of these pixels; nullptr when the system would not make one. The caller
// frees it.
HICON MakeIcon(const IconPicture& picture);

// The program's icon at width × height with the number on it, as large as fits
// with its outline; nullptr when it cannot be made. The caller frees it.
HICON MakeWorkspaceIcon(HICON programIcon, int width, int height, unsigned number);

// The tray icon's tip: the program's name, a dash and the workspace's name, cut to
// what the notification area holds (limit counts the terminating null).
std::string WorkspaceTrayTip(const std::string& workspaceName, size_t limit);
