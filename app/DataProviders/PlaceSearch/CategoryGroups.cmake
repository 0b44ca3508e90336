# The category group list with the source enumeration, and the decorated level with its
# special rows.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CategoryGroupList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DecoratedLevel.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/CategoryGroupListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/DecoratedLevelTest.cpp)
  target_link_libraries(cvnPlaceSearchTests PRIVATE cvnPlaceSearchTesting)
endif()
