#!/usr/bin/env bash
# Sets up and builds the whole suite into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
echo "Built into $(pwd)/build"
