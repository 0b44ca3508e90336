# The settings root list and the product information page.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SettingsScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsProductInfoScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsProductInfoScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsWidgets.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/SettingsRootFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/SettingsRootScreensTest.cpp)
endif()
