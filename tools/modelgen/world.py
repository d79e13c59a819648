"""The land: sand plain and dunes, the Nile and its banks, fields, palms, paths; and the ship.

The map is laid out in the view's own axes: u runs left to right across the screen and v away
from the viewer. `W(u, v)` turns those into world x/z (the view looks 45 degrees off the world
axes).
"""
import math

from gltf import MAT_WATER, Material, Mesh, Node, Rng, mix, shade
from palette import *
from buildings import bush, palm, pot

S2 = math.sqrt(0.5)

RIVER_V = 28.0  # centre line of the Nile
RIVER_HALF = 5.5


def W(u, v):
    return ((u + v) * S2, (v - u) * S2)


def UV(x, z):
    return ((x - z) * S2, (x + z) * S2)


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def terrain_height(u, v):
    d = abs(v - RIVER_V)
    bed = -1.2 * (1 - smooth(RIVER_HALF - 1.5, RIVER_HALF + 1.0, d))
    # dunes rise away from the built core and beyond the far bank
    far = smooth(48, 70, v) * 3.5 + smooth(85, 110, v) * 9.0
    side = smooth(48, 75, abs(u)) * 3.0
    near = smooth(-45, -70, v) * 2.5
    wav = math.sin(u * 0.21 + v * 0.13) * 0.5 + math.sin(u * 0.07 - v * 0.19) * 0.7
    dunes = (far + side + near) * (0.6 + 0.4 * wav) if (far + side + near) > 0 else 0
    return bed + max(0.0, dunes)


def ground():
    rng = Rng(3)
    m = Mesh(rng, jitter=0.025)
    step = 5.0
    u0, u1, v0, v1 = -120.0, 120.0, -80.0, 130.0
    nu, nv = int((u1 - u0) / step), int((v1 - v0) / step)

    def P(i, j):
        u = u0 + i * step
        v = v0 + j * step
        x, z = W(u, v)
        return (x, terrain_height(u, v), z)

    for j in range(nv):
        for i in range(nu):
            uc, vc = u0 + (i + 0.5) * step, v0 + (j + 0.5) * step
            d = abs(vc - RIVER_V)
            col = mix(SAND, DUNE, smooth(40, 80, vc) + 0.3 * smooth(45, 80, abs(uc)))
            if d < RIVER_HALF + 0.5:
                col = mix((0.55, 0.48, 0.33), (0.42, 0.40, 0.30), 1 - d / (RIVER_HALF + 0.5))
            elif d < 15:
                col = mix(mix(GREEN, SAND_DARK, 0.35), col, smooth(8, 15, d))
            col = shade(col, 1.0 + 0.04 * math.sin(uc * 0.5 + vc * 0.3))
            a, b, c, e = P(i, j), P(i + 1, j), P(i + 1, j + 1), P(i, j + 1)
            # quads are split along alternating diagonals for a less regular look
            if (i + j) % 2 == 0:
                m.tri(a, e, c, col)
                m.tri(a, c, b, col)
            else:
                m.tri(a, e, b, col)
                m.tri(b, e, c, col)
    return m


def nile():
    m = Mesh(Rng(4), jitter=0.0)
    step_u = 6.0
    u0, u1 = -130.0, 130.0
    rows = [-RIVER_HALF - 0.8, -RIVER_HALF * 0.4, RIVER_HALF * 0.4, RIVER_HALF + 0.8]
    n = int((u1 - u0) / step_u)
    for i in range(n):
        for r in range(len(rows) - 1):
            ua, ub = u0 + i * step_u, u0 + (i + 1) * step_u
            va, vb = RIVER_V + rows[r], RIVER_V + rows[r + 1]
            col = WATER if r != 1 else WATER_DEEP
            pts = []
            for (u, v) in ((ua, va), (ua, vb), (ub, vb), (ub, va)):
                x, z = W(u, v)
                pts.append((x, -0.3, z))
            m.quad(pts[0], pts[1], pts[2], pts[3], col)
    return m


# Areas kept free of fields and palms: building plots near the banks and the dock, the
# crocodile's bank and the elephant's watering place.
KEEP_CLEAR = [(-14, 16, 6.0), (14, 16, 6.0), (4, 21, 4.0), (0, 8, 10.0), (-26, 12, 7), (26, 12, 6.5),
              (-41.5, 19.5, 4.5), (43, 19.5, 4.0)]


def clear_of(u, v, pad=0.0):
    for (cu, cv, r) in KEEP_CLEAR:
        if abs(u - cu) < r + pad and abs(v - cv) < r + pad:
            return False
    return True


