// The map preview, the turn list and the nearest objects. The screens find every widget by
// name; the preview's screen also reads where its zoom buttons go with and without a bubble.
#include "MapLayoutGroups.h"
#include "MapLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;
using namespace mapgroups;

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

constexpr Setting kBold = FontOf(FontId::Bold);
constexpr Setting kScaled = With(Op::ScaledContents);
constexpr Setting kNoAutoFill = AutoFill(false);

// ---- The preview.

// White text on a see-through ground; its style sheet comes with the texts of the layout.
constexpr Row ClearText(const char* name, Where where)
{
    return Make(Kind::TextBox, name, where, Pal(PaletteId::ClearWhite), kNoAutoFill, kScaled, PixelSize(18));
}

// The value beside its caption takes the room the caption leaves and cuts a value too long.
constexpr Row ClearValue(const char* name, const char* widget)
{
    return Make(Kind::TextBox, name, BoxItemOf(widget), Policy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred),
        Pal(PaletteId::ClearWhite), kNoAutoFill, kScaled, Align(kRightCentred), PixelSize(18), With(Op::Ellipsis, 1));
}

constexpr Row ValueRow(const char* name, const char* widget)
{
    return Make(Kind::HBoxLayout, name, In(widget), Spacing(4), Margin(11), ContentsMargins(0, 0, 0, 0));
}

constexpr std::array kPreviewRows{
    Make(Kind::MapControl, "cvnMapControl", InProxy(), Geometry(0, 0, 240, 320), kNoAutoFill),
    Make(Kind::Icon, "iconLatLong", In("cvnMapControl"), Geometry(0, 21, 240, 38),
        Image(":/Bkgd/bkgd_QuickInfoBar.mif")),
    Make(Kind::TextBox, "txtDistance", In("iconLatLong"), Geometry(25, 2, 76, 30), Pal(PaletteId::Scale), kBold,
        kScaled, PixelSize(18), Content("7.1 mi")),
    Make(Kind::TextBox, "txtAddInfo", In("iconLatLong"), Geometry(102, 2, 70, 30), Pal(PaletteId::Scale), kBold,
        kScaled, Align(kCentre), PixelSize(18), Content("+1457 ft")),
    Make(Kind::Icon, "destIcon", In("iconLatLong"), Geometry(0, 5, 25, 22),
        Image(":/Icons/i_PaneBtn_DestinationIcon.mif")),
    ScaleWidget(),
    ScaleIcon(),
    ScaleText("txtScale", PaletteId::Scale, 1, 5),
    ScaleText("txtScaleShadow", PaletteId::Shadow, 2, 6),
    RaiseStep("iconScale"),
    RaiseStep("txtScaleShadow"),
    RaiseStep("txtScale"),
    NorthUp(),
    // Lower than on the other map screens: below the go button.
    ZoomIn(110),
    ZoomOut(170),
    // The destination's name and description on a shade that fades out downwards.
    Make(Kind::Widget, "addressBkg", In("cvnMapControl"), Geometry(0, 50, 240, 55), kNoAutoFill),
    Make(Kind::TextBox, "Name", In("addressBkg"), Geometry(0, 0, 171, 22), Pal(PaletteId::ClearWhite), kNoAutoFill,
        kScaled, PixelSize(18)),
    Make(Kind::TextBox, "Description", In("addressBkg"), Geometry(0, 22, 171, 22), Pal(PaletteId::ClearWhite),
        kNoAutoFill, kScaled, PixelSize(18)),
    // The area and perimeter of an area, in the same place on the same shade.
    Make(Kind::Widget, "iconArea", In("cvnMapControl"), Geometry(0, 21, 240, 55), kNoAutoFill),
    Make(Kind::Widget, "layoutWidget", In("iconArea"), Geometry(2, 0, 237, 27)),
    ValueRow("horizontalLayout1", "layoutWidget"),
    ClearText("txtArea", BoxItemOf("layoutWidget")),
    ClearValue("txtAreaValue", "layoutWidget"),
    Make(Kind::Widget, "layoutWidget_2", In("iconArea"), Geometry(2, 22, 237, 27)),
    ValueRow("horizontalLayout2", "layoutWidget_2"),
    ClearText("txtPerimeter", BoxItemOf("layoutWidget_2")),
    ClearValue("txtPerimeterValue", "layoutWidget_2"),
    BottomBar(272),
    // No pressed picture; the path holds a blank.
    Make(Kind::PushButton, "btnRouteOptions", In("panelBottom"), Geometry(190, 10, 38, 38), NoFocus(),
        NormalImage(":/Icons/i_Route Options.mif")),
    BackButton(In("panelBottom"), 0, 0, 48),
    Make(Kind::PushButton, "btnGo", InProxy(), Geometry(157, 21, 83, 83), NormalImage(":/Buttons/b_go.mif"),
        PressedImage(":/Buttons/b_go_h.mif")),
    // Its text comes with the texts of the layout.
    Make(Kind::TextBox, "textBox", In("btnGo"), Geometry(13, 28, 40, 30), Pal(PaletteId::DimButtonText), kBold,
        kScaled, Align(kCentre), PixelSize(20)),
};

