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
<linearGradient id="mud" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#E7B987"/><stop offset="0.5" stop-color="#C98E58"/><stop offset="1" stop-color="#9E6838"/></linearGradient>
<linearGradient id="dove" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#C9D0DA"/><stop offset="0.55" stop-color="#9AA5B4"/><stop offset="1" stop-color="#6F7A8A"/></linearGradient>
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
    """A rock dove in profile, facing right: small round head, plump breast, folded pointed wing
    with two black bars, dark-tipped tail, short dark beak with a white cere, pink feet."""
    return (f'<g transform="translate({tx},{ty}) scale({s})">'
            # feet first, under the body
            f'<path d="M70,88 L66,102 M66,102 L60,104 M66,102 L70,105 M80,88 L80,102 M80,102 L74,104 M80,102 L85,104" '
            f'fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M70,88 L66,102 M66,102 L60,104 M66,102 L70,105 M80,88 L80,102 M80,102 L74,104 M80,102 L85,104" '
            f'fill="none" stroke="#E88A8A" stroke-width="3" stroke-linecap="round"/>'
            # tail, pointing back and a little down, with its dark band
            f'<path d="M40,70 L10,80 L14,90 L46,84 Z" fill="url(#dove)" {S}/>'
            f'<path d="M17,79 L12,81 L15,89 L22,87 Z" fill="#2E3440"/>'
            # body: plump breast, back sloping to the tail
            f'<path d="M36,72 C44,56 66,50 84,54 C90,48 90,40 92,34 C94,26 108,24 112,34 C114,42 106,48 102,56 '
            f'C108,70 100,90 80,92 C62,94 46,88 36,72 Z" fill="url(#dove)" {S}/>'
            # iridescent neck
            f'<path d="M90,40 C96,46 102,50 102,58 C96,60 88,58 84,54 C88,50 90,46 90,40 Z" fill="#5FA88C" opacity="0.9"/>'
            f'<path d="M102,58 C98,62 90,62 86,58" fill="none" stroke="#9A6BB0" stroke-width="4" stroke-linecap="round" opacity="0.85"/>'
            # folded wing, long and pointed towards the tail, two black bars
            f'<path d="M82,60 C74,56 58,60 48,68 L24,80 C40,82 58,80 72,76 C80,72 84,66 82,60 Z" fill="#B8C1CD" {T}/>'
            f'<path d="M66,64 C62,70 60,74 58,78 M76,62 C72,68 70,72 68,76" fill="none" stroke="#1F242C" stroke-width="4" stroke-linecap="round"/>'
            # head details: orange eye, white cere, short dark beak
            f'<circle cx="103" cy="34" r="3.6" fill="#E8782E"/><circle cx="103" cy="34" r="1.6" fill="{INK}"/>'
            f'<path d="M110,34 C112,32 114,32 115,34" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round"/>'
            f'<path d="M111,36 L120,39 L111,40 Z" fill="#3A3530" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>'
            '</g>')


def pigeon():
    """A homing pigeon with its message tube on the leg."""
    return svg(shadow(64, 112, 42, 6) + pigeon_bird(1.0, -4, 2) +
               f'<rect x="52" y="94" width="10" height="16" rx="3" fill="url(#sand)" {T} transform="rotate(-20 57 102)"/>'
               f'<path d="M52,101 L62,99" stroke="#E0412E" stroke-width="3" transform="rotate(-20 57 102)"/>')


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


def check():
    """The collected mark of the attendance board: a cream tick on a green seal, top-lit."""
    d = "M38,66 L56,84 L92,44"
    body = shadow(64, 118, 38, 6)
    body += f'<circle cx="64" cy="62" r="52" fill="url(#green)" {S}/>'
    body += f'<circle cx="64" cy="62" r="42" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.35"/>'
    body += (f'<path d="{d}" fill="none" stroke="#1F4F12" stroke-width="24" stroke-linecap="round" '
             'stroke-linejoin="round"/>')
    body += (f'<path d="{d}" fill="none" stroke="#FFF8E6" stroke-width="13" stroke-linecap="round" '
             'stroke-linejoin="round"/>')
    body += shine("M30,44 A38,38 0 0 1 54,18")
    return svg(body)


