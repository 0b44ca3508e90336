# The track replay screen over the map base, with its media worker thread.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TrackReplayScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackReplayScreen.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/TrackReplayScreenTest.cpp)
  # The media model's cases run over the media tests' fake program; without it they are skipped.
  if(TARGET cvnFakeMediaProgram)
    set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/tests/TrackReplayScreenTest.cpp TARGET_DIRECTORY cvnWaypointScreensTests
      APPEND PROPERTY COMPILE_DEFINITIONS FAKE_MEDIA_PROGRAM="$<TARGET_FILE:cvnFakeMediaProgram>")
    add_dependencies(cvnWaypointScreensTests cvnFakeMediaProgram)
  else()
    set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/tests/TrackReplayScreenTest.cpp TARGET_DIRECTORY cvnWaypointScreensTests
      APPEND PROPERTY COMPILE_DEFINITIONS FAKE_MEDIA_PROGRAM="")
  endif()
endif()
