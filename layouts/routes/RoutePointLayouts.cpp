// The route's points and their row, the go-to point list and its row, and the route's options.
#include "RouteLayouts.h"
#include "RouteRows.h"

#include "Qt4Values.h"

#include <QComboBox>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace routerows;

// ---- The route's points.

constexpr std::array kRoutePointsScreenRows{
    // One pixel wider than the screen.
    Make(Kind::VirtualList, "lvPoints", InProxy(), Geometry(0, 119, 241, 191)),
    Make(Kind::Panel, "Header", InProxy(), Geometry(0, 20, 240, 47)),
    PanelButton("btnSubTitle", 7, 70),
    Make(Kind::Widget, "horizontalLayoutWidget", In("btnSubTitle"), Geometry(6, 6, 216, 30)),
    TightBox(Kind::HBoxLayout, "horizontalLayout_2", "horizontalLayoutWidget", 3),
    Make(Kind::Icon, "iconPaneLocation_4", BoxItemOf("horizontalLayoutWidget"),
        Image(":/Icons/i_PanelBtn_Route_Points.mif")),
    Make(Kind::TextBox, "txtStatus_3", BoxItemOf("horizontalLayoutWidget"),
        Policy(QSizePolicy::Fixed, QSizePolicy::Preferred), kBlack, kBold, PixelSize(13)),
    Make(Kind::TextBox, "txtCount", BoxItemOf("horizontalLayoutWidget"),
        Policy(QSizePolicy::Fixed, QSizePolicy::Preferred), MinimumSize(50, 0), kBlack, kBold, PixelSize(13),
        Content("(%1)")),
    Make(Kind::Icon, "iconFlag", BoxItemOf("horizontalLayoutWidget"), Policy(QSizePolicy::Fixed, QSizePolicy::Fixed),
        Image(kDestination)),
    Make(Kind::TextBox, "txtDistanceToolBar", BoxItemOf("horizontalLayoutWidget"),
        Policy(QSizePolicy::Minimum, QSizePolicy::Preferred), kBold, PixelSize(13), Content("10 Km")),
    Make(Kind::Spacer, nullptr, SpacerIn("horizontalLayout_2"),
        SpacerSize(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum)),
    StatusBar(),
    BackKey(),
    MapKey(),
    GoKey(),
    MenuKey(),
    PreviewIcon(),
    GoIcon(),
};

// ---- One point of the route: three pages on the row button.

constexpr std::array<const char*, 8> kPointDirections{
    ":/Icons/i_PaneBtn_DNorth.mif",
    ":/Icons/i_PaneBtn_DNorthEast.mif",
    ":/Icons/i_PaneBtn_DEast.mif",
    ":/Icons/i_PaneBtn_DSouthEast.mif",
    ":/Icons/i_PaneBtn_DSouth.mif",
    ":/Icons/i_PaneBtn_DSouthWest.mif",
    ":/Icons/i_PaneBtn_DWest.mif",
    ":/Icons/i_PaneBtn_DNorthWest.mif",
};

constexpr Row PointName(const char* name, const char* page, int x, int w)
{
    return Make(Kind::TextBox, name, In(page), Geometry(x, 5, w, 17), kBold, PixelSize(13), kEllipsis,
        Content("My First Cache"));
}
// A page key that repeats while held.
constexpr Row PageKey(const char* name, int x, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("pageEdit"), Geometry(x, 6, 55, 35), NormalImage(normal),
        PressedImage(pressed), AutoRepeat(), AutoRepeatInterval(200));
}

