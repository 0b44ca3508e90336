# The export of stored objects into GPX files and its flow.
target_sources(cvnUserDataObjects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IExportManager.h
  ${CMAKE_CURRENT_LIST_DIR}/ExportUtf16Stream.h
  ${CMAKE_CURRENT_LIST_DIR}/ExportUtf16Stream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportManager.h
  ${CMAKE_CURRENT_LIST_DIR}/ExportManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportTargetScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/ExportFlowMngr.h
  ${CMAKE_CURRENT_LIST_DIR}/ExportFlowMngr.cpp)
target_include_directories(cvnUserDataObjects PUBLIC ${CMAKE_CURRENT_LIST_DIR})
if(CVN_BUILD_TESTS)
  target_sources(cvnUserDataObjectsTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../tests/ExportManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/ExportFlowTest.cpp)
endif()
