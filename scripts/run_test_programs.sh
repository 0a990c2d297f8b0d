#!/usr/bin/env bash
# Runs every test program of a build whole, each in one process, with the
# environment ctest gives its tests (tests/<program>.environment in the build)
# and a fresh ZTPRO_HOME: a test that leaves the process changed for the tests
# after it fails here, where ctest's one test per process hides it. Extra
# arguments go to every program (for example --gtest_shuffle
# --gtest_random_seed=7). BUILD_DIR picks the build (default: build);
# TEST_PROGRAMS, names separated by spaces, the programs (default: every one);
# TEST_PROGRAM_SECONDS the time a program may take (default: 900).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${BUILD_DIR:-build}")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

run_program() {
  local program="$1" scratch="$2"
  shift 2
  local name
  name="$(basename "$program")"
  local home="$scratch/$name.home"
  mkdir "$home"
  local environment=()
  if [[ -f "$program.environment" ]]; then mapfile -t environment < "$program.environment"; fi
  if env "${environment[@]}" ZTPRO_HOME="$home" timeout --kill-after=10 "${TEST_PROGRAM_SECONDS:-900}" "$program" "$@" \
    > "$scratch/$name.log" 2>&1; then
    echo "passed: $name"
  else
    echo "FAILED: $name (exit $?)"
  fi
  rm -rf "$home"
}
export -f run_program

programs=()
if [[ -n "${TEST_PROGRAMS:-}" ]]; then
  for name in $TEST_PROGRAMS; do programs+=("$build/tests/$name"); done
else
  for program in "$build"/tests/*_tests; do
    if [[ -x "$program" ]]; then programs+=("$program"); fi
  done
fi
if [[ ${#programs[@]} -eq 0 ]]; then
  echo "no test programs in $build/tests" >&2
  exit 1
fi
printf '%s\0' "${programs[@]}" |
  xargs -0 -P "$(nproc)" -I{} bash -c 'run_program "$@"' _ {} "$scratch" "$@" \
    > "$scratch/results"
failed=0
while read -r outcome name _; do
  if [[ "$outcome" == "FAILED:" ]]; then
    failed=1
    echo "== $name, run whole, failed; the end of its output:"
    tail -n 60 "$scratch/$name.log"
  fi
done < "$scratch/results"
if [[ $failed -ne 0 ]]; then
  grep '^FAILED:' "$scratch/results" >&2
  exit 1
fi
echo "${#programs[@]} test programs passed run whole"
