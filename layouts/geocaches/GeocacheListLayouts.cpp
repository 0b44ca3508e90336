// The geocache list and its row.
#include "GeocacheLayouts.h"
#include "PopupLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kWhite = Pal(PaletteId::White);
constexpr const char* kCacheIcon = ":/Icons/i_GeocacheIcons.mif";

// A title-area text: white bold, fitted, neither editable nor clickable.
template <typename... Settings>
constexpr Row TitleText(const char* name, int x, int y, int w, int h, Settings... settings)
{
    return Make(Kind::TextBox, name, In("titleIcon"), Geometry(x, y, w, h), kWhite, kBold, settings...);
}

constexpr std::array kListScreenRows{
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif")),
    // The menu page, and the save page the screen switches to while it picks geocaches.
    Make(Kind::StackedWidget, "stackedWidget", In("statusBar"), Geometry(169, 7, 71, 43)),
    Make(Kind::Widget, "pageMenu", InProxy()),
    Make(Kind::PushButton, "btnContextMenu", In("pageMenu"), Geometry(10, 0, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif")),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageMenu")),
    Make(Kind::Widget, "pageSave", InProxy()),
    Make(Kind::PushButton, "btnSave", In("pageSave"), Geometry(10, 0, 55, 41), NormalImage(":/Buttons/b_KB_OK.mif"),
        PressedImage(":/Buttons/b_KB_OK_f.mif")),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageSave"), CurrentIndex(0)),
    Make(Kind::VirtualList, "listGeoCaches", InProxy(), Geometry(0, 68, 240, 252)),
    // Key hints over the ends of the bar, made after it and so above it.
    Make(Kind::Icon, "previewIcon", InProxy(), Geometry(0, 294, 52, 26),
        Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")),
    Make(Kind::Icon, "goIcon", InProxy(), Geometry(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")),
    Make(Kind::Icon, "titleIcon", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    TitleText("txtNumOfCaches", 192, 23, 45, 20, Align(kRightCentred), PixelSize(13), With(Op::Ellipsis, 1),
        With(Op::EditBox, 0), With(Op::Clickable, 0), Content("0")),
    Make(Kind::Icon, "ItemIcon_Type", In("titleIcon"), Geometry(3, 5, 26, 20), Image(kCacheIcon)),
    TitleText("txtFilter", 4, 23, 186, 19, PixelSize(13), With(Op::Ellipsis, 1), With(Op::EditBox, 0),
        With(Op::Clickable, 0)),
    TitleText("txtCurPage", 170, 5, 67, 16, Align(kRightCentred), PixelSize(13), With(Op::Ellipsis, 0),
        With(Op::EditBox, 0), With(Op::Clickable, 0), Content("0/0")),
    TitleText("txtWaypoints", 30, 5, 136, 20, PixelSize(17)),
};

// By status 1 to n.
constexpr const char* kStatusImages[] = {
    ":/Icons/i_NotFound.mif",
    ":/Icons/i_Found.mif",
    ":/Icons/i_NeedsMaintenance.mif",
    ":/Icons/i_NotAttempted.mif",
};
constexpr const char* kSizeImages[] = {
    ":/Icons/i_Size_Micro.mif",
    ":/Icons/i_Size_Small.mif",
    ":/Icons/i_Size_Regular.mif",
    ":/Icons/i_Size_Large.mif",
    ":/Icons/i_Size_Other.mif",
    ":/Icons/i_Size_Not_Chosen.mif",
};

template <typename... Settings>
constexpr Row RowText(const char* name, int x, int y, int w, int h, Settings... settings)
{
    return Make(Kind::TextBox, name, In("GeoCacheListItemButton"), Geometry(x, y, w, h), kBold, settings...);
}
constexpr Row RowIcon(const char* name, int x, int y, int w, int h, const char* path)
{
    return Make(Kind::Icon, name, In("GeoCacheListItemButton"), Geometry(x, y, w, h), Image(path));
}

constexpr std::array kListItemRows{
    // Three pixels above the row and two below it.
    Make(Kind::PushButton, "GeoCacheListItemButton", InProxy(), Geometry(0, -3, 226, 53), NormalImage(":/Buttons/b_list.mif"),
        PressedImage(":/Buttons/b_list_h.mif"), FocusedImage(":/Buttons/b_list_f.mif")),
    RowIcon("ItemIcon_Type", 9, 7, 38, 38, kCacheIcon),
    Make(Kind::StatusIndicator, "statGeocacheStatusMini", In("ItemIcon_Type"), Geometry(20, 0, 14, 15),
        Images(kStatusImages)),
    RowText("textRating", 51, 28, 68, 18, PixelSize(12), Content("(1.0/3.0)")),
    // One picture for both states, and it does not move while pressed.
    Make(Kind::PushButton, "btnGo", In("GeoCacheListItemButton"), Geometry(192, 25, 21, 22),
        NormalImage(":/Icons/i_Go.mif"), PressedImage(":/Icons/i_Go.mif"), ShiftOnPress(0, 0)),
    Make(Kind::StatusIndicator, "CacheSize", In("GeoCacheListItemButton"), Geometry(123, 30, 47, 14), Images(kSizeImages)),
    RowText("textName", 50, 6, 102, 21, PixelSize(13), With(Op::Ellipsis, 1), Content("My First Cache")),
    RowText("textDistance", 153, 7, 62, 19, Align(kRightCentred), PixelSize(11), With(Op::Ellipsis, 1),
        Content("2.3 mi"), MinPixelSize(11)),
    RowIcon("ItemIcon_Picture", 22, 31, 14, 16, ":/Icons/i_PictureAttached.mif"),
    RowIcon("ItemIcon_Bug", 10, 30, 11, 16, ":/Icons/i_HasTrackables.mif"),
    // The direction as text or as an arrow in the same place; the row shows one of them.
    RowText("txtDirection", 189, 28, 28, 20, Align(Qt::AlignCenter), PixelSize(12), Content("")),
    Make(Kind::StatusIndicator, "statDirection", In("GeoCacheListItemButton"), Geometry(190, 26, 25, 22),
        Images(kDirectionImages)),
    // The path is spelt as the picture set spells it.
    RowIcon("iFavoriteRibbon", 172, 27, 16, 16, ":/Icons/iFavofiteRibbon.mif"),
};

}  // namespace

const RowTable kGeoCacheListScreenLayout{kListScreenRows};
const RowTable kGeoCacheListItemLayout{kListItemRows};

}  // namespace cvnLayoutKestra
