# The media attachment browser: the base of the screens that browse an object's attached files.
target_sources(cvnMediaScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MediaAttachmentBrowserBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaAttachmentBrowserBase.h)
if(CVN_BUILD_TESTS)
  # Pictures only and with media (against the fake media program), over a fixture screen on the
  # geocache pictures layout.
  target_sources(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MediaBrowserTest.cpp)
endif()
