# The keyboard address search's engine and fields over the destination search.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AddressSearchEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AddressMapAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AddressSearchFields.cpp)
# Reaches the map engine's headers, whose members named "slots" Qt's macro would take over.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/AddressSearchEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AddressMapAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AddressSearchFields.cpp
  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

if(CVN_BUILD_TESTS OR CVN_BUILD_BENCH)
  # The map sets, bus records and city and street lists that the address search's tests and
  # benchmark set up (link it; do not list its source again).
  cvn_add_library(cvnAddressSearchTesting STATIC ${CMAKE_CURRENT_LIST_DIR}/testing/FakeAddressData.cpp)
  target_include_directories(cvnAddressSearchTesting PUBLIC ${CMAKE_CURRENT_LIST_DIR}/testing)
  target_link_libraries(cvnAddressSearchTesting PUBLIC cvnPlaceSearch)
endif()

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/AddressSearchEngineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/AddressRoadLookupTest.cpp)
  target_link_libraries(cvnPlaceSearchTests PRIVATE cvnAddressSearchTesting)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tests/AddressSearchEngineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/AddressRoadLookupTest.cpp
    TARGET_DIRECTORY cvnPlaceSearchTests PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endif()

if(CVN_BUILD_BENCH)
  # One key of the city field over 10,000 cities against a fresh search of the same prefix.
  find_package(benchmark REQUIRED)
  add_executable(cvnAddressSearchBench ${PROJECT_SOURCE_DIR}/bench/AddressSearchBench.cpp)
  target_include_directories(cvnAddressSearchBench PRIVATE ${PROJECT_SOURCE_DIR}/bench/common)
  target_link_libraries(cvnAddressSearchBench PRIVATE cvnHeap cvnAddressSearchTesting benchmark::benchmark
    cvn_warnings)
endif()
