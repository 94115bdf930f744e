#!/usr/bin/env python3
"""Draws the animation control's twelve bitmaps (8-bit BMP) into resources/bitmaps/tv."""
import os
import struct
import sys

# The twenty static colours at their own indices: the pictures are drawn in the screen's
# palette without remapping.
STATIC = {
    0: (0, 0, 0), 1: (128, 0, 0), 2: (0, 128, 0), 3: (128, 128, 0), 4: (0, 0, 128), 5: (128, 0, 128),
    6: (0, 128, 128), 7: (192, 192, 192), 8: (192, 220, 192), 9: (166, 202, 240), 246: (255, 251, 240),
    247: (160, 160, 164), 248: (128, 128, 128), 249: (255, 0, 0), 250: (0, 255, 0), 251: (255, 255, 0),
    252: (0, 0, 255), 253: (255, 0, 255), 254: (0, 255, 255), 255: (255, 255, 255),
}
PALETTE = [STATIC.get(i, (0, 0, 0)) for i in range(256)]
BLACK, MAROON, GREEN, NAVY, SILVER, GREY, DARK_GREY, YELLOW, OLIVE, WHITE = 0, 1, 2, 4, 7, 247, 248, 251, 3, 255
W_CTRL, H_CTRL = 120, 44
W_PLAY, H_PLAY = 50, 32
W_REW, H_REW = 40, 32
W_METER, H_METER = 118, 7


def bmp(width, height, pixels):
    row = (width + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytes(pixels[y * width:(y + 1) * width])
        data += line + b"\0" * (row - width)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835, len(PALETTE), 0)
    return header + info + pal + bytes(data)


def canvas(w, h, fill):
    return [fill] * (w * h)


def rect(px, w, l, t, r, b, c):
    for y in range(t, b):
        for x in range(l, r):
            px[y * w + x] = c


def button(w, h, face, pressed):
    px = canvas(w, h, face)
    light, dark = (BLACK, WHITE) if pressed else (WHITE, BLACK)
    rect(px, w, 0, 0, w, 1, light)
    rect(px, w, 0, 0, 1, h, light)
    rect(px, w, 0, h - 1, w, h, dark)
    rect(px, w, w - 1, 0, w, h, dark)
    return px


def triangle(px, w, cx, cy, size, c, left=False):
    for dy in range(-size, size + 1):
        span = size - abs(dy)
        for dx in range(span + 1):
            x = cx - dx if left else cx + dx - size // 2
            px[(cy + dy) * w + x] = c


def play(face, mark, pressed):
    px = button(W_PLAY, H_PLAY, face, pressed)
    o = 1 if pressed else 0
    triangle(px, W_PLAY, W_PLAY // 2 + o, H_PLAY // 2 + o, 9, mark)
    return px


def pause(face, mark, pressed):
    px = button(W_PLAY, H_PLAY, face, pressed)
    o = 1 if pressed else 0
    rect(px, W_PLAY, 17 + o, 7 + o, 22 + o, 25 + o, mark)
    rect(px, W_PLAY, 28 + o, 7 + o, 33 + o, 25 + o, mark)
    return px


def rewind(face, mark, pressed):
    px = button(W_REW, H_REW, face, pressed)
    o = 1 if pressed else 0
    triangle(px, W_REW, 19 + o, H_REW // 2 + o, 8, mark, left=True)
    triangle(px, W_REW, 30 + o, H_REW // 2 + o, 8, mark, left=True)
    return px


def meter():
    px = canvas(W_METER, H_METER, YELLOW)
    rect(px, W_METER, 0, 0, W_METER, 2, WHITE)
    rect(px, W_METER, 0, H_METER - 2, W_METER, H_METER, OLIVE)
    return px


def control():
    px = canvas(W_CTRL, H_CTRL, DARK_GREY)
    rect(px, W_CTRL, 0, 0, W_CTRL, 1, SILVER)
    rect(px, W_CTRL, 0, H_CTRL - 1, W_CTRL, H_CTRL, BLACK)
    rect(px, W_CTRL, 1, 35, 1 + W_METER, 35 + H_METER, BLACK)
    return px


def main(out):
    os.makedirs(out, exist_ok=True)
    pictures = {
        "TVPlyOut": (W_PLAY, H_PLAY, play(GREEN, WHITE, False)),
        "TVPlyIn": (W_PLAY, H_PLAY, play(GREEN, SILVER, True)),
        "TVPlyGr": (W_PLAY, H_PLAY, play(GREY, SILVER, False)),
        "TVPlyGrI": (W_PLAY, H_PLAY, play(GREY, SILVER, True)),
        "TVPseOut": (W_PLAY, H_PLAY, pause(NAVY, WHITE, False)),
        "TVPseIn": (W_PLAY, H_PLAY, pause(NAVY, SILVER, True)),
        "TVRewOut": (W_REW, H_REW, rewind(MAROON, WHITE, False)),
        "TVRewIn": (W_REW, H_REW, rewind(MAROON, SILVER, True)),
        "TVRewGr": (W_REW, H_REW, rewind(GREY, SILVER, False)),
        "TVRewGrI": (W_REW, H_REW, rewind(GREY, SILVER, True)),
        "TVMeter": (W_METER, H_METER, meter()),
        "TVCtrl": (W_CTRL, H_CTRL, control()),
    }
    for name, (w, h, px) in pictures.items():
        with open(os.path.join(out, name + ".bmp"), "wb") as f:
            f.write(bmp(w, h, px))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../resources/bitmaps/tv"))
