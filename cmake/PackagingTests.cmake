# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of what gets installed: the .deb built, unpacked, run and validated,
# and the committed PNG icons drawn from their SVGs.
add_test(NAME package_deb
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-package.sh ${PROJECT_BINARY_DIR})
add_test(NAME icons_drawn_from_svg COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/make-icons.sh --check)
# cpack runs the whole install step; no other test needs to wait for it.
set_tests_properties(package_deb PROPERTIES TIMEOUT 300)
