#!/usr/bin/env python3
"""Looks at a screenshot of the game window for what a player should see there.

Regions are given in back-buffer pixels of the game; --origin and --scale map them onto the
screenshot (the window's client area starts at the origin and shows the buffer stretched).
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the tests
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "window"))
from screenshot import load  # noqa: E402


def region(args, image):
    width, height, pixels = image
    ox, oy = args.origin
    sx, sy = args.scale
    x0, y0 = int(ox + args.x * sx), int(oy + args.y * sy)
    x1, y1 = int(ox + (args.x + args.w) * sx), int(oy + (args.y + args.h) * sy)
    rows = []
    for y in range(max(0, y0), min(height, y1)):
        row = []
        for x in range(max(0, x0), min(width, x1)):
            i = 3 * (y * width + x)
            row.append((pixels[i], pixels[i + 1], pixels[i + 2]))
        rows.append(row)
    return rows


def near(pixel, colour, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def gold(pixel):
    # The gold ball's hue from its shadow side to its lit side (its white gloss aside).
    r, g, b = pixel
    return r >= 60 and 0.45 * r <= g <= 0.95 * r and b <= 0.6 * g


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=["colour", "lit", "run", "gold-block"])
    parser.add_argument("shot")
    parser.add_argument("--origin", type=lambda s: tuple(int(v) for v in s.split(",")), required=True)
    parser.add_argument("--scale", type=lambda s: tuple(float(v) for v in s.split(",")), default=(1.0, 1.0))
    parser.add_argument("--x", type=int, default=0)
    parser.add_argument("--y", type=int, default=0)
    parser.add_argument("--w", type=int, default=800)
    parser.add_argument("--h", type=int, default=592)
    parser.add_argument("--colour", type=lambda s: tuple(int(v) for v in s.split(",")))
    parser.add_argument("--tolerance", type=int, default=40)
    parser.add_argument("--block", type=int, default=12)
    parser.add_argument("--threshold", type=int, default=90, help="lit: the sum of a pixel's channels above this")
    args = parser.parse_args()
    rows = region(args, load(args.shot))

    if args.check == "colour":
        print(sum(near(p, args.colour, args.tolerance) for row in rows for p in row))
    elif args.check == "lit":
        print(sum(sum(p) > args.threshold for row in rows for p in row))
    elif args.check == "run":
        # The longest horizontal run of lit pixels: the paddle's bar is far wider than a star or an atom.
        best = 0
        for row in rows:
            length = 0
            for p in row:
                length = length + 1 if sum(p) > 90 else 0
                best = max(best, length)
        print(best)
    else:
        # The best square of gold pixels: a bouncing ball fills most of one, text never does.
        n = max(1, int(args.block * args.scale[0]))
        height, width = len(rows), len(rows[0]) if rows else 0
        table = [[0] * (width + 1) for _ in range(height + 1)]
        for y in range(height):
            for x in range(width):
                table[y + 1][x + 1] = gold(rows[y][x]) + table[y][x + 1] + table[y + 1][x] - table[y][x]
        best, where = 0, (0, 0)
        for y in range(n, height + 1):
            for x in range(n, width + 1):
                count = table[y][x] - table[y - n][x] - table[y][x - n] + table[y - n][x - n]
                if count > best:
                    best, where = count, (x - n, y - n)
        print(f"{best * 100 // (n * n)} {where[0]} {where[1]}")


if __name__ == "__main__":
    sys.exit(main())
