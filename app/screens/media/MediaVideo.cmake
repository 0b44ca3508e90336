# The video player and video thumbnails screens.
target_sources(cvnMediaScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MediaPlayVideoScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaPlayVideoScreen.h ${CMAKE_CURRENT_LIST_DIR}/MediaVideoThumbScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaVideoThumbScreen.h)
if(CVN_BUILD_TESTS)
  # Over the fake media program, and the stand-in media player for its missing-file event.
  target_sources(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MediaVideoScreensTest.cpp)
  target_compile_definitions(cvnMediaScreensTests PRIVATE STANDIN_MEDIA_PLAYER="$<TARGET_FILE:MediaPlayer>")
  add_dependencies(cvnMediaScreensTests MediaPlayer)
endif()
