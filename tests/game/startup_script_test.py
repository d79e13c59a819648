#!/usr/bin/env python3
"""Starts the real sandreach binary in a window (SDL's offscreen driver) with a late-game record
and checks the start: its figure in the log, the map it shows, and the village stages it made.

usage: startup_script_test.py BINARY WORKDIR CASE
CASE: late-start

late-start  every village at its last stage with its residents, every monument built, the pyramid
            complete and all eight animals: the start logs its start-up figure with the part
            beyond the title's waits, shows the late map, and makes only the one stage each
            village shows.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__))))
from sandreach_script_test import check, check_map_frame, fixture, run_cases  # noqa: E402

TITLE_WAITS_MS = 400  # the title card's two fixed waits, 0.1 s and 0.3 s
VILLAGES = ["Neo_Abydos", "Luxor", "Elephantine", "Memphis", "Nekhen", "Iunu", "Shedet", "Akhetaten", "Zawty",
            "Khemri"]


def late_game(run, name):
    fixture(run, name, "--late-game")


def start_figure(log):
    m = re.search(r"start-up: (\d+) ms to the first game frame, (-?\d+) ms beyond the title waits", log)
    check(m, "no start-up figure in the log")
    total, beyond = int(m.group(1)), int(m.group(2))
    print("start-up: %d ms, %d ms beyond the title waits" % (total, beyond))
    check(abs(total - beyond - TITLE_WAITS_MS) <= 1, "the title waits are not %d ms: %d - %d" %
          (TITLE_WAITS_MS, total, beyond))
    check(total > TITLE_WAITS_MS, "the game scene came before the title's waits were over")


def case_late_start(run):
    late_game(run, "late")
    # A real-time run: the title's glide to the map is over well before the shot, even when busy.
    rc, out, state = run.run("late", "wait 7\nscreenshot late.png\n", headless=False,
                             env={"SDL_VIDEODRIVER": "offscreen"}, extra=("--fail-on-error-log",), timeout=120)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    with open(run.path("late", "sandreach.log")) as f:
        start_figure(f.read())
    world = state["world"]
    check(state["isGameStart"], "the game did not start")
    for v in VILLAGES:
        check(world["villageStage"][v] == 8, "%s shows stage %s, not its last" % (v, world["villageStage"][v]))
        check(world["villageStagesMade"][v] == 1, "%s made %s stages" % (v, world["villageStagesMade"][v]))
    check(len(state["villagers"]) == 40, "%d villagers, not 40" % len(state["villagers"]))
    check_map_frame(run.path("late", "late.png"), expect_dialog=False)


def main():
    return run_cases({"late-start": case_late_start}, __doc__)


if __name__ == "__main__":
    sys.exit(main())
