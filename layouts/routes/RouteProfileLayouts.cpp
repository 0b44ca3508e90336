// The route's vertical profile, its distance and elevation data, and its area calculation.
#include "RouteLayouts.h"
#include "RouteRows.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace routerows;

constexpr Row ToolKey(const char* name, const char* page, int x, int y, int w, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In(page), Geometry(x, y, w, 43), NormalImage(normal), PressedImage(pressed));
}
// The cursor keys repeat while held, the first repeat after 100 ms.
constexpr Row CursorKey(const char* name, int x, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("editMode"), Geometry(x, -1, 60, 43), NormalImage(normal),
        PressedImage(pressed), AutoRepeat(), AutoRepeatDelay(100));
}
// Go and map keep exactly the key's size.
constexpr Row FixedKey(const char* name, int x, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("initMode"), Geometry(x, 0, 60, 43), NormalImage(normal),
        PressedImage(pressed), MinimumSize(60, 43), MaximumSize(60, 43));
}
constexpr Row Figure(const char* name, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, In("icon_6"), Geometry(x, y, w, h), kRegular, PixelSize(12), kBlack);
}
constexpr Row FigureValue(const char* name, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, In("icon_6"), Geometry(x, y, w, h), kBold, PixelSize(14), kBlack,
        Align(kRightCentred), Content("0.0"));
}

constexpr std::array kRouteVPScreenRows{
    StatusBar(),
    BackKey(),
    // From x 44, over the back key's right 16 pixels.
    Make(Kind::StackedWidget, "stackedWidget", In("statusBar"), Geometry(44, 8, 191, 40)),
    Make(Kind::Widget, "initMode", InProxy()),
    FixedKey("btnGo", 0, ":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif"),
    FixedKey("btnMap", 80, ":/Icons/i_ToolBar_PreviewRouteOnMap.mif", ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif"),
    ToolKey("btnContextMenu", "initMode", 130, 0, 60, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif"),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("initMode")),
    Make(Kind::Widget, "editMode", InProxy()),
    ToolKey("btnZoomMode", "editMode", 130, -1, 60, ":/Icons/i_toolbar_RangeSelectionMode.mif",
        ":/Icons/i_toolbar_RangeSelectionMode_h.mif"),
    CursorKey("btnRight", 70, ":/Buttons/b_Next.mif", ":/Buttons/b_Next_h.mif"),
    CursorKey("btnLeft", 10, ":/Buttons/b_Prev.mif", ":/Buttons/b_Prev_h.mif"),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("editMode")),
    Make(Kind::Widget, "zoomMode", InProxy()),
    ToolKey("btnPanMode", "zoomMode", 130, 0, 60, ":/Icons/i_toolbar_PanningMode.mif",
        ":/Icons/i_toolbar_PanningMode_h.mif"),
    ToolKey("btnZoomOut", "zoomMode", 80, 0, 48, ":/Icons/i_toolBar_ZoomOut.mif", ":/Icons/i_toolBar_ZoomOut_h.mif"),
    ToolKey("btnZoomIn", "zoomMode", 20, 0, 48, ":/Icons/i_toolBar_ZoomIn.mif", ":/Icons/i_toolBar_ZoomIn_h.mif"),
    // The screen opens on the zoom keys.
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("zoomMode"), CurrentIndex(2)),
    // Made after the bar, so the graph lies over it.
    Make(Kind::GraphView, "SimpleGraphView", InProxy(), Geometry(0, 185, 240, 135)),
    Make(Kind::Icon, "icon_6", InProxy(), Geometry(5, 117, 230, 60), Image(":/Bkgd/bkgd_Dashboard_Field_230x60.mif")),
    PaneIcon("icon_VProfile_2", "icon_6", 10, 7, kElevation),
    Figure("lbl_NetChange", 38, 7, 72, 16),
    FigureValue("lbl_NetChangeVal", 110, 7, 113, 17),
    Figure("lbl_Length", 38, 28, 45, 16),
    FigureValue("lbl_LengthVal", 83, 28, 140, 17),
    PanelButton("btnSubTitle", 7, 70),
    Make(Kind::TextBox, "cvnTextBox", In("btnSubTitle"), Geometry(33, 11, 100, 21), kBold, PixelSize(13), kBlack),
    PaneIcon("icon3DAbstract_2", "btnSubTitle", 7, 11, kElevation),
    Make(Kind::TextBox, "labelElevationChange", In("btnSubTitle"), Geometry(132, 11, 83, 21), kBold, PixelSize(13),
        kBlack, kEllipsis, Content("")),
    RouteHeader(),
};

constexpr Row DataValue(const char* name, int x, int y)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(x, y, 76, 40), kBold, PixelSize(14), kBlack,
        Align(kLeftCentred), WordWrap(), Content("0"));
}

