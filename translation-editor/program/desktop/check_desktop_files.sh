#!/usr/bin/env bash
# Checks the editor's desktop entry and workspace type: both files are valid where the checkers
# are installed, and the type database built from the type file gives "*.tad" the workspace type.
# Usage: check_desktop_files.sh <folder with the two files>
set -euo pipefail
folder="$1"
entry="$folder/org.ztpro.ZPRivezurorudIdoredoza.desktop"
types="$folder/org.ztpro.ZPRivezurorudIdoredoza.xml"
if command -v xmllint > /dev/null; then xmllint --noout "$types"; fi
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$entry"; fi
grep -qx 'MimeType=application/x-zprivezurorudidoredoza-workspace;' "$entry"
if command -v update-mime-database > /dev/null; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/mime/packages"
  cp "$types" "$work/mime/packages/"
  update-mime-database "$work/mime" > /dev/null 2>&1
  grep -qx 'application/x-zprivezurorudidoredoza-workspace:\*\.tad' <(cut -d: -f2- "$work/mime/globs2")
fi
echo "desktop files: fine"
