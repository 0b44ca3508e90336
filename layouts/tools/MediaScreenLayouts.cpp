// The media main screen on the device's 400-line screen: six picture buttons in two columns
// below the title bar (camera and video, voice memo and my memos, my photos and my videos),
// back and settings in the bottom bar.
#include "ToolLayouts.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Row GridButton(const char* name, int column, int row, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(column * 120, 22 + row * 111, 120, 111),
        NormalImage(normal), PressedImage(pressed));
}

constexpr Row BarButton(const char* name, int x, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("statusBar"), Geometry(x, 1, 48, 43), NormalImage(normal),
        PressedImage(pressed));
}

constexpr std::array kMediaScreenRows{
    GridButton("btnCamera", 0, 0, ":/Buttons/b_media_main_camera.mif", ":/Buttons/b_media_main_camera_h.mif"),
    GridButton("btnVideo", 1, 0, ":/Buttons/b_media_main_video.mif", ":/Buttons/b_media_main_video_h.mif"),
    GridButton("btnVoiceMemo", 0, 1, ":/Buttons/b_media_main_voicememo.mif",
        ":/Buttons/b_media_main_voicememo_h.mif"),
    GridButton("btnMymemos", 1, 1, ":/Buttons/b_media_main_mymemos.mif", ":/Buttons/b_media_main_mymemos_h.mif"),
    GridButton("btnMyphotos", 0, 2, ":/Buttons/b_media_main_myphotos.mif", ":/Buttons/b_media_main_myphotos_h.mif"),
    GridButton("btnMyvideos", 1, 2, ":/Buttons/b_media_main_myvideos.mif", ":/Buttons/b_media_main_myvideos_h.mif"),
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 356, 240, 44), Image(":/Bkgd/bkgd_BottomBar.mif")),
    BarButton("btnBack", 0, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
    BarButton("btnSettings", 192, ":/Icons/i_ToolBar_Settings.mif", ":/Icons/i_ToolBar_Settings_h.mif"),
};

}  // namespace

const RowTable kMediaScreenLayout{kMediaScreenRows};

}  // namespace cvnLayoutKestra
