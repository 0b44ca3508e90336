# The main frame, its message box, information pop-up and context menu through the application
# core's loaders over the library and the stand-in pictures, with the pictures the loaders
# choose themselves (message-box icons, the keyboard-style OK), each of its own size.
set(frame_picture_dir ${CMAKE_CURRENT_BINARY_DIR}/frame_pictures)
set(frame_icon_pictures Icons/i_PopUpWarning.mif:30x30 Icons/i_PopUpQuestion.mif:31x31 Icons/i_PopUpInfo.mif:32x32)
set(frame_button_pictures Buttons/b_KB_OK.mif:60x40 Buttons/b_KB_OK_f.mif:61x40 Buttons/b_KB_OK_h.mif:62x40)
set(frame_picture_files "")
foreach(picture IN LISTS frame_icon_pictures frame_button_pictures)
  string(REGEX REPLACE ":.*" "" path "${picture}")
  list(APPEND frame_picture_files ${frame_picture_dir}/${path})
endforeach()
add_custom_command(
  OUTPUT ${frame_picture_files}
  COMMAND layouts_popup_pictures ${frame_picture_dir} ${frame_icon_pictures} ${frame_button_pictures}
  DEPENDS layouts_popup_pictures
  COMMENT "Writing the frame loaders' stand-in pictures"
  VERBATIM)
function(frame_pictures_rcc target prefix)
  set(files "")
  foreach(picture IN LISTS ARGN)
    string(REGEX REPLACE ":.*" "" path "${picture}")
    list(APPEND files ${frame_picture_dir}/${path})
  endforeach()
  cvn_pack_mif_files(${target} OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}.rcc PREFIX ${prefix} FILES ${files})
endfunction()
frame_pictures_rcc(frame_pictures_icons /Icons ${frame_icon_pictures})
frame_pictures_rcc(frame_pictures_buttons /Buttons ${frame_button_pictures})

target_sources(layouts_popups_tests PRIVATE FrameLayoutsTest.cpp)
target_link_libraries(layouts_popups_tests PRIVATE cvnUICore)
target_compile_definitions(layouts_popups_tests PRIVATE
  FRAME_PICTURES_ICONS="${CMAKE_CURRENT_BINARY_DIR}/frame_pictures_icons.rcc"
  FRAME_PICTURES_BUTTONS="${CMAKE_CURRENT_BINARY_DIR}/frame_pictures_buttons.rcc")
add_dependencies(layouts_popups_tests frame_pictures_icons frame_pictures_buttons)
