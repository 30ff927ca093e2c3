#!/usr/bin/env python3
"""Prints the colours of the stars in a screenshot of the game, one hexadecimal RRGGBB a line.

A star is a small patch of one exact colour with black all round it (its sprite is a 2 x 2 dot
in a 6 x 6 black square); anti-aliased text and the shaded ball never make such a patch.
Usage: star_colours.py SHOT --origin X,Y --size W,H (the game's client area in the screenshot).
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing is written beside the tests
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "window"))
from screenshot import load  # noqa: E402

MAX_PATCH = 64  # pixels: a 2 x 2 dot stretched up to four times each way


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("shot")
    parser.add_argument("--origin", type=lambda s: tuple(int(v) for v in s.split(",")), required=True)
    parser.add_argument("--size", type=lambda s: tuple(int(v) for v in s.split(",")), required=True)
    args = parser.parse_args()
    width, height, pixels = load(args.shot)
    x0, y0 = args.origin
    x1, y1 = min(width, x0 + args.size[0]), min(height, y0 + args.size[1])

    def colour(x, y):
        if x < x0 or y < y0 or x >= x1 or y >= y1:
            return (0, 0, 0)
        i = 3 * (y * width + x)
        return (pixels[i], pixels[i + 1], pixels[i + 2])

    seen = set()
    found = set()
    for y in range(y0, y1):
        for x in range(x0, x1):
            c = colour(x, y)
            if c == (0, 0, 0) or (x, y) in seen:
                continue
            # The patch of this exact colour, and whether only black borders it.
            patch, stack, isolated = set(), [(x, y)], True
            while stack and len(patch) <= MAX_PATCH:
                px, py = stack.pop()
                if (px, py) in patch:
                    continue
                patch.add((px, py))
                for nx in range(px - 1, px + 2):
                    for ny in range(py - 1, py + 2):
                        n = colour(nx, ny)
                        if n == c:
                            stack.append((nx, ny))
                        elif n != (0, 0, 0):
                            isolated = False
            seen |= patch
            if isolated and 2 <= len(patch) <= MAX_PATCH:
                found.add("%02x%02x%02x" % c)
    for c in sorted(found):
        print(c)


if __name__ == "__main__":
    sys.exit(main())
