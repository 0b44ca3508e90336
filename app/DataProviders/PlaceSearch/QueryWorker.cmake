# The place search's worker thread; the events manager is in the library's own list.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CQueryThread.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/QueryWorkerTest.cpp)
endif()
