#!/usr/bin/env python3
"""Plays the tutorial through the real sandreach binary, from a new record to its end, and checks
the dump: the tutorial cleared, the quest chain where the tutorial leaves it, the progress kept by
the next launch. The screenshots case takes the pictures of docs/screenshots (three tutorial steps,
the mission board in English and Japanese).

usage: tutorial_script_test.py BINARY WORKDIR CASE      CASE: tutorial | screenshots
"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
from sandreach_script_test import Runner, check, fail  # noqa: E402

NEXT = "tap NpcCanvas/NpcUI/TextPanel/NextButton\n"
QUEST = "tap IngameCanvas/SafeArea/BottomRightUI/QuestButton\n"
ACCEPT = "tap MissionCanvas/MissionUI/Popup/AcceptAllButton\n"
CLOSE = "tap MissionCanvas/MissionUI/Popup/CloseButton\n"
VILLAGE_BUILD = "tap VillageBuildCanvas/VillageBuildUI/Popup/BuildButton\n"
PIGEON_BUILD = "tap SpecialBuildCanvas/SpecialBuildUI/Popup/BuildButton\n"
PYRAMID_UPGRADE = "tap PyramidUpgradeCanvas/PyramidUpgradeUI/Popup/UpgradeButton\n"


def new_record(run, name):
    """An empty settings file for the run `name`: the game makes a new record (the runner would
    otherwise give it one past the tutorial)."""
    folder = os.path.join(run.workdir, name)
    os.makedirs(folder, exist_ok=True)
    open(os.path.join(folder, "settings.db"), "wb").close()


def screen_points(run):
    """Where the world targets stand on screen at the start (the camera does not move after)."""
    new_record(run, "probe")
    rc, out, state = run.run("probe", "wait 4\n", extra=("--fail-on-error-log",))
    check(rc == 0 and state, "the probe run failed\n" + out)
    tutorial = state["questState"]["tutorial"]
    check(tutorial and tutorial["step"] == "Tutorial_Start", "a new record does not start the tutorial: %s" % tutorial)
    points = tutorial["screenPoints"]
    for name in ("Neo_Abydos", "Luxor", "Pigeon", "Pyramid"):
        check(name in points, "no screen point for %s: %s" % (name, points))
    return {k: "%d %d" % (round(v[0]), round(v[1])) for k, v in points.items()}


def tutorial_script(p, shots=False):
    """Every tap the pointer asks for, in order; waits long enough for the prices to be earned."""
    shot = (lambda name: "screenshot %s\n" % name) if shots else (lambda name: "")
    return (
        "wait 4\n" + shot("tutorial_1_welcome.png") +
        NEXT + "wait 0.3\n" + NEXT + "wait 0.3\n" + NEXT + "wait 1\n"            # step 1: three texts
        "tap %(Neo_Abydos)s\nwait 1.2\n" % p + shot("tutorial_2_village.png") +   # step 2: Abydos
        NEXT + "wait 1\n" + VILLAGE_BUILD + "wait 6\n"                           # step 3: build it
        + QUEST + "wait 1.2\n" + NEXT + "wait 1\n" + shot("tutorial_3_missions.png") +  # steps 4, 5
        ACCEPT + "wait 0.5\n" + CLOSE + "wait 30\n"                              # claim, close
        "tap %(Luxor)s\nwait 1\n" % p + VILLAGE_BUILD + "wait 8\n"               # step 6: Luxor
        "tap %(Pigeon)s\nwait 1.2\n" % p + NEXT + "wait 75\n"                    # steps 7, 8
        + PIGEON_BUILD + "wait 9\n"                                              # step 9, 10
        + QUEST + "wait 1\n" + ACCEPT + "wait 0.5\n" + CLOSE + "wait 1.5\n"      # step 11
        + NEXT + "wait 100\n"                                                    # step 12's text
        "tap %(Pyramid)s\nwait 1\n" % p + PYRAMID_UPGRADE + "wait 14\n"          # the upgrade
        + NEXT + "wait 1\n")                                                     # step 13's text


def case_tutorial(run):
    p = screen_points(run)
    new_record(run, "tutorial")
    rc, out, state = run.run("tutorial", tutorial_script(p), extra=("--fail-on-error-log",), timeout=300)
    check(rc == 0 and state, "the tutorial run failed (%d)\n%s" % (rc, out[-3000:]))
    record = state["record"]
    tutorial = state["questState"]["tutorial"]
    print("tutorial: %s, record %s, build quests %s, upgrade quests %s, %.0f s" %
          (tutorial, record["tutorial"], record["buildQuestList"], record["upgradeQuestList"], state["gameSeconds"]))
    check(record["tutorial"]["isTutorialClear"], "the tutorial did not end: %s" % tutorial)
    check(tutorial["step"] == "None" and tutorial["gate"] == "None", "the steps did not end: %s" % tutorial)
    check(not tutorial["npcShow"], "the guide's box is still open")
    check(record["pyramidLevel"] == 2, "the pyramid is at level %d" % record["pyramidLevel"])
    villages = {v["name"]: v for v in record["villages"]}
    buildings = {b["name"]: b for b in record["specialBuildings"]}
    check(villages["Neo_Abydos"]["state"] == "Build_Complete" and villages["Luxor"]["state"] == "Build_Complete",
          "Abydos and Luxor are not built: %s" % record["villages"][:2])
    check(buildings["PigeonHouse"]["state"] == "Build_Complete", "the pigeon house is not built")
    check(buildings["Hotel"]["state"] == "Buildable", "the Hotel's plot is not open")
    # Quests 0 (Abydos), 1 (Luxor) and 8 (the pigeon house) were claimed on the board; what they
    # opened waits, the pyramid's level 2 among them and already cleared.
    quests = state["questState"]["quests"]
    for claimed in (0, 1, 8):
        check(claimed not in record["buildQuestList"], "quest %d was not claimed: %s" % (claimed, record["buildQuestList"]))
    check(len(record["buildQuestList"]) >= 2 and quests["badge"] >= 1 and quests["cleared"],
          "no cleared quest waits after the pyramid's upgrade: %s %s" % (record["buildQuestList"], quests))
    check(record["gems"] >= 35, "the claimed quests' gems are missing: %d" % record["gems"])
    check("openPanels" in state and not state["openPanels"], "a window stayed open: %s" % state["openPanels"])

    # The next launch keeps the progress (a record past the tutorial passes the validity check).
    again = os.path.join(run.workdir, "restart")
    os.makedirs(again, exist_ok=True)
    shutil.copy(run.path("tutorial", "settings.db"), os.path.join(again, "settings.db"))
    rc, out, later = run.run("restart", "wait 4\n", extra=("--fail-on-error-log",))
    check(rc == 0 and later, "the second launch failed\n" + out)
    check(later["record"]["tutorial"]["isTutorialClear"] and later["record"]["pyramidLevel"] == 2,
          "the second launch lost the progress: %s" % later["record"]["tutorial"])
    check(not later["questState"]["tutorial"]["running"], "the tutorial ran again")
    check(later["record"]["buildQuestList"] == record["buildQuestList"], "the open quests changed at the restart")


def case_screenshots(run):
    """The pictures for docs/screenshots; slow (every frame is drawn), so not part of the suite."""
    p = screen_points(run)
    full = tutorial_script(p, shots=True)
    upto = full[:full.index("tap MissionCanvas/MissionUI/Popup/AcceptAllButton")]
    new_record(run, "shots")
    rc, out, _ = run.run("shots", upto, extra=("--fail-on-error-log",), timeout=1800)
    check(rc == 0, "the screenshot run failed\n" + out[-2000:])
    board = QUEST + "wait 1.2\nscreenshot mission_board.png\n"
    for lang in ("en", "ja"):
        name = "board-" + lang
        folder = os.path.join(run.workdir, name)
        os.makedirs(folder, exist_ok=True)
        tool = os.environ.get("SANDREACH_RECORD_FIXTURE")
        check(tool and os.path.exists(tool), "SANDREACH_RECORD_FIXTURE does not name the record_fixture tool")
        subprocess.run([tool, os.path.join(folder, "settings.db"), "--tutorial-clear", "--village", "0:6",
                        "--village", "1:3", "--built", "0:2", "--gold", "5000"], check=True)
        env = {"LC_ALL": "ja_JP.UTF-8" if lang == "ja" else "en_US.UTF-8"}
        rc, out, _ = run.run(name, "wait 4\n" + board, extra=("--fail-on-error-log",), env=env, timeout=900)
        check(rc == 0, "the %s board run failed\n%s" % (lang, out[-2000:]))


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    binary, workdir, case = sys.argv[1:]
    if not os.path.exists(binary):
        print("SKIP: no binary")
        sys.exit(77)
    run = Runner(binary, workdir)
    {"tutorial": case_tutorial, "screenshots": case_screenshots}[case](run)
    print("PASS")


if __name__ == "__main__":
    main()
