#!/usr/bin/env python3
"""The interface art as SVG: currency and reward icons, HUD buttons, the eleven special
buildings, village and pyramid, the eight animals, the panel frame and the button plates.

One look for all of it: flat shapes in the warm palette below with soft top-lit gradients, a
dark brown outline of one weight, a soft shadow under free-standing icons, and a sand medallion
with a lapis rim behind buildings and animals. Writes svg/<name>.svg; rasterise.sh turns them
into the PNGs under data/UI/Icons. Usage: icons.py [SVG_DIR]
"""
import math
import os

GOLD, LAPIS, TURQ, SAND, INK = "#E8B448", "#2A5DB0", "#3FB8AF", "#E9D3A0", "#4A2C12"
W = 5  # outline weight at 128 px

DEFS = f"""<defs>
<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FBE7A1"/><stop offset="0.45" stop-color="{GOLD}"/><stop offset="1" stop-color="#B97A22"/></linearGradient>
<linearGradient id="lapis" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#5E8FE0"/><stop offset="0.5" stop-color="{LAPIS}"/><stop offset="1" stop-color="#1B3C7A"/></linearGradient>
<linearGradient id="turq" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FE3DC"/><stop offset="0.5" stop-color="{TURQ}"/><stop offset="1" stop-color="#23807A"/></linearGradient>
<linearGradient id="sand" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FBF0D4"/><stop offset="0.5" stop-color="{SAND}"/><stop offset="1" stop-color="#C9AB72"/></linearGradient>
<linearGradient id="stone" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#F2DDB0"/><stop offset="1" stop-color="#C79A5C"/></linearGradient>
<linearGradient id="grey" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#D6D3CE"/><stop offset="0.5" stop-color="#A9A59E"/><stop offset="1" stop-color="#7D7972"/></linearGradient>
<linearGradient id="green" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#A6DE6E"/><stop offset="0.5" stop-color="#5FAE3A"/><stop offset="1" stop-color="#3C7D22"/></linearGradient>
<linearGradient id="red" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FF8A78"/><stop offset="0.5" stop-color="#E0412E"/><stop offset="1" stop-color="#A8281A"/></linearGradient>
<linearGradient id="sun" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFE9A0"/><stop offset="0.5" stop-color="#F5A52A"/><stop offset="1" stop-color="#D9661C"/></linearGradient>
<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFF3C4" stop-opacity="0.9"/><stop offset="1" stop-color="#FFF3C4" stop-opacity="0"/></radialGradient>
</defs>"""

S = f'stroke="{INK}" stroke-width="{W}" stroke-linejoin="round" stroke-linecap="round"'
T = f'stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'  # thin


def svg(body, w=128, h=128):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{DEFS}{body}</svg>\n')


def shadow(cx=64, cy=116, rx=40, ry=7):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{INK}" opacity="0.25"/>'


def shine(d):
    """A soft white highlight along a shape's upper edge."""
    return f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.55"/>'


def medallion(inner):
    return (shadow(64, 118, 44, 7) +
            f'<circle cx="64" cy="62" r="56" fill="url(#lapis)" {S}/>'
            f'<circle cx="64" cy="62" r="46" fill="url(#sand)" {T}/>'
            + "".join(f'<circle cx="{64 + 51 * math.cos(a)}" cy="{62 + 51 * math.sin(a)}" r="2.2" fill="{GOLD}"/>'
                      for a in [i * math.pi / 6 for i in range(12)])
            + f'<g>{inner}</g>')


def poly(points, fill, style=S):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" {style}/>'


def star(cx, cy, r, fill="#FFFFFF", op=0.9):
    d = (f"M{cx},{cy - r} Q{cx},{cy} {cx + r},{cy} Q{cx},{cy} {cx},{cy + r} "
         f"Q{cx},{cy} {cx - r},{cy} Q{cx},{cy} {cx},{cy - r}Z")
    return f'<path d="{d}" fill="{fill}" opacity="{op}"/>'


# ------------------------------------------------------------------ currencies and rewards

def coin(cx, cy, r, mark=True):
    out = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#gold)" {S}/>'
    out += f'<circle cx="{cx}" cy="{cy}" r="{r * 0.72}" fill="none" stroke="#B97A22" stroke-width="3"/>'
    if mark:  # an ankh
        s = r / 34
        out += (f'<g transform="translate({cx},{cy}) scale({s})" fill="none" stroke="{INK}" '
                f'stroke-width="5" stroke-linecap="round">'
                f'<ellipse cx="0" cy="-11" rx="7" ry="9"/><path d="M0,-2 V20 M-12,1 H12"/></g>')
    out += shine(f"M{cx - r * 0.6},{cy - r * 0.55} A{r * 0.85},{r * 0.85} 0 0 1 {cx + r * 0.2},{cy - r * 0.82}")
    return out


def gold():
    stack = "".join(f'<ellipse cx="40" cy="{98 - 9 * i}" rx="26" ry="8" fill="url(#gold)" {T}/>'
                    for i in range(4))
    return svg(shadow(62, 114, 48, 7) + stack + coin(74, 64, 36) + star(104, 30, 9))


def solar():
    rays = ""
    for i in range(12):
        a = i * math.pi / 6
        r1, r2, half = 34, 56 if i % 2 == 0 else 48, 0.2
        pts = [(64 + r1 * math.cos(a - half), 60 + r1 * math.sin(a - half)),
               (64 + r2 * math.cos(a), 60 + r2 * math.sin(a)),
               (64 + r1 * math.cos(a + half), 60 + r1 * math.sin(a + half))]
        rays += poly(pts, "url(#gold)", T)
    body = (shadow(64, 120, 34, 5) + '<circle cx="64" cy="60" r="60" fill="url(#glow)"/>' + rays +
            f'<circle cx="64" cy="60" r="32" fill="url(#sun)" {S}/>'
            f'<circle cx="64" cy="60" r="20" fill="none" stroke="#FFE9A0" stroke-width="3" opacity="0.8"/>'
            + shine("M44,50 A22,22 0 0 1 60,36"))
    return svg(body)


