#!/usr/bin/env bash
# Takes pictures of the translation editor's main window in Japanese with a workspace open,
# its two tool bars and its status panes, under a virtual X server, to check by eye: the window
# (picture.png), with its View menu open (picture-menu.png) and with the About box over it
# (picture-about.png). Not part of CI. Usage: scripts/screenshot_editor.sh [picture.png]
# (build first: cmake --build build --target zt_editor_program_tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
picture="$(realpath -m "${1:-$root/build/editor-main-ja.png}")"
program="$root/build/tests/zt_editor_program_tests"
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
mkdir -p "$(dirname "$picture")"

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

DISPLAY=":$display" QT_QPA_PLATFORM=xcb ZT_EDITOR_PICTURE="$picture" "$program" \
  --gtest_also_run_disabled_tests --gtest_filter='EditorApp.DISABLED_PictureOfTheMainWindowInJapanese'
echo "pictures: $picture ${picture%.png}-menu.png ${picture%.png}-about.png"
