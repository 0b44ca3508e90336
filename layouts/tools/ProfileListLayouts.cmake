# The profiles list, its row and the profile page.
target_sources(cvnLayoutKestraTable PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ProfileListLayouts.cpp)
if(CVN_BUILD_TESTS)
  target_sources(layouts_popups_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/ProfileListLayoutsTest.cpp)
endif()