def hammer():
    """The build hammer over a construction site: a wooden handle and a bronze head, tilted."""
    return svg(shadow(64, 114, 34, 6) +
               '<g transform="rotate(-38 64 64)">'
               '<rect x="56" y="40" width="16" height="74" rx="7" fill="#8A4B1C" stroke="#4A2408" stroke-width="5"/>'
               '<rect x="60" y="46" width="5" height="60" rx="2.5" fill="#C27A3A" opacity="0.8"/>'
               '<rect x="28" y="18" width="72" height="34" rx="9" fill="#C9892F" stroke="#5A3008" stroke-width="6"/>'
               '<rect x="34" y="23" width="60" height="9" rx="4.5" fill="#FFE3A0" opacity="0.85"/>'
               '<rect x="22" y="22" width="14" height="26" rx="5" fill="#9C6420" stroke="#5A3008" stroke-width="5"/>'
               '</g>')


def lock():
    """A locked plot in the building list: a bronze padlock with a dark keyhole."""
    body = shadow(64, 116, 34, 6)
    body += f'<path d="M40,60 V44 A24,24 0 0 1 88,44 V60" fill="none" stroke="{INK}" stroke-width="18" stroke-linecap="round"/>'
    body += '<path d="M40,60 V44 A24,24 0 0 1 88,44 V60" fill="none" stroke="#C9C2B6" stroke-width="9" stroke-linecap="round"/>'
    body += f'<rect x="26" y="56" width="76" height="56" rx="12" fill="url(#gold)" {S}/>'
    body += f'<circle cx="64" cy="78" r="8" fill="{INK}"/><path d="M64,80 L64,98" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
    body += shine("M34,66 H92")
    return svg(body)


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
    """The inn: a mud-brick caravanserai round a courtyard, its palm over the wall, a tall arched
    gate between two squat corner towers."""
    inner = palm(82, 62, 0.72) + palm(46, 60, 0.6)
    inner += f'<path d="M18,100 H110" {T}/>'
    # the long front wall with rounded mud-brick crenels
    inner += f'<rect x="26" y="60" width="76" height="40" fill="url(#mud)" {S}/>'
    for x in range(34, 100, 10):
        inner += f'<path d="M{x - 4},60 V56 A4,4 0 0 1 {x + 4},56 V60" fill="url(#mud)" {T}/>'
    # corner towers, battered inwards
    for x0 in (18, 94):
        inner += poly([(x0, 100), (x0 + 2, 50), (x0 + 14, 50), (x0 + 16, 100)], "url(#mud)")
        inner += f'<rect x="{x0 + 6}" y="60" width="4" height="9" rx="2" fill="#5A3418"/>'
    # the gate block and its arch
    inner += poly([(48, 100), (50, 42), (78, 42), (80, 100)], "url(#mud)")
    inner += f'<path d="M48,46 H80" stroke="#F3D9B0" stroke-width="3"/>'
    inner += f'<path d="M56,100 V74 A8,9 0 0 1 72,74 V100 Z" fill="#5A3418" {T}/>'
    inner += f'<path d="M56,74 A8,9 0 0 1 72,74" fill="none" stroke="{TURQ}" stroke-width="3"/>'
    # brick courses and a water jar by the door
    inner += f'<path d="M28,74 H46 M82,74 H92 M28,88 H46 M82,88 H92" stroke="#9E6838" stroke-width="2"/>'
    inner += f'<path d="M36,100 C30,100 30,90 34,88 H40 C44,90 44,100 38,100 Z" fill="#B5602E" {T}/>'
    inner += f'<path d="M86,100 C82,100 82,92 85,90 H90 C93,92 93,100 89,100 Z" fill="#B5602E" {T}/>'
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
    """The market stall: a palm-thatch canopy on poles over a counter of baskets and jars."""
    inner = f'<path d="M18,100 H110" {T}/>'
    inner += f'<path d="M32,44 V100 M96,44 V100" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
    inner += f'<path d="M32,44 V100 M96,44 V100" stroke="#B3773A" stroke-width="4" stroke-linecap="round"/>'
    # the canopy: a sagging thatch with fringes
    inner += f'<path d="M20,40 L64,24 L108,40 C96,48 80,44 64,48 C48,44 32,48 20,40 Z" fill="#C9A24E" {S}/>'
    inner += f'<path d="M30,38 L64,28 L98,38 M42,34 L44,44 M64,28 V46 M86,34 L84,44" fill="none" stroke="#8A6A2A" stroke-width="2.5"/>'
    # the counter and its wares: grain, dates, greens
    inner += f'<rect x="28" y="74" width="72" height="26" fill="url(#mud)" {S}/>'
    for x, c in ((44, GOLD), (64, "#8A2E1E"), (84, "#6BC24A")):
        inner += f'<path d="M{x - 11},74 C{x - 9},62 {x + 9},62 {x + 11},74 Z" fill="{c}" {T}/>'
        inner += f'<path d="M{x - 12},74 H{x + 12} L{x + 9},82 H{x - 9} Z" fill="#D9B26A" {T}/>'
    inner += f'<path d="M32,88 H96" stroke="#9E6838" stroke-width="2"/>'
    # a jar on each side
    for x in (22, 106):
        inner += f'<path d="M{x - 6},100 C{x - 9},92 {x - 7},84 {x - 3},82 H{x + 3} C{x + 7},84 {x + 9},92 {x + 6},100 Z" fill="#B5602E" {T}/>'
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
    """The treasury: beehive granary domes of whitewashed mud behind a walled yard, its door
    sealed with a golden ankh, gold ingots heaped in front."""
    inner = f'<path d="M18,102 H110" {T}/>'
    for cx, top, half in ((40, 40, 16), (88, 40, 16), (64, 24, 19)):
        inner += (f'<path d="M{cx - half},80 C{cx - half},{top + 24} {cx - half * 0.6},{top} {cx},{top} '
                  f'C{cx + half * 0.6},{top} {cx + half},{top + 24} {cx + half},80 Z" fill="url(#sand)" {S}/>')
        inner += f'<rect x="{cx - 4}" y="{top + 10}" width="8" height="7" rx="2" fill="#5A3418"/>'
        inner += f'<path d="M{cx - half + 3},{top + 34} C{cx - 4},{top + 38} {cx + 4},{top + 38} {cx + half - 3},{top + 34}" fill="none" stroke="#C9AB72" stroke-width="2.5"/>'
    # the yard wall and the sealed door
    inner += f'<rect x="22" y="70" width="84" height="32" fill="url(#mud)" {S}/>'
    inner += f'<path d="M24,70 H104" stroke="{LAPIS}" stroke-width="4"/>'
    inner += f'<rect x="54" y="76" width="20" height="26" fill="#5A3418" {T}/>'
    inner += (f'<g transform="translate(64 86) scale(0.5)" fill="none" stroke="url(#gold)" stroke-width="6" stroke-linecap="round">'
              f'<ellipse cx="0" cy="-11" rx="7" ry="9"/><path d="M0,-2 V20 M-12,1 H12"/></g>')
    # gold ingots and coins on each side of the door
    for x in (30, 86):
        inner += f'<path d="M{x},100 L{x + 2},94 H{x + 12} L{x + 14},100 Z" fill="url(#gold)" {T}/>'
        inner += f'<path d="M{x + 3},94 L{x + 5},88 H{x + 9} L{x + 11},94 Z" fill="url(#gold)" {T}/>'
    inner += star(96, 84, 6)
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
    """The Great Sphinx in profile facing right: a lion lying with its paws stretched out, the
    head raised under a striped nemes headdress; a pyramid behind."""
    inner = poly([(40, 30), (72, 86), (8, 86)], "#E2C48C", T)
    inner += poly([(40, 30), (72, 86), (46, 86)], "#C9A56A", T)
    inner += f'<path d="M14,100 H114" {T}/>'
    # lion body: rounded haunch at the back, straight back, chest, paws forward
    inner += (f'<path d="M22,100 C18,88 22,74 34,70 C46,66 62,68 76,66 L80,74 C84,80 86,88 96,90 '
              f'L112,90 C116,92 116,100 112,100 Z" fill="url(#stone)" {S}/>')
    inner += f'<path d="M34,100 C34,90 42,84 50,86" fill="none" {T}/>'  # the haunch
    inner += f'<path d="M22,96 C14,96 14,88 20,86" fill="none" {T}/>'  # tail curled by the hip
    inner += f'<path d="M88,95 H112" {T}/>'  # the paws
    # the nemes: falls behind the ear to the shoulder, a band over the brow
    inner += (f'<path d="M74,40 C74,28 94,24 100,34 L100,42 L92,46 L90,70 L70,76 C68,64 72,52 74,40 Z" '
              f'fill="url(#gold)" {S}/>')
    for k in range(4):
        y = 46 + k * 7
        inner += f'<path d="M{74 - k * 0.8},{y} L{90},{y - 2}" stroke="{LAPIS}" stroke-width="3.5" stroke-linecap="round"/>'
    # the face in profile: brow, nose, lips, chin, the false beard
    inner += (f'<path d="M92,42 L100,40 L102,46 L106,52 L102,54 L103,58 L100,60 L100,64 L92,68 Z" '
              f'fill="url(#stone)" {T}/>')
    inner += f'<path d="M95,47 H99" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
    inner += f'<path d="M96,68 L98,80 L94,80 Z" fill="url(#lapis)" {T}/>'
    inner += f'<path d="M100,34 C96,30 92,30 90,34" fill="none" stroke="{TURQ}" stroke-width="3"/>'  # the uraeus
    return svg(medallion(inner))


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


