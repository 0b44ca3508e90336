# The voice memo list and details, the media settings screen.
target_sources(cvnMediaScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MediaVoiceMemoListScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaVoiceMemoListScreen.h ${CMAKE_CURRENT_LIST_DIR}/MediaVoiceMemoDetailsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaVoiceMemoDetailsScreen.h ${CMAKE_CURRENT_LIST_DIR}/MediaSettingsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaSettingsScreen.h)
if(CVN_BUILD_TESTS)
  # Over a store on the test's device root (its own publisher writes the memo lists), the fake
  # media program and the common screens' pop-up fixture.
  target_sources(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MediaMemoListTest.cpp)
  target_include_directories(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../common/tests
    ${PROJECT_SOURCE_DIR}/userdata/testing)
endif()