constexpr std::array kRoutePointItemRows{
    Make(Kind::PushButton, "RoutePointItemCtrl", InProxy(), Geometry(0, 0, 226, 53), NormalImage(kList),
        PressedImage(kListPressed), FocusedImage(kListFocused), kPropagating),
    Make(Kind::StackedWidget, "stackedWidget", In("RoutePointItemCtrl"), Geometry(10, 3, 207, 43)),
    Make(Kind::Widget, "pageNormal", InProxy()),
    PointName("textName", "pageNormal", 39, 159),
    Make(Kind::TextBox, "textDistance", In("pageNormal"), Geometry(39, 24, 119, 17), kBold, PixelSize(13),
        Align(kLeftCentred), Content("2.3 mi")),
    Make(Kind::Icon, "ItemIcon_Type", In("pageNormal"), Geometry(0, 4, 38, 38), Image(":/Icons/i_WP_PointOnMap.mif")),
    Make(Kind::StatusIndicator, "statDirection", In("pageNormal"), Geometry(175, 21, 30, 22), Images(kPointDirections)),
    // On the indicator's rectangle, above it.
    Make(Kind::TextBox, "txtDirection", In("pageNormal"), Geometry(175, 21, 30, 22), PixelSize(14),
        Align(kRightCentred), Content("")),
    Make(Kind::PushButton, "btnDel", In("pageNormal"), Geometry(177, 21, 20, 20),
        NormalImage(":/Icons/i_media_delete.mif"), PressedImage(":/Icons/i_media_delete.mif"), ShiftOnPress(0, 0)),
    // Larger and made later: while shown it takes the touches meant for the delete key.
    Make(Kind::PushButton, "emptySpaceDel", In("pageNormal"), Geometry(162, 2, 44, 41)),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageNormal")),
    Make(Kind::Widget, "pageEdit", InProxy()),
    PageKey("btnPageUp", 150, ":/Buttons/b_KB_AdjustUp_off_big.mif", ":/Buttons/b_KB_AdjustUp_on_big.mif"),
    PageKey("btnPageDown", 1, ":/Buttons/b_KB_AdjustDown_off_big.mif", ":/Buttons/b_KB_AdjustDown_on_big.mif"),
    PointName("textName_2", "pageEdit", 56, 101),
    Make(Kind::TextBox, "textDistance_2", In("pageEdit"), Geometry(56, 24, 62, 17), kBold, PixelSize(13),
        Align(kLeftCentred), Content("2.3 mi")),
    Make(Kind::TextBox, "txtDirection_2", In("pageEdit"), Geometry(122, 20, 27, 22), PixelSize(14),
        Align(kRightCentred), Content("")),
    Make(Kind::StatusIndicator, "statDirection_2", In("pageEdit"), Geometry(121, 20, 25, 22),
        Images(kPointDirections)),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageEdit")),
    Make(Kind::Widget, "pageAdd", InProxy()),
    // One pixel above its page.
    Make(Kind::Widget, "horizontalLayoutWidget", In("pageAdd"), Geometry(41, -1, 167, 51)),
    TightBox(Kind::HBoxLayout, "horizontalLayout", "horizontalLayoutWidget", 0),
    Make(Kind::TextBox, "txtName", BoxItemOf("horizontalLayoutWidget"),
        Policy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding), MinimumSize(134, 0), kBold, PixelSize(16),
        Align(kLeftCentred), WordWrap(), Interaction(Qt::NoTextInteraction)),
    Make(Kind::TextBox, "txtValue", BoxItemOf("horizontalLayoutWidget"),
        Policy(QSizePolicy::Preferred, QSizePolicy::Expanding), kPlain, PixelSize(16), Align(kLeftCentred),
        Declared(IntProperty("indent", 0)), Interaction(Qt::NoTextInteraction)),
    Make(Kind::Icon, "icon", In("pageAdd"), Geometry(2, 2, 38, 38), Image(":/Icons/i_function_MarkWaypoint.mif")),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageAdd"), CurrentIndex(0)),
};

// ---- The go-to point list: no bar, no back or go key.

constexpr Setting kWhiteText = RoleColour(QPalette::Text, 0xFFFFFFFFu, 0xFF76746Cu);

constexpr std::array kGotoRoutePtListScreenRows{
    Make(Kind::VirtualList, "lstPoints", InProxy(), Geometry(0, 80, 240, 225),
        Number("horizontalScrollBarPolicy", Qt::ScrollBarAlwaysOff)),
    Make(Kind::Icon, "icon_2", InProxy(), Geometry(0, 20, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::TextBox, "txtName", In("icon_2"), Geometry(49, 11, 131, 21), kBold, PixelSize(15), kWhite, kWhiteText),
    Make(Kind::TextBox, "txtCurPage", In("icon_2"), Geometry(182, 3, 51, 20), kPlain, PixelSize(13), kWhite,
        Align(kRightCentred), Content("0/0")),
    Make(Kind::TextBox, "txtNumOfPoints", In("icon_2"), Geometry(198, 23, 35, 20), kPlain, PixelSize(13), kWhite,
        Align(kRightCentred), kEllipsis, Content("0")),
    Make(Kind::Icon, "icon", In("icon_2"), Geometry(5, 6, 38, 38), Image(":/Icons/i_Routes.mif")),
    GoIcon(),
};

// The row's pressed and focused faces are the other way round from the route point row's.
constexpr std::array kGotoRoutePtListItemRows{
    Make(Kind::PushButton, "GotoRoutePtListItemCtrl", InProxy(), Geometry(0, 0, 240, 53), NormalImage(kList),
        PressedImage(kListFocused), FocusedImage(kListPressed)),
    Make(Kind::TextBox, "textDistance", In("GotoRoutePtListItemCtrl"), Geometry(63, 25, 64, 20), kRegular,
        PixelSize(11), kEllipsis, Content("Distance")),
    Make(Kind::TextBox, "textName", In("GotoRoutePtListItemCtrl"), Geometry(63, 4, 79, 20), kBold, PixelSize(12),
        MinimumSize(79, 0), kEllipsis, Content("Name")),
    Make(Kind::Icon, "icon", In("GotoRoutePtListItemCtrl"), Geometry(22, 6, 38, 38), Image(":/Icons/i_Route.mif")),
    Make(Kind::Icon, "iconCurrPtFlag", In("GotoRoutePtListItemCtrl"), Geometry(30, 4, 38, 38),
        Image(":/Icons/i_WayPoints.mif")),
};

// ---- The route's options, on a target 80 pixels taller than the screen.

constexpr const char* kPage = ":/Buttons/b_Geocache_Details_PageClosed.mif";
constexpr const char* kPagePressed = ":/Buttons/b_Geocache_Details_PageClosed_h.mif";
constexpr const char* kPageFocused = ":/Buttons/b_Geocache_Details_PageClosed_f.mif";
constexpr const char* kArrow = ":/Buttons/b_KB_AdjustDown_off.mif";
constexpr const char* kArrowPressed = ":/Buttons/b_KB_AdjustDown_on.mif";
constexpr const char* kItem = ":/Buttons/b_DropDown_Item.mif";
constexpr const char* kItemFocused = ":/Buttons/b_DropDown_Item_f.mif";
constexpr const char* kItemPressed = ":/Buttons/b_DropDown_Item_h.mif";

constexpr std::array<const char*, 1> kPedestrian{":/Icons/i_PaneBtn_Pedestrian.mif"};

// Weight 75 only: the combo box sets its own pixel size and antialiasing.
void ComboFont(QWidget* widget)
{
    QFont font;
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    widget->setFont(font);
}

constexpr Row PageButton(const char* name, int y)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(8, y, 226, 38), NormalImage(kPage),
        PressedImage(kPagePressed), FocusedImage(kPageFocused));
}
constexpr Row PageTitle(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(12, 7, 201, 21), kBold, PixelSize(12), kBlack,
        Align(kCentred));
}

