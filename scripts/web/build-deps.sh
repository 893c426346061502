#!/usr/bin/env bash
# Builds the C libraries of the browser build from Debian's source packages into build/web/deps.
#
# The sources come through `apt-get source` with a sources list of our own (the system's apt
# configuration is not touched), pinned by scripts/web/sources.lock to the versions the native
# build links. Each library is built once; a stamp file marks it done, so a second run only
# checks the pins. Usage: scripts/web/build-deps.sh [DEPS_DIR]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
DEPS=$(realpath -m "${1:-$ROOT/build/web/deps}")
PREFIX=$DEPS/prefix
SOURCES=$DEPS/src
WORK=$DEPS/build
APT_DIR=$DEPS/apt
LOCK=$ROOT/scripts/web/sources.lock
JOBS=${JOBS:-6}

# shellcheck source=scripts/web/emscripten-env.sh
source "$ROOT/scripts/web/emscripten-env.sh" "$DEPS"

mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include" "$SOURCES" "$WORK" "$DEPS/stamps"

log() { echo "web-deps: $*"; }

# The lock's rows: source package, version, the native -dev package, sha256 of the .dsc.
lock_rows() { grep -v '^\s*#' "$LOCK" | grep -v '^\s*$'; }

# Every pin must be the version the native build links, or the two builds differ.
check_pins_match_native() {
  local failed=0 source version dev sum installed
  while read -r source version dev sum; do
    installed=$(dpkg-query -W -f='${Version}' "$dev" 2>/dev/null || true)
    if [[ -n "$installed" && "$installed" != "$version" ]]; then
      echo "web-deps: $source is pinned to $version but the native build links $dev $installed;" \
        "update scripts/web/sources.lock" >&2
      failed=1
    fi
  done < <(lock_rows)
  return "$failed"
}

apt_options() {
  echo "-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$APT_DIR/sources.list.d" \
    "-o Dir::State::Lists=$APT_DIR/lists -o Dir::Cache=$APT_DIR/cache" \
    "-o Dir::State::status=/var/lib/dpkg/status -o APT::Sandbox::User=$(id -un)" \
    "-o Debug::NoLocking=1"
}

# A sources list of our own holding only Debian's source indexes, signed by Debian's keyring.
prepare_apt() {
  [[ -f "$APT_DIR/updated" ]] && return
  mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  cat >"$APT_DIR/sources.list.d/debian-sources.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  # shellcheck disable=SC2046
  apt-get $(apt_options) update -qq
  touch "$APT_DIR/updated"
}

# Downloads one source package, checks its .dsc against the lock and unpacks it (dpkg-source
# checks the tarballs against the .dsc). Prints the unpacked folder.
fetch_source() {
  local name=$1 version sum dsc folder
  read -r _ version _ sum < <(lock_rows | awk -v n="$name" '$1 == n')
  dsc="$SOURCES/${name}_${version#*:}.dsc"
  folder="$SOURCES/$name-$version"
  if [[ ! -d "$folder" ]]; then
    if [[ ! -f "$dsc" ]]; then
      prepare_apt
      # shellcheck disable=SC2046
      (cd "$SOURCES" && apt-get $(apt_options) source --download-only -qq "$name=$version" >&2)
    fi
    if ! echo "$sum  $dsc" | sha256sum --check --quiet --status; then
      echo "web-deps: $dsc does not match its checksum in scripts/web/sources.lock" >&2
      return 1
    fi
    rm -rf "$folder.tmp"
    dpkg-source -x "$dsc" "$folder.tmp" >"$SOURCES/$name.unpack.log" 2>&1 || {
      cat "$SOURCES/$name.unpack.log" >&2
      return 1
    }
    mv "$folder.tmp" "$folder"
  fi
  echo "$folder"
}

# Configures, builds and installs a CMake project with emcmake into the prefix.
cmake_build() {
  local name=$1 source=$2
  shift 2
  emcmake cmake -S "$source" -B "$WORK/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2 -fexceptions" \
    "$@" >"$WORK/$name.configure.log" 2>&1 || {
    tail -40 "$WORK/$name.configure.log" >&2
    return 1
  }
  cmake --build "$WORK/$name" -j "$JOBS" >"$WORK/$name.build.log" 2>&1 || {
    tail -40 "$WORK/$name.build.log" >&2
    return 1
  }
  cmake --install "$WORK/$name" >/dev/null
}

# Runs a build step once; the stamp names the pinned version so a new pin rebuilds.
once() {
  local name=$1 version stamp
  read -r _ version _ < <(lock_rows | awk -v n="$name" '$1 == n')
  stamp="$DEPS/stamps/$name-$version"
  [[ -f "$stamp" ]] && return
  log "building $name $version"
  local started=$SECONDS
  "build_$name" "$(fetch_source "$name")"
  touch "$stamp"
  log "built $name in $((SECONDS - started)) s"
}

