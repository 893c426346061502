#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev fonts-wqy-microhei
  rapidjson-dev libpcre2-dev libmuparser-dev libsqlite3-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nodejs librsvg2-bin sox libsox-fmt-base clang-tidy clang-format
  clang libclang-rt-14-dev
  xvfb xdotool python3
  emscripten fonttools chromium
)

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

# npm renders no picture itself but installs the pinned icon set; a Node.js from another source
# may bring its own npm, which Debian's npm package would conflict with.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: missing ${missing[*]}; not root and no sudo to install them. As root, run:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The package manager's output goes to a log that is shown only when the install fails.
log=$(mktemp "${TMPDIR:-/tmp}/stairwise-setup.XXXXXX.log")
if "${SUDO[@]}" apt-get update -qq >"$log" 2>&1 &&
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
  rm -f "$log"
  echo "setup: installed ${#missing[@]} package(s)"
else
  status=$?
  cat "$log" >&2
  echo "setup: installing the packages failed (exit $status); the log above is kept in $log" >&2
  exit "$status"
fi
