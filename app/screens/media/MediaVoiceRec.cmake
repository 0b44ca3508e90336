# The voice memo recording screen.
target_sources(cvnMediaScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MediaVoiceMemoRecScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaVoiceMemoRecScreen.h)
if(CVN_BUILD_TESTS)
  # Against the fake media program as the recorder, over the common screens' pop-up fixture.
  target_sources(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MediaVoiceRecScreenTest.cpp)
  target_include_directories(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../common/tests)
endif()
