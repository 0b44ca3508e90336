# The stand-in media player: QMediaPlayer with a video widget behind the player's window name.
add_executable(MediaPlayer ${CMAKE_CURRENT_LIST_DIR}/player/MediaPlayerStandIn.cpp)
target_link_libraries(MediaPlayer PRIVATE cvnHost cvn_warnings Qt6::Multimedia Qt6::MultimediaWidgets Qt6::Widgets)
