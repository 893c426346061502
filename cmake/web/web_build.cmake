# Settings of the browser build (the web preset), read right after project(): the libraries
# built by scripts/web/build-deps.sh, one exception mode for every object, and the shims that
# give libc++ 13 what the game uses of the C++20 library.
set(STAIRWISE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web/deps/prefix" CACHE PATH
    "The prefix scripts/web/build-deps.sh installs the browser build's libraries into")
if(NOT EXISTS "${STAIRWISE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${STAIRWISE_WEB_DEPS}: run scripts/web/build-deps.sh (make web does)")
endif()

# pkg-config and find_package look only in the prefix, never at the machine's native libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${STAIRWISE_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${STAIRWISE_WEB_DEPS}")
set(fmt_DIR "${STAIRWISE_WEB_DEPS}/lib/cmake/fmt" CACHE PATH "" FORCE)
set(RapidJSON_DIR "${STAIRWISE_WEB_DEPS}/lib/cmake/RapidJSON" CACHE PATH "" FORCE)

# Routines hand over to each other by symmetric transfer, which needs wasm tail calls.
add_compile_options(-fexceptions -mtail-call
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/compat/libcxx13_compat.h>"
  "$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>")
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/compat")
add_link_options(-fexceptions -mtail-call)
