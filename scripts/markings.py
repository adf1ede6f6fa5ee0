#!/usr/bin/env python3
"""Draws the markings that tell the bought enemy colours from the normal looks
without relying on colour: stripes on the blue T-Rex, a zigzag band on the orange
one, tail and neck bands on the green dragon, spots on the red one.

    scripts/markings.py

Rewrites the coloured frames in assets/sprites/ in place; running it again replaces
the markings it drew before (they sit in a group of their own).
"""

import re
from pathlib import Path

SPRITES = Path(__file__).resolve().parent.parent / "assets" / "sprites"
OUT = 'stroke="#2b2140" stroke-linejoin="round" stroke-linecap="round"'

TREX_ANCHOR = '<circle cx="54" cy="66" r="3.5"'
DRAGON_ANCHOR = '<path d="M122 62 Q140 44 150 40'

MARKINGS = {
    "trex_blue": (TREX_ANCHOR, f'''<path d="M54 40 Q60 50 52 62 M68 36 Q74 47 66 59 M82 36 Q88 46 81 56" fill="none" stroke="#17306e" stroke-width="6" stroke-linecap="round"/>
<path d="M22 44 Q26 50 22 56 M34 50 Q38 56 34 62" fill="none" stroke="#17306e" stroke-width="4" stroke-linecap="round"/>'''),
    "trex_orange": (TREX_ANCHOR, f'''<path d="M44 64 L54 50 L62 60 L72 46 L80 56 L90 44" fill="none" {OUT} stroke-width="10"/>
<path d="M44 64 L54 50 L62 60 L72 46 L80 56 L90 44" fill="none" stroke="#fff3c4" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"/>'''),
    "dragon_green": (DRAGON_ANCHOR, f'''<path d="M56 66 L58 80 M42 68 L42 82 M28 64 L26 78" fill="none" stroke="#14502a" stroke-width="5" stroke-linecap="round"/>
<path d="M128 56 L140 68 M136 48 L148 58" fill="none" stroke="#14502a" stroke-width="5" stroke-linecap="round"/>'''),
    "dragon_red": (DRAGON_ANCHOR, f'''<circle cx="56" cy="73" r="4" fill="#fff1d6" {OUT} stroke-width="2"/>
<circle cx="41" cy="75" r="4" fill="#fff1d6" {OUT} stroke-width="2"/>
<circle cx="27" cy="71" r="3.5" fill="#fff1d6" {OUT} stroke-width="2"/>
<circle cx="112" cy="72" r="4" fill="#fff1d6" {OUT} stroke-width="2"/>
<circle cx="126" cy="66" r="3.5" fill="#fff1d6" {OUT} stroke-width="2"/>'''),
}

GROUP = re.compile(r'\n<g id="markings">.*?</g><!-- markings -->', re.S)


def mark(path: Path, anchor: str, drawing: str):
    svg = GROUP.sub("", path.read_text())
    lines = svg.split("\n")
    at = [i for i, line in enumerate(lines) if line.startswith(anchor)]
    if len(at) != 1:
        raise SystemExit(f"{path.name}: expected one line starting with {anchor!r}")
    # The dragon's markings go after its neck so that the head covers their ends; the
    # T-Rex's after its spots, under the back spikes.
    lines.insert(at[0] + 1, f'<g id="markings">\n{drawing}\n</g><!-- markings -->')
    path.write_text("\n".join(lines))


def main():
    for prefix, (anchor, drawing) in MARKINGS.items():
        for path in sorted(SPRITES.glob(f"{prefix}_*.svg")):
            mark(path, anchor, drawing)
            print(path.name)


if __name__ == "__main__":
    main()
