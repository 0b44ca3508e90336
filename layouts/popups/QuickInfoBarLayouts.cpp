// The quick-information bars: a 240 x 76 strip (the form icon, named after the layout with
// "Class") with the object's name, icon, values, direction pictogram and one button. The bar
// screens find every widget by name and class and read "Offset" and, with an object icon,
// "IconSize".
#include "LayoutKestraRows.h"
#include "PopupLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr QSizePolicy::Policy kFixed = QSizePolicy::Fixed;
constexpr QSizePolicy::Policy kMaximum = QSizePolicy::Maximum;
constexpr QSizePolicy::Policy kPreferred = QSizePolicy::Preferred;

constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

constexpr Setting kWhite = With(Op::PaletteWhite);
// The object bar's texts lie on its button.
constexpr Setting kWhiteOnButton = With(Op::PaletteWhiteButton);
constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kRich = With(Op::RichText);
constexpr Setting kScaled = With(Op::ScaledContents);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
constexpr Setting kPx12 = PixelSize(12);
constexpr Setting kDirections = Images(kDirectionImages);

constexpr Row Form(const char* name)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(0, 0, 240, 76), MinimumSize(222, 75),
        Image(":/Bkgd/bkgd_QuickInfoBar_3.mif"));
}

constexpr Row Name(int x, int y, int w)
{
    return Make(Kind::TextBox, "txtName", InForm(), Geometry(x, y, w, 16), kWhite, kBold, kRich, PixelSize(14),
        kEllipsis, Content("Name"));
}

constexpr Row Details(int w)
{
    return Make(Kind::PushButton, "btnDetails", InForm(), Geometry(0, 0, w, 65));
}

constexpr Row Direction(Where where, int x, int y)
{
    return Make(Kind::StatusIndicator, "statDirection", where, Geometry(x, y, 25, 22), kDirections);
}

// The coordinate row: its layout sits flush (Qt 4's margin 11 is undone right after), and the
// screen hides the boxes it does not show, which then take no room.
constexpr Row RowLayout()
{
    return Make(Kind::HBoxLayout, "horizontalLayout", In("layoutWidget"), Spacing(4), Margin(11),
        ContentsMargins(0, 0, 0, 0));
}

constexpr Row RowBox(const char* name, QSizePolicy::Policy horizontal, const char* content)
{
    return Make(Kind::TextBox, name, BoxItemOf("layoutWidget"), Policy(horizontal, kFixed), kWhite, kBold, kScaled,
        Align(kLeftCentred), kPx12, Content(content));
}

constexpr Row RowBox(const char* name, const char* content)
{
    return Make(Kind::TextBox, name, BoxItemOf("layoutWidget"), kWhite, kBold, kScaled, Align(kLeftCentred), kPx12,
        Content(content));
}

constexpr TargetProperty kOffset{"Offset", Value::Point, 0, 20};
constexpr TargetProperty kWithIcon[] = {kOffset, {"IconSize", Value::Size, 38, 38}};
constexpr TargetProperty kWithoutIcon[] = {kOffset};

constexpr std::array kWaypointRows{
    Form("QuickInfoBarWaypointClass"),
    Name(50, 10, 141),
    Make(Kind::Icon, "iconObj", InForm(), Geometry(3, 10, 38, 38), Image(":/Icons/i_WayPoints.mif")),
    Details(240),
    Direction(InForm(), 200, 10),
    Make(Kind::Widget, "layoutWidget", InForm(), Geometry(44, 35, 158, 18)),
    RowLayout(),
    RowBox("txtLatitude", kPreferred, "lat"),
    RowBox("txtDistance", kMaximum, "100 mi"),
    RowBox("txtLongitude", kPreferred, "lon"),
    RowBox("txtBearing", kMaximum, "30*"),
    RowBox("txtCoordZ", ""),
    RowBox("txtElevation", kMaximum, "+100 m"),
    Make(Kind::Icon, "favoriteIcon", InForm(), Geometry(29, 4, 20, 20), MaximumSize(38, 38),
        Image(":/Icons/i_Favorite.mif")),
    Make(Kind::Icon, "mediaIcon", InForm(), Geometry(20, 40, 20, 20), MaximumSize(38, 38),
        Image(":/Icons/i_MediaAttached.mif")),
};

