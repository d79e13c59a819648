#!/usr/bin/env python3
"""Plays the later minutes of a game through the real sandreach binary and checks its --dump-state.

usage: villagers_script_test.py BINARY WORKDIR CASE
CASE: villagers-dusk | villagers-night | later-minutes

villagers-dusk   everything built, forty villagers out at dusk: all on the streets, a screenshot.
villagers-night  a record left at night: the villagers are restored indoors and stay in.
later-minutes    a village upgraded to its stage change, auto-tap counting down, day turning to
                 night with the lights on; then quit and start again: everything as it was.
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
from sandreach_script_test import (READY, VILLAGE_PANEL, balance, check, check_record, exact_int,  # noqa: E402
                                   fixture, gold_of, read_png)
from sandreach_script_test import run_cases  # noqa: E402

DAY_START, NIGHT_START = 0.25, 20.0 / 24.0


def cycle_seconds():
    return 60.0 * 20.0  # the scene's day-and-night cycle of 20 minutes


def village_table():
    """Gold per second and upgrade prices by level, from the balance tool's village table."""
    tool = os.environ.get("SANDREACH_BALANCE")
    check(tool and os.path.exists(tool), "SANDREACH_BALANCE does not name the balance tool")
    out = subprocess.run([tool, "--section", "village", "--levels", "20"], check=True, stdout=subprocess.PIPE,
                         universal_newlines=True).stdout
    rows = {}
    for line in out.split("== Villages")[1].split("--")[0].splitlines():
        m = re.match(r"\s+(\d+)\s+(\S+)(?:\s+(\S+)\s+(\S+)\s+(\S+))?", line)
        if m:
            rows[int(m.group(1))] = {"gold": m.group(2), "price": m.group(4), "solar": m.group(5)}
    return rows


def plain(text):
    check(re.match(r"^\d+$", text or ""), "%r is not a plain number (pick lower levels)" % text)
    return int(text)


def residents(level):
    """Villagers a village of this level houses: one at 1, and one more at 6, 11 and 16."""
    return 1 + sum(1 for lv in (6, 11, 16) if level >= lv)


def everything_built(run, name, level, *extra):
    opts = ["--tutorial-clear"]
    for v in range(10):
        opts += ["--village", "%d:%d" % (v, level)]
    for b in range(11):
        opts += ["--built", "%d:1" % b]
    # The residents follow the levels set before them.
    fixture(run, name, *(opts + list(extra) + ["--residents"]))


def case_villagers_dusk(run):
    # 18:30: the evening light; everyone is out, walking between the buildings or at work.
    everything_built(run, "dusk", 16, "--since", str(cycle_seconds() * (18.5 / 24 - DAY_START)))
    rc, out, state = run.run("dusk", READY + "wait 12\nwheel 6 700 430\nwait 1\nscreenshot villagers-dusk.png\n",
                             extra=("--fail-on-error-log",), timeout=500)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check_record(state)
    world, people = state["world"], state["villagers"]
    check(world["isDay"] and world["dayNight"] == "Day", "not day: %s" % world)
    check(0.75 < world["timeOfDay"] < 20.0 / 24, "not the evening: %s" % world["timeOfDay"])
    check(len(people) == 10 * residents(16), "%d villagers, not %d" % (len(people), 10 * residents(16)))
    kinds = {}
    for p in people:
        kinds[p["kind"]] = kinds.get(p["kind"], 0) + 1
    check(kinds == {"noble_man": 10, "noble_woman": 10, "worker_man": 10, "worker_woman": 10}, "kinds %s" % kinds)
    walking = [p for p in people if p["walking"]]
    check(len(walking) >= 10, "only %d villagers walking" % len(walking))
    off = [p for p in walking if not p["onStreet"]]
    check(not off, "walking off the streets: %s" % off)
    # Apart from one another: no two walkers on the same spot.
    spots = {(round(p["position"][0], 1), round(p["position"][2], 1)) for p in walking}
    check(len(spots) == len(walking), "walkers on top of each other")
    png = read_png(run.path("dusk", "villagers-dusk.png"))
    check((png[0], png[1]) == (1280, 720), "the screenshot is %dx%d" % (png[0], png[1]))
    m = re.search(r"draw calls: (\d+)", out)
    check(m and int(m.group(1)) <= 150, "draw calls at dusk: %s" % (m.group(1) if m else "not reported"))
    print("dusk: %d villagers, %d walking, draw calls %s" % (len(people), len(walking), m.group(1)))


