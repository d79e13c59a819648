#!/usr/bin/env python3
"""The balance simulator end to end: two simulated days from a new record reach the pyramid's
second level, write the report, the CSV files and two PNG plots, and a second run with the same
seed buys the same things at the same times. Bad options end with status 2 and a message.

usage: balance_sim_test.py SIMULATOR WORKDIR
"""
import csv
import os
import shutil
import subprocess
import sys


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(sim, out, *extra):
    p = subprocess.run([sim, "--days", "2", "--seed", "7", "--out", out, *extra], capture_output=True, text=True,
                       timeout=300)
    if p.returncode != 0:
        fail("the simulator exited with %d\n%s\n%s" % (p.returncode, p.stdout, p.stderr))
    return p.stdout


def rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    sim, workdir = sys.argv[1:]
    if not shutil.which("gnuplot"):
        print("SKIP: gnuplot is not installed (scripts/packages.txt: gnuplot-nox)")
        sys.exit(77)
    shutil.rmtree(workdir, ignore_errors=True)
    first, second = os.path.join(workdir, "a"), os.path.join(workdir, "b")
    out = run(sim, first)
    print(out)
    if "wall time:" not in out:
        fail("the wall time is not printed")

    levels = {int(r["level"]): r["seconds"] for r in rows(os.path.join(first, "pyramid.csv"))}
    if not levels.get(2):
        fail("the bot did not reach the pyramid's second level: %s" % levels)
    # The first visit (ten minutes) is the tutorial's, which ends with the pyramid's first upgrade.
    if float(levels[2]) > 600:
        fail("level 2 came after the first visit: %s s" % levels[2])

    samples = rows(os.path.join(first, "samples.csv"))
    if len(samples) < 10:
        fail("only %d samples" % len(samples))
    gold = [float(s["gold_per_second"]) for s in samples]
    if not gold[-1] > gold[0] or max(gold) <= 0:
        fail("the gold per second did not grow: %s .. %s" % (gold[0], gold[-1]))
    times = [float(s["seconds"]) for s in samples]
    if times != sorted(times) or times[-1] > 2 * 86400:
        fail("the samples are out of order or past the second day")

    bought = rows(os.path.join(first, "purchases.csv"))
    kinds = {b["kind"] for b in bought}
    for kind in ("village", "building", "pyramid", "collect"):
        if kind not in kinds:
            fail("nothing of kind %s in purchases.csv: %s" % (kind, sorted(kinds)))
    if not any(b["what"] == "Luxor" for b in bought):
        fail("the tutorial's second village was never built")

    with open(os.path.join(first, "report.md")) as f:
        report = f.read()
    for part in ("## Time to each pyramid level", "## Gems", "## What was bought when", "| 2 |"):
        if part not in report:
            fail("the report lacks %r" % part)
    for png in ("production.png", "pyramid.png"):
        path = os.path.join(first, png)
        if not os.path.exists(path):
            fail("no " + png)
        with open(path, "rb") as f:
            head = f.read(24)
        width, height = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
        if head[:8] != b"\x89PNG\r\n\x1a\n" or (width, height) != (1200, 700) or os.path.getsize(path) < 10000:
            fail("%s is not a 1200x700 plot (%dx%d, %d bytes)" % (png, width, height, os.path.getsize(path)))

    # The same seed plays the same game: every clock and every chance goes through the run's own.
    run(sim, second)
    for name in ("pyramid.csv", "purchases.csv", "samples.csv"):
        with open(os.path.join(first, name)) as a, open(os.path.join(second, name)) as b:
            if a.read() != b.read():
                fail("%s differs between two runs with the same seed" % name)

    for args, message in ((["--days"], "needs a value"), (["--days", "0"], "from 1 to 3650"),
                          (["--days", "2x"], "from 1 to 3650"), (["--seed", "-1", "--days", "1"], "whole number"),
                          (["--bogus"], "unknown option"), ([], "--days is needed")):
        p = subprocess.run([sim, *args], capture_output=True, text=True, timeout=30)
        if p.returncode != 2 or message not in p.stderr:
            fail("%s: status %d, %r" % (args, p.returncode, p.stderr))
    print("PASS")


if __name__ == "__main__":
    main()
