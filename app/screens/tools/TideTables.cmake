# The tide and current tables: their flows, launchers, screens, day items and data objects.
target_sources(cvnCommonScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TideTblData.cpp ${CMAKE_CURRENT_LIST_DIR}/TideTblData.h
  ${CMAKE_CURRENT_LIST_DIR}/TideTblItem.cpp ${CMAKE_CURRENT_LIST_DIR}/TideTblItem.h
  ${CMAKE_CURRENT_LIST_DIR}/CurrTblItem.cpp ${CMAKE_CURRENT_LIST_DIR}/CurrTblItem.h
  ${CMAKE_CURRENT_LIST_DIR}/TideTblScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/TideTblScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/CurrTblScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/CurrTblScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/TideTblFlowMngr.cpp ${CMAKE_CURRENT_LIST_DIR}/TideTblFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/CurrTblFlowMngr.cpp ${CMAKE_CURRENT_LIST_DIR}/CurrTblFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/TideTblFlowCreator.cpp ${CMAKE_CURRENT_LIST_DIR}/TideTblFlowCreator.h
  ${CMAKE_CURRENT_LIST_DIR}/CurrTblFlowCreator.cpp ${CMAKE_CURRENT_LIST_DIR}/CurrTblFlowCreator.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/TideTablesTest.cpp)
endif()
