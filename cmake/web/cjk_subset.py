#!/usr/bin/python3
"""Cuts the CJK faces down to the letters the game's own texts use, for the page: the whole collections are
40 MB, the game's Chinese, Japanese and Korean texts need a few hundred letters. Each output is a collection
holding the one face the game draws with (face 0), so it stands in for the installed file at the same path.

Usage: cjk_subset.py OUT_DIR TEXT_ROOT... -- FONT...   (writes OUT_DIR/<font's file name>)"""
import os
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = {".cpp", ".h"}
# Han, kana, Hangul, CJK punctuation and full-width forms: the letters these faces are packed for.
CJK_RANGES = [(0x1100, 0x11FF), (0x2E80, 0x9FFF), (0xA960, 0xA97F), (0xAC00, 0xD7FF), (0xF900, 0xFAFF),
              (0xFE30, 0xFE4F), (0xFF00, 0xFFEF), (0x20000, 0x3FFFF)]


def is_cjk(cp):
    return any(lo <= cp <= hi for lo, hi in CJK_RANGES)


def letters(roots):
    """Printable ASCII (numbers and Latin words sit inside CJK texts) and every other letter in the texts."""
    found = set(range(0x20, 0x7F))
    for root in roots:
        for p in sorted(pathlib.Path(root).rglob("*")):
            if p.suffix in TEXT_SUFFIXES and p.is_file():
                found.update(ord(c) for c in p.read_text(encoding="utf-8") if ord(c) > 0x7F)
    return found


def main(argv):
    split = argv.index("--")
    out_dir, roots, fonts = argv[1], argv[2:split], argv[split + 1:]
    wanted = letters(roots)
    os.makedirs(out_dir, exist_ok=True)
    for path in fonts:
        face = TTFont(path, fontNumber=0)
        cmap = set(face.getBestCmap())
        missing = sorted(c for c in wanted - cmap if is_cjk(c))
        if missing:
            print(f"{path} has no letter for " + " ".join(f"U+{c:04X}" for c in missing), file=sys.stderr)
            return 1
        options = subset.Options()
        options.name_IDs = ["*"]  # keep the family names: the face still says what it is
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=wanted & cmap)
        subsetter.subset(face)
        collection = TTCollection()
        collection.fonts = [face]
        out = os.path.join(out_dir, os.path.basename(path))
        collection.save(out + ".tmp")
        os.replace(out + ".tmp", out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
