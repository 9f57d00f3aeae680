# Run by cpack after it makes the package: cpack gives each of the .deb's three members the mode
# its file got from the umask of the build; dpkg-deb writes 100644 for each, and so the package is
# the same whatever the umask. The mode is a field of the member's header in the ar archive, text
# padded with spaces, rewritten in place.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

set(header_size 60)
set(mode_offset 40)
set(size_offset 48)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    file(SIZE ${deb} end)
    file(READ ${deb} magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${deb} is no ar archive")
    endif()
    set(member 8)
    while(member LESS end)
        file(READ ${deb} header OFFSET ${member} LIMIT ${header_size})
        if(NOT header MATCHES "`\n$")
            message(FATAL_ERROR "${deb}: no member header at byte ${member}")
        endif()
        string(SUBSTRING "${header}" ${size_offset} 10 size)
        string(STRIP "${size}" size)
        math(EXPR field "${member} + ${mode_offset}")
        execute_process(
            COMMAND printf "%-8s" 100644
            COMMAND dd of=${deb} bs=1 seek=${field} conv=notrunc status=none
            COMMAND_ERROR_IS_FATAL ANY)
        # Each member's data starts on an even byte.
        math(EXPR member "${member} + ${header_size} + ${size} + ${size} % 2")
    endwhile()
endforeach()
