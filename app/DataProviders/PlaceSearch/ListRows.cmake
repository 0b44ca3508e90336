# The list rows and their presentation, the merged result view with the item comparators, and
# the merge benchmark against std::merge.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ListRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MergedView.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/ListRowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/MergedViewTest.cpp)
  target_link_libraries(cvnPlaceSearchTests PRIVATE cvnDrawResourceWriter)
endif()

if(CVN_BUILD_BENCH)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(cvnMergedViewBench ${PROJECT_SOURCE_DIR}/bench/MergedViewBench.cpp)
    target_include_directories(cvnMergedViewBench PRIVATE ${PROJECT_SOURCE_DIR}/bench/common)
    target_link_libraries(cvnMergedViewBench PRIVATE cvnPlaceSearch benchmark::benchmark cvn_warnings)
  endif()
endif()
