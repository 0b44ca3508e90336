# The centred place lists and their progressive radius searches.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CenteredPlaceList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RadiusSearch.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/CenteredListFakes.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/CenteredPlaceListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/RadiusSearchTest.cpp)
  target_link_libraries(cvnPlaceSearchTests PRIVATE cvnPlaceSearchTesting)
endif()
