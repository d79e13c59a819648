#!/usr/bin/env python3
"""Plays --script runs of the real sandreach binary and checks their --dump-state and screenshots.

usage: sandreach_script_test.py BINARY WORKDIR CASE
CASE: quit-prompt | interface-taps | camera | bad-scripts | xvfb-mouse | first-village | first-minutes | hud-taps
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def check(cond, msg):
    if not cond:
        fail(msg)


class Runner:
    def __init__(self, binary, workdir):
        self.binary = binary
        self.workdir = workdir
        shutil.rmtree(workdir, ignore_errors=True)
        os.makedirs(workdir)

    def run(self, name, script, extra=(), headless=True, env=None, timeout=120):
        """Runs the game with a script; returns (exit status, output, dump or None)."""
        folder = os.path.join(self.workdir, name)
        os.makedirs(folder, exist_ok=True)
        script_path = os.path.join(folder, "script.txt")
        with open(script_path, "w") as f:
            f.write(script)
        dump = os.path.join(folder, "state.json")
        # A new record plays the tutorial; these runs are about the game past it, so unless a
        # case wrote its own record they start from a new one with the tutorial cleared.
        settings = os.path.join(folder, "settings.db")
        tool = os.environ.get("SANDREACH_RECORD_FIXTURE")
        if not os.path.exists(settings) and tool and os.path.exists(tool):
            subprocess.run([tool, settings, "--tutorial-clear"], check=True)
        args = [self.binary, "--script", script_path, "--script-out", folder, "--dump-state", dump,
                "--settings", os.path.join(folder, "settings.db")]
        if headless:
            args.append("--headless")
        args += list(extra)
        full_env = dict(os.environ)
        full_env.setdefault("SDL_AUDIODRIVER", "dummy")
        if env:
            full_env.update(env)
        p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=full_env, timeout=timeout)
        out = p.stdout.decode("utf-8", "replace")
        with open(os.path.join(folder, "run.log"), "w") as f:
            f.write(out)
        state = None
        if os.path.exists(dump):
            with open(dump) as f:
                state = json.load(f)
        return p.returncode, out, state

    def path(self, name, file):
        return os.path.join(self.workdir, name, file)


def read_png(path):
    """Decodes an 8-bit RGB or RGBA PNG; returns (width, height, channels, rows of bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            check(depth == 8 and colour in (2, 6), "unexpected PNG form %d/%d" % (depth, colour))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def pixels(png, step=4):
    """Every step-th pixel of every step-th row, as (x, y, r, g, b)."""
    width, height, channels, rows = png
    for y in range(0, height, step):
        row = rows[y]
        for x in range(0, width, step):
            i = x * channels
            yield x, y, row[i], row[i + 1], row[i + 2]


def check_map_frame(path, expect_dialog):
    """The frame is the drawn map: many colours, no colour covering most of it, the river's blue
    along the top and sand below; with expect_dialog, the light message box in the middle."""
    png = read_png(path)
    width, height = png[0], png[1]
    check((width, height) == (1280, 720), "%s is %dx%d, not 1280x720" % (path, width, height))
    counts, water, sand, total = {}, 0, 0, 0
    for x, y, r, g, b in pixels(png):
        total += 1
        key = (r >> 3, g >> 3, b >> 3)
        counts[key] = counts.get(key, 0) + 1
        if y < 60 and b > r + 25:
            water += 1
        if y > 100 and r > b + 30 and g > b + 10:
            sand += 1
    top = max(counts.values()) / total
    print("%s: %d colours, commonest %.0f%%, river %d, sand %.0f%%" %
          (path, len(counts), 100 * top, water, 100.0 * sand / total))
    check(len(counts) > 200, "%s has only %d colours: not a drawn map" % (path, len(counts)))
    check(top < 0.5, "%s is mostly one colour (%.0f%%)" % (path, 100 * top))
    check(water > 200, "%s shows no river along the top" % path)
    check(sand > total * 0.2, "%s shows too little sand" % path)
    if expect_dialog:
        rows, ch = png[3], png[2]
        r, g, b = rows[330][640 * ch:640 * ch + 3]
        check(r > 220 and g > 200 and b > 160, "%s: no message box in the middle (%d,%d,%d)" % (path, r, g, b))


# The title glide and the game start are over by then: the map is the player's.
READY = "wait 4\n"
POPUP = "PopupCanvas/PopupUI/Popup/"


def check_record(state):
    r = state.get("record")
    check(r is not None, "the dump has no record")
    for amount in ("gold", "solar", "secGold"):
        check(isinstance(r[amount]["text"], str) and "intList" in r[amount]["exact"], amount + " lacks a form")
    check(isinstance(r["gems"], int), "gems")
    check(len(r["villages"]) == 10 and all("level" in v and v["state"] for v in r["villages"]), "villages")
    check(len(r["specialBuildings"]) == 11, "special buildings")
    check(r["pyramidLevel"] >= 1, "pyramid level")
    check(r["tutorial"]["isTutorialClear"] in (True, False), "tutorial")


def case_quit_prompt(run):
    rc, out, state = run.run("quit-prompt", READY + """
tap 640 650          # a plain stretch of sand
wait 0.3
key escape           # the back key: the quit prompt
wait 0.6             # it has opened
screenshot prompt.png
""")
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check(state is not None, "no dump written")
    check(state["scene"] == "Scenes/01_GameScene" and state["isGameStart"], "not in the started game")
    check(state["popup"]["open"], "the quit prompt is not open: %s" % state["popup"])
    check(state["popup"]["title"]["key"] == "Pop_Quit", "another dialog: %s" % state["popup"])
    check("PopupCanvas/PopupUI" in state["openPanels"], "open panels: %s" % state["openPanels"])
    check_record(state)
    check_map_frame(run.path("quit-prompt", "prompt.png"), expect_dialog=True)


def case_interface_taps(run):
    # "No" closes the prompt; the second Escape opens it again and "Yes" ends the game at once,
    # long before the script's last wait.
    rc, out, state = run.run("interface-taps", READY + """
key escape
wait 0.6
tap %sCancelButton
wait 0.6
""" % POPUP)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check(not state["popup"]["open"] and state["openPanels"] == [], "the prompt stayed open: %s" % state["popup"])
    rc, out, state = run.run("interface-yes", READY + """
key escape
wait 0.6
tap %sOkButton
wait 30
""" % POPUP)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check(state["gameSeconds"] < 6, "Yes did not end the game (%.1f s)" % state["gameSeconds"])
    check("before the script did" in out, "the early end was not reported")


def within(cam):
    (x0, x1), (z0, z1), (m0, m1) = cam["limits"]["x"], cam["limits"]["z"], cam["limits"]["zoom"]
    x, _, z = cam["position"]
    return x0 <= x <= x1 and z0 <= z <= z1 and m0 <= cam["zoom"] <= m1


def case_camera(run):
    rc, out, still = run.run("camera-still", READY + "wait 3\n")
    check(rc == 0 and still and still["camera"], "the run without input failed\n" + out)
    base = still["camera"]
    rc, out, moved = run.run("camera-moved", READY + """
drag 640 360 340 260 0.6   # the map follows the finger
wait 1
wheel 6 640 360            # six notches away from the player: closer
wait 1.4
""")
    check(rc == 0 and moved and moved["camera"], "the run with input failed\n" + out)
    cam = moved["camera"]
    print("still %s zoom %.2f; moved %s zoom %.2f" % (base["position"], base["zoom"], cam["position"], cam["zoom"]))
    dx = cam["position"][0] - base["position"][0]
    dz = cam["position"][2] - base["position"][2]
    check(abs(dx) > 1.0 and abs(dz) > 0.5, "the drag did not move the camera rig (dx %.2f, dz %.2f)" % (dx, dz))
    check(cam["zoom"] > base["zoom"] + 3, "the wheel did not zoom in (%.2f -> %.2f)" % (base["zoom"], cam["zoom"]))
    check(within(cam), "the rig left its bounds: %s" % cam)
    # Two fingers moving apart zoom in as the wheel does.
    rc, out, pinched = run.run("camera-pinch", READY + "pinch 640 360 120 520 0.6\nwait 1.4\n")
    cam = pinched["camera"]
    print("pinched: zoom %.2f" % cam["zoom"])
    check(rc == 0 and within(cam) and cam["zoom"] > base["zoom"] + 3, "the pinch did not zoom in: %s" % cam)
    # Dragging far past the edge, once and six times: the rig stops at the same place, its bound.
    far = "drag 1200 420 10 10 0.4\nwait 0.3\n"  # from the map beside the HUD's buttons
    rc, out, once = run.run("camera-once", READY + far + "wait 1\n")
    rc2, out2, pushed = run.run("camera-pushed", READY + far * 6 + "wait 1\n")
    check(rc == 0 and rc2 == 0 and once and pushed, "the long drags failed\n" + out + out2)
    a, b = once["camera"], pushed["camera"]
    print("one long drag %s, six %s" % (a["position"], b["position"]))
    check(within(a) and within(b), "the rig left its bounds: %s / %s" % (a, b))
    check(a["position"][0] - base["position"][0] > 3, "the long drag did not reach the edge")
    check(all(abs(p - q) < 0.05 for p, q in zip(a["position"], b["position"])),
          "more dragging went past the edge: %s / %s" % (a["position"], b["position"]))
    # Forty notches towards the player: the zoom stops at its bound.
    rc, out, out_state = run.run("camera-zoom-out", READY + "wheel -40 640 360\nwait 2\n")
    cam = out_state["camera"]
    print("zoomed out: %.2f" % cam["zoom"])
    check(rc == 0 and within(cam) and cam["zoom"] < base["zoom"] - 5, "the wheel did not zoom out: %s" % cam)


def case_bad_scripts(run):
    cases = [
        ("unknown", "wait 0.1\n\njump 3 4\n", "script:3: unknown command 'jump'"),
        ("argument", "# fine so far\nwait soon\n", "script:2: wait needs"),
        ("missing", READY + "tap UI_Canvas/NoSuchButton\nwait 20\n", "script:2: no object 'UI_Canvas/NoSuchButton'"),
        ("inactive", READY + "key escape\nwait 0.6\ntap %sCancelButton\nwait 0.6\ntap %sOkButton\nwait 20\n"
         % (POPUP, POPUP), "script:6: object '%sOkButton' is inactive" % POPUP),
    ]
    for name, script, message in cases:
        rc, out, state = run.run("bad-" + name, script)
        check(rc == 3, "%s: exit status %d, not 3\n%s" % (name, rc, out))
        check(message in out, "%s: no '%s' in the output\n%s" % (name, message, out))
        if state:  # a script stopped at play time quits at once, with the dump written
            check(state["gameSeconds"] < 10, "%s: the run went on after the error" % name)


def case_xvfb_mouse(run):
    """Real X mouse events, sent by xdotool to a windowed run under Xvfb, move the camera rig."""
    if not shutil.which("xvfb-run") or not shutil.which("xdotool"):
        print("SKIP: xvfb-run or xdotool is missing")
        sys.exit(77)
    folder = os.path.join(run.workdir, "xvfb")
    os.makedirs(folder, exist_ok=True)
    driver = os.path.join(folder, "drive.sh")
    # Once the map is the player's, xdotool drags in the game's window and turns the wheel; then
    # the game is asked to stop as by the system (SIGTERM), which quits it the normal way.
    with open(driver, "w") as f:
        f.write("""#!/bin/sh
log="$(dirname "$0")/game.log"
"$@" > "$log" 2>&1 &
game=$!
i=0
until grep -q "scene loaded: Scenes/01_GameScene" "$log"; do
  i=$((i + 1)); [ $i -gt 600 ] && break; sleep 0.1
done
# The title glide runs in real time here; give a loaded machine room to finish it.
sleep 7
win=$(xdotool search --sync --name Sandreach | head -n 1)
xdotool mousemove --window "$win" 640 360 mousedown 1
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do xdotool mousemove_relative -- -25 -10; sleep 0.05; done
xdotool mouseup 1
sleep 0.5
xdotool click 4 click 4 click 4 click 4 click 4
sleep 1.5
kill -TERM $game
wait $game
rc=$?
cat "$log"
exit $rc
""")
    os.chmod(driver, 0o755)
    tool = os.environ.get("SANDREACH_RECORD_FIXTURE")
    if tool and os.path.exists(tool):  # past the tutorial, whose guide would take the drag
        subprocess.run([tool, os.path.join(folder, "settings.db"), "--tutorial-clear"], check=True)
    dump = os.path.join(folder, "state.json")
    p = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", driver, run.binary, "--dump-state", dump, "--settings", os.path.join(folder, "settings.db")],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120,
                       env=dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy"))
    out = p.stdout.decode("utf-8", "replace")
    check(p.returncode == 0 and os.path.exists(dump), "the windowed run failed (%d)\n%s" % (p.returncode, out))
    with open(dump) as f:
        state = json.load(f)
    cam = state["camera"]
    print("windowed: %s zoom %.2f" % (cam["position"], cam["zoom"]))
    check(abs(cam["position"][0] - (-1.0)) > 1.0, "the X mouse drag did not move the rig: %s" % cam)
    check(cam["zoom"] > 1.0, "the X wheel did not zoom: %s" % cam)
    check(within(cam), "the rig left its bounds: %s" % cam)


def balance(key):
    """One value of the shipped balance table."""
    import re
    data = os.environ.get("SANDREACH_DATA", os.path.join(os.path.dirname(__file__), "..", "..", "data"))
    with open(os.path.join(data, "Data", "sandreach_stat0.xml"), encoding="utf-8") as f:
        m = re.search(r"<%s>([^<]+)</%s>" % (key, key), f.read())
    check(m is not None, "the balance table has no " + key)
    return float(m.group(1))


def gold_of(state):
    exact = state["record"]["gold"]["exact"]["intList"]
    return sum(g * 1000 ** i for i, g in enumerate(exact))


VILLAGE_PANEL = "VillageBuildCanvas/VillageBuildUI"


def case_first_village(run):
    # From a new record: a tap on the first village's construction site (its screen point in the
    # game view) opens its window; the build button builds it for free; it then pays its level-1
    # production once a second. (A record whose tutorial is not over starts again at the next
    # launch, so the restart is checked in tests/game/AllVillageContainer_test.cpp with a finished one.)
    per_second = balance("gold_product_default")  # the level-1 production
    rc, out, state = run.run("first-village", READY + """
tap 490 462          # Abydos's construction site, below its hammer
wait 0.6
screenshot panel.png
tap %s/Popup/BuildButton
wait 0.5
screenshot building.png
wait 6
screenshot built.png
""" % VILLAGE_PANEL, extra=("--fail-on-error-log",))
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check_record(state)
    abydos = state["record"]["villages"][0]
    check(abydos["name"] == "Neo_Abydos" and abydos["state"] == "Build_Complete" and abydos["level"] == 1,
          "Abydos is not built: %s" % abydos)
    check(all(v["state"] != "Build_Complete" for v in state["record"]["villages"][1:]), "another village was built")
    check(state["record"]["secGold"]["exact"]["intList"] == [int(per_second)],
          "gold per second %s, not the level-1 production %d" % (state["record"]["secGold"], per_second))
    # Free to build, then one payment a second for the 6.5 s after the build (one may still be due).
    gold = gold_of(state)
    check(gold in (6 * per_second, 7 * per_second), "gold %d after 6.5 s at %d a second" % (gold, per_second))
    check(VILLAGE_PANEL not in state["openPanels"], "the window stayed open: %s" % state["openPanels"])
    check_map_frame(run.path("first-village", "built.png"), expect_dialog=False)


def case_first_minutes(run):
    # The first minutes of a new game: build the first village (free), let it pay, then open it
    # again and upgrade it once with gold and solar power. The dump is held against the balance
    # table: level-1 production until the upgrade, the level-2 production after it, the upgrade's
    # gold and solar price taken once (the report's village table gives 5/s, 20/s, 50 and 5).
    per_second = int(balance("gold_product_default"))
    rc, out, state = run.run("first-minutes", READY + """
tap 490 462          # the construction site
wait 0.6
tap %s/Popup/BuildButton
wait 12              # the build sequence holds the village 4 s; then it pays 5 a second
tap 490 462          # the built village opens its window again
wait 0.6
screenshot upgrade.png
tap %s/Popup/BuildButton
wait 1.5
screenshot upgraded.png
""" % (VILLAGE_PANEL, VILLAGE_PANEL), extra=("--fail-on-error-log",))
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check_record(state)
    abydos = state["record"]["villages"][0]
    check(abydos["state"] == "Build_Complete" and abydos["level"] == 2, "Abydos is not at level 2: %s" % abydos)
    level2 = exact_int(state["record"]["secGold"])
    check(level2 == 20, "gold per second %d at level 2, not 20" % level2)
    # Payments: a at 5/s before the upgrade and b at 20/s after it, minus the price of 50.
    gold = gold_of(state)
    seconds = 12 + 0.6 + 0.6 + 1.5  # from the build to the quit, within a frame or two
    found = [(a, b) for b in range(0, 3) for a in range(int(seconds) - 3, int(seconds) + 2)
             if per_second * a + 20 * b - 50 == gold]
    check(found, "gold %d is no count of 5/s and 20/s payments less the price of 50" % gold)
    # Solar power came in at the pyramid's rate and the upgrade took 5 of it.
    solar = exact_int(state["record"]["solar"])
    game_seconds = state["gameSeconds"]
    check(0 <= solar <= game_seconds - 5 + 1, "solar %d after %.1f s and a price of 5" % (solar, game_seconds))
    check_map_frame(run.path("first-minutes", "upgraded.png"), expect_dialog=False)


def fixture(run, name, *options):
    """A settings file holding a record made by record_fixture, for the run `name`."""
    tool = os.environ.get("SANDREACH_RECORD_FIXTURE")
    check(tool and os.path.exists(tool), "SANDREACH_RECORD_FIXTURE does not name the record_fixture tool")
    folder = os.path.join(run.workdir, name)
    os.makedirs(folder, exist_ok=True)
    subprocess.run([tool, os.path.join(folder, "settings.db")] + list(options), check=True)


def exact_int(amount):
    """The whole part of a dumped amount (its digit groups, least significant first)."""
    return sum(g * 1000 ** i for i, g in enumerate(amount["exact"]["intList"]))


def case_hud_taps(run):
    # A player past the tutorial with the pigeon house (level 1) and the store (level 2): one tap
    # pays tap_default + (tap_default + tap_up) = 3 solar power. Five taps on open sand.
    fixture(run, "hud-taps", "--tutorial-clear", "--built", "0:1", "--built", "3:2", "--gold", "12345", "--gems", "42")
    taps = [(400, 520), (900, 520), (1100, 520), (180, 385), (660, 460)]
    script = READY + "".join("tap %d %d\nwait 0.1\n" % t for t in taps) + "screenshot hud.png\nwait 1.5\n"
    rc, out, state = run.run("hud-taps", script)
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check(state["isGameStart"], "the game did not start")
    check_record(state)
    solar = exact_int(state["record"]["solar"])
    print("solar after %d taps: %d" % (len(taps), solar))
    check(solar >= 3 * len(taps), "the taps paid %d solar power, not %d" % (solar, 3 * len(taps)))
    check(state["record"]["gems"] == 42, "gems %s" % state["record"]["gems"])
    check_map_frame(run.path("hud-taps", "hud.png"), expect_dialog=False)
    # The HUD is drawn: the dark plates of the counters along the top middle.
    png = read_png(run.path("hud-taps", "hud.png"))
    rows, ch = png[3], png[2]
    dark = sum(1 for x in range(380, 900, 4) if max(rows[60][x * ch:x * ch + 3]) < 120)
    check(dark > 40, "no counter plates along the top (%d dark pixels)" % dark)
    # A new player has no special building yet: the same taps leave their rings and pay nothing,
    # so the solar power ends as in a run of the same length without taps (a tap takes two frames).
    rc, out, tapped = run.run("new-player-taps", READY + "".join("tap %d %d\nwait 0.1\n" % t for t in taps))
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    rc, out, idle = run.run("new-player-idle", READY + "wait 0.0333\nwait 0.1\n" * len(taps))
    check(rc == 0, "exit status %d\n%s" % (rc, out))
    check(abs(tapped["gameSeconds"] - idle["gameSeconds"]) < 0.02, "runs of different lengths")
    check(tapped["record"]["solar"]["exact"] == idle["record"]["solar"]["exact"],
          "a new player's taps paid: %s against %s" % (tapped["record"]["solar"], idle["record"]["solar"]))


def run_cases(cases, doc):
    """The command line every script test shares: BINARY WORKDIR CASE, each case in its own folder."""
    if len(sys.argv) != 4:
        print(doc)
        return 2
    binary, workdir, case = sys.argv[1:]
    if case not in cases:
        print("unknown case " + case)
        return 2
    cases[case](Runner(binary, os.path.join(workdir, case)))
    print("ok")
    return 0


def main():
    return run_cases({"quit-prompt": case_quit_prompt, "interface-taps": case_interface_taps, "camera": case_camera,
             "bad-scripts": case_bad_scripts, "xvfb-mouse": case_xvfb_mouse,
             "first-village": case_first_village, "first-minutes": case_first_minutes,
             "hud-taps": case_hud_taps}, __doc__)


if __name__ == "__main__":
    sys.exit(main())
