# The saved-search text (writer, reader, the descent along its names) and the search description.
target_sources(cvnPlaceSearch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SavedSearchText.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/SavedSearchTextTest.cpp)
endif()
