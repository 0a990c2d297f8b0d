#!/usr/bin/env bash
# The command-line client end to end: registers the engine server in a fresh
# registry store, translates a small file and checks that every line comes
# back, in Japanese (no Latin letters left), and that a missing file fails.
# Usage: zt_translate_file_test.sh ENGINE_PROGRAM CLIENT_PROGRAM
set -euo pipefail
engine=$1
client=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export ZTPRO_HOME=$home XDG_DATA_HOME=$home/data
printf 'The cat sleeps.\nThe file was saved.\n' >"$home/in.txt"
"$engine" -RegServer
"$client" "$home/in.txt" </dev/null >"$home/out.txt"
[ "$(wc -l <"$home/out.txt")" -eq 2 ] || { echo "expected 2 lines:"; cat "$home/out.txt"; exit 1; }
if grep -q '[A-Za-z]' "$home/out.txt" || grep -qvx '.\+' "$home/out.txt"; then
    echo "not all Japanese:"; cat "$home/out.txt"; exit 1
fi
grep -q '猫' "$home/out.txt" || { echo "cat not translated:"; cat "$home/out.txt"; exit 1; }
# Line ends are the source's: CR LF stays CR LF, a last line without one stays so.
printf 'The cat sleeps.\r\nThe file was saved.\r\n\r\nOpen the file.' >"$home/crlf.txt"
"$client" "$home/crlf.txt" </dev/null >"$home/crlf-out.txt"
crs=$(grep -c $'\r$' "$home/crlf-out.txt" || true)
lines=$(grep -c '' "$home/crlf-out.txt" || true)
last=$(tail -c 1 "$home/crlf-out.txt" | od -An -tx1 | tr -d ' ')
[ "$crs" -eq 3 ] && [ "$lines" -eq 4 ] && [ "$last" != 0a ] ||
    { echo "line ends not kept:"; od -c "$home/crlf-out.txt"; exit 1; }
if "$client" "$home/missing.txt" </dev/null 2>/dev/null; then
    echo "a missing file succeeded"; exit 1
fi
