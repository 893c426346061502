# Pictures and sounds made at build time from the recipes in assets/art and assets/audio, into
# the build tree's own asset folder (searched after the shipped assets). Each step runs only when
# its inputs changed, and the generators themselves skip every output whose recipe is unchanged.
find_program(STAIRWISE_NODE NAMES node nodejs REQUIRED)
find_program(STAIRWISE_NPM NAMES npm)
find_program(STAIRWISE_RSVG_CONVERT NAMES rsvg-convert REQUIRED)
find_program(STAIRWISE_SOX NAMES sox REQUIRED)

set(STAIRWISE_GENERATED_ASSET_ROOT ${CMAKE_BINARY_DIR}/assets)
# One icon set for every build tree of the checkout (build/<preset>), installed once.
set(STAIRWISE_ICON_SET_DIR ${CMAKE_SOURCE_DIR}/build/icons CACHE PATH "Where npm installs the pinned icon set")
set(ART_TOOL ${CMAKE_SOURCE_DIR}/tools/art/render_sprites.js)
set(AUDIO_TOOL ${CMAKE_SOURCE_DIR}/tools/audio/make_sounds.js)

# The pinned emoji icon set, installed with `npm ci`. Without the network the sprite step says so
# in one line and draws our placeholder pictures instead of the icons.
add_custom_command(
  OUTPUT ${STAIRWISE_ICON_SET_DIR}/icons.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/tools/art -DDEST_DIR=${STAIRWISE_ICON_SET_DIR}
          -DNPM=${STAIRWISE_NPM} -P ${CMAKE_SOURCE_DIR}/cmake/install_icons.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/package.json ${CMAKE_SOURCE_DIR}/tools/art/package-lock.json
          ${CMAKE_SOURCE_DIR}/cmake/install_icons.cmake
  COMMENT "Installing the emoji icon set (npm ci)"
  VERBATIM)

file(GLOB_RECURSE ART_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.json ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
add_custom_command(
  OUTPUT ${STAIRWISE_GENERATED_ASSET_ROOT}/sprites.stamp
  COMMAND ${STAIRWISE_NODE} ${ART_TOOL} --recipes ${CMAKE_SOURCE_DIR}/assets/art --out ${STAIRWISE_GENERATED_ASSET_ROOT}
          --icons ${STAIRWISE_ICON_SET_DIR}/node_modules
          --icons-stamp ${STAIRWISE_ICON_SET_DIR}/icons.stamp --jobs 4
  COMMAND ${CMAKE_COMMAND} -E touch ${STAIRWISE_GENERATED_ASSET_ROOT}/sprites.stamp
  DEPENDS ${ART_RECIPES} ${ART_TOOL} ${CMAKE_SOURCE_DIR}/tools/generator_kit.js ${STAIRWISE_ICON_SET_DIR}/icons.stamp
  COMMENT "Rendering sprites from assets/art"
  VERBATIM)

file(GLOB_RECURSE AUDIO_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/audio/*.json)
add_custom_command(
  OUTPUT ${STAIRWISE_GENERATED_ASSET_ROOT}/sounds.stamp
  COMMAND ${STAIRWISE_NODE} ${AUDIO_TOOL} --recipes ${CMAKE_SOURCE_DIR}/assets/audio --out ${STAIRWISE_GENERATED_ASSET_ROOT} --jobs 4
  COMMAND ${CMAKE_COMMAND} -E touch ${STAIRWISE_GENERATED_ASSET_ROOT}/sounds.stamp
  DEPENDS ${AUDIO_RECIPES} ${AUDIO_TOOL} ${CMAKE_SOURCE_DIR}/tools/generator_kit.js
  COMMENT "Synthesising sounds from assets/audio"
  VERBATIM)

add_custom_target(stairwise_assets ALL
  DEPENDS ${STAIRWISE_GENERATED_ASSET_ROOT}/sprites.stamp ${STAIRWISE_GENERATED_ASSET_ROOT}/sounds.stamp)

# Every picture of the recipes in one PNG grid, at the size a phone board shows it, named below.
add_custom_target(contact_sheet
  COMMAND ${STAIRWISE_NODE} ${ART_TOOL} --recipes ${CMAKE_SOURCE_DIR}/assets/art --out ${STAIRWISE_GENERATED_ASSET_ROOT}
          --icons ${STAIRWISE_ICON_SET_DIR}/node_modules --sheet ${CMAKE_BINARY_DIR}/contact_sheet.png
  DEPENDS stairwise_assets
  COMMENT "Contact sheet of every sprite: ${CMAKE_BINARY_DIR}/contact_sheet.png"
  VERBATIM)

# The game finds the generated pictures and sounds after the shipped assets. They are part of the
# default build but no dependency of the game's target, so the C++ code compiles while npm and
# the generators run; `make play` names both targets.
target_compile_definitions(stairwise_app PUBLIC STAIRWISE_GENERATED_ASSET_ROOT="${STAIRWISE_GENERATED_ASSET_ROOT}")
