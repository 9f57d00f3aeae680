# The names the program is known by outside its code, each written here once: the .rc script,
# the desktop entry and the metainfo are configured with them, and the scripts that check or
# drive the program are given them (quorvel_give_names_here, names.sh).

# The desktop entry, the AppStream metadata and the icons are named after the application id, and
# the program gives it to the desktop as its own (the Wayland app id): the desktop matches the
# running window to its entry and icon only when the two are the same string.
set(QUORVEL_APP_ID io.github.quorvel.QuorvelIDE)
set(QUORVEL_PRODUCT_NAME "Quorvel IDE")
# The executable's file name (without .exe) and the CMake target that builds it.
set(QUORVEL_EXECUTABLE Quorvel_IDE_1_0)
set(QUORVEL_PACKAGE quorvel-ide)
# Who makes it, as the packages and the executable's version information name them, and the
# copyright holder and the licence's text as LICENSE has them: its copyright line, and the text
# after that line.
set(QUORVEL_VENDOR "The Quorvel IDE developers")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n+(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\" before its text")
endif()
set(QUORVEL_COPYRIGHT ${CMAKE_MATCH_1})
set(QUORVEL_LICENSE_TERMS ${CMAKE_MATCH_2})

# The application's title, which is also its X window class: the executable's name with all but
# the first letter lower-cased, as the platform makes it (DefaultTitle).
string(SUBSTRING ${QUORVEL_EXECUTABLE} 0 1 first)
string(SUBSTRING ${QUORVEL_EXECUTABLE} 1 -1 rest)
string(TOLOWER "${rest}" rest)
set(QUORVEL_TITLE ${first}${rest})

# The main window's caption, as its layout gives it.
set(QUORVEL_LAYOUT ${PROJECT_SOURCE_DIR}/resources/TFORM1.layout)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVEL_LAYOUT})
file(STRINGS ${QUORVEL_LAYOUT} caption REGEX "^  Caption = '[^']*'$" LIMIT_COUNT 1)
string(REGEX REPLACE "^  Caption = '([^']*)'$" "\\1" QUORVEL_CAPTION "${caption}")
if(NOT QUORVEL_CAPTION)
    message(FATAL_ERROR "${QUORVEL_LAYOUT} gives the form no Caption")
endif()

set(quorvel_script_names
    "QUORVEL_APP_ID=${QUORVEL_APP_ID}"
    "QUORVEL_CAPTION=${QUORVEL_CAPTION}"
    "QUORVEL_EXECUTABLE=${QUORVEL_EXECUTABLE}"
    "QUORVEL_PACKAGE=${QUORVEL_PACKAGE}"
    "QUORVEL_PRODUCT_NAME=${QUORVEL_PRODUCT_NAME}"
    "QUORVEL_TITLE=${QUORVEL_TITLE}"
    "QUORVEL_VERSION=${PROJECT_VERSION}")

# quorvel_give_names_here(): the scripts that the tests of the calling folder run find the names
# in their environment, whenever the test is added to the folder.
function(quorvel_give_names_here)
    cmake_language(DEFER CALL quorvel_give_names_to_tests)
endfunction()

function(quorvel_give_names_to_tests)
    get_directory_property(tests TESTS)
    foreach(test ${tests})
        foreach(pair ${quorvel_script_names})
            string(REPLACE "=" "=set:" modification "${pair}")
            set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "${modification}")
        endforeach()
    endforeach()
endfunction()

# The same for scripts started by hand (tools/run.sh, bench/run.sh), which source it.
set(content "# Written by cmake/QuorvelNames.cmake.\n")
foreach(pair ${quorvel_script_names})
    string(REGEX REPLACE "^([A-Z_]+)=(.*)$" "export \\1='\\2'\n" line "${pair}")
    string(APPEND content "${line}")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/names.sh CONTENT "${content}" @ONLY)
