#!/bin/sh
# Draws the title card's art: title.py -> SVG_DIR/*.svg -> OUT_DIR/*.png at the size each SVG
# declares. Needs rsvg-convert (librsvg2-bin).
# Usage: title.sh [OUT_DIR [SVG_DIR]]   (defaults: data/UI/Title, tools/icongen/title_svg)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../../data/UI/Title"}
svgdir=${2:-"$here/title_svg"}
mkdir -p "$out" "$svgdir"
python3 "$here/title.py" "$svgdir"
for svg in "$svgdir"/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert --format=png -o "$out/$name.png" "$svg"
done
