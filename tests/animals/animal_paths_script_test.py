#!/usr/bin/env python3
"""All eight animals on the map through the real binary, against a local time server: with the
view zoomed out over the whole playing area several of them walk in sight with their reward icons up, and a tap on the
cow's icon collects it (that icon goes, the others stay, the reward is paid).

Usage: animal_paths_script_test.py SANDREACH_BINARY WORKDIR CASE
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
from sandreach_script_test import READY, check, check_record, exact_int, fixture, read_png  # noqa: E402
from sandreach_script_test import run_cases  # noqa: E402
from timed_rewards_script_test import time_server  # noqa: E402

COW = 1
ICON = "AnimalRewardUIContainer/AnimalRewardIcon_%s/Button"
# The first reward icons show seven seconds of server time after the game has started.
ICONS_READY = "wait 8\n"


def cream_near(png, point, reach=22):
    """Pixels of a reward bubble's pale cream face (#FFF3D6 and its lighter top) around a point."""
    width, height, ch, rows = png[0], png[1], png[2], png[3]
    px, py = int(point[0]), int(point[1])
    hits = 0
    for y in range(max(0, py - reach), min(height, py + reach)):
        row = rows[y]
        for x in range(max(0, px - reach), min(width, px + reach)):
            r, g, b = row[x * ch:x * ch + 3]
            if r > 240 and g > 225 and 190 < b < 238:
                hits += 1
    return hits


def case_on_the_map(run):
    # A player well on the way, every animal owned, no gems yet: a gem reward shows as gems.
    fixture(run, "on-the-map", "--tutorial-clear", "--no-attendance-due", "--village", "0:9", "--village", "1:7",
            "--village", "2:5", "--village", "3:5", "--built", "0:1", "--built", "1:1", "--gems", "0",
            *[opt for t in range(8) for opt in ("--animal", "%d:1" % t)])
    # Zoomed out as far as the wheel goes and dragged towards the river: the whole playing area
    # with the river bank clear of the top bar.
    script = (READY + "wheel -6 640 360\ndrag 760 330 760 530 0.5\n" + ICONS_READY + "screenshot animals.png\n" +
              "tap %s\nwait 3\nscreenshot collected.png\n" % (ICON % "Cow"))
    server, url = time_server()
    try:
        rc, out, state = run.run("on-the-map", script, extra=("--time-server", url, "--fail-on-error-log"),
                                 timeout=280)
    finally:
        server.shutdown()
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check(state["isGameStart"], "the game did not start")
    check_record(state)
    animals = {a["type"]: a for a in state["record"]["animals"]}
    for t, a in sorted(animals.items()):
        print("animal", t, "at", [round(c, 1) for c in a["position"]], "icon up" if a["rewardIcon"] else "icon down")
        check(a["isUnlock"] and a["shownOnMap"], "animal %d is not on the map: %s" % (t, a))
    # The tap took the cow's icon and restarted its cooldown; every other icon is still up.
    check(not animals[COW]["rewardIcon"] and animals[COW]["hasRewardTime"], "the cow's icon was not collected")
    others = [t for t, a in animals.items() if t != COW and not a["rewardIcon"]]
    check(not others, "icons of animals %s are not up" % others)
    # Paid: a few seconds of play make little gold and solar power, a reward minutes of it.
    r = state["record"]
    sec_gold = exact_int(r["secGold"])
    gold, solar = exact_int(r["gold"]), exact_int(r["solar"])
    print("after the tap: gold %d (%d a second), solar %d, gems %d" % (gold, sec_gold, solar, r["gems"]))
    check(gold > 60 * sec_gold or solar > 60 or r["gems"] > 0, "the cow's reward was not paid")
    for shot in ("animals", "collected"):
        check(os.path.exists(run.path("on-the-map", shot + ".png")), "no %s.png" % shot)
    # The bubbles still up are on the screen above the bottom buttons and drawn where the game
    # says they are (the last picture is the frame before the dump); one may hide under the top bar.
    png = read_png(run.path("on-the-map", "collected.png"))
    width, height = png[0], png[1]
    shown = [(t, a["iconScreenPoint"]) for t, a in sorted(animals.items()) if a["iconScreenPoint"]]
    check(animals[COW]["iconScreenPoint"] is None, "the cow's bubble is still placed")
    in_sight = [(t, p) for t, p in shown if 0 <= p[0] < width and 0 <= p[1] < height - 100]
    print("bubbles in sight:", [(t, [round(c) for c in p], cream_near(png, p)) for t, p in in_sight])
    check(len(in_sight) >= 5, "only %d reward bubbles in sight: %s" % (len(in_sight), shown))
    faint = [t for t, p in in_sight if cream_near(png, p) < 40]
    check(len(faint) <= 1, "no bubble drawn where animals %s show theirs" % faint)


def main():
    return run_cases({"on-the-map": case_on_the_map}, __doc__)


if __name__ == "__main__":
    sys.exit(main())
