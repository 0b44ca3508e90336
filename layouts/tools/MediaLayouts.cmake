# The media photo view, photo pad and details screens.
target_sources(cvnLayoutKestraTable PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MediaLayouts.cpp)
if(CVN_BUILD_TESTS)
  target_sources(layouts_popups_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MediaLayoutsTest.cpp)
endif()
