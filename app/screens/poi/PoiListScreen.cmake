# The list screen with its row and the region info screen (the row text helpers build with the
# tools rows that use them).
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/POIListItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIListItem.h
  ${CMAKE_CURRENT_LIST_DIR}/POIListScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIListScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/POIRegionInfoScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIRegionInfoScreen.h)

if(CVN_BUILD_TESTS)
  target_sources(cvnPoiScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/PoiListScreenFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/POIListScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/POIRegionInfoTest.cpp)
endif()
