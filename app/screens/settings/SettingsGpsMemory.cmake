# The GPS, connectivity, joystick and memory settings screens, with the memory screen's worker.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SettingsGpsScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsGpsScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsConnectivityScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsConnectivityScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsJoystickScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsJoystickScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsMemoryScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsMemoryScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsMemoryWorker.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsMemoryWorker.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/GpsMemoryScreensFixture.h ${CMAKE_CURRENT_LIST_DIR}/tests/GpsMemoryScreensTest.cpp)
endif()
