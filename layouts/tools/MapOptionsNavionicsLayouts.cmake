# The marine-chart options page of a profile, and its layout test.
target_sources(cvnLayoutKestraTable PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MapOptionsNavionicsLayouts.cpp)
if(CVN_BUILD_TESTS)
  target_sources(layouts_popups_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MapOptionsNavionicsLayoutsTest.cpp)
endif()
