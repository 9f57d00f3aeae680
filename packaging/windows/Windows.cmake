# The program's folder on Windows, as the install rules lay it out: the program, whatever is
# installed beside it, and the licence. cpack makes an installer of it (NSIS, with the script
# beside this file) and a portable zip of the same files.
# The target's file name, which the installer's script needs before any target is built.
set(program ${QUORVEL_EXECUTABLE}${CMAKE_EXECUTABLE_SUFFIX})
install(TARGETS ${QUORVEL_EXECUTABLE} RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR NSIS ZIP)
# The program is linked without its symbols already; strip would only stamp a new time into its
# header, and make each package's program differ from the build's.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${QUORVEL_PRODUCT_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${PROJECT_NAME})
set(CPACK_NSIS_DISPLAY_NAME ${QUORVEL_PRODUCT_NAME})
set(CPACK_NSIS_PACKAGE_NAME ${QUORVEL_PRODUCT_NAME})
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_QUORVEL_PROGRAM ${program})
set(CPACK_QUORVEL_ICON ${PROJECT_SOURCE_DIR}/resources/MAINICON.ico)
set(CPACK_QUORVEL_COPYRIGHT ${QUORVEL_COPYRIGHT})
set(CPACK_QUORVEL_VERSION_4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
# cpack takes NSIS.template.in from here in place of its own.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/windows/InstallerFiles.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/windows/SortedZip.cmake)
