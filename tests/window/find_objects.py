#!/usr/bin/env python3
"""Finds the ball and the paddle on a screenshot of the game window.

ball: the best square of the cyan ball's colour, printed as "percent x y" in back-buffer pixels.
paddle: the longest run of the small paddle's orange in the given rows, printed as "length x".
Regions are in back-buffer pixels; --origin and --scale map them onto the screenshot.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the tests
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "window"))
from screenshot import load  # noqa: E402


def cyan(p):
    # The ball's blue-green, drawn translucent over a dark field.
    r, g, b = p
    return b >= 70 and g >= 0.5 * b and r <= 0.55 * b


def orange(p):
    r, g, b = p
    return r >= 110 and g <= 0.65 * r and b <= 0.45 * r


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["ball", "paddle"])
    parser.add_argument("shot")
    parser.add_argument("--origin", type=lambda s: tuple(int(v) for v in s.split(",")), required=True)
    parser.add_argument("--scale", type=lambda s: tuple(float(v) for v in s.split(",")), default=(1.0, 1.0))
    parser.add_argument("--y", type=int, default=0)
    parser.add_argument("--h", type=int, default=592)
    parser.add_argument("--w", type=int, default=800)
    parser.add_argument("--block", type=int, default=10)
    args = parser.parse_args()
    width, height, pixels = load(args.shot)
    (ox, oy), (sx, sy) = args.origin, args.scale

    def pixel(bx, by):
        x, y = int(ox + bx * sx), int(oy + by * sy)
        if not (0 <= x < width and 0 <= y < height):
            return (0, 0, 0)
        i = 3 * (y * width + x)
        return pixels[i], pixels[i + 1], pixels[i + 2]

    if args.what == "paddle":
        best, where = 0, -1
        for by in range(args.y, args.y + args.h):
            length = 0
            for bx in range(args.w):
                length = length + 1 if orange(pixel(bx, by)) else 0
                if length > best:
                    best, where = length, bx - length + 1
        print(best, where)
        return 0

    n = args.block
    rows = [[cyan(pixel(bx, by)) for bx in range(args.w)] for by in range(args.y, args.y + args.h)]
    table = [[0] * (args.w + 1) for _ in range(len(rows) + 1)]
    for y, row in enumerate(rows):
        for x, value in enumerate(row):
            table[y + 1][x + 1] = value + table[y][x + 1] + table[y + 1][x] - table[y][x]
    best, where = 0, (0, 0)
    for y in range(n, len(rows) + 1):
        for x in range(n, args.w + 1):
            count = table[y][x] - table[y - n][x] - table[y][x - n] + table[y - n][x - n]
            if count > best:
                best, where = count, (x - n, y - n + args.y)
    print(f"{best * 100 // (n * n)} {where[0]} {where[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
