# The settings flow: its pages and the way between them, its providers and actions.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SettingsFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsFlowMngr.h ${CMAKE_CURRENT_LIST_DIR}/SettingsFlowActions.cpp)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/SettingsFlowFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/SettingsFlowTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/SettingsFlowActionsTest.cpp)
endif()
