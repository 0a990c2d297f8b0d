#!/usr/bin/env bash
# Fails when a tracked C++ file is not laid out as the repository's
# .clang-format says; clang-format names each file and line.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -r -P "$(nproc)" -n 16 clang-format --dry-run -Werror; then
  echo "clang-format: the files above need 'clang-format -i'" >&2
  exit 1
fi
echo "C++ files formatted"
