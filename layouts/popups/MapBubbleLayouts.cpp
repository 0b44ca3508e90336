// The map bubbles: a 222 x 75 speech bubble (the Ctrl icon) holding the object's texts, the
// direction pictogram and its buttons. The bubble screens find every widget by name and read
// "Offset" (where the tapped map point lies in the bubble) and, with an object icon, "IconSize".
#include "LayoutKestraRows.h"
#include "MapBubbleRows.h"
#include "PopupLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;
using bubble::Ctrl;
using bubble::kGoButton;
using bubble::kOffset;
using bubble::RowLayout;

constexpr QSizePolicy::Policy kFixed = QSizePolicy::Fixed;
constexpr QSizePolicy::Policy kMinimum = QSizePolicy::Minimum;
constexpr QSizePolicy::Policy kMaximum = QSizePolicy::Maximum;
constexpr QSizePolicy::Policy kPreferred = QSizePolicy::Preferred;

constexpr Qt::Alignment kLeftBottom = Qt::AlignLeft | Qt::AlignBottom;
constexpr Qt::Alignment kCentreBottom = Qt::AlignHCenter | Qt::AlignBottom;
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kScaled = With(Op::ScaledContents);
constexpr Setting kRich = With(Op::RichText);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
constexpr Setting kDirections = Images(kDirectionImages);

constexpr TargetProperty kIconSize{"IconSize", Value::Size, 38, 38};
constexpr TargetProperty kWithIcon[] = {kOffset, kIconSize};
constexpr TargetProperty kWithoutIcon[] = {kOffset};
constexpr TargetProperty kBelowBubble[] = {{"Offset", Value::Point, 114, 96}};

constexpr std::array kWaypointRows{
    Ctrl("WaypointPopUpCtrl"),
    Make(Kind::PushButton, "btnGo", InForm(), Geometry(170, 0, 47, 56), NormalImage(kGoButton)),
    Make(Kind::TextBox, "txtName", InForm(), Geometry(43, 10, 110, 16), kBold, PixelSize(12), kRich, kEllipsis,
        Content("Name")),
    Make(Kind::Icon, "iconObj", InForm(), Geometry(3, 10, 38, 38), Image(":/Icons/i_WayPoints.mif")),
    Make(Kind::PushButton, "btnDetails", InForm(), Geometry(0, 0, 171, 51)),
    Make(Kind::Widget, "layoutWidget", InForm(), Geometry(43, 34, 133, 18)),
    RowLayout("horizontalLayout", "layoutWidget", 4),
    Make(Kind::TextBox, "txtDistance", BoxItemOf("layoutWidget"), Policy(kMinimum, kFixed), kBold, PixelSize(12),
        kScaled, Align(kLeftBottom), Content("Distance")),
    Make(Kind::TextBox, "txtElevation", BoxItemOf("layoutWidget"), Policy(kMinimum, kFixed), kBold, PixelSize(12),
        kScaled, Align(kCentreBottom), Content("Elevation")),
    Make(Kind::TextBox, "txtBearing", BoxItemOf("layoutWidget"), Policy(kFixed, kFixed), kBold, PixelSize(12),
        kScaled, Align(kCentreBottom), Content("30*")),
    Make(Kind::Widget, "layoutWidget_2", InForm(), Geometry(43, 34, 131, 18)),
    RowLayout("horizontalLayout_2", "layoutWidget_2", 4),
    Make(Kind::TextBox, "txtLatitude", BoxItemOf("layoutWidget_2"), Policy(kMinimum, kFixed), kBold, PixelSize(12),
        kScaled, Align(kLeftBottom), Content("")),
    Make(Kind::TextBox, "txtLongitude", BoxItemOf("layoutWidget_2"), Policy(kMinimum, kFixed), kBold,
        PixelSize(12), kScaled, Align(kCentreBottom), Content("")),
    Make(Kind::StatusIndicator, "statDirection", InForm(), Geometry(150, 10, 25, 22), kDirections),
};
// Both rows lie in one place; the screen shows one and hides the other.
constexpr const char* kWaypointRaised[] = {
    "txtName", "iconObj", "btnDetails", "layoutWidget", "layoutWidget_2", "statDirection", "btnGo"};

// The waypoint bubble with its own Ctrl name and rows one pixel lower.
constexpr auto kMediaRows = [] {
    auto rows = kWaypointRows;
    rows[0].name = "MediaPopUpCtrl";
    rows[5].settings[0] = Geometry(43, 34, 133, 17);   // layoutWidget
    rows[10].settings[0] = Geometry(43, 34, 131, 17);  // layoutWidget_2
    return rows;
}();

