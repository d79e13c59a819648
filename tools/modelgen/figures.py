"""Animals and villagers as jointed low-poly figures.

Every figure has a "Body" with a "Head" and limbs as child nodes whose pivots sit at the joints,
so the game can swing them for walking, running and idling. All limbs share one unit box (its
colour comes from the node's material) so the renderer can draw every limb on the map at once.
"""
from gltf import Material, Mesh, Node, Rng, shade
from palette import *

# One unit limb, hanging down from its pivot: x, z in -0.5..0.5, y in -1..0.
LIMB = Mesh(Rng(1), jitter=0.0)
LIMB.box(0, -1.0, 0, 1.0, 1.0, 1.0, (1, 1, 1))

_materials = {}


def limb_mat(col):
    key = tuple(round(c, 3) for c in col)
    if key not in _materials:
        _materials[key] = Material("Limb", base=(key[0], key[1], key[2], 1.0))
    return _materials[key]


def limb(name, at, thick, length, col, children=None):
    return Node(name, LIMB, limb_mat(col), translation=at, scale=[thick, length, thick], children=children)


# (name, body builder) -- bodies face +z, the direction they walk.
def quadruped(name, seed, body_col, leg_col, L, H, Wd, leg_len, head_fn, tail=None, legs_thick=None, spots=None):
    rng = Rng(seed)
    body = Mesh(rng, jitter=0.04)
    body.box(0, leg_len, 0, Wd, H, L, body_col, taper=0.92)
    if spots:
        for (x, y, z, s) in spots:
            body.box(x, leg_len + y, z, s, 0.02 + H * 0.05, s, spots_col(body_col))
    head = Mesh(rng, jitter=0.04)
    head_fn(head)
    t = legs_thick or Wd * 0.28
    hx, hz = Wd * 0.32, L * 0.36
    y = leg_len + 0.05
    kids = [
        Node("Head", head, translation=(0, leg_len + H * 0.8, L * 0.45)),
        limb("Leg_FL", (-hx, y, hz), t, leg_len + 0.05, leg_col),
        limb("Leg_FR", (hx, y, hz), t, leg_len + 0.05, leg_col),
        limb("Leg_BL", (-hx, y, -hz), t, leg_len + 0.05, leg_col),
        limb("Leg_BR", (hx, y, -hz), t, leg_len + 0.05, leg_col),
    ]
    if tail:
        kids.append(limb("Tail", (0, leg_len + H * 0.85, -L * 0.5), tail[0], tail[1], tail[2]))
    return Node("Model", None, children=[Node("Body", body, children=kids)])


def spots_col(c):
    return shade(c, 0.55)


def cat():
    def head(m):
        m.box(0, -0.06, 0.02, 0.16, 0.14, 0.16, (0.86, 0.62, 0.32))
        for s in (-1, 1):
            m.box(s * 0.05, 0.08, 0.0, 0.05, 0.07, 0.04, (0.86, 0.62, 0.32), taper=0.1)
        m.box(0, -0.05, 0.1, 0.06, 0.05, 0.04, (0.95, 0.85, 0.7))
    return quadruped("Cat", 21, (0.86, 0.62, 0.32), (0.8, 0.56, 0.28), 0.42, 0.14, 0.15, 0.14, head,
                     tail=(0.04, 0.3, (0.8, 0.56, 0.28)))


def cow():
    def head(m):
        m.box(0, -0.22, 0.12, 0.32, 0.34, 0.36, WHITE)
        m.box(0, -0.28, 0.3, 0.26, 0.16, 0.12, (0.9, 0.7, 0.65))
        for s in (-1, 1):
            m.box(s * 0.2, 0.06, 0.05, 0.22, 0.06, 0.06, (0.9, 0.85, 0.7), taper=0.4)
            m.box(s * 0.33, 0.05, 0.05, 0.06, 0.2, 0.06, (0.9, 0.85, 0.7), taper=0.3)
    return quadruped("Cow", 22, WHITE, (0.85, 0.82, 0.76), 1.1, 0.5, 0.5, 0.42, head,
                     tail=(0.05, 0.5, WHITE), spots=[(0.1, 0.5, 0.2, 0.25), (-0.12, 0.5, -0.25, 0.3), (0.0, 0.5, 0.45, 0.18)])


