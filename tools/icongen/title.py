#!/usr/bin/env python3
"""The title card's art as SVG: the low sun with its glow, and the horizon (hazy far dunes,
three pyramids against the dusk and two dark dune ridges in front). The sky itself is two
gradient shapes in data/UI/Title.xml, so it stretches to any screen; the horizon is drawn wider
than the 1280-unit canvas so wide screens still end in sand.

Colours follow the dusk palette below: the pyramids' faces take the sky's rose on the lit side
and a deep plum on the shaded one, with a thin gold line where the ridge catches the sun.
Writes <SVG_DIR>/sun.svg and horizon.svg; title.sh turns them into data/UI/Title/*.png.
Usage: title.py [SVG_DIR]
"""
import os
import sys

SUN_HI, SUN_LO, GLOW = "#FFF4C2", "#FF9E45", "#FFD585"
HAZE, ROSE, PLUM, NIGHT, EDGE = "#B8607A", "#8A3B5A", "#4C1D3C", "#24102A", "#F8C868"

W, H = 2048, 420  # horizon art; its middle 1280 are the canvas width
CX = W // 2        # the canvas's middle


def svg(body, w, h, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>\n')


def sun():
    defs = (f'<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{GLOW}" stop-opacity="0.85"/>'
            f'<stop offset="0.35" stop-color="{GLOW}" stop-opacity="0.45"/>'
            f'<stop offset="1" stop-color="{GLOW}" stop-opacity="0"/></radialGradient>'
            f'<linearGradient id="disk" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{SUN_HI}"/><stop offset="1" stop-color="{SUN_LO}"/></linearGradient>')
    body = ('<circle cx="256" cy="256" r="256" fill="url(#glow)"/>'
            '<circle cx="256" cy="256" r="118" fill="url(#disk)"/>'
            '<circle cx="256" cy="256" r="118" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="3"/>')
    return svg(body, 512, 512, defs)


def pyramid(apex_x, apex_y, half, base_y, lit, shade, edge_opacity=0.9):
    """Two faces split a little right of the apex (the sun stands to the left), and a bright ridge."""
    split = apex_x + half * 0.28
    return (f'<polygon points="{apex_x},{apex_y} {apex_x - half},{base_y} {split},{base_y}" fill="{lit}"/>'
            f'<polygon points="{apex_x},{apex_y} {split},{base_y} {apex_x + half},{base_y}" fill="{shade}"/>'
            f'<path d="M{apex_x},{apex_y} L{split},{base_y}" stroke="{EDGE}" stroke-width="2.5" '
            f'stroke-opacity="{edge_opacity}" fill="none"/>'
            f'<path d="M{apex_x},{apex_y} L{apex_x - half},{base_y}" stroke="{EDGE}" stroke-width="2" '
            f'stroke-opacity="{edge_opacity * 0.6}" fill="none"/>')


def ridge(points, fill):
    """A dune ridge: a smooth curve through the points, closed along the bottom of the art."""
    d = f"M0,{H} L0,{points[0][1]} "
    prev = (0, points[0][1])
    for x, y in points:
        mid = (prev[0] + x) / 2
        d += f"C{mid},{prev[1]} {mid},{y} {x},{y} "
        prev = (x, y)
    d += f"L{W},{prev[1]} L{W},{H} Z"
    return f'<path d="{d}" fill="{fill}"/>'


def horizon():
    defs = (f'<linearGradient id="far" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{HAZE}"/><stop offset="1" stop-color="{ROSE}"/></linearGradient>'
            f'<linearGradient id="mid" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#6A2748"/><stop offset="1" stop-color="{PLUM}"/></linearGradient>'
            f'<linearGradient id="front" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#3A1634"/><stop offset="1" stop-color="{NIGHT}"/></linearGradient>')
    body = ridge([(260, 176), (620, 160), (1000, 178), (1420, 158), (1800, 172), (2048, 164)], "url(#far)")
    # Far small pyramid in the haze, then the left one, then the great one before the sun.
    body += pyramid(CX + 470, 118, 92, 196, "#A65470", "#7E3556", 0.5)
    body += pyramid(CX - 250, 72, 150, 210, "#93405F", "#5E2343", 0.75)
    body += pyramid(CX + 190, 8, 205, 214, "#8A3958", "#4E1B3B")
    body += ridge([(180, 236), (560, 212), (900, 238), (1320, 214), (1700, 240), (2048, 220)], "url(#mid)")
    body += ridge([(300, 330), (700, 300), (1100, 326), (1500, 296), (1900, 322), (2048, 312)], "url(#front)")
    return svg(body, W, H, defs)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "title_svg")
    os.makedirs(out, exist_ok=True)
    for name, text in (("sun", sun()), ("horizon", horizon())):
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
