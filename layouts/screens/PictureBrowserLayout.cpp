// The picture browser: the flicking view's container under the title and button bars. The
// screen finds every widget by name and puts its graphics view into "widgetContainer".
#include "ScreenLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = FontOf(FontId::Bold);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kRight = Align(Qt::AlignRight | Qt::AlignVCenter);

constexpr Row PageLabel(const char* name, int y)
{
    return Make(Kind::TextBox, name, In("icon"), Geometry(190, y, 46, 18), Pal(PaletteId::White), kBold, kRight,
        PixelSize(12));
}

constexpr Row BarButton(const char* name, int x, int y, int w, int h, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("buttonBar"), Geometry(x, y, w, h), NormalImage(normal),
        PressedImage(pressed));
}

// First the container, so that the bars lie over the pictures.
constexpr std::array kImageFlickingScreenRows{
    Make(Kind::Widget, "widgetContainer", InProxy(), Geometry(0, 0, 240, 400)),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::Icon, "iconTitle", In("icon"), Geometry(2, 7, 32, 32), Image(":/Icons/i_Checkmark.mif")),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(36, 1, 152, 44), Pal(PaletteId::White), kBold, kCentred,
        PixelSize(16), With(Op::Ellipsis, 1)),
    PageLabel("labelNumber", 4),
    PageLabel("labelPage", 24),
    Make(Kind::Icon, "ActiveIcon", InProxy(), Geometry(204, 72, 32, 32), Image(":/Icons/i_MenuIcon_Checkmark.mif")),
    Make(Kind::Icon, "buttonBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
    BarButton("btnBack", 0, 7, 60, 43, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
    BarButton("btnPrev", 70, 7, 30, 43, ":/Buttons/b_Prev.mif", ":/Buttons/b_Prev_h.mif"),
    BarButton("btnOK", 105, 12, 45, 28, ":/Buttons/b_KB_OK.mif", ":/Buttons/b_KB_OK_h.mif"),
    BarButton("btnNext", 160, 7, 30, 43, ":/Buttons/b_Next.mif", ":/Buttons/b_Next_h.mif"),
};

}  // namespace

const RowTable kImageFlickingScreenLayout{kImageFlickingScreenRows};

}  // namespace cvnLayoutKestra
