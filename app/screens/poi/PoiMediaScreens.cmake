# The options and pictures pages of a point of interest's details.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/POIOptionsScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/POIPicturesScreen.cpp)

if(CVN_BUILD_TESTS)
  # The pictures page's tests start the media tests' fake program as the photo pad.
  target_sources(cvnPoiScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/PoiMediaScreensFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/POIOptionsScreenTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/POIPicturesScreenTest.cpp)
  target_include_directories(cvnPoiScreensTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../common/tests
    ${CMAKE_CURRENT_LIST_DIR}/../media/tests)
  target_compile_definitions(cvnPoiScreensTests PRIVATE FAKE_MEDIA_PROGRAM="$<TARGET_FILE:cvnFakeMediaProgram>")
  add_dependencies(cvnPoiScreensTests cvnFakeMediaProgram)
endif()
