#!/usr/bin/env python3
"""Cuts the page's fonts down to the characters the game can show, for scripts/build-web.sh.

    web-fonts.py OUT_DIR FONT...

Each FONT is written to OUT_DIR under its own file name, keeping only:
- every character of the game's texts: the strings of the content files (assets/**/*.json) and the
  characters of the sources (src/, app/), where the country names, the names of the other
  players and the built-in texts live;
- the characters a player types into a name field on a phone with a Latin keyboard (ASCII, Latin-1,
  Latin Extended-A and the usual punctuation);
- for the icon font, the icons the game names (src/platform/ui/IconGlyphs.cpp).
- for the symbols font (the fallback for emoji and signs the text fonts lack), the blocks of
  arrows, signs, shapes, dingbats and emoji: the page does not carry it, but fetches it the first
  time a character needs it (scripts/build-web.sh serves it in fonts/).
"""
import json
import logging
import pathlib
import re
import sys

from fontTools import subset

ROOT = pathlib.Path(__file__).resolve().parent.parent
ICON_FONT = "fontawesome-webfont.ttf"
SYMBOLS_FONT = "Symbola_hint.ttf"
# Arrows, technical signs, enclosed numbers, shapes, signs and dingbats, more arrows, then the emoji
# blocks, and the few emoji that live elsewhere.
SYMBOL_RANGES = [(0x2190, 0x21FF), (0x2300, 0x23FF), (0x2460, 0x24FF), (0x25A0, 0x27BF), (0x2B00, 0x2BFF),
                 (0x1F000, 0x1FAFF)]
SYMBOL_SINGLES = [0x203C, 0x2049, 0x2122, 0x2139, 0x3030, 0x303D, 0x3297, 0x3299]
# What a phone's Latin keyboard types, beyond the game's own texts.
TYPED_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC)]


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings_of(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_of(item)


def text_characters():
    chars = set()
    for first, last in TYPED_RANGES:
        chars.update(range(first, last + 1))
    for path in (ROOT / "assets").rglob("*.json"):
        try:
            content = json.loads(path.read_text(encoding="utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            sys.exit(f"web-fonts: {path}: not readable JSON ({error})")
        for text in strings_of(content):
            chars.update(ord(c) for c in text)
    for folder in ("src", "app"):
        for path in (ROOT / folder).rglob("*"):
            if path.suffix in (".cpp", ".h"):
                chars.update(ord(c) for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return chars


def icon_characters():
    source = (ROOT / "src/platform/ui/IconGlyphs.cpp").read_text(encoding="utf-8")
    icons = {int(code, 16) for code in re.findall(r"0x(F[0-9A-Fa-f]{3})\b", source)}
    if not icons:
        sys.exit("web-fonts: no icons found in src/platform/ui/IconGlyphs.cpp")
    return icons


def symbol_characters():
    chars = set(SYMBOL_SINGLES)
    for first, last in SYMBOL_RANGES:
        chars.update(range(first, last + 1))
    return chars


def cut(font_path, out_dir, chars):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False  # the game rasterises its own distance fields; hints are never read
    font = subset.load_font(str(font_path), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(chars))
    subsetter.subset(font)
    out = out_dir / font_path.name
    subset.save_font(font, str(out), options)
    return out


def main():
    # Tables it cannot cut (a font editor's timestamp) are dropped with a warning each: harmless.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out_dir = pathlib.Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    texts = text_characters()
    for name in sys.argv[2:]:
        path = pathlib.Path(name)
        if not path.is_file():
            sys.exit(f"web-fonts: {path}: no such font (is its package installed?)")
        if path.name == ICON_FONT:
            chars = icon_characters()
        elif path.name == SYMBOLS_FONT:
            chars = symbol_characters()
        else:
            chars = texts
        out = cut(path, out_dir, chars)
        print(f"{path.name}: {path.stat().st_size} -> {out.stat().st_size} bytes")


if __name__ == "__main__":
    main()
