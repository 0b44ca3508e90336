# The pages of one waypoint that the details and creation flows show.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WptDataScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/WptDataScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WptLocationScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/WptLocationScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WptOptionsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/WptOptionsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WptPicturesScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/WptPicturesScreen.cpp)
if(CVN_BUILD_TESTS)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/WptPagesTest.cpp)
  # The common screens' settings stub.
  target_include_directories(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../common/tests)
endif()
