# The list query base with the resource clearing, result groups and special entries.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CListQuery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaceSearchHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultGroups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchFrontLinks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShortcutRows.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/ListQueryFakes.h
    ${CMAKE_CURRENT_LIST_DIR}/tests/ListQueryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/PlaceSearchHelperTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ResultGroupsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ShortcutRowsTest.cpp)
  # The helper's test reads written drawing-resource files.
  target_link_libraries(cvnPlaceSearchTests PRIVATE cvnDrawResourceWriter)
endif()
