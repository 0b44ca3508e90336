# The details' sub-screens: location and recent logs, distance-direction-elevation, pictures,
# status and options.
target_sources(cvnGeocacheScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GeocacheLocationScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheLocationScreen.h ${CMAKE_CURRENT_LIST_DIR}/GeocacheLogScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheLogScreen.h ${CMAKE_CURRENT_LIST_DIR}/GeocacheDDEScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheDDEScreen.h ${CMAKE_CURRENT_LIST_DIR}/GeocachePicturesScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocachePicturesScreen.h ${CMAKE_CURRENT_LIST_DIR}/GeocacheStatusScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheStatusScreen.h ${CMAKE_CURRENT_LIST_DIR}/GeocacheOptionsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheOptionsScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnGeocacheScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/GeocacheSubScreensTest.cpp)
  # The common settings stub the screens read their coordinate systems from.
  target_link_libraries(cvnGeocacheScreensTests PRIVATE cvnScreensTesting)
endif()
