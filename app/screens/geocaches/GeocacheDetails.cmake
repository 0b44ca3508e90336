# The details screen and the sub-screens it opens here: attributes, description, hint and
# history (with the text area that reads no local file).
target_sources(cvnGeocacheScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GeocacheDetailsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheDetailsScreen.h ${CMAKE_CURRENT_LIST_DIR}/GcAttributesScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GcAttributesScreen.h ${CMAKE_CURRENT_LIST_DIR}/GeocacheTextScreens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheTextScreens.h ${CMAKE_CURRENT_LIST_DIR}/GeocacheSafeText.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnGeocacheScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/GeocacheDetailsTest.cpp)
endif()