def gem():
    outer = [(64, 14), (100, 34), (100, 78), (64, 112), (28, 78), (28, 34)]
    body = shadow(64, 118, 34, 5) + poly(outer, "url(#turq)")
    body += poly([(64, 30), (86, 44), (86, 72), (64, 92), (42, 72), (42, 44)], "#6FD6CE", T)
    body += f'<path d="M64,14 V30 M100,34 L86,44 M100,78 L86,72 M64,112 V92 M28,78 L42,72 M28,34 L42,44" {T} fill="none"/>'
    body += poly([(64, 30), (86, 44), (64, 54), (42, 44)], "#B8F0EB", T)
    body += star(90, 28, 10) + star(40, 86, 6, op=0.7)
    return svg(body)


def ticket():
    d = ("M18,36 H110 V52 A10,10 0 0 0 110,76 V92 H18 V76 A10,10 0 0 0 18,52 Z")
    body = shadow(64, 112, 46, 6)
    body += f'<g transform="rotate(-12 64 64)"><path d="{d}" fill="url(#turq)" {S}/>'
    body += f'<path d="M84,40 V88" stroke="{INK}" stroke-width="3" stroke-dasharray="5 5"/>'
    body += f'<path d="M36,50 L62,64 L36,78 Z" fill="url(#gold)" {T}/>'
    body += f'<circle cx="97" cy="64" r="5" fill="{GOLD}" {T}/>'
    body += shine("M24,42 H104") + "</g>"
    return svg(body)


def festival():
    """The festival: a darbuka with ribbons and sparkles."""
    body = shadow(64, 118, 36, 6)
    body += f'<path d="M34,20 H94 C94,46 74,54 74,70 C74,84 92,92 92,110 H36 C36,92 54,84 54,70 C54,54 34,46 34,20 Z" fill="url(#lapis)" {S}/>'
    body += f'<ellipse cx="64" cy="20" rx="30" ry="9" fill="url(#sand)" {S}/>'
    body += f'<path d="M40,36 C50,42 78,42 88,36 M58,78 H70 M42,98 C54,102 74,102 86,98" stroke="{GOLD}" stroke-width="5" fill="none" stroke-linecap="round"/>'
    for x, y, c in ((58, 56, GOLD), (70, 56, TURQ), (52, 92, TURQ), (64, 90, GOLD), (76, 92, TURQ)):
        body += f'<circle cx="{x}" cy="{y}" r="4" fill="{c}"/>'
    body += f'<path d="M94,28 C110,40 104,56 118,66" stroke="#E0412E" stroke-width="6" fill="none" stroke-linecap="round"/>'
    body += f'<path d="M34,28 C18,40 24,56 10,66" stroke="{TURQ}" stroke-width="6" fill="none" stroke-linecap="round"/>'
    body += star(108, 16, 9) + star(18, 14, 7) + star(112, 96, 6, op=0.7)
    return svg(body)


def autotap():
    """Auto-tap: a fingertip tap with ripples inside a turning arrow."""
    body = shadow(64, 118, 36, 6)
    body += f'<path d="M64,12 A50,50 0 1 1 17,48" fill="none" stroke="{INK}" stroke-width="15" stroke-linecap="round"/>'
    body += f'<path d="M64,12 A50,50 0 1 1 17,48" fill="none" stroke="url(#gold)" stroke-width="8" stroke-linecap="round"/>'
    body += poly([(4, 52), (20, 30), (32, 56)], "url(#gold)")
    body += f'<circle cx="64" cy="62" r="30" fill="none" stroke="{TURQ}" stroke-width="4" opacity="0.7"/>'
    body += f'<circle cx="64" cy="62" r="20" fill="none" stroke="{TURQ}" stroke-width="4"/>'
    body += f'<path d="M58,96 V50 A6,6 0 0 1 70,50 V70 L86,74 A6,6 0 0 1 90,82 L84,106 H60 Z" fill="url(#sand)" {S}/>'
    body += f'<path d="M70,70 V80 M78,72 V82" {T}/>'
    return svg(body)


# ------------------------------------------------------------------ HUD buttons

def shop():
    body = shadow(64, 116, 40, 6)
    body += f'<path d="M22,48 H106 L96,106 H32 Z" fill="url(#lapis)" {S}/>'
    body += f'<path d="M42,48 C42,18 86,18 86,48" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>'
    body += f'<path d="M42,48 C42,18 86,18 86,48" fill="none" stroke="url(#gold)" stroke-width="5" stroke-linecap="round"/>'
    body += f'<path d="M30,64 H98" stroke="{GOLD}" stroke-width="5"/>'
    body += coin(64, 84, 14, mark=False)
    return svg(body)


def mission():
    """A papyrus scroll with lines of text and a tick."""
    body = shadow(64, 116, 40, 6)
    body += f'<rect x="28" y="22" width="72" height="84" rx="4" fill="url(#sand)" {S}/>'
    body += f'<rect x="20" y="14" width="88" height="16" rx="8" fill="url(#gold)" {S}/>'
    body += f'<rect x="20" y="98" width="88" height="16" rx="8" fill="url(#gold)" {S}/>'
    for y in (46, 62, 78):
        body += f'<path d="M40,{y} H{86 if y != 62 else 76}" stroke="#9C7A45" stroke-width="5" stroke-linecap="round"/>'
    body += f'<path d="M66,74 L78,88 L104,56" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'
    body += f'<path d="M66,74 L78,88 L104,56" fill="none" stroke="#6BC24A" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
    return svg(body)


