# The store's self-test of the service menu and its progress pop-up with abort.
target_sources(cvnUserDataObjects PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProgressScreenEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressScreenEx.h
  ${CMAKE_CURRENT_LIST_DIR}/UgdsSelfTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UgdsSelfTest.h)
target_include_directories(cvnUserDataObjects PUBLIC ${CMAKE_CURRENT_LIST_DIR})

if(CVN_BUILD_TESTS)
  # The pop-up is driven over the layouts library and its stand-in pictures.
  target_sources(cvnUserDataObjectsTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../tests/ProgressScreenExTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/SelfTestBoxes.h
    ${CMAKE_CURRENT_LIST_DIR}/../tests/SelfTestStoreTest.cpp)
  target_link_libraries(cvnUserDataObjectsTests PRIVATE cvnLayoutTesting)
  set_source_files_properties(
    ${CMAKE_CURRENT_LIST_DIR}/../tests/ProgressScreenExTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/SelfTestStoreTest.cpp
    TARGET_DIRECTORY cvnUserDataObjectsTests
    PROPERTIES COMPILE_DEFINITIONS
      "LAYOUT_KESTRA=\"$<TARGET_FILE:LayoutKestra>\";CVN_PLUGIN_DIR=\"${CMAKE_BINARY_DIR}/plugins\";PICTURES=\"$<TARGET_PROPERTY:cvn_standin_pictures,CVN_RCC_FILE>\";SCREEN_SCREENSHOT_DIR=\"${CMAKE_BINARY_DIR}/screenshots/screens\""
      SKIP_PRECOMPILE_HEADERS ON)
  add_dependencies(cvnUserDataObjectsTests LayoutKestra cvnQtImages cvn_standin_pictures)
endif()
