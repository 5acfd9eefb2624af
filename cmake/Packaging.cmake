# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in the build folder makes kelvane_VERSION_ARCH.deb with both
# programs, their command-line tools and their desktop files.
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR "Kelvane Software")
set(CPACK_PACKAGE_CONTACT "Kelvane Software <support@kelvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find email addresses in files and clean address lists")
# Lines under 80 characters: dpkg shows the description as it is written.
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvane (mailscan) walks folders, single files and the web browsers' caches,\n"
    "cuts every email address out of the text, filters and dedupes them, and\n"
    "exports the list. Kelsieve (listsift) cleans address-list files and subtracts\n"
    "one list from another. mailscan-cli and listsift-cli run the same engines\n"
    "without a window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian wants the licence terms (DEP-5) under the package's own name, which
# CMAKE_INSTALL_DOCDIR would spell after the project: share/doc/Kelvane.
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvane)
# A native package's changelog, in Debian's format and gzipped as policy asks.
execute_process(COMMAND date -R -u -d "${KEL_RELEASE_DATE}" OUTPUT_VARIABLE KEL_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${CMAKE_BINARY_DIR}/package/changelog
               @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
                   COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/package/changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/package/changelog VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvane)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/kelvane.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelvane)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows draw their text in DejaVu Sans; the known top-level domains
# come from the system's public suffix list; dpkg-shlibdeps adds the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, publicsuffix")
# HELP and the web links open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")

include(CPack)