def settings():
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        for da, r in ((-0.22, 48), (-0.14, 56), (0.14, 56), (0.22, 48)):
            teeth.append((64 + r * math.cos(a + da), 62 + r * math.sin(a + da)))
        for da in (0.4, 0.55):
            teeth.append((64 + 44 * math.cos(a + da), 62 + 44 * math.sin(a + da)))
    body = shadow(64, 120, 36, 5) + poly(teeth, "url(#turq)")
    body += f'<circle cx="64" cy="62" r="18" fill="url(#sand)" {S}/>'
    body += f'<circle cx="64" cy="62" r="8" fill="url(#lapis)" {T}/>'
    return svg(body)


def paw(cx, cy, s, fill):
    out = f'<ellipse cx="{cx}" cy="{cy + 12 * s}" rx="{20 * s}" ry="{16 * s}" fill="{fill}" {S}/>'
    for dx, dy in ((-22, -12), (-8, -26), (8, -26), (22, -12)):
        out += f'<ellipse cx="{cx + dx * s}" cy="{cy + dy * s}" rx="{7.5 * s}" ry="{9.5 * s}" fill="{fill}" {S}/>'
    return out


def animal_list():
    return svg(shadow(64, 116, 38, 6) + paw(64, 66, 1.5, "url(#gold)"))


def building_list():
    """A hammer and chisel over a stone block."""
    body = shadow(64, 116, 44, 6)
    body += f'<rect x="22" y="70" width="84" height="38" rx="3" fill="url(#stone)" {S}/>'
    body += f'<path d="M22,89 H106 M50,70 V89 M78,89 V108" {T}/>'
    body += f'<g transform="rotate(-40 64 50)"><rect x="58" y="30" width="12" height="64" rx="4" fill="#B3773A" {S}/>'
    body += f'<rect x="38" y="14" width="52" height="22" rx="4" fill="url(#grey)" {S}/></g>'
    body += f'<g transform="rotate(35 80 50)"><rect x="76" y="20" width="10" height="52" rx="2" fill="url(#grey)" {S}/>'
    body += f'<rect x="74" y="14" width="14" height="14" rx="3" fill="url(#gold)" {S}/></g>'
    return svg(body)


def capture():
    body = shadow(64, 116, 44, 6)
    body += f'<rect x="14" y="36" width="100" height="70" rx="12" fill="url(#lapis)" {S}/>'
    body += f'<path d="M40,36 L48,22 H80 L88,36" fill="url(#grey)" {S}/>'
    body += f'<circle cx="64" cy="71" r="24" fill="url(#sand)" {S}/>'
    body += f'<circle cx="64" cy="71" r="13" fill="#1B3C7A" {T}/>'
    body += '<circle cx="58" cy="65" r="4" fill="#FFFFFF" opacity="0.8"/>'
    body += f'<rect x="92" y="44" width="14" height="8" rx="2" fill="{GOLD}" {T}/>'
    return svg(body)


def achievement():
    body = shadow(64, 118, 36, 6)
    body += f'<path d="M38,22 C38,12 90,12 90,22 C90,60 78,72 64,76 C50,72 38,60 38,22 Z" fill="url(#gold)" {S}/>'
    body += f'<path d="M38,30 C20,30 18,54 42,58 M90,30 C108,30 110,54 86,58" fill="none" {S}/>'
    body += f'<path d="M58,76 H70 V92 H58 Z" fill="url(#gold)" {S}/>'
    body += f'<rect x="40" y="92" width="48" height="18" rx="3" fill="url(#lapis)" {S}/>'
    body += star(64, 40, 12, fill="#FFF6CF", op=1.0)
    body += shine("M46,22 C46,40 50,52 56,60")
    return svg(body)


def pigeon_bird(s=1.0, tx=0, ty=0):
    return (f'<g transform="translate({tx},{ty}) scale({s})">'
            f'<path d="M20,70 C30,46 58,44 76,52 L96,40 C104,36 110,42 106,50 L92,62 C94,82 72,96 44,92 L20,100 L28,84 C22,80 18,76 20,70 Z" fill="#F2F0EA" {S}/>'
            f'<path d="M40,66 C52,54 70,56 82,64 C70,80 52,82 40,66 Z" fill="#B9C4CF" {T}/>'
            f'<circle cx="98" cy="46" r="3" fill="{INK}"/>'
            f'<path d="M105,46 L116,48 L106,52 Z" fill="{GOLD}" {T}/></g>')


def pigeon():
    return svg(shadow(64, 116, 40, 6) + pigeon_bird() +
               f'<rect x="44" y="92" width="20" height="14" rx="2" fill="url(#sand)" {T}/>'
               f'<path d="M44,99 H64" stroke="#E0412E" stroke-width="3"/>')


def dormant_gold():
    """Offline earnings: a crescent moon over a pile of coins."""
    body = shadow(64, 118, 44, 6)
    body += f'<path d="M70,10 A34,34 0 1 0 106,56 A26,26 0 1 1 70,10 Z" fill="url(#lapis)" {S}/>'
    body += f'<text x="92" y="26" font-family="DejaVu Sans" font-weight="bold" font-size="20" fill="{SAND}" stroke="{INK}" stroke-width="2">z</text>'
    body += f'<text x="104" y="14" font-family="DejaVu Sans" font-weight="bold" font-size="14" fill="{SAND}" stroke="{INK}" stroke-width="1.5">z</text>'
    for i, (x, y) in enumerate(((40, 100), (72, 102), (56, 90), (88, 94))):
        body += f'<ellipse cx="{x}" cy="{y}" rx="20" ry="8" fill="url(#gold)" {T}/>'
    body += coin(60, 78, 16, mark=False)
    return svg(body)


def notice():
    body = f'<circle cx="64" cy="64" r="52" fill="url(#red)" {S}/>'
    body += f'<path d="M64,30 V72" stroke="#FFFFFF" stroke-width="14" stroke-linecap="round"/>'
    body += '<circle cx="64" cy="94" r="8" fill="#FFFFFF"/>'
    body += shine("M32,46 A36,36 0 0 1 56,20")
    return svg(body)


# ------------------------------------------------------------------ world: village, pyramid, buildings