build_freetype() {
  cmake_build freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_harfbuzz() {
  cmake_build harfbuzz "$1" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF \
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
  write_pc harfbuzz "HarfBuzz" "6.0.0" "-lharfbuzz" "-I\${includedir}/harfbuzz" "freetype2"
}

build_libsdl2() {
  cmake_build sdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

build_libsdl2-ttf() {
  cmake_build sdl2_ttf "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -Dharfbuzz_DIR="$PREFIX/lib/cmake/harfbuzz" \
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
  write_pc SDL2_ttf "SDL2_ttf" "2.20.1" "-lSDL2_ttf -lharfbuzz -lfreetype" "-I\${includedir}/SDL2" "sdl2"
}

build_libsdl2-image() {
  cmake_build sdl2_image "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
  write_pc SDL2_image "SDL2_image" "2.6.3" "-lSDL2_image" "-I\${includedir}/SDL2" "sdl2"
}

build_libsdl2-mixer() {
  cmake_build sdl2_mixer "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
  write_pc SDL2_mixer "SDL2_mixer" "2.6.2" "-lSDL2_mixer" "-I\${includedir}/SDL2" "sdl2"
}

# SQLite's Debian source is the full tree: the amalgamation is generated natively, then
# compiled for the browser (one thread, as the page has).
build_sqlite3() {
  local tree=$WORK/sqlite3-native
  rm -rf "$tree" && mkdir -p "$tree"
  (cd "$tree" && "$1/configure" --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c >/dev/null)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$tree/sqlite3.c" \
    -o "$tree/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$tree/sqlite3.o"
  cp "$tree/sqlite3.h" "$PREFIX/include/"
  write_pc sqlite3 "SQLite" "3.40.1" "-lsqlite3" "" ""
}

build_pcre2() {
  cmake_build pcre2 "$1" -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_SUPPORT_JIT=OFF \
    -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_LIBZ=OFF \
    -DPCRE2_SUPPORT_LIBBZ2=OFF -DPCRE2_SUPPORT_LIBEDIT=OFF -DPCRE2_SUPPORT_LIBREADLINE=OFF
  [[ -f "$PREFIX/lib/pkgconfig/libpcre2-8.pc" ]] ||
    write_pc libpcre2-8 "PCRE2" "10.42" "-lpcre2-8" "-DPCRE2_STATIC" ""
}

build_muparser() {
  cmake_build muparser "$1" -DENABLE_OPENMP=OFF -DENABLE_SAMPLES=OFF -DENABLE_WIDE_CHAR=OFF
  [[ -f "$PREFIX/lib/pkgconfig/muparser.pc" ]] ||
    write_pc muparser "muParser" "2.3.3" "-lmuparser" "-DMUPARSER_STATIC" ""
}

# A pkg-config file for a library whose own build writes one only when built shared.
write_pc() {
  local name=$1 description=$2 version=$3 libs=$4 cflags=$5 requires=$6
  cat >"$PREFIX/lib/pkgconfig/$name.pc" <<EOF
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $description (static, for the browser build)
Version: $version
Requires: $requires
Libs: -L\${libdir} $libs
Cflags: -I\${includedir} $cflags
EOF
}

# fmt and RapidJSON are header libraries: their Debian packages' headers, with config files
# that give the browser build header-only targets.
install_header_libraries() {
  local fmt_version rapidjson_version
  fmt_version=$(dpkg-query -W -f='${Version}' libfmt-dev)
  rapidjson_version=$(dpkg-query -W -f='${Version}' rapidjson-dev)
  local stamp="$DEPS/stamps/headers-$fmt_version-$rapidjson_version"
  [[ -f "$stamp" ]] && return
  rm -rf "$PREFIX/include/fmt" "$PREFIX/include/rapidjson"
  cp -r /usr/include/fmt /usr/include/rapidjson "$PREFIX/include/"
  mkdir -p "$PREFIX/lib/cmake/fmt" "$PREFIX/lib/cmake/RapidJSON"
  cat >"$PREFIX/lib/cmake/fmt/fmt-config.cmake" <<EOF
# fmt ${fmt_version%%+*} from Debian's libfmt-dev, header-only.
if(NOT TARGET fmt::fmt)
  add_library(fmt::fmt INTERFACE IMPORTED)
  set_target_properties(fmt::fmt PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "$PREFIX/include"
    INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1")
endif()
set(fmt_VERSION ${fmt_version%%+*})
EOF
  cat >"$PREFIX/lib/cmake/RapidJSON/RapidJSONConfig.cmake" <<EOF
# RapidJSON from Debian's rapidjson-dev.
set(RAPIDJSON_INCLUDE_DIRS "$PREFIX/include")
set(RapidJSON_INCLUDE_DIRS "$PREFIX/include")
EOF
  touch "$stamp"
}

main() {
  check_pins_match_native
  local started=$SECONDS
  once freetype
  once harfbuzz
  once libsdl2
  once libsdl2-ttf
  once libsdl2-image
  once libsdl2-mixer
  once sqlite3
  once pcre2
  once muparser
  install_header_libraries
  log "ready in $PREFIX ($((SECONDS - started)) s)"
}

main
