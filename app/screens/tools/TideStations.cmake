# The tide and current station screens, their graph overlays and what they read of the place
# search's station objects. The profiles come from the route manager's library.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StationObjectAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StationObjectAccess.h
  ${CMAKE_CURRENT_LIST_DIR}/StationGraphOverlays.cpp ${CMAKE_CURRENT_LIST_DIR}/StationGraphOverlays.h
  ${CMAKE_CURRENT_LIST_DIR}/TideStationScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/TideStationScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/NavCurrentsScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/NavCurrentsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/TideCurrentScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/TideCurrentScreen.h)
target_link_libraries(cvnCommonScreens PUBLIC cvnRouteManager)
# The stations are the place search's objects, seen through its interfaces only: its library
# links this one (its point-of-interest screens build on the common screens), so this one takes
# its headers and leaves the objects' code to the program, which links both.
target_include_directories(cvnCommonScreens PUBLIC ${PROJECT_SOURCE_DIR}/app/DataProviders/PlaceSearch)
if(CVN_SANITIZE)
  # The vptr check would refer to the place search's type information, which comes only with
  # the place search's library: a program with these screens but without it would not link.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/StationObjectAccess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TideStationScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/TideCurrentFlowMngr.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TideTblData.cpp ${CMAKE_CURRENT_LIST_DIR}/TideTblFlowCreator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TideTblFlowMngr.cpp ${CMAKE_CURRENT_LIST_DIR}/TideTblScreen.cpp
    TARGET_DIRECTORY cvnCommonScreens PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
endif()
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/StationProfileDoubles.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/StationObjectDoubles.h ${CMAKE_CURRENT_LIST_DIR}/tests/TideStationScreensTest.cpp)
  # The doubles of the stations derive from the place search's interfaces.
  target_link_libraries(cvnCommonScreensTests PRIVATE cvnPlaceSearch)
endif()
