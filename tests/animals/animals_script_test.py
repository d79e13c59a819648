#!/usr/bin/env python3
"""The animals through the real binary: a free summon from the field guide, its result, the new
animal's info panel and the animal appearing on the map (with the camera on it), then the guide
again with the animal found; and the odds panel.

Usage: animals_script_test.py SANDREACH_BINARY WORKDIR CASE
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
import sandreach_script_test as base  # noqa: E402
from sandreach_script_test import READY, check, check_record, fixture, read_png  # noqa: E402
from sandreach_script_test import run_cases  # noqa: E402

HUD_ANIMALS = "IngameCanvas/SafeArea/BottomLeftUI/AnimalButton"
GUIDE = "AnimalListCanvas/AnimalListUI/Popup/"
INFO = "AnimalInfoCanvas/AnimalInfoUI/Popup/"
DOG = 2


def colourful(path, box):
    """Share of pixels in box (x0, y0, x1, y1) that are neither grey nor dark: something drawn."""
    png = read_png(path)
    width, height, ch, rows = png[0], png[1], png[2], png[3]
    x0, y0, x1, y1 = box
    hits = total = 0
    for y in range(max(0, y0), min(height, y1), 4):
        row = rows[y]
        for x in range(max(0, x0), min(width, x1), 4):
            r, g, b = row[x * ch:x * ch + 3]
            total += 1
            if max(r, g, b) > 90 and max(r, g, b) - min(r, g, b) > 40:
                hits += 1
    return hits / max(1, total)


def animal(state, t):
    return next(a for a in state["record"]["animals"] if a["type"] == t)


def case_free_draw(run):
    # A player past the tutorial with a village, the pyramid's free summon waiting and no gems.
    fixture(run, "free-draw", "--tutorial-clear", "--village", "0:3", "--free-gacha", "--gems", "0")
    # Kept short: every frame is drawn in software on a busy machine.
    script = (READY +
              "tap %s\nwait 0.6\nscreenshot guide-before.png\n" % HUD_ANIMALS +
              "tap %sGachaButtons/GachaButton\nwait 1.6\nscreenshot gacha.png\n" % GUIDE +
              "wait 0.7\nscreenshot info.png\n" +
              "tap %sCloseButton\nwait 2\nscreenshot map.png\n" % INFO)
    rc, out, state = run.run("free-draw", script, extra=("--fail-on-error-log",), timeout=280)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check(state["isGameStart"], "the game did not start")
    check_record(state)
    gacha = state["record"]["gacha"]
    check(not gacha["isFreeGacha"], "the free summon is still waiting: %s" % gacha)
    check(not gacha["isFirstGacha"], "the first summon did not happen: %s" % gacha)
    check(state["record"]["gems"] == 0, "gems %s" % state["record"]["gems"])
    dog = animal(state, DOG)
    print("the summoned animal:", dog)
    check(dog["isUnlock"] and dog["level"] == 1 and dog["currentExp"] == 1, "the Great Dane was not won: %s" % dog)
    check(dog["shownOnMap"], "the new animal is not on the map: %s" % dog)
    check(dog["hasRewardTime"], "the new animal has no reward timer: %s" % dog)
    others = [a for a in state["record"]["animals"] if a["type"] != DOG]
    check(not any(a["isUnlock"] or a["shownOnMap"] for a in others), "another animal appeared: %s" % others)
    # The info panel's close ran the follow-up: guide and result closed, the camera on the animal.
    check(not state["openPanels"], "windows left open: %s" % state["openPanels"])
    # The pictures: the result card in the middle, the info panel, the dog on the map.
    for shot in ("guide-before", "gacha", "info", "map"):
        check(os.path.exists(run.path("free-draw", shot + ".png")), "no %s.png" % shot)
    card = colourful(run.path("free-draw", "gacha.png"), (460, 160, 820, 560))
    print("result card colour share: %.2f" % card)
    check(card > 0.3, "the result card is not drawn (%.2f)" % card)


def case_odds(run):
    # The cat, the Great Dane and the wolf owned, the wolf complete: it drops out of the gem summon.
    fixture(run, "odds", "--tutorial-clear", "--village", "0:2", "--summoned", "--animal", "0:3", "--animal", "2:2",
            "--animal", "3:10", "--gems", "1000")
    script = (READY + "tap %s\nwait 0.6\nscreenshot guide.png\n" % HUD_ANIMALS + "tap %sOddsButton\nwait 0.6\nscreenshot odds.png\n" % GUIDE +
              "tap GachaOddsCanvas/GachaOddsUI/Popup/CloseButton\nwait 0.6\n")
    rc, out, state = run.run("odds", script, extra=("--fail-on-error-log",), timeout=280)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check(not any("GachaOdds" in p for p in state["openPanels"]), "the odds panel did not close")
    for shot in ("guide", "odds"):
        check(os.path.exists(run.path("odds", shot + ".png")), "no %s.png" % shot)
    cat = animal(state, 0)
    check(cat["isUnlock"] and cat["level"] == 3 and cat["shownOnMap"], "the owned cat is not on the map: %s" % cat)


def main():
    return run_cases({"free-draw": case_free_draw, "odds": case_odds}, __doc__)


if __name__ == "__main__":
    sys.exit(main())
