#!/usr/bin/env python3
"""Plays the shop in the real sandreach binary (--script) and checks its --dump-state.

usage: shop_script_test.py BINARY WORKDIR CASE
CASE: gold-and-advert | shots | no-ads | store
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
from sandreach_script_test import READY, POPUP, check, fixture, read_png  # noqa: E402
from sandreach_script_test import run_cases  # noqa: E402

SHOP = "ShopCanvas/ShopUI/Popup/"
CARDS = SHOP + "Scroll/Content/"
HUD = "IngameCanvas/SafeArea/"


def run_ok(run, name, script, extra=()):
    rc, out, state = run.run(name, script, extra=list(extra) + ["--fail-on-error-log"], timeout=1100)
    check(rc == 0, "%s: exit status %d\n%s" % (name, rc, out[-3000:]))
    check(state is not None, name + ": no state dump")
    return out, state


def gold_and_advert_script(shots):
    # The gem counter opens the shop at the gems; a 1-hour gold pack is bought with gems; the shop
    # is closed and opened again from its button, and the free gems are taken by watching the
    # house advert to its end.
    shot = (lambda name: "screenshot %s\n" % name) if shots else (lambda name: "")
    return READY + (
        "tap %sTopUI/GemPlate\nwait 1\n" + shot("shop.png") +
        "tap %sgoods_gold_small/Button\nwait 0.6\n"
        "tap %sOkButton\nwait 1\n"
        "tap %sCloseButton\nwait 0.6\n"
        "tap %sBottomLeftUI/ShopButton\nwait 1\n"
        "tap %sgem_ads/Button\nwait 1.5\n" + shot("advert.png") +
        "wait 4.5\n"
        "tap HouseAdvertCanvas/CloseButton\nwait 1.5\n") % (HUD, CARDS, POPUP, SHOP, HUD, CARDS)


def check_gold_and_advert(out, state):
    shop = state["shop"]
    gems = state["record"]["gems"]
    print("gems after: %d, gold: %s, shop: %s" % (gems, state["record"]["gold"]["text"], shop))
    check(gems == 200 - 30 + 10, "the gold pack should cost 30 gems and the advert pay 10: %d gems" % gems)
    check(state["record"]["gold"]["text"] not in ("0", ""), "no gold was paid")
    check(not shop["isAdsGem"], "the free gems are still offered after they were taken")
    check(shop["adsWatchedThisRun"] == 1, "adverts counted: %s" % shop["adsWatchedThisRun"])
    check(shop["adverts"]["lastOutcome"] == "completed", "advert: %s" % shop["adverts"])
    check(not shop["adverts"]["showing"], "the advert card is still up")
    check("advert: house advert completed" in out, "the log does not tell the advert completed")


def case_gold_and_advert(run):
    # A player past the tutorial with some villages (gold per second) and 200 gems.
    fixture(run, "gold-and-advert", "--tutorial-clear", "--village", "0:5", "--built", "0:1", "--gems", "200")
    check_gold_and_advert(*run_ok(run, "gold-and-advert", gold_and_advert_script(False)))


def case_shots(run):
    # The same run drawn, with pictures of the shop and the house advert (docs/screenshots); every
    # frame is drawn offscreen, so this one is slow.
    fixture(run, "shots", "--tutorial-clear", "--village", "0:5", "--built", "0:1", "--gems", "200")
    check_gold_and_advert(*run_ok(run, "shots", gold_and_advert_script(True)))
    for name in ("shop.png", "advert.png"):
        w, h, ch, rows = read_png(run.path("shots", name))
        check((w, h) == (1280, 720), "%s is %dx%d" % (name, w, h))
    # The house advert covers the whole screen: its warm background, no map or HUD in the corners.
    w, h, ch, rows = read_png(run.path("shots", "advert.png"))
    for x, y in ((5, 5), (w - 5, h - 5), (5, h - 5)):
        px = rows[y][x * ch:x * ch + 3]
        check(px[0] > px[2] + 40, "the advert's corner %d,%d is not its warm background: %s" % (x, y, list(px)))
    # The shop's cards: the cream of the card faces fills much of the middle row.
    w, h, ch, rows = read_png(run.path("shots", "shop.png"))
    cream = sum(1 for x in range(80, 1200, 4) if min(rows[470][x * ch:x * ch + 3]) > 185)
    check(cream > 120, "no shop cards across the middle (%d cream pixels)" % cream)


def case_no_ads(run):
    # With --ads none the advert never loads: after the wait the no-advert popup, nothing paid.
    fixture(run, "no-ads", "--tutorial-clear", "--gems", "5")
    script = READY + "tap %sBottomLeftUI/ShopButton\nwait 1\ntap %sgem_ads/Button\nwait 7\n" % (HUD, CARDS)
    out, state = run_ok(run, "no-ads", script, ["--ads", "none"])
    check(state["record"]["gems"] == 5, "gems %s" % state["record"]["gems"])
    check(state["shop"]["isAdsGem"], "the free gems were used up without an advert")
    check(state["popup"]["open"], "no popup after the failed advert")
    check(state["popup"]["title"]["key"] == "Pop_Noad", "popup: %s" % state["popup"])


def case_store(run):
    # Without --store the desktop store refuses; with --store sandbox a confirmed test purchase
    # grants its package once and is journalled.
    fixture(run, "store-none", "--tutorial-clear", "--gems", "5")
    buy = READY + "tap %sBottomLeftUI/ShopButton\nwait 1\ntap %sgem_normal/Button\nwait 0.6\n" % (HUD, CARDS)
    out, state = run_ok(run, "store-none", buy)
    check(state["record"]["gems"] == 5, "gems %s" % state["record"]["gems"])
    check(state["popup"]["open"] and state["popup"]["message"]["key"] == "Store_unavailable",
          "popup: %s" % state["popup"])
    check(state["shop"]["storeTransactions"] == 0, "a refused purchase was journalled")

    fixture(run, "store-sandbox", "--tutorial-clear", "--gems", "5")
    out, state = run_ok(run, "store-sandbox", buy + "tap %sOkButton\nwait 0.6\n" % POPUP, ["--store", "sandbox"])
    check(state["record"]["gems"] == 105, "gems %s" % state["record"]["gems"])
    check(state["shop"]["storeTransactions"] == 1, "journal: %s" % state["shop"])
    check("test purchase of gem_normal completed" in out, "the log does not tell the test purchase")


def main():
    return run_cases({"gold-and-advert": case_gold_and_advert, "shots": case_shots, "no-ads": case_no_ads,
             "store": case_store}, __doc__)


if __name__ == "__main__":
    sys.exit(main())
