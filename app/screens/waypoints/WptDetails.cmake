# The waypoint details flow, the creation flow and its choice screen, and the waypoint flow's
# creation steps.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WptDetailsFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/WptDetailsFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CreateWptFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/CreateWptFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WptCreateScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/WptCreateScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WptFlowCreation.cpp)
if(CVN_BUILD_TESTS)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/WptDetailsFlowTest.cpp)
endif()
