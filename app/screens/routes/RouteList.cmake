# The route list and its row, the route points screen and its row.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RouteListItem.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteListItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RouteListScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteListScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoutePointsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/RoutePointsScreen.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/RouteListScreensTest.cpp)
endif()
