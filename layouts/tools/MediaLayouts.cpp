// The photo view, the photo pad and the media details screens. The first two leave their
// picture area, (0, 22)-(240, 356), to the media program's window (only the grab that stands in
// for it under a pop-up lies there) and keep their buttons in a bar below it, on the device's
// 400-line screen; the details lay their rows over the grab of the screen they came from.
#include "ToolLayouts.h"

#include "Qt4Values.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);

constexpr Row GrabIcon(const char* name, int height)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(0, 22, 240, height));
}

constexpr Row Bar(int y, int height)
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, y, 240, height), Image(":/Bkgd/bkgd_BottomBar.mif"));
}

constexpr Row BarButton(const char* name, const char* parent, int x, int y, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In(parent), Geometry(x, y, 60, 43), NormalImage(normal), PressedImage(pressed));
}

constexpr Row Back(int y)
{
    return BarButton("btnBack", "statusBar", 0, y, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif");
}

constexpr Row Menu(const char* parent, int x, int y)
{
    return BarButton("btnContextMenu", parent, x, y, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif");
}

// ---- The photo view: the scroll or rotate page in the middle, the menu or confirm page at
// the right.

constexpr std::array kMediaPhotoViewScreenRows{
    GrabIcon("iconGrabScr", 334),
    Bar(356, 44),
    Back(1),
    Make(Kind::StackedWidget, "stackedWidgetCenter", In("statusBar"), Geometry(60, 1, 120, 43)),
    Make(Kind::Widget, "pageScroll", InProxy()),
    BarButton("btnUp", "pageScroll", 0, 0, ":/Buttons/b_scrollbar_up.mif", ":/Buttons/b_scrollbar_up_h.mif"),
    BarButton("btnDown", "pageScroll", 60, 0, ":/Buttons/b_scrollbar_down.mif", ":/Buttons/b_scrollbar_down_h.mif"),
    Make(Kind::Step, nullptr, On("stackedWidgetCenter"), AddPage("pageScroll")),
    Make(Kind::Widget, "pageRotate", InProxy()),
    BarButton("btnRotate", "pageRotate", 30, 0, ":/Buttons/b_media_Rotate.mif", ":/Buttons/b_media_Rotate_h.mif"),
    Make(Kind::Step, nullptr, On("stackedWidgetCenter"), AddPage("pageRotate"), CurrentIndex(0)),
    Make(Kind::StackedWidget, "stackedWidget", In("statusBar"), Geometry(180, 1, 60, 43)),
    Make(Kind::Widget, "pageMenu", InProxy()),
    Menu("pageMenu", 0, 0),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageMenu")),
    Make(Kind::Widget, "pageConfirm", InProxy()),
    BarButton("btnConfirm", "pageConfirm", 0, 0, ":/Buttons/b_KB_OK.mif", ":/Buttons/b_KB_OK_h.mif"),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageConfirm"), CurrentIndex(0)),
};

// ---- The photo pad.

constexpr std::array kMediaPhotoPadScreenRows{
    GrabIcon("iconGrabScr", 334),
    Bar(356, 44),
    Back(1),
    BarButton("btnCenter", "statusBar", 90, 1, ":/Buttons/b_media_Center.mif", ":/Buttons/b_media_Center_h.mif"),
    Menu("statusBar", 180, 1),
};

// ---- The details: one row per text, the duration and size with their captions.

constexpr Row Detail(const char* name, int x, int y, int width)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(x, y, width, 17), kBold, Pal(PaletteId::Dark),
        PixelSize(12), With(Op::Ellipsis, 1));
}

constexpr std::array kMediaDetailsScreenRows{
    GrabIcon("icoGrabScr", 248),
    Make(Kind::Backing, "backing", InProxy(), Geometry(4, 24, 232, 244)),
    Detail("txtDate", 4, 2, 224),
    Detail("txtTime", 4, 19, 224),
    Detail("txtFile", 4, 36, 224),
    Detail("txtFormat", 4, 53, 224),
    Detail("fixtxtDuration", 4, 70, 80),
    Detail("txtDuration", 86, 70, 142),
    Detail("fixtxtSize", 4, 87, 80),
    Detail("txtSize", 86, 87, 142),
    Detail("txtPrimary", 4, 108, 224),
    Detail("txtDatum", 4, 125, 224),
    Detail("txtLat", 4, 142, 224),
    Detail("txtLong", 4, 159, 224),
    Detail("txtSecondary", 4, 176, 224),
    Detail("txtDatum_2", 4, 193, 224),
    Detail("txtLat_2", 4, 210, 224),
    Detail("txtLong_2", 4, 227, 224),
    Bar(270, 50),
    Back(7),
    Menu("statusBar", 180, 7),
};

}  // namespace

const RowTable kMediaPhotoViewScreenLayout{kMediaPhotoViewScreenRows};
const RowTable kMediaPhotoPadScreenLayout{kMediaPhotoPadScreenRows};
const RowTable kMediaDetailsScreenLayout{kMediaDetailsScreenRows};

}  // namespace cvnLayoutKestra