def close():
    """The close mark for round buttons: a cream cross with a dark red rim, no background of its
    own (the button's disc is behind it)."""
    d = "M40,40 L88,88 M88,40 L40,88"
    return svg(f'<path d="{d}" fill="none" stroke="#5A140A" stroke-width="30" stroke-linecap="round"/>'
               f'<path d="{d}" fill="none" stroke="#FFF8E6" stroke-width="18" stroke-linecap="round"/>'
               '<path d="M44,42 L60,58 M84,42 L78,48" fill="none" stroke="#FFFFFF" stroke-width="5" '
               'stroke-linecap="round" opacity="0.7"/>')


def palm(x, y, s=1.0):
    return (f'<g transform="translate({x},{y}) scale({s})">'
            f'<path d="M0,0 C2,-16 4,-30 2,-44" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>'
            f'<path d="M0,0 C2,-16 4,-30 2,-44" fill="none" stroke="#B3773A" stroke-width="4" stroke-linecap="round"/>'
            + "".join(f'<path d="M2,-44 Q{dx * 0.6},{-54 + dy} {dx},{-40 + dy} Q{dx * 0.5},{-46 + dy} 2,-44 Z" fill="url(#green)" {T}/>'
                      for dx, dy in ((-22, 4), (22, 4), (-16, -12), (16, -12)))
            + "</g>")


def village():
    inner = f'<path d="M18,96 H110" {T}/>'
    inner += palm(92, 92, 0.9)
    inner += f'<rect x="24" y="58" width="40" height="36" fill="url(#stone)" {S}/>'
    inner += f'<rect x="52" y="68" width="34" height="26" fill="url(#sand)" {S}/>'
    inner += f'<rect x="20" y="52" width="48" height="8" fill="{GOLD}" {T}/>'
    inner += f'<path d="M36,94 V78 A6,6 0 0 1 48,78 V94" fill="#7A4A22" {T}/>'
    inner += f'<rect x="60" y="76" width="10" height="8" fill="#7A4A22" {T}/>'
    inner += f'<rect x="72" y="76" width="8" height="8" fill="#7A4A22" {T}/>'
    return svg(medallion(inner))


def pyramid():
    inner = f'<path d="M20,96 H108" {T}/>'
    inner += poly([(64, 22), (106, 94), (22, 94)], "url(#stone)")
    inner += poly([(64, 22), (106, 94), (70, 94)], "#C79A5C", T)
    inner += poly([(64, 22), (74, 39), (54, 39)], "url(#gold)", T)
    for y in (52, 66, 80):
        half = (y - 22) * 42 / 72
        inner += f'<path d="M{64 - half},{y} H{64 + half}" stroke="#9C7A45" stroke-width="2.5"/>'
    inner += star(64, 20, 10)
    return svg(medallion(inner))


def pigeon_house():
    inner = f'<path d="M20,100 H108" {T}/>'
    inner += f'<path d="M40,100 L46,44 C46,26 82,26 82,44 L88,100 Z" fill="url(#stone)" {S}/>'
    for row, y in enumerate((48, 62, 76)):
        for k in range(3):
            x = 52 + k * 12 + (6 if row % 2 else 0) - (3 if row % 2 else 0)
            inner += f'<path d="M{x - 3},{y + 5} V{y} A3,3 0 0 1 {x + 3},{y} V{y + 5} Z" fill="{INK}"/>'
    inner += f'<rect x="56" y="86" width="16" height="14" fill="#7A4A22" {T}/>'
    inner += pigeon_bird(0.32, 70, 6)
    return svg(medallion(inner))


def hotel():
    inner = f'<path d="M18,100 H110" {T}/>'
    inner += f'<rect x="28" y="38" width="72" height="62" fill="url(#sand)" {S}/>'
    inner += f'<path d="M22,38 H106 L98,28 H30 Z" fill="url(#turq)" {S}/>'
    for x in (38, 58, 78):
        for y in (48, 66):
            inner += f'<rect x="{x}" y="{y}" width="12" height="10" fill="url(#lapis)" {T}/>'
    inner += f'<path d="M56,100 V86 A8,8 0 0 1 72,86 V100" fill="#7A4A22" {T}/>'
    inner += f'<path d="M64,28 V12" {T}/><path d="M64,12 L80,16 L64,21 Z" fill="#E0412E" {T}/>'
    inner += f'<path d="M36,84 H48 M80,84 H92" stroke="{GOLD}" stroke-width="4"/>'
    return svg(medallion(inner))


def tutankhamen():
    """The golden mask: striped nemes headdress, face, false beard."""
    inner = f'<path d="M64,16 C34,16 28,36 28,52 L20,104 H108 L100,52 C100,36 94,16 64,16 Z" fill="url(#gold)" {S}/>'
    for k in range(1, 6):
        y = 40 + k * 11
        inner += f'<path d="M{26 - k},{y} L42,{y - 4} M{102 + k},{y} L86,{y - 4}" stroke="{LAPIS}" stroke-width="5" stroke-linecap="round"/>'
    inner += f'<path d="M44,40 C44,30 84,30 84,40 V70 C84,84 74,92 64,92 C54,92 44,84 44,70 Z" fill="#F0C060" {S}/>'
    inner += f'<path d="M48,54 Q54,49 60,54 M68,54 Q74,49 80,54" fill="none" stroke="{INK}" stroke-width="4"/>'
    inner += f'<path d="M50,58 H58 M70,58 H78" stroke="{LAPIS}" stroke-width="4" stroke-linecap="round"/>'
    inner += f'<path d="M58,80 Q64,83 70,80" fill="none" stroke="{INK}" stroke-width="3"/>'
    inner += f'<path d="M58,92 H70 L68,112 H60 Z" fill="url(#lapis)" {T}/>'
    inner += f'<path d="M64,18 C60,22 60,28 64,32 C68,28 68,22 64,18 Z" fill="{TURQ}" {T}/>'
    return svg(medallion(inner))


