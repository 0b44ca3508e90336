# The POI category checklist and the screen and compass background choosers.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/POISelection.cpp ${CMAKE_CURRENT_LIST_DIR}/POISelection.h
  ${CMAKE_CURRENT_LIST_DIR}/POISelectionItem.cpp ${CMAKE_CURRENT_LIST_DIR}/POISelectionItem.h
  ${CMAKE_CURRENT_LIST_DIR}/BackgroundPaging.cpp ${CMAKE_CURRENT_LIST_DIR}/BackgroundPaging.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsBackgroundScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsBackgroundScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/CompassBkgndScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/CompassBkgndScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/SettingsScreensFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/PoiBkgndScreensFixture.h ${CMAKE_CURRENT_LIST_DIR}/tests/PoiSelectionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/BackgroundChoosersTest.cpp)
endif()