// The waypoint bar moved about a little, with the track's icon and a length line.
constexpr auto kTrackRows = [] {
    std::array<Row, kWaypointRows.size() + 1> rows{};
    for (std::size_t i = 0; i < kWaypointRows.size(); ++i)
        rows[i] = kWaypointRows[i];
    rows[0].name = "QuickInfoBarTrackClass";
    rows[1].settings[0] = Geometry(50, 6, 141, 16);                 // txtName
    rows[2].settings[1] = Image(":/Icons/i_track_icon.mif");        // iconObj
    rows[5].settings[0] = Geometry(47, 43, 158, 18);                // layoutWidget
    rows[13].settings[0] = Geometry(27, 4, 20, 20);                 // favoriteIcon
    rows[14].settings[0] = Geometry(20, 42, 20, 20);                // mediaIcon
    rows[15] = Make(Kind::TextBox, "txtLength", InForm(), Geometry(51, 22, 80, 20), MinimumSize(0, 0), kWhite,
        Font(kQt4Normal), PixelSize(11), kEllipsis, Content("Length"));
    return rows;
}();

// The elevation comes before the Z text here, as in the POI and geocache bars.
constexpr std::array kMediaRows{
    Form("QuickInfoBarMediaClass"),
    Name(50, 10, 141),
    Make(Kind::Icon, "iconObj", InForm(), Geometry(3, 10, 38, 38), Image(":/Icons/i_function_stillCamera.mif")),
    Details(240),
    Direction(InForm(), 200, 10),
    Make(Kind::Widget, "layoutWidget", InForm(), Geometry(45, 35, 158, 18)),
    RowLayout(),
    RowBox("txtLatitude", kPreferred, "lat"),
    RowBox("txtDistance", kMaximum, "100 mi"),
    RowBox("txtLongitude", kPreferred, "lon"),
    RowBox("txtBearing", kMaximum, "30*"),
    RowBox("txtElevation", kMaximum, "+100 m"),
    RowBox("txtCoordZ", ""),
};

// No object icon; the name is plain text.
constexpr std::array kPOIRows{
    Form("QuickInfoBarPOIClass"),
    Make(Kind::TextBox, "txtName", InForm(), Geometry(10, 10, 181, 16), kWhite, kBold, PixelSize(14), kEllipsis,
        Content("Name")),
    Details(240),
    Direction(InForm(), 200, 10),
    Make(Kind::Widget, "layoutWidget", InForm(), Geometry(11, 34, 167, 18)),
    RowLayout(),
    RowBox("txtLatitude", kPreferred, "lat"),
    RowBox("txtDistance", kMaximum, "100 mi"),
    // Its smallest fitted size (14) lies above its own (12); both are kept as they are.
    Make(Kind::TextBox, "txtLongitude", BoxItemOf("layoutWidget"), Policy(kPreferred, kFixed), kWhite, kBold,
        kScaled, Align(kLeftCentred), Interaction(Qt::LinksAccessibleByMouse), kPx12, With(Op::Ellipsis, 0),
        With(Op::EditBox, 0), With(Op::Clickable, 0), Content("lon"), MinPixelSize(14)),
    RowBox("txtBearing", kMaximum, "30*"),
    RowBox("txtElevation", kMaximum, "+100 m"),
    RowBox("txtCoordZ", ""),
};

// The details button stops short of the direction pictogram.
constexpr std::array kGeocacheRows{
    Form("QuickInfoBarGeocacheClass"),
    Name(55, 6, 141),
    Make(Kind::Icon, "iconObj", InForm(), Geometry(3, 10, 38, 38), Image(":/Icons/i_GeocacheIcons.mif")),
    // Its text comes with the texts of the layout.
    Make(Kind::TextBox, "txtDiffTerr", InForm(), Geometry(63, 26, 54, 16), kWhite, kBold, kScaled, kPx12),
    Details(200),
    Make(Kind::StatusIndicator, "iconStatus", InForm(), Geometry(34, 6, 14, 15), Images(kCacheStates)),
    Make(Kind::StatusIndicator, "iconSize", InForm(), Geometry(119, 27, 47, 14), Images(kCacheSizes)),
    Direction(InForm(), 200, 10),
    Make(Kind::Icon, "iconBug", InForm(), Geometry(2, 46, 11, 16), Image(":/Icons/i_HasTrackables.mif")),
    // The picture's name is spelt so in the resource file.
    Make(Kind::Icon, "iFavoriteRibbon", InForm(), Geometry(32, 45, 16, 16), Image(":/Icons/iFavofiteRibbon.mif")),
    Make(Kind::Icon, "iconPicture", InForm(), Geometry(15, 42, 20, 20), Image(":/Icons/i_MediaAttached.mif")),
    Make(Kind::Widget, "layoutWidget", InForm(), Geometry(47, 45, 178, 18)),
    RowLayout(),
    RowBox("txtLatitude", kPreferred, "lat"),
    RowBox("txtDistance", kMaximum, "100 mi"),
    RowBox("txtLongitude", kPreferred, "lon"),
    RowBox("txtBearing", kMaximum, "30*"),
    RowBox("txtElevation", kMaximum, "+100 m"),
    RowBox("txtCoordZ", ""),
};

