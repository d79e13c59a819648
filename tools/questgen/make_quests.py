#!/usr/bin/env python3
"""Writes data/Data/sandreach_quest0.xml: the daily quests and the build and upgrade chain.

The loader reads records by position, so the file carries no comments; the chain's intent is in
docs/quests.md. Run from the repository root after changing the lists below:
    python3 tools/questgen/make_quests.py
"""
import os

VILLAGES = ["Neo_Abydos", "Luxor", "Elephantine", "Memphis", "Nekhen", "Iunu", "Shedet", "Akhetaten",
            "Zawty", "Khemri"]
BUILDINGS = ["PigeonHouse", "Hotel", "TutankHamen", "Store", "LuxorTemple", "AbuSimbel", "Bank", "Eduf",
             "Karnak", "Sphinx", "Ra"]
# What each pyramid level (0-based) opens, and the buildings the next upgrade needs.
VILLAGES_AT = [[0, 1], [2, 3], [4], [5], [6], [7], [8, 9], []]
OPENS_AT = [0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 6]
REQUIRED = [[], [0], [2], [4], [5], [7], [8], [9, 10]]
VILLAGE_STEPS = [10, 20, 30, 40, 50]
BUILDING_STEPS = [3, 6, 10]

quests = []  # dicts: name, title, mission, reward, count, sub, type, next (names)


def reward(gold="0", gold_unit="0", solar="0", solar_unit="0", gem=0, minutes=0, kind="none"):
    return [gold, gold_unit, solar, solar_unit, str(gem), str(minutes), kind]


def add(name, type_text, sub, count, rew, nxt=()):
    title, mission = {
        "Village_Build": ("quest2_name", "quest2_Mission"),
        "SpecialBuilding_Build": ("quest2_name", "quest2_Mission"),
        "Village_Add_Level": ("quest3_name", "quest3_Mission"),
        "SpecialBuilding_Upgrade": ("quest3_name", "quest3_Mission"),
        "Pyramid_Upgrade": ("quest1_name", "quest1_Mission"),
    }[type_text]
    quests.append(dict(name=name, title=title, mission=mission, reward=rew, count=count, sub=sub,
                       type=type_text, next=list(nxt)))


