# Run by cpack after it makes each package: the zip is written again with its files in sorted
# order, where cpack's go in the order the file system lists them. Their times are all
# SOURCE_DATE_EPOCH's, which the archive writer reads from the environment; a zip entry's time is
# local time, so it is written in UTC.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()

get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE ${top} ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- ${members}
        WORKING_DIRECTORY ${top}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
