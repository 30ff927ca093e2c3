#!/usr/bin/env python3
"""A backdrop whose every pixel tells where it is, and the check that a screenshot shows it.

  gradient.py write FILE.bmp            an 800 x 600 24-bit BMP of the pattern below
  gradient.py check SHOT --at X,Y,W,H   percent of the sampled pixels of that screen rectangle
                                        that show the pattern scaled to W x H (exact when W x H
                                        is 800 x 592, within a step of the filter otherwise)
  gradient.py black SHOT --at X,Y,W,H   how many pixels of that rectangle are not black
"""
import argparse
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "window"))
from screenshot import load  # noqa: E402

WIDTH, HEIGHT, SHOWN_HEIGHT = 800, 600, 592


def pattern(x, y):
    # Red counts the column and green the row, so a picture moved by one pixel matches nowhere.
    return (x & 255, y & 255, 40 + 50 * (x >> 8) + 20 * (y >> 8))


def write(path):
    row_bytes = (WIDTH * 3 + 3) // 4 * 4
    rows = []
    for y in range(HEIGHT - 1, -1, -1):
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pattern(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * (row_bytes - WIDTH * 3))
    pixels = b"".join(rows)
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def check(image, x0, y0, w, h):
    width, height, pixels = image
    exact = (w, h) == (WIDTH, SHOWN_HEIGHT)
    step = 1 if exact else 3
    matched = total = 0
    for y in range(0, h, step):
        for x in range(0, w, step):
            sx = (x + 0.5) * WIDTH / w - 0.5
            sy = (y + 0.5) * SHOWN_HEIGHT / h - 0.5
            ex, ey = min(WIDTH - 1, max(0, round(sx))), min(SHOWN_HEIGHT - 1, max(0, round(sy)))
            want = pattern(ex, ey)
            X, Y = x0 + x, y0 + y
            if not (0 <= X < width and 0 <= Y < height):
                continue
            i = 3 * (Y * width + X)
            got = pixels[i:i + 3]
            tolerance = 0 if exact else 3
            total += 1
            matched += all(abs(a - b) <= tolerance for a, b in zip(got, want))
    return 100 * matched // max(1, total)


def not_black(image, x0, y0, w, h):
    width, height, pixels = image
    count = 0
    for Y in range(max(0, y0), min(height, y0 + h)):
        row = pixels[3 * (Y * width + max(0, x0)):3 * (Y * width + min(width, x0 + w))]
        count += sum(1 for i in range(0, len(row), 3) if row[i] or row[i + 1] or row[i + 2])
    return count


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("action", choices=["write", "check", "black"])
    parser.add_argument("file")
    parser.add_argument("--at", type=lambda s: tuple(int(v) for v in s.split(",")))
    args = parser.parse_args()
    if args.action == "write":
        write(args.file)
    elif args.action == "check":
        print(check(load(args.file), *args.at))
    else:
        print(not_black(load(args.file), *args.at))


if __name__ == "__main__":
    main()
