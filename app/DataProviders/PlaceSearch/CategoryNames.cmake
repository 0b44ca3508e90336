# The category index over the drawing resources, the category names and place accessors, and
# the object icons; their tests over written drawing-resource files and the stand-in pictures
# with the image plug-in.
target_sources(cvnPlaceSearch PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CategoryNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectIcons.cpp)

if(CVN_BUILD_TESTS AND TARGET cvnPlaceSearchTests)
  target_sources(cvnPlaceSearchTests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/CategoryNamesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ObjectIconsTest.cpp)
  target_link_libraries(cvnPlaceSearchTests PRIVATE cvnDrawResourceWriter)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tests/ObjectIconsTest.cpp
    TARGET_DIRECTORY cvnPlaceSearchTests
    PROPERTIES COMPILE_DEFINITIONS
      "OBJECT_ICONS_PLUGIN_DIR=\"${CMAKE_BINARY_DIR}/plugins\";OBJECT_ICONS_PICTURES=\"$<TARGET_PROPERTY:cvn_standin_pictures,CVN_RCC_FILE>\"")
  add_dependencies(cvnPlaceSearchTests cvnQtImages cvn_standin_pictures)
endif()