def case_villagers_night(run):
    # Left at 21:00 a minute ago: residents are restored indoors and stay in all night.
    everything_built(run, "night", 12, "--night", "--since", "60")
    rc, out, state = run.run("night", READY + "wait 6\nscreenshot villagers-night.png\n", extra=("--fail-on-error-log",), timeout=500)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    world, people = state["world"], state["villagers"]
    check(not world["isDay"] and world["dayNight"] == "Night", "not night: %s" % world)
    check(world["nightLights"]["lit"] == world["nightLights"]["of"] > 0, "lights %s" % world["nightLights"])
    check(len(people) == 10 * residents(12), "%d villagers" % len(people))
    out_at_night = [p for p in people if p["shown"] or p["phase"] != "None"]
    check(not out_at_night, "out at night: %s" % out_at_night[:3])
    m = re.search(r"draw calls: (\d+)", out)
    check(m and int(m.group(1)) <= 150, "draw calls at night: %s" % (m.group(1) if m else "not reported"))
    print("night: draw calls %s" % m.group(1))


def case_later_minutes(run):
    change = int(balance("lv_village_change"))
    table = village_table()
    start_level, other_level = change - 1, 3
    gold0, solar0, auto0 = 100000, 1000, 300
    # Night falls about 20 s after the record is written (the fixture sets the last dawn this long
    # ago), some 15 s into the run: the record's day flag then turns during play.
    since = cycle_seconds() * (NIGHT_START - DAY_START) - 20
    fixture(run, "later", "--tutorial-clear", "--village", "0:%d" % start_level, "--village", "1:%d" % other_level,
            "--built", "0:1", "--built", "3:2", "--gold", str(gold0), "--solar", str(solar0),
            "--autotap", str(auto0), "--since", str(since), "--residents")
    rc, out, first = run.run("later", READY + """
tap 490 462          # Neo Abydos
wait 0.6
tap %s/Popup/BuildButton
wait 3               # the stage change follows a second later, with its build effect
screenshot stage.png
wait 22              # night falls
screenshot night.png
""" % VILLAGE_PANEL, extra=("--fail-on-error-log",), timeout=500)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check_record(first)
    r, world = first["record"], first["world"]
    abydos = r["villages"][0]
    check(abydos["level"] == change, "Abydos is at level %d, not %d" % (abydos["level"], change))
    # The model changed: stage level / lv_village_change.
    check(world["villageStage"]["Neo_Abydos"] == change // change, "stage %s" % world["villageStage"])
    check(world["villageStage"]["Luxor"] == other_level // change, "Luxor's stage %s" % world["villageStage"])
    # Gold: a seconds at the old production and b at the new, less the upgrade's price.
    before = plain(table[start_level]["gold"]) + plain(table[other_level]["gold"])
    after = plain(table[change]["gold"]) + plain(table[other_level]["gold"])
    price, solar_price = plain(table[change]["price"]), plain(table[change]["solar"])
    check(exact_int(r["secGold"]) == after, "gold per second %d, not %d" % (exact_int(r["secGold"]), after))
    gold, t = gold_of(first), first["gameSeconds"]
    found = [(a, b) for a in range(0, 8) for b in range(int(t) - 12, int(t) + 2)
             if gold == gold0 + before * a + after * b - price]
    check(found, "gold %d is no count of %d/s and %d/s payments less %d" % (gold, before, after, price))
    # Auto-tap: running all along, its countdown down by the game time, its taps paying solar.
    auto = world["autoTap"]
    check(auto["isAutoTap"], "auto-tap stopped: %s" % auto)
    check(abs(auto["autoRemainTime"] - (auto0 - t)) < 1.5, "auto-tap left %.1f s after %.1f s of %d" %
          (auto["autoRemainTime"], t, auto0))
    per = int(balance("autotap_per"))
    solar = exact_int(r["solar"])
    tap_pay = 3  # tap_default with the pigeon house (1) and the store (2), as in the HUD taps
    least = solar0 - solar_price + tap_pay * per * int(t - 2)
    check(solar >= least, "solar %d: fewer auto-taps paid than %d s of %d a second" % (solar, int(t - 2), per))
    # Night: the map is lit, and when night fell during play the record says so too. (The time of
    # day at the start comes from the clock: on a loaded machine a slow start can already restore
    # the night, which the record only notes at the next change.)
    check(world["dayNight"] == "Night", "no night after %.0f s: %s" % (t, world))
    restored_latest = world["timeOfDay"] - (t - 5) / cycle_seconds()
    restored_earliest = world["timeOfDay"] - t / cycle_seconds()
    if restored_latest < NIGHT_START:
        check(not world["isDay"], "night fell during play but the record still says day: %s" % world)
    elif restored_earliest >= NIGHT_START:
        print("note: the start was slow enough to restore the night; the change itself was not seen")
    check(world["nightLights"]["lit"] == world["nightLights"]["of"] > 0, "lights %s" % world["nightLights"])
    # Nobody comes out after nightfall (those out finish their work first, then walk home).
    check(not [p for p in first["villagers"] if p["phase"] == "Outside"], "a villager came out at night")

    # Quit and start again: everything as it was.
    rc, out, second = run.run("later", READY + "wait 2\nscreenshot again.png\n", extra=("--fail-on-error-log",), timeout=500)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    r2, world2 = second["record"], second["world"]
    check(r2["villages"][0]["level"] == change and r2["villages"][1]["level"] == other_level,
          "levels %s" % r2["villages"][:2])
    check(world2["villageStage"]["Neo_Abydos"] == 1, "the stage did not come back: %s" % world2["villageStage"])
    t2 = second["gameSeconds"]
    gold2 = gold_of(second)
    check(gold2 >= gold + after * int(t2 - 6), "gold %d after %d and %.0f s at %d/s" % (gold2, gold, t2, after))
    check(exact_int(r2["secGold"]) == after, "gold per second %d after the restart" % exact_int(r2["secGold"]))
    auto2 = world2["autoTap"]
    check(auto2["isAutoTap"] and abs(auto2["autoRemainTime"] - (auto["autoRemainTime"] - t2)) < 1.5,
          "auto-tap after the restart: %s (it had %.1f s left)" % (auto2, auto["autoRemainTime"]))
    check(world2["dayNight"] == "Night" and world2["isDay"] == world["isDay"], "the night did not come back: %s" % world2)
    check(world2["nightLights"]["lit"] == world2["nightLights"]["of"] > 0, "lights %s" % world2["nightLights"])
    check(len(second["villagers"]) == residents(change) + residents(other_level), "villagers %d" %
          len(second["villagers"]))
    out_at_night = [p for p in second["villagers"] if p["shown"]]
    check(not out_at_night, "villagers out on a restored night: %s" % out_at_night)
    print("later minutes: gold %d → %d, auto-tap %.1f → %.1f s, %s" %
          (gold, gold2, auto["autoRemainTime"], auto2["autoRemainTime"], world2["dayNight"]))


def main():
    return run_cases({"villagers-dusk": case_villagers_dusk, "villagers-night": case_villagers_night,
             "later-minutes": case_later_minutes}, __doc__)


if __name__ == "__main__":
    sys.exit(main())