def fields():
    rng = Rng(6)
    m = Mesh(rng, jitter=0.05)
    bands = [(19.0, 22.2), (33.8, 37.5), (38.0, 42.5)]
    for (va, vb) in bands:
        u = -95.0
        while u < 95.0:
            w = rng.range(5.0, 8.0)
            if clear_of(u + w / 2, (va + vb) / 2, 1.0):
                crop = rng.pick([FIELD, FIELD, GREEN, WHEAT, GREEN_DARK])
                rows = 5
                for k in range(rows):
                    ra = va + (vb - va) * k / rows
                    rb = ra + (vb - va) / rows * 0.7
                    pts = []
                    for (uu, vv) in ((u, ra), (u, rb), (u + w - 0.6, rb), (u + w - 0.6, ra)):
                        x, z = W(uu, vv)
                        pts.append((x, terrain_height(uu, vv) + 0.06, z))
                    m.quad(pts[0], pts[1], pts[2], pts[3], shade(crop, 1.0 + 0.06 * (k % 2)))
                    # ridge of the crop row
                    pts2 = [(p[0], p[1] + 0.16, p[2]) for p in pts]
                    m.quad(pts2[0], pts2[1], pts2[2], pts2[3], shade(crop, 1.12))
                    m.quad(pts[0], pts2[0], pts2[3], pts[3], shade(crop, 0.8))
                # irrigation ditch along the field
                x, z = W(u + w - 0.3, (va + vb) / 2)
                m.box(x, 0.02, z, 0.35, 0.04, (vb - va) * 0.95, WATER, yaw=math.pi / 4)
            u += w
    return m


def palms():
    rng = Rng(8)
    m = Mesh(rng, jitter=0.05)
    spots = []
    for (va, vb, n) in ((17.0, 21.5, 40), (34.0, 46.0, 60), (-42.0, -36.0, 10)):
        for _ in range(n):
            u = rng.range(-100, 100)
            v = rng.range(va, vb)
            if clear_of(u, v, 0.5):
                spots.append((u, v))
    # oasis groves around the built area, on dry ground and off the plots
    for (cu, cv) in ((-36, -6), (36, -10), (-33, 17.8), (35, 17), (-8, -40), (10, -42), (-44, -30), (44, -26)):
        for _ in range(6):
            spots.append((cu + rng.range(-4, 4), cv + rng.range(-4, 4)))
    for (u, v) in spots:
        x, z = W(u, v)
        y = terrain_height(u, v)
        palm(m, x, y, z, rng.range(2.4, 3.6), rng)
        if rng.next() < 0.3:
            bush(m, x + 0.6, y, z + 0.4, rng.range(0.3, 0.5), rng)
    # reeds along the water's edge
    for _ in range(220):
        u = rng.range(-110, 110)
        side = rng.pick([-1, 1])
        v = RIVER_V + side * (RIVER_HALF + rng.range(-0.2, 0.8))
        if not clear_of(u, v):
            continue
        x, z = W(u, v)
        m.cone(x, -0.35, z, 0.12, rng.range(0.8, 1.3), shade(GREEN, rng.range(0.8, 1.1)), seg=4)
    return m


# The streets in view axes (u0, v0, u1, v1, width); villagers walk on these (the scene lists them).
ROADS = [
    (0, -50, 0, -1.0, 3.0),  # the processional way to the pyramid
    (-30, -13, 30, -13, 2.2),
    (-30, -23, 30, -23, 2.0),
    (-21, -30, -21, 14, 2.0),
    (21, -30, 21, 14, 2.0),
    (-30, 6, 30, 6, 2.0),
    (4, 8, 4, 22, 2.0),  # down to the landing stage
    (-14, 6, -14, 12, 1.6),
    (14, 6, 14, 12, 1.6),
]


def paths():
    m = Mesh(Rng(9), jitter=0.02)
    col = (0.96, 0.88, 0.70)

    # Streets across the screen lie 1.5 cm below the ones running away from it: where two
    # cross, the upper one covers the lower instead of the two fighting over the same depth
    # (the step is many depth-buffer steps even at the title view's far end, and stays under
    # the 6 cm plot floors). Strips of one direction never overlap each other.
    def strip(u0, v0, u1, v1, w):
        du, dv = u1 - u0, v1 - v0
        L = math.hypot(du, dv)
        nu, nv = -dv / L * w / 2, du / L * w / 2
        y = 0.03 if abs(du) > abs(dv) else 0.045
        pts = []
        for (uu, vv) in ((u0 + nu, v0 + nv), (u1 + nu, v1 + nv), (u1 - nu, v1 - nv), (u0 - nu, v0 - nv)):
            x, z = W(uu, vv)
            pts.append((x, y, z))
        m.quad(pts[0], pts[1], pts[2], pts[3], col)

    for (u0, v0, u1, v1, w) in ROADS:
        strip(u0, v0, u1, v1, w)
    return m


