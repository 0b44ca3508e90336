# The HTML viewer flow and the product information flow of the settings.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HTMLViewerFlowMngr.cpp ${CMAKE_CURRENT_LIST_DIR}/HTMLViewerFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/SettingsProductInfoFlowMngr.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsProductInfoFlowMngr.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/InfoFlowsTest.cpp)
endif()
