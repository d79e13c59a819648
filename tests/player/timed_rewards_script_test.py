#!/usr/bin/env python3
"""Plays the timed rewards through the real sandreach binary, against a time server on 127.0.0.1.

usage: timed_rewards_script_test.py BINARY WORKDIR CASE
CASE: attendance-and-offline | offline-without-server
"""
import datetime
import http.server
import os
import sqlite3
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
from sandreach_script_test import (READY, balance, check, check_map_frame, check_record,  # noqa: E402
                                   exact_int, fixture, gold_of, read_png)
from sandreach_script_test import run_cases  # noqa: E402

BOARD = "AttendanceCanvas/AttendanceUI"
REWARD = "AttendanceRewardCanvas/AttendanceRewardUI"
DORMANT = "DormantCanvas/DormantUI"
ICON = "IngameCanvas/SafeArea/WorldIcons/DormantGoldButton"
AWAY_MINUTES = 30


class TimeServer:
    """A web server whose answers carry the time in their Date header (now, or now + shift)."""

    def __init__(self, shift=datetime.timedelta()):
        self.shift, self.requests = shift, 0
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def date_time_string(self, timestamp=None):
                now = datetime.datetime.now(datetime.timezone.utc) + outer.shift
                return now.strftime("%a, %d %b %Y %H:%M:%S GMT")

            def do_GET(self):
                outer.requests += 1
                self.send_response(200)
                self.send_header("Content-Length", "2")
                self.end_headers()
                self.wfile.write(b"ok")

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()


def exit_time(minutes_ago):
    """An exit time as the game stores it, in universal time (the runs use TZ=UTC)."""
    t = datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(minutes=minutes_ago)
    return t.strftime("%m/%d/%Y %H:%M:%S")


def stored(run, name, key):
    """A value of the run's settings file after it quit."""
    with sqlite3.connect(run.path(name, "settings.db")) as db:
        row = db.execute("SELECT value FROM settings WHERE key = ?", (key,)).fetchone()
    return row[0] if row else None


def panel_frame(path, what):
    """The frame shows a window: its cream panel fills the middle of the screen."""
    png = read_png(path)
    rows, ch = png[3], png[2]
    cream = sum(1 for y in range(260, 460, 8) for x in range(400, 880, 8)
                if rows[y][x * ch] > 200 and rows[y][x * ch + 1] > 170 and rows[y][x * ch + 2] > 110)
    print("%s: %d cream samples" % (path, cream))
    check(cream > 100, "%s shows no %s window (%d cream samples)" % (path, what, cream))


def case_attendance_and_offline(run):
    # A player past the tutorial with a village and the Inn, away for half an hour, due gift 5
    # (100 gems): the board opens by itself, the gift is collected; then the offline icon opens
    # the offline reward, which pays half an hour of production.
    started = time.time()
    fixture(run, "collect", "--tutorial-clear", "--village", "0:1", "--built", "1:1", "--gems", "42",
            "--attendance", "5", "--exit-time", exit_time(AWAY_MINUTES))
    server = TimeServer()
    try:
        rc, out, state = run.run("collect", READY + """
screenshot board.png
tap %(board)s/Popup/OpenButton
wait 0.6
screenshot gift.png
tap %(reward)s/Popup/CollectButton
wait 1.2
tap %(icon)s
wait 0.6
screenshot offline.png
tap %(dormant)s/Popup/RewardButton
wait 1.5
screenshot paid.png
""" % {"board": BOARD, "reward": REWARD, "icon": ICON, "dormant": DORMANT},
            extra=("--time-server", server.url, "--fail-on-error-log"), env={"TZ": "UTC"}, timeout=360)
    finally:
        server.close()
    wall = time.time() - started  # real time also counts as away (the server's clock is real)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check(server.requests >= 1, "the game never asked the time server")
    check_record(state)
    r = state["record"]
    check(r["gems"] == 142, "the gift paid %d gems, not 100" % (r["gems"] - 42))
    today = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
    check(r["attendance"] == {"count": 1, "day": today}, "attendance %s" % r["attendance"])
    d = state["dormant"]
    check(not d["isStack"] and d["exitTime"] == "", "the offline reward is still waiting: %s" % d)
    # Leaving with the Inn built and server time known starts the next absence's clock.
    check(len(stored(run, "collect", "ExitTime") or "") == 19, "no exit time was stored at quit")
    # Half an hour of the village's production (and the real time until the server was asked),
    # plus what the village paid during the run itself.
    per_second = exact_int(r["secGold"])
    check(per_second == int(balance("gold_product_default")), "secGold %d" % per_second)
    gold = gold_of(state)
    low = per_second * AWAY_MINUTES * 60
    high = per_second * (AWAY_MINUTES * 60 + wall + state["gameSeconds"] + 10)
    print("gold %d after %.1f s (offline reward alone: %d)" % (gold, state["gameSeconds"], low))
    check(low <= gold <= high, "gold %d is not half an hour of production (%d .. %d)" % (gold, low, high))
    check(state["openPanels"] == [], "windows left open: %s" % state["openPanels"])
    for shot, what in (("board.png", "attendance"), ("gift.png", "gift"), ("offline.png", "offline reward")):
        panel_frame(run.path("collect", shot), what)
    check_map_frame(run.path("collect", "paid.png"), expect_dialog=False)


def case_offline_without_server(run):
    # The same player with no time server: nothing is measured or paid, the board never opens, and
    # leaving clears the exit time (that time is not paid later either).
    fixture(run, "offline", "--tutorial-clear", "--village", "0:1", "--built", "1:1", "--gems", "42",
            "--attendance", "5", "--exit-time", exit_time(AWAY_MINUTES))
    rc, out, state = run.run("offline", READY + "wait 2\n",
                             extra=("--time-server", "http://127.0.0.1:9/", "--fail-on-error-log"),
                             env={"TZ": "UTC"}, timeout=360)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    r = state["record"]
    check(r["gems"] == 42 and r["attendance"]["count"] == 5 and r["attendance"]["day"] is None,
          "paid without server time: %s" % r)
    check(not state["dormant"]["isStack"], "an offline reward without server time: %s" % state["dormant"])
    # The dump is written as the run quits; the exit bookkeeping of that quit is in the file.
    check(stored(run, "offline", "ExitTime") == "", "the exit time survived leaving without server time")
    check(state["openPanels"] == [], "windows open: %s" % state["openPanels"])


def main():
    return run_cases({"attendance-and-offline": case_attendance_and_offline,
             "offline-without-server": case_offline_without_server}, __doc__)


if __name__ == "__main__":
    sys.exit(main())
