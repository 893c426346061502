# The browser build's page (web preset): the game linked for the browser with its files packed
# beside it, and the site folder build/web/site that any static web server can serve.
set(STAIRWISE_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web/site")
set(WEB_FONT_DIR "${CMAKE_BINARY_DIR}/web/font")
set(WEB_FONT "${WEB_FONT_DIR}/wqy-microhei.ttc")
set(NATIVE_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
find_program(STAIRWISE_PYFTSUBSET NAMES pyftsubset REQUIRED)
# Debian's fonttools lives in the system Python, which a python3 earlier on PATH may not see.
find_program(STAIRWISE_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# The page's file system holds the shipped assets and the generated ones at fixed paths, and the
# font subset where the game looks for its font.
set(web_definitions)
get_target_property(app_definitions stairwise_app INTERFACE_COMPILE_DEFINITIONS)
foreach(definition IN LISTS app_definitions)
  if(definition MATCHES "^STAIRWISE_ASSET_ROOT=")
    set(definition [[STAIRWISE_ASSET_ROOT="/assets"]])
  elseif(definition MATCHES "^STAIRWISE_GENERATED_ASSET_ROOT=")
    set(definition [[STAIRWISE_GENERATED_ASSET_ROOT="/assets-generated"]])
  endif()
  list(APPEND web_definitions "${definition}")
endforeach()
set_target_properties(stairwise_app PROPERTIES
  COMPILE_DEFINITIONS "${web_definitions}" INTERFACE_COMPILE_DEFINITIONS "${web_definitions}")

# Every character of the shipped content and the game's own texts, and the common Chinese set.
file(GLOB_RECURSE WEB_TEXT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(
  OUTPUT ${WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_FONT_DIR}
  COMMAND ${STAIRWISE_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/web/font_characters.py
          ${WEB_FONT_DIR}/characters.txt ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/src
  COMMAND ${STAIRWISE_PYFTSUBSET} ${NATIVE_FONT} --font-number=0 --text-file=${WEB_FONT_DIR}/characters.txt
          --layout-features=* --output-file=${WEB_FONT}
  DEPENDS ${WEB_TEXT_SOURCES} ${CMAKE_SOURCE_DIR}/scripts/web/font_characters.py ${NATIVE_FONT}
  COMMENT "Font subset for the page"
  VERBATIM)
add_custom_target(stairwise_web_font DEPENDS ${WEB_FONT})
add_dependencies(stairwise stairwise_web_font)

set(WEB_LINK_OPTIONS
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=4MB -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  # A self-built SDL2 calls these from its JavaScript; nothing else pulls them in.
  # (the list is in a file: a '$' survives no quoting through CMake, Ninja and the shell).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library_functions.json"
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,ccall,addRunDependency,removeRunDependency
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/ModsConfig@/assets/ModsConfig"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/Scenes@/assets/Scenes"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/advert.settings.json@/assets/advert.settings.json"
  "SHELL:--preload-file ${STAIRWISE_GENERATED_ASSET_ROOT}/Sprites@/assets-generated/Sprites"
  "SHELL:--preload-file ${STAIRWISE_GENERATED_ASSET_ROOT}/Audio@/assets-generated/Audio"
  "SHELL:--preload-file ${WEB_FONT}@${NATIVE_FONT}")
target_link_options(stairwise PRIVATE ${WEB_LINK_OPTIONS})
# The packed files are read at the link: relink when they change.
file(GLOB_RECURSE WEB_PACKED_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/ModsConfig/* ${CMAKE_SOURCE_DIR}/assets/Scenes/*)
set_property(TARGET stairwise APPEND PROPERTY LINK_DEPENDS
  ${WEB_PACKED_SOURCES} ${WEB_FONT} ${STAIRWISE_GENERATED_ASSET_ROOT}/sprites.stamp
  ${STAIRWISE_GENERATED_ASSET_ROOT}/sounds.stamp)

# The site: the page's own files, the game, and a service worker that caches them by content.
file(GLOB WEB_PAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
add_custom_target(stairwise_web_site ALL
  COMMAND ${STAIRWISE_NODE} ${CMAKE_SOURCE_DIR}/scripts/web/make_site.js
          --page ${CMAKE_SOURCE_DIR}/web/page --game $<TARGET_FILE_DIR:stairwise> --out ${STAIRWISE_WEB_SITE}
          --rsvg ${STAIRWISE_RSVG_CONVERT} --font-characters ${WEB_FONT_DIR}/characters.txt
  DEPENDS stairwise ${WEB_PAGE_SOURCES} ${CMAKE_SOURCE_DIR}/scripts/web/make_site.js
  COMMENT "The page in ${STAIRWISE_WEB_SITE}"
  VERBATIM)

# The C++20 library calls the game makes, answered by libc++ 13 and the shims, for node: the
# native test build compares its answers with the native library's (web.libcxx13_shims).
add_executable(stairwise_compat_cases ${CMAKE_CURRENT_LIST_DIR}/compat/compat_cases.cpp)
target_link_options(stairwise_compat_cases PRIVATE -sENVIRONMENT=node)
