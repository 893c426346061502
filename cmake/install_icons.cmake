# Installs the pinned npm icon set into DEST_DIR with `npm ci`; a failure is one line, not an error.
file(MAKE_DIRECTORY ${DEST_DIR})
file(COPY ${SOURCE_DIR}/package.json ${SOURCE_DIR}/package-lock.json DESTINATION ${DEST_DIR})
set(result "npm not found")
if(NPM)
  execute_process(
    COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY ${DEST_DIR}
    RESULT_VARIABLE result
    OUTPUT_QUIET ERROR_QUIET
    TIMEOUT 180)
endif()
if(result EQUAL 0)
  file(WRITE ${DEST_DIR}/icons.stamp "installed\n")
else()
  message(NOTICE "sprites: could not install the emoji icon set with npm ci (${result}); drawing placeholder pictures instead")
  file(WRITE ${DEST_DIR}/icons.stamp "unavailable: ${result}\n")
endif()