def dog():
    c = (0.62, 0.55, 0.48)

    def head(m):
        m.box(0, -0.1, 0.06, 0.2, 0.22, 0.24, c)
        m.box(0, -0.14, 0.2, 0.14, 0.12, 0.16, shade(c, 0.9))
        for s in (-1, 1):
            m.box(s * 0.08, 0.08, 0.0, 0.06, 0.12, 0.05, shade(c, 0.7), taper=0.4)
    return quadruped("Dog_GreatDane", 23, c, shade(c, 0.95), 0.75, 0.3, 0.26, 0.45, head,
                     tail=(0.05, 0.35, c))


def wolf():
    c = (0.58, 0.57, 0.55)

    def head(m):
        m.box(0, -0.12, 0.05, 0.22, 0.22, 0.24, c)
        m.box(0, -0.14, 0.22, 0.12, 0.1, 0.2, shade(c, 0.9), taper=0.7)
        for s in (-1, 1):
            m.box(s * 0.07, 0.08, 0.0, 0.07, 0.14, 0.05, shade(c, 0.8), taper=0.2)
    return quadruped("Wolf", 24, c, shade(c, 0.85), 0.8, 0.32, 0.28, 0.38, head,
                     tail=(0.09, 0.4, shade(c, 0.9)))


def horse():
    c = (0.55, 0.34, 0.2)

    def head(m):
        m.box(0, -0.1, 0.0, 0.24, 0.5, 0.26, c, taper=0.8)  # neck
        m.box(0, 0.3, 0.12, 0.22, 0.22, 0.5, c, taper=0.85)
        m.box(0, 0.2, -0.08, 0.06, 0.45, 0.12, BLACK)  # mane
        for s in (-1, 1):
            m.box(s * 0.07, 0.52, 0.0, 0.05, 0.12, 0.05, c, taper=0.2)
    return quadruped("Horse", 25, c, shade(c, 0.85), 1.3, 0.5, 0.42, 0.75, head,
                     tail=(0.08, 0.6, BLACK))


def giraffe():
    c = (0.93, 0.72, 0.36)

    def head(m):
        m.box(0, 0.0, 0.0, 0.2, 1.5, 0.22, c, taper=0.75)  # long neck
        m.box(0, 1.45, 0.12, 0.2, 0.22, 0.46, c, taper=0.85)
        for s in (-1, 1):
            m.box(s * 0.06, 1.66, 0.0, 0.04, 0.16, 0.04, (0.5, 0.3, 0.15))
        for k in range(4):
            m.box(0.0, 0.25 + k * 0.3, 0.1, 0.215, 0.1, 0.1, (0.6, 0.38, 0.15))
    spots = [(x * 0.15, 0.62, z * 0.2, 0.14) for x in (-1, 1) for z in (-2, -1, 0, 1, 2)]
    return quadruped("Giraffe", 26, c, c, 1.2, 0.6, 0.5, 1.2, head, tail=(0.05, 0.6, c), spots=spots)


def elephant():
    c = (0.55, 0.55, 0.57)

    def head(m):
        m.box(0, -0.55, -0.05, 0.75, 0.8, 0.55, c, taper=0.9)
        for s in (-1, 1):
            m.box(s * 0.5, -0.75, -0.15, 0.35, 0.75, 0.08, shade(c, 0.9))  # ears
            m.box(s * 0.17, -0.6, 0.22, 0.07, 0.07, 0.35, WHITE)  # tusks
        m.box(0, -1.2, 0.3, 0.18, 0.75, 0.18, c, taper=0.6)  # trunk
    return quadruped("Elephant", 27, c, shade(c, 0.92), 2.0, 1.1, 1.1, 0.85, head,
                     tail=(0.06, 0.6, c), legs_thick=0.36)


def crocodile():
    c = (0.33, 0.45, 0.22)

    def head(m):
        m.box(0, -0.16, 0.0, 0.34, 0.16, 0.7, c, taper=0.8)
        m.box(0, -0.06, 0.1, 0.28, 0.08, 0.2, shade(c, 1.1))
        for s in (-1, 1):
            m.box(s * 0.1, 0.0, 0.05, 0.07, 0.07, 0.07, (0.8, 0.75, 0.3))
    node = quadruped("Crocodile", 28, c, shade(c, 0.9), 1.2, 0.22, 0.48, 0.12, head,
                     tail=(0.2, 1.0, c), legs_thick=0.12)
    # the crocodile's tail lies flat behind it
    tail = node.children[0].children[-1]
    tail.scale = [0.2, 1.0, 0.2]
    tail.rotation_y = None
    return node