# ------------------------------------------------------------------ effect particles (64 x 64)

def fx_coin():
    """One spinning coin of a reward burst: the gold coin, no shadow, tilted a little."""
    return svg(f'<g transform="translate(32,32) scale(0.46) translate(-64,-64)">{coin(64, 64, 52)}</g>', 64, 64)


def fx_sparkle():
    """A four-pointed glint with a warm halo, for level-ups and completion bursts."""
    return svg('<circle cx="32" cy="32" r="30" fill="url(#glow)"/>' + star(32, 32, 26, "#FFFFFF", 1.0) +
               star(32, 32, 14, "#FFF3C4", 1.0), 64, 64)


def fx_dust():
    """A soft puff of sand for build clouds: overlapping rounded lobes, lighter on top."""
    lobes = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}" opacity="{o}"/>' for x, y, r, c, o in [
        (22, 38, 16, "#C9AB72", 0.85), (42, 38, 16, "#C9AB72", 0.85), (32, 28, 18, "#E9D3A0", 0.9),
        (20, 30, 10, "#F3E4BE", 0.8), (44, 29, 11, "#F3E4BE", 0.8), (32, 22, 10, "#FBF0D4", 0.9)])
    return svg(lobes, 64, 64)


def fx_ring():
    """The ring of light a tap leaves on the map."""
    return svg('<circle cx="32" cy="32" r="24" fill="none" stroke="#FFF3C4" stroke-width="6" opacity="0.95"/>'
               '<circle cx="32" cy="32" r="24" fill="none" stroke="#F5A52A" stroke-width="2" opacity="0.9"/>'
               '<circle cx="32" cy="32" r="14" fill="url(#glow)"/>', 64, 64)


