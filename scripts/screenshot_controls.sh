#!/usr/bin/env bash
# Takes a picture of the shared controls (edit fields, caption, combo box with
# its popup list open, list box, the editor's toolbars) with Japanese texts
# under a virtual X server, to check by eye the glyphs and the layout.
# Not part of CI. Usage: scripts/screenshot_controls.sh [picture.png]
# (build first: cmake --build build --target zt_controls_screenshot).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
picture="${1:-$root/build/controls-ja.png}"
program="$root/build/framework/controls/sample/zt_controls_screenshot"
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }

# The first free display number from 90 up.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$program" "$picture"
echo "picture: $picture"
