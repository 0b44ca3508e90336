# The tide and current station screens, their graph overlays and the place search's objects
# they show. The profiles come from the route manager's library.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PlaceSearchObjects.h
  ${CMAKE_CURRENT_LIST_DIR}/StationGraphOverlays.cpp ${CMAKE_CURRENT_LIST_DIR}/StationGraphOverlays.h
  ${CMAKE_CURRENT_LIST_DIR}/TideStationScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/TideStationScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/NavCurrentsScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/NavCurrentsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/TideCurrentScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/TideCurrentScreen.h)
target_link_libraries(cvnCommonScreens PUBLIC cvnRouteManager)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/StationProfileDoubles.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/TideStationScreensTest.cpp)
endif()