def small_gem(cx, cy, r, style=None):
    """A little cut gem for piles (the gem icon's shape at radius r)."""
    st = style or T
    pts = [(cx, cy - r), (cx + 0.72 * r, cy - 0.45 * r), (cx + 0.72 * r, cy + 0.35 * r), (cx, cy + r),
           (cx - 0.72 * r, cy + 0.35 * r), (cx - 0.72 * r, cy - 0.45 * r)]
    body = poly(pts, "url(#turq)", st)
    body += poly([(cx, cy - r), (cx + 0.72 * r, cy - 0.45 * r), (cx, cy - 0.1 * r), (cx - 0.72 * r, cy - 0.45 * r)],
                 "#B8F0EB", st)
    return body


def gem_pouch():
    """A leather pouch tied at the neck, gems spilling over its mouth."""
    body = shadow(64, 118, 40, 6)
    body += f'<path d="M40,52 C22,70 24,110 64,110 C104,110 106,70 88,52 Z" fill="url(#mud)" {S}/>'
    body += f'<path d="M42,52 C50,46 78,46 86,52" fill="none" {S}/>'
    body += f'<path d="M46,58 C56,64 72,64 82,58" fill="none" stroke="{GOLD}" stroke-width="5" stroke-linecap="round"/>'
    body += small_gem(50, 38, 14) + small_gem(78, 36, 14) + small_gem(64, 28, 16)
    body += shine("M36,76 C36,66 40,60 44,58") + star(98, 26, 9)
    return svg(body)


