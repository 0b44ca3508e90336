// The map view, the regular map, vehicle mode and the vehicle route map.
#include "MapLayoutGroups.h"
#include "MapLayouts.h"
#include "PopupLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;
using namespace mapgroups;

constexpr Setting kScaled = With(Op::ScaledContents);
constexpr Setting kCentred = Align(Qt::AlignCenter);

// ---- The data-field bar's configuration: one block of fields for each count from one to four.
// The bar reads it as text; the declared UTF-16 is what the bar makes of it, the bytes are 8-bit.
// Regular map and vehicle mode differ only in the data font of the wide field.

#define CVN_NAV_FIELD_NARROW(row, col)                                                                         \
    "\t\t<FIELD row = \"" row "\" col = \"" col "\" image = \":/Bkgd/bkgd_Dashboard_Field_113x45.mif\""      \
    " image_pressed = \":/Bkgd/bkgd_Dashboard_Field_113x45_h.mif\"></FIELD>\n"
#define CVN_NAV_FIELD_WIDE(data)                                                                               \
    "\t\t<FIELD row = \"1\" col = \"1\" image = \":/Bkgd/bkgd_Dashboard_Field_230x50.mif\""                  \
    " image_pressed = \":/Bkgd/bkgd_Dashboard_Field_230x50_h.mif\" colspan = \"\" fontSizeHeader=\"12\""     \
    " fontSizeData=\"" data "\"></FIELD>\n"
#define CVN_NAV_FIELDS_CFG(data)                                                                               \
    "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"no\"?>\n"                                          \
    "<NAV_FIELDS_CONFIGURATION>\n"                                                                             \
    "\t<CONFIGURATION_1>\n" CVN_NAV_FIELD_WIDE(data) "\t</CONFIGURATION_1>\n"                                  \
    "\n"                                                                                                       \
    "\t<CONFIGURATION_2>\n" CVN_NAV_FIELD_NARROW("1", "1") CVN_NAV_FIELD_NARROW("1", "2")                      \
    "\t</CONFIGURATION_2>\n"                                                                                   \
    "\n"                                                                                                       \
    "\t<CONFIGURATION_3>\n" CVN_NAV_FIELD_WIDE(data) CVN_NAV_FIELD_NARROW("2", "1")                            \
    CVN_NAV_FIELD_NARROW("2", "2") "\t</CONFIGURATION_3>\n"                                                    \
    "\n"                                                                                                       \
    "\t<CONFIGURATION_4>\n" CVN_NAV_FIELD_NARROW("1", "1") CVN_NAV_FIELD_NARROW("1", "2")                      \
    CVN_NAV_FIELD_NARROW("2", "1") CVN_NAV_FIELD_NARROW("2", "2") "\t</CONFIGURATION_4>\n"                     \
    "</NAV_FIELDS_CONFIGURATION>"

constexpr char kRegularNavFields[] = CVN_NAV_FIELDS_CFG("16");
constexpr char kVehicleNavFields[] = CVN_NAV_FIELDS_CFG("20");

#undef CVN_NAV_FIELDS_CFG
#undef CVN_NAV_FIELD_WIDE
#undef CVN_NAV_FIELD_NARROW

// The screens pass the text on unchanged: its length is part of it.
constexpr std::size_t kNavFieldsBytes = 1831;
static_assert(sizeof(kRegularNavFields) - 1 == kNavFieldsBytes);
static_assert(sizeof(kVehicleNavFields) - 1 == kNavFieldsBytes);

// ---- Groups the map screens share.

// The screen lays the data-field bar over it.
constexpr Row DashboardBar(int y, const char* navFields)
{
    return Make(Kind::Panel, "dashboardBar", InProxy(), Geometry(6, y, 230, 91),
        IntProperty("minNumberOfDataFields", 0), IntProperty("maxNumberOfDataFields", 4),
        ByteArrayProperty("navFieldsCfg", navFields));
}

constexpr Setting kCompassRing = PixmapProperty("compassRing", ":/Bkgd/bkgd_Compass_1.mif");
constexpr Setting kLetterSigns[] = {
    PixmapProperty("signN", ":/Icons/i_Compass_N.mif"),
    PixmapProperty("signE", ":/Icons/i_Compass_E.mif"),
    PixmapProperty("signS", ":/Icons/i_Compass_S.mif"),
    PixmapProperty("signW", ":/Icons/i_Compass_W.mif"),
};

// The vehicle layouts' compass: letter pictures as its signs, no cardinal texts.
constexpr Row LetterCompass(int y)
{
    return Make(Kind::Compass, "compass", In("cvnMapControl"), Geometry(0, y, 240, 240), kCompassRing,
        kLetterSigns[0], kLetterSigns[1], kLetterSigns[2], kLetterSigns[3], kCompassEnding[0], kCompassEnding[1],
        kCompassEnding[2], kCompassEnding[3], kCompassEnding[4]);
}

// Where the screens place the data-field bar and its field-count editor.
constexpr std::array<TargetProperty, 8> NavFieldProperties(
    int editY, int fieldHeight, int baseY, int vertSpacing)
{
    return {{
        {"NavFieldCountEditPosition", Value::Point, 93, editY},
        {"NavFieldHeight", Value::Int, fieldHeight},
        {"BaseNavFieldsY", Value::Int, baseY},
        {"NavFieldsHorizMargins", Value::Int, 0},
        {"NavFieldsVertMargins", Value::Int, 0},
        {"NavFieldsVertSpacing", Value::Int, vertSpacing},
        {"NavFieldsHorizSpacing", Value::Int, 5},
        {"NavFieldsUpperSpace", Value::Int, 0},
    }};
}
constexpr auto kRegularProperties = NavFieldProperties(190, 46, 225, 1);
constexpr auto kVehicleProperties = NavFieldProperties(270, 50, 300, 3);

