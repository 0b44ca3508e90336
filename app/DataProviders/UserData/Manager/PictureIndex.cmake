# The custom POI picture index and the import style registry: their sources and tests, after
# both targets exist. The registry reads the PNG entries of KMZ archives through minizip.
target_sources(cvnUserDataObjects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IPictureProvider.h
  ${CMAKE_CURRENT_LIST_DIR}/CPoiPictureIndex.h
  ${CMAKE_CURRENT_LIST_DIR}/CPoiPictureIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UgdsStyleRegistry.h
  ${CMAKE_CURRENT_LIST_DIR}/UgdsStyleRegistry.cpp)
target_link_libraries(cvnUserDataObjects PRIVATE PkgConfig::MINIZIP)

if(CVN_BUILD_TESTS)
  target_sources(cvnUserDataObjectsTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../tests/PictureIndexTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/StyleRegistryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/PictureWordsReference.h)
  # The tests write KMZ archives with minizip and skins with the renderer's skin writer.
  target_link_libraries(cvnUserDataObjectsTests PRIVATE PkgConfig::MINIZIP cvnSkinWriter)
endif()
