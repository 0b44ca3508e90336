# The track list flow and the track details flow, with their calls into the map, import and
# export flows.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TrackFlowLinks.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackFlowLinks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackDetailsFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackDetailsFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackListFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackListFlowMngr.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/TrackListFlowTest.cpp)
endif()
