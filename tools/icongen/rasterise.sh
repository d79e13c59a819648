#!/bin/sh
# Rasterises the interface art: svg/*.svg -> data/UI/Icons/*.png at the size each SVG declares
# (128 x 128 for icons). Needs rsvg-convert (librsvg2-bin). Usage: rasterise.sh [OUT_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../../data/UI/Icons"}
mkdir -p "$out"
python3 "$here/icons.py"
for svg in "$here"/svg/*.svg; do
  name=$(basename "$svg" .svg)
  rsvg-convert --format=png -o "$out/$name.png" "$svg"
done
