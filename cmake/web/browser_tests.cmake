# The browser build's tests, run by the native test build (make test) against the page that
# `make web` last built in build/web/site; without that page, or without Chromium, they are
# skipped and say why.
find_program(STAIRWISE_TEST_NODE NAMES node nodejs)
if(NOT STAIRWISE_TEST_NODE)
  return()
endif()
set(WEB_SITE ${CMAKE_SOURCE_DIR}/build/web/site)
set(WEB_TESTS ${CMAKE_SOURCE_DIR}/web/tests)

add_test(NAME web.browser_play
  COMMAND ${STAIRWISE_TEST_NODE} ${WEB_TESTS}/play_test.js --site ${WEB_SITE} --native $<TARGET_FILE:stairwise>
          --fixtures ${CMAKE_SOURCE_DIR}/tests/fixtures --out ${CMAKE_BINARY_DIR}/web-test-screens)
# A recording made in the native window on Base's first floors, and Trial's winning route.
add_test(NAME web.cross_build_replay
  COMMAND ${STAIRWISE_TEST_NODE} ${WEB_TESTS}/replay_test.js --site ${WEB_SITE} --native $<TARGET_FILE:stairwise>
          --fixtures ${CMAKE_SOURCE_DIR}/tests/fixtures ${WEB_TESTS}/recordings/base_first_floors.txt
          ${CMAKE_SOURCE_DIR}/tests/app/e2e/trial_win.txt@mods)
set_tests_properties(web.browser_play web.cross_build_replay PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 240 RESOURCE_LOCK chromium RUN_SERIAL TRUE LABELS browser)

# The shims that stand in for what libc++ 13 lacks answer as the native library does.
add_executable(web_compat_cases ${CMAKE_SOURCE_DIR}/cmake/web/compat/compat_cases.cpp)
add_test(NAME web.libcxx13_shims
  COMMAND ${STAIRWISE_TEST_NODE} ${WEB_TESTS}/compat_test.js --native $<TARGET_FILE:web_compat_cases>
          --web ${CMAKE_SOURCE_DIR}/build/web/game/stairwise_compat_cases.js)
set_tests_properties(web.libcxx13_shims PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60 LABELS browser)
