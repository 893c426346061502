# Installs the pinned npm icon set into DEST_DIR with `npm ci`, once for every build tree of the
# checkout. The outcome goes to DEST_DIR/icons.stamp ("installed" or "unavailable: why"), with the
# lock file's hash; the sprite step reads it and says in one line when it draws placeholders.
# npm's own output is kept in DEST_DIR/npm.log.
file(MAKE_DIRECTORY ${DEST_DIR})
# Build trees made at the same time wait for one another here instead of running npm twice.
file(LOCK ${DEST_DIR}/install.lock GUARD PROCESS TIMEOUT 300)
file(SHA1 ${SOURCE_DIR}/package-lock.json lock_hash)
set(stamp ${DEST_DIR}/icons.stamp)
if(EXISTS ${stamp})
  file(READ ${stamp} previous)
  if(previous MATCHES "lock ${lock_hash}")
    file(TOUCH ${stamp})  # newer than what asked for this run, so the build asks no more
    return()
  endif()
endif()

file(COPY ${SOURCE_DIR}/package.json ${SOURCE_DIR}/package-lock.json DESTINATION ${DEST_DIR})
set(result "npm not found")
if(NPM)
  # The lock file pins every byte, so a cached copy is as good as a fresh one; without the
  # network npm gives up at once instead of retrying for a minute.
  execute_process(
    COMMAND ${NPM} ci --no-audit --no-fund --loglevel=error --prefer-offline --fetch-retries=0
            --fetch-timeout=15000
    WORKING_DIRECTORY ${DEST_DIR}
    RESULT_VARIABLE result
    OUTPUT_FILE ${DEST_DIR}/npm.log
    ERROR_FILE ${DEST_DIR}/npm.log
    TIMEOUT 120)
  if(NOT result EQUAL 0)
    set(result "npm ci failed (${result}), see ${DEST_DIR}/npm.log")
  endif()
endif()
if(result EQUAL 0)
  file(WRITE ${stamp} "installed\nlock ${lock_hash}\n")
else()
  file(WRITE ${stamp} "unavailable: ${result}\nlock ${lock_hash}\n")
endif()
