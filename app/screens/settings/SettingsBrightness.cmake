# The brightness and volume settings screen, the power pop-ups and the services through which
# the shell manager opens them.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SettingsBrightnessVolumeScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsBrightnessVolumeScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/BrightnessPopupScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/BrightnessPopupScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/BrightnessPopupServices.cpp ${CMAKE_CURRENT_LIST_DIR}/BrightnessPopupServices.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/BrightnessScreensFixture.h ${CMAKE_CURRENT_LIST_DIR}/tests/BrightnessScreensTest.cpp)
endif()
