# Project-wide helpers: warnings for our own targets and the test wrapper.

add_library(cvn_warnings INTERFACE)
target_compile_options(cvn_warnings INTERFACE -Wall -Wextra $<$<BOOL:${CVN_WERROR}>:-Werror>)

# cvn_add_library(<name> <STATIC|SHARED> sources...)
# A subsystem library with the project's warnings.
function(cvn_add_library name kind)
  add_library(${name} ${kind} ${ARGN})
  target_link_libraries(${name} PRIVATE cvn_warnings)
endfunction()

# cvn_add_test(<name> SOURCES ... [LIBS ...])
# One GoogleTest executable; every program links cvnHeap so that tests run on the pool.
# Each test runs in its own process, and the program once more whole, in a shuffled order
# (gtest prints the seed), so that a test leaning on what an earlier one left behind fails.
function(cvn_add_test name)
  if(NOT CVN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE cvnHeap ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main cvn_warnings)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
  # A whole run takes as long as all its tests together, under a minute for every program so
  # far: the preset's timeout (300 s, 600 s with sanitizers) holds it too, and a hang fails in
  # minutes, not at a longer limit. A program that nears it is split.
  add_test(NAME ${name}.whole COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name}.whole PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    LABELS whole)
endfunction()
