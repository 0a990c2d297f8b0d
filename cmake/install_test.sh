#!/usr/bin/env bash
# Installs the build into a temporary folder (DESTDIR, stripped) and uses only what was
# installed: no installed file names the build or source tree, the programs are stripped, the
# manual pages, licences and session-bus service are there, and the installed programs register
# the engine, translate a sentence and a user's word, and are started by the bus on demand.
# Usage: install_test.sh BUILD_FOLDER SOURCE_FOLDER ENGINE_BUS_NAME [SANITIZERS]
set -euo pipefail
build=$1
source=$2
busName=$3
sanitizers=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /opt/ztpro --strip >"$work/install.log"
prefix=$stage/opt/ztpro
fail() { echo "FAILED: $*"; exit 1; }

for program in zt_translate_file zt_dictionary zt_translate ZPEJTranslationEngine; do
    [ -x "$prefix/bin/$program" ] || fail "$program not installed"
    readelf -S "$prefix/bin/$program" | grep -q '\.debug_info' && fail "$program not stripped"
    [ -f "$prefix/share/man/man1/$program.1" ] || fail "no manual page for $program"
    man -l "$prefix/share/man/man1/$program.1" 2>"$work/man.err" >/dev/null </dev/null
    [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "manual page of $program"; }
done
for licence in edict enamdict wordnet-base link-grammar-dictionaries-en mecab-ipadic README; do
    [ -s "$prefix/share/doc/ZTPro/licences/$licence" ] || fail "licence $licence not installed"
done
service=$prefix/share/dbus-1/services/$busName.service
grep -qx "Exec=/opt/ztpro/bin/ZPEJTranslationEngine -Embedding" "$service" ||
    { cat "$service"; fail "the service file does not start the installed server"; }
# Nothing installed points back to where it was built (a sanitizer build's checks carry their
# source file names, so it is not asked).
if [ -z "$sanitizers" ] && grep -rlF -e "$build" -e "$source" "$prefix"; then
    fail "installed files name the build"
fi

# The installed programs, with a fresh registry store and data folder and no build tree.
export ZTPRO_HOME=$work/home XDG_DATA_HOME=$work/data
unset ZTPRO_EJ_DATA_DIR
cd "$work"
"$prefix/bin/ZPEJTranslationEngine" -RegServer
[ "$("$prefix/bin/zt_translate_file" -e 'The cat sleeps.' </dev/null)" = '猫は寝ます。' ] ||
    fail "the installed translator: $("$prefix/bin/zt_translate_file" -e 'The cat sleeps.' 2>&1)"
"$prefix/bin/zt_translate" --lines <<<'The file was saved.' 2>/dev/null | grep -q 'ファイル' ||
    fail "the installed sentence translator"
"$prefix/bin/zt_dictionary" add Zentrovia ゼントロビア </dev/null
[ "$("$prefix/bin/zt_translate_file" -e 'Zentrovia is open.' </dev/null)" = \
    'ゼントロビアは開いています。' ] || fail "the user's word was not used"

# The session bus starts the installed engine server for a client of its class's name.
mkdir "$work/services"
sed "s|^Exec=|Exec=$stage|" "$service" >"$work/services/$busName.service"
cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$work</listen>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-run-session --config-file="$work/session.conf" -- bash -c '
    set -e
    dbus-send --session --print-reply --reply-timeout=60000 --dest="$1" / \
        org.freedesktop.DBus.Peer.Ping >/dev/null
    pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:"$1" | awk "/uint32/ {print \$2}")
    [ -n "$pid" ] && grep -q ZPEJTranslationEngine "/proc/$pid/cmdline"
    kill "$pid"' bus-test "$busName" 2>"$work/bus.log" ||
    { cat "$work/bus.log"; fail "the bus did not start the engine server"; }
