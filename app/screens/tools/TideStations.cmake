# The tide and current station screens, their graph overlays and what they read of the place
# search's station objects. The profiles come from the route manager's library.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StationObjectAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StationObjectAccess.h
  ${CMAKE_CURRENT_LIST_DIR}/StationGraphOverlays.cpp ${CMAKE_CURRENT_LIST_DIR}/StationGraphOverlays.h
  ${CMAKE_CURRENT_LIST_DIR}/TideStationScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/TideStationScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/NavCurrentsScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/NavCurrentsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/TideCurrentScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/TideCurrentScreen.h)
target_link_libraries(cvnCommonScreens PUBLIC cvnRouteManager)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/StationProfileDoubles.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/StationObjectDoubles.h ${CMAKE_CURRENT_LIST_DIR}/tests/TideStationScreensTest.cpp)
  # The doubles of the stations take a map object's defaults from the place search's library.
  target_link_libraries(cvnCommonScreensTests PRIVATE cvnPlaceSearch)
endif()
