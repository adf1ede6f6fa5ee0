#!/usr/bin/env python3
"""Draws the player skins from a character's default frames.

    scripts/skins.py hero fighter

For each animation set SET it reads assets/anims/SET.json and the frames it names
(for example assets/sprites/hero_run_1.svg), and writes for each skin a complete
animation set assets/anims/SET_SKIN.json with frames of its own, named with the skin
after the frame's first word (hero_SKIN_run_1.svg); sets that share frames share
their skinned frames too. A skinned frame gets a new
palette, the cap swapped for the skin's own headwear and an accessory on the face
or body. The default frames must keep the hero's drawing conventions (the body
circle at (64, 80) r 38, the face group, the cap drawn as one block), which every
frame drawn from the hero's sheet does. Run it again after changing a default frame.
"""

import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ANIMS = ROOT / "assets" / "anims"
SPRITES = ROOT / "assets" / "sprites"
LINE = 'stroke="#2b2140" stroke-width="3.5" stroke-linejoin="round" stroke-linecap="round"'
THIN = 'stroke="#2b2140" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"'

# The default palette, as the hero's frames write it.
BODY, BELLY, SHADE, SHOE, SHOE_LIGHT = "#ffc94d", "#fff1c4", "#e9a93a", "#6b4226", "#8d5a36"

# The cap, from its dome to its badge: replaced by each skin's headwear.
CAP = re.compile(r'<path d="M27 64 C27 26 101 24 101 60 Z".*?<circle cx="70" cy="48" r="3" fill="#ffc94d"/>', re.S)
# The last line of the face group: accessories of the face are drawn after it.
FACE_END = '<circle cx="101" cy="86" r="4.5" fill="#ff8fa3" fill-opacity="0.6"/>'
# The body's shading line: accessories of the body are drawn after it (under the face).
BODY_END = re.compile(r'(<path d="M34 96 Q44 114 64 117"[^>]*/>)')

SKINS = {
    # Frost: ice blue, a striped beanie with a bobble, a red scarf.
    "frost": dict(
        palette=("#9fd8ff", "#f2fbff", "#5ab8ff", "#35507a", "#56749e"),
        hat=f'''<path d="M28 62 C26 22 102 22 100 60 Z" fill="#ffffff" {LINE}/>
<path d="M33 44 C50 36 80 36 97 44 L99 54 C80 46 50 46 30 54 Z" fill="#3a86ff"/>
<path d="M42 30 C56 24 74 24 88 30 L92 36 C74 30 56 30 38 36 Z" fill="#3a86ff"/>
<path d="M28 62 C26 22 102 22 100 60 Z" fill="none" {LINE}/>
<rect x="24" y="56" width="80" height="14" rx="7" fill="#cfe6ff" {LINE}/>
<circle cx="64" cy="20" r="10" fill="#ffffff" {LINE}/>''',
        body=f'''<path d="M31 99 Q64 112 97 99 L95 108 Q64 121 33 108 Z" fill="#e5484d" {LINE}/>
<path d="M40 104 L46 124 L56 122 L52 106 Z" fill="#e5484d" {LINE}/>
<path d="M44 110 L53 109 M46 116 L55 115" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>''',
        face="",
    ),
    # Pirate: sun-tanned orange, a spotted bandana knotted at the back, an eye patch.
    "pirate": dict(
        palette=("#ffa45c", "#ffe3c4", "#d9782b", "#2b2140", "#4a4560"),
        hat=f'''<path d="M26 64 C24 28 102 26 102 62 Q64 52 26 64 Z" fill="#e5484d" {LINE}/>
<circle cx="46" cy="44" r="4" fill="#ffffff"/><circle cx="66" cy="36" r="4" fill="#ffffff"/>
<circle cx="86" cy="44" r="4" fill="#ffffff"/><circle cx="60" cy="52" r="3" fill="#ffffff"/>
<path d="M30 56 Q14 56 8 66 Q18 70 28 64 Z" fill="#c9304f" {LINE}/>
<path d="M30 60 Q18 72 16 84 Q26 80 32 66 Z" fill="#c9304f" {LINE}/>''',
        body="",
        face=f'''<path d="M62 58 L104 80" fill="none" stroke="#2b2140" stroke-width="3" stroke-linecap="round"/>
<ellipse cx="92" cy="72" rx="10" ry="11" fill="#2b2140" {THIN}/>
<path d="M88 66 Q92 64 96 67" fill="none" stroke="#6b6580" stroke-width="2" stroke-linecap="round"/>
<circle cx="36" cy="84" r="4.5" fill="none" stroke="#ffc93c" stroke-width="3"/>''',
    ),
    # Royal: lavender, a golden crown with jewels, a curled moustache.
    "royal": dict(
        palette=("#c9a3ff", "#f5edff", "#9a6ad8", "#8a1c3c", "#b03a5a"),
        hat=f'''<polygon points="32,58 28,22 46,38 64,14 82,38 100,22 96,58" fill="#ffc93c" {LINE}/>
<rect x="30" y="50" width="68" height="12" rx="3" fill="#f0a818" {LINE}/>
<circle cx="64" cy="30" r="5" fill="#e5484d" {THIN}/>
<circle cx="46" cy="56" r="3.5" fill="#3a86ff"/><circle cx="64" cy="56" r="3.5" fill="#2fbf71"/><circle cx="82" cy="56" r="3.5" fill="#3a86ff"/>
<circle cx="28" cy="22" r="3.5" fill="#ffe27a" {THIN}/><circle cx="100" cy="22" r="3.5" fill="#ffe27a" {THIN}/>''',
        body=f'''<path d="M30 104 Q64 124 98 104 L92 116 Q64 130 36 116 Z" fill="#ffffff" {THIN}/>
<circle cx="46" cy="112" r="2" fill="#2b2140"/><circle cx="64" cy="117" r="2" fill="#2b2140"/><circle cx="82" cy="112" r="2" fill="#2b2140"/>''',
        face=f'''<path d="M88 85 Q80 78 72 84 Q68 88 71 91 M88 85 Q96 78 104 84 Q108 88 105 91" fill="none" stroke="#6b3a1e" stroke-width="4.5" stroke-linecap="round"/>''',
    ),
    # Robot: steel grey, a helmet with an antenna light, a glowing visor, bolts.
    "robot": dict(
        palette=("#b8c4d0", "#e4ebf2", "#7d8c9c", "#4a5566", "#6a7788"),
        hat=f'''<path d="M26 64 C24 24 104 24 102 64 Z" fill="#8796a6" {LINE}/>
<path d="M36 48 C42 34 60 30 76 32" fill="none" stroke="#d6dee6" stroke-width="4" stroke-linecap="round"/>
<rect x="24" y="58" width="80" height="10" rx="4" fill="#5d6b7a" {LINE}/>
<path d="M64 30 L64 12" fill="none" stroke="#2b2140" stroke-width="4" stroke-linecap="round"/>
<circle cx="64" cy="10" r="6" fill="#e5484d" {THIN}/>
<circle cx="38" cy="62" r="2.5" fill="#2b2140"/><circle cx="90" cy="62" r="2.5" fill="#2b2140"/>''',
        body=f'''<rect x="48" y="96" width="30" height="14" rx="4" fill="#5d6b7a" {THIN}/>
<circle cx="56" cy="103" r="3" fill="#4cc26a"/><circle cx="66" cy="103" r="3" fill="#ffc93c"/>''',
        face=f'''<rect x="60" y="62" width="46" height="20" rx="10" fill="#35e0ff" fill-opacity="0.85" {THIN}/>
<path d="M66 68 L76 68" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>''',
    ),
    # Wizard: leaf green, a tall starry hat with a bent tip, a long white beard.
    "wizard": dict(
        palette=("#7bd389", "#e2f7c8", "#4a9a5a", "#5a3a8a", "#7a5aaa"),
        hat=f'''<path d="M34 58 L60 6 Q70 0 80 8 Q74 10 70 14 L96 58 Z" fill="#6a3fc8" {LINE}/>
<path d="M16 64 Q64 46 112 62 Q64 74 16 64 Z" fill="#4a2a9a" {LINE}/>
<polygon points="60,30 62.5,36 69,36.5 64,40.5 65.5,47 60,43.5 54.5,47 56,40.5 51,36.5 57.5,36" fill="#ffc93c"/>
<circle cx="78" cy="46" r="3" fill="#ffe27a"/><circle cx="48" cy="52" r="2.5" fill="#ffe27a"/>''',
        body="",
        face=f'''<path d="M70 90 Q74 100 78 94 Q82 118 90 122 Q98 118 100 96 Q104 100 106 90 Q88 96 70 90 Z" fill="#ffffff" {THIN}/>
<path d="M84 100 L86 112 M92 100 L93 110" fill="none" stroke="#c8c4d8" stroke-width="2.5" stroke-linecap="round"/>''',
    ),
}

