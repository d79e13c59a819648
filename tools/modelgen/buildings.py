"""Village plots, design stages, the eleven special buildings and the pyramid."""
import math

from gltf import MAT_GLOW, MAT_POOL, Mesh, Node, Rng, mix, shade
from palette import *


# ---------------------------------------------------------------- shared small pieces

def light_pool(glow, x, y, z, r):
    """Light on the ground around (x, y, z); kept with the glow so it shows only at night."""
    if not hasattr(glow, "pool"):
        glow.pool = Mesh(Rng(17), jitter=0)
    seg = 10
    for k, rr in enumerate((r, r * 0.74, r * 0.5, r * 0.28)):
        yy = y + 0.015 + 0.005 * k
        for i in range(seg):
            a0, a1 = 2 * math.pi * i / seg, 2 * math.pi * (i + 1) / seg
            glow.pool.tri((x, yy, z), (x + rr * math.cos(a1), yy, z + rr * math.sin(a1)),
                          (x + rr * math.cos(a0), yy, z + rr * math.sin(a0)), (0.30, 0.20, 0.10))


def night_node(glow):
    """The Night_Environment part: lit windows and flames, with their light pools inside it."""
    kids = [Node("Light_Pool", glow.pool, MAT_POOL)] if hasattr(glow, "pool") else []
    return Node("Night_Environment", glow, MAT_GLOW, children=kids)


def torch(m, glow, x, y, z, h=1.0):
    m.box(x, y, z, 0.12, h, 0.12, WOOD_DARK)
    m.box(x, y + h, z, 0.22, 0.12, 0.22, MUD_DARK)
    glow.box(x, y + h + 0.12, z, 0.16, 0.26, 0.16, (1.0, 0.75, 0.35), taper=0.4)
    light_pool(glow, x, y, z, 0.8 + 0.25 * h)


def window_glow(glow, x, y, z, w, h, face):
    """A lit window pane just in front of a wall facing `face` ('-z', '+z', '-x', '+x')."""
    d = 0.03
    if h >= 0.6 and y <= 0.25 and face in ("-z", "+z"):
        # a doorway at floor level lights the ground in front of it (village floors are 7 cm)
        out = -1 if face == "-z" else 1
        light_pool(glow, x, max(y, 0.07), z + out * (0.25 + w * 0.4), 0.45 + w * 0.55)
    if face == "-z":
        glow.quad((x - w / 2, y, z - d), (x - w / 2, y + h, z - d), (x + w / 2, y + h, z - d), (x + w / 2, y, z - d), (1.0, 0.8, 0.45))
    elif face == "+z":
        glow.quad((x + w / 2, y, z + d), (x + w / 2, y + h, z + d), (x - w / 2, y + h, z + d), (x - w / 2, y, z + d), (1.0, 0.8, 0.45))
    elif face == "-x":
        glow.quad((x - d, y, z + w / 2), (x - d, y + h, z + w / 2), (x - d, y + h, z - w / 2), (x - d, y, z - w / 2), (1.0, 0.8, 0.45))
    else:
        glow.quad((x + d, y, z - w / 2), (x + d, y + h, z - w / 2), (x + d, y + h, z + w / 2), (x + d, y, z + w / 2), (1.0, 0.8, 0.45))


def dark_window(m, x, y, z, w, h, face):
    d = 0.02
    if face == "-z":
        m.quad((x - w / 2, y, z - d), (x - w / 2, y + h, z - d), (x + w / 2, y + h, z - d), (x + w / 2, y, z - d), WINDOW)
    elif face == "-x":
        m.quad((x - d, y, z + w / 2), (x - d, y + h, z + w / 2), (x - d, y + h, z - w / 2), (x - d, y, z - w / 2), WINDOW)


def palm(m, x, y, z, h, rng):
    lean = rng.range(-0.25, 0.25)
    segs = 4
    for i in range(segs):
        t0 = i / segs
        m.cyl(x + lean * t0 * h * 0.3, y + h * t0, z, 0.14 - 0.02 * i, h / segs + 0.02, shade(TRUNK, 1.0 - 0.05 * i), seg=5, rtop=0.12 - 0.02 * i, cap=False)
    tx, ty = x + lean * h * 0.3, y + h
    n = 7
    for i in range(n):
        a = 2 * math.pi * i / n + rng.range(0, 0.4)
        L = rng.range(1.1, 1.5)
        dx, dz = math.cos(a), math.sin(a)
        px, pz = -dz * 0.28, dx * 0.28
        tip = (tx + dx * L, ty - 0.55, z + dz * L)
        mid = (tx + dx * L * 0.5, ty + 0.15, z + dz * L * 0.5)
        col = shade(PALM, rng.range(0.85, 1.1))
        m.tri((tx, ty, z), (mid[0] + px, mid[1], mid[2] + pz), tip, col)
        m.tri((tx, ty, z), tip, (mid[0] - px, mid[1], mid[2] - pz), shade(col, 0.85))
        m.tri((tx, ty, z), tip, (mid[0] + px, mid[1], mid[2] + pz), col)
        m.tri((tx, ty, z), (mid[0] - px, mid[1], mid[2] - pz), tip, shade(col, 0.85))
    m.sphere(tx, ty - 0.05, z, 0.2, (0.45, 0.3, 0.15), seg=5, rings=3)


def bush(m, x, y, z, r, rng):
    m.sphere(x, y + r * 0.6, z, r, shade(GREEN, rng.range(0.8, 1.1)), seg=6, rings=3, sy=0.8)


def pot(m, x, y, z, s=1.0, col=OCHRE):
    m.cyl(x, y, z, 0.14 * s, 0.2 * s, col, seg=6, rtop=0.2 * s, cap=False)
    m.cyl(x, y + 0.2 * s, z, 0.2 * s, 0.14 * s, col, seg=6, rtop=0.1 * s)


def obelisk(m, x, y, z, h, col=GRANITE, cap=GOLD):
    m.box(x, y, z, 0.9, 0.3, 0.9, LIMESTONE_DARK)
    m.box(x, y + 0.3, z, 0.5, h, 0.5, col, taper=0.65)
    t = 0.5 * 0.65
    m.box(x, y + 0.3 + h, z, t, 0.4, t, cap, taper=0.02)


def column(m, x, y, z, h, r=0.28, col=SANDSTONE, capital=GREEN, band=LAPIS):
    m.cyl(x, y, z, r * 1.25, 0.2, LIMESTONE_DARK, seg=8)
    m.cyl(x, y + 0.2, z, r, h - 0.6, col, seg=8, rtop=r * 0.9, cap=False)
    m.cyl(x, y + h * 0.45, z, r * 1.02, 0.12, band, seg=8, cap=False)
    m.cyl(x, y + h - 0.4, z, r * 0.9, 0.3, capital, seg=8, rtop=r * 1.45)
    m.box(x, y + h - 0.1, z, r * 2.6, 0.18, r * 2.6, LIMESTONE)


