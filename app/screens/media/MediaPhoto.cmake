# The photo view, photo pad and media details screens.
target_sources(cvnMediaScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MediaPhotoViewScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaPhotoViewScreen.h ${CMAKE_CURRENT_LIST_DIR}/MediaPhotoPadScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaPhotoPadScreen.h ${CMAKE_CURRENT_LIST_DIR}/MediaDetailsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MediaDetailsScreen.h)
if(CVN_BUILD_TESTS)
  # Over the common screens' pop-up fixture and the fake media program.
  target_sources(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MediaPhotoScreensTest.cpp)
  target_include_directories(cvnMediaScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../common/tests)
endif()
