# The camera screen and its shot thread.
target_sources(cvnMediaScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MediaCameraScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaCameraScreen.h)
if(CVN_BUILD_TESTS)
  # Against the fake media program, and the stand-in camera program for the way without a camera.
  target_sources(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MediaCameraScreenTest.cpp)
  target_include_directories(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../common/tests
    ${CMAKE_CURRENT_LIST_DIR}/../settings/tests)
  target_compile_definitions(cvnMediaScreensTests PRIVATE CAMERA_STANDIN_PROGRAM="$<TARGET_FILE:camera>")
  add_dependencies(cvnMediaScreensTests camera)
endif()
