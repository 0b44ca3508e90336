# The route details flow with its entry functions, its point editing, and the map and waypoint
# area calls it makes.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RouteDetailsFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteDetailsFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoutePointEditing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoutePointSources.h
  ${CMAKE_CURRENT_LIST_DIR}/RoutePointSources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RouteDetailsMapLinks.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteDetailsMapLinks.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/RouteDetailsFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/RouteFlowDoubles.h ${CMAKE_CURRENT_LIST_DIR}/tests/RouteFlowDoubles.cpp)
endif()
