# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in the build folder makes kelvane_VERSION_ARCH.deb with both
# programs, their command-line tools and their desktop files.
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR "Kelvane Software")
set(CPACK_PACKAGE_CONTACT "Kelvane Software <support@kelvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find email addresses in files and clean address lists")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvane (mailscan) walks folders, single files and the web browsers' caches, cuts every "
    "email address out of the text, filters and dedupes them, and exports the list. Kelsieve "
    "(listsift) cleans address-list files and subtracts one list from another. mailscan-cli "
    "and listsift-cli run the same engines without a window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian wants the licence terms (DEP-5) under the package's own name, which
# CMAKE_INSTALL_DOCDIR would spell after the project: share/doc/Kelvane.
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvane)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows draw their text in DejaVu Sans; dpkg-shlibdeps adds the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# HELP and the web links open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)

include(CPack)
