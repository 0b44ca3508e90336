# The stand-in camera overlay: the first video input's preview, JPEG pictures and MPEG-4 videos
# behind the camera's window name.
add_executable(camera ${CMAKE_CURRENT_LIST_DIR}/camera/CameraStandIn.cpp)
target_link_libraries(camera PRIVATE cvnHost cvn_warnings Qt6::Multimedia Qt6::MultimediaWidgets Qt6::Widgets)