def pylon(m, x, y, z, w, h, d, col=SANDSTONE, gate_w=None):
    """Two sloped towers with a gate between; front faces -z."""
    gw = gate_w if gate_w else w * 0.22
    tw = (w - gw) / 2
    for s in (-1, 1):
        cx = x + s * (gw / 2 + tw / 2)
        m.box(cx, y, z, tw, h, d, col, taper=0.8)
        m.box(cx, y + h, z, tw * 0.86, 0.25, d * 0.86, shade(col, 1.1))
        # painted bands on the front
        m.quad((cx - tw * 0.42, y + h * 0.55, z - d * 0.47), (cx - tw * 0.40, y + h * 0.62, z - d * 0.45), (cx + tw * 0.40, y + h * 0.62, z - d * 0.45), (cx + tw * 0.42, y + h * 0.55, z - d * 0.47), LAPIS)
        m.quad((cx - tw * 0.38, y + h * 0.80, z - d * 0.43), (cx - tw * 0.37, y + h * 0.86, z - d * 0.42), (cx + tw * 0.37, y + h * 0.86, z - d * 0.42), (cx + tw * 0.38, y + h * 0.80, z - d * 0.43), RED)
    m.box(x, y, z, gw + 0.2, h * 0.6, d * 0.7, shade(col, 0.95))
    m.box(x, y + h * 0.6, z, gw + 0.6, 0.3, d * 0.75, shade(col, 1.1))
    dark_window(m, x, y, z - d * 0.35, gw * 0.6, h * 0.45, "-z")


def nemes_head(m, x, y, z, s, face_col=GOLD, stripe=LAPIS, face="-z"):
    """A stylised head with the striped royal headdress, looking towards -z."""
    # headdress: wide at the shoulders, narrow at the crown
    m.box(x, y, z + 0.1 * s, 1.6 * s, 1.2 * s, 1.2 * s, face_col, taper=0.7)
    for i in range(5):
        yy = y + (0.12 + i * 0.22) * s
        ww = (1.6 - i * 0.11) * s
        m.box(x, yy, z + 0.1 * s, ww + 0.02, 0.09 * s, (1.2 - i * 0.07) * s + 0.02, stripe)
    # lappets falling on the chest
    for sx in (-1, 1):
        m.box(x + sx * 0.55 * s, y - 0.9 * s, z - 0.25 * s, 0.3 * s, 1.0 * s, 0.25 * s, face_col, taper=0.9)
        m.box(x + sx * 0.55 * s, y - 0.6 * s, z - 0.25 * s, 0.32 * s, 0.08 * s, 0.27 * s, stripe)
    # face
    m.box(x, y - 0.55 * s, z - 0.28 * s, 0.7 * s, 1.05 * s, 0.6 * s, face_col, taper=0.9)
    m.box(x, y - 0.05 * s, z - 0.62 * s, 0.14 * s, 0.26 * s, 0.12 * s, shade(face_col, 0.9))  # nose
    for sx in (-1, 1):
        m.box(x + sx * 0.17 * s, y + 0.12 * s, z - 0.6 * s, 0.16 * s, 0.07 * s, 0.04 * s, BLACK)
    m.box(x, y - 0.38 * s, z - 0.59 * s, 0.22 * s, 0.05 * s, 0.04 * s, RED)
    m.box(x, y - 1.05 * s, z - 0.3 * s, 0.14 * s, 0.45 * s, 0.14 * s, stripe)  # beard
    m.box(x, y + 0.72 * s, z - 0.5 * s, 0.14 * s, 0.3 * s, 0.14 * s, GOLD_DARK)  # uraeus


# ---------------------------------------------------------------- plots and building sites

def sand_plot(size, seed):
    rng = Rng(seed)
    m = Mesh(rng)
    h = size / 2
    m.box(0, 0, 0, size, 0.06, size, SAND_LIGHT)
    for i in range(4):  # marker stakes at the corners with a cord
        x = h * (1 if i in (1, 2) else -1)
        z = h * (1 if i >= 2 else -1)
        m.box(x, 0, z, 0.12, 0.5, 0.12, WOOD)
    for a, b in (((-h, -h), (h, -h)), ((h, -h), (h, h)), ((h, h), (-h, h)), ((-h, h), (-h, -h))):
        ax, az = a
        bx, bz = b
        cx, cz = (ax + bx) / 2, (az + bz) / 2
        m.box(cx, 0.38, cz, abs(bx - ax) + 0.04, 0.03, abs(bz - az) + 0.04, CLOTH)
    for _ in range(3):
        x, z = rng.range(-h * 0.6, h * 0.6), rng.range(-h * 0.6, h * 0.6)
        m.box(x, 0.04, z, rng.range(0.4, 0.8), 0.18, rng.range(0.3, 0.6), SAND_DARK, yaw=rng.range(0, 3), taper=0.6)
    return m


def construction(size, seed, big=False):
    rng = Rng(seed)
    m = Mesh(rng)
    h = size / 2
    m.box(0, 0, 0, size, 0.08, size, EARTH)
    # foundation courses
    m.box(-h * 0.2, 0.08, 0.0, size * 0.55, 0.5, size * 0.5, MUDBRICK)
    m.box(-h * 0.2, 0.58, 0.1, size * 0.35, 0.45, size * 0.3, MUDBRICK)
    # scaffolding
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box(-h * 0.2 + sx * size * 0.3, 0.08, sz * size * 0.28, 0.09, 1.8 if big else 1.3, 0.09, WOOD)
    m.box(-h * 0.2, (1.8 if big else 1.3), -size * 0.28, size * 0.66, 0.08, 0.12, WOOD)
    m.box(-h * 0.2, (1.8 if big else 1.3), size * 0.28, size * 0.66, 0.08, 0.12, WOOD)
    m.box(-h * 0.2, 0.9, -size * 0.28, size * 0.66, 0.08, 0.35, WOOD_DARK)
    # stacked bricks and a block on a sledge
    for i in range(3):
        m.box(h * 0.55, 0.08 + i * 0.22, -h * 0.55 + i * 0.05, 0.9, 0.2, 0.5, shade(MUDBRICK, 1.0 - i * 0.05))
    m.box(h * 0.5, 0.08, h * 0.5, 1.0, 0.12, 0.6, WOOD_DARK)
    m.box(h * 0.5, 0.2, h * 0.5, 0.8, 0.5, 0.5, LIMESTONE)
    # a ramp of packed earth
    m.box(-h * 0.2 + size * 0.33, 0.08, -size * 0.05, 0.9, 0.4, 1.2, SAND_DARK, taper=0.5)
    if big:
        # a shaduf-like lifting frame
        m.box(h * 0.6, 0.08, 0.0, 0.14, 2.6, 0.14, WOOD)
        m.box(h * 0.35, 2.6, 0.0, 1.6, 0.1, 0.1, WOOD)
        m.box(h * 0.0, 1.9, 0.0, 0.05, 0.7, 0.05, CLOTH)
    pot(m, -h * 0.7, 0.08, h * 0.6)
    pot(m, -h * 0.55, 0.08, h * 0.7, 0.8)
    return m


