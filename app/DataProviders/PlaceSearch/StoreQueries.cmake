# The queries over the user geodata store: the user's categories, their map objects and the
# store object items; their tests over a real store in a fresh device root.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CustomCategoryQuery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomMapObjectsQuery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoreObjectItems.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/CustomStoreQueriesTest.cpp)
  # The user-data manager's store fixture of its own tests.
  target_include_directories(cvnPlaceSearchTests PRIVATE ${PROJECT_SOURCE_DIR}/app/DataProviders/UserData/tests)
  target_link_libraries(cvnPlaceSearchTests PRIVATE cvnUserDataTesting)
endif()
