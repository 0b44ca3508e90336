# The destination search behind the POI database levels and the radius lists, and the search
# front's lists over those levels.
target_sources(cvnPlaceSearch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PoiLevelEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PoiSearchFront.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/PoiLevelEngineTest.cpp)
  # The destination search's selection over the in-memory place map.
  target_include_directories(cvnPlaceSearchTests PRIVATE ${PROJECT_SOURCE_DIR}/search/fetchers/tests)
  # Reaches the map engine's headers, whose members named "slots" Qt's macro would take over.
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tests/PoiLevelEngineTest.cpp
    TARGET_DIRECTORY cvnPlaceSearchTests PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endif()
