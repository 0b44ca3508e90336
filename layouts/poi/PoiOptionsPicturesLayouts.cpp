// The point of interest's options page (route type and vehicle route method) and its pictures
// page (the photo pad's window lies over its middle), arranged as the other detail pages: the
// header at the top, a panel button under it, the page's content on a backing, the bottom bar.
#include "PoiLayouts.h"

#include <QComboBox>
#include <QLayout>

#include <algorithm>
#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

// The rows of the groups one after the other.
template <std::size_t... N>
constexpr auto Join(const std::array<Row, N>&... groups)
{
    std::array<Row, (N + ...)> joined{};
    std::size_t at = 0;
    ((std::copy(groups.begin(), groups.end(), joined.begin() + at), at += N), ...);
    return joined;
}

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kNormal = Font(kQt4Normal);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
constexpr Setting kTextPalette = Pal(PaletteId::Dark);
constexpr Setting kPanel = NormalImage(":/Buttons/b_Panel_01.mif");
constexpr Setting kPanelPressed = PressedImage(":/Buttons/b_Panel_01_h.mif");
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

constexpr Setting Picture(const char* property, const char* path) { return Declared(PixmapProperty(property, path)); }
constexpr Setting Point(const char* property, int x, int y) { return Declared(PointProperty(property, x, y)); }
constexpr Setting Number(const char* property, int value) { return Declared(IntProperty(property, value)); }

// The bottom bar with its four buttons, at the bar's height.
constexpr std::array<Row, 5> BottomBar(int y)
{
    return {
        Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, y, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
        Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
            PressedImage(":/Buttons/b_Back_h.mif")),
        Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43),
            FontOf(FontId::Antialiased), NormalImage(":/Icons/i_ToolBar_Menu.mif"),
            PressedImage(":/Icons/i_ToolBar_Menu_h.mif")),
        Make(Kind::PushButton, "btnMap", In("statusBar"), Geometry(60, 7, 60, 43),
            NormalImage(":/Icons/i_ToolBar_PreviewRouteOnMap.mif"),
            PressedImage(":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif")),
        Make(Kind::PushButton, "btnGo", In("statusBar"), Geometry(120, 7, 60, 43),
            NormalImage(":/Icons/i_ToolBar_Go.mif"), PressedImage(":/Icons/i_ToolBar_Go_h.mif")),
    };
}

// A route combo box, filled by the screen.
constexpr Row RouteCombo(const char* name)
{
    return Make(Kind::ComboBox, name, BoxItemOf("layoutWidget"), kBold,
        Number("sizeAdjustPolicy", QComboBox::AdjustToMinimumContentsLengthWithIcon), Number("fontPixelSize", 14),
        Picture("normal", ":/Buttons/b_ToggleButton.mif"), Picture("focused", ":/Buttons/b_ToggleButtons_f.mif"),
        Picture("pressed", ":/Buttons/b_ToggleButton_h.mif"), Picture("arrowNormal", ":/Buttons/b_KB_AdjustDown_off.mif"),
        Picture("arrowPressed", ":/Buttons/b_KB_AdjustDown_on.mif"), Point("arrowOrigin", 195, 15),
        Picture("itemNormal", ":/Buttons/b_DropDown_Item.mif"), Picture("itemFocused", ":/Buttons/b_DropDown_Item_f.mif"),
        Picture("itemPressed", ":/Buttons/b_DropDown_Item_h.mif"), Number("textMargin", 20));
}

// ---- The options page (240 by 320).

constexpr std::array kOptionsPage{
    // Back to the details.
    Make(Kind::PushButton, "btnSubtitle", InProxy(), Geometry(5, 72, 226, 44), kPanel, kPanelPressed),
    Make(Kind::Icon, "iconPaneOptions", In("btnSubtitle"), Geometry(10, 11, 25, 20),
        Image(":/Icons/i_PaneBtn_Options.mif")),
    Make(Kind::TextBox, "label_7", In("btnSubtitle"), Geometry(40, 11, 148, 22), kBold, PixelSize(12)),
    Make(Kind::Widget, "headerControl", InProxy(), Geometry(0, 22, 241, 48)),
    Make(Kind::Icon, "previewIcon", InProxy(), Geometry(0, 296, 52, 26),
        Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")),
    Make(Kind::Icon, "goIcon", InProxy(), Geometry(188, 296, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 114, 230, 156)),
    Make(Kind::Widget, "layoutWidget", In("backing"), Geometry(0, 4, 230, 100)),
    Make(Kind::VBoxLayout, "verticalLayout", In("layoutWidget"), Spacing(0), Margin(11),
        With(Op::SizeConstraint, QLayout::SetMinimumSize), ContentsMargins(0, 0, 0, 0)),
    RouteCombo("cmbRouteType"),
    RouteCombo("cmbRouteMethod"),
    Make(Kind::Spacer, nullptr, SpacerIn("verticalLayout"),
        SpacerSize(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding)),
    // The route options of every route, under the choices.
    Make(Kind::PushButton, "tbnRouteOptions", In("backing"), Geometry(2, 108, 226, 44), kPanel, kPanelPressed),
    Make(Kind::TextBox, "labelRouteOptions", In("tbnRouteOptions"), Geometry(8, 11, 210, 22), kBold, PixelSize(13),
        kTextPalette, Align(Qt::AlignCenter), kEllipsis),
};
constexpr auto kOptionsRows = Join(BottomBar(270), kOptionsPage);

// ---- The pictures page (240 by 400: the photo pad covers 108 to 356, full screen all).

constexpr std::array kPicturesPage{
    Make(Kind::Icon, "bkgnd", InProxy(), Geometry(5, 62, 230, 42), Image(":/Bkgd/bkgd_TitleArea.mif"), kTextPalette),
    Make(Kind::Icon, "iconPOI", In("bkgnd"), Geometry(2, 2, 38, 38), Image(":/Icons/i_poiicon.mif")),
    Make(Kind::TextBox, "txtPOIName", In("bkgnd"), Geometry(44, 11, 110, 20), kBold, PixelSize(14), kEllipsis),
    Make(Kind::Icon, "iconPictures", In("bkgnd"), Geometry(158, 10, 25, 22), Image(":/Icons/i_PaneBtn_Pictures.mif")),
    Make(Kind::TextBox, "txtPictNum", In("bkgnd"), Geometry(188, 11, 38, 20), kNormal, PixelSize(13),
        Align(kRightCentred), Content("(0)")),
    // Where the photo pad's window lies.
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 108, 240, 242)),
};
constexpr auto kPicturesRows = Join(kPicturesPage, BottomBar(350));

}  // namespace

const RowTable kPOIOptionsScreenLayout{kOptionsRows};
const RowTable kPOIPicturesScreenLayout{kPicturesRows};

}  // namespace cvnLayoutKestra