constexpr std::array kRouteOptionsScreenRows{
    StatusBar(),
    BackKey(),
    Make(Kind::Panel, "statusBarButtonsView", In("statusBar"), Geometry(60, 7, 120, 43)),
    MapKey("statusBarButtonsView", 0, 0),
    GoKey("statusBarButtonsView", 60, 0),
    MenuKey(),
    PanelButton("btnSubTitle", 7, 70),
    Make(Kind::TextBox, "dateTimeLabel_2", In("btnSubTitle"), Geometry(36, 11, 91, 21), kBold, PixelSize(12), kBlack),
    Make(Kind::StatusIndicator, "iconOptions", In("btnSubTitle"), Geometry(190, 10, 25, 22), Images(kPedestrian)),
    PaneIcon("iconPaneLocation_2", "btnSubTitle", 10, 11, ":/Icons/i_PaneBtn_Options.mif"),
    // Made after the bar: its lower rows lie over the bar's top.
    PageButton("btnDelete", 260),
    PageTitle("labelPictures", "btnDelete"),
    Make(Kind::TextBox, "txtWaypointSource", InProxy(), Geometry(15, 240, 221, 20), kPlain, PixelSize(12),
        Content("some path here")),
    // The enumerator, not Qt 4's number 3, which Qt 6 gives another meaning.
    Make(Kind::ComboBox, "cmbRouteMethod", InProxy(), Geometry(5, 120, 230, 44), Apply(&ComboFont),
        Number("sizeAdjustPolicy", QComboBox::AdjustToMinimumContentsLengthWithIcon), Number("fontPixelSize", 14),
        Picture("normal", kToggle), Picture("focused", kToggleFocused), Picture("pressed", kTogglePressed),
        Picture("arrowNormal", kArrow), Picture("arrowPressed", kArrowPressed), Point("arrowOrigin", 195, 15),
        Picture("itemNormal", kItem), Picture("itemFocused", kItemFocused), Picture("itemPressed", kItemPressed),
        Number("textMargin", 20)),
    Make(Kind::ComboBox, "cmbRouteVehicle", InProxy(), Geometry(5, 160, 230, 44), Apply(&ComboFont),
        Number("fontPixelSize", 14), Picture("normal", kToggle), Picture("focused", kToggleFocused),
        Picture("pressed", kTogglePressed), Picture("arrowNormal", kArrow), Picture("arrowPressed", kArrowPressed),
        Point("arrowOrigin", 195, 15), Picture("itemNormal", kItem), Picture("itemFocused", kItemFocused),
        Picture("itemPressed", kItemPressed), Number("textMargin", 20)),
    PageButton("btnOptions", 200),
    PageTitle("btnOptionsTitle", "btnOptions"),
    RouteHeader(),
};

}  // namespace

const RowTable kRoutePointsScreenLayout{kRoutePointsScreenRows};
const RowTable kRoutePointItemLayout{kRoutePointItemRows};
const RowTable kGotoRoutePtListScreenLayout{kGotoRoutePtListScreenRows};
const RowTable kGotoRoutePtListItemLayout{kGotoRoutePtListItemRows};
const RowTable kRouteOptionsScreenLayout{kRouteOptionsScreenRows};

}  // namespace cvnLayoutKestra
