// The geocache bubble over the map: the cache's name, state, container size, difficulty and
// terrain, direction and one row of values, a go button and the details area. The bubble screen
// fills the widgets by name and places the bubble by "Offset" and "IconSize".
#include "MapBubbleRows.h"
#include "MapLayouts.h"
#include "PopupLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;
using bubble::Ctrl;
using bubble::kGoButton;
using bubble::kOffset;
using bubble::RowLayout;

constexpr QSizePolicy::Policy kFixed = QSizePolicy::Fixed;
constexpr QSizePolicy::Policy kMaximum = QSizePolicy::Maximum;
constexpr QSizePolicy::Policy kPreferred = QSizePolicy::Preferred;

constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kScaled = With(Op::ScaledContents);
constexpr Setting kPx12 = PixelSize(12);

constexpr Row ValueBox(const char* name, QSizePolicy::Policy horizontal, const char* content)
{
    return Make(Kind::TextBox, name, BoxItemOf("layoutWidget"), Policy(horizontal, kFixed), kBold, kScaled,
        Align(kLeftCentred), kPx12, Content(content));
}

// The details button comes before the pictures and icons, so they lie above it and it takes
// the taps around them; the go button beside it does not overlap it.
constexpr std::array kRows{
    Ctrl("GeocachePopUpCtrl"),
    Make(Kind::PushButton, "btnGo", InForm(), Geometry(170, 0, 47, 56), NormalImage(kGoButton)),
    Make(Kind::TextBox, "txtName", InForm(), Geometry(42, 3, 110, 16), kBold, With(Op::RichText), kPx12,
        With(Op::Ellipsis, 1), Content("Object Name")),
    // The screen sets the cache type's picture.
    Make(Kind::Icon, "iconObj", InForm(), Geometry(4, 4, 20, 20)),
    // Its text comes with the texts of the layout.
    Make(Kind::TextBox, "txtDiffTerr", InForm(), Geometry(48, 20, 54, 16), kBold, kScaled, kPx12),
    Make(Kind::PushButton, "btnDetails", InForm(), Geometry(0, 0, 151, 61)),
    Make(Kind::StatusIndicator, "iconStatus", InForm(), Geometry(26, 6, 14, 15), Images(kCacheStates)),
    Make(Kind::StatusIndicator, "iconSize", InForm(), Geometry(104, 21, 47, 14), Images(kCacheSizes)),
    Make(Kind::StatusIndicator, "statDirection", InForm(), Geometry(150, 6, 25, 22), Images(kDirectionImages)),
    Make(Kind::Icon, "iconBug", InForm(), Geometry(2, 26, 11, 16), Image(":/Icons/i_HasTrackables.mif")),
    // The picture's name is spelt so in the resource file.
    Make(Kind::Icon, "iFavoriteRibbon", InForm(), Geometry(15, 26, 16, 16), Image(":/Icons/iFavofiteRibbon.mif")),
    Make(Kind::Icon, "iconPicture", InForm(), Geometry(28, 21, 20, 20), Image(":/Icons/i_MediaAttached.mif")),
    Make(Kind::Widget, "layoutWidget", InForm(), Geometry(33, 37, 178, 18)),
    RowLayout("horizontalLayout", "layoutWidget", 4),
    ValueBox("txtLatitude", kPreferred, "lat"),
    ValueBox("txtDistance", kMaximum, "100 mi"),
    ValueBox("txtLongitude", kPreferred, "lon"),
    ValueBox("txtBearing", kMaximum, "30*"),
    ValueBox("txtElevation", kMaximum, "+100 m"),
    Make(Kind::TextBox, "txtCoordZ", BoxItemOf("layoutWidget"), kBold, kScaled, Align(kLeftCentred), kPx12,
        Content("")),
};

// The cache icon is smaller than the other bubbles' object icons.
constexpr TargetProperty kProperties[] = {kOffset, {"IconSize", Value::Size, 20, 20}};

}  // namespace

const RowTable kGeocachePopUpLayout{kRows, kProperties};

}  // namespace cvnLayoutKestra
