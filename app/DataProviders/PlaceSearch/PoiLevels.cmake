# The POI database levels, their rows and the category root over all sources.
target_sources(cvnPlaceSearch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PoiDatabaseLevels.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/PoiDatabaseLevelsTest.cpp)
endif()
