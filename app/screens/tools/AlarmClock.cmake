# The alarm clock's list, row and editor, and the flow of the alert box.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AlarmClockListItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlarmClockListItem.h ${CMAKE_CURRENT_LIST_DIR}/AlarmClockListScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlarmClockListScreen.h ${CMAKE_CURRENT_LIST_DIR}/AlarmClockDetailScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlarmClockDetailScreen.h ${CMAKE_CURRENT_LIST_DIR}/AlarmFlowMngr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AlarmFlowMngr.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/AlarmClockScreensTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/AlarmClockFlowTest.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/AlarmClockSpinTable.h)
endif()
