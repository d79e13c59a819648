#!/usr/bin/env python3
"""Plays the timed rewards through the real sandreach binary against a local time server.

usage: timed_rewards_script_test.py BINARY WORKDIR CASE
CASE: nile-ship | prayer | festival | pigeons | no-server
"""
import http.server
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__))))
import sandreach_script_test as base  # noqa: E402  (the script runner and its checks)

from sandreach_script_test import check, fail  # noqa: E402

READY = "wait 4\n"
# The map's reward icons pop up two seconds after the game has started.
ICONS_READY = "wait 7\n"
SHIP = "Nile/ShipArrived/ShipArrivedMarker/RewardButton/GoldRewardButton"
SHIP_WINDOW = "ShipRewardCanvas/ShipRewardUI/Popup/"
ICONS = "IngameCanvas/SafeArea/WorldIcons/"


class DateServer(http.server.BaseHTTPRequestHandler):
    """Answers every request with an empty page; the standard Date header is what the game reads."""

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()

    do_HEAD = do_GET

    def log_message(self, *args):
        pass


def time_server():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), DateServer)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def rewards(state):
    t = state.get("timedRewards")
    check(t is not None, "the dump has no timedRewards")
    return t


def run_with_server(run, name, script, *fixture):
    base.fixture(run, name, *(fixture + ("--no-attendance-due",)))
    server, url = time_server()
    try:
        return run.run(name, script, extra=("--time-server", url, "--fail-on-error-log"), timeout=280)
    finally:
        server.shutdown()


def case_nile_ship(run):
    # The ship came while the game was away: it is in port at the start with gold (the first ship),
    # its button opens the reward window and collecting pays and sends it off one cool-down ahead.
    script = (READY + "screenshot ship-in-port.png\n" + "tap " + SHIP + "\nwait 0.6\n" +
              "screenshot ship-window.png\n" + "tap " + SHIP_WINDOW + "RewardButton\nwait 1.5\n" +
              "screenshot ship-collected.png\nwait 0.5\n")
    rc, out, state = run_with_server(run, "nile-ship", script, "--tutorial-clear", "--village", "0:5",
                                     "--nile-due")
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    t = rewards(state)
    print("after collecting: %s" % {k: t[k] for k in ("serverTime", "nileRewardType", "nileRewardCount",
                                                      "nextNileRewardTime")})
    check(t["serverTime"], "the game never had server time")
    check(t["nileRewardCount"] == 1, "the ship was collected %d times" % t["nileRewardCount"])
    check(t["nileRewardType"] == 0, "the ship is still in port")
    check(t["nextNileRewardTime"] and not t["nextNileRewardTime"].startswith("2021"),
          "the next ship was not scheduled: %s" % t["nextNileRewardTime"])
    gold = base.exact_int(state["record"]["gold"])
    check(gold > 0, "collecting paid no gold")
    check(SHIP_WINDOW.split("/")[0] not in " ".join(state["openPanels"]), "the window stayed open")
    base.check_map_frame(run.path("nile-ship", "ship-in-port.png"), expect_dialog=False)


def case_no_server(run):
    # The same ship without a time server: the game runs, but the ship does not come into port.
    base.fixture(run, "no-server", "--tutorial-clear", "--village", "0:5", "--nile-due")
    rc, out, state = run.run("no-server", READY + "wait 1\n", extra=("--time-server", "http://127.0.0.1:9/"))
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    t = rewards(state)
    check(not t["serverTime"], "server time without a server")
    check(t["nileRewardType"] == 0 and t["nileRewardCount"] == 0, "the ship came without server time: %s" % t)


def case_prayer(run):
    # Tutankhamen's tomb stands: the auto-tap icon opens the prayer window; the free first prayer
    # starts auto-tap, which then pays solar power by itself.
    script = (ICONS_READY + "tap " + ICONS + "AutoTapButton\nwait 0.6\n" +
              "tap PrayCanvas/PrayUI/Popup/TutorialFreeButton\nwait 1.5\n")
    rc, out, state = run_with_server(run, "prayer", script, "--tutorial-clear", "--village", "0:3", "--built", "2:1")
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    t = rewards(state)
    print("after praying: isAutoTap=%s autoRemainTime=%.1f" % (t["isAutoTap"], t["autoRemainTime"]))
    check(t["isFirstAutoTap"], "the free prayer was not used")
    check(t["isAutoTap"] and t["autoRemainTime"] > 0, "auto-tap is not running")
    check(base.exact_int(state["record"]["solar"]) > 0, "auto-tap paid no solar power")


def case_festival(run):
    # The Luxor temple stands: the festival icon opens the window; the free first festival runs.
    script = (ICONS_READY + "tap " + ICONS + "LuxorBuffButton\nwait 0.6\nscreenshot festival.png\n" +
              "tap TimeFestaCanvas/TimeFestaUI/Popup/TutorialFreeButton\nwait 1\n")
    rc, out, state = run_with_server(run, "festival", script, "--tutorial-clear", "--village", "0:3", "--built", "4:1")
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    t = rewards(state)
    print("after the festival's start: isLuxorBuff=%s luxorRemainTime=%.1f" % (t["isLuxorBuff"], t["luxorRemainTime"]))
    check(t["isFirstLuxor"] and t["isLuxorBuff"], "the festival is not running")
    check(500 < t["luxorRemainTime"] <= 600, "the festival has %.1f s left" % t["luxorRemainTime"])


def case_pigeons(run):
    # The pigeon icon opens the window with three pigeons; the first one is sent out.
    script = (ICONS_READY + "tap " + ICONS + "PigeonButton\nwait 0.6\n" +
              "tap PigeonCanvas/PigeonUI/Popup/List/Slot0/Unlock/Button_Send\nwait 0.5\n")
    rc, out, state = run_with_server(run, "pigeons", script, "--tutorial-clear", "--village", "0:3", "--village",
                                     "1:2", "--village", "2:1", "--built", "0:1")
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    pigeons = rewards(state)["pigeons"]
    print("pigeons: %s" % pigeons[:3])
    check(all(p["isUnlock"] for p in pigeons[:3]) and not pigeons[3]["isUnlock"], "not three pigeons")
    check(len({p["village"] for p in pigeons[:3]}) == 3, "pigeons share a village")
    check(pigeons[0]["dir"] == 1, "the first pigeon did not fly")


def main():
    return base.run_cases({"nile-ship": case_nile_ship, "no-server": case_no_server, "prayer": case_prayer,
                          "festival": case_festival, "pigeons": case_pigeons}, __doc__)


if __name__ == "__main__":
    sys.exit(main())