def dock():
    rng = Rng(10)
    m = Mesh(rng, jitter=0.05)
    x, z = W(4, 24.5)
    m.origin = (x, 0.0, z)
    m.yaw = math.pi / 4
    m.box(0, -0.05, 0, 2.4, 0.18, 5.5, WOOD)
    for sx in (-1, 1):
        for k in range(4):
            m.box(sx * 1.1, -1.0, -2.4 + k * 1.6, 0.18, 1.2, 0.18, WOOD_DARK)
    for k in range(4):
        pot(m, -0.7 + k * 0.45, 0.13, -2.0, 1.0, OCHRE)
    m.box(0.6, 0.13, -1.0, 0.7, 0.5, 0.6, WOOD_DARK)
    return m


def cliffs():
    rng = Rng(11)
    m = Mesh(rng, jitter=0.06)
    for i in range(34):
        u = -130 + i * 8 + rng.range(-2, 2)
        v = rng.range(112, 122)
        x, z = W(u, v)
        m.box(x, terrain_height(u, v) - 1.0, z, rng.range(8, 14), rng.range(8, 18), rng.range(6, 10), shade(ROCK, rng.range(0.85, 1.05)), yaw=rng.range(0, 1.5), taper=rng.range(0.5, 0.8))
    for i in range(40):
        u = rng.range(-110, 110)
        v = rng.pick([rng.range(-70, -48), rng.range(50, 95)])
        if abs(u) < 30 and v < 0:
            continue
        x, z = W(u, v)
        m.box(x, terrain_height(u, v) - 0.3, z, rng.range(1, 3), rng.range(0.6, 1.8), rng.range(1, 2.5), shade(ROCK, rng.range(0.9, 1.1)), yaw=rng.range(0, 3), taper=0.6)
    return m


def ship():
    """The trading ship: bow towards +x, a square sail, oars and a deck house."""
    rng = Rng(12)
    hull = Mesh(rng, jitter=0.03)
    L, B = 6.0, 1.6
    # hull: a boat shape from tapered boxes, ends curving up
    hull.box(0, -0.2, 0, L * 0.7, 0.6, B, WOOD)
    for s in (-1, 1):
        hull.box(s * L * 0.4, -0.05, 0, L * 0.18, 0.55, B * 0.7, WOOD, taper=0.7)
        hull.box(s * L * 0.5, 0.3, 0, L * 0.08, 0.7, B * 0.35, WOOD_DARK, taper=0.6)
    hull.box(s * L * 0.54, 0.95, 0, 0.18, 0.25, 0.25, GOLD)
    hull.box(-L * 0.54, 0.95, 0, 0.18, 0.25, 0.25, GOLD)
    hull.box(0, 0.4, 0, L * 0.72, 0.05, B * 0.9, shade(WOOD, 1.2))  # deck
    hull.box(0, 0.38, -B / 2, L * 0.72, 0.08, 0.06, RED)
    hull.box(0, 0.38, B / 2, L * 0.72, 0.08, 0.06, RED)
    hull.box(-L * 0.25, 0.45, 0, 1.2, 0.7, 1.0, CLOTH)  # deck house
    hull.box(-L * 0.25, 1.15, 0, 1.3, 0.08, 1.1, RED)
    for k in range(3):
        pot(hull, L * 0.15 + k * 0.35, 0.45, 0.3, 0.9, OCHRE)
    hull.box(L * 0.28, 0.45, -0.25, 0.6, 0.4, 0.5, WOOD_DARK)
    for k in range(5):  # oars
        x = -L * 0.2 + k * 0.7
        for s in (-1, 1):
            hull.box(x, 0.0, s * (B / 2 + 0.6), 0.07, 0.07, 1.3, WOOD_DARK)
    hull.box(-L * 0.45, -0.1, -0.55, 0.12, 0.9, 0.45, WOOD_DARK)  # steering oar
    hull.box(0.3, 0.45, 0, 0.16, 4.0, 0.16, WOOD_DARK)  # mast
    hull.box(0.3, 4.2, 0, 0.1, 0.1, 3.2, WOOD_DARK)  # yard
    hull.box(0.3, 1.5, 0, 0.08, 0.08, 2.8, WOOD_DARK)
    sail = Mesh(Rng(13), jitter=0.0)
    h0, h1, w = 1.55, 4.15, 1.5
    sail.quad((0.35, h0, -w), (0.35, h0, w), (0.45, h1, w), (0.45, h1, -w), CLOTH)
    sail.quad((0.35, h0, w), (0.35, h0, -w), (0.45, h1, -w), (0.45, h1, w), shade(CLOTH, 0.9))
    for k in range(3):
        y = h0 + 0.4 + k * 0.8
        sail.quad((0.33, y, -w), (0.33, y, w), (0.34, y + 0.2, w), (0.34, y + 0.2, -w), RED if k != 1 else LAPIS)
    root = Node("Model", hull, children=[Node("Sail", sail, Material("Sail", double_sided=True))])
    return root
