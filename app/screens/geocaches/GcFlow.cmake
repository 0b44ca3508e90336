# The geocache flow: its members, entry points and navigation.
target_sources(cvnGeocacheScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GcFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GcFlowMngr.h)
if(CVN_BUILD_TESTS)
  # The store, saved search and card notice the flow's tests stand on.
  target_sources(cvnGeocacheScreensTesting PRIVATE ${CMAKE_CURRENT_LIST_DIR}/testing/GcFlowDoubles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/testing/GcFlowDoubles.h)
  target_link_libraries(cvnGeocacheScreensTesting PUBLIC cvnGeocacheScreens)
  target_sources(cvnGeocacheScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/GcFlowFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/GcFlowTest.cpp)
  # The go-to route point list flow, whose signatures the flow test checks, lives with the route screens.
  target_link_libraries(cvnGeocacheScreensTests PRIVATE cvnWaypointTrackRouteScreens)
  # The demo device's geocache file read by a real store, where the demo writers are built.
  if(TARGET cvnDemoRoot)
    target_link_libraries(cvnGeocacheScreensTests PRIVATE cvnDemoRoot cvnScreensTesting)
    target_compile_definitions(cvnGeocacheScreensTests PRIVATE CVN_DEMO_GEOCACHES)
  endif()
endif()
