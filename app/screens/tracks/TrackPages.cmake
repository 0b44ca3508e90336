# The pages of one track: the page base, the details, description, options and area pages, the
# data-field page with its statistics panel, and the media page.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TrackPageBase.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackPageBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackDetailPages.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackDetailPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackDDEScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackDDEScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackMediaScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/TrackMediaScreen.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/TrackOwnerDouble.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/TrackPagesTest.cpp)
endif()
