# The search-nearby screens and the flow's links over them. The flow lives in the place-search
# library, which does not link this one; the rows come from the geocache and place screens.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SearchNearbyScreens.h
  ${CMAKE_CURRENT_LIST_DIR}/SearchNearbyScreens.cpp)
target_link_libraries(cvnWaypointTrackRouteScreens PUBLIC cvnPlaceSearch cvnGeocacheScreens)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/SearchNearbyScreensTest.cpp)
  target_include_directories(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests)
  target_link_libraries(cvnWaypointScreensTests PRIVATE cvnGeocacheScreensTesting)
endif()
