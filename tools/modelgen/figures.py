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
def quadruped(name, seed, body_col, leg_col, L, H, Wd, leg_len, head_fn, tail=None, legs_thick=None, spots=None,
              body_fn=None, head_at=None, leg_spread=(0.32, 0.36)):
    """`tail`: (thickness, length, colour[, pitch]); the pitch holds it out behind (radians from
    hanging straight down, before the animator's own swing of about 0.4). `body_fn(mesh)` adds
    the species' marks to the body; `head_at` moves the head's pivot (default: front top)."""
    rng = Rng(seed)
    body = Mesh(rng, jitter=0.04)
    body.box(0, leg_len, 0, Wd, H, L, body_col, taper=0.92)
    if spots:
        for (x, y, z, s) in spots:
            body.box(x, leg_len + y, z, s, 0.02 + H * 0.05, s, spots_col(body_col))
    if body_fn:
        body_fn(body)
    head = Mesh(rng, jitter=0.04)
    head_fn(head)
    t = legs_thick or Wd * 0.28
    hx, hz = Wd * leg_spread[0], L * leg_spread[1]
    y = leg_len + 0.05
    kids = [
        Node("Head", head, translation=head_at or (0, leg_len + H * 0.8, L * 0.45)),
        limb("Leg_FL", (-hx, y, hz), t, leg_len + 0.05, leg_col),
        limb("Leg_FR", (hx, y, hz), t, leg_len + 0.05, leg_col),
        limb("Leg_BL", (-hx, y, -hz), t, leg_len + 0.05, leg_col),
        limb("Leg_BR", (hx, y, -hz), t, leg_len + 0.05, leg_col),
    ]
    if tail:
        tl = limb("Tail", (0, leg_len + H * 0.85, -L * 0.5), tail[0], tail[1], tail[2])
        if len(tail) > 3:
            tl.rotation_x = tail[3]
        kids.append(tl)
    return Node("Model", None, children=[Node("Body", body, children=kids)])


def spots_col(c):
    return shade(c, 0.55)


def side_patches(m, patches, x_half, col):
    """Flat patches on both flanks: (y, z, height, length) at the body's half-width."""
    for (y, z, h, l) in patches:
        for s in (-1, 1):
            m.box(s * (x_half + 0.004), y, z, 0.012, h, l, col)


def cat():
    """Small and lithe: a ginger tabby, big upright ears, a long tail held up in a curve."""
    c = (0.88, 0.58, 0.26)
    stripe = (0.62, 0.36, 0.14)

    def body(m):
        for k in range(4):
            m.box(0, 0.14 + 0.125, -0.12 + k * 0.08, 0.125, 0.012, 0.03, stripe)
        m.box(0, 0.13, 0.15, 0.1, 0.09, 0.08, (0.97, 0.9, 0.78))  # white chest

    def head(m):
        m.box(0, -0.07, 0.02, 0.15, 0.13, 0.14, c)
        for s in (-1, 1):
            m.box(s * 0.045, 0.055, 0.0, 0.055, 0.09, 0.03, c, taper=0.05)  # tall pointed ears
            m.box(s * 0.03, -0.02, 0.092, 0.025, 0.02, 0.01, (0.45, 0.75, 0.3))  # green eyes
        m.box(0, -0.075, 0.09, 0.07, 0.045, 0.04, (0.97, 0.9, 0.78))  # muzzle
        m.box(0, -0.035, 0.112, 0.02, 0.015, 0.01, (0.85, 0.45, 0.5))  # nose
    return quadruped("Cat", 21, c, shade(c, 0.92), 0.36, 0.125, 0.125, 0.15, head, body_fn=body,
                     tail=(0.035, 0.36, shade(c, 0.85), 2.1), legs_thick=0.04)


def cow():
    """Stocky, white with black patches on its flanks, horns curving up, a tufted tail."""
    patch = (0.16, 0.13, 0.12)

    def body(m):
        side_patches(m, [(0.55, 0.22, 0.28, 0.32), (0.62, -0.28, 0.26, 0.36), (0.48, -0.05, 0.14, 0.14)], 0.27, patch)
        m.box(0, 0.88, -0.18, 0.3, 0.05, 0.34, patch)  # a patch over the back
        m.box(0, 0.42, 0.38, 0.16, 0.16, 0.18, shade(WHITE, 0.95))  # the dewlap under the neck

    def head(m):
        m.box(0, -0.22, 0.12, 0.3, 0.32, 0.34, WHITE)
        m.box(0, -0.05, 0.1, 0.31, 0.1, 0.12, patch)  # a patch across the brow
        m.box(0, -0.3, 0.3, 0.26, 0.16, 0.12, (0.92, 0.68, 0.64))  # pink muzzle
        for s in (-1, 1):
            m.box(s * 0.22, -0.02, 0.06, 0.14, 0.06, 0.08, patch)  # ears
            m.box(s * 0.19, 0.08, 0.05, 0.18, 0.06, 0.06, (0.93, 0.88, 0.72), taper=0.5)
            m.box(s * 0.3, 0.1, 0.05, 0.06, 0.18, 0.06, (0.93, 0.88, 0.72), taper=0.3)  # horn tips up
    return quadruped("Cow", 22, WHITE, (0.88, 0.85, 0.8), 1.1, 0.52, 0.54, 0.42, head, body_fn=body,
                     tail=(0.05, 0.55, patch, 0.1), legs_thick=0.13)


