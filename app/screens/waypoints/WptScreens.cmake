# The waypoint list and its row, the sort and filter screen.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WptListItem.h
  ${CMAKE_CURRENT_LIST_DIR}/WptListItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WptListScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/WptListScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WptSortByScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/WptSortByScreen.cpp)
if(CVN_BUILD_TESTS)
  target_sources(cvnWaypointScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/WptListScreensTest.cpp)
  target_include_directories(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests)
endif()
