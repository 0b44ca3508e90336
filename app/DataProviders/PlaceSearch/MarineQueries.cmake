# The marine chart objects as list items with their description, the marine group and object
# queries over a map's marine source, and the search-type descriptors with their registries.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MarineObjectItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarineQueries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchTypeDescriptors.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/MarineFakes.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/MarineQueriesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/SearchTypeDescriptorsTest.cpp)
endif()

# The tide and current stations of the open maps' charts as the marine source.
target_sources(cvnPlaceSearch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ChartStations.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/ChartStationsTest.cpp)
endif()