// Fixed places only; several overlap, and the screen shows one set.
constexpr std::array kPointRows{
    Form("QuickInfoBarPointClass"),
    Make(Kind::TextBox, "txtDistance", InForm(), Geometry(10, 37, 91, 16), kWhite, kBold, Align(kLeftCentred), kPx12,
        Content("Distance")),
    Make(Kind::PushButton, "btnSave", InForm(), Geometry(199, 31, 32, 32), NormalImage(":/Icons/i_MenuIcon_Save.mif")),
    Make(Kind::TextBox, "txtElevation", InForm(), Geometry(10, 10, 91, 16), kWhite, kBold, Align(kLeftCentred), kPx12,
        Content("Elevation")),
    Make(Kind::TextBox, "txtBearing", InForm(), Geometry(110, 37, 90, 16), kWhite, kBold, kPx12, Content("Bearing")),
    Make(Kind::TextBox, "txtLatitude", InForm(), Geometry(10, 37, 159, 16), kWhite, kBold, kScaled,
        Align(kLeftCentred), kPx12, Content("")),
    Make(Kind::TextBox, "txtLongitude", InForm(), Geometry(100, 37, 80, 16), kWhite, kBold, kScaled,
        Align(kLeftCentred), kPx12, Content("")),
    Make(Kind::TextBox, "txtCoordZ", InForm(), Geometry(110, 10, 91, 16), kWhite, kBold, Align(kLeftCentred), kPx12,
        Content("Z")),
    Direction(InForm(), 140, 37),
};
constexpr const char* kPointRaised[] = {"txtDistance", "txtElevation", "txtBearing", "txtLatitude", "txtLongitude",
    "txtCoordZ", "statDirection", "btnSave"};

// One button over all but the bar's last 11 pixel rows holds everything else; pressed, it
// leaves its children in place.
constexpr std::array kObjectRows{
    Form("QuickInfoBarObjectClass"),
    Make(Kind::PushButton, "btnNewWpt", InForm(), Geometry(0, 0, 240, 65), ShiftOnPress(0, 0)),
    Make(Kind::TextBox, "txtBearing", In("btnNewWpt"), Geometry(9, 29, 80, 20), kWhiteOnButton, kBold, kPx12,
        Content("")),
    Make(Kind::TextBox, "txtDistance", In("btnNewWpt"), Geometry(9, 8, 121, 16), kWhiteOnButton, kBold, kScaled,
        kPx12, Content("")),
    Make(Kind::Widget, "layoutWidget", In("btnNewWpt"), Geometry(6, 33, 163, 19)),
    RowLayout(),
    Make(Kind::TextBox, "txtLatitude", BoxItemOf("layoutWidget"), Policy(kPreferred, kFixed), kWhiteOnButton, kBold,
        kScaled, kPx12, Content("")),
    Make(Kind::TextBox, "txtLongitude", BoxItemOf("layoutWidget"), Policy(kPreferred, kFixed), kWhiteOnButton, kBold,
        kScaled, kPx12, Content("")),
    Make(Kind::TextBox, "txtCoordZ", BoxItemOf("layoutWidget"), kWhiteOnButton, kBold, kScaled, Align(kLeftCentred),
        kPx12, Content("")),
    Make(Kind::TextBox, "txtElevation", BoxItemOf("layoutWidget"), Policy(kMaximum, kFixed), kWhiteOnButton, kBold,
        kScaled, Align(kLeftCentred), kPx12, Content("+100 m")),
    Direction(In("btnNewWpt"), 200, 10),
};

constexpr RowTable kWaypoint{kWaypointRows, kWithIcon};
constexpr RowTable kTrack{kTrackRows, kWithIcon};
constexpr RowTable kPoint{kPointRows, kWithoutIcon, kPointRaised};
constexpr RowTable kPOI{kPOIRows, kWithoutIcon};
constexpr RowTable kObject{kObjectRows, kWithoutIcon};
constexpr RowTable kMedia{kMediaRows, kWithIcon};
constexpr RowTable kGeocache{kGeocacheRows, kWithIcon};

}  // namespace

const RowTable kQuickInfoBarWaypointLayout = kWaypoint;
const RowTable kQuickInfoBarTrackLayout = kTrack;
const RowTable kQuickInfoBarPointLayout = kPoint;
const RowTable kQuickInfoBarPOILayout = kPOI;
const RowTable kQuickInfoBarObjectLayout = kObject;
const RowTable kQuickInfoBarMediaLayout = kMedia;
const RowTable kQuickInfoBarGeocacheLayout = kGeocache;

}  // namespace cvnLayoutKestra
