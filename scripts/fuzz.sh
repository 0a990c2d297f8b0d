#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and gives each a short run with a fixed seed, starting from its
# committed seeds (fuzz/corpus/<target>/) and with its own flags (fuzz/<target>.options, one per line).
# New inputs go to a scratch corpus, so the committed seeds stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DZT_FUZZ=ON -DZT_BUILD_TESTS=OFF -DZT_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
declare -A fuzzing=()
for target in "$build"/fuzz/*_fuzz; do
  name="$(basename "$target")"
  flags=()
  if [[ -f "fuzz/$name.options" ]]; then
    mapfile -t flags < <(grep -v '^[[:space:]]*\(#\|$\)' "fuzz/$name.options")
  fi
  corpora=("$scratch/$name")
  mkdir -p "$scratch/$name"
  if [[ -d "fuzz/corpus/$name" ]]; then corpora+=("fuzz/corpus/$name"); fi
  "$target" -seed=1 -runs=20000 -max_total_time="$seconds" -rss_limit_mb=2048 "${flags[@]}" "${corpora[@]}" \
    > "$target.log" 2>&1 &
  fuzzing[$!]=$target
done
status=0
for pid in "${!fuzzing[@]}"; do
  if ! wait "$pid"; then
    tail -n 60 "${fuzzing[$pid]}.log"
    status=1
  fi
done
if [[ $status -ne 0 ]]; then exit 1; fi
echo "fuzz targets ran clean"
