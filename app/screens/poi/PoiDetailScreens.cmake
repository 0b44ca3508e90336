# The category list screen and the detail, description, DDE and location pages.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/POICategoryListScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POICategoryListScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/POIDetailScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIDetailScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/POIDescriptionScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIDescriptionScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/POIDDEScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIDDEScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/POILocationScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POILocationScreen.h)

if(CVN_BUILD_TESTS)
  # The recording POI flow the screens' tests share, and the common screens' settings fakes.
  target_sources(cvnPoiScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/PoiFlowFake.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/POIDetailScreensTest.cpp)
  target_include_directories(cvnPoiScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../common/tests)
endif()
