# The go-to route point list: its flow and screen, moved here from the geocache screens library,
# whose flow test still checks the flow's signatures.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GotoRoutePtListFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/GotoRoutePtListFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GotoRoutePtListScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/GotoRoutePtListScreen.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/GotoRoutePtListFlowTest.cpp)
endif()
