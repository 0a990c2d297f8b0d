#!/usr/bin/env bash
# Takes pictures of the translation editor's Alternate Word and All Undefined Words dialogs in
# Japanese over a document, under a virtual X server, to check by eye. Not part of CI.
# Usage: scripts/screenshot_dialogs.sh [folder]
# (build first: cmake --build build --target zt_editor_ui_tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$(realpath -m "${1:-$root/build}")"
program="$root/build/tests/zt_editor_ui_tests"
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
mkdir -p "$folder"

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

for test in AltWordDialogTest UndefinedWordsDialogs; do
  DISPLAY=":$display" QT_QPA_PLATFORM=xcb ZT_DIALOG_PICTURE="$folder/dialog-$test-ja.png" "$program" \
    --gtest_also_run_disabled_tests --gtest_filter="$test.DISABLED_PictureInJapaneseOverADocument"
  echo "picture: $folder/dialog-$test-ja.png"
done
