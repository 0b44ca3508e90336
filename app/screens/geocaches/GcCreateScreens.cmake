# The geocache creation screen and the field-note input screen.
target_sources(cvnGeocacheScreens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GeocacheCreateScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheCreateScreen.cpp ${CMAKE_CURRENT_LIST_DIR}/GeocacheFieldNoteInputScreen.h
  ${CMAKE_CURRENT_LIST_DIR}/GeocacheFieldNoteInputScreen.cpp)
if(CVN_BUILD_TESTS)
  target_sources(cvnGeocacheScreensTests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/GeocacheCreateScreensTest.cpp)
  # The field-note screen's key row lives on the text keyboard.
  target_compile_definitions(cvnGeocacheScreensTests PRIVATE KESTRA2_KEYBOARD="$<TARGET_FILE:Kestra2Keyboard_EN>")
  add_dependencies(cvnGeocacheScreensTests Kestra2Keyboard_EN)
endif()