NAMES = {"frost": "Frost", "pirate": "Pirate", "royal": "Royal", "robot": "Robot", "wizard": "Wizard"}


def dress(svg: str, skin: dict) -> str:
    body, belly, shade, shoe, shoe_light = skin["palette"]
    # The cap's badge is drawn in the body colour: swap the cap out first.
    svg, caps = CAP.subn(skin["hat"], svg)
    if caps != 1:
        raise SystemExit("a frame without exactly one cap block")
    for old, new in ((BODY, body), (BELLY, belly), (SHADE, shade), (SHOE_LIGHT, shoe_light), (SHOE, shoe)):
        svg = svg.replace(f'fill="{old}"', f'fill="{new}"').replace(f'stroke="{old}"', f'stroke="{new}"')
    if skin["body"]:
        svg, n = BODY_END.subn(lambda m: m.group(1) + "\n" + skin["body"], svg)
        if n != 1:
            raise SystemExit("a frame without the body's shading line")
    if skin["face"]:
        if svg.count(FACE_END) != 1:
            raise SystemExit("a frame without the face group's last cheek")
        svg = svg.replace(FACE_END, FACE_END + "\n" + skin["face"])
    return svg


def main(whos):
    for who in whos:
        base = json.loads((ANIMS / f"{who}.json").read_text())
        frames = sorted({f for state in base["states"].values() for f in state["frames"]})
        for skin_id, skin in SKINS.items():
            renamed = {f: f.replace("_", f"_{skin_id}_", 1) for f in frames}
            for old, new in renamed.items():
                svg = (SPRITES / f"{old}.svg").read_text()
                (SPRITES / f"{new}.svg").write_text(dress(svg, skin))
            anim = json.loads(json.dumps(base))
            for state in anim["states"].values():
                state["frames"] = [renamed[f] for f in state["frames"]]
            (ANIMS / f"{who}_{skin_id}.json").write_text(json.dumps(anim, indent=2) + "\n")
            print(f"{who}_{skin_id}: {len(renamed)} frames")


if __name__ == "__main__":
    main(sys.argv[1:] or ["hero", "fighter"])