# ---------------------------------------------------------------- village design stages

SLOTS = [(-1.7, -1.6), (1.5, -1.7), (-1.8, 1.4), (1.6, 1.5), (0.0, 0.0), (0.0, -2.3), (-2.4, 0.0), (2.4, 0.0), (0.0, 2.4)]


def hut(m, x, z, rng, yaw):
    w, d, h = rng.range(1.0, 1.3), rng.range(0.9, 1.2), rng.range(0.7, 0.9)
    col = shade(MUD, rng.range(0.92, 1.05))
    m.box(x, 0, z, w, h, d, col, yaw=yaw)
    m.box(x, h, z, w * 0.9, 0.22, d * 0.9, shade(col, 1.06), yaw=yaw, taper=0.55)
    dark_window(m, x, 0.0, z - d / 2, 0.3, 0.5, "-z")


def house(m, glow, x, z, rng, yaw, stage):
    w = rng.range(1.2, 1.6) + stage * 0.05
    d = rng.range(1.1, 1.4) + stage * 0.04
    storeys = 1 if stage < 4 else (2 if rng.next() < 0.6 or stage >= 7 else 1)
    h = 1.0
    wall = PLASTER if stage >= 5 and rng.next() < 0.7 else shade(MUDBRICK, rng.range(0.95, 1.05))
    m.box(x, 0, z, w, h, d, wall)
    m.box(x, h, z, w + 0.1, 0.12, d + 0.1, shade(wall, 1.08))
    dark_window(m, x, 0.0, z - d / 2, 0.34, 0.62, "-z")
    dark_window(m, x - w / 2, 0.5, z, 0.24, 0.24, "-x")
    window_glow(glow, x, 0.0, z - d / 2 - 0.01, 0.34, 0.62, "-z")
    window_glow(glow, x - w / 2 - 0.01, 0.5, z, 0.24, 0.24, "-x")
    top = h + 0.12
    if storeys == 2:
        w2, d2 = w * 0.65, d * 0.6
        ox = (w - w2) / 2 * (1 if rng.next() < 0.5 else -1)
        m.box(x + ox, top, z + (d - d2) / 2, w2, 0.8, d2, wall)
        m.box(x + ox, top + 0.8, z + (d - d2) / 2, w2 + 0.08, 0.1, d2 + 0.08, shade(wall, 1.08))
        dark_window(m, x + ox, top + 0.25, z + (d - d2) / 2 - d2 / 2, 0.24, 0.3, "-z")
        window_glow(glow, x + ox, top + 0.25, z + (d - d2) / 2 - d2 / 2 - 0.01, 0.24, 0.3, "-z")
    if stage >= 3:
        # an awning over the roof terrace
        ac = rng.pick([CLOTH, (0.86, 0.45, 0.28), (0.35, 0.55, 0.75), CLOTH])
        m.box(x - w * 0.2, top, z - d * 0.25, 0.05, 0.55, 0.05, WOOD)
        m.box(x + w * 0.2, top, z - d * 0.25, 0.05, 0.55, 0.05, WOOD)
        m.box(x, top + 0.55, z - d * 0.15, w * 0.55, 0.04, d * 0.45, ac)
    if stage >= 6:
        m.box(x, 0.7, z - d / 2 - 0.01, w, 0.08, 0.02, rng.pick([LAPIS, TURQUOISE, RED]))
    if stage >= 7:
        m.box(x - w / 2 + 0.12, 0, z - d / 2 - 0.15, 0.14, 1.0, 0.14, SANDSTONE)
        m.box(x + w / 2 - 0.12, 0, z - d / 2 - 0.15, 0.14, 1.0, 0.14, SANDSTONE)
    pot(m, x + w / 2 + 0.15, 0, z - d / 2 + 0.1, 0.8)


def village_stage(vi, s):
    """Design stage `s` (0..8) of village `vi`: grows from a few huts to a rich quarter."""
    rng = Rng(1000 + vi * 37 + s * 7)
    m = Mesh(rng)
    glow = Mesh(Rng(5), jitter=0)
    n_huts = [2, 3, 4, 4, 5, 6, 7, 8, 9][s]
    floor = [EARTH, EARTH, SAND_DARK, SAND_DARK, LIMESTONE_DARK, LIMESTONE_DARK, LIMESTONE, LIMESTONE, LIMESTONE][s]
    size = 5.6 + s * 0.25
    m.box(0, 0, 0, size, 0.07, size, floor)
    order = list(range(9))
    # each village arranges its homes a little differently
    for i in range(8, 0, -1):
        j = int(rng.next() * (i + 1)) % (i + 1)
        order[i], order[j] = order[j], order[i]
    for k in range(n_huts):
        sx, sz = SLOTS[order[k]]
        if s >= 6 and order[k] == 4:
            continue  # the centre becomes a garden or shrine
        x = sx * (size / 6.2) + rng.range(-0.15, 0.15)
        z = sz * (size / 6.2) + rng.range(-0.15, 0.15)
        if s < 2:
            hut(m, x, z, rng, rng.range(-0.3, 0.3))
        else:
            house(m, glow, x, z, rng, 0, s)
    if s >= 1:
        # a well or a water jar corner
        m.cyl(size * 0.36, 0.07, -size * 0.38, 0.32, 0.35, LIMESTONE_DARK, seg=8)
        m.cyl(size * 0.36, 0.42, -size * 0.38, 0.25, 0.02, WATER, seg=8)
    if s >= 2:
        palm(m, -size * 0.42, 0.07, -size * 0.42, 2.4, rng)
    if s >= 3:
        bush(m, size * 0.42, 0.07, size * 0.42, 0.35, rng)
        palm(m, size * 0.44, 0.07, size * 0.1, 2.7, rng)
    if s >= 5:
        # a low enclosure wall with a gap for the street
        h = size / 2
        for a, b in (((-h, h), (h, h)), ((-h, -h), (-h, h)), ((h, -h), (h, h))):
            (ax, az), (bx, bz) = a, b
            m.box((ax + bx) / 2, 0.07, (az + bz) / 2, abs(bx - ax) + 0.15, 0.45, abs(bz - az) + 0.15, MUDBRICK)
        m.box(-h * 0.55, 0.07, -h, h * 0.9, 0.45, 0.15, MUDBRICK)
        m.box(h * 0.55, 0.07, -h, h * 0.9, 0.45, 0.15, MUDBRICK)
    if s >= 6:
        # garden pool with lotus green
        m.box(0, 0.07, 0, 1.5, 0.12, 1.5, LIMESTONE)
        m.box(0, 0.12, 0, 1.2, 0.08, 1.2, WATER)
        bush(m, 0.55, 0.1, 0.55, 0.25, rng)
        palm(m, -0.6, 0.1, 0.6, 2.2, rng)
    if s >= 7:
        obelisk(m, -size * 0.38, 0.07, size * 0.05, 1.8)
        torch(m, glow, size * 0.2, 0.07, -size * 0.5 - 0.25, 1.1)
        torch(m, glow, -size * 0.2, 0.07, -size * 0.5 - 0.25, 1.1)
    if s >= 8:
        # a small gilded shrine marks the rich quarter
        m.box(size * 0.05, 0.07, size * 0.38, 1.1, 0.3, 0.9, LIMESTONE)
        m.box(size * 0.05, 0.37, size * 0.38, 0.8, 0.8, 0.6, WHITE)
        m.box(size * 0.05, 1.17, size * 0.38, 0.9, 0.14, 0.7, GOLD)
        m.box(size * 0.05, 0.37, size * 0.38 - 0.31, 0.3, 0.5, 0.02, LAPIS)
    return m, glow


