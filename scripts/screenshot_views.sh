#!/usr/bin/env bash
# Takes a picture of the side-by-side presentation of a Japanese-English document (wrapped
# sentence, locked and bookmarked signs, part-of-speech brackets, the red corresponding word)
# under a virtual X server, to check by eye, and the same document as raw source text and
# interlinear beside it (<picture>-raw.png, <picture>-interlinear.png). Not part of CI.
# Usage: scripts/screenshot_views.sh [picture.png]
# (build first: cmake --build build --target zt_editor_ui_tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
picture="$(realpath -m "${1:-$root/build/views-side-by-side.png}")"
program="$root/build/tests/zt_editor_ui_tests"
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
mkdir -p "$(dirname "$picture")"

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

DISPLAY=":$display" QT_QPA_PLATFORM=xcb ZT_VIEWS_PICTURE="$picture" \
  ZT_VIEWS_RAW_PICTURE="${picture%.png}-raw.png" \
  ZT_VIEWS_INTERLINEAR_PICTURE="${picture%.png}-interlinear.png" "$program" \
  --gtest_also_run_disabled_tests --gtest_filter='SideBySideView.DISABLED_PictureOfAJapaneseEnglishDocument'
echo "pictures: $picture ${picture%.png}-raw.png ${picture%.png}-interlinear.png"
