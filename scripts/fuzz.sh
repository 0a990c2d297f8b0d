#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, and the seeds the project's own
# writers and compilers make (build-fuzz/fuzz/seeds/<target>/), then gives each
# target a short run with a fixed seed, starting from those and its committed
# hand-made seeds (fuzz/corpus/<target>/), with its own flags
# (fuzz/<target>.options, one per line). New inputs go to a scratch corpus, so
# the seeds stay as they are. Extra arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-fuzz}"
seconds="${FUZZ_SECONDS:-20}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DZT_FUZZ=ON -DZT_BUILD_TESTS=OFF -DZT_BUILD_BENCH=OFF "$@"
cmake --build "$build" -j "$(nproc)"
# A seed folder whose target is gone (renamed, say) would go unused without a word.
for folder in fuzz/corpus/* "$build"/fuzz/seeds/*; do
  if [[ -d "$folder" && ! -x "$build/fuzz/$(basename "$folder")" ]]; then
    echo "fuzz seeds $folder belong to no fuzz target" >&2
    exit 1
  fi
done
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
  for seeds in "$build/fuzz/seeds/$name" "fuzz/corpus/$name"; do
    if [[ -d "$seeds" ]]; then corpora+=("$seeds"); fi
  done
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