def store():
    inner = f'<path d="M18,100 H110" {T}/>'
    inner += f'<rect x="30" y="54" width="68" height="46" fill="url(#sand)" {S}/>'
    inner += f'<path d="M30,54 V100 M98,54 V100" {S}/>'
    stripes = ""
    for k in range(6):
        x0 = 24 + k * 13.3
        fill = "#E0412E" if k % 2 == 0 else "#FBF0D4"
        stripes += f'<path d="M{x0},30 H{x0 + 13.3} V52 A6.65,6.65 0 0 1 {x0},52 Z" fill="{fill}" {T}/>'
    inner += stripes
    inner += f'<rect x="22" y="24" width="84" height="8" rx="2" fill="url(#turq)" {T}/>'
    inner += f'<rect x="36" y="78" width="56" height="8" fill="#B3773A" {T}/>'
    for x, c in ((46, "#6BC24A"), (60, GOLD), (74, "#E0412E"), (86, "#F5A52A")):
        inner += f'<circle cx="{x}" cy="73" r="5.5" fill="{c}" {T}/>'
    return svg(medallion(inner))


def pylon(x, y, w, h, fill="url(#stone)"):
    inset = w * 0.12
    return poly([(x + inset, y), (x + w - inset, y), (x + w, y + h), (x, y + h)], fill)


def luxor_temple():
    inner = f'<path d="M18,100 H110" {T}/>'
    inner += poly([(22, 100), (25, 30), (28, 22), (31, 30), (34, 100)], "url(#stone)", T)
    inner += poly([(22, 100), (25, 30), (28, 22), (31, 30), (34, 100)], "url(#stone)", T).replace("points=\"22", "points=\"22")
    inner += poly([(94, 100), (97, 30), (100, 22), (103, 30), (106, 100)], "url(#stone)", T)
    inner += poly([(27, 25), (28, 22), (29, 25)], GOLD, T) + poly([(99, 25), (100, 22), (101, 25)], GOLD, T)
    inner += pylon(36, 44, 26, 56) + pylon(66, 44, 26, 56)
    inner += f'<rect x="56" y="62" width="16" height="38" fill="#7A4A22" {T}/>'
    inner += f'<path d="M42,54 H56 M72,54 H86" stroke="{LAPIS}" stroke-width="4"/>'
    return svg(medallion(inner))


def abu_simbel():
    inner = f'<path d="M16,100 H112" {T}/>'
    inner += poly([(22, 100), (30, 34), (98, 34), (106, 100)], "url(#stone)")
    for k, x in enumerate((38, 56, 72, 90)):
        inner += f'<path d="M{x - 8},{62} C{x - 8},{44} {x + 8},{44} {x + 8},{62} L{x + 10},{76} H{x - 10} Z" fill="#E9C98C" {T}/>'
        inner += f'<rect x="{x - 7}" y="76" width="14" height="24" fill="#D8B676" {T}/>'
        inner += f'<path d="M{x - 3},56 H{x + 3}" stroke="{INK}" stroke-width="2.5"/>'
    inner += f'<rect x="59" y="84" width="10" height="16" fill="#7A4A22" {T}/>'
    inner += f'<path d="M30,40 H98" stroke="{GOLD}" stroke-width="4"/>'
    return svg(medallion(inner))


def bank():
    inner = f'<path d="M18,102 H110" {T}/>'
    inner += poly([(64, 18), (104, 40), (24, 40)], "url(#gold)")
    inner += f'<rect x="24" y="40" width="80" height="8" fill="url(#sand)" {T}/>'
    for x in (32, 50, 68, 86):
        inner += f'<rect x="{x}" y="50" width="10" height="40" fill="url(#sand)" {T}/>'
    inner += f'<rect x="20" y="90" width="88" height="12" fill="url(#stone)" {S}/>'
    inner += coin(64, 31, 7, mark=False)
    return svg(medallion(inner))


def winged_sun(cx, cy, s):
    return (f'<g transform="translate({cx},{cy}) scale({s})">'
            f'<path d="M-8,0 C-20,-8 -38,-8 -46,-2 C-36,2 -20,4 -8,4 Z M8,0 C20,-8 38,-8 46,-2 C36,2 20,4 8,4 Z" fill="url(#lapis)" {T}/>'
            f'<circle cx="0" cy="0" r="8" fill="url(#sun)" {T}/></g>')


def eduf():
    inner = f'<path d="M18,100 H110" {T}/>'
    inner += pylon(20, 34, 40, 66) + pylon(68, 34, 40, 66)
    inner += f'<rect x="54" y="56" width="20" height="44" fill="#7A4A22" {T}/>'
    inner += winged_sun(64, 48, 0.8)
    # a falcon on each tower
    for x in (40, 88):
        inner += (f'<path d="M{x - 6},74 C{x - 8},60 {x + 6},56 {x + 6},64 L{x + 10},66 L{x + 5},68 '
                  f'C{x + 6},76 {x + 4},84 {x},88 C{x - 4},84 {x - 6},80 {x - 6},74 Z" fill="#9C7A45" {T}/>')
    return svg(medallion(inner))


def karnak():
    inner = f'<path d="M18,100 H110" {T}/>'
    inner += f'<rect x="22" y="26" width="84" height="10" fill="url(#stone)" {S}/>'
    for x in (30, 52, 74, 96):
        inner += f'<path d="M{x - 7},100 V44 C{x - 12},40 {x - 10},36 {x},36 C{x + 10},36 {x + 12},40 {x + 7},44 V100 Z" fill="url(#sand)" {T}/>'
        inner += f'<path d="M{x - 7},60 H{x + 7} M{x - 7},84 H{x + 7}" stroke="{LAPIS}" stroke-width="3"/>'
    inner += f'<path d="M22,31 H106" stroke="{GOLD}" stroke-width="3"/>'
    return svg(medallion(inner))


