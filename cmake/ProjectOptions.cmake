# SPDX-License-Identifier: GPL-3.0-or-later
# Everything every target of the project shares: language level, warnings,
# Qt's safety defines, the hardening flags and the optional sanitizers.
add_library(kel_common INTERFACE)
target_compile_features(kel_common INTERFACE cxx_std_20)
target_compile_options(kel_common INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(kel_common INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  _FILE_OFFSET_BITS=64)
if(WARNINGS_AS_ERRORS)
  target_compile_options(kel_common INTERFACE -Werror)
endif()
if(ENABLE_SANITIZERS)
  target_compile_options(kel_common INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kel_common INTERFACE -fsanitize=address,undefined)
endif()

# The program version for every target, from project(VERSION) only.
configure_file(${CMAKE_CURRENT_LIST_DIR}/KelVersion.h.in ${CMAKE_BINARY_DIR}/generated/KelVersion.h @ONLY)
target_include_directories(kel_common INTERFACE ${CMAKE_BINARY_DIR}/generated)

# Debian's hardening flags (dpkg-buildflags with hardening=+all) in every
# build, not only the package's: fortified libc calls where the code is
# optimised, stack protector, control-flow protection, a read-only GOT bound
# at start, position-independent executables.
target_compile_options(kel_common INTERFACE
  -fstack-protector-strong -fcf-protection
  "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
target_link_options(kel_common INTERFACE -Wl,-z,relro -Wl,-z,now)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
