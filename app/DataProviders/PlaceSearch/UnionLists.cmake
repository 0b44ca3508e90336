# The union place list, the query registries with the root's extra sources, and the union's
# benchmark against one child holding all places.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UnionPlaceList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QueryRegistries.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/UnionPlaceListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/QueryRegistriesTest.cpp)
endif()

if(CVN_BUILD_BENCH)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(cvnUnionPlaceListBench ${PROJECT_SOURCE_DIR}/bench/UnionPlaceListBench.cpp)
    target_include_directories(cvnUnionPlaceListBench PRIVATE ${PROJECT_SOURCE_DIR}/bench/common)
    target_link_libraries(cvnUnionPlaceListBench PRIVATE cvnPlaceSearch benchmark::benchmark cvn_warnings)
  endif()
endif()
