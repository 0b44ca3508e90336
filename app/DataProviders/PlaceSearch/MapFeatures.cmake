# The picked map feature as a result, with its attachments over map media and the snap onto
# its geometry, and the renderer's drawn objects as results.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MapFeatureObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapFeatureObjectEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PickedMapObject.cpp)
# Reaches the map engine's headers, whose members named "slots" Qt's macro would take over.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/MapFeatureObjectEngine.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/MapFeatureObjectTest.cpp)
  # The drawn objects' names come from written drawing-resource files.
  target_link_libraries(cvnPlaceSearchTests PRIVATE cvnDrawResourceWriter)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tests/MapFeatureObjectTest.cpp
    TARGET_DIRECTORY cvnPlaceSearchTests PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endif()
