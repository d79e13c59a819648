#!/bin/sh
# Draws the interface art: icons.py -> SVG_DIR/*.svg -> OUT_DIR/*.png at the size each SVG
# declares (128 x 128 for icons). Needs rsvg-convert (librsvg2-bin).
# Usage: rasterise.sh [OUT_DIR [SVG_DIR]]   (defaults: data/UI/Icons, tools/icongen/svg)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../../data/UI/Icons"}
svgdir=${2:-"$here/svg"}
mkdir -p "$out" "$svgdir"
python3 "$here/icons.py" "$svgdir"
for svg in "$svgdir"/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert --format=png -o "$out/$name.png" "$svg"
done