# ---------------------------------------------------------------- the eleven special buildings

def pigeon_house(m, glow, rng):
    m.box(0, 0, 0, 4.2, 0.08, 4.2, EARTH)
    for (x, z, hh) in ((0.0, 0.3, 4.2), (-1.3, -0.9, 2.6), (1.3, -0.8, 3.0)):
        r = 0.9 if hh > 4 else 0.62
        m.cyl(x, 0.08, z, r, hh, MUD, seg=10, rtop=r * 0.7, cap=False)
        m.cyl(x, 0.08 + hh, z, r * 0.7, r * 1.0, PLASTER, seg=10, rtop=0.05, cap=False)  # dome
        for k in range(3):
            yy = 0.9 + k * hh / 3.6
            for a in range(6):
                ang = a * math.pi / 3 + k * 0.5
                rr = r * (1 - 0.3 * yy / hh) + 0.01
                px, pz = x + rr * math.cos(ang), z + rr * math.sin(ang)
                m.box(px, 0.08 + yy, pz, 0.14, 0.14, 0.14, WINDOW)
        # perches
        m.box(x, 0.08 + hh * 0.55, z, r * 2.5, 0.05, 0.06, WOOD)
        m.box(x, 0.08 + hh * 0.75, z, 0.06, 0.05, r * 2.3, WOOD)
    for (x, z) in ((0.9, -1.6), (-0.4, -1.7), (0.2, 1.6)):
        m.box(x, 4.6 if z > 0 else 0.1, z, 0.22, 0.14, 0.3, WHITE)  # pigeons
    palm(m, 1.6, 0.08, 1.4, 2.6, rng)


def hotel(m, glow, rng):
    m.box(0, 0, 0, 6.0, 0.08, 5.6, LIMESTONE_DARK)
    # courtyard inn: three wings around a yard with a pool
    m.box(0, 0.08, 2.0, 5.4, 1.8, 1.4, PLASTER)
    m.box(-2.1, 0.08, -0.2, 1.2, 1.8, 3.0, PLASTER)
    m.box(2.1, 0.08, -0.2, 1.2, 1.8, 3.0, PLASTER)
    m.box(0, 1.88, 2.0, 5.6, 0.14, 1.6, shade(PLASTER, 1.05))
    m.box(-2.1, 1.88, -0.2, 1.4, 0.14, 3.2, shade(PLASTER, 1.05))
    m.box(2.1, 1.88, -0.2, 1.4, 0.14, 3.2, shade(PLASTER, 1.05))
    m.box(0, 2.02, 2.1, 3.0, 1.0, 1.1, PLASTER)
    m.box(0, 3.02, 2.1, 3.2, 0.12, 1.3, shade(PLASTER, 1.05))
    for x in (-1.0, 0.0, 1.0):
        dark_window(m, x, 0.5, 1.29, 0.4, 0.8, "-z")
        window_glow(glow, x, 0.5, 1.28, 0.4, 0.8, "-z")
        dark_window(m, x, 2.3, 1.54, 0.3, 0.4, "-z")
        window_glow(glow, x, 2.3, 1.53, 0.3, 0.4, "-z")
    for z in (-1.2, 0.0, 1.0):
        for sx in (-1, 1):
            dark_window(m, sx * 1.5, 0.6, z, 0.3, 0.6, "-z")
    # awnings in red and white stripes over the street fronts
    for i in range(6):
        m.box(-2.5 + i * 1.0, 1.3, 1.15, 0.98, 0.05, 0.5, RED if i % 2 == 0 else CLOTH)
    m.box(0, 0.08, 0.1, 1.8, 0.15, 1.6, LIMESTONE)
    m.box(0, 0.15, 0.1, 1.5, 0.08, 1.3, WATER)
    palm(m, -0.7, 0.08, -1.0, 2.6, rng)
    palm(m, 0.9, 0.08, -1.3, 2.2, rng)
    torch(m, glow, -0.8, 0.08, -2.4, 1.2)
    torch(m, glow, 0.8, 0.08, -2.4, 1.2)
    pot(m, -2.7, 0.08, -2.2)
    pot(m, 2.7, 0.08, -2.2)


def tutankhamen(m, glow, rng):
    m.box(0, 0, 0, 6.0, 0.25, 6.0, LIMESTONE_DARK)
    m.box(0, 0.25, 0.4, 4.6, 0.3, 4.6, LIMESTONE)
    m.box(0, 0.55, 0.6, 3.2, 0.6, 2.6, WHITE)
    for i in range(3):
        m.box(0, 0.25 - i * 0.08, -2.4 - i * 0.3, 2.0, 0.1, 0.3, LIMESTONE)
    nemes_head(m, 0, 3.3, 0.6, 1.55)
    for x in (-2.1, 2.1):
        for z in (-1.5, 2.4):
            column(m, x, 0.55, z, 2.6, r=0.22, col=LAPIS, capital=GOLD, band=GOLD)
            torch(m, glow, x * 1.22, 0.25, z, 0.9)
    m.box(0, 0.55, -1.8, 0.6, 0.7, 0.4, GOLD_DARK)  # offering table
    glow.box(0, 1.25, -1.8, 0.3, 0.2, 0.2, (1.0, 0.8, 0.4), taper=0.5)