def sphinx():
    inner = f'<path d="M14,98 H114" {T}/>'
    inner += f'<path d="M20,98 C22,78 40,70 60,70 H78 L80,50 C80,34 104,34 104,50 L106,74 C110,80 110,90 104,98 Z" fill="url(#stone)" {S}/>'
    inner += f'<path d="M80,48 C78,36 106,36 104,48 L108,70 L100,64 V52 H84 V64 L76,70 Z" fill="url(#gold)" {T}/>'
    inner += f'<path d="M84,50 H100" stroke="{LAPIS}" stroke-width="3"/>'
    inner += f'<path d="M88,56 H91 M94,56 H97" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
    inner += f'<path d="M92,64 V72" stroke="{LAPIS}" stroke-width="4" stroke-linecap="round"/>'
    inner += f'<path d="M60,88 C70,88 80,92 86,98" {T} fill="none"/>'
    return svg(medallion(f'<g transform="translate(64 70) scale(0.9) translate(-64 -70)">{inner}</g>'))


def ra():
    """Ra: the sun disc with its cobra, held between horns over an altar, rays behind."""
    inner = f'<path d="M20,100 H108" {T}/>'
    for i in range(11):
        a = math.pi + (i + 0.5) * math.pi / 11
        inner += f'<path d="M64,56 L{64 + 42 * math.cos(a)},{56 + 42 * math.sin(a)}" stroke="{GOLD}" stroke-width="4" stroke-linecap="round" opacity="0.85"/>'
    inner += f'<path d="M34,44 C34,76 94,76 94,44 C86,64 42,64 34,44 Z" fill="url(#gold)" {S}/>'
    inner += f'<circle cx="64" cy="48" r="22" fill="url(#sun)" {S}/>'
    inner += f'<path d="M64,58 C58,58 58,66 64,68 C70,66 70,58 64,58 Z M64,68 V76" fill="url(#turq)" {T}/>'
    inner += f'<path d="M36,100 L42,82 H86 L92,100 Z" fill="url(#sand)" {S}/>'
    inner += f'<path d="M44,90 H84" stroke="{LAPIS}" stroke-width="4"/>'
    inner += shine("M50,42 A16,16 0 0 1 60,30")
    return svg(medallion(inner))


# ------------------------------------------------------------------ animals (heads on medallions)

def eye(x, y, r=4):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{INK}"/><circle cx="{x - r * 0.35}" cy="{y - r * 0.35}" r="{r * 0.35}" fill="#FFFFFF"/>'


def cat():
    fur = "#E8A953"
    inner = poly([(34, 52), (36, 18), (58, 40)], fur) + poly([(94, 52), (92, 18), (70, 40)], fur)
    inner += poly([(40, 44), (40, 28), (52, 40)], "#F4B8A8", T) + poly([(88, 44), (88, 28), (76, 40)], "#F4B8A8", T)
    inner += f'<ellipse cx="64" cy="66" rx="36" ry="32" fill="{fur}" {S}/>'
    inner += f'<path d="M64,36 V46 M52,38 L56,48 M76,38 L72,48" stroke="#B9792E" stroke-width="4" stroke-linecap="round"/>'
    inner += f'<ellipse cx="50" cy="62" rx="7" ry="8" fill="#9FD86A" {T}/>' + f'<ellipse cx="78" cy="62" rx="7" ry="8" fill="#9FD86A" {T}/>'
    inner += f'<ellipse cx="50" cy="62" rx="2.5" ry="6" fill="{INK}"/><ellipse cx="78" cy="62" rx="2.5" ry="6" fill="{INK}"/>'
    inner += poly([(60, 74), (68, 74), (64, 79)], "#E86A7A", T)
    inner += f'<path d="M64,79 Q58,86 54,82 M64,79 Q70,86 74,82" fill="none" {T}/>'
    inner += f'<path d="M40,76 L22,72 M40,82 L22,86 M88,76 L106,72 M88,82 L106,86" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
    inner += f'<circle cx="92" cy="92" r="5" fill="none" stroke="{GOLD}" stroke-width="3"/>'  # Bastet's earring
    return svg(medallion(inner))


def cow():
    inner = f'<path d="M34,40 C18,40 12,28 16,18 C22,28 30,30 40,30 Z" fill="#FBF0D4" {S}/>'
    inner += f'<path d="M94,40 C110,40 116,28 112,18 C106,28 98,30 88,30 Z" fill="#FBF0D4" {S}/>'
    inner += f'<ellipse cx="26" cy="50" rx="12" ry="7" fill="#FFFFFF" {T} transform="rotate(-20 26 50)"/>'
    inner += f'<ellipse cx="102" cy="50" rx="12" ry="7" fill="#FFFFFF" {T} transform="rotate(20 102 50)"/>'
    inner += f'<path d="M36,46 C36,26 92,26 92,46 L88,80 H40 Z" fill="#FFFFFF" {S}/>'
    inner += f'<path d="M70,30 C84,30 90,40 86,52 C78,50 70,42 70,30 Z" fill="#5A3A22"/>'
    inner += f'<ellipse cx="64" cy="86" rx="28" ry="18" fill="#F4B8A8" {S}/>'
    inner += f'<ellipse cx="54" cy="86" rx="4" ry="5" fill="{INK}"/><ellipse cx="74" cy="86" rx="4" ry="5" fill="{INK}"/>'
    inner += eye(50, 56) + eye(78, 56)
    inner += f'<circle cx="64" cy="104" r="6" fill="url(#gold)" {T}/>'
    return svg(medallion(inner))