def gem_chest():
    """An open chest heaped with gems."""
    body = shadow(64, 118, 48, 6)
    body += small_gem(44, 46, 14) + small_gem(84, 46, 14) + small_gem(64, 38, 17) + small_gem(54, 56, 10) + \
        small_gem(76, 56, 10)
    body += f'<path d="M18,30 H110 L104,58 H24 Z" fill="url(#mud)" {S} transform="translate(0,-6) rotate(-8 64 30)"/>'
    body += f'<rect x="20" y="60" width="88" height="48" rx="6" fill="url(#mud)" {S}/>'
    body += f'<rect x="20" y="60" width="88" height="12" fill="url(#gold)" {T}/>'
    body += f'<rect x="56" y="66" width="16" height="22" rx="3" fill="url(#gold)" {T}/>'
    body += f'<path d="M34,60 V108 M94,60 V108" stroke="{GOLD}" stroke-width="5"/>'
    body += star(104, 30, 10) + star(24, 40, 6, op=0.7)
    return svg(body)


def premium():
    """The premium pass: a pharaoh's crown of gold and lapis over a gem."""
    body = shadow(64, 118, 40, 6)
    body += f'<path d="M22,84 L28,40 L46,60 L64,28 L82,60 L100,40 L106,84 Z" fill="url(#gold)" {S}/>'
    body += f'<rect x="22" y="84" width="84" height="18" rx="5" fill="url(#lapis)" {S}/>'
    body += "".join(f'<circle cx="{x}" cy="93" r="4" fill="{GOLD}" {T}/>' for x in (38, 64, 90))
    body += small_gem(64, 66, 12)
    body += f'<circle cx="28" cy="40" r="6" fill="url(#red)" {T}/><circle cx="100" cy="40" r="6" fill="url(#red)" {T}/>'
    body += f'<circle cx="64" cy="26" r="7" fill="url(#red)" {T}/>'
    body += star(104, 20, 9) + shine("M30,78 L34,50")
    return svg(body)


def advert():
    """A rewarded advert: a screen with a play mark."""
    body = shadow(64, 116, 44, 6)
    body += f'<rect x="14" y="24" width="100" height="74" rx="12" fill="url(#lapis)" {S}/>'
    body += f'<rect x="24" y="34" width="80" height="54" rx="6" fill="#8FC3F2" {T}/>'
    body += f'<path d="M54,46 L80,61 L54,76 Z" fill="url(#gold)" {T}/>'
    body += f'<path d="M52,98 L46,112 H82 L76,98" fill="url(#grey)" {T}/>'
    body += shine("M28,38 H70")
    return svg(body)


# ------------------------------------------------------------------ settings and achievements

def music():
    body = shadow(64, 118, 34, 6)
    body += f'<path d="M50,30 L100,18 V82" fill="none" {S}/>'
    body += f'<path d="M50,30 L100,18 V34 L50,46 Z" fill="url(#gold)" {S}/>'
    body += f'<path d="M50,30 V92" fill="none" {S}/>'
    body += f'<ellipse cx="38" cy="92" rx="16" ry="12" fill="url(#lapis)" {S}/>'
    body += f'<ellipse cx="88" cy="82" rx="16" ry="12" fill="url(#lapis)" {S}/>'
    body += shine("M30,86 A10,8 0 0 1 40,82")
    return svg(body)


def sound():
    body = shadow(64, 118, 36, 6)
    body += poly([(18, 48), (40, 48), (66, 24), (66, 104), (40, 80), (18, 80)], "url(#turq)")
    body += f'<path d="M80,46 A22,22 0 0 1 80,82" fill="none" {S}/>'
    body += f'<path d="M92,32 A40,40 0 0 1 92,96" fill="none" {S}/>'
    body += shine("M24,54 H40 L60,36")
    return svg(body)


def language():
    body = shadow(64, 120, 36, 5)
    body += f'<circle cx="64" cy="62" r="48" fill="url(#lapis)" {S}/>'
    body += f'<ellipse cx="64" cy="62" rx="20" ry="48" fill="none" {T}/>'
    body += f'<path d="M16,62 H112 M24,38 H104 M24,86 H104" fill="none" {T}/>'
    body += f'<path d="M64,14 V110" fill="none" {T}/>'
    body += shine("M30,40 A40,40 0 0 1 60,20")
    return svg(body)


