#!/usr/bin/env bash
# Web pages through the engine's markup chain: each case is a small page translated with
# zt_translate_file; the page's element tree (libxml2's HTML parser, text left out) must come
# back unchanged, the charset declaration must say UTF-8, and the output must hold (or, with a
# leading "!", not hold) the case's text ("" for none). Cases marked "known" are faults of the markup chain
# not mended yet: they are reported, and the test fails once one passes, so that it is marked ok.
# Usage: zt_translate_file_html_test.sh ENGINE_PROGRAM CLIENT_PROGRAM TREE_CHECK_PROGRAM
set -euo pipefail
engine=$1
client=$2
tree=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export ZTPRO_HOME=$home XDG_DATA_HOME=$home/data
"$engine" -RegServer

page() {
    printf '<!DOCTYPE html>\n<html><head><meta charset="iso-8859-1"><title>Cases</title></head>\n'
    printf '<body>%s</body></html>\n' "$1"
}

failures=0
# case STATUS NAME FRAGMENT EXPECTED
case_() {
    local status=$1 name=$2 fragment=$3 expected=$4 problem=
    page "$fragment" >"$home/page.html"
    if ! "$client" "$home/page.html" >"$home/out.html" 2>"$home/err.txt" </dev/null; then
        echo "FAILED $name: the translation failed"; cat "$home/err.txt"; failures=$((failures + 1))
        return
    fi
    sed 's/charset="iso-8859-1"/charset="UTF-8"/' "$home/page.html" >"$home/expected.html"
    "$tree" "$home/expected.html" >"$home/tree-before.txt"
    "$tree" "$home/out.html" >"$home/tree-after.txt"
    diff "$home/tree-before.txt" "$home/tree-after.txt" >"$home/tree-diff.txt" ||
        problem="changed the element tree: $(tr '\n' ' ' <"$home/tree-diff.txt")"
    grep -qF '<meta charset="UTF-8">' "$home/out.html" ||
        { echo "FAILED $name: the charset declaration is not UTF-8"; failures=$((failures + 1)); }
    if [ -z "$expected" ]; then
        :
    elif [ "${expected:0:1}" = '!' ]; then
        grep -qF -- "${expected:1}" "$home/out.html" && problem+=" holds ${expected:1}"
    else
        grep -qF -- "$expected" "$home/out.html" || problem+=" lacks $expected"
    fi
    if [ "$status" = ok ] && [ -n "$problem" ]; then
        echo "FAILED $name: the output $problem"; sed -n '3p' "$home/out.html"
        failures=$((failures + 1))
    elif [ "$status" = known ] && [ -z "$problem" ]; then
        echo "FAILED $name: a known fault now passes: mark the case ok"; failures=$((failures + 1))
    elif [ "$status" = known ]; then
        echo "known fault, $name: the output $problem: $(sed -n '3p' "$home/out.html")"
    fi
}

case_ ok 'text is translated' '<p>The cat sleeps.</p>' '猫'
case_ ok 'code is kept' '<p>Run <code>update-passwd</code> after the change.</p>' \
    '<code>update-passwd</code>'
case_ ok 'teletype text is kept' '<p>The file <tt>/etc/passwd</tt> holds the users.</p>' \
    '<tt>/etc/passwd</tt>'
case_ ok 'preformatted text is kept' '<pre>ls -l /etc</pre>' '<pre>ls -l /etc</pre>'
case_ ok 'scripts are kept' '<script>var text = "The cat sleeps.";</script><p>The cat sleeps.</p>' \
    '<script>var text = "The cat sleeps.";</script>'
case_ ok 'styles are kept' '<style>p { color: red; }</style><p>The cat sleeps.</p>' \
    '<style>p { color: red; }</style>'
case_ ok 'quotes stay characters' '<p>The "global static" variable is kept.</p>' '!&quot;'
case_ ok 'a no-break space stays' '<p>The value is&nbsp;kept.</p>' '&nbsp;'
case_ ok 'entities stay entities' '<p>Use &lt;b&gt; for bold text.</p>' '&lt;b&gt;'
case_ ok 'a link once with its whole text' \
    '<p>Read <a href="manual.html">the whole manual</a> first.</p>' '<a href="manual.html">'
case_ ok 'text after an end tag stays after it' '<p>[<a href="index.html">Index</a>]</p>' \
    '</a>]'
case_ ok 'a link once with its whole text, among others' \
    '<p>Next: <a href="Using-libffi.html">Using libffi</a>, Previous: <a href="index.html">libffi</a></p>' ''
case_ ok 'a link whose word the translation drops is kept' \
    '<p><a href="#a"><b>A</b></a> and <a href="#c">C</a></p>' ''
case_ ok 'image sources are kept' '<p><img src="cat.png" alt="The cat"> The cat sleeps.</p>' \
    'src="cat.png"'
# The scheme's translated attributes (TITLE, ALT) go through the engine's attribute hook, which
# keeps their text: it is the place for a translator of attribute text.
case_ ok 'alt texts pass the attribute hook as written' \
    '<p><img src="cat.png" alt="The cat"> The cat sleeps.</p>' 'alt="The cat"'
case_ ok 'title attributes pass the attribute hook as written' \
    '<p title="The cat">The cat sleeps.</p>' 'title="The cat"'

# Which chain runs: HTML by name or by content, said on standard error; --plain overrides.
page '<p>The cat sleeps.</p>' >"$home/page.txt"
"$client" "$home/page.txt" >"$home/out.txt" 2>"$home/err.txt" </dev/null
grep -q 'page.txt: HTML, translated with its markup kept' "$home/err.txt" ||
    { echo "FAILED: HTML not told by its content"; cat "$home/err.txt"; failures=$((failures + 1)); }
"$client" --plain "$home/page.html" >"$home/out.txt" 2>"$home/err.txt" </dev/null
if grep -q 'HTML' "$home/err.txt"; then
    echo "FAILED: --plain still read HTML"; failures=$((failures + 1))
fi
"$client" <"$home/page.html" >"$home/out.html" 2>"$home/err.txt"
grep -q 'standard input: HTML' "$home/err.txt" && grep -q '^<body>.*猫は寝ます' "$home/out.html" ||
    { echo "FAILED: HTML on standard input"; cat "$home/err.txt" "$home/out.html"; failures=$((failures + 1)); }
printf 'The cat sleeps.\n<html> is a tag.\n' | "$client" >"$home/out.txt" 2>"$home/err.txt"
[ ! -s "$home/err.txt" ] && [ "$(grep -c '' "$home/out.txt")" -eq 2 ] ||
    { echo "FAILED: text on standard input read as HTML"; failures=$((failures + 1)); }
printf 'Use <html> to start a page.\n' >"$home/about.txt"
"$client" "$home/about.txt" >"$home/out.txt" 2>"$home/err.txt" </dev/null
[ ! -s "$home/err.txt" ] || { echo "FAILED: text about HTML read as HTML"; failures=$((failures + 1)); }
"$client" --html -e '<p>The cat sleeps.</p>' >"$home/out.txt" 2>"$home/err.txt" </dev/null
grep -q '^<p>猫' "$home/out.txt" || { echo "FAILED: --html -e"; cat "$home/out.txt"; failures=$((failures + 1)); }
if "$client" --html --plain "$home/page.html" >/dev/null 2>&1 </dev/null; then
    echo "FAILED: --html --plain accepted"; failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
