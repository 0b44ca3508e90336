# The barometer and compass calibration screens.
target_sources(cvnLayoutKestraTable PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CalibrationLayouts.cpp)
if(CVN_BUILD_TESTS)
  target_sources(layouts_popups_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/CalibrationLayoutsTest.cpp)
endif()