// One mixed row of coordinates and values; the screen hides the set it does not show.
constexpr std::array kTrackRows{
    Ctrl("TrackPopUpCtrl"),
    Make(Kind::PushButton, "btnGo", InForm(), Geometry(170, 0, 47, 56), NormalImage(kGoButton)),
    Make(Kind::TextBox, "txtName", InForm(), Geometry(43, 3, 110, 16), kBold, PixelSize(12), kRich, kEllipsis,
        Content("Name")),
    Make(Kind::Icon, "iconObj", InForm(), Geometry(3, 10, 38, 38), Image(":/Icons/i_track_icon.mif")),
    Make(Kind::PushButton, "btnDetails", InForm(), Geometry(0, 0, 171, 51)),
    Make(Kind::StatusIndicator, "statDirection", InForm(), Geometry(150, 10, 25, 22), kDirections),
    Make(Kind::Widget, "layoutWidget", InForm(), Geometry(40, 35, 158, 18)),
    RowLayout("horizontalLayout", "layoutWidget", 4),
    Make(Kind::TextBox, "txtLatitude", BoxItemOf("layoutWidget"), Policy(kPreferred, kFixed), kBold, PixelSize(12),
        kScaled, Align(kLeftCentred), Content("lat")),
    Make(Kind::TextBox, "txtDistance", BoxItemOf("layoutWidget"), Policy(kMaximum, kFixed), kBold, PixelSize(12),
        kScaled, Align(kLeftCentred), Content("100 mi")),
    Make(Kind::TextBox, "txtLongitude", BoxItemOf("layoutWidget"), Policy(kPreferred, kFixed), kBold,
        PixelSize(12), kScaled, Align(kLeftCentred), Content("lon")),
    Make(Kind::TextBox, "txtBearing", BoxItemOf("layoutWidget"), Policy(kMaximum, kFixed), kBold, PixelSize(12),
        kScaled, Align(kLeftCentred), Content("30*")),
    Make(Kind::TextBox, "txtCoordZ", BoxItemOf("layoutWidget"), kBold, PixelSize(12), kScaled, Align(kLeftCentred),
        Content("")),
    Make(Kind::TextBox, "txtElevation", BoxItemOf("layoutWidget"), Policy(kMaximum, kFixed), kBold, PixelSize(12),
        kScaled, Align(kLeftCentred), Content("+100 m")),
    Make(Kind::Icon, "mediaIcon", InForm(), Geometry(20, 32, 20, 20), MaximumSize(38, 38),
        Image(":/Icons/i_MediaAttached.mif")),
    Make(Kind::TextBox, "txtLength", InForm(), Geometry(48, 19, 80, 20), MinimumSize(0, 0), Font(kQt4Normal),
        PixelSize(11), kEllipsis, Content("Length")),
};

constexpr std::array kPOIRows{
    Ctrl("POIPopUpCtrl"),
    Make(Kind::TextBox, "txtDistance", InForm(), Geometry(10, 30, 81, 16), kBold, PixelSize(12), kScaled,
        Align(kLeftCentred), Content("Distance")),
    Make(Kind::TextBox, "txtName", InForm(), Geometry(10, 10, 130, 16), kBold, PixelSize(12), kEllipsis,
        Content("")),
    Make(Kind::PushButton, "btnGo", InForm(), Geometry(170, 0, 47, 56), MinimumSize(29, 30),
        NormalImage(kGoButton)),
    Make(Kind::PushButton, "btnDetails", InForm(), Geometry(0, 0, 131, 51)),
    Make(Kind::TextBox, "txtBearing", InForm(), Geometry(145, 30, 55, 16), kBold, PixelSize(12), kScaled,
        Content("")),
    Make(Kind::StatusIndicator, "statDirection", InForm(), Geometry(140, 10, 25, 22), kDirections),
    Make(Kind::Widget, "layoutWidget", InForm(), Geometry(10, 30, 161, 18)),
    RowLayout("horizontalLayout", "layoutWidget", 6),
    Make(Kind::TextBox, "txtLatitude", BoxItemOf("layoutWidget"), Policy(kPreferred, kFixed), kBold, PixelSize(12),
        kScaled, Content("Lat")),
    Make(Kind::TextBox, "txtLongitude", BoxItemOf("layoutWidget"), Policy(kPreferred, kFixed), kBold,
        PixelSize(12), kScaled, Content("Lon")),
    Make(Kind::TextBox, "txtElevation", InForm(), Geometry(85, 30, 60, 16), Policy(kMaximum, kFixed), kBold,
        PixelSize(12), kScaled, Align(kLeftCentred), Content("+100 m")),
};
// The details button over the name and distance, under everything raised after it; the last
// one is raised within its row.
constexpr const char* kPOIRaised[] = {"txtDistance", "txtName", "btnGo", "btnDetails", "txtBearing",
    "statDirection", "layoutWidget", "txtElevation", "txtLongitude"};

