# The detail flow of one result on the map: its pages, GO, preview, save as waypoint.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/POIDetailFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIDetailFlowMngr.h)

if(CVN_BUILD_TESTS)
  # Over the recording flows and map entries of the screen areas, and the map screens' opener.
  target_sources(cvnPoiScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/POIDetailFlowTest.cpp)
  target_link_libraries(cvnPoiScreensTests PRIVATE cvnScreensTesting cvnMapScreens)
endif()
