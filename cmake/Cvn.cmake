# Project-wide helpers: warnings for our own targets, the test wrapper and the fuzzer wrappers.

add_library(cvn_warnings INTERFACE)
target_compile_options(cvn_warnings INTERFACE -Wall -Wextra $<$<BOOL:${CVN_WERROR}>:-Werror>)

# cvn_add_library(<name> <STATIC|SHARED> sources...)
# A subsystem library with the project's warnings.
function(cvn_add_library name kind)
  add_library(${name} ${kind} ${ARGN})
  target_link_libraries(${name} PRIVATE cvn_warnings)
endfunction()

# The folders whose programs run threads of their own: their tests make the target
# cvn_threaded_tests, which the tsan build preset builds (and nothing else).
set(CVN_THREADED_FOLDERS
  heap platform components positioning routing userdata search shell
  app/DataProviders/PlaceSearch app/DataProviders/Shell app/screens/media app/Kestra2WinCE)
if(CVN_BUILD_TESTS)
  add_custom_target(cvn_threaded_tests)
endif()

# cvn_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [LOCK <resource>])
# One GoogleTest executable; every program links cvnHeap so that tests run on the pool.
# Labels mark every test of the program; no_tsan: it cannot run under ThreadSanitizer.
# LOCK: the program's tests (and its whole run) never run at the same time as each other or as
# other holders of the resource: for tests that use one of the system-wide named objects.
# Each test runs in its own process, and the program once more whole, in a shuffled order
# (gtest prints the seed), so that a test leaning on what an earlier one left behind fails.
function(cvn_add_test name)
  if(NOT CVN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "ONE_TEST" "LOCK;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_property(GLOBAL APPEND PROPERTY CVN_TEST_TARGETS ${name})
  target_link_libraries(${name} PRIVATE cvnHeap ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main cvn_warnings)
  # The code under test is built optimised in its libraries; the tests' own code needs less, and
  # at -O1 with line tables it compiles in about 60 % of the time.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
  # A threaded program's whole run also runs under ThreadSanitizer in CI (label "threaded"):
  # one process sees every test's threads, in half the time of each test on its own.
  set(whole_labels "whole;${T_LABELS}")
  if(NOT "no_tsan" IN_LIST T_LABELS)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(threaded IN LISTS CVN_THREADED_FOLDERS)
      if(folder MATCHES "^${threaded}(/|$)")
        list(APPEND whole_labels threaded)
        add_dependencies(cvn_threaded_tests ${name})
        break()
      endif()
    endforeach()
  endif()
  set(labels)
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  # ONE_TEST: the program holds a single test, which its whole run runs already; its discovered
  # entry (for running it by name) is labelled so that the presets leave it out.
  # (One label alone: the discovered tests' properties take no list.)
  if(T_ONE_TEST)
    set(labels LABELS one_test)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${labels} ${lock}
    DISCOVERY_TIMEOUT 60)
  # A whole run takes as long as all its tests together, under a minute for every program so
  # far: the preset's timeout (300 s, 600 s with sanitizers) holds it too, and a hang fails in
  # minutes, not at a longer limit. A program that nears it is split, or (TIMEOUT, seconds) one
  # that cannot be, whose time is that of the device it drives, has a limit of its own.
  set(timeout)
  if(T_TIMEOUT)
    set(timeout TIMEOUT ${T_TIMEOUT})
  endif()
  add_test(NAME ${name}.whole COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name}.whole PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    LABELS "${whole_labels}" ${lock} ${timeout})
endfunction()

# Fuzzers (CVN_FUZZ, preset "fuzz"): clang's libFuzzer with AddressSanitizer. Each one has its
# folder below build/fuzz/fuzzing/<name>/: seeds (written by a seed program), corpus (what
# the fuzzer finds) and the inputs that failed. CTest (label "fuzz") writes the seeds, then
# runs each fuzzer for CVN_FUZZ_SECONDS from them.
set(CVN_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzzing)
set(CVN_FUZZ_SECONDS 15)

# cvn_add_fuzz_seeds(<name> SOURCES ... FOR <fuzzer>...)
# A program that writes the seed corpora of the fuzzers, one folder each, in that order.
function(cvn_add_fuzz_seeds name)
  cmake_parse_arguments(S "" "" "SOURCES;FOR" ${ARGN})
  add_executable(${name} ${S_SOURCES})
  target_link_options(${name} PRIVATE -fsanitize=address)
  target_link_libraries(${name} PRIVATE cvnMapTesting cvn_warnings)
  add_dependencies(cvn_fuzzers ${name})
  set(folders)
  foreach(fuzzer IN LISTS S_FOR)
    list(APPEND folders ${CVN_FUZZ_DIR}/${fuzzer}/seeds)
  endforeach()
  add_test(NAME ${name} COMMAND ${name} ${folders})
  set_tests_properties(${name} PROPERTIES LABELS fuzz FIXTURES_SETUP ${name})
