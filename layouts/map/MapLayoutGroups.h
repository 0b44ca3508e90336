// The groups of rows the map screens share: the map control first, zoom buttons, north-up and
// scale indicators, the bottom bar, the coordinates bar, the compass ending and where the zoom
// buttons go with a bubble.
#pragma once

#include "LayoutKestraRows.h"

#include <algorithm>
#include <array>

namespace cvnLayoutKestra::mapgroups {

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

// Full screen and the proxy's first child, so every other widget lies above the map.
constexpr Row MapControl() { return Make(Kind::MapControl, "cvnMapControl", InProxy(), Geometry(0, 0, 240, 320)); }

constexpr Row NorthUp()
{
    return Make(Kind::NorthUp, "NorthUp", In("cvnMapControl"), Geometry(0, 262, 48, 48),
        PixmapProperty("north", ":/Icons/i_North.mif"), PixmapProperty("arrow", ":/Icons/i_NorthArrow.mif"));
}

// No focus before the pictures, as on the other map bars.
constexpr Row ZoomIn(int y = 64, Where where = In("cvnMapControl"))
{
    return Make(Kind::PushButton, "ZoomIn", where, Geometry(182, y, 58, 58), NoFocus(),
        NormalImage(":/Buttons/b_Pan_In.mif"), PressedImage(":/Buttons/b_Pan_In_h.mif"));
}
constexpr Row ZoomOut(int y = 124, Where where = In("cvnMapControl"))
{
    return Make(Kind::PushButton, "ZoomOut", where, Geometry(182, y, 58, 58), NoFocus(),
        NormalImage(":/Buttons/b_Pan_Out.mif"), PressedImage(":/Buttons/b_Pan_Out_h.mif"));
}

// The scale: a bracket with its text over a dark copy of it one pixel right and lower, the text
// lifted back above its shadow right after.
constexpr Row ScaleWidget(int y = 300, int height = 20)
{
    return Make(Kind::Widget, "widgetScale", In("cvnMapControl"), Geometry(160, y, 71, height));
}
constexpr Row ScaleIcon()
{
    return Make(Kind::Icon, "iconScale", In("widgetScale"), Geometry(0, 0, 71, 12), Image(":/Icons/i_ScaleBracket.mif"));
}
constexpr Row ScaleText(const char* name, PaletteId palette, int x, int y, int width = 70, int height = 14)
{
    return Make(Kind::TextBox, name, In("widgetScale"), Geometry(x, y, width, height), Pal(palette), Font(kQt4Bold),
        With(Op::TextFormat, Qt::PlainText), Align(Qt::AlignHCenter | Qt::AlignBottom), PixelSize(14),
        Content("100 ft"));
}
constexpr Row RaiseStep(const char* name) { return Make(Kind::Step, nullptr, On(name), Raise()); }

inline constexpr std::array kScaleRows{
    ScaleWidget(),
    ScaleIcon(),
    ScaleText("txtScale", PaletteId::Scale, 1, 5),
    ScaleText("txtScaleShadow", PaletteId::Shadow, 2, 6),
    RaiseStep("iconScale"),
    RaiseStep("txtScaleShadow"),
    RaiseStep("txtScale"),
};

constexpr Row BottomBar(int y)
{
    return Make(Kind::Icon, "panelBottom", InProxy(), Geometry(0, y, 240, 48),
        Image(":/Bkgd/bkgd_Map_Control_Bottom.mif"));
}
constexpr Row BackButton(Where where, int x, int y, int height)
{
    return Make(Kind::PushButton, "btnBack", where, Geometry(x, y, 90, height), NoFocus(),
        NormalImage(":/Icons/i_Map_Back.mif"), PressedImage(":/Icons/i_Map_Back_h.mif"));
}
constexpr Row MenuButton(Where where, int x, int y)
{
    return Make(Kind::PushButton, "btnContextMenu", where, Geometry(x, y, 90, 48), NoFocus(),
        NormalImage(":/Icons/i_Map_Menu.mif"), PressedImage(":/Icons/i_Map_Menu_h.mif"));
}

constexpr Row LatLonBar()
{
    return Make(Kind::Icon, "iconLatLong", InProxy(), Geometry(0, 20, 240, 38), Image(":/Bkgd/bkgd_QuickInfoBar.mif"));
}
constexpr Row LatLonText()
{
    return Make(Kind::TextBox, "txtLatLon", In("iconLatLong"), Geometry(10, 5, 221, 20), Pal(PaletteId::White),
        With(Op::ScaledContents), Align(Qt::AlignCenter), PixelSize(22), Content("--- / ---"));
}
inline constexpr std::array kCoordinateRows{LatLonBar(), LatLonText()};

// Where the screens move the zoom buttons while a bubble shows, and back.
inline constexpr TargetProperty kZoomPositions[] = {
    {"zoomInStd", Value::Point, 182, 64},
    {"zoomOutStd", Value::Point, 182, 124},
    {"zoomInBubble", Value::Point, 182, 210},
    {"zoomOutBubble", Value::Point, 182, 270},
};

// Every map compass ends so: upright, needle at north, the cardinals 82 pixels out; the text
// centre goes last, its setter repaints.
inline constexpr Setting kCompassEnding[] = {
    IntProperty("ringAngle", 0),
    IntProperty("needleAngle", 0),
    BoolProperty("northUpFlag", false),
    IntProperty("textRadius", 82),
    PointProperty("textCenter", 120, 130),
};

}  // namespace cvnLayoutKestra::mapgroups
