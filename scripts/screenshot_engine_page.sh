#!/usr/bin/env bash
# Takes a picture of the engine configuration page in Japanese, with its style
# menu open, under a virtual X server, to check the choosers by eye.
# Not part of CI. Usage: scripts/screenshot_engine_page.sh [picture.png [page|new|rename]]
# (new and rename show the new-style and rename-style dialogs over the page)
# (build first: cmake --build build --target zt_engine_page_screenshot).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
picture="${1:-$root/build/engine-page-ja.png}"
program="$root/build/framework/ui/sample/zt_engine_page_screenshot"
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }

# The first free display number from 90 up.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$program" "$picture" "${2:-page}"
echo "picture: $picture"