// Where the screen puts the zoom buttons, without and with a bubble on the map.
constexpr TargetProperty kPreviewProperties[] = {
    {"zoomInStd", Value::Point, 182, 110},
    {"zoomOutStd", Value::Point, 182, 170},
    {"zoomInBubble", Value::Point, 182, 210},
    {"zoomOutBubble", Value::Point, 182, 270},
};

// ---- The lists.

constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}

constexpr Row StatusBackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43),
        NormalImage(":/Buttons/b_Back.mif"), PressedImage(":/Buttons/b_Back_h.mif"));
}

constexpr std::array kTurnListRows{
    StatusBar(),
    StatusBackButton(),
    Make(Kind::PushButton, "btnSortType", In("statusBar"), Geometry(60, 7, 176, 43),
        NormalImage(":/Buttons/b_BottomButton.mif"), PressedImage(":/Buttons/b_BottomButton_h.mif"),
        FocusedImage(":/Buttons/b_BottomButton_f.mif")),
    // The screen names the sort order.
    Make(Kind::TextBox, "lblSortType", In("btnSortType"), Geometry(8, 6, 161, 31), Pal(PaletteId::WhiteButtonText),
        kBold, Align(kCentre), PixelSize(13)),
    Make(Kind::List, "list", InProxy(), Geometry(0, 80, 240, 225)),
    // The header stays put when pressed.
    Make(Kind::PushButton, "btnListHeader", InProxy(), Geometry(0, 20, 240, 46),
        NormalImage(":/Bkgd/bkgd_TitleAreaIndicator_big.mif"), ShiftOnPress(0, 0)),
    Make(Kind::TextBox, "txtLabel", In("btnListHeader"), Geometry(19, 13, 161, 20), Pal(PaletteId::WhiteAllText),
        kBold, BoolProperty("scaledContents", false), Align(kCentre), PixelSize(16)),
    Make(Kind::TextBox, "txtCurPage", In("btnListHeader"), Geometry(170, 4, 66, 17), Pal(PaletteId::WhiteButtonText),
        Align(kRightCentred), PixelSize(12), Content("1/1")),
    Make(Kind::TextBox, "txtNumOfAddress", In("btnListHeader"), Geometry(170, 23, 66, 17),
        Pal(PaletteId::WhiteButtonText), Align(kRightCentred), PixelSize(12), Content("0")),
};

constexpr Row Counter(const char* name, int x, int y, int w, bool ellipsis, const char* content)
{
    return Make(Kind::TextBox, name, In("bkgnd"), Geometry(x, y, w, 20), FontOf(FontId::Antialiased),
        Align(kRightCentred), PixelSize(13), With(Op::Ellipsis, ellipsis ? 1 : 0), With(Op::EditBox, 0),
        With(Op::Clickable, 0), Content(content));
}

constexpr std::array kNearestObjectsRows{
    Make(Kind::Icon, "bkgnd", InProxy(), Geometry(5, 26, 230, 42), Pal(PaletteId::Dark),
        Image(":/Bkgd/bkgd_TitleArea.mif")),
    Counter("txtCurPage", 173, 0, 51, false, "0/0"),
    Counter("txtNumOfObjects", 189, 20, 35, true, "0"),
    Make(Kind::TextBox, "txtObjects", In("bkgnd"), Geometry(10, 10, 161, 20), kBold, PixelSize(17)),
    StatusBar(),
    // The host puts the list's page buttons here when there is no keypad navigation.
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    StatusBackButton(),
    Make(Kind::PushButton, "btnMenu", In("statusBar"), Geometry(180, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif")),
    Make(Kind::VirtualList, "listObjects", InProxy(), Geometry(0, 80, 240, 225)),
};

}  // namespace

const RowTable kMapPreviewScreenLayout{kPreviewRows, kPreviewProperties};
const RowTable kTurnListScreenLayout{kTurnListRows};
const RowTable kNearestObjectsListScreenLayout{kNearestObjectsRows};

}  // namespace cvnLayoutKestra
