#!/usr/bin/env python3
"""The layer rule, checked on every #include "..." of the source tree.

  engine/                   includes only engine/ (and outside libraries)
  core/, the record layer   include only engine/, core/ and the record layer
  of player/                (player/record_layer.txt names its files)
  the game module           game/ world/ animals/ quests/ shop/ ui/ and the rest of player/:
                            may include anything

Usage: check_layers.py [ROOT]   exit 0 when the rule holds, 1 with one line per breach.
       check_layers.py --self-test   checks that a tree with breaches is refused.
"""
import fnmatch
import os
import re
import sys
import tempfile

GAME_FOLDERS = ("game", "world", "animals", "quests", "shop", "ui")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl")


def record_patterns(root):
    path = os.path.join(root, "player", "record_layer.txt")
    with open(path, encoding="utf-8") as f:
        return [l.strip() for l in f if l.strip() and not l.lstrip().startswith("#")]


def layer_of(rel, patterns):
    """0 engine, 1 core and the record layer, 2 the game module, None outside the layers."""
    parts = rel.split("/")
    top = parts[0]
    if top == "engine":
        return 0
    if top == "core":
        return 1
    if top == "player":
        stem = os.path.splitext(parts[-1])[0]
        if len(parts) == 2 and any(fnmatch.fnmatchcase(stem, p) for p in patterns):
            return 1
        return 2
    if top in GAME_FOLDERS:
        return 2
    return None


def check(root):
    patterns = record_patterns(root)
    names = {0: "engine", 1: "core/record", 2: "game module"}
    breaches = []
    for top in ("engine", "core", "player") + GAME_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                mine = layer_of(rel, patterns)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    inc = m.group(1)
                    theirs = layer_of(inc, patterns)
                    if mine is not None and theirs is not None and theirs > mine:
                        line = text.count("\n", 0, m.start()) + 1
                        breaches.append(f"{rel}:{line}: {names[mine]} file includes {names[theirs]} \"{inc}\"")
    return breaches


def self_test():
    with tempfile.TemporaryDirectory() as root:
        def write(rel, text):
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        write("player/record_layer.txt", "# record\nUserData\nNrbf*\n")
        write("engine/A.h", '#include "engine/B.h"\n#include "core/Ulimf.h"\n')
        write("engine/render/R.cpp", '#include "ui/Hud.h"\n')
        write("core/C.cpp", '#include "engine/A.h"\n#include "player/UserData.h"\n#include "quests/Q.h"\n')
        write("player/UserData.cpp", '#include "player/NrbfReader.h"\n#include "player/DormantManager.h"\n')
        write("player/DormantManager.cpp", '#include "world/V.h"\n#include "player/UserData.h"\n')
        write("game/G.cpp", '#include "player/DormantManager.h"\n#include "engine/A.h"\n')
        found = check(root)
        expected = [
            'engine/A.h:2: engine file includes core/record "core/Ulimf.h"',
            'engine/render/R.cpp:1: engine file includes game module "ui/Hud.h"',
            'core/C.cpp:3: core/record file includes game module "quests/Q.h"',
            'player/UserData.cpp:2: core/record file includes game module "player/DormantManager.h"',
        ]
        if sorted(found) != sorted(expected):
            print("self-test failed; found:\n  " + "\n  ".join(found))
            return 1
    print("layer check self-test: the four breaches were found and nothing else")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    breaches = check(root)
    for b in breaches:
        print(b)
    if breaches:
        print(f"{len(breaches)} include(s) break the layer rule (docs/architecture.md)")
        return 1
    print("layer rule holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
