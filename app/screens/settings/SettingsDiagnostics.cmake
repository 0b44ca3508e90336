# The diagnostics menu and its audio, keypad and video tests.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SettingsDiagnosticScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsDiagnosticScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/AudioTestScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/AudioTestScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/KeypadTestScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/KeypadTestScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/VideoTestScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/VideoTestScreen.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/DiagnosticScreensFixture.h ${CMAKE_CURRENT_LIST_DIR}/tests/DiagnosticScreensTest.cpp)
endif()
