# The voice memo list and its row, the voice memo details and the media settings screens.
target_sources(cvnLayoutKestraTable PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MediaMemoListLayouts.cpp)
# The media main screen.
target_sources(cvnLayoutKestraTable PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MediaScreenLayouts.cpp)
if(CVN_BUILD_TESTS)
  target_sources(layouts_popups_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MediaMemoListLayoutsTest.cpp)
endif()