endfunction()

# cvn_add_fuzzer(<name> SOURCES ... SEEDS <seed program>)
function(cvn_add_fuzzer name)
  cmake_parse_arguments(F "" "SEEDS" "SOURCES" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(${name} PRIVATE cvnMapCore cvnMapTesting cvn_warnings)
  add_dependencies(cvn_fuzzers ${name})
  set(dir ${CVN_FUZZ_DIR}/${name})
  math(EXPR bound "${CVN_FUZZ_SECONDS} + 60")
  # -timeout: one input that takes seconds is a hang, not a slow run.
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${CVN_FUZZ_SECONDS} -timeout=10 -create_missing_dirs=1
      -artifact_prefix=${dir}/ ${dir}/corpus ${dir}/seeds)
  set_tests_properties(${name} PROPERTIES LABELS fuzz FIXTURES_REQUIRED ${F_SEEDS} TIMEOUT ${bound})
endfunction()

# cvn_add_screen_test(<name> LIBS ...)
# A program of screen tests on the widget tests' main, over the layouts library and its stand-in
# pictures (LAYOUT_KESTRA, CVN_PLUGIN_DIR, PICTURES), writing screenshots to
# SCREEN_SCREENSHOT_DIR; the folder's own headers on the include path. The caller finds
# Qt6::Test and adds the test files.
function(cvn_add_screen_test name)
  if(NOT CVN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(S "" "" "LIBS;LABELS" ${ARGN})
  cvn_add_test(${name}
    SOURCES $<TARGET_OBJECTS:cvnControlsTestMain>
    LIBS ${S_LIBS} cvnUICoreTesting cvnLayoutTesting cvnControlsTesting Qt6::Test
    LABELS ${S_LABELS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    LAYOUT_KESTRA="$<TARGET_FILE:LayoutKestra>"
    CVN_PLUGIN_DIR="${CMAKE_BINARY_DIR}/plugins"
    PICTURES="$<TARGET_PROPERTY:cvn_standin_pictures,CVN_RCC_FILE>"
    SCREEN_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots/screens")
  add_dependencies(${name} LayoutKestra cvnQtImages cvn_standin_pictures)
  # The screenshots' folder: a PNG saved into a missing one is silently not written.
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/screenshots/screens")
endfunction()

# cvn_write_program_version(<target> [VERSION a.b.c.d])
# Writes "<program file>.version" beside the program: its product version, which the shell reads
# for the programs it lists (the project's version unless given).
function(cvn_write_program_version target)
  cmake_parse_arguments(V "" "VERSION" "" ${ARGN})
  if(NOT V_VERSION)
    set(V_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
  endif()
  file(GENERATE OUTPUT "$<TARGET_FILE:${target}>.version" CONTENT "${V_VERSION}\n")
endfunction()

# For CI's sanitize run (scripts/test.sh): the target cvn_all_but_tests builds what "all" builds
# but the test programs, and test-programs.txt lists those, one a line, so that they are built,
# run and removed a batch at a time (under the sanitizers each is up to hundreds of MB, and all
# of them together would fill CI's disk). Called once, after every folder.
function(_cvn_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _cvn_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(cvn_add_test_batches)
  if(NOT CVN_BUILD_TESTS)
    return()
  endif()
  get_property(tests GLOBAL PROPERTY CVN_TEST_TARGETS)
  _cvn_targets_below(${CMAKE_SOURCE_DIR} targets)
  add_custom_target(cvn_all_but_tests)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    if(NOT target IN_LIST tests AND NOT excluded AND NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(cvn_all_but_tests ${target})
    endif()
  endforeach()
  list(JOIN tests "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/test-programs.txt "${text}\n")
endfunction()

# cvn_link_thread_hooks(): under ThreadSanitizer, every program of ours (tests, the programs they
# start, the build's own tools) links the Qt hook of platform/host; a definition in the program
# comes before Qt's own. Called once every target exists.
function(cvn_link_thread_hooks)
  if(NOT CVN_SANITIZE_THREAD)
    return()
  endif()
  _cvn_pch_targets_of(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE cvnQtThreadHooks)
    endif()
  endforeach()
endfunction()
