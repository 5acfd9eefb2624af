# SPDX-License-Identifier: GPL-3.0-or-later
# One precompiled header for the window code: the Qt Widgets and standard
# headers that nearly every Qt source includes. It is compiled once, in a
# target of its own, and every target that links Qt Widgets (directly or
# through the project's libraries) reuses it.
# kel_use_qt_pch(DIR) applies it to the targets of DIR and its subfolders;
# it does nothing when KEL_PRECOMPILED_HEADERS is off.
if(NOT KEL_PRECOMPILED_HEADERS)
  function(kel_use_qt_pch)
  endfunction()
  return()
endif()

set(kel_pch_anchor ${CMAKE_CURRENT_BINARY_DIR}/kel_qt_pch.cpp)
file(CONFIGURE OUTPUT ${kel_pch_anchor} CONTENT "// Owns the precompiled Qt header.\n")
add_library(kel_qt_pch OBJECT ${kel_pch_anchor})
set_target_properties(kel_qt_pch PROPERTIES AUTOMOC OFF)
target_link_libraries(kel_qt_pch PRIVATE Qt6::Widgets kel_common)
target_precompile_headers(kel_qt_pch PRIVATE
  <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QListView>
  <QtWidgets/QLineEdit> <QtWidgets/QBoxLayout> <QtGui/QPainter> <QtGui/QPainterPath>
  <QtGui/QMouseEvent> <QtGui/QKeyEvent> <QtCore/QAbstractListModel> <QtCore/QTimer>
  <QtCore/QString> <QtCore/QStringList> <QtCore/QUrl> <QtCore/QFile> <QtCore/QDir>
  <QtCore/QFileInfo>
  <algorithm> <array> <functional> <memory> <optional> <string> <string_view> <vector>)

# True in OUT when TARGET links Qt6::Widgets, directly or through the
# project's own libraries. Answers are kept per target.
function(kel_links_qt_widgets target out)
  get_property(known GLOBAL PROPERTY kel_links_qt_${target} SET)
  if(NOT known)
    set_property(GLOBAL PROPERTY kel_links_qt_${target} FALSE) # guards cycles
    set(links)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      set(found FALSE)
      if(link STREQUAL "Qt6::Widgets")
        set(found TRUE)
      elseif(TARGET ${link})
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported)
          kel_links_qt_widgets(${link} found)
        endif()
      endif()
      if(found)
        set_property(GLOBAL PROPERTY kel_links_qt_${target} TRUE)
        break()
      endif()
    endforeach()
  endif()
  get_property(answer GLOBAL PROPERTY kel_links_qt_${target})
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

function(kel_use_qt_pch dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(target STREQUAL "kel_qt_pch" OR NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    kel_links_qt_widgets(${target} uses_qt)
    if(uses_qt)
      target_precompile_headers(${target} REUSE_FROM kel_qt_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    kel_use_qt_pch(${subdir})
  endforeach()
endfunction()
