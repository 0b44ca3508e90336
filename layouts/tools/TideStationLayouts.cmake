# The tide and current station screens.
target_sources(cvnLayoutKestraTable PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TideStationLayouts.cpp)
if(CVN_BUILD_TESTS)
  target_sources(layouts_popups_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/TideStationLayoutsTest.cpp)
endif()
