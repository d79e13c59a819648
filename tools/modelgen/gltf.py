"""Low-poly mesh building and a small binary glTF (.glb) writer.

Geometry is built in the game's own axes (x right, y up, z forward, left-handed, front of a
model facing -z) and written to glTF's right-handed axes by mirroring z, so the engine's loader
mirrors it back. Faces are flat-shaded: every triangle gets its own three vertices, which keeps
the faceted look and lets each face carry its own colour.
"""
import json
import math
import struct


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


class Rng:
    """Deterministic LCG so that re-running the generator reproduces every file byte for byte."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def range(self, a, b):
        return a + (b - a) * self.next()

    def pick(self, seq):
        return seq[int(self.next() * len(seq)) % len(seq)]


def shade(col, k):
    return tuple(clamp01(c * k) for c in col)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def rot_y(p, ang):
    c, s = math.cos(ang), math.sin(ang)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(v):
    l = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    if l < 1e-12:
        return (0.0, 1.0, 0.0)
    return (v[0] / l, v[1] / l, v[2] / l)


class Mesh:
    """Triangles with per-face normals and colours. `jitter` varies face brightness a little."""

    def __init__(self, rng=None, jitter=0.04):
        self.pos = []
        self.nrm = []
        self.col = []
        self.rng = rng or Rng(1)
        self.jitter = jitter
        # Placement applied to everything added: rotation about y, then translation.
        self.origin = (0.0, 0.0, 0.0)
        self.yaw = 0.0

    def _xf(self, p):
        q = rot_y(p, self.yaw) if self.yaw else p
        return (q[0] + self.origin[0], q[1] + self.origin[1], q[2] + self.origin[2])

    def tri(self, a, b, c, col):
        a, b, c = self._xf(a), self._xf(b), self._xf(c)
        n = norm(cross(sub(b, a), sub(c, a)))
        k = 1.0 + self.rng.range(-self.jitter, self.jitter) if self.jitter else 1.0
        cc = shade(col, k)
        for p in (a, b, c):
            self.pos.append(p)
            self.nrm.append(n)
            self.col.append(cc)

    def quad(self, a, b, c, d, col):
        self.tri(a, b, c, col)
        self.tri(a, c, d, col)

    def poly(self, pts, col):
        for i in range(1, len(pts) - 1):
            self.tri(pts[0], pts[i], pts[i + 1], col)

    # Solids. (x, y, z) is the centre of the base; faces are wound so the plain cross product
    # of the edges points outwards.
    def box(self, x, y, z, sx, sy, sz, col, top=None, yaw=0.0, taper=1.0):
        hx, hz = sx / 2, sz / 2
        tx, tz = hx * taper, hz * taper
        b = [(-hx, 0, -hz), (hx, 0, -hz), (hx, 0, hz), (-hx, 0, hz)]
        t = [(-tx, sy, -tz), (tx, sy, -tz), (tx, sy, tz), (-tx, sy, tz)]

        def P(p):
            q = rot_y(p, yaw) if yaw else p
            return (q[0] + x, q[1] + y, q[2] + z)

        b = [P(p) for p in b]
        t = [P(p) for p in t]
        tc = top or shade(col, 1.08)
        self.quad(t[0], t[3], t[2], t[1], tc)  # top
        self.quad(b[0], b[1], b[2], b[3], shade(col, 0.6))  # bottom
        self.quad(b[0], t[0], t[1], b[1], shade(col, 0.95))  # -z
        self.quad(b[1], t[1], t[2], b[2], shade(col, 0.88))  # +x
        self.quad(b[2], t[2], t[3], b[3], shade(col, 0.95))  # +z
        self.quad(b[3], t[3], t[0], b[0], shade(col, 0.88))  # -x

    def cyl(self, x, y, z, r, h, col, seg=8, rtop=None, top=None, cap=True, bottom=False):
        rt = r if rtop is None else rtop
        tc = top or shade(col, 1.08)
        for i in range(seg):
            a0 = 2 * math.pi * i / seg
            a1 = 2 * math.pi * (i + 1) / seg
            p0 = (x + r * math.cos(a0), y, z + r * math.sin(a0))
            p1 = (x + r * math.cos(a1), y, z + r * math.sin(a1))
            q0 = (x + rt * math.cos(a0), y + h, z + rt * math.sin(a0))
            q1 = (x + rt * math.cos(a1), y + h, z + rt * math.sin(a1))
            if rt > 1e-6:
                self.quad(p0, q0, q1, p1, col)
            else:
                self.tri(p0, q0, p1, col)
            if cap and rt > 1e-6:
                self.tri((x, y + h, z), q1, q0, tc)
            if bottom:
                self.tri((x, y, z), p0, p1, shade(col, 0.6))

    def cone(self, x, y, z, r, h, col, seg=8):
        self.cyl(x, y, z, r, h, col, seg=seg, rtop=0.0, cap=False)

    def sphere(self, x, y, z, r, col, seg=6, rings=4, sy=1.0):
        for j in range(rings):
            t0 = math.pi * j / rings - math.pi / 2
            t1 = math.pi * (j + 1) / rings - math.pi / 2
            for i in range(seg):
                a0 = 2 * math.pi * i / seg
                a1 = 2 * math.pi * (i + 1) / seg

                def P(t, a):
                    return (x + r * math.cos(t) * math.cos(a), y + r * sy * math.sin(t), z + r * math.cos(t) * math.sin(a))

                p00, p01, p10, p11 = P(t0, a0), P(t0, a1), P(t1, a0), P(t1, a1)
                if j == 0:
                    self.tri(p00, p10, p11, col)
                elif j == rings - 1:
                    self.tri(p00, p10, p01, col)
                else:
                    self.quad(p00, p10, p11, p01, col)

    def ground_quad(self, x0, z0, x1, z1, y, col):
        self.quad((x0, y, z0), (x0, y, z1), (x1, y, z1), (x1, y, z0), col)

    def triangle_count(self):
        return len(self.pos) // 3


class Node:
    def __init__(self, name, mesh=None, material=None, translation=None, rotation_y=None, scale=None, children=None,
                 rotation_x=None):
        self.name = name
        self.mesh = mesh
        self.material = material
        self.translation = translation
        self.rotation_y = rotation_y
        self.rotation_x = rotation_x  # a pitch applied before the turn: tails held out or up
        self.scale = scale
        self.children = children or []


class Material:
    def __init__(self, name, base=(1, 1, 1, 1), emissive=(0, 0, 0), blend=False, double_sided=False):
        self.name = name
        self.base = base
        self.emissive = emissive
        self.blend = blend
        self.double_sided = double_sided


MAT_DEFAULT = Material("Lambert")
MAT_WATER = Material("Water", base=(1, 1, 1, 0.82), blend=True)
MAT_GLOW = Material("NightLight", emissive=(1.0, 0.62, 0.25))
# Warm light thrown on the ground by doors and torches: see-through discs laid over each other,
# so the light is strongest at the middle and fades out.
MAT_POOL = Material("NightPool", base=(1, 1, 1, 0.2), emissive=(0.80, 0.42, 0.10), blend=True)


def _pad4(b, fill=b"\x00"):
    return b + fill * ((4 - len(b) % 4) % 4)


def write_glb(path, roots, generator="sandreach modelgen"):
    """Writes the node trees `roots` as one scene. Returns the number of triangles written."""
    nodes, meshes, materials, accessors, views = [], [], [], [], []
    blob = bytearray()
    mat_index = {}
    mesh_index = {}
    tris = 0

    def add_view(data, target):
        off = len(blob)
        blob.extend(_pad4(bytes(data)))
        views.append({"buffer": 0, "byteOffset": off, "byteLength": len(data), "target": target})
        return len(views) - 1

    def material_of(m):
        if id(m) in mat_index:
            return mat_index[id(m)]
        d = {
            "name": m.name,
            "pbrMetallicRoughness": {"baseColorFactor": list(m.base), "metallicFactor": 0.0, "roughnessFactor": 1.0},
        }
        if any(m.emissive):
            d["emissiveFactor"] = list(m.emissive)
        if m.blend:
            d["alphaMode"] = "BLEND"
        if m.double_sided:
            d["doubleSided"] = True
        materials.append(d)
        mat_index[id(m)] = len(materials) - 1
        return mat_index[id(m)]

    def mesh_of(mesh, mat, name):
        nonlocal tris
        key = (id(mesh), id(mat))
        if key in mesh_index:
            return mesh_index[key]
        n = len(mesh.pos)
        # Mirror z into glTF's right-handed axes; reversing each triangle keeps faces outward.
        pos = bytearray()
        nrm = bytearray()
        col = bytearray()
        lo = [1e30] * 3
        hi = [-1e30] * 3
        for i in range(n):
            tri, k = divmod(i, 3)
            src = tri * 3 + (0, 2, 1)[k]
            p = mesh.pos[src]
            q = (round(p[0], 4), round(p[1], 4), round(-p[2], 4))
            for a in range(3):
                lo[a] = min(lo[a], q[a])
                hi[a] = max(hi[a], q[a])
            pos += struct.pack("<3f", *q)
            nn = mesh.nrm[src]
            nrm += struct.pack("<3f", round(nn[0], 4), round(nn[1], 4), round(-nn[2], 4))
            c = mesh.col[src]
            col += struct.pack("<4B", *(int(round(clamp01(v) * 255)) for v in c), 255)
        idx_fmt, ctype = ("<H", 5123) if n < 65536 else ("<I", 5125)
        idx = bytearray()
        for i in range(n):
            idx += struct.pack(idx_fmt, i)
        vp = add_view(pos, 34962)
        vn = add_view(nrm, 34962)
        vc = add_view(col, 34962)
        vi = add_view(idx, 34963)
        accessors.append({"bufferView": vp, "componentType": 5126, "count": n, "type": "VEC3",
                          "min": [round(v, 4) for v in lo], "max": [round(v, 4) for v in hi]})
        accessors.append({"bufferView": vn, "componentType": 5126, "count": n, "type": "VEC3"})
        accessors.append({"bufferView": vc, "componentType": 5121, "normalized": True, "count": n, "type": "VEC4"})
        accessors.append({"bufferView": vi, "componentType": ctype, "count": n, "type": "SCALAR"})
        a0 = len(accessors) - 4
        meshes.append({"name": name, "primitives": [{
            "attributes": {"POSITION": a0, "NORMAL": a0 + 1, "COLOR_0": a0 + 2},
            "indices": a0 + 3, "material": material_of(mat)}]})
        tris += n // 3
        mesh_index[key] = len(meshes) - 1
        return mesh_index[key]

    def add_node(node):
        d = {"name": node.name}
        if node.translation:
            t = node.translation
            d["translation"] = [round(t[0], 4), round(t[1], 4), round(-t[2], 4)]
        if node.rotation_y and not node.rotation_x:
            # A turn about y in the game's axes is the opposite turn in the mirrored axes.
            h = -node.rotation_y / 2
            d["rotation"] = [0.0, round(math.sin(h), 6), 0.0, round(math.cos(h), 6)]
        elif node.rotation_x:
            # yaw * pitch in the game's axes; mirroring z negates the quaternion's x and y.
            hy, hx = (node.rotation_y or 0.0) / 2, node.rotation_x / 2
            qx, qy, qz, qw = (math.cos(hy) * math.sin(hx), math.sin(hy) * math.cos(hx), -math.sin(hy) * math.sin(hx),
                              math.cos(hy) * math.cos(hx))
            d["rotation"] = [round(-qx, 6), round(-qy, 6), round(qz, 6), round(qw, 6)]
        if node.scale:
            d["scale"] = list(node.scale)
        nodes.append(d)
        me = len(nodes) - 1
        if node.mesh is not None and node.mesh.pos:
            d["mesh"] = mesh_of(node.mesh, node.material or MAT_DEFAULT, node.name)
        kids = [add_node(c) for c in node.children]
        if kids:
            d["children"] = kids
        return me

    scene_nodes = [add_node(r) for r in roots]
    doc = {
        "asset": {"version": "2.0", "generator": generator},
        "scene": 0,
        "scenes": [{"nodes": scene_nodes}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": materials,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob)}],
    }
    js = _pad4(json.dumps(doc, separators=(",", ":"), sort_keys=True).encode("utf-8"), b" ")
    bin_chunk = _pad4(bytes(blob))
    total = 12 + 8 + len(js) + 8 + len(bin_chunk)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(js), 0x4E4F534A))
        f.write(js)
        f.write(struct.pack("<II", len(bin_chunk), 0x004E4942))
        f.write(bin_chunk)
    return tris
