#!/usr/bin/env python3
"""Plays the monuments, the pyramid, the building list and the toast through the real binary.

usage: buildings_script_test.py BINARY WORKDIR CASE
CASE: pyramid-two | toast-hold
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
from sandreach_script_test import READY, check, check_map_frame, check_record, exact_int, fixture  # noqa: E402
from sandreach_script_test import run_cases  # noqa: E402

SPECIAL_PANEL = "SpecialBuildCanvas/SpecialBuildUI"
PYRAMID_PANEL = "PyramidUpgradeCanvas/PyramidUpgradeUI"
LIST_PANEL = "BuildingListCanvas/BuildingListUI"
TOAST_BUTTON = "ToastCanvas/Toast/Button"
LIST_BUTTON = "IngameCanvas/SafeArea/BottomRightUI/BuildingButton"
PIGEON_HAMMER = "275 545"  # the Dovecote's hammer over its construction site
PIGEON_HOUSE = "275 575"  # the Dovecote itself once built
TOAST_POINT = "705 597"  # the toast's button, bottom middle
MONEY = 100000000


def building(state, name):
    return next(b for b in state["record"]["specialBuildings"] if b["name"] == name)


def case_pyramid_two(run):
    # A player past the tutorial with the Inn built and money to spare: the Dovecote's hammer opens
    # its window, the build button builds it (four seconds of progress, then the effect); a tap on
    # the built Dovecote opens it again and the upgrade button raises it to level 2; the building
    # list's row raises it to level 3; the toast then proposes the pyramid, whose window upgrades it
    # to level 2, and ten seconds later the Tomb of Tutankhamun shows its construction site.
    fixture(run, "pyramid-two", "--tutorial-clear", "--built", "1:1", "--gold", str(MONEY), "--solar", str(MONEY))
    script = READY + """
tap %(hammer)s
wait 0.6
screenshot building_panel.png
tap %(special)s/Popup/BuildButton
wait 1.5
screenshot building.png
wait 5
tap %(house)s
wait 0.6
tap %(special)s/Popup/BuildButton
wait 1
screenshot upgraded_panel.png
tap %(special)s/Popup/CloseButton
wait 0.5
tap %(list)s
wait 0.6
screenshot building_list.png
tap %(listpanel)s/Popup/SpecialScroll/Content/ListBuildingRow/UpgradeButton
wait 0.3
tap %(listpanel)s/Popup/CloseButton
wait 0.5
tap %(toast)s
wait 0.6
screenshot pyramid_panel.png
tap %(pyramid)s/Popup/UpgradeButton
wait 3
wait 12
screenshot unlocked.png
""" % {"hammer": PIGEON_HAMMER, "house": PIGEON_HOUSE, "special": SPECIAL_PANEL, "list": LIST_BUTTON,
       "listpanel": LIST_PANEL, "toast": TOAST_BUTTON, "pyramid": PYRAMID_PANEL}
    rc, out, state = run.run("pyramid-two", script, extra=("--fail-on-error-log",), timeout=900)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check_record(state)
    pigeon = building(state, "PigeonHouse")
    check(pigeon["state"] == "Build_Complete" and pigeon["level"] == 3, "the Dovecote is not at level 3: %s" % pigeon)
    check(state["record"]["pyramidLevel"] == 2, "pyramid level %s, not 2" % state["record"]["pyramidLevel"])
    world = state["world"]
    check(world["pyramid"]["modelLevel"] == 2, "the pyramid shows the model of level %s" % world["pyramid"]["modelLevel"])
    tut = building(state, "TutankHamen")
    check(tut["state"] == "Buildable", "the Tomb of Tutankhamun is not buildable: %s" % tut)
    check(world["specialBuildings"][2]["view"] == "construction", "no construction site: %s" % world["specialBuildings"][2])
    villages = {v["name"]: v["state"] for v in state["record"]["villages"]}
    check(villages["Elephantine"] == "Buildable" and villages["Memphis"] == "Buildable", "villages: %s" % villages)
    # Prices paid: the Dovecote's build (360 gold, 120 solar), its two upgrades (120 + 240 solar) and the
    # pyramid's level 2 (960 gold, 480 solar); the pyramid paid solar power meanwhile.
    gold = exact_int(state["record"]["gold"])
    check(gold == MONEY - 360 - 960, "gold %d, not %d" % (gold, MONEY - 360 - 960))
    solar = exact_int(state["record"]["solar"])
    spent = 120 + 120 + 240 + 480
    check(MONEY - spent < solar < MONEY - spent + 200, "solar %d after spending %d" % (solar, spent))
    check(not state["openPanels"], "windows left open: %s" % state["openPanels"])
    check_map_frame(run.path("pyramid-two", "unlocked.png"), expect_dialog=False)


def case_toast_hold(run):
    # A player with Abydos at level 2 and a little money: the toast proposes its upgrade; holding
    # the toast's button buys level after level while the money lasts, and the toast then stops
    # (what is left cannot pay the next level).
    fixture(run, "toast-hold", "--tutorial-clear", "--village", "0:2", "--village", "1:1", "--gold", "4000", "--solar", "100")
    rc, out, state = run.run("toast-hold", READY + """
screenshot toast.png
drag %s %s 4
wait 0.3
screenshot held.png
""" % (TOAST_POINT, TOAST_POINT), extra=("--fail-on-error-log",), timeout=900)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check_record(state)
    abydos = state["record"]["villages"][0]
    print("Abydos after the hold: level %d, gold %d" % (abydos["level"], exact_int(state["record"]["gold"])))
    check(abydos["level"] >= 5, "the held toast bought too little: %s" % abydos)
    toast = state["world"]["toast"]
    check(toast["shown"], "the toast is not shown: %s" % toast)
    proposal = toast["proposal"]
    check(proposal is None or proposal["level"] == abydos["level"] + 1, "the toast proposes %s" % proposal)


def main():
    return run_cases({"pyramid-two": case_pyramid_two, "toast-hold": case_toast_hold}, __doc__)


if __name__ == "__main__":
    sys.exit(main())
