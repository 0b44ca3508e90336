# The route list flow, with its calls into the map, import and export flows in a file of their own.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RouteListFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteListFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RouteListFlowLinks.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteListFlowLinks.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/RouteListFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/RouteListFlowDoubles.h ${CMAKE_CURRENT_LIST_DIR}/tests/RouteListFlowDoubles.cpp)
endif()
