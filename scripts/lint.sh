#!/usr/bin/env bash
# The lint gate, exit 1 on any finding: clang-format (--dry-run -Werror) on every tracked C++ file,
# the ambient-lookup rule when its script is present, and clang-tidy (.clang-tidy) on the C++
# sources changed against a base branch (main by default; a changed header brings in the source
# beside it), or on every source of the build with LINT_ALL=1, as CI runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

base=${LINT_BASE:-main}
build=${LINT_BUILD:-build/debug}
jobs=${LINT_JOBS:-$(nproc 2>/dev/null || echo 2)}
status=0

mapfile -t tracked < <(git ls-files -- '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${tracked[@]}"; then
  echo "lint: clang-format would change the files above; run clang-format -i on them" >&2
  status=1
fi

if [[ -f scripts/lint_lookups.py ]] && ! python3 scripts/lint_lookups.py; then
  status=1
fi

if [[ ! -f "$build/compile_commands.json" ]]; then
  cmake --preset debug >/dev/null
fi

# The sources the build compiles (clang-tidy needs their flags), relative to the checkout.
mapfile -t compiled < <(python3 -c '
import json, os, sys
for entry in json.load(open(sys.argv[1])):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]))
    if not path.startswith(".."):
        print(path)
' "$build/compile_commands.json" | sort -u)

if [[ ${LINT_ALL:-0} == 1 ]]; then
  sources=("${compiled[@]}")
  scope="every source of $build"
else
  mapfile -t changed < <({
    git diff --name-only --diff-filter=d "$(git merge-base "$base" HEAD)" -- src tests bench fuzz
    git ls-files --others --exclude-standard -- src tests bench fuzz
  } | sort -u)
  wanted=()
  for file in "${changed[@]}"; do
    case "$file" in
      *.cpp) wanted+=("$file") ;;
      *.h) [[ -f "${file%.h}.cpp" ]] && wanted+=("${file%.h}.cpp") ;;
    esac
  done
  mapfile -t sources < <(comm -12 <(printf '%s\n' "${wanted[@]}" | sed '/^$/d' | sort -u) \
    <(printf '%s\n' "${compiled[@]}"))
  scope="the sources changed against $base"
fi

if [[ ${#sources[@]} -eq 0 ]]; then
  echo "lint: clang-tidy: no sources to check ($scope)"
  exit "$status"
fi
echo "lint: clang-tidy on ${#sources[@]} file(s), $scope, $jobs at a time"
log=$(mktemp "${TMPDIR:-/tmp}/stairwise-lint.XXXXXX.log")
trap 'rm -f "$log"' EXIT
printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -n 2 clang-tidy -p "$build" --quiet >"$log" 2>/dev/null || status=1
# clang-tidy exits 0 on warnings: a finding is any warning or error line in our files. A header's
# finding is reported by every source that includes it, so each is shown once. The analyzer
# also reports paths that end inside a system library's header (/usr/include): not ours to fix.
findings=$(grep -E '^[^ /].*: (warning|error): |^'"$PWD"'/.*: (warning|error): ' "$log" | sed "s|^$PWD/||" | sort -u || true)
if [[ -n "$findings" ]]; then
  echo "$findings"
  echo "lint: clang-tidy: $(wc -l <<<"$findings") finding(s)" >&2
  status=1
fi
exit "$status"