// ---- The map view: zoom, north-up and scale over the map, a back and a menu button below.

constexpr std::array kBottomBarRows{
    BottomBar(272),
    BackButton(In("panelBottom"), 0, 0, 48),
    MenuButton(In("panelBottom"), 150, 0),
};

constexpr auto kMapViewRows =
    Join(std::array{MapControl(), NorthUp(), ZoomIn(), ZoomOut()}, kScaleRows, kBottomBarRows, kCoordinateRows);

// ---- The regular map: the compass overlay lies above zoom, north-up and scale.

constexpr std::array kRegularCompassRows{
    Make(Kind::Compass, "compass", In("cvnMapControl"), Geometry(0, 20, 240, 240),
        PixmapProperty("IconBearing", ":/Icons/i_DashboardTarget.mif"), PixmapProperty("IconSun", ":/Icons/i_Sun.mif"),
        PixmapProperty("IconMoon", ":/Icons/i_Moon.mif"), kCompassRing,
        PixmapProperty("signN", ":/Icons/i_Compass_WhiteCardinal.mif"),
        PixmapProperty("signE", ":/Icons/i_Compass_BlackCardinal.mif"),
        PixmapProperty("signS", ":/Icons/i_Compass_BlackCardinal.mif"),
        PixmapProperty("signW", ":/Icons/i_Compass_BlackCardinal.mif"), kCompassEnding[0], kCompassEnding[1],
        kCompassEnding[2], kCompassEnding[3], kCompassEnding[4]),
    DashboardBar(228, kRegularNavFields),
};

constexpr auto kMapRegularRows =
    Join(std::array{MapControl(), ZoomIn(), ZoomOut(), NorthUp()}, kScaleRows, kRegularCompassRows, kCoordinateRows);

// ---- Vehicle mode: the street bar, zoom and target icon above the compass.

constexpr std::array kMapVehicleModeRows{
    MapControl(),
    Make(Kind::Icon, "icon", In("cvnMapControl"), Geometry(0, 20, 240, 38), Image(":/Bkgd/bkgd_QuickInfoBar.mif")),
    Make(Kind::TextBox, "curStreet", In("icon"), Geometry(10, 5, 221, 20), Pal(PaletteId::White), kScaled, kCentred,
        PixelSize(22)),
    ZoomIn(),
    ZoomOut(),
    LetterCompass(20),
    Make(Kind::Icon, "iconTarget", In("cvnMapControl"), Geometry(200, 200, 24, 24),
        Image(":/Icons/i_DashboardTarget.mif")),
    Make(Kind::Step, nullptr, On("compass"), Raise()),
    Make(Kind::Step, nullptr, On("icon"), Raise()),
    Make(Kind::Step, nullptr, On("ZoomIn"), Raise()),
    Make(Kind::Step, nullptr, On("ZoomOut"), Raise()),
    Make(Kind::Step, nullptr, On("iconTarget"), Raise()),
    DashboardBar(230, kVehicleNavFields),
};

// ---- The vehicle route: the next maneuver, its distance and pictogram on the bar at the top.

// White text on the route bar, also when disabled.
constexpr Row RouteText(const char* name, int x, int width)
{
    return Make(Kind::TextBox, name, In("icon"), Geometry(x, 5, width, 21), Pal(PaletteId::WhiteEverywhere), kScaled,
        kCentred, PixelSize(22));
}

constexpr std::array kMapVehicleRouteRows{
    MapControl(),
    Make(Kind::Icon, "icon", In("cvnMapControl"), Geometry(0, 20, 240, 98), Image(":/Bkgd/bkgd_QuickInfoBar_2.mif"),
        Pal(PaletteId::WhiteEverywhere)),
    RouteText("curManeuver", 57, 181),
    RouteText("distance", 0, 55),
    Make(Kind::PushButton, "button", In("icon"), Geometry(2, 25, 43, 61)),
    Make(Kind::StatusIndicator, "manIndicator", In("button"), Geometry(0, 10, 43, 46), Images(kManeuverImages)),
    ZoomIn(),
    ZoomOut(),
    LetterCompass(30),
    Make(Kind::Icon, "iconTarget", In("cvnMapControl"), Geometry(200, 220, 24, 24),
        Image(":/Icons/i_DashboardTarget.mif")),
    DashboardBar(230, kVehicleNavFields),
};
constexpr const char* kMapVehicleRouteRaised[] = {"icon", "compass", "ZoomOut", "ZoomIn", "iconTarget"};

constexpr RowTable kMapView{kMapViewRows, kZoomPositions};
constexpr RowTable kMapRegular{kMapRegularRows, kRegularProperties};
constexpr RowTable kMapVehicleMode{kMapVehicleModeRows, kVehicleProperties};
constexpr RowTable kMapVehicleRoute{kMapVehicleRouteRows, kVehicleProperties, kMapVehicleRouteRaised};

}  // namespace

const RowTable kMapViewScreenLayout = kMapView;
const RowTable kMapRegularScreenLayout = kMapRegular;
const RowTable kMapVehicleModeScreenLayout = kMapVehicleMode;
const RowTable kMapVehicleRouteScreenLayout = kMapVehicleRoute;

}  // namespace cvnLayoutKestra