def dog():
    """The Great Dane: tall and lean on long legs, a fawn coat with a black mask, a deep chest
    and tucked waist, head held high on a long neck, ears up."""
    c = (0.82, 0.63, 0.40)
    mask = (0.16, 0.12, 0.1)

    def body(m):
        m.box(0, 0.5, 0.2, 0.22, 0.26, 0.3, c)  # deep chest
        m.box(0, 0.74, 0.34, 0.13, 0.2, 0.13, c, taper=0.85)  # the neck rising to the head

    def head(m):
        m.box(0, -0.07, -0.02, 0.15, 0.15, 0.17, c)
        m.box(0, -0.08, 0.13, 0.1, 0.09, 0.16, shade(c, 0.9))  # long square muzzle
        m.box(0, -0.085, 0.19, 0.105, 0.08, 0.06, mask)  # the black mask at its end
        for s in (-1, 1):
            m.box(s * 0.05, 0.07, -0.05, 0.04, 0.1, 0.03, mask, taper=0.3)
    return quadruped("Dog_GreatDane", 23, c, shade(c, 0.95), 0.72, 0.24, 0.22, 0.58, head, body_fn=body,
                     head_at=(0, 0.98, 0.42), tail=(0.04, 0.42, c, 0.35), legs_thick=0.065)


def wolf():
    """Grey with a dark saddle and pale belly, a ruff at the neck, pointed ears, a long muzzle
    and a bushy tail carried low behind."""
    c = (0.6, 0.6, 0.6)
    dark = (0.36, 0.35, 0.34)
    pale = (0.86, 0.85, 0.82)

    def body(m):
        m.box(0, 0.38 + 0.3, -0.05, 0.24, 0.025, 0.55, dark)  # saddle
        m.box(0, 0.37, 0.0, 0.22, 0.04, 0.6, pale)  # belly
        m.box(0, 0.42, 0.3, 0.34, 0.34, 0.2, shade(c, 1.05))  # ruff

    def head(m):
        m.box(0, -0.12, 0.03, 0.22, 0.2, 0.22, c)
        m.box(0, -0.14, 0.2, 0.11, 0.09, 0.2, pale, taper=0.7)  # narrow muzzle
        m.box(0, -0.07, 0.29, 0.05, 0.04, 0.03, BLACK)  # nose
        for s in (-1, 1):
            m.box(s * 0.07, 0.06, 0.0, 0.07, 0.14, 0.04, dark, taper=0.1)
            m.box(s * 0.06, -0.05, 0.14, 0.03, 0.02, 0.01, (0.95, 0.75, 0.2))  # amber eyes
    return quadruped("Wolf", 24, c, shade(c, 0.85), 0.8, 0.3, 0.26, 0.38, head, body_fn=body,
                     tail=(0.11, 0.42, shade(c, 0.9), 0.55), legs_thick=0.075)


def horse():
    """A bay: long legs, the neck raised with a black mane, a long face with a white blaze, a
    long black tail."""
    c = (0.55, 0.32, 0.17)

    def body(m):
        m.box(0, 0.75 + 0.22, 0.45, 0.26, 0.36, 0.34, c, taper=0.8)  # the base of the neck

    def head(m):
        m.box(0, -0.1, 0.0, 0.22, 0.55, 0.26, c, taper=0.75)  # neck
        m.box(0, 0.3, 0.14, 0.2, 0.22, 0.5, c, taper=0.85)  # long face
        m.box(0, 0.4, 0.39, 0.06, 0.1, 0.02, WHITE)  # blaze
        m.box(0, 0.0, -0.12, 0.07, 0.56, 0.12, BLACK)  # mane along the neck
        m.box(0, 0.5, 0.2, 0.07, 0.06, 0.16, BLACK)  # forelock
        for s in (-1, 1):
            m.box(s * 0.07, 0.52, 0.0, 0.05, 0.13, 0.05, c, taper=0.2)
    return quadruped("Horse", 25, c, shade(c, 0.75), 1.25, 0.48, 0.4, 0.8, head, body_fn=body,
                     tail=(0.1, 0.7, BLACK, 0.25), legs_thick=0.1)


