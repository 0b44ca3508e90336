# The search context (the stack of query levels of one place search) and its centre updates.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CSearchContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchCentreUpdates.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/CSearchContextTest.cpp)
endif()
