// The compass, strip compass and road compass dashboards: the instrument under the data-field
// bar, the count spin box over it, the bottom bar first so that what overlaps it lies above.
#include "DashboardLayouts.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Row BottomBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif"));
}
constexpr Row MenuButton()
{
    return Make(Kind::PushButton, "btnMenu", In("statusBar"), Geometry(180, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif"));
}
constexpr Row ToolBarButton(const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, "btnToolBar", In("statusBar"), Geometry(90, 6, 60, 43), NormalImage(normal),
        PressedImage(pressed));
}
// The screen hands the placeholder to its data-field bar, which reads these three.
constexpr Row FieldsPlaceholder()
{
    return Make(Kind::Panel, "dashboardBar", InProxy(), Geometry(6, 25, 231, 80), IntProperty("minNumberOfDataFields", 0),
        IntProperty("maxNumberOfDataFields", 2), ByteArrayProperty("navFieldsCfg", kCompassNavFieldsCfg));
}
// Blocking: an arrow click does not change the count by itself.
constexpr Row CountSpinBox()
{
    return Make(Kind::VerticalSpinBox, "navFieldsSpinBox", InProxy(), Geometry(90, 25, 55, 115),
        PixmapProperty("upArrowNormal", ":/Buttons/b_KB_AdjustUp_off_big.mif"),
        PixmapProperty("upArrowPressed", ":/Buttons/b_KB_AdjustUp_on_big.mif"),
        PixmapProperty("downArrowNormal", ":/Buttons/b_KB_AdjustDown_off_big.mif"),
        PixmapProperty("downArrowPressed", ":/Buttons/b_KB_AdjustDown_on_big.mif"),
        PixmapProperty("background", ":/Buttons/b_page.mif"), BoolProperty("blocking", true), IntProperty("maxValue", 4));
}
constexpr Row SmallIcon(const char* name, int x, int y, const char* path)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(x, y, 28, 28), Image(path));
}

// ---- The compass rose: the screen moves it to y0, y1 or y2 for 0, 1 or 2 fields.

constexpr std::array kCompassProperties{
    TargetProperty{"windowTitle", Value::String, 0, 0, "DashboardCompassScr"},
    TargetProperty{"CompassYPos", Value::String, 0, 0, "y0=60; y1=80; y2=80"},
};

constexpr std::array kCompassRows{
    BottomBar(),
    BackButton(),
    MenuButton(),
    ToolBarButton(":/Icons/i_ToolBar_Compass.mif", ":/Icons/i_ToolBar_Compass_h.mif"),
    Make(Kind::Compass, "compass", InProxy(), Geometry(0, 80, 240, 240),
        PixmapProperty("greenNeedle", ":/Icons/i_Dashboard_Compass_Arrow_Green_small.mif"),
        PixmapProperty("yellowNeedle", ":/Icons/i_Dashboard_Compass_Arrow_Yellow_small.mif"),
        PixmapProperty("redNeedle", ":/Icons/i_Dashboard_Compass_Arrow_Red_small.mif"),
        PixmapProperty("blueNeedle", ":/Icons/i_Dashboard_Compass_Arrow_Blue_small.mif"),
        PixmapProperty("IconBearing", ":/Icons/i_DashboardTarget.mif"), PixmapProperty("IconSun", ":/Icons/i_Sun.mif"),
        PixmapProperty("IconMoon", ":/Icons/i_Moon.mif"), PixmapProperty("compassRing", ":/Bkgd/bkgd_Compass_1.mif"),
        PixmapProperty("signN", ":/Icons/i_Compass_WhiteCardinal.mif"),
        PixmapProperty("signE", ":/Icons/i_Compass_BlackCardinal.mif"),
        PixmapProperty("signS", ":/Icons/i_Compass_BlackCardinal.mif"),
        PixmapProperty("signW", ":/Icons/i_Compass_BlackCardinal.mif")),
    // More settings than one row holds: the rest, in order.
    Make(Kind::Step, nullptr, On("compass"), IntProperty("ringAngle", 0), IntProperty("needleAngle", 0),
        BoolProperty("northUpFlag", false), IntProperty("textRadius", 82), PointProperty("textCenter", 120, 130)),
    // Over the bottom bar and the upper right of btnMenu.
    Make(Kind::Icon, "iconTarget", InProxy(), Geometry(210, 270, 24, 24), Image(":/Icons/i_DashboardTarget.mif")),
    FieldsPlaceholder(),
    CountSpinBox(),
    SmallIcon("iconSun", 150, 200, ":/Icons/i_Sun.mif"),
    SmallIcon("iconMoon", 130, 160, ":/Icons/i_Moon.mif"),
};

// ---- The strip compass: 150 high from y 180, its lower 10 px clipped by the target.

