#!/usr/bin/env bash
# check-format.sh SOURCE_DIR: names every C++ file of the checkout that
# clang-format (with the checkout's .clang-format) would change, and fails
# when there is one. `tools/format/check-format.sh . --fix` formats them instead.
set -euo pipefail
cd "$1"
mode=(--dry-run --Werror)
[[ ${2:-} == --fix ]] && mode=(-i)
clang_format=${CLANG_FORMAT:-clang-format}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
    mapfile -d '' files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
((${#files[@]})) || { echo "no C++ files found in $1" >&2; exit 1; }

printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 "$clang_format" --style=file "${mode[@]}"
echo "${#files[@]} files checked"
