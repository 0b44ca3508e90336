// The video player and video thumbnails screens. Both leave the video area, (0, 22)-(240, 356),
// to the media program's window (only the grab that stands in for it under a pop-up lies there)
// and keep their buttons in a bar below it, on the device's 400-line screen.
#include "ToolLayouts.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Row GrabIcon() { return Make(Kind::Icon, "iconGrabScr", InProxy(), Geometry(0, 22, 240, 334)); }

constexpr Row Bar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 356, 240, 44), Image(":/Bkgd/bkgd_BottomBar.mif"));
}

constexpr Row BarButton(const char* name, const char* parent, int x, int y, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In(parent), Geometry(x, y, 60, 43), NormalImage(normal), PressedImage(pressed));
}

constexpr Row Back() { return BarButton("btnBack", "statusBar", 0, 1, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"); }

constexpr Row Menu(const char* parent, int x, int y)
{
    return BarButton("btnContextMenu", parent, x, y, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif");
}

// ---- The player: back, play/pause in the middle, the menu.

constexpr std::array kMediaPlayVideoScreenRows{
    GrabIcon(),
    Bar(),
    Back(),
    BarButton("btnCenter", "statusBar", 90, 1, ":/Buttons/b_media_voiceplay.mif", ":/Buttons/b_media_voiceplay_h.mif"),
    Menu("statusBar", 180, 1),
};

// ---- The thumbnails: back, the scroll buttons in the middle, the menu or confirm page.

constexpr std::array kMediaVideoThumbScreenRows{
    GrabIcon(),
    Bar(),
    Back(),
    BarButton("btnUp", "statusBar", 60, 1, ":/Buttons/b_scrollbar_up.mif", ":/Buttons/b_scrollbar_up_h.mif"),
    BarButton("btnDown", "statusBar", 120, 1, ":/Buttons/b_scrollbar_down.mif", ":/Buttons/b_scrollbar_down_h.mif"),
    Make(Kind::StackedWidget, "stackedWidget", In("statusBar"), Geometry(180, 1, 60, 43)),
    Make(Kind::Widget, "pageMenu", InProxy()),
    Menu("pageMenu", 0, 0),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageMenu")),
    Make(Kind::Widget, "pageConfirm", InProxy()),
    BarButton("btnConfirm", "pageConfirm", 0, 0, ":/Buttons/b_KB_OK.mif", ":/Buttons/b_KB_OK_h.mif"),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageConfirm"), CurrentIndex(0)),
};

}  // namespace

const RowTable kMediaPlayVideoScreenLayout{kMediaPlayVideoScreenRows};
const RowTable kMediaVideoThumbScreenLayout{kMediaVideoThumbScreenRows};

}  // namespace cvnLayoutKestra
