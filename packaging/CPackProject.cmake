# Read by cpack before it makes each package. Where the environment gives no SOURCE_DATE_EPOCH,
# it is the time of the commit the package is made from, read now rather than when the build was
# configured, so that a build folder kept across commits still stamps the current one. cpack's
# archives and makensis take their times from it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
execute_process(COMMAND "${CPACK_QUORVEL_GIT}" -C "${CPACK_QUORVEL_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE error RESULT_VARIABLE status)
if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
else()
    message(WARNING "No SOURCE_DATE_EPOCH and no commit to take it from (${status} ${error}): the package holds the times of this build")
endif()
