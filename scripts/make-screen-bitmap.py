#!/usr/bin/env python3
"""Draws the picture of a screen for the information window page: a monitor with
a desktop on it and a stand, on magenta, which the page leaves transparent.
Writes res/Screen.bmp (24-bit). The desktop holds the page's five places: they
lie 12 to 164 pixels in and 16 to 127 pixels down."""
import struct
import sys

W, H = 176, 150
MAGENTA = (255, 0, 255)


def draw():
    px = [[MAGENTA] * W for _ in range(H)]

    def box(x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                px[y][x] = colour

    box(3, 5, 173, 138, (70, 70, 78))         # the monitor's case
    box(5, 7, 171, 136, (110, 110, 120))      # its lighter bevel
    box(8, 11, 168, 132, (20, 20, 24))        # the glass around the desktop
    box(10, 13, 166, 130, (58, 110, 165))     # the desktop
    for y in range(13, 130):                  # a little light from the top
        shade = (y - 13) * 30 // 117
        for x in range(10, 166):
            r, g, b = px[y][x]
            px[y][x] = (r, g, max(0, b - shade))
    box(10, 124, 166, 130, (40, 44, 52))      # a taskbar
    box(12, 125, 26, 129, (90, 160, 90))      # its start button
    box(150, 125, 164, 129, (200, 200, 200))  # its clock
    box(154, 134, 162, 136, (90, 200, 90))    # the power light
    box(78, 138, 98, 143, (70, 70, 78))       # the neck
    box(56, 143, 120, 148, (70, 70, 78))      # the foot
    return px


def bmp(px):
    stride = (W * 3 + 3) // 4 * 4
    rows = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up
        row = bytearray()
        for r, g, b in px[y]:
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows += row
    header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(rows), 0, 0, 14 + len(header))
    return file_header + header + rows


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "res/Screen.bmp"
    with open(out, "wb") as f:
        f.write(bmp(draw()))
