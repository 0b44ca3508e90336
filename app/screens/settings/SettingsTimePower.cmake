# The date and time, language, time zone, night mode and power settings screens.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DateTimeRefresh.cpp ${CMAKE_CURRENT_LIST_DIR}/DateTimeRefresh.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsDateTimeScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsDateTimeScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsLanguageScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsLanguageScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsTimeZoneScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsTimeZoneScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsNightModeScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsNightModeScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsPowerScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsPowerScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/TimePowerScreensFixture.h ${CMAKE_CURRENT_LIST_DIR}/tests/TimePowerScreensTest.cpp)
  # Three test languages of three scripts (name and language number only), in a folder of their own.
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  set(time_power_languages ${CMAKE_CURRENT_BINARY_DIR}/time_power_languages)
  set(time_power_ts ${CMAKE_CURRENT_LIST_DIR}/tests/languages/TimePower_en.ts
    ${CMAKE_CURRENT_LIST_DIR}/tests/languages/TimePower_ja.ts ${CMAKE_CURRENT_LIST_DIR}/tests/languages/TimePower_ko.ts)
  set_source_files_properties(${time_power_ts} PROPERTIES OUTPUT_LOCATION ${time_power_languages})
  add_custom_target(cvnTimePowerTestLanguages)
  qt6_add_lrelease(cvnTimePowerTestLanguages TS_FILES ${time_power_ts} QM_FILES_OUTPUT_VARIABLE time_power_qm)
  add_dependencies(cvnCommonScreensTests cvnTimePowerTestLanguages)
  target_compile_definitions(cvnCommonScreensTests PRIVATE TIME_POWER_LANGUAGES="${time_power_languages}")
endif()
