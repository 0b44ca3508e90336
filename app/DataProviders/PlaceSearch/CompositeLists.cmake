# The composite and joined lists.
target_sources(cvnPlaceSearch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CompositeLists.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/CompositeListsTest.cpp)
endif()
