#!/usr/bin/env python3
"""The photo mode played through the game binary: the HUD's camera button, the sepia filter, the
shutter and the share, which writes the picture into the pictures folder ($XDG_PICTURES_DIR).

usage: capture_script_test.py SANDREACH_BINARY WORK_DIR
"""
import glob
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
import sandreach_script_test as s  # noqa: E402

UI = "CaptureCanvas/CaptureUI/"


def mean_colour(png, x0, y0, x1, y1):
    w, h, ch, rows = png[0], png[1], png[2], png[3]
    acc, n = [0, 0, 0], 0
    for y in range(y0, y1, 6):
        for x in range(x0, x1, 6):
            px = rows[y][x * ch:x * ch + 3]
            for i in range(3):
                acc[i] += px[i]
            n += 1
    return [a / n for a in acc]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    binary, workdir = sys.argv[1:]
    run = s.Runner(binary, os.path.join(workdir, "capture"))
    s.fixture(run, "capture", "--tutorial-clear", "--village", "0:12", "--village", "1:8", "--built", "0:1")
    pictures = os.path.join(run.workdir, "pictures")
    script = s.READY + """
tap IngameCanvas/SafeArea/BottomRightUI/CaptureButton
wait 0.6
screenshot open.png
tap %(ui)sFilterPanel/SepiaButton
wait 0.3
screenshot sepia.png
tap %(ui)sCaptureButton
wait 1.0
screenshot preview.png
tap %(ui)sPreview/ShareButton
wait 0.3
screenshot shared.png
tap %(ui)sTopBar/CloseButton
wait 0.6
screenshot closed.png
""" % {"ui": UI}
    rc, out, state = run.run("capture", script, env={"XDG_PICTURES_DIR": pictures})
    s.check(rc == 0, "exit status %d\n%s" % (rc, out))
    shared = glob.glob(os.path.join(pictures, "Sandreach", "Sandreach-*.png"))
    s.check(len(shared) == 1, "the share wrote %d pictures into the pictures folder\n%s" % (len(shared), out))
    s.check(os.path.exists(run.path("capture", "ScreenShot.png")), "no ScreenShot.png beside the settings")
    picture = s.read_png(shared[0])
    s.check(picture[0] >= 640 and picture[1] >= 360, "picture %dx%d" % (picture[0], picture[1]))
    # Sepia: warm and never blue-heavy, over the whole picture.
    r, g, b = mean_colour(picture, 0, 0, picture[0], picture[1])
    print("shared picture mean colour %.0f %.0f %.0f" % (r, g, b))
    s.check(r > g > b and r - b > 25, "the picture is not sepia-toned (%.0f %.0f %.0f)" % (r, g, b))
    # The open window shows the world without the HUD; the live filter tints the frame.
    r0, g0, b0 = mean_colour(s.read_png(run.path("capture", "open.png")), 300, 200, 980, 520)
    r1, g1, b1 = mean_colour(s.read_png(run.path("capture", "sepia.png")), 300, 200, 980, 520)
    s.check(abs((r1 - b1) - (r0 - b0)) > 10, "the sepia filter changed nothing on screen")
    s.check("capture: picture saved to" in out, "the game did not say where the picture went")
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
