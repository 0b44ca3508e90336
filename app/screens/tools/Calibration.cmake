# The barometer and compass calibration screens of the sensor settings.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BarometerCalibScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BarometerCalibScreen.h ${CMAKE_CURRENT_LIST_DIR}/CompassCalibrateScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompassCalibrateScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/CalibrationScreensTest.cpp)
endif()