def dog():
    """A Great Dane: tall ears, long muzzle, spotted coat."""
    coat = "#C8A27A"
    inner = f'<path d="M38,54 C30,36 32,20 40,14 C48,22 52,36 52,46 Z" fill="#8A6A4A" {S}/>'
    inner += f'<path d="M90,54 C98,36 96,20 88,14 C80,22 76,36 76,46 Z" fill="#8A6A4A" {S}/>'
    inner += f'<path d="M40,50 C40,30 88,30 88,50 L84,74 L80,100 C74,108 54,108 48,100 L44,74 Z" fill="{coat}" {S}/>'
    inner += f'<path d="M50,74 C50,66 78,66 78,74 L76,98 C70,104 58,104 52,98 Z" fill="#E0C6A4" {T}/>'
    inner += f'<ellipse cx="64" cy="80" rx="9" ry="6" fill="{INK}"/>'
    inner += f'<path d="M64,86 V94 M58,96 Q64,100 70,96" fill="none" {T}/>'
    inner += eye(52, 56) + eye(76, 56)
    inner += f'<path d="M44,100 C56,110 72,110 84,100" fill="none" stroke="{LAPIS}" stroke-width="6"/>'
    inner += f'<circle cx="64" cy="108" r="4" fill="{GOLD}" {T}/>'
    return svg(medallion(inner))


def wolf():
    fur = "#8E97A3"
    inner = poly([(36, 50), (40, 14), (60, 36)], fur) + poly([(92, 50), (88, 14), (68, 36)], fur)
    inner += poly([(42, 40), (43, 24), (53, 36)], "#5C6470", T) + poly([(86, 40), (85, 24), (75, 36)], "#5C6470", T)
    inner += poly([(30, 54), (44, 34), (84, 34), (98, 54), (92, 76), (74, 100), (54, 100), (36, 76)], fur)
    inner += poly([(46, 70), (64, 62), (82, 70), (72, 98), (56, 98)], "#E4E8EC", T)
    inner += f'<path d="M50,54 L60,58 M78,54 L68,58" stroke="{INK}" stroke-width="3"/>'
    inner += f'<ellipse cx="54" cy="60" rx="4" ry="3.5" fill="{GOLD}" {T}/><ellipse cx="74" cy="60" rx="4" ry="3.5" fill="{GOLD}" {T}/>'
    inner += f'<ellipse cx="64" cy="84" rx="7" ry="5" fill="{INK}"/>'
    inner += f'<path d="M64,89 V94 M58,96 Q64,99 70,96" fill="none" {T}/>'
    inner += poly([(30, 54), (22, 66), (36, 68)], fur, T) + poly([(98, 54), (106, 66), (92, 68)], fur, T)
    return svg(medallion(inner))


def horse():
    coat = "#A8683A"
    inner = f'<path d="M46,40 L48,18 L60,32 Z" fill="{coat}" {S}/><path d="M82,40 L80,18 L68,32 Z" fill="{coat}" {S}/>'
    inner += f'<path d="M44,44 C44,28 84,28 84,44 L82,84 C82,104 46,104 46,84 Z" fill="{coat}" {S}/>'
    inner += f'<path d="M64,28 C52,30 50,42 56,50 C60,40 66,36 74,36 C72,30 68,28 64,28 Z" fill="#3E2A1A" {T}/>'
    inner += f'<path d="M60,40 L64,52 L68,40 Z" fill="#FFFFFF"/>'
    inner += f'<ellipse cx="64" cy="92" rx="19" ry="12" fill="#7A4A2A" {T}/>'
    inner += f'<ellipse cx="57" cy="92" rx="3" ry="4" fill="{INK}"/><ellipse cx="71" cy="92" rx="3" ry="4" fill="{INK}"/>'
    inner += eye(50, 58) + eye(78, 58)
    inner += f'<path d="M44,66 H84 M46,78 C54,82 74,82 82,78" fill="none" stroke="{TURQ}" stroke-width="5"/>'
    inner += f'<circle cx="46" cy="66" r="4" fill="{GOLD}" {T}/><circle cx="82" cy="66" r="4" fill="{GOLD}" {T}/>'
    return svg(medallion(inner))


def giraffe():
    coat = "#F2C25A"
    inner = f'<path d="M52,32 V18 M76,32 V18" {S}/>'
    inner += f'<circle cx="52" cy="16" r="5" fill="#8A5A2A" {T}/><circle cx="76" cy="16" r="5" fill="#8A5A2A" {T}/>'
    inner += f'<ellipse cx="30" cy="42" rx="12" ry="6" fill="{coat}" {T} transform="rotate(-25 30 42)"/>'
    inner += f'<ellipse cx="98" cy="42" rx="12" ry="6" fill="{coat}" {T} transform="rotate(25 98 42)"/>'
    inner += f'<path d="M42,44 C42,26 86,26 86,44 L82,74 C80,100 48,100 46,74 Z" fill="{coat}" {S}/>'
    for x, y, r in ((56, 38, 5), (74, 40, 4), (48, 66, 4), (80, 66, 5), (64, 48, 3)):
        inner += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#B8742C"/>'
    inner += f'<ellipse cx="64" cy="88" rx="17" ry="11" fill="#F6DDA0" {T}/>'
    inner += f'<ellipse cx="58" cy="86" rx="2.5" ry="3" fill="{INK}"/><ellipse cx="70" cy="86" rx="2.5" ry="3" fill="{INK}"/>'
    inner += eye(52, 56) + eye(76, 56)
    return svg(medallion(inner))


def elephant():
    skin = "#A3A9B3"
    inner = f'<path d="M44,42 C20,26 8,50 14,72 C20,88 38,86 46,74 Z" fill="#8E959F" {S}/>'
    inner += f'<path d="M84,42 C108,26 120,50 114,72 C108,88 90,86 82,74 Z" fill="#8E959F" {S}/>'
    inner += f'<path d="M40,54 C40,26 88,26 88,54 C88,70 80,76 74,80 L74,100 C74,110 84,110 86,104 L90,106 C88,118 64,118 62,104 L62,80 C50,76 40,70 40,54 Z" fill="{skin}" {S}/>'
    inner += f'<path d="M54,80 C50,92 44,94 40,90 M74,80 C78,92 84,94 88,90" fill="#FBF0D4" {T}/>'
    inner += eye(52, 58) + eye(76, 58)
    inner += f'<path d="M64,86 H72 M64,94 H72" stroke="#7C838D" stroke-width="2.5"/>'
    inner += f'<path d="M48,34 C56,26 72,26 80,34" fill="none" stroke="{LAPIS}" stroke-width="6" stroke-linecap="round"/>'
    inner += f'<circle cx="64" cy="30" r="5" fill="{GOLD}" {T}/>'
    return svg(medallion(inner))


