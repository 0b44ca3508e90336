# The list views of the queries and the place lists with their three stages.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ObjectListViews.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceLists.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/PlaceListFakes.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/ObjectListViewsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/PlaceListsTest.cpp)
endif()