def giraffe():
    """Very long neck and legs, brown patches all over, a dark mane, ossicones on the head."""
    c = (0.95, 0.78, 0.45)
    patch = (0.62, 0.36, 0.14)

    def body(m):
        pts = [(y, z, 0.12, 0.16) for y in (1.32, 1.5) for z in (-0.42, -0.15, 0.12, 0.4)]
        side_patches(m, pts, 0.25, patch)
        for z in (-0.4, -0.1, 0.2, 0.45):
            m.box(0.06, 1.81, z, 0.18, 0.02, 0.14, patch)

    def head(m):
        m.box(0, 0.0, 0.0, 0.2, 1.5, 0.22, c, taper=0.7)  # long neck
        m.box(0, 0.1, -0.12, 0.05, 1.35, 0.05, patch)  # mane
        for k in range(4):
            y = 0.15 + k * 0.32
            for s in (-1, 1):
                m.box(s * (0.1 - k * 0.012), y, 0.0, 0.012, 0.14, 0.11, patch)
        m.box(0, 1.42, 0.12, 0.19, 0.2, 0.44, c, taper=0.85)
        m.box(0, 1.42, 0.33, 0.13, 0.1, 0.04, shade(c, 0.7))  # muzzle
        for s in (-1, 1):
            m.box(s * 0.05, 1.62, 0.0, 0.04, 0.16, 0.04, patch)  # ossicones
            m.box(s * 0.05, 1.77, 0.0, 0.06, 0.05, 0.06, BLACK)
            m.box(s * 0.13, 1.55, -0.03, 0.12, 0.05, 0.05, c)  # ears
    return quadruped("Giraffe", 26, c, c, 1.15, 0.58, 0.5, 1.25, head, body_fn=body, head_at=(0, 1.65, 0.5),
                     tail=(0.04, 0.7, patch, 0.15), legs_thick=0.1)


def elephant():
    """Huge and grey on pillar legs: great flapping ears, a long trunk reaching to the ground and
    curling out at the tip, white tusks."""
    c = (0.56, 0.56, 0.58)

    def head(m):
        m.box(0, -0.55, -0.05, 0.75, 0.8, 0.6, c, taper=0.9)
        for s in (-1, 1):
            m.box(s * 0.55, -0.95, -0.25, 0.42, 1.0, 0.08, shade(c, 0.88), taper=0.85)  # ears
            m.box(s * 0.55, -0.85, -0.2, 0.34, 0.8, 0.02, (0.72, 0.58, 0.58))  # pink inside
            m.box(s * 0.17, -0.72, 0.34, 0.08, 0.08, 0.42, WHITE)  # tusks pointing forward
            m.box(s * 0.17, -0.7, 0.56, 0.07, 0.12, 0.07, WHITE, taper=0.4)  # tips turned up
        m.box(0, -1.3, 0.32, 0.2, 0.8, 0.2, c, taper=0.65)  # trunk
        m.box(0, -1.38, 0.42, 0.13, 0.12, 0.22, c)  # curling out at the tip
    return quadruped("Elephant", 27, c, shade(c, 0.92), 2.0, 1.1, 1.1, 0.85, head,
                     tail=(0.06, 0.65, shade(c, 0.8), 0.15), legs_thick=0.36)


def crocodile():
    """Long and low on short splayed legs: a long flat snout, eyes on top, ridges of scutes along
    the back and a long tapering tail lying flat behind."""
    c = (0.33, 0.45, 0.22)
    ridge = shade(c, 0.7)

    def body(m):
        for k in range(7):
            for s in (-1, 1):
                m.box(s * 0.1, 0.12 + 0.22, -0.5 + k * 0.16, 0.05, 0.045, 0.08, ridge, taper=0.3)
        m.box(0, 0.1, 0.0, 0.5, 0.04, 1.1, (0.72, 0.72, 0.45))  # pale belly
        # the tail: segments narrowing backwards, ridges on top
        for k in range(4):
            w = 0.34 - k * 0.07
            m.box(0, 0.13, -0.75 - k * 0.25, w, 0.18 - k * 0.03, 0.26, c)
            m.box(0, 0.13 + 0.18 - k * 0.03, -0.75 - k * 0.25, 0.04, 0.05, 0.12, ridge, taper=0.2)

    def head(m):
        m.box(0, -0.16, 0.05, 0.34, 0.16, 0.3, c, taper=0.85)
        m.box(0, -0.16, 0.45, 0.2, 0.1, 0.55, c, taper=0.9)  # the long snout
        m.box(0, -0.12, 0.5, 0.21, 0.02, 0.5, (0.93, 0.9, 0.8))  # teeth along the jaw line
        for s in (-1, 1):
            m.box(s * 0.1, 0.0, 0.08, 0.08, 0.07, 0.08, (0.85, 0.78, 0.3))  # eyes on top
            m.box(s * 0.05, -0.06, 0.7, 0.04, 0.03, 0.04, shade(c, 0.6))  # nostrils
    node = quadruped("Crocodile", 28, c, shade(c, 0.9), 1.2, 0.22, 0.48, 0.12, head, body_fn=body,
                     tail=(0.1, 0.6, c, 1.15), legs_thick=0.12, leg_spread=(0.5, 0.33))
    tail = node.children[0].children[-1]
    tail.translation = (0, 0.2, -1.65)  # the tip, past the body's tail segments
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
