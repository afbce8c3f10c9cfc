#!/usr/bin/env bash
# Formats every C++ file git knows with the pinned clang-format 14 and the committed
# .clang-format; --check changes nothing and fails naming the files that drift.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=clang-format-14
if ! command -v "$tool" >/dev/null; then
  echo "format.sh: $tool is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" != "--check" ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
mapfile -t drift < <("$tool" --dry-run "${files[@]}" 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#drift[@]} -gt 0 ]; then
  printf 'format: %s differs from clang-format (scripts/format.sh fixes it)\n' "${drift[@]}" >&2
  exit 1
fi
