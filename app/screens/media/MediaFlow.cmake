# The media main screen and the media flow.
target_sources(cvnMediaScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MediaScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/MediaFlowMngr.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaFlowMngr.h)
if(CVN_BUILD_TESTS)
  # The flow made by its factory under the main frame, with the fake media program as every program.
  target_sources(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MediaFlowTest.cpp)
  target_include_directories(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../common/tests
    ${CMAKE_CURRENT_LIST_DIR}/../settings/tests)
endif()