constexpr std::array kRouteDDEScreenRows{
    // Two pixels left of and two lower than the profile's sub-title.
    PanelButton("btnSubTitle", 5, 72),
    Make(Kind::Widget, "layoutWidget_6", In("btnSubTitle"), Geometry(10, 5, 211, 32)),
    TightBox(Kind::HBoxLayout, "horizontalLayout_6", "layoutWidget_6", 0),
    Make(Kind::Icon, "iconFlag", BoxItemOf("layoutWidget_6"), Image(kDestination)),
    Make(Kind::TextBox, "txtDistanceToolBar", BoxItemOf("layoutWidget_6"), kBold, PixelSize(13), Content("10 Km")),
    Make(Kind::Icon, "icon3DAbstract", BoxItemOf("layoutWidget_6"), Image(kElevation)),
    Make(Kind::TextBox, "txtElevation", BoxItemOf("layoutWidget_6"), kBold, PixelSize(13), Content("10 Km")),
    RouteHeader(),
    StatusBar(),
    GoKey(),
    MenuKey(),
    BackKey(),
    MapKey(),
    PreviewIcon(),
    GoIcon(),
    Make(Kind::Backing, "backing", InProxy(), Geometry(2, 114, 236, 178)),
    Make(Kind::Icon, "iconFlag_3", In("backing"), Geometry(0, 7, 38, 38), Image(":/Icons/i_DestinationIcon.mif")),
    DataValue("txtElevationChange", 159, 50),
    // The caption fits its font to the width.
    Make(Kind::TextBox, "dateTimeLabel_3", In("backing"), Geometry(38, 6, 120, 40), kRegular, PixelSize(13), kBlack,
        With(Op::ScaledContents), Align(kLeftCentred), WordWrap()),
    Make(Kind::Icon, "icon3DAbstract_3", In("backing"), Geometry(0, 52, 38, 38), Image(":/Icons/i_Elevation.mif")),
    DataValue("txtDistance", 159, 6),
    Make(Kind::TextBox, "label_9", In("backing"), Geometry(38, 50, 120, 40), kRegular, PixelSize(13), kBlack,
        Align(kLeftCentred), WordWrap()),
};

// The area's figures fit their fonts to the width, down to their own pixel size.
template <typename... More>
constexpr Row AreaCaption(const char* name, int x, int y, int w, More... more)
{
    return Make(Kind::TextBox, name, In("icon_Holder"), Geometry(x, y, w, 20), more..., PixelSize(12),
        With(Op::ScaledContents), kEllipsis, MinPixelSize(12));
}
template <typename... More>
constexpr Row AreaValue(const char* name, int x, int y, int w, More... more)
{
    return Make(Kind::TextBox, name, In("icon_Holder"), Geometry(x, y, w, 20), kBold, PixelSize(14), more...,
        With(Op::ScaledContents), Align(kRightCentred), kEllipsis, MinPixelSize(14));
}

constexpr std::array kRouteAreaScreenRows{
    StatusBar(),
    BackKey(),
    MenuKey(),
    MapKey(),
    GoKey(),
    RouteHeader(),
    Make(Kind::Icon, "icon_Holder", InProxy(), Geometry(11, 68, 218, 225), Image(":/Bkgd/bkgd_Shade_DetailFonts.mif")),
    AreaCaption("lbl_Perimeter", 7, 62, 90, kRegular, kBlack),
    AreaValue("lbl_PerimeterVal", 98, 62, 112, kBlack, Content("0.0")),
    // The screen hands this on for the area's picture.
    Make(Kind::Widget, "MapWidget", In("icon_Holder"), Geometry(7, 83, 204, 136)),
    PaneIcon("icon_AreaCalculation", "icon_Holder", 2, 2, ":/Icons/i_PanelBtn_AreaCalculation.mif"),
    AreaCaption("lbl_UnitCost", 7, 22, 90),
    AreaValue("lbl_UnitCostVal", 98, 22, 112),
    AreaCaption("lbl_Total", 7, 42, 90),
    AreaValue("lbl_TotalValue", 98, 42, 112),
    AreaCaption("lbl_Area", 30, 2, 50, kRegular, kBlack),
    AreaValue("lbl_AreaVal", 81, 2, 129, kBlack, Content("0.0")),
    PreviewIcon(),
    GoIcon(),
};

}  // namespace

const RowTable kRouteVPScreenLayout{kRouteVPScreenRows};
const RowTable kRouteDDEScreenLayout{kRouteDDEScreenRows};
const RowTable kRouteAreaScreenLayout{kRouteAreaScreenRows};

}  // namespace cvnLayoutKestra
