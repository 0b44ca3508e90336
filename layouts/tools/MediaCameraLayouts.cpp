// The camera screen. The camera program's live picture covers the picture area, (0, 22)-(240,
// 356), so only the grab that stands in for it under a pop-up lies there; the buttons sit in a
// bar below it, on the device's 400-line screen, with the shot, record or stop button on the
// middle page.
#include "ToolLayouts.h"

#include "Qt4Values.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Row BarButton(const char* name, const char* parent, int x, int y, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In(parent), Geometry(x, y, 60, 43), NormalImage(normal), PressedImage(pressed));
}

constexpr std::array kMediaCameraScreenRows{
    Make(Kind::Icon, "iconGrabScr", InProxy(), Geometry(0, 22, 240, 334)),
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 356, 240, 44), Image(":/Bkgd/bkgd_BottomBar.mif")),
    BarButton("btnBack", "statusBar", 0, 1, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
    Make(Kind::StackedWidget, "stackedWidget", In("statusBar"), Geometry(90, 1, 60, 43)),
    Make(Kind::Widget, "pageRec", InProxy()),
    BarButton("btnRec", "pageRec", 0, 0, ":/Buttons/b_media_Record.mif", ":/Buttons/b_media_Record_h.mif"),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageRec")),
    Make(Kind::Widget, "pageStop", InProxy()),
    BarButton("btnStop", "pageStop", 0, 0, ":/Buttons/b_media_Stop.mif", ":/Buttons/b_media_Stop_h.mif"),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageStop")),
    Make(Kind::Widget, "pageShot", InProxy()),
    BarButton("btnShot", "pageShot", 0, 0, ":/Buttons/b_media_Shot.mif", ":/Buttons/b_media_Shot_h.mif"),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageShot"), CurrentIndex(0)),
    BarButton("btnContextMenu", "statusBar", 180, 1, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif"),
};

}  // namespace

const RowTable kMediaCameraScreenLayout{kMediaCameraScreenRows};

}  // namespace cvnLayoutKestra