def crocodile():
    skin = "#5FAE3A"
    inner = f'<path d="M14,74 C14,58 34,50 54,50 L106,58 C114,60 114,68 106,70 L54,72 Z" fill="{skin}" {S}/>'
    inner += f'<path d="M14,74 C16,86 34,92 54,86 L104,78 C112,76 112,70 104,70 L54,72 Z" fill="#8CCB5E" {S}/>'
    inner += "".join(poly([(x, 71), (x + 4, 78), (x + 8, 71)], "#FFFFFF", 'stroke="#4A2C12" stroke-width="2"')
                     for x in (58, 70, 82, 94))
    inner += "".join(poly([(x, 71), (x + 4, 65), (x + 8, 71)], "#FFFFFF", 'stroke="#4A2C12" stroke-width="2"')
                     for x in (64, 76, 88))
    inner += f'<path d="M28,52 C28,38 50,38 50,52" fill="{skin}" {S}/>'
    inner += eye(40, 48, 5)
    inner += f'<path d="M36,42 H44" stroke="{GOLD}" stroke-width="3"/>'
    inner += f'<circle cx="104" cy="62" r="2.5" fill="{INK}"/>'
    for x in (60, 72, 84):
        inner += f'<path d="M{x},56 l4,-4 l4,4" fill="none" stroke="#3C7D22" stroke-width="3"/>'
    return svg(medallion(f'<g transform="translate(64 66) scale(0.84) translate(-64 -66)">{inner}</g>'))


# ------------------------------------------------------------------ frames and plates (9-slice)

def panel_frame():
    """96 x 96, corners of 32 px stay as drawn when the middle stretches."""
    w = h = 96
    body = f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="18" fill="url(#lapis)" {S}/>'
    body += f'<rect x="11" y="11" width="{w - 22}" height="{h - 22}" rx="11" fill="url(#sand)" stroke="{GOLD}" stroke-width="3"/>'
    for x, y in ((12, 12), (w - 12, 12), (12, h - 12), (w - 12, h - 12)):
        body += f'<circle cx="{x}" cy="{y}" r="5" fill="url(#gold)" {T}/>'
    return svg(body, w, h)


def panel_header():
    """A ribbon for window titles, 160 x 64 (slice 48 left and right)."""
    w, h = 160, 64
    body = f'<path d="M6,18 H32 V52 H6 L16,35 Z" fill="#1B3C7A" {S}/><path d="M154,18 H128 V52 H154 L144,35 Z" fill="#1B3C7A" {S}/>'
    body += f'<rect x="22" y="8" width="116" height="40" rx="8" fill="url(#gold)" {S}/>'
    body += f'<path d="M30,16 H130" stroke="#FFFFFF" stroke-width="3" opacity="0.5" stroke-linecap="round"/>'
    body += f'<path d="M30,40 H130" stroke="#B97A22" stroke-width="2" stroke-dasharray="6 4"/>'
    return svg(body, w, h)


def plate(top, mid, fill, rim, glint=True):
    w, h = 128, 64
    body = f'<rect x="3" y="6" width="{w - 6}" height="{h - 9}" rx="16" fill="{INK}"/>'
    body += f'<rect x="3" y="3" width="{w - 6}" height="{h - 10}" rx="16" fill="{fill}" {S}/>'
    body += f'<rect x="10" y="9" width="{w - 20}" height="{h - 24}" rx="10" fill="none" stroke="{rim}" stroke-width="2.5" opacity="0.9"/>'
    if glint:
        body += f'<path d="M20,13 H{w - 20}" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.5"/>'
    return svg(body, w, h)


def button_active():
    return plate(None, None, "url(#turq)", "#C9F3EF")


def button_inactive():
    return plate(None, None, "url(#grey)", "#E8E6E2", glint=False)


def button_build():
    return plate(None, None, "url(#green)", "#D8F5B8")


def button_maxlevel():
    return plate(None, None, "url(#gold)", "#FFF3C4")


ICONS = {
    "gold": gold, "solar": solar, "gem": gem, "ticket": ticket, "festival": festival,
    "autotap": autotap, "shop": shop, "mission": mission, "settings": settings,
    "animal_list": animal_list, "building_list": building_list, "capture": capture,
    "achievement": achievement, "pigeon": pigeon, "dormant_gold": dormant_gold, "notice": notice,
    "close": close,
    "village": village, "pyramid": pyramid,
    # special buildings, by SpecialBuildingType
    "building_0_PigeonHouse": pigeon_house, "building_1_Hotel": hotel,
    "building_2_TutankHamen": tutankhamen, "building_3_Store": store,
    "building_4_LuxorTemple": luxor_temple, "building_5_AbuSimbel": abu_simbel,
    "building_6_Bank": bank, "building_7_Eduf": eduf, "building_8_Karnak": karnak,
    "building_9_Sphinx": sphinx, "building_10_Ra": ra,
    # animals, by AnimalType
    "animal_0_Cat": cat, "animal_1_Cow": cow, "animal_2_Dog_GreatDane": dog, "animal_3_Wolf": wolf,
    "animal_4_Horse": horse, "animal_5_Giraffe": giraffe, "animal_6_Elephant": elephant,
    "animal_7_Crocodile": crocodile,
    # frames and plates
    "panel_frame": panel_frame, "panel_header": panel_header, "button_active": button_active,
    "button_inactive": button_inactive, "button_build": button_build,
    "button_maxlevel": button_maxlevel,
}


def main():
    import sys
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "svg")
    os.makedirs(out, exist_ok=True)
    for name, make in ICONS.items():
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(make())


if __name__ == "__main__":
    main()
