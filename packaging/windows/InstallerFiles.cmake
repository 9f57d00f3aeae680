# Run by cpack once the files are in place and before it writes the installer's script: the
# commands that install and remove them, file by file in sorted order. cpack's own lists, and
# makensis reading a folder, go in the order the file system lists it, and the installer's bytes
# follow that order.
if(NOT CPACK_GENERATOR STREQUAL "NSIS")
    return()
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
file(GLOB_RECURSE directories LIST_DIRECTORIES true RELATIVE ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
list(REMOVE_ITEM directories ${files})

set(install "")
set(delete "")
set(folder "")
foreach(file IN LISTS files)
    string(REPLACE "/" "\\" name "${file}")
    get_filename_component(parent "${file}" DIRECTORY)
    if(NOT parent STREQUAL folder)
        set(place "")
        if(NOT parent STREQUAL "")
            string(REPLACE "/" "\\" place "\\${parent}")
        endif()
        list(APPEND install "SetOutPath \"$INSTDIR${place}\"")
        set(folder "${parent}")
    endif()
    list(APPEND install "File \"\${INST_DIR}\\${name}\"")
    list(APPEND delete "Delete \"$INSTDIR\\${name}\"")
endforeach()
# The shortcut made after them takes the output folder for its working folder.
if(NOT folder STREQUAL "")
    list(APPEND install "SetOutPath \"$INSTDIR\"")
endif()

# Inner folders before the folders that hold them.
set(remove "")
list(REVERSE directories)
foreach(directory IN LISTS directories)
    string(REPLACE "/" "\\" name "${directory}")
    list(APPEND remove "RMDir \"$INSTDIR\\${name}\"")
endforeach()

# One command a line, at the template's indentation.
list(JOIN install "\n    " CPACK_QUORVEL_INSTALL_FILES)
list(JOIN delete "\n    " CPACK_QUORVEL_DELETE_FILES)
list(JOIN remove "\n    " CPACK_QUORVEL_DELETE_DIRECTORIES)
