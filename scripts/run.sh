#!/usr/bin/env bash
# Sets up (Debian packages, build into build/, the engine's registration in the
# user's registry store) and translates the English sample through the engine
# object, printing the Japanese.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
build/bin/ZPEJTranslationEngine -RegServer
build/tools/zt_translate_file data/samples/sample-en.txt </dev/null
