# The query run's lookups and request blocks, the place databases of the open maps and the
# category place copy; the scripted engine that the place-search tests and bench run against.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlaceDatabases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceResultLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QueryRun.cpp)

cvn_add_library(cvnPlaceSearchTesting STATIC
  ${CMAKE_CURRENT_LIST_DIR}/testing/FakeEngineQuery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testing/FakePlaceEngine.cpp)
target_include_directories(cvnPlaceSearchTesting PUBLIC ${CMAKE_CURRENT_LIST_DIR}/testing)
target_link_libraries(cvnPlaceSearchTesting PUBLIC cvnPlaceSearch)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/PlaceResultListsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/QueryRunTest.cpp)
  target_link_libraries(cvnPlaceSearchTests PRIVATE cvnPlaceSearchTesting)
endif()
