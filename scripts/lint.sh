#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on the C++ sources changed against a base branch (main by default),
# committed or not; a changed header brings in the source file beside it. Exit 1 on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

base=${LINT_BASE:-main}
build=${LINT_BUILD:-build/debug}
if [[ ! -f "$build/compile_commands.json" ]]; then
  cmake --preset debug >/dev/null
fi

mapfile -t changed < <({
  git diff --name-only --diff-filter=d "$(git merge-base "$base" HEAD)" -- src tests bench
  git ls-files --others --exclude-standard -- src tests bench
} | sort -u)

sources=()
for file in "${changed[@]}"; do
  case "$file" in
    *.cpp) sources+=("$file") ;;
    *.h) [[ -f "${file%.h}.cpp" ]] && sources+=("${file%.h}.cpp") ;;
  esac
done
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u | sed '/^$/d')

if [[ ${#sources[@]} -eq 0 ]]; then
  echo "lint: no changed C++ sources against $base"
  exit 0
fi
echo "lint: clang-tidy on ${#sources[@]} file(s) changed against $base"
log=$(mktemp "${TMPDIR:-/tmp}/stairwise-lint.XXXXXX.log")
status=0
printf '%s\n' "${sources[@]}" | xargs -P "${LINT_JOBS:-4}" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>/dev/null || status=$?
grep -E 'warning:|error:' -A3 "$log" || true
rm -f "$log"
exit "$status"
