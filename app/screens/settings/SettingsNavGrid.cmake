# The navigation and route option settings and the user grid and user datum editors.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CoordSettingsPages.cpp ${CMAKE_CURRENT_LIST_DIR}/CoordSettingsPages.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsNavigationScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsNavigationScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsRouteOptionsScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsRouteOptionsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsUserGridScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsUserGridScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsUserDatumScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsUserDatumScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/UserParamsEditing.cpp ${CMAKE_CURRENT_LIST_DIR}/UserParamsEditing.h
  ${CMAKE_CURRENT_LIST_DIR}/UserParamsScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/UserParamsScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/NavigationGridFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/NavigationGridScreensTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/UserGridDatumScreensTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/CoordSettingsPagesTest.cpp)
endif()
