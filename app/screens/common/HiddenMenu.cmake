# The hidden service menu's flow, its list and its auto-test sub-menu.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HiddenMenuScreens.cpp ${CMAKE_CURRENT_LIST_DIR}/HiddenMenuScreens.h
  ${CMAKE_CURRENT_LIST_DIR}/HiddenMenuFlowMngr.cpp ${CMAKE_CURRENT_LIST_DIR}/HiddenMenuFlowMngr.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/HiddenMenuFlowTest.cpp)
endif()
