# The hidden service menu's receiver settings screen and the consumer of the receiver's record.
target_sources(cvnCommonScreens PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HiddenSirfSettingScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/HiddenSirfSettingScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/SIRFSettingData.cpp ${CMAKE_CURRENT_LIST_DIR}/SIRFSettingData.h)
if(CVN_BUILD_TESTS)
  target_sources(cvnCommonScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/HiddenSirfSettingScreenTest.cpp)
endif()
