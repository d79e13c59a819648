"""Cuts the shipped fonts down to the characters our texts use.

Reads every language file under data/Localization, gathers the characters each font has to
draw and writes one small font per script into data/Font. Run it again whenever the texts
change (cmake --build <dir> --target fontsubset, or python3 tools/fontsubset/fontsubset.py).

Needs Debian's fonts-noto-core, fonts-noto-cjk and fonttools (pyftsubset).
"""
import argparse
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

NOTO_CORE = "/usr/share/fonts/truetype/noto"
NOTO_CJK = "/usr/share/fonts/opentype/noto"

# Characters any text may hold besides the language files: numbers, unit letters, "Lv.", "x",
# "+", "!!", "/", ":" and the like that the game writes itself, plus a few typographic marks.
ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F)) + "\u00A0\u00B7\u2013\u2014\u2018\u2019\u201C\u201D\u2026\u00D7"

# (output file, source font, face number in a collection, languages whose texts it draws).
# Latin and Cyrillic come from Noto Sans for every language; each CJK face and the Thai face
# only need their own language (their Latin letters fall back to Noto Sans at run time).
FONTS = [
    ("NotoSans-Subset.ttf", f"{NOTO_CORE}/NotoSans-Bold.ttf", None, "latin"),
    ("NotoSansThai-Subset.ttf", f"{NOTO_CORE}/NotoSansThai-Bold.ttf", None, ["th"]),
    ("NotoSansCJKjp-Subset.otf", f"{NOTO_CJK}/NotoSansCJK-Bold.ttc", 0, ["ja"]),
    ("NotoSansCJKkr-Subset.otf", f"{NOTO_CJK}/NotoSansCJK-Bold.ttc", 1, ["ko"]),
    ("NotoSansCJKsc-Subset.otf", f"{NOTO_CJK}/NotoSansCJK-Bold.ttc", 2, ["zh-Hans"]),
    ("NotoSansCJKtc-Subset.otf", f"{NOTO_CJK}/NotoSansCJK-Bold.ttc", 3, ["zh-Hant"]),
]


def language_texts(loc_dir):
    texts = {}
    for name in sorted(os.listdir(loc_dir)):
        if not (name.startswith("sandreach_lang_") and name.endswith(".xml")):
            continue
        code = name[len("sandreach_lang_"):-len(".xml")]
        root = ET.parse(os.path.join(loc_dir, name)).getroot()
        texts[code] = "".join((e.text or "") for group in root for e in group)
    return texts


def is_latin_or_cyrillic(ch):
    c = ord(ch)
    return c < 0x2E80 and not (0x0E00 <= c <= 0x0E7F) and not (0x1100 <= c <= 0x11FF)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.normpath(os.path.join(here, "..", ".."))
    ap = argparse.ArgumentParser()
    ap.add_argument("--data", default=os.path.join(repo, "data"))
    args = ap.parse_args()
    texts = language_texts(os.path.join(args.data, "Localization"))
    if not texts:
        sys.exit("no language files found")
    tool = shutil.which("pyftsubset")
    cmd_base = [tool] if tool else ["/usr/bin/python3", "-m", "fontTools.subset"]
    out_dir = os.path.join(args.data, "Font")
    os.makedirs(out_dir, exist_ok=True)
    for out, src, face, langs in FONTS:
        if langs == "latin":
            chars = {ch for t in texts.values() for ch in t if is_latin_or_cyrillic(ch)}
        else:
            chars = {ch for lang in langs for ch in texts.get(lang, "")}
        if "th" in langs:
            # The shaper splits some Thai letters (sara am into nikhahit + sara aa) into glyphs
            # the texts never name; keep the whole block, it is small.
            chars |= {chr(c) for c in range(0x0E01, 0x0E5C)}
        chars |= set(ALWAYS)
        chars.discard("\n")
        text_file = os.path.join(out_dir, out + ".chars.tmp")
        with open(text_file, "w", encoding="utf-8") as f:
            f.write("".join(sorted(chars)))
        cmd = cmd_base + [src, f"--text-file={text_file}", f"--output-file={os.path.join(out_dir, out)}",
                          "--no-hinting",
                          "--name-IDs=*", "--notdef-outline", "--drop-tables+=DSIG"]
        if face is not None:
            cmd.append(f"--font-number={face}")
        subprocess.run(cmd, check=True)
        os.remove(text_file)
        print(f"{out}: {len(chars)} characters, {os.path.getsize(os.path.join(out_dir, out))} bytes")


if __name__ == "__main__":
    main()