def store(m, glow, rng):
    m.box(0, 0, 0, 6.2, 0.08, 5.6, SAND_DARK)
    stalls = [(-2.0, -1.6, RED), (0.0, -1.8, LAPIS), (2.0, -1.6, OCHRE), (-2.1, 0.8, TURQUOISE), (2.1, 0.9, RED), (0.0, 1.7, CLOTH)]
    for (x, z, c) in stalls:
        m.box(x, 0.08, z, 1.4, 0.7, 0.9, WOOD)
        m.box(x, 0.78, z, 1.5, 0.06, 1.0, WOOD_DARK)
        for sx in (-1, 1):
            for sz in (-1, 1):
                m.box(x + sx * 0.7, 0.08, z + sz * 0.45, 0.07, 1.7, 0.07, WOOD_DARK)
        # canopy: two sloped cloths
        m.quad((x - 0.85, 1.6, z - 0.6), (x - 0.85, 1.95, z), (x + 0.85, 1.95, z), (x + 0.85, 1.6, z - 0.6), c)
        m.quad((x - 0.85, 1.95, z), (x - 0.85, 1.6, z + 0.6), (x + 0.85, 1.6, z + 0.6), (x + 0.85, 1.95, z), shade(c, 0.85))
        m.quad((x - 0.85, 1.6, z - 0.6), (x + 0.85, 1.6, z - 0.6), (x + 0.85, 1.95, z), (x - 0.85, 1.95, z), shade(c, 0.7))
        m.quad((x - 0.85, 1.95, z), (x + 0.85, 1.95, z), (x + 0.85, 1.6, z + 0.6), (x - 0.85, 1.6, z + 0.6), shade(c, 0.6))
        # goods on the counter
        for k in range(3):
            g = rng.pick([GOLD, FIELD, WHEAT, RED, OCHRE, GREEN])
            m.sphere(x - 0.45 + k * 0.45, 0.95, z, 0.15, g, seg=5, rings=3)
    for k in range(6):
        pot(m, -2.8 + k * 0.3, 0.08, 2.6, 1.0, rng.pick([OCHRE, RED, MUD]))
    for (x, z) in ((-0.6, 0.0), (0.7, -0.1)):
        m.cyl(x, 0.08, z, 0.35, 0.3, WHEAT, seg=7, rtop=0.42)
        m.cyl(x, 0.38, z, 0.32, 0.02, rng.pick([GOLD, FIELD, RED]), seg=7)


def luxor_temple(m, glow, rng):
    m.box(0, 0, 0, 7.5, 0.2, 7.5, LIMESTONE_DARK)
    pylon(m, 0, 0.2, 0.6, 6.2, 4.0, 1.4, SANDSTONE)
    # court behind with columns
    m.box(0, 0.2, 2.6, 5.0, 0.1, 2.6, LIMESTONE)
    for x in (-1.8, -0.6, 0.6, 1.8):
        column(m, x, 0.3, 2.9, 2.8, r=0.26)
    m.box(0, 3.1, 2.9, 4.6, 0.25, 0.9, SANDSTONE)
    for x in (-1.5, 1.5):
        obelisk(m, x, 0.2, -1.9, 4.2)
        torch(m, glow, x * 0.45, 0.2, -2.6, 1.3)
    # seated statues either side of the gate
    for x in (-2.4, 2.4):
        m.box(x, 0.2, -0.5, 0.8, 0.7, 0.9, GRANITE)
        m.box(x, 0.9, -0.35, 0.55, 1.0, 0.5, GRANITE)
        m.box(x, 1.9, -0.4, 0.4, 0.45, 0.4, GRANITE, taper=0.8)
    window_glow(glow, 0, 0.2, -0.15, 0.75, 1.6, "-z")
    # avenue of small sphinxes
    for z in (-3.2,):
        for x in (-0.9, 0.9):
            m.box(x, 0.2, z, 0.35, 0.3, 0.8, SANDSTONE)
            m.box(x, 0.5, z - 0.3, 0.25, 0.3, 0.25, SANDSTONE)


def abu_simbel(m, glow, rng):
    # a cliff face of layered rock with four seated colossi cut into it
    m.box(0, 0, 0.0, 10.0, 0.2, 7.0, ROCK)
    m.box(0, 0.2, 1.8, 10.0, 5.6, 3.2, ROCK, taper=0.9)
    m.box(-3.2, 5.5, 2.2, 3.8, 1.2, 2.2, shade(ROCK, 0.95), taper=0.7)
    m.box(3.0, 5.5, 2.0, 4.0, 1.6, 2.4, shade(ROCK, 1.05), taper=0.6)
    m.box(0, 0.2, 0.5, 9.0, 5.2, 0.6, SANDSTONE)  # the dressed facade
    m.box(0, 5.4, 0.45, 9.2, 0.3, 0.7, shade(SANDSTONE, 1.1))
    for k in range(9):
        m.box(-4.0 + k * 1.0, 5.7, 0.5, 0.6, 0.35, 0.4, SANDSTONE)  # row of baboons
    for k, x in enumerate((-3.3, -1.35, 1.35, 3.3)):
        # throne, legs, body and head of each colossus
        m.box(x, 0.2, -0.3, 1.7, 1.6, 1.6, SANDSTONE)
        m.box(x - 0.38, 0.2, -0.95, 0.5, 1.6, 0.5, shade(SANDSTONE, 0.95))
        m.box(x + 0.38, 0.2, -0.95, 0.5, 1.6, 0.5, shade(SANDSTONE, 0.95))
        m.box(x, 1.6, -0.6, 1.3, 0.35, 1.2, SANDSTONE)
        m.box(x, 1.9, -0.15, 1.2, 1.7, 0.8, SANDSTONE, taper=0.85)
        if k != 1:  # one head fell long ago
            nemes_head(m, x, 4.15, -0.2, 0.62, face_col=SANDSTONE, stripe=shade(SANDSTONE, 0.85))
        else:
            m.box(x + 0.3, 0.2, -1.6, 0.9, 0.7, 0.8, SANDSTONE, yaw=0.6)
        torch(m, glow, x + 0.95, 0.2, -1.5, 0.8)
    dark_window(m, 0, 0.2, -0.0, 0.9, 2.0, "-z")
    window_glow(glow, 0, 0.2, -0.01, 0.9, 2.0, "-z")


