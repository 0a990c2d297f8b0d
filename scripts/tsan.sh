#!/usr/bin/env bash
# Builds the test programs of the code that shares objects between threads
# (platform/com, engine-server, je-engine/base) with ThreadSanitizer into
# build-tsan/, with the data they read, and runs each whole: a data race or a
# lock-order inversion fails the run. BUILD_DIR picks the build folder; extra
# arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-tsan}"
programs=(zt_com_tests zt_engine_frame_tests zt_engine_pipeline_tests zt_engine_markup_tests
  zt_engine_browsing_tests zt_engine_server_tests zt_je_base_tests zt_je_server_engine_tests
  zt_je_server_chains_tests zt_je_server_tests)
cmake -S . -B "$build" -G Ninja -DZT_SANITIZE=thread -DZT_BUILD_BENCH=OFF "$@"
cmake --build "$build" -j "$(nproc)" --target "${programs[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
BUILD_DIR="$build" TEST_PROGRAMS="${programs[*]}" bash scripts/run_test_programs.sh
