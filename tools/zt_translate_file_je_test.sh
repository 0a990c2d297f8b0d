#!/usr/bin/env bash
# The file translator with the Japanese-to-English engine named by its ProgID:
# registers that engine's server in a fresh registry store, over the stand-in
# engine library (which translates the sample's few words), and translates the
# Japanese sample into one English line for each line. Runs on a session bus
# of its own (dbus-run-session).
# Usage: zt_translate_file_je_test.sh ENGINE_PROGRAM CLIENT_PROGRAM FAKE_ENGINE_LIBRARY SAMPLE
set -euo pipefail
engine=$1
client=$2
fake=$3
sample=$4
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
"$client" --help | grep -q -- '--engine PROGID'
