# The area points flow and its screen, with the map's area preview in a file of its own.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AreaPointsFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/AreaPointsFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaPointsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/AreaPointsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaPointsMapLinks.h
  ${CMAKE_CURRENT_LIST_DIR}/AreaPointsMapLinks.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/AreaPointsFlowTest.cpp)
endif()
