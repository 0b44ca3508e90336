# The tide and current station flow and its day picker.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TideCurrentFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TideCurrentFlowMngr.h ${CMAKE_CURRENT_LIST_DIR}/TideCurrCalendarScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TideCurrCalendarScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/TideFlowTest.cpp)
endif()
# The station profiles are the route manager's.
target_link_libraries(cvnCommonScreens PUBLIC cvnRouteManager)
