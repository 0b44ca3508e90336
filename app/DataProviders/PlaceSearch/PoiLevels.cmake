# The POI database levels, their rows and the category root over all sources, and the root's
# benchmark over 10 to 200 databases.
target_sources(cvnPlaceSearch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PoiDatabaseLevels.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/PoiDatabaseLevelsTest.cpp)
endif()

if(CVN_BUILD_BENCH)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(cvnPoiRootBench ${PROJECT_SOURCE_DIR}/bench/PoiRootBench.cpp)
    target_include_directories(cvnPoiRootBench PRIVATE ${PROJECT_SOURCE_DIR}/bench/common)
    target_link_libraries(cvnPoiRootBench PRIVATE cvnPlaceSearch benchmark::benchmark cvn_warnings)
  endif()
endif()
