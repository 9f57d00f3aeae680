# The files Debian's policy asks of every package in its doc directory: the licence as a
# machine-readable copyright file, and the changelog. The package is native (its version has no
# Debian revision), so the changelog goes by the name changelog.gz.

# A licence text in the copyright file is indented by one space, and a blank line is a lone ".".
string(REGEX REPLACE "\n\n" "\n.\n" text "${QUORVEL_LICENSE_TERMS}")
string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " text "${text}")
set(QUORVEL_LICENSE_TEXT " ${text}")

set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
configure_file(debian/copyright.in copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${doc})

configure_file(debian/changelog.in changelog @ONLY)
quorvel_gzip(changelog)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${doc})