def cloud():
    d = ("M34,92 C14,92 12,64 32,60 C30,38 58,30 68,48 C76,34 102,38 100,60 C118,62 118,92 98,92 Z")
    body = shadow(64, 114, 40, 6)
    body += f'<path d="{d}" fill="url(#sand)" {S}/>'
    body += f'<path d="M64,60 V86 M52,74 L64,86 L76,74" fill="none" stroke="{LAPIS}" stroke-width="8" ' \
            'stroke-linecap="round" stroke-linejoin="round"/>'
    body += shine("M30,64 C32,50 50,44 60,52")
    return svg(body)


def medal_disc(fill, ribbon, mark):
    body = shadow(64, 120, 30, 5)
    body += poly([(42, 10), (60, 10), (70, 50), (52, 50)], ribbon)
    body += poly([(86, 10), (68, 10), (58, 50), (76, 50)], ribbon)
    body += f'<circle cx="64" cy="78" r="34" fill="{fill}" {S}/>'
    body += f'<circle cx="64" cy="78" r="24" fill="none" {T}/>'
    body += mark
    return body


def medal():
    body = medal_disc("url(#gold)", "url(#red)", star(64, 78, 14, fill="#FFF6CF", op=1.0))
    body += shine("M40,66 A26,26 0 0 1 60,48")
    return svg(body)


def medal_locked():
    lock = (f'<rect x="52" y="76" width="24" height="20" rx="3" fill="#6F6A62" {T}/>'
            f'<path d="M56,76 V70 A8,8 0 0 1 72,70 V76" fill="none" {T}/>')
    return svg(medal_disc("url(#grey)", "url(#grey)", lock))


def tick():
    d = "M28,66 L54,92 L102,36"
    return svg(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="30" stroke-linecap="round" '
               'stroke-linejoin="round"/>'
               f'<path d="{d}" fill="none" stroke="#6CCB3C" stroke-width="18" stroke-linecap="round" '
               'stroke-linejoin="round"/>')


def mail():
    body = shadow(64, 116, 40, 6)
    body += f'<rect x="16" y="30" width="96" height="68" rx="8" fill="url(#sand)" {S}/>'
    body += f'<path d="M18,34 L64,70 L110,34" fill="none" {S}/>'
    return svg(body)


def pointer():
    """The tutorial's pointing hand: a cream glove pointing down (its tip marks the target), with a
    gold cuff."""
    hand = ("M40 18 C40 10 52 10 52 18 L52 58 L58 58 C58 50 70 50 70 58 L72 62 C72 54 84 54 84 62 L86 66 "
            "C86 58 98 58 98 66 L98 92 C98 108 88 120 72 120 L58 120 C48 120 42 114 36 104 L22 80 "
            "C18 72 28 66 34 72 L40 80 Z")
    return svg('<g transform="rotate(180 64 64)">' + f'<path d="{hand}" fill="#FFF6E0" {S}/>' +
               f'<path d="M52 58 L52 78 M70 62 L70 80 M84 66 L84 82" fill="none" {T}/>' +
               f'<rect x="50" y="104" width="48" height="16" rx="6" fill="url(#gold)" {T} transform="rotate(-8 74 112)"/>' +
               shine("M44 20 C44 14 48 14 48 20 L48 50") + '</g>')


def next_arrow():
    """The dialogue's next mark: a bold cream arrow pointing right."""
    return svg(f'<path d="M30 40 L74 40 L74 20 L112 64 L74 108 L74 88 L30 88 Z" fill="#FFF6E0" {S}/>')


