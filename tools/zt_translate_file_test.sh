#!/usr/bin/env bash
# The command-line translators end to end: registers the engine server in a fresh
# registry store, translates a small file and checks that every line comes
# back, in Japanese (no Latin letters left); then each option, encoding and
# error of the client, the engine server's and the one-sentence translator's.
# Usage: zt_translate_file_test.sh ENGINE_PROGRAM CLIENT_PROGRAM SENTENCE_PROGRAM
set -euo pipefail
engine=$1
client=$2
sentences=$3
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

# check RC OUT_PATTERN ERR_PATTERN COMMAND...: the exit code, and a line of standard output and
# of standard error matching each pattern ("" for an empty stream).
check() {
    local rc=$1 outPattern=$2 errPattern=$3 got=0
    shift 3
    "$@" >"$home/stdout" 2>"$home/stderr" </dev/null || got=$?
    local fail=
    [ "$got" -eq "$rc" ] || fail="exit $got, not $rc"
    if [ -z "$outPattern" ]; then [ -s "$home/stdout" ] && fail+=" output not empty"
    elif ! grep -q -- "$outPattern" "$home/stdout"; then fail+=" output not /$outPattern/"; fi
    if [ -z "$errPattern" ]; then [ -s "$home/stderr" ] && fail+=" errors not empty"
    elif ! grep -q -- "$errPattern" "$home/stderr"; then fail+=" errors not /$errPattern/"; fi
    if [ -n "$fail" ]; then
        echo "FAILED: $* -> $fail"; echo "--- stdout"; cat "$home/stdout"; echo "--- stderr"
        cat "$home/stderr"; exit 1
    fi
}
mkdir "$home/folder"
printf '猫が寝る。\n' >"$home/japanese.txt"
for encoding in SHIFT_JIS EUC-JP ISO-2022-JP; do
    iconv -t "$encoding" "$home/japanese.txt" >"$home/japanese-$encoding.txt"
done
printf 'The caf\xe9 is open.\n' >"$home/latin1.txt"
printf 'The cat\nsleeps.\n\nThe file\r\nwas saved.\r\n' >"$home/wrapped.txt"
printf 'The\tcat sleeps.\n' >"$home/tab.txt"

check 0 '^usage: zt_translate_file' '' "$client" --help
check 0 '^zt_translate_file [0-9]' '' "$client" --version
check 2 '' "unknown option '--bogus'" "$client" --bogus
check 2 '' "unknown encoding 'ebcdic'" "$client" --encoding ebcdic
check 2 '' "'-o' needs a value" "$client" -o
check 0 '^猫は寝ます。$' '' "$client" -e "The cat sleeps."
check 0 '猫' '' "$client" -e "The cat sleeps." -e "The file was saved."
check 1 '' "folder: is a folder, not a file" "$client" "$home/folder"
check 1 '' "missing.txt: cannot open: No such file or directory" "$client" "$home/missing.txt"
check 1 '' 'cannot write: No space left on device' sh -c '"$0" -e "The cat sleeps." >/dev/full' "$client"
# The Japanese input in every encoding is read as Japanese, and refused while the Japanese-to-English
# engine is not registered; nothing goes to the output.
for input in japanese.txt japanese-SHIFT_JIS.txt japanese-EUC-JP.txt japanese-ISO-2022-JP.txt; do
    check 3 '' 'line 1 is Japanese.*not available: the engine .* is not registered' "$client" "$home/$input"
