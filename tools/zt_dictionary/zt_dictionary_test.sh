#!/usr/bin/env bash
# The user's own words end to end, in a fresh registry store and data folder: add → translate →
# delete → translate, list, lookup over every dictionary, export and import, and the errors.
# Usage: zt_dictionary_test.sh ENGINE_PROGRAM DICTIONARY_PROGRAM TRANSLATOR_PROGRAM
set -euo pipefail
engine=$1
dictionary=$2
translator=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export ZTPRO_HOME=$home XDG_DATA_HOME=$home/data
"$engine" -RegServer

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
translate() { "$translator" -e 'The cat sleeps.' -e 'Zentrovia is open.' </dev/null; }

check 0 '^usage: zt_dictionary' '' "$dictionary" --help
check 0 '^zt_dictionary [0-9]' '' "$dictionary" --version
check 2 '' 'no command given' "$dictionary"
check 2 '' "unknown command 'frobnicate'" "$dictionary" frobnicate
check 2 '' "wrong number of arguments for 'add'" "$dictionary" add cat
check 2 '' "unknown part of speech 'gerund'" "$dictionary" add run 走る --pos gerund
# Nothing of the user's yet: an empty list, and no user dictionary made by looking.
check 0 '' '' "$dictionary" list
check 1 '' "'cat' is not among your words" "$dictionary" delete cat
[ ! -e "$home/data/ztpro/EJTranslation/USER/My Words.ZPUEJ" ] ||
    { echo "a user dictionary was made without an entry"; exit 1; }
check 0 $'^cat\t猫\tNoun\t' '' "$dictionary" lookup cat

# add → translate: the user's word wins, a new word is known.
[ "$(translate)" = $'猫は寝ます。\nZentrovia は開いています。' ] ||
    { echo "unexpected translation before adding:"; translate; exit 1; }
check 0 '' '' "$dictionary" add cat ニャンコ
check 0 '' '' "$dictionary" add Zentrovia ゼントロビア
check 1 '' "cannot add 'cat': Entry already exists" "$dictionary" add cat ニャンコ
[ "$(translate)" = $'ニャンコは寝ます。\nゼントロビアは開いています。' ] ||
    { echo "the user's words were not used:"; translate; exit 1; }
check 0 '' '' "$dictionary" add zorby ゾービー --pos adjective
check 0 '' '' "$dictionary" add zorbily ゾービーに --pos adverb
check 0 $'^zorby\tゾービー\tAdjective$' '' "$dictionary" list
grep -q $'^zorbily\tゾービーに\tAdverb$' "$home/stdout" || { echo "adverb not listed"; exit 1; }
check 0 '' '' "$dictionary" delete zorby
check 0 '' '' "$dictionary" delete zorbily
check 0 $'^Zentrovia\tゼントロビア\tNoun$' '' "$dictionary" list
check 0 $'^cat\tニャンコ\tNoun\tMy Words.ZPUEJ$' '' "$dictionary" lookup cat
grep -q $'^cat\t猫\tNoun\t' "$home/stdout" || { echo "lookup lost the system senses"; exit 1; }

# A verb: its English forms made for it, the object marked を, and gone again when deleted.
zorble() { "$translator" -e 'The dog zorbles the fish.' -e 'The dogs zorbled the fish.' </dev/null; }
zorble | grep -q '食べ' && { echo "a verb translated before it was added:"; zorble; exit 1; }
check 0 '' '' "$dictionary" add zorble 食べる --pos verb
check 0 '' '' "$dictionary" add snoozle 眠る --pos intransitive-verb
# It conjugates as the system's own verbs do.
[ "$(zorble)" = $'犬は魚を食べます。\n犬は魚を食べました。' ] ||
    { echo "the verb was not used:"; zorble; exit 1; }
"$translator" -e 'The dog snoozles.' </dev/null | grep -q '^犬は眠' ||
    { echo "the intransitive verb was not used"; exit 1; }
check 0 $'^zorble	食べる	Verb	My Words.ZPUEJ$' '' "$dictionary" lookup zorbled
check 0 $'^snoozle	眠る	Verb$' '' "$dictionary" list
# Refusals say why, in the service's words, and add nothing.
check 1 '' "cannot add 'blick': Bad ending for translation and POS" "$dictionary" add blick 猫 --pos verb
check 1 '' "'blick' is not among your words" "$dictionary" delete blick
check 0 '' '' "$dictionary" delete snoozle
check 0 '' '' "$dictionary" delete zorble
zorble | grep -q '食べ' && { echo "a deleted verb still used:"; zorble; exit 1; }
check 0 '' '' "$dictionary" add zorble 食べる --pos verb

# export, delete → translate, import → translate.
check 0 '' '' "$dictionary" export "$home/words.xml"
xmllint --noout "$home/words.xml"
grep -q 'ゼントロビア' "$home/words.xml" || { echo "export lacks a word"; exit 1; }
check 1 '' "'cat' is not among your words" "$dictionary" delete cat ネコ  # another sense only: nothing goes
check 0 '' '' "$dictionary" delete cat
check 0 '' '' "$dictionary" delete Zentrovia
check 0 '' '' "$dictionary" delete zorble
check 0 '' '' "$dictionary" list
[ "$(translate)" = $'猫は寝ます。\nZentrovia は開いています。' ] ||
    { echo "deleted words still used:"; translate; exit 1; }
check 0 '' '' "$dictionary" import "$home/words.xml"
[ "$(translate)" = $'ニャンコは寝ます。\nゼントロビアは開いています。' ] ||
    { echo "imported words not used:"; translate; exit 1; }
[ "$(zorble)" = $'犬は魚を食べます。\n犬は魚を食べました。' ] ||
    { echo "imported verb not used:"; zorble; exit 1; }

# UTF-16 with either byte-order mark reads as UTF-8 does.
for order in LE BE; do
    for word in cat Zentrovia zorble; do check 0 '' '' "$dictionary" delete "$word"; done
    { [ $order = LE ] && printf '\xff\xfe' || printf '\xfe\xff'; } >"$home/words-$order.xml"
    iconv -f UTF-8 -t UTF-16$order "$home/words.xml" >>"$home/words-$order.xml"
    check 0 '' '' "$dictionary" import "$home/words-$order.xml"
    [ "$(translate)" = $'ニャンコは寝ます。\nゼントロビアは開いています。' ] ||
        { echo "UTF-16$order words not used:"; translate; exit 1; }
    check 0 $'^zorble	食べる	Verb$' '' "$dictionary" list
done

# Bad files are refused with their name and lose nothing.
check 1 '' 'missing.xml: cannot open: No such file or directory' \
    "$dictionary" import "$home/missing.xml"
printf '<DictEntryExportData' >"$home/bad.xml"
check 1 '' 'bad.xml: cannot import' "$dictionary" import "$home/bad.xml"
printf '<DictEntryExportData>\xe9</DictEntryExportData>' >"$home/latin1.xml"
check 1 '' 'latin1.xml: cannot import: the file is neither UTF-8 nor UTF-16' \
    "$dictionary" import "$home/latin1.xml"
printf '\xff\xfe<\x00D' >"$home/odd.xml"
check 1 '' 'odd.xml: cannot import: the file is neither UTF-8 nor UTF-16' \
    "$dictionary" import "$home/odd.xml"
check 0 $'^Zentrovia\tゼントロビア' '' "$dictionary" list
check 1 '' 'no-folder/words.xml.*No such file or directory' "$dictionary" export "$home/no-folder/words.xml"
