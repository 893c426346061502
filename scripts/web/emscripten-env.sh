#!/usr/bin/env bash
# Sourced by the browser build's scripts: Debian's emscripten with a writable cache of our own.
# Usage: source scripts/web/emscripten-env.sh DEPS_DIR
# Debian ships emscripten's system libraries prebuilt in a frozen cache; variants it lacks are
# built into DEPS_DIR/emcache (an empty EM_FROZEN_CACHE unfreezes it; "0" would not).
export EM_CACHE="$1/emcache"
export EM_FROZEN_CACHE=
# emcc's JavaScript optimizer needs Debian's acorn, which a newer node does not find by itself.
export NODE_PATH=/usr/share/nodejs
