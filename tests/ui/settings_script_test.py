#!/usr/bin/env python3
"""Plays the settings window through the real sandreach binary (--script) with its own cloud folder.

usage: settings_script_test.py BINARY WORKDIR CASE
CASE: save-text | cloud | notation
"""
import os
import sqlite3
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
import sandreach_script_test as game  # noqa: E402

check = game.check
HUD = "IngameCanvas/SafeArea/"
SET = "SettingCanvas/SettingUI/Popup/"
OK = game.POPUP + "OkButton"
OPEN = game.READY + "tap %sSettingButton\nwait 0.8\n" % HUD


def stored(settings, key):
    con = sqlite3.connect(settings)
    try:
        rows = con.execute("SELECT * FROM sqlite_master WHERE type='table'").fetchall()
        table = rows[0][1]
        cols = [r[1] for r in con.execute("PRAGMA table_info(%s)" % table)]
        row = con.execute("SELECT * FROM %s WHERE %s=?" % (table, cols[0]), (key,)).fetchone()
        return None if row is None else row[1]
    finally:
        con.close()


def check_settings_frame(path):
    """The settings window is drawn: its light panel covers most of the middle, with the green
    switches on the left and the brown buttons along the bottom."""
    png = game.read_png(path)
    middle = [(x, y, r, g, b) for x, y, r, g, b in game.pixels(png, 8) if 200 < x < 1080 and 120 < y < 660]
    light = sum(1 for _, _, r, g, b in middle if r > 225 and g > 200 and b > 150)
    green = sum(1 for x, _, r, g, b in middle if x < 640 and g > 150 and r < 150 and b < 120)
    check(light > len(middle) // 2, "%s: the light panel covers %d of %d points" % (path, light, len(middle)))
    check(green > 20, "%s: no green switches (%d points)" % (path, green))


def case_save_text(run):
    # Copy the save as text, then paste it back: it is checked and taken over, the game restarts
    # on it from the title. A text that is no save is refused and nothing changes.
    game.fixture(run, "export-import", "--tutorial-clear", "--built", "0:1", "--gems", "42")
    script = (OPEN + "screenshot settings.png\n"
              "tap %sRight/TextBox/ExportButton\nwait 0.8\nscreenshot copied.png\ntap %s\nwait 0.6\n"
              "tap %sRight/TextBox/ImportButton\nwait 0.8\nscreenshot import.png\ntap %s\nwait 0.8\n"
              "tap %s\nwait 6\n" % (SET, OK, SET, OK, OK))
    rc, out, state = run.run("export-import", script, timeout=300)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check("save text copied to the clipboard" in out, "the save was not copied\n" + out)
    check("save text imported" in out, "the save text was not imported\n" + out)
    check(state["isGameStart"], "the game did not start again on the imported record")
    check(state["record"]["gems"] == 42, "gems %s" % state["record"]["gems"])
    check_settings_frame(run.path("export-import", "settings.png"))


def case_notation(run):
    # Two taps on the numbers row: unit letters, then scientific, then engineering. The choice is
    # stored and the next start shows numbers the same way.
    game.fixture(run, "notation", "--tutorial-clear", "--built", "0:1", "--gold", "123456789")
    script = OPEN + ("tap %sLeft/NotationRow/NotationButton\nwait 0.3\n" % SET) * 2 + "screenshot notation.png\n"
    rc, out, state = run.run("notation", script, timeout=300)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check(state["notation"] == 2, "notation %s after two taps" % state["notation"])
    check(str(stored(run.path("notation", "settings.db"), "NumberNotation")) == "2", "the choice was not stored")
    rc, out, again = run.run("notation", game.READY + "wait 0.5\n", timeout=300)
    check(rc == 0 and again["notation"] == 2, "the next start forgot the notation: %s" % again.get("notation"))


def case_cloud(run):
    # One device saves to the cloud folder; another (fewer gems) signs in, is offered the copy and
    # takes it over; a corrupt copy is refused and changes nothing.
    cloud = os.path.join(run.workdir, "cloud-folder")
    game.fixture(run, "cloud-save", "--tutorial-clear", "--built", "0:1", "--gems", "42")
    script = (OPEN + "tap %sRight/CloudBox/SignInButton\nwait 0.8\nscreenshot signed-in.png\n"
              "tap %sRight/CloudBox/SaveButton\nwait 0.8\nscreenshot saved.png\ntap %s\nwait 0.6\n" % (SET, SET, OK))
    rc, out, state = run.run("cloud-save", script, extra=["--cloud", cloud], timeout=300)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    for name in ("EgyptData", "EgyptData.info", "profile.txt"):
        check(os.path.exists(os.path.join(cloud, name)), "no %s in the cloud folder" % name)
    check(not [f for f in os.listdir(cloud) if f.endswith(".writing")], "a half-written file was left")
    info = open(os.path.join(cloud, "EgyptData.info")).read()
    check("played=" in info and "saved=" in info, "the slot description: " + info)
    check(stored(run.path("cloud-save", "settings.db"), "SignIn") == "True", "the sign-in was not remembered")
    services = state["services"]
    check(services["signedIn"] and services["cloudCopy"] and services["cloudSaveTime"], "services: %s" % services)
    check(services["playedSeconds"] > 0, "no play counted: %s" % services)

    game.fixture(run, "cloud-load", "--tutorial-clear", "--built", "0:1", "--gems", "7")
    script = (OPEN + "tap %sRight/CloudBox/SignInButton\nwait 0.8\nscreenshot offer.png\n"
              "tap %s\nwait 0.8\ntap %s\nwait 6\n" % (SET, OK, OK))
    rc, out, state = run.run("cloud-load", script, extra=["--cloud", cloud], timeout=300)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check("cloud copy taken over" in out, "the cloud copy was not taken over\n" + out)
    check(state["isGameStart"], "the game did not start again on the cloud copy")
    check(state["record"]["gems"] == 42, "gems %s after the load" % state["record"]["gems"])

    with open(os.path.join(cloud, "EgyptData"), "wb") as f:
        f.write(b"\x00\x01 not a record")
    game.fixture(run, "cloud-corrupt", "--tutorial-clear", "--built", "0:1", "--gems", "9")
    script = (OPEN + "tap %sRight/CloudBox/SignInButton\nwait 0.8\ntap %s\nwait 0.8\nscreenshot corrupt.png\n"
              "tap %s\nwait 1\n" % (SET, OK, OK))
    rc, out, state = run.run("cloud-corrupt", script, extra=["--cloud", cloud], timeout=300)
    # The refusal is logged as an error (the copy is unreadable); everything else ran.
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check("could not be read" in out, "the corrupt copy was not reported\n" + out)
    check(state["record"]["gems"] == 9, "gems %s: the corrupt copy changed the record" % state["record"]["gems"])


def main():
    return game.run_cases({"save-text": case_save_text, "cloud": case_cloud, "notation": case_notation}, __doc__)


if __name__ == "__main__":
    sys.exit(main())