def bank(m, glow, rng):
    m.box(0, 0, 0, 6.0, 0.3, 5.4, LIMESTONE_DARK)
    m.box(0, 0.3, 0.6, 4.6, 2.6, 3.2, LIMESTONE)
    m.box(0, 2.9, 0.6, 4.9, 0.3, 3.5, WHITE)
    m.box(0, 3.2, 0.6, 4.2, 0.5, 2.8, LIMESTONE, taper=0.9)
    m.box(0, 3.7, 0.6, 2.0, 0.3, 1.6, GOLD)
    for x in (-1.8, -0.6, 0.6, 1.8):
        column(m, x, 0.3, -1.3, 2.9, r=0.22, col=WHITE, capital=GOLD, band=RED)
    m.box(0, 3.2, -1.3, 4.4, 0.22, 0.7, WHITE)
    m.box(0, 0.3, -1.01, 1.1, 1.8, 0.02, GOLD_DARK)  # bronze door
    # heaps of gold and grain jars outside
    for (x, z) in ((-2.5, -2.2), (2.5, -2.2)):
        m.cone(x, 0.3, z, 0.5, 0.5, GOLD, seg=7)
    for k in range(4):
        pot(m, 2.8, 0.3, -0.6 + k * 0.45, 1.1, OCHRE)


def eduf(m, glow, rng):
    # the great pylon temple: a huge pylon, a court of columns and a tall sanctuary
    m.box(0, 0, 0, 8.5, 0.2, 9.5, LIMESTONE_DARK)
    pylon(m, 0, 0.2, -2.8, 8.0, 5.6, 1.6, SANDSTONE, gate_w=1.4)
    for x in (-2.4, 2.4):
        m.box(x - 0.25, 0.2, -3.7, 0.12, 5.0, 0.12, WOOD)  # flag poles
        m.box(x + 0.2, 4.4, -3.7, 0.8, 0.5, 0.03, RED)
    m.box(-3.6, 0.2, 0.6, 0.5, 2.2, 5.6, SANDSTONE)
    m.box(3.6, 0.2, 0.6, 0.5, 2.2, 5.6, SANDSTONE)
    for z in (-1.2, 0.2, 1.6):
        for x in (-2.6, 2.6):
            column(m, x, 0.2, z, 2.6, r=0.26)
    m.box(0, 0.2, 3.0, 5.4, 3.4, 2.6, SANDSTONE)
    m.box(0, 3.6, 3.0, 5.6, 0.25, 2.8, shade(SANDSTONE, 1.1))
    for x in (-1.6, 0.0, 1.6):
        column(m, x, 0.2, 1.55, 3.4, r=0.3)
    # the falcon guardians at the gate
    for x in (-1.2, 1.2):
        m.box(x, 0.2, -4.1, 0.6, 0.5, 0.6, GRANITE)
        m.box(x, 0.7, -4.1, 0.45, 1.1, 0.5, BLACK, taper=0.7)
        m.box(x, 1.8, -4.2, 0.3, 0.3, 0.35, BLACK)
        m.box(x, 1.85, -4.42, 0.1, 0.08, 0.12, GOLD)
        torch(m, glow, x * 2.5, 0.2, -4.3, 1.3)
    window_glow(glow, 0, 0.2, -3.65, 0.9, 2.4, "-z")
    window_glow(glow, 0, 0.6, 1.69, 0.8, 1.6, "-z")


def karnak(m, glow, rng):
    # the hypostyle hall: a forest of columns under a partly fallen roof
    m.box(0, 0, 0, 9.0, 0.2, 8.0, LIMESTONE_DARK)
    xs = [-3.3, -2.2, -1.1, 0.0, 1.1, 2.2, 3.3]
    zs = [-2.4, -1.2, 0.0, 1.2, 2.4]
    for zi, z in enumerate(zs):
        for xi, x in enumerate(xs):
            big = xi in (2, 3, 4) and zi in (1, 2, 3)
            h = 4.0 if big else 3.0
            column(m, x, 0.2, z, h, r=0.36 if big else 0.3, capital=GREEN if big else TURQUOISE, band=(LAPIS if (xi + zi) % 2 else RED))
    # architraves and roof slabs
    for z in zs:
        m.box(0, 3.2, z, 7.4, 0.22, 0.35, SANDSTONE)
    m.box(0, 4.2, 0.0, 3.2, 0.28, 3.4, SANDSTONE)
    for z in (-1.8, 1.8):
        m.box(-2.2, 3.42, z, 2.4, 0.18, 1.0, shade(SANDSTONE, 1.05))
    m.box(3.6, 0.2, -3.3, 1.2, 0.5, 1.0, SANDSTONE, yaw=0.4)  # a fallen block
    for x in (-4.2, 4.2):
        obelisk(m, x, 0.2, -3.5, 3.4)
    for x in xs[::2]:
        torch(m, glow, x, 0.2, -3.4, 1.0)
    window_glow(glow, 0, 0.2, 3.62, 1.2, 2.6, "+z")


def sphinx(m, glow, rng):
    m.box(0, 0, 0, 5.0, 0.2, 9.0, LIMESTONE_DARK)
    m.box(0, 0.2, 0.8, 3.6, 0.5, 7.4, SANDSTONE)  # plinth
    # lion body lying down, front legs stretched towards -z
    m.box(0, 0.7, 1.4, 2.4, 1.6, 4.6, SANDSTONE, taper=0.9)
    m.box(0, 2.3, 1.9, 2.0, 0.3, 3.4, shade(SANDSTONE, 1.05), taper=0.85)
    m.box(0, 0.7, 3.5, 2.6, 1.4, 1.4, SANDSTONE, taper=0.9)  # haunch
    for x in (-0.75, 0.75):
        m.box(x, 0.7, -1.7, 0.6, 0.5, 2.4, SANDSTONE)
        m.box(x, 0.7, -2.85, 0.65, 0.45, 0.35, shade(SANDSTONE, 0.95))
    m.box(0, 0.7, 4.3, 0.35, 0.25, 1.8, SANDSTONE)  # tail
    m.box(0, 1.9, -0.3, 1.5, 1.1, 1.2, SANDSTONE, taper=0.85)  # chest
    nemes_head(m, 0, 3.35, -0.5, 1.0, face_col=SANDSTONE, stripe=shade(SANDSTONE, 0.86))
    m.box(0, 0.7, -1.9, 0.9, 1.0, 0.25, GRANITE)  # dream stele
    for x in (-2.0, 2.0):
        torch(m, glow, x, 0.2, -3.6, 1.2)
        torch(m, glow, x, 0.2, 3.6, 1.2)