ANIMALS = [("Cat", cat), ("Cow", cow), ("Dog_GreatDane", dog), ("Wolf", wolf), ("Horse", horse),
           ("Giraffe", giraffe), ("Elephant", elephant), ("Crocodile", crocodile)]


# ---------------------------------------------------------------- villagers

def person(kind):
    rng = Rng(40 + kind)
    noble = kind in (0, 1)
    woman = kind in (1, 3)
    body = Mesh(rng, jitter=0.03)
    head = Mesh(rng, jitter=0.03)
    skin = SKIN if not woman else (0.74, 0.52, 0.34)
    dress = WHITE if noble else ((0.85, 0.62, 0.32) if woman else CLOTH)
    if woman:
        body.box(0, 0.0, 0, 0.28, 0.7, 0.22, dress, taper=0.72)  # long dress to the ankles
        body.box(0, 0.7, 0, 0.22, 0.22, 0.16, dress)
    else:
        body.box(0, 0.3, 0, 0.26, 0.2, 0.2, dress, taper=0.85)  # kilt
        body.box(0, 0.5, 0, 0.24, 0.42, 0.16, skin if not noble else shade(skin, 1.02))
    if noble:
        body.box(0, 0.8, 0, 0.3, 0.07, 0.2, GOLD)  # broad collar
        body.box(0, 0.5, 0, 0.27, 0.05, 0.21, GOLD_DARK)
    else:
        body.box(0, 0.5, 0, 0.27, 0.04, 0.21, RED if not woman else LAPIS)
    # head with a wig, headcloth or headdress
    head.box(0, 0.0, 0, 0.16, 0.18, 0.16, skin)
    head.box(0, 0.05, 0.08, 0.04, 0.04, 0.03, shade(skin, 0.9))
    if kind == 0:
        head.box(0, 0.06, -0.01, 0.22, 0.2, 0.2, (0.95, 0.93, 0.85), taper=0.8)
        for k in range(3):
            head.box(0, 0.08 + k * 0.05, -0.01, 0.225, 0.02, 0.205, LAPIS)
    elif kind == 1:
        head.box(0, -0.08, -0.02, 0.22, 0.28, 0.2, BLACK, taper=0.85)
        head.box(0, 0.16, 0, 0.19, 0.03, 0.19, GOLD)
    elif kind == 2:
        head.box(0, 0.08, -0.01, 0.18, 0.1, 0.18, CLOTH)
    else:
        head.box(0, 0.02, -0.02, 0.19, 0.2, 0.19, (0.45, 0.62, 0.78), taper=0.9)
    hammer = Mesh(rng, jitter=0.0)
    hammer.box(0, -0.35, 0.02, 0.03, 0.35, 0.03, WOOD)
    hammer.box(0, -0.38, 0.02, 0.07, 0.08, 0.12, LIMESTONE_DARK)
    pick = Mesh(rng, jitter=0.0)
    pick.box(0, -0.45, 0.02, 0.03, 0.45, 0.03, WOOD)
    pick.box(0, -0.47, 0.06, 0.04, 0.04, 0.18, GRANITE)
    potm = Mesh(rng, jitter=0.0)
    potm.cyl(0, 0.0, 0, 0.09, 0.1, OCHRE, seg=6, rtop=0.13, cap=False)
    potm.cyl(0, 0.1, 0, 0.13, 0.09, OCHRE, seg=6, rtop=0.07)
    arm_col = skin
    leg_col = skin
    arm_r_kids = []
    kids = [
        Node("Head", head, translation=(0, 0.98, 0)),
        limb("Arm_L", (-0.16, 0.86, 0), 0.07, 0.38, arm_col),
        limb("Arm_R", (0.16, 0.86, 0), 0.07, 0.38, arm_col, children=arm_r_kids),
        limb("Leg_L", (-0.065, 0.32, 0), 0.08, 0.32, leg_col),
        limb("Leg_R", (0.065, 0.32, 0), 0.08, 0.32, leg_col),
    ]
    if not noble:
        # props sit at the right hand (the arm's scale would squash them if they were its children)
        kids.append(Node("Hammer", hammer, translation=(0.17, 0.52, 0.04)))
        kids.append(Node("Pick", pick, translation=(0.17, 0.52, 0.04)))
        kids.append(Node("Pot", potm, translation=(0.0, 1.12, 0.0)))
    return Node("Model", None, children=[Node("Body", body, children=kids)])


PEOPLE = [("NobleMan", 0), ("NobleWoman", 1), ("WorkerMan", 2), ("WorkerWoman", 3)]
