# The pages of one route (overview, data fields, description, area, options, media), the route
# list's sort and search page, and the route's profile screen.
target_sources(cvnWaypointTrackRouteScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RouteDetailPages.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteDetailPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RouteVPScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/RouteVPScreen.cpp)
if(CVN_BUILD_TESTS AND TARGET cvnWaypointScreensTests)
  target_sources(cvnWaypointScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/RoutePagesTest.cpp)
  # The settings store on the bus behind the device-wide routing settings.
  target_link_libraries(cvnWaypointScreensTests PRIVATE cvnDataProvidersTesting)
endif()