def ra_temple(m, glow, rng):
    m.box(0, 0, 0, 8.0, 0.3, 8.0, LIMESTONE_DARK)
    m.box(0, 0.3, 0.5, 6.4, 0.8, 6.4, LIMESTONE)
    m.box(0, 1.1, 0.8, 4.6, 0.8, 4.6, WHITE)
    for i in range(4):
        m.box(0, 0.3 + i * 0.2, -2.8 + i * 0.25, 1.6, 0.2, 0.5, LIMESTONE)
    # the great sun: a squat obelisk carrying a golden disk
    m.box(0, 1.9, 1.0, 1.6, 0.6, 1.6, SANDSTONE)
    m.box(0, 2.5, 1.0, 1.1, 3.0, 1.1, LIMESTONE, taper=0.6)
    m.box(0, 5.5, 1.0, 0.66, 0.3, 0.66, GOLD, taper=0.2)
    disk_y, disk_r = 7.1, 1.35
    seg = 16
    for i in range(seg):
        a0 = 2 * math.pi * i / seg
        a1 = 2 * math.pi * (i + 1) / seg
        p0 = (disk_r * math.cos(a0), disk_y + disk_r * math.sin(a0))
        p1 = (disk_r * math.cos(a1), disk_y + disk_r * math.sin(a1))
        m.tri((0, disk_y, 0.82), (p1[0], p1[1], 0.9), (p0[0], p0[1], 0.9), GOLD)
        m.tri((0, disk_y, 1.18), (p0[0], p0[1], 1.1), (p1[0], p1[1], 1.1), GOLD_DARK)
        m.quad((p0[0], p0[1], 0.9), (p1[0], p1[1], 0.9), (p1[0], p1[1], 1.1), (p0[0], p0[1], 1.1), GOLD_DARK)
        # the disk's sun glow at night
        glow.tri((0, disk_y, 0.78), (p1[0] * 0.8, disk_y + (p1[1] - disk_y) * 0.8, 0.8), (p0[0] * 0.8, disk_y + (p0[1] - disk_y) * 0.8, 0.8), (1.0, 0.8, 0.35))
    # cobra wings either side of the disk
    for s in (-1, 1):
        m.box(s * 1.9, disk_y - 0.3, 1.0, 1.4, 0.35, 0.14, LAPIS, taper=0.6)
        m.box(s * 1.9, disk_y + 0.05, 1.0, 1.2, 0.18, 0.12, TURQUOISE, taper=0.6)
    m.box(0, 5.8, 1.0, 0.16, disk_y - 5.8 - disk_r + 0.1, 0.16, GOLD)
    for (x, z) in ((-2.6, -1.8), (2.6, -1.8), (-2.6, 3.0), (2.6, 3.0)):
        obelisk(m, x, 1.1, z, 2.2, col=LIMESTONE)
        torch(m, glow, x * 1.28, 0.3, z, 1.0)



SPECIALS = [
    # (index, file stem, builder, plot size, has night lights)
    (0, "PigeonHouse", pigeon_house, 5.0, False),
    (1, "Hotel", hotel, 6.4, False),
    (2, "TutankHamen", tutankhamen, 6.4, True),
    (3, "Store", store, 6.4, False),
    (4, "LuxorTemple", luxor_temple, 7.8, True),
    (5, "AbuSimbel", abu_simbel, 10.2, True),
    (6, "Bank", bank, 6.4, False),
    (7, "Eduf", eduf, 9.0, True),
    (8, "Karnak", karnak, 9.4, True),
    (9, "Sphinx", sphinx, 9.0, True),
    (10, "Ra", ra_temple, 8.4, True),
]


def special_building(index, builder, night):
    rng = Rng(500 + index * 13)
    m = Mesh(rng)
    glow = Mesh(Rng(7), jitter=0)
    builder(m, glow, rng)
    root = Node("Model", m)
    if night and glow.pos:
        root.children.append(night_node(glow))
    return root


# ---------------------------------------------------------------- the pyramid