def village_chain(v, steps, level):
    names = ["VL%d_%d" % (v, s) for s in steps]
    for i, s in enumerate(steps):
        # Upgrade quests pay minutes of solar power and a few gems; the deeper, the more.
        add(names[i], "Village_Add_Level", v + 1, s, reward(gem=2 + s // 10, minutes=5 + s // 5, kind="solar"),
            names[i + 1:i + 2])
    return names[0]


def building_chain(b, level):
    names = ["SU%d_%d" % (b, s) for s in BUILDING_STEPS]
    for i, s in enumerate(BUILDING_STEPS):
        # From the third pyramid level on, the timed buffs themselves are the reward.
        kind = ("opet" if (b + i) % 2 == 0 else "auto") if level >= 2 else "gold"
        add(names[i], "SpecialBuilding_Upgrade", b + 1, s, reward(gem=5 + s, minutes=3 if kind == "auto" else 10,
                                                                  kind=kind), names[i + 1:i + 2])
    return names[0]


# The tutorial's part of the chain, by hand: quest 0 is open in a new record, its claim opens
# Luxor, Abydos's first upgrades and quest 8, the pigeon house the tutorial waits for.
add("VB0", "Village_Build", 1, 0, reward(gold="150", solar="20", gem=10), ["VB1", "VL0_5", "SB0"])
add("VB1", "Village_Build", 2, 0, reward(gold="200", solar="100", gem=5), ["VL1_5"])
add("VL0_5", "Village_Add_Level", 1, 5, reward(gem=3, minutes=2, kind="gold"), ["VL0_10"])
add("VL1_5", "Village_Add_Level", 2, 5, reward(gem=3, minutes=2, kind="gold"), ["VL1_10"])
for v in (0, 1):
    for i, s in enumerate(VILLAGE_STEPS):
        nxt = ["VL%d_%d" % (v, VILLAGE_STEPS[i + 1])] if i + 1 < len(VILLAGE_STEPS) else []
        add("VL%d_%d" % (v, s), "Village_Add_Level", v + 1, s,
            reward(gem=2 + s // 10, minutes=5 + s // 5, kind="solar"), nxt)
# Reorder so that the pigeon house is id 8: four tutorial quests, then Abydos's and Luxor's next
# steps up to id 7, then the pigeon house.
head = quests[:4]
rest = quests[4:]
quests = head + rest[:4]
tail = rest[4:]
add("SB0", "SpecialBuilding_Build", 1, 0, reward(gold="300", solar="200", gem=20), ["SB1", "PU2", "SU0_3"])
quests += tail
add("SB1", "SpecialBuilding_Build", 2, 0, reward(gem=10, minutes=10, kind="gold"), ["SU1_3"])
building_chain(0, 0)
building_chain(1, 0)

for level in range(1, 8):  # pyramid levels 2..8 (0-based 1..7)
    opened = ["VB%d" % v for v in VILLAGES_AT[level]] + \
             ["SB%d" % b for b in range(11) if OPENS_AT[b] == level]
    # A pyramid level pays gems and a festival: no currency, so the villages and buildings it
    # opens are still paid by play.
    add("PU%d" % (level + 1), "Pyramid_Upgrade", 0, level + 1,
        reward(gem=20 + 10 * level, minutes=10, kind="opet"), opened)
    for v in VILLAGES_AT[level]:
        first = village_chain(v, VILLAGE_STEPS, level)
        add("VB%d" % v, "Village_Build", v + 1, 0, reward(gem=5 + level, minutes=5, kind="gold"), [first])
    for b in range(11):
        if OPENS_AT[b] != level:
            continue
        first = building_chain(b, level)
        nxt = [first]
        # The last building the next upgrade needs opens that upgrade.
        if level + 1 < 8 and REQUIRED[level + 1] and REQUIRED[level + 1][-1] == b:
            nxt.append("PU%d" % (level + 2))
        # Gold, not solar power: the upgrades it opens are paid in solar power only.
        add("SB%d" % b, "SpecialBuilding_Build", b + 1, 0, reward(gem=10 + 2 * level, minutes=10, kind="gold"), nxt)

ids = {q["name"]: i for i, q in enumerate(quests)}
assert ids["VB0"] == 0 and ids["SB0"] == 8, (ids["VB0"], ids["SB0"])
assert len(ids) == len(quests)

DAILY = [  # type text, title, mission, target, reward
    ("Daily_Upgrade", "quest4_name", "quest4_Mission", 10, reward(gem=10, minutes=10, kind="gold")),
    ("Daily_Gacha", "quest5_name", "quest5_Mission", 1, reward(gem=10, minutes=10, kind="solar")),
    ("Daily_Animal", "quest6_name", "quest6_Mission", 3, reward(gem=10, minutes=10, kind="gold")),
    ("Daily_Nile", "quest7_name", "quest7_Mission", 2, reward(gem=10, minutes=10, kind="solar")),
    ("Daily_Offline", "quest8_name", "quest8_Mission", 1, reward(gem=10, minutes=10, kind="gold")),
    ("Daily_Autotap", "quest9_name", "quest9_Mission", 2, reward(gem=10, minutes=10, kind="opet")),
    ("Daily_Manualtap", "quest10_name", "quest10_Mission", 300, reward(gem=10, minutes=10, kind="solar")),
    ("Daily_Festival", "quest11_name", "quest11_Mission", 1, reward(gem=10, minutes=3, kind="auto")),
    ("Daily_Capture", "quest12_name", "quest12_Mission", 1, reward(gem=10, minutes=10, kind="gold")),
    ("Daily_Complete", "quest13_name", "quest13_Mission", 3, reward(gem=30, minutes=30, kind="solar")),
]

REWARD_TAGS = ["gold", "goldUnit", "solar", "solarUnit", "gem", "minutes", "kind"]


def record(no, title, mission, rew, count, sub, type_text, nxt):
    r = "".join("<%s>%s</%s>" % (t, v, t) for t, v in zip(REWARD_TAGS, rew))
    return ("  <quest><no>%s</no><title>%s</title><mission>%s</mission><reward>%s</reward>"
            "<count>%d</count><target>%d</target><type>%s</type><next>%s</next></quest>\n"
            % (no, title, mission, r, count, sub, type_text, nxt))


out = ['<?xml version="1.0" encoding="utf-8"?>\n', "<sandreach_quest>\n"]
for i, q in enumerate(quests):
    nxt = ",".join(str(ids[n]) for n in q["next"]) or "-1"
    out.append(record(i, q["title"], q["mission"], q["reward"], q["count"], q["sub"], q["type"], nxt))
for type_text, title, mission, count, rew in DAILY:
    out.append(record("daily", title, mission, rew, count, 0, type_text, "-1"))
out.append("</sandreach_quest>\n")
root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
with open(os.path.join(root, "data", "Data", "sandreach_quest0.xml"), "w") as f:
    f.write("".join(out))
print("%d chain quests, %d daily" % (len(quests), len(DAILY)))
