# SPDX-License-Identifier: GPL-3.0-or-later
# Adds each named subfolder that holds a CMakeLists.txt.
function(add_existing_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