def pyramid_foundation(m, base):
    """Level 1, the site before the first course is done: a levelled limestone bed with the
    outline and diagonals set out in red ochre, the first blocks laid along two sides, a
    scaffold at the corner where the second course begins, a ramp and blocks on sledges."""
    rng = m.rng
    h = base / 2 + 0.3
    bed = mix(LIMESTONE, LIMESTONE_DARK, 0.35)
    m.box(0, 0, 0, 2 * h, 0.3, 2 * h, bed, top=bed)
    y = 0.3
    # the masons' setting-out: outline and both diagonals, the lines the eye reads first
    line = shade(RED, 1.05)
    e = base / 2
    for (x, z, sx, sz) in ((0, -e, base, 0.24), (0, e, base, 0.24), (-e, 0, 0.24, base), (e, 0, 0.24, base)):
        m.box(x, y, z, sx, 0.025, sz, line, top=line)
    for yaw in (math.pi / 4, -math.pi / 4):
        m.box(0, y, 0, 0.2, 0.02, base * math.sqrt(2) - 0.6, line, top=line, yaw=yaw)
    # stakes and cords at the corners, outside the bed
    for (cx, cz) in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        m.box(cx * (h + 0.35), 0.0, cz * (h + 0.35), 0.16, 0.9, 0.16, WOOD)
    for (x, z, sx, sz) in ((0, -h - 0.35, 2 * h + 0.7, 0.04), (0, h + 0.35, 2 * h + 0.7, 0.04),
                           (-h - 0.35, 0, 0.04, 2 * h + 0.7), (h + 0.35, 0, 0.04, 2 * h + 0.7)):
        m.box(x, 0.72, z, sx, 0.04, sz, CLOTH)

    # the first course: blocks along the back and the left side, inside the outline
    blk, gap = 1.25, 0.1
    n = int(base // (blk + gap))
    start = -e + 0.15 + blk / 2

    stone = mix(LIMESTONE, SANDSTONE, 0.3)

    def block(x, yb, z, k, height=0.7):
        m.box(x, yb, z, blk, height, blk, shade(stone, 0.95 + 0.06 * (k % 2)), yaw=rng.range(-0.02, 0.02))

    for k in range(n):  # back row, complete
        block(start + k * (blk + gap), y, e - 0.15 - blk / 2, k)
    for k in range(1, n - 3):  # left row, still short of the front
        block(-e + 0.15 + blk / 2, y, e - 0.15 - blk / 2 - k * (blk + gap), k + 1)
    for k in range(3):  # the second course has begun in the back-left corner
        block(start + k * (blk + gap) + 0.3, y + 0.7, e - 0.15 - blk / 2 - 0.3, k, 0.6)

    # a scaffold of poles and planks over the corner where the second course goes up
    sx0, sz0 = -e + 2.2, e - 2.4
    for (px, pz) in ((-1.4, -1.0), (1.4, -1.0), (-1.4, 1.0), (1.4, 1.0)):
        m.box(sx0 + px, y, sz0 + pz, 0.12, 2.6, 0.12, WOOD)
    for pz in (-1.0, 1.0):
        m.box(sx0, y + 2.5, sz0 + pz, 3.0, 0.1, 0.12, WOOD_DARK)
    m.box(sx0, y + 1.45, sz0 - 1.0, 3.0, 0.08, 0.5, WOOD_DARK)  # working platform
    m.box(sx0 - 0.4, y + 2.6, sz0, 0.12, 0.1, 2.2, WOOD_DARK)
    m.box(sx0 - 0.4, y + 1.2, sz0, 0.04, 1.4, 0.04, CLOTH)  # hoist rope

    # blocks waiting on sledges on the bed, and a stack of them on the plaza
    for (bx, bz, turn) in ((1.5, 1.0, 0.1), (3.4, -0.6, -0.15), (0.2, -2.2, 0.05)):
        m.box(bx, y, bz, 1.5, 0.12, 0.8, WOOD_DARK, yaw=turn)
        m.box(bx, y + 0.12, bz, blk, 0.65, blk * 0.8, stone, yaw=turn)
    for k in range(3):
        m.box(h + 1.1, 0.12 + k * 0.62, -2.0 + k * 0.15, 1.1, 0.6, 1.1, shade(stone, 0.97 + 0.04 * k))
    m.box(h + 1.1, 0.12, -0.6, 1.1, 0.6, 1.1, stone)

    # a packed-earth ramp from the plaza up onto the bed, a block on its way up
    x0, x1 = -base * 0.25 - 1.2, -base * 0.25 + 1.2
    zt, zb = -h + 0.3, -h - 1.8
    ramp = MUD
    m.quad((x0, 0.1, zb), (x0, y + 0.02, zt), (x1, y + 0.02, zt), (x1, 0.1, zb), ramp)
    m.tri((x0, 0.1, zb), (x0, 0.0, zt), (x0, y + 0.02, zt), shade(ramp, 0.85))
    m.tri((x1, 0.1, zb), (x1, y + 0.02, zt), (x1, 0.0, zt), shade(ramp, 0.85))
    for k in range(4):  # timber sleepers the sledges run on
        z = zb + 0.3 + k * 0.5
        m.box(-base * 0.25, 0.1 + (y - 0.08) * (z - zb) / (zt - zb), z, 2.0, 0.05, 0.14, WOOD_DARK)
    m.box(-base * 0.25, 0.26, -h - 0.6, 1.4, 0.1, 0.75, WOOD_DARK)
    m.box(-base * 0.25, 0.36, -h - 0.6, 1.0, 0.6, 0.8, stone)
    pot(m, h - 0.8, y, -h + 0.8)
    pot(m, h - 0.4, y, -h + 1.2, 0.8)


def pyramid_level(level):
    """Level 1..8: each taller and finer; the last one cased in white limestone and capped in gold."""
    rng = Rng(900 + level)
    m = Mesh(rng, jitter=0.05)
    base = 13.0
    full_h = 9.5
    steps = 2 + level  # more, finer courses as it grows
    h = full_h * (0.25 + 0.75 * (level - 1) / 7.0) if level < 8 else full_h
    if level == 1:
        pyramid_foundation(m, base)
    elif level < 8:
        for i in range(steps):
            t0 = i / steps
            w = base * (1 - t0 * (h / full_h))
            sh = h / steps
            col = mix(MUDBRICK, LIMESTONE, min(1.0, level / 7.0))
            m.box(0, i * sh, 0, w, sh, w, shade(col, 1.0 - 0.03 * (i % 2)), taper=0.96)
        # the builders' ramp winding up the front and scaffolding on top
        top_w = base * (1 - h / full_h)
        # a packed-earth ramp climbing the front face
        hr = h * 0.6
        zt = -base / 2 * (1 - hr / full_h) + 0.3
        zb = zt - hr * 1.9 - 0.5
        x0, x1 = -base * 0.25 - 1.1, -base * 0.25 + 1.1
        ramp = SAND_DARK
        m.quad((x0, 0, zb), (x0, hr, zt), (x1, hr, zt), (x1, 0, zb), ramp)  # slope
        m.tri((x0, 0, zb), (x0, 0, zt), (x0, hr, zt), shade(ramp, 0.85))  # sides
        m.tri((x1, 0, zb), (x1, hr, zt), (x1, 0, zt), shade(ramp, 0.85))
        for k in range(3):  # a sledge with a block on its way up
            f = 0.3 + k * 0.25
            y, z = hr * f, zb + (zt - zb) * f
            if k == 1:
                m.box(-base * 0.25, y, z, 0.9, 0.6, 0.9, LIMESTONE)
        for k in range(4):
            ang = k * math.pi / 2 + 0.4
            x = math.cos(ang) * top_w * 0.35
            z = math.sin(ang) * top_w * 0.35
            m.box(x, h, z, 0.12, 1.0 + level * 0.1, 0.12, WOOD)
        m.box(0, h, 0, max(0.8, top_w * 0.5), 0.4, max(0.8, top_w * 0.5), LIMESTONE)
        if level >= 5:
            # the casing has begun at the foot
            m.box(0, 0, 0, base + 0.3, 0.8, base + 0.3, WHITE, taper=0.93)
    else:
        m.box(0, 0, 0, base, h, base, (0.98, 0.93, 0.80), taper=0.001)
        m.box(0, h - 1.35, 0, base * 1.35 / full_h + 0.02, 1.4, base * 1.35 / full_h + 0.02, GOLD, taper=0.001)
        # a gilded band and a doorway
        m.box(0, 0, 0, base + 0.25, 0.35, base + 0.25, GOLD_DARK, taper=0.97)
    return m


def pyramid_ground():
    rng = Rng(77)
    m = Mesh(rng)
    m.box(0, 0, 0, 17.0, 0.12, 17.0, LIMESTONE_DARK)
    m.box(0, 0, -9.4, 3.0, 0.1, 2.0, LIMESTONE)  # causeway start
    for x in (-7.8, 7.8):
        for z in (-7.8, 7.8):
            m.box(x, 0.12, z, 0.6, 0.5, 0.6, LIMESTONE)
    for x in (-2.4, 2.4):
        obelisk(m, x, 0.12, -9.6, 3.2)
    return m