constexpr std::array kStripCompassRows{
    BottomBar(),
    BackButton(),
    MenuButton(),
    ToolBarButton(":/Icons/i_ToolBar_StripCompass.mif", ":/Icons/i_ToolBar_StripCompass_h.mif"),
    Make(Kind::StripCompass, "stripCompass", InProxy(), Geometry(0, 180, 240, 150),
        PixmapProperty("greenNeedle", ":/Icons/i_Compass_Arrow_Green.mif"),
        PixmapProperty("yellowNeedle", ":/Icons/i_Compass_Arrow_Yellow.mif"),
        PixmapProperty("redNeedle", ":/Icons/i_Compass_Arrow_Red.mif"),
        PixmapProperty("blueNeedle", ":/Icons/i_Compass_Arrow_Blue.mif"),
        PixmapProperty("stripBkgd", ":/Bkgd/bkgd_StripCompassBar.mif"),
        PixmapProperty("leftArrow", ":/Icons/i_StripcompassWest.mif"),
        PixmapProperty("rightArrow", ":/Icons/i_StripCompassEast.mif"),
        PixmapProperty("destArrow", ":/Icons/i_RoadCompass_arrow.mif"), PixmapProperty("moonIcon", ":/Icons/i_Moon.mif"),
        PixmapProperty("sunIcon", ":/Icons/i_Sun.mif"), PixmapProperty("compassW", ":/Icons/i_Compass_W.mif"),
        PixmapProperty("compassN", ":/Icons/i_Compass_N.mif"), PixmapProperty("compassE", ":/Icons/i_Compass_E.mif"),
        PixmapProperty("compassS", ":/Icons/i_Compass_S.mif")),
    Make(Kind::Step, nullptr, On("stripCompass"), IntProperty("heading", 0), IntProperty("goalHeading", 0),
        IntProperty("moonAz", 90), IntProperty("sunAz", 90), IntProperty("rotationSpeed", 250),
        IntProperty("needleVertPosCorrection", -10), IntProperty("targetVertPosCorrection", 20),
        IntProperty("roadBkgdVertPosCorrection", -5), IntProperty("needleHorPosCorrection", 1),
        IntProperty("targetHorPosCorrection", 1)),
    FieldsPlaceholder(),
    CountSpinBox(),
    SmallIcon("iconMoon", 170, 260, ":/Icons/i_Moon.mif"),
    SmallIcon("iconSun", 190, 300, ":/Icons/i_Sun.mif"),
};

// ---- The road compass: the strip over a road picture, every needle the road; no sun or moon.

constexpr std::array kRoadCompassProperties{
    TargetProperty{"windowTitle", Value::String, 0, 0, "DashboardRoadCompassScr"},
};

constexpr const char* kRoad = ":/Icons/i_RoadCompass_road.mif";

constexpr std::array kRoadCompassRows{
    BottomBar(),
    BackButton(),
    MenuButton(),
    ToolBarButton(":/Icons/i_ToolBar_RoadCompass.mif", ":/Icons/i_ToolBar_RoadCompass_h.mif"),
    Make(Kind::StripCompass, "stripCompass", InProxy(), Geometry(0, 130, 240, 188), PixmapProperty("greenNeedle", kRoad),
        PixmapProperty("yellowNeedle", kRoad), PixmapProperty("redNeedle", kRoad), PixmapProperty("blueNeedle", kRoad),
        PixmapProperty("stripBkgd", ":/Bkgd/bkgd_StripCompassBar.mif"),
        PixmapProperty("roadBkgd", ":/Bkgd/bkgd_RoadCompass.mif"),
        PixmapProperty("leftArrow", ":/Icons/i_StripcompassWest.mif"),
        PixmapProperty("rightArrow", ":/Icons/i_StripCompassEast.mif"),
        PixmapProperty("headArrow", ":/Icons/i_StripCcompass_Object.mif"),
        PixmapProperty("destArrow", ":/Icons/i_RoadCompass_arrow.mif"),
        PixmapProperty("compassW", ":/Icons/i_Compass_W.mif"), PixmapProperty("compassN", ":/Icons/i_Compass_N.mif"),
        PixmapProperty("compassE", ":/Icons/i_Compass_E.mif"), PixmapProperty("compassS", ":/Icons/i_Compass_S.mif")),
    Make(Kind::Step, nullptr, On("stripCompass"), IntProperty("heading", 0), IntProperty("goalHeading", 0),
        IntProperty("rotationSpeed", 250), IntProperty("needleVertPosCorrection", -5),
        IntProperty("targetVertPosCorrection", 30), IntProperty("headVertPosCorrection", 30),
        IntProperty("roadBkgdVertPosCorrection", -10), IntProperty("needleHorPosCorrection", 4),
        IntProperty("targetHorPosCorrection", 2)),
    FieldsPlaceholder(),
    CountSpinBox(),
};

}  // namespace

const RowTable kDashboardCompassScrLayout{kCompassRows, kCompassProperties};
const RowTable kDashboardStripCompassScrLayout{kStripCompassRows};
const RowTable kDashboardRoadCompassScrLayout{kRoadCompassRows, kRoadCompassProperties};

}  // namespace cvnLayoutKestra
