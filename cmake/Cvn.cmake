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
endfunction()
