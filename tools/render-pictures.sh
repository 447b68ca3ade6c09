#!/usr/bin/env bash
# Renders the main program's pictures (resources/pictures/*.png) from their SVG sources.
# Developer tool: the PNGs are committed, the build never runs this.
# Needs rsvg-convert (Debian: librsvg2-bin) and the Liberation fonts (fonts-liberation).
set -euo pipefail
cd "$(dirname "$0")/../resources/pictures"

command -v rsvg-convert >/dev/null || { echo "rsvg-convert missing: apt-get install librsvg2-bin" >&2; exit 1; }
[ -n "$(fc-list "Liberation Sans")" ] || { echo "Liberation Sans missing: apt-get install fonts-liberation" >&2; exit 1; }

rsvg-convert -s usb-colour.css usb.svg -o USB_LOGO.png
rsvg-convert -s usb-grey.css usb.svg -o USB_Logo_BN.png

# A tester picture is the one drawing with an edition's colours and a display state.
for edition in Orskad Velko; do
  for state in ON OFF; do
    css="${edition,,}.css"
    display="display-${state,,}.css"
    rsvg-convert -s <(cat "$css" "$display") tester.svg -o "${edition}_${state}.png"
  done
done
echo "Rendered: $(ls ./*.png | tr '\n' ' ')"
