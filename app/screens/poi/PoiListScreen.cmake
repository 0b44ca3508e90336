# The list screen with its row, the region info screen and the list-row text helpers.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/POIListItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIListItem.h
  ${CMAKE_CURRENT_LIST_DIR}/POIListScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIListScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/POIRegionInfoScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIRegionInfoScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/PoiRowTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoiRowTexts.h)

if(CVN_BUILD_TESTS)
  target_sources(cvnPoiScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/PoiListScreenFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/POIListScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/POIRegionInfoTest.cpp)
endif()
