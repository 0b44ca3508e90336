# The profile's track logging, sensors and alarms pages.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ProfileEditTracksScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileEditTracksScreen.h ${CMAKE_CURRENT_LIST_DIR}/ProfileEditSensorsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileEditSensorsScreen.h ${CMAKE_CURRENT_LIST_DIR}/ProfileEditAlarmsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileEditAlarmsScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/ProfileTracksAlarmsTest.cpp)
endif()
