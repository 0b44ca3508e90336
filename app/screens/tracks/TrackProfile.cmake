# The track's profile page and full profile screen over one content manager, and the
# dashboard's profile flow.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProfileMarkKeys.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackVPContentMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackVPContentMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackVPScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackVPScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerticalProfileTrackScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/VerticalProfileTrackScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerticalProfileFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/VerticalProfileFlowMngr.cpp)
if(CVN_BUILD_TESTS)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/TrackProfileTest.cpp)
endif()
