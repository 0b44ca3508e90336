# The import of user files: the source browser and importer, the flow and its screens' seam.
target_sources(cvnUserDataObjects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IImportProvider.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportProvider.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportProvider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportScreens.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportFlowMngr.cpp)
target_include_directories(cvnUserDataObjects PUBLIC ${CMAKE_CURRENT_LIST_DIR})

if(CVN_BUILD_TESTS)
  target_sources(cvnUserDataObjectsTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../tests/ImportProviderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/ImportFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/ImportFixture.h)
  # The store's own LOC and KML fixtures, imported through the browser.
  target_compile_definitions(cvnUserDataObjectsTests PRIVATE
    CVN_IMPORT_FIXTURES="${PROJECT_SOURCE_DIR}/userdata/xml/tests/data/import")
endif()
