# Precompiled headers: the standard library, Qt and GoogleTest headers that most of our files
# include take most of their compile time, so they are parsed once per kind of target instead of
# once per file. A kind is what the compiler needs to match for a precompiled header to be used:
# a test's flags (-O1 and an executable's -fPIE) or a library's, and the Qt modules the target
# sees. Each kind has one holder target that builds the header; every library and test program
# of ours reuses the holder of its kind (cvn_use_precompiled_headers, called once every target
# exists). A header the compiler cannot use is a warning, an error with CVN_WERROR.

option(CVN_PCH "Precompiled headers for the standard library, Qt and GoogleTest" ON)

set(CVN_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <limits> <map> <memory> <mutex> <optional> <set> <string> <string_view> <thread>
  <unordered_map> <utility> <vector>)
set(CVN_PCH_TEST <gtest/gtest.h> <gmock/gmock.h> <filesystem> <fstream> <random> <sstream>)
set(CVN_PCH_QT_CORE
  <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QFile> <QHash> <QList> <QMap> <QMetaObject>
  <QMetaType> <QObject> <QPointer> <QSharedPointer> <QString> <QStringList> <QTimer> <QVariant>
  <QVector>)
set(CVN_PCH_QT_GUI
  <QColor> <QFont> <QFontMetrics> <QImage> <QKeyEvent> <QMouseEvent> <QPainter> <QPalette> <QPixmap>)
# Not QApplication (nor QGuiApplication): each redefines qApp as a cast to its own class, which a
# file of a plain QCoreApplication program must not get.
set(CVN_PCH_QT_WIDGETS <QAbstractButton> <QBoxLayout> <QLabel> <QScrollBar> <QWidget>)

# GCC 12 reports its own false array bounds inside the standard library's inlined code once the
# headers come from a precompiled header (they are not taken as system headers there).
add_library(cvn_pch_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(cvn_pch_warnings INTERFACE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
endif()

# The highest Qt module a target compiles against (none, core, gui, widgets), from its link
# libraries and theirs; engineOut: whether the map engine's test writers are among them.
function(_cvn_pch_qt_level target out engineOut)
  set(engine FALSE)
  set(level 0)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL "cvnMapTesting")
      set(engine TRUE)
    endif()
    if(current STREQUAL "Qt6::Widgets")
      set(level 3)
    elseif(current STREQUAL "Qt6::Gui" AND level LESS 2)
      set(level 2)
    elseif(current STREQUAL "Qt6::Core" AND level LESS 1)
      set(level 1)
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
        list(APPEND pending ${CMAKE_MATCH_1})
      elseif(NOT link MATCHES "\\$<")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(names none core gui widgets)
  list(GET names ${level} name)
  set(${out} ${name} PARENT_SCOPE)
  set(${engineOut} ${engine} PARENT_SCOPE)
endfunction()

# The holder of one kind (role lib or test, a Qt level), made the first time it is asked for.
function(_cvn_pch_holder role qt qtHeaders out)
  set(name cvn_pch_${role}_${qt})
  if(NOT qtHeaders)
    set(name ${name}_plain)
  endif()
  set(${out} ${name} PARENT_SCOPE)
  if(TARGET ${name})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the precompiled header of its kind.\n")
  set(headers ${CVN_PCH_STD})
  if(role STREQUAL "test")
    # An executable, compiled as the test programs are; GoogleTest's main gives it one.
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    list(APPEND headers ${CVN_PCH_TEST})
  else()
    add_library(${name} STATIC ${source})
  endif()
  target_link_libraries(${name} PRIVATE cvn_warnings cvn_pch_warnings)
  set(qtHeaderList)
  if(qt STREQUAL "core")
    target_link_libraries(${name} PRIVATE Qt6::Core)
    set(qtHeaderList ${CVN_PCH_QT_CORE})
  elseif(qt STREQUAL "gui")
    target_link_libraries(${name} PRIVATE Qt6::Gui)
    set(qtHeaderList ${CVN_PCH_QT_CORE} ${CVN_PCH_QT_GUI})
  elseif(qt STREQUAL "widgets")
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
    set(qtHeaderList ${CVN_PCH_QT_CORE} ${CVN_PCH_QT_GUI} ${CVN_PCH_QT_WIDGETS})
  endif()
  if(qtHeaders)
    list(APPEND headers ${qtHeaderList})
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

function(_cvn_pch_targets_of dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _cvn_pch_targets_of(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every library and test program of ours the holder of its kind. A Qt target whose files
# reach the map engine's headers (members named "slots") takes the standard and test headers
# alone: every target over the map engine's test writers, and one that sets CVN_PCH_WITHOUT_QT. Benchmarks and the
# programs keep their own few files as they are.
function(cvn_use_precompiled_headers)
  if(NOT CVN_PCH)
    return()
  endif()
  # The subsystems find Qt in their own folders; the holders are made here.
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
  get_property(tests GLOBAL PROPERTY CVN_TEST_TARGETS)
  _cvn_pch_targets_of(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(target IN_LIST tests)
      set(role test)
    elseif(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      set(role lib)
    else()
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(sources ${target} SOURCES)
    if(own OR reused OR NOT sources OR target MATCHES "^cvn_pch_")
      continue()
    endif()
    # Only targets with C++ files of their own.
    set(cxx FALSE)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(cpp|cc|cxx)$")
        set(cxx TRUE)
        break()
      endif()
    endforeach()
    if(NOT cxx)
      continue()
    endif()
    # Qt's headers define "slots" and "signals" as macros: only code of Qt's own (moc'ed) sees
    # them first; other code gets the standard and test headers alone.
    # The Qt module still sets the flags (an executable that links Qt is built with -fPIC).
    _cvn_pch_qt_level(${target} qt engine)
    get_target_property(moc ${target} AUTOMOC)
    get_target_property(engineNames ${target} CVN_PCH_WITHOUT_QT)
    if(engineNames OR engine)
      set(moc OFF)
    endif()
    _cvn_pch_holder(${role} ${qt} "${moc}" holder)
    target_precompile_headers(${target} REUSE_FROM ${holder})
    target_link_libraries(${target} PRIVATE cvn_pch_warnings)
  endforeach()
endfunction()
