#!/usr/bin/env python3
"""Draws the program icon: four workspace tiles on a dark frame, the current one
lit. Writes res/Quintessador.ico with 16, 32 and 48 pixel images (32-bit, alpha)."""
import struct
import sys


def draw(size):
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]  # (r, g, b, a), row 0 at the top
    frame = (38, 50, 72, 255)
    tile = (120, 150, 190, 255)
    lit = (255, 170, 40, 255)
    edge = max(1, size // 16)
    for y in range(size):
        for x in range(size):
            corner = min(x, size - 1 - x) + min(y, size - 1 - y)
            if corner >= edge:  # cut the corners for a rounded look
                px[y][x] = frame
    gap = max(1, size // 16)
    inner = size - 2 * (2 * gap)
    half = (inner - gap) // 2
    origin = 2 * gap
    for row in range(2):
        for col in range(2):
            colour = lit if (row, col) == (0, 0) else tile
            x0 = origin + col * (half + gap)
            y0 = origin + row * (half + gap)
            for y in range(y0, y0 + half):
                for x in range(x0, x0 + half):
                    px[y][x] = colour
    return px


def dib(px):
    size = len(px)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for y in range(size - 1, -1, -1):  # bottom-up
        for r, g, b, a in px[y]:
            xor += bytes((b, g, r, a))
    row_bytes = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        bits = bytearray(row_bytes)
        for x, (_, _, _, a) in enumerate(px[y]):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(xor) + bytes(mask)


def main(path):
    sizes = (16, 32, 48)
    images = [dib(draw(s)) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "res/Quintessador.ico")
