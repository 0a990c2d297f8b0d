#!/usr/bin/env bash
# Translates the Japanese of a golden file (one "Japanese<TAB>English" case
# a line after comment lines) with zt_je_translate and compares the English.
# Usage: je_translate_goldens.sh ZT_JE_TRANSLATE GOLDEN_FILE
set -euo pipefail
translate=$1
golden=$2
cases=$(grep -v '^#' "$golden" | grep -v '^$')
expected=$(cut -f2 <<<"$cases")
actual=$(cut -f1 <<<"$cases" | "$translate")
if [[ "$expected" != "$actual" ]]; then
    diff <(paste <(cut -f1 <<<"$cases") <(echo "$expected")) \
         <(paste <(cut -f1 <<<"$cases") <(echo "$actual")) || true
    exit 1
fi
