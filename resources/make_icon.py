#!/usr/bin/env python3
"""Writes vantrel.ico: a crosshair over a small window frame, in the three classic
sizes a Windows shell asks for (32x32 in 2 colours, 32x32 and 16x16 in 16 colours).

The images are drawn here rather than kept as binary art so a change stays reviewable.
Run it from anywhere: python3 resources/make_icon.py [output]
"""

import os
import struct
import sys

# The 16-colour palette every display can show without dithering.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, GREY, RED, BLUE, WHITE = 0, 4, 7, 8, 9, 12, 15
MONO = [(0, 0, 0), (255, 255, 255)]
CLEAR = None  # a pixel the desktop shows through


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[CLEAR] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        """Fills the half-open box [left, right) x [top, bottom)."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        self.fill(left, top, right, top + 1, colour)
        self.fill(left, bottom - 1, right, bottom, colour)
        self.fill(left, top, left + 1, bottom, colour)
        self.fill(right - 1, top, right, bottom, colour)

    def ring(self, cx, cy, inner, outer, colour):
        """Pixels whose centres lie between two radii about the pixel centre (cx, cy)."""
        for y in range(self.size):
            for x in range(self.size):
                d2 = (x - cx) ** 2 + (y - cy) ** 2
                if inner * inner <= d2 <= outer * outer:
                    self.put(x, y, colour)


def window_frame(c, box, title_height, body, title, edge, buttons):
    left, top, right, bottom = box
    c.fill(left, top, right, bottom, body)
    c.fill(left, top, right, top + title_height, title)
    c.frame(left, top, right, bottom, edge)
    # Caption buttons: small light squares at the right end of the title bar.
    if buttons:
        size = title_height - 3
        x = right - 2 - size
        for _ in range(buttons):
            c.fill(x, top + 2, x + size, top + 2 + size, body)
            x -= size + 1


def crosshair(c, cx, cy, arm, gap, ring_in, ring_out, line, ring, halo, lens=None):
    """A sight centred on pixel (cx, cy): a ring, a dot and four arms that start gap pixels
    out, edged in halo so it reads over whatever lies beneath it. A lens colour fills the
    ring where the frame behind would only be noise."""
    sight = {}
    for y in range(c.size):
        for x in range(c.size):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if ring_in ** 2 <= d2 <= ring_out ** 2:
                sight[(x, y)] = ring
            elif lens is not None and d2 < ring_in ** 2:
                sight[(x, y)] = lens
    for d in range(gap, arm + 1):
        for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d)):
            sight[(cx + dx, cy + dy)] = line
    sight[(cx, cy)] = line
    for (x, y) in sight:
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if (nx, ny) not in sight:
                c.put(nx, ny, halo)
    for (x, y), colour in sight.items():
        c.put(x, y, colour)


def draw32(mono):
    c = Canvas(32)
    if mono:
        window_frame(c, (1, 2, 25, 24), 5, 1, 0, 0, 2)
        crosshair(c, 21, 21, 9, 3, 5.5, 6.6, 0, 0, 1)
    else:
        c.fill(3, 4, 27, 26, GREY)  # shadow
        window_frame(c, (1, 2, 25, 24), 5, WHITE, NAVY, BLACK, 2)
        crosshair(c, 21, 21, 9, 3, 5.5, 6.6, BLACK, RED, WHITE)
    return c


def draw16():
    c = Canvas(16)
    window_frame(c, (0, 1, 12, 11), 3, WHITE, NAVY, BLACK, 0)
    crosshair(c, 10, 10, 5, 4, 2.5, 3.3, BLACK, RED, WHITE, lens=WHITE)
    return c


def packed_rows(canvas, bits, value_of):
    """Rows bottom-up, bits per pixel, most significant first, each padded to 32 bits."""
    size = canvas.size
    per_byte = 8 // bits
    row_bytes = ((size * bits + 31) // 32) * 4
    out = bytearray()
    for y in reversed(range(size)):
        row = bytearray(row_bytes)
        for x in range(size):
            shift = (per_byte - 1 - x % per_byte) * bits
            row[x // per_byte] |= value_of(canvas.pixels[y][x]) << shift
        out += row
    return bytes(out)


def dib(canvas, palette, bits):
    """One icon image: header, palette, colour rows, then the transparency mask (1 shows
    the desktop through; the colour there is black so the two combine to nothing)."""
    colours = packed_rows(canvas, bits, lambda p: 0 if p is CLEAR else p)
    mask = packed_rows(canvas, 1, lambda p: 1 if p is CLEAR else 0)
    size = canvas.size
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0,
                         len(colours) + len(mask), 0, 0, len(palette), 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + table + colours + mask


def ico(images):
    """images: (size, colour count, bits per pixel, DIB bytes), in directory order."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, count, bits, data in images:
        out += struct.pack("<BBBBHHII", size, size, count % 256, 0, 1, bits, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, _, data in images)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "vantrel.ico")
    images = [
        (32, 2, 1, dib(draw32(mono=True), MONO, 1)),
        (32, 16, 4, dib(draw32(mono=False), VGA16, 4)),
        (16, 16, 4, dib(draw16(), VGA16, 4)),
    ]
    with open(target, "wb") as f:
        f.write(ico(images))


if __name__ == "__main__":
    main()