constexpr std::array kPointOnMapRows{
    Ctrl("PointOnMapPopUpCtrl"),
    Make(Kind::TextBox, "txtDistance", InForm(), Geometry(10, 30, 91, 16), kBold, PixelSize(12),
        Align(kLeftCentred), Content("Distance")),
    Make(Kind::PushButton, "btnSave", InForm(), Geometry(172, 16, 48, 48), NormalImage(":/Icons/i_Save.mif")),
    Make(Kind::TextBox, "txtElevation", InForm(), Geometry(10, 10, 91, 16), kBold, PixelSize(12),
        Align(kLeftCentred), Content("Elevation")),
    Make(Kind::TextBox, "txtBearing", InForm(), Geometry(110, 30, 90, 16), kBold, PixelSize(12), Content("Bearing")),
    Make(Kind::TextBox, "txtLatitude", InForm(), Geometry(10, 30, 80, 16), kBold, PixelSize(12),
        Align(kLeftCentred), Content("")),
    Make(Kind::TextBox, "txtLongitude", InForm(), Geometry(100, 30, 80, 16), kBold, PixelSize(12),
        Align(kLeftCentred), Content("")),
    Make(Kind::TextBox, "txtCoordZ", InForm(), Geometry(110, 10, 91, 16), kBold, PixelSize(12), Align(kLeftCentred),
        Content("Z")),
    Make(Kind::StatusIndicator, "statDirection", InForm(), Geometry(140, 30, 25, 22), kDirections),
};
constexpr const char* kPointOnMapRaised[] = {"txtDistance", "txtElevation", "txtBearing", "txtLatitude",
    "txtLongitude", "txtCoordZ", "statDirection", "btnSave"};

// No raise order: the new-waypoint button lies above the Z text and below every later row.
constexpr std::array kObjectQuickInfoRows{
    Ctrl("ObjectQuickInfoPopUpCtrl"),
    Make(Kind::TextBox, "txtCoordZ", InForm(), Geometry(100, 30, 70, 16), kBold, PixelSize(12),
        Align(kRightCentred), Content("")),
    Make(Kind::PushButton, "btnGo", InForm(), Geometry(170, 0, 47, 56), NormalImage(kGoButton)),
    Make(Kind::PushButton, "btnNewWpt", InForm(), Geometry(0, 0, 170, 51)),
    Make(Kind::TextBox, "txtBearing", InForm(), Geometry(10, 30, 80, 16), kBold, PixelSize(12), Content("")),
    Make(Kind::TextBox, "txtDistance", InForm(), Geometry(10, 10, 121, 16), kBold, PixelSize(12), kScaled,
        Content("")),
    Make(Kind::StatusIndicator, "statDirection", InForm(), Geometry(140, 10, 25, 22), kDirections),
    Make(Kind::Widget, "layoutWidget", InForm(), Geometry(10, 30, 161, 18)),
    RowLayout("horizontalLayout", "layoutWidget", 6),
    Make(Kind::TextBox, "txtLatitude", BoxItemOf("layoutWidget"), Policy(kPreferred, kFixed), kBold, PixelSize(12),
        kScaled, Content("")),
    Make(Kind::TextBox, "txtLongitude", BoxItemOf("layoutWidget"), Policy(kPreferred, kFixed), kBold,
        PixelSize(12), kScaled, Content("")),
    Make(Kind::TextBox, "txtElevation", InForm(), Geometry(99, 30, 42, 16), Policy(kMaximum, kFixed), kBold,
        PixelSize(12), kScaled, Align(kLeftCentred), Content("+100 m")),
};

constexpr RowTable kWaypoint{kWaypointRows, kWithIcon, kWaypointRaised};
constexpr RowTable kMedia{kMediaRows, kWithIcon, kWaypointRaised};
constexpr RowTable kTrack{kTrackRows, kWithIcon};
constexpr RowTable kPOI{kPOIRows, kWithoutIcon, kPOIRaised};
constexpr RowTable kPointOnMap{kPointOnMapRows, kBelowBubble, kPointOnMapRaised};
constexpr RowTable kObjectQuickInfo{kObjectQuickInfoRows, kWithoutIcon};

}  // namespace

const RowTable kWaypointPopUpLayout = kWaypoint;
const RowTable kMediaPopUpLayout = kMedia;
const RowTable kTrackPopUpLayout = kTrack;
const RowTable kPOIPopUpLayout = kPOI;
const RowTable kPointOnMapPopUpLayout = kPointOnMap;
const RowTable kObjectQuickInfoPopUpLayout = kObjectQuickInfo;

}  // namespace cvnLayoutKestra
