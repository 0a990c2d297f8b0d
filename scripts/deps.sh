#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the run need.
# Idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3
  flex libfl-dev
  libxml2-dev libxml2-utils translate-toolkit
  libpoppler-cpp-dev
  python3 python3-olefile python3-num2words libgsf-bin
  clang clang-format
  edict enamdict wordnet-base link-grammar-dictionaries-en python3-inflect
  mecab mecab-ipadic-utf8 libmecab-dev mecab-jumandic-utf8
  opensp
  qt6-base-dev libgl-dev qt6-tools-dev libqt6opengl6-dev fonts-ipafont-gothic xvfb xauth
  libsystemd-dev dbus dbus-daemon dbus-x11
  man-db
  poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update </dev/null
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
fi
