// The waypoint list and its row.
#include "PopupLayouts.h"
#include "WaypointLayouts.h"
#include "WaypointRows.h"

namespace cvnLayoutKestra {

namespace {

using namespace waypoint;

// Title-area texts: white, wrapped, selectable by keyboard, links followed by mouse.
constexpr Setting kTitleInteraction = Interaction(Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
template <typename... Settings>
constexpr Row TitleText(const char* name, const char* holder, Settings... settings)
{
    return Make(Kind::TextBox, name, BoxItemOf(holder), settings...);
}
// Qt 4's margin 11 then contents margins 0: no outer margin.
constexpr Row TitleRow(const char* name, const char* holder)
{
    return Make(Kind::HBoxLayout, name, In(holder), Spacing(1), Margin(11), ContentsMargins(0, 0, 0, 0));
}

constexpr std::array kListScreenRows{
    StatusBar(270),
    BackButton(),
    // The menu page, and the next page the screen switches to while it picks waypoints.
    Make(Kind::StackedWidget, "stackedWidget", In("statusBar"), Geometry(170, 7, 70, 43)),
    Make(Kind::Widget, "pageMenu", InProxy()),
    Make(Kind::PushButton, "btnContextMenu", In("pageMenu"), Geometry(10, 0, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif")),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageMenu")),
    Make(Kind::Widget, "pageNext", InProxy()),
    Make(Kind::PushButton, "btnNext", In("pageNext"), Geometry(-5, -1, 76, 43), FontOf(FontId::Antialiased),
        NormalImage(":/Buttons/b_Menu.mif"), PressedImage(":/Buttons/b_Menu_h.mif")),
    NextLabel("label", "btnNext"),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageNext")),
    // The screen base puts the page scroll buttons here.
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    // Over the bar where they meet, the key hints over the list.
    Make(Kind::VirtualList, "listWpt", InProxy(), Geometry(0, 68, 240, 252)),
    GoIcon(),
    PreviewIcon(),
    Make(Kind::Icon, "titleIcon", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Icon("iconWpt", "titleIcon", 6, 1, 38, 38, ":/Icons/i_WayPoints.mif"),
    Make(Kind::Widget, "widget", In("titleIcon"), Geometry(46, 3, 192, 22)),
    TitleRow("horizontalLayout", "widget"),
    TitleText("txtWaypoints", "widget", kWhite, kBold, PixelSize(17), WordWrap(), kTitleInteraction),
    TitleText("txtCurPage", "widget", kWhite, PixelSize(12), Align(kRightCentred), WordWrap(), kTitleInteraction,
        Content("1/1")),
    Make(Kind::Widget, "widget1", In("titleIcon"), Geometry(46, 26, 192, 18)),
    TitleRow("horizontalLayout_2", "widget1"),
    TitleText("txtSortFilterType", "widget1", kWhite, PixelSize(12), WordWrap(), kTitleInteraction, kEllipsis,
        Content("Nearest")),
    TitleText("txtNumOfWpt", "widget1", MaximumSize(40, kUnbounded), kWhite, PixelSize(12), Align(kRightCentred),
        WordWrap(), kTitleInteraction, Content("0")),
    // The menu page shows first, once both pages are in.
    Make(Kind::Step, nullptr, On("stackedWidget"), CurrentIndex(0)),
};

template <typename... Settings>
constexpr Row RowText(const char* name, int x, int y, int w, int h, Settings... settings)
{
    return Make(Kind::TextBox, name, In("WptListItemPB"), Geometry(x, y, w, h), settings...);
}

constexpr std::array kListItemRows{
    // Three pixels taller than the row; the list passes presses on to its rows' owner.
    Make(Kind::PushButton, "WptListItemPB", InProxy(), Geometry(0, 0, 226, 53), NormalImage(":/Buttons/b_list.mif"),
        PressedImage(":/Buttons/b_list_h.mif"), FocusedImage(":/Buttons/b_list_f.mif"), With(Op::EventPropagation, 1)),
    Icon("iconWptType", "WptListItemPB", 8, 7, 38, 38, ":/Icons/i_WP_CurrentLocation.mif", MaximumSize(38, 38)),
    RowText("txtWptName", 52, 5, 141, 20, kBold, PixelSize(13), kEllipsis, Content("WPT")),
    RowText("txtDistance", 54, 25, 66, 20, kBold, PixelSize(12), Content("0.0")),
    RowText("txtHeight", 122, 25, 65, 20, kBold, PixelSize(12), Content("0.0")),
    RowText("txtDirection", 190, 25, 28, 22, kBlack, kBold, kCentred, PixelSize(12), Content("SW")),
    Icon("favoriteIcon", "WptListItemPB", 29, 4, 20, 20, ":/Icons/i_Favorite.mif", MaximumSize(38, 38)),
    // One picture, no pressed one.
    Make(Kind::PushButton, "btnGo", In("WptListItemPB"), Geometry(181, 8, 38, 38), NormalImage(":/Icons/i_Go_List.mif")),
    // In the direction text's place and above it: the screen shows one of them.
    Make(Kind::StatusIndicator, "statDirection", In("WptListItemPB"), Geometry(190, 25, 25, 22),
        Images(kDirectionImages)),
    Icon("mediaIcon", "WptListItemPB", 29, 25, 25, 22, ":/Icons/i_PaneBtn_Video.mif", MaximumSize(38, 38)),
};

// The family only: the boxes keep their own sizes and weights.
constexpr TargetProperty kListScreenProperties[] = {{"font", Value::Font, int(FontId::Arial)}};

}  // namespace

const RowTable kWptListScreenLayout{kListScreenRows, kListScreenProperties};
const RowTable kWptListItemLayout{kListItemRows};

}  // namespace cvnLayoutKestra