def vizier():
    """The guide: a smiling vizier in white linen with a striped headcloth, a broad gold and lapis
    collar and a papyrus roll under his arm. A bust, 240 x 288."""
    body = (
        '<ellipse cx="120" cy="282" rx="92" ry="8" fill="#000000" opacity="0.18"/>'
        # robe and shoulders
        f'<path d="M28 288 C28 218 60 190 120 190 C180 190 212 218 212 288 Z" fill="#FBF6EA" {S}/>'
        f'<path d="M120 196 L120 288" stroke="#D9CBB0" stroke-width="3"/>'
        # broad collar
        f'<path d="M58 206 C80 236 160 236 182 206 C170 196 150 190 120 190 C90 190 70 196 58 206 Z" fill="url(#gold)" {S}/>'
        f'<path d="M70 210 C92 230 148 230 170 210" fill="none" stroke="{LAPIS}" stroke-width="7"/>'
        f'<path d="M80 214 C98 226 142 226 160 214" fill="none" stroke="{TURQ}" stroke-width="5"/>'
        # neck and face
        f'<path d="M100 170 L100 196 C110 204 130 204 140 196 L140 170 Z" fill="#C98E58" {S}/>'
        f'<ellipse cx="120" cy="128" rx="44" ry="52" fill="#D9A06A" {S}/>'
        # headcloth (striped, lapis and gold) with lappets
        f'<path d="M72 126 C70 66 170 66 168 126 L176 182 L152 174 L150 112 C132 98 108 98 90 112 L88 174 L64 182 Z" '
        f'fill="url(#lapis)" {S}/>'
        + "".join(f'<path d="M{x} {y1} L{x + d} {y2}" stroke="{GOLD}" stroke-width="5" stroke-linecap="round"/>'
                  for x, y1, d, y2 in [(76, 130, -4, 176), (164, 130, 4, 176), (96, 84, 0, 100), (120, 78, 0, 96),
                                        (144, 84, 0, 100)])
        + f'<path d="M84 108 C104 92 136 92 156 108" fill="none" stroke="{GOLD}" stroke-width="6"/>'
        # eyes with kohl, brows, smile, ear-less under the cloth
        + f'<path d="M96 126 C102 120 110 120 114 126" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
        + f'<path d="M126 126 C130 120 138 120 144 126" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
        + f'<ellipse cx="105" cy="131" rx="5" ry="4" fill="{INK}"/><ellipse cx="135" cy="131" rx="5" ry="4" fill="{INK}"/>'
        + f'<path d="M114 131 L118 133 M144 131 L148 133" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
        + '<ellipse cx="96" cy="148" rx="8" ry="5" fill="#E8846A" opacity="0.45"/>'
        + '<ellipse cx="144" cy="148" rx="8" ry="5" fill="#E8846A" opacity="0.45"/>'
        + f'<path d="M120 134 L116 150 L124 150" fill="none" stroke="#9E6838" stroke-width="3" stroke-linejoin="round"/>'
        + f'<path d="M106 160 C114 168 126 168 134 160" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
        # papyrus roll under the arm
        + f'<rect x="150" y="236" width="70" height="26" rx="12" fill="url(#sand)" {S} transform="rotate(-18 185 249)"/>'
        + f'<ellipse cx="152" cy="262" rx="8" ry="13" fill="#C9AB72" {T} transform="rotate(-18 152 262)"/>'
        # a gold pectoral scarab
        + f'<ellipse cx="120" cy="244" rx="14" ry="11" fill="url(#turq)" {T}/>'
        + f'<path d="M106 244 L96 238 M134 244 L144 238" stroke="{GOLD}" stroke-width="5" stroke-linecap="round"/>'
    )
    return svg(body, 240, 288)

ICONS = {
    "gold": gold, "solar": solar, "gem": gem, "ticket": ticket, "festival": festival,
    "autotap": autotap, "shop": shop, "mission": mission, "settings": settings,
    "animal_list": animal_list, "building_list": building_list, "capture": capture,
    "achievement": achievement, "pigeon": pigeon, "dormant_gold": dormant_gold, "notice": notice,
    "close": close, "check": check,
    "gem_pouch": gem_pouch, "gem_chest": gem_chest, "premium": premium, "advert": advert,
    "hammer": hammer, "lock": lock,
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
    # settings and achievements
    "music": music, "sound": sound, "language": language, "cloud": cloud, "medal": medal,
    "medal_locked": medal_locked, "tick": tick, "mail": mail,
    # reward effect particles
    "fx_coin": fx_coin, "fx_sparkle": fx_sparkle, "fx_dust": fx_dust, "fx_ring": fx_ring,
    # the tutorial: its pointer, the dialogue's next mark and the guide
    "pointer": pointer, "next": next_arrow, "vizier": vizier,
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
