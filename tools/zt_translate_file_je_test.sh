#!/usr/bin/env bash
# The file translator with the Japanese-to-English engine: first with the
# engine named by its ProgID, its server registered in a fresh registry store
# over the stand-in engine library (which translates the sample's few words);
# then, when the build made the engine library and its data, over those as
# installed beside the server program, with the direction told by the input's
# script or by --from/--to: one English line for each Japanese line, the words
# the engine core gives (the build's zt_je_translate). Runs on a session bus of
# its own (dbus-run-session).
# Usage: zt_translate_file_je_test.sh ENGINE_PROGRAM CLIENT_PROGRAM FAKE_ENGINE_LIBRARY SAMPLE
#        CORE_TRANSLATOR
set -euo pipefail
engine=$1
client=$2
fake=$3
sample=$4
core=$5
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export ZTPRO_HOME=$home XDG_DATA_HOME=$home/data ZTPRO_JE_LIBRARY_DIR=$home/lib
export ZT_FAKE_ENGINE_GLOSS=1
mkdir -p "$home/lib"
cp "$fake" "$home/lib/libKDRMT2_02a.so"
"$engine" -RegServer
progID=ZPJETranslationEngine.TranslationEngine
"$client" --engine "$progID" "$sample" </dev/null >"$home/out.txt"
printf '%s\n' 'The cat sleeps.' 'The dog runs.' 'Today it is sunny.' 'Tomorrow it rains.' \
    >"$home/expected.txt"
diff "$home/expected.txt" "$home/out.txt" || { echo "not the sample's English"; exit 1; }
# Japanese goes to the named engine, not refused; an engine nobody registered is an error.
"$client" --engine "$progID" -e '犬が走る。' </dev/null | grep -qx 'The dog runs.'
if "$client" --engine Nobody.Engine -e '猫' </dev/null 2>"$home/err.txt"; then
    echo "an unregistered engine translated"; exit 1
fi
grep -q "the engine 'Nobody.Engine' is not registered" "$home/err.txt"
# A Japanese file whose first line has no letters needs no other engine than this one.
printf '1.\n猫が寝る。\n' >"$home/numbered.txt"
"$client" "$home/numbered.txt" </dev/null >"$home/out.txt"
[ "$(sed -n 2p "$home/out.txt")" = 'The cat sleeps.' ] ||
    { echo "numbered Japanese file:"; cat "$home/out.txt"; exit 1; }
# Japanese the engine gives no English for (the stand-in without its words) is no success.
if env -u ZT_FAKE_ENGINE_GLOSS "$client" --engine "$progID" -e '猫が寝る。' </dev/null >/dev/null \
    2>"$home/err.txt"; then
    echo "Japanese left untranslated ended well"; exit 1
fi
grep -q 'the engine gave no English for 1 Japanese' "$home/err.txt"
"$client" --help | grep -q -- '--engine PROGID'
"$client" --help | grep -q -- '--from LANGUAGE'
if "$client" --from ja --to ja -e '猫' </dev/null 2>"$home/err.txt"; then
    echo "--from ja --to ja was taken"; exit 1
fi
grep -q 'must name different languages' "$home/err.txt"

# Over the built engine library and data, in a registry store of its own.
libraries=$(dirname "$engine")/../lib/ztpro
data=$(dirname "$engine")/../share/ztpro/je
if [ ! -e "$libraries/libKDRMT2_02a.so" ] || [ ! -e "$data/jecustom.dic" ]; then
    echo "this build has no engine library or no engine data: the built road is not tried"
    exit 0
fi
unset ZTPRO_JE_LIBRARY_DIR ZT_FAKE_ENGINE_GLOSS
export LC_ALL=C.UTF-8
built=$home/built
mkdir -p "$built"
export ZTPRO_HOME=$built/home XDG_DATA_HOME=$built/data
"$engine" -RegServer
# An engine library that cannot reload its custom yet (code 100, 0x64, from the refresh each
# translation starts with) stops the road there: skipped (77), not failed.
if ! "$client" -e '猫が寝る。' </dev/null >/dev/null 2>"$built/first.txt"; then
    if grep -q 'error 23 .*\[0x64\]' "$built/first.txt"; then
        echo "the engine library does not reload its custom yet: the built road is not tried"
        exit 77
    fi
    cat "$built/first.txt"; exit 1
fi
rm "$built/first.txt"
"$core" <"$sample" >"$built/expected.txt"
[ "$(grep -c '' "$built/expected.txt")" -eq "$(grep -c '' "$sample")" ] ||
    { echo "the core gave no line for each line"; cat "$built/expected.txt"; exit 1; }
# English, not the Japanese given back: no kana or kanji, every line with a letter.
if grep -q '[ぁ-んァ-ン一-龯]' "$built/expected.txt" || grep -qv '[A-Za-z]' "$built/expected.txt"; then
    echo "the core's lines are not English:"; cat "$built/expected.txt"; exit 1
fi
for options in "" "--from ja" "--to en" "--engine $progID"; do
    # shellcheck disable=SC2086
    (cd "$built" && "$client" $options "$sample" </dev/null >"$built/out.txt") ||
        { echo "zt_translate_file $options failed"; exit 1; }
    diff "$built/expected.txt" "$built/out.txt" ||
        { echo "zt_translate_file $options: not the engine's English"; exit 1; }
done
# Standard input, its direction told by its script line by line.
"$client" <"$sample" >"$built/out.txt"
diff "$built/expected.txt" "$built/out.txt" || { echo "standard input: not the English"; exit 1; }
# Each line goes to the engine of its script: English to Japanese, Japanese (English names in it
# too) to English.
if [ -e "$(dirname "$engine")/ZPEJTranslationEngine" ]; then
    "$(dirname "$engine")/ZPEJTranslationEngine" -RegServer
    printf 'The cat sleeps.\n猫が寝る。\nChangelog を取得\n' >"$built/mixed.txt"
    "$client" "$built/mixed.txt" </dev/null >"$built/out.txt"
    sed -n 1p "$built/out.txt" | grep -q '猫' &&
        [ "$(sed -n 2p "$built/out.txt")" = "$(head -1 "$built/expected.txt")" ] &&
        ! sed -n 3p "$built/out.txt" | grep -q '[ぁ-んァ-ン]' ||
        { echo "mixed lines not each to their engine:"; cat "$built/out.txt"; exit 1; }
    rm "$built/mixed.txt"
fi
# Nothing of the engine's is left in the working folder.
[ -z "$(ls -A "$built" | grep -v -x -e home -e data -e expected.txt -e out.txt)" ] ||
    { echo "files left in the working folder:"; ls -A "$built"; exit 1; }
