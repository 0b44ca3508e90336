# The place list flows: browsing, selection for another flow and saving a search. A chosen place
# opens the details flow through the map screens' object links, hence the link below (the map
# screens do not link the place search, so no circle).
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/POIListFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIListFlowMngr.h)
target_link_libraries(cvnPlaceSearch PUBLIC cvnMapScreens)

if(CVN_BUILD_TESTS AND TARGET cvnPoiScreensTests)
  # Over the fake place engine and the scripted text entry.
  target_sources(cvnPoiScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/POIListFlowTest.cpp)
  target_link_libraries(cvnPoiScreensTests PRIVATE cvnPlaceSearchTesting)
endif()
