# The geocache flow's creation, editing and media attachment.
target_sources(cvnGeocacheScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GcFlowCreation.cpp)
if(CVN_BUILD_TESTS)
  target_sources(cvnGeocacheScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/GcFlowCreationTest.cpp)
  # The creation screen's averaging from a receiver on a pseudo-terminal through the real
  # positioning component and current-position provider.
  target_sources(cvnGeocacheScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/GcCreateAveragingE2ETest.cpp)
  target_link_libraries(cvnGeocacheScreensTests PRIVATE cvnPositioning cvnPositioningTesting cvnDataProviders)
endif()
