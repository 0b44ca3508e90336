# The benchmark of the place list's full row formatter against the fast one over one page of
# map places with real position information.
if(CVN_BUILD_BENCH)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(cvnPoiRowFormatterBench ${PROJECT_SOURCE_DIR}/bench/PoiRowFormatterBench.cpp)
    target_include_directories(cvnPoiRowFormatterBench PRIVATE ${PROJECT_SOURCE_DIR}/bench/common)
    target_link_libraries(cvnPoiRowFormatterBench PRIVATE cvnPlaceSearch benchmark::benchmark cvn_warnings)
  endif()
endif()