done
check 3 '' 'standard input: line 1 is Japanese' sh -c '"$0" <"$1"' "$client" "$home/japanese-EUC-JP.txt"
check 3 '' 'line 1 is Japanese' "$client" --encoding shift_jis "$home/japanese-SHIFT_JIS.txt"
check 0 'café' '' "$client" "$home/latin1.txt"
check 0 'caf' '' "$client" --encoding latin-1 "$home/latin1.txt"
check 1 '' 'latin1.txt: not valid UTF-8.*--encoding' "$client" --encoding utf-8 "$home/latin1.txt"
# Paragraphs: hard-wrapped lines are one sentence; the blank line and the CR LF stay.
"$client" --paragraphs --bilingual "$home/wrapped.txt" </dev/null >"$home/paragraphs.txt"
expected=$(printf 'The cat sleeps.\t猫は寝ます。\n\nThe file was saved.\tファイルは保存されました。\r')
[ "$(cat "$home/paragraphs.txt")" = "$expected" ] ||
    { echo "paragraphs:"; od -c "$home/paragraphs.txt"; exit 1; }
check 0 $'^The cat sleeps.\t猫' '' "$client" --bilingual "$home/tab.txt"
# -o replaces the file only when everything went well.
printf 'old\n' >"$home/target.txt"
check 1 '' 'missing.txt' "$client" -o "$home/target.txt" "$home/in.txt" "$home/missing.txt"
[ "$(cat "$home/target.txt")" = old ] || { echo "-o changed the file on failure"; exit 1; }
check 0 '' '' "$client" -o "$home/target.txt" "$home/in.txt"
grep -q '猫' "$home/target.txt" || { echo "-o wrote no translation"; exit 1; }

# A long file translated by several processes gives what one process gives, in every mode.
for i in $(seq 150); do
    printf 'The cat sleeps.\nThe file\r\nwas saved on day %d.\n\nOpen the folder.\n' "$i"
done >"$home/many.txt"
for mode in --plain --paragraphs --bilingual; do
    "$client" -j 1 "$mode" "$home/many.txt" </dev/null >"$home/one.txt" 2>/dev/null
    "$client" -j 3 "$mode" -o "$home/three.txt" "$home/many.txt" </dev/null 2>"$home/three-err.txt"
    cmp -s "$home/one.txt" "$home/three.txt" || { echo "-j 3 $mode differs:"; diff "$home/one.txt" "$home/three.txt" | head; exit 1; }
    grep -q 'many.txt: 750 lines, in 3 processes' "$home/three-err.txt" ||
        { echo "-j 3 $mode did not share the file:"; cat "$home/three-err.txt"; exit 1; }
done
check 2 '' "'-j' needs a positive number, not '0'" "$client" -j 0 "$home/in.txt"
check 2 '' "'--jobs' needs a positive number, not 'x'" "$client" --jobs x "$home/in.txt"

# The engine server: options it does not know end it at once.
check 0 '^usage: ZPEJTranslationEngine' '' "$engine" --help
check 2 '' "unknown option '--frobnicate'" "$engine" --frobnicate
touch "$home/plain"
check 1 '' 'registration failed: The system cannot find the path specified' \
    env ZTPRO_HOME="$home/plain/home" XDG_DATA_HOME="$home/plain/data" "$engine" -RegServer

# The one-sentence translator.
check 0 '^usage: zt_translate' '' "$sentences" --help
check 0 '^zt_translate [0-9]' '' "$sentences" --version
check 2 '' "bad option or value '--bogus'" "$sentences" --bogus
check 0 '猫' '' "$sentences" The cat sleeps.
# A line too long to analyse stays as written and the lines after it are translated.
{ for _ in $(seq 1500); do printf 'word '; done; printf '.\nThe cat sleeps.\n'; } >"$home/long.txt"
"$sentences" --lines <"$home/long.txt" >"$home/long-out.txt" 2>"$home/long-err.txt" ||
    { echo "a long line failed the whole input:"; cat "$home/long-err.txt"; exit 1; }
[ "$(grep -c '' "$home/long-out.txt")" -eq 2 ] && tail -1 "$home/long-out.txt" | grep -q '猫' &&
    grep -q 'line 1: .*kept as written' "$home/long-err.txt" ||
    { echo "long line not kept:"; cat "$home/long-err.txt"; exit 1; }
