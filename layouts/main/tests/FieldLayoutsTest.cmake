# The data field, the options pop-up, the coordinate entry, the title bar and the position
# averaging pop-up through the library and through the application core's title bar and
# data-field bar, with the pictures of the map bar's configuration (not a row table's), each of
# its own size. FieldLayoutsTestTargets.h holds a target with a slot that its layout connects
# by name.
set(field_picture_dir ${CMAKE_CURRENT_BINARY_DIR}/field_pictures)
set(field_bkgd_pictures
  Bkgd/bkgd_Dashboard_Field_230x50.mif:230x50 Bkgd/bkgd_Dashboard_Field_230x50_h.mif:230x50
  Bkgd/bkgd_Dashboard_Field_113x45.mif:113x45 Bkgd/bkgd_Dashboard_Field_113x45_h.mif:113x45)
set(field_picture_files "")
foreach(picture IN LISTS field_bkgd_pictures)
  string(REGEX REPLACE ":.*" "" path "${picture}")
  list(APPEND field_picture_files ${field_picture_dir}/${path})
endforeach()
add_custom_command(
  OUTPUT ${field_picture_files}
  COMMAND layouts_popup_pictures ${field_picture_dir} ${field_bkgd_pictures}
  DEPENDS layouts_popup_pictures
  COMMENT "Writing the data-field bar's stand-in pictures"
  VERBATIM)
cvn_pack_mif_files(field_pictures_bkgd OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/field_pictures_bkgd.rcc PREFIX /Bkgd
  FILES ${field_picture_files})

target_sources(layouts_popups_tests PRIVATE FieldLayoutsTest.cpp FieldLayoutsTestTargets.h)
set_target_properties(layouts_popups_tests PROPERTIES AUTOMOC ON)
target_include_directories(layouts_popups_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(layouts_popups_tests PRIVATE cvnUICore)
target_compile_definitions(layouts_popups_tests PRIVATE
  FIELD_PICTURES_BKGD="${CMAKE_CURRENT_BINARY_DIR}/field_pictures_bkgd.rcc")
add_dependencies(layouts_popups_tests field_pictures_bkgd)
