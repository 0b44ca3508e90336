// The track, route and point header items and the pin.
#include "ToolLayouts.h"

#include <QPalette>
#include <QWidget>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = FontOf(FontId::Bold);
constexpr Setting kNormal = FontOf(FontId::NormalWeight);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
constexpr Setting kNotClickable = With(Op::Clickable, 0);
constexpr Setting kPx12 = PixelSize(12);
constexpr Setting kPx15 = PixelSize(15);

// Black button text in every group, the disabled one too: no named palette has it.
void BlackButtonText(QWidget* widget)
{
    QPalette palette;
    const QBrush black(QColor(0, 0, 0, 255), Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::ButtonText, black);
    widget->setPalette(palette);
}
constexpr Setting kBlackButtonText = Apply(BlackButtonText);

// The title-area picture sets: left, right and whole.
constexpr Setting kLeftNormal = NormalImage(":/Bkgd/bkgd_TitleArea_Left_01.mif");
constexpr Setting kLeftPressed = PressedImage(":/Bkgd/bkgd_TitleArea_Left_01_h.mif");
constexpr Setting kLeftFocused = FocusedImage(":/Bkgd/bkgd_TitleArea_Left_01_f.mif");
constexpr Setting kRightNormal = NormalImage(":/Bkgd/bkgd_TitleArea_Right_01.mif");
constexpr Setting kRightPressed = PressedImage(":/Bkgd/bkgd_TitleArea_Right_01_h.mif");
constexpr Setting kRightFocused = FocusedImage(":/Bkgd/bkgd_TitleArea_Right_01_f.mif");
constexpr Setting kWholeNormal = NormalImage(":/Bkgd/bkgd_TitleArea.mif");
constexpr Setting kWholePressed = PressedImage(":/Bkgd/bkgd_TitleArea_h.mif");
constexpr Setting kWholeFocused = FocusedImage(":/Bkgd/bkgd_TitleArea_f.mif");

constexpr const char* kFavorite = ":/Icons/i_Favorite.mif";
constexpr const char* kTrackIcon = ":/Icons/i_track_icon.mif";
constexpr const char* kRouteIcon = ":/Icons/i_Route.mif";
constexpr const char* kMediaIcon = ":/Icons/i_PaneBtn_Video.mif";

// ---- The saved track's header: the name button comes before the icon button; the cover,
// made last, lies over both until the class picks a form.

constexpr std::array kTrackHeaderItemRows{
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 4, 230, 42)),
    Make(Kind::PushButton, "btnClickableText", In("backing"), Geometry(51, 0, 179, 42), kBlackButtonText, kRightNormal,
        kRightPressed, kRightFocused),
    Make(Kind::TextBox, "txtSaveTime", In("btnClickableText"), Geometry(9, 21, 164, 20), kNormal, kPx12, kEllipsis),
    Make(Kind::TextBox, "txtTrackName", In("btnClickableText"), Geometry(9, 3, 164, 21), kBold, kPx15, kEllipsis,
        kNotClickable),
    Make(Kind::PushButton, "btnClickableIcon", In("backing"), Geometry(0, 0, 51, 42), kLeftNormal, kLeftPressed,
        kLeftFocused),
    Make(Kind::Icon, "iconFavorite", In("btnClickableIcon"), Geometry(32, 2, 20, 20), Image(kFavorite)),
    Make(Kind::Icon, "iconTrack", In("btnClickableIcon"), Geometry(0, 0, 38, 38), Image(kTrackIcon)),
    Make(Kind::PushButton, "btnCover", In("backing"), Geometry(0, 0, 230, 42), kWholeNormal, kWholePressed,
        kWholeFocused),
    Make(Kind::Icon, "iconFavoriteCover", In("btnCover"), Geometry(32, 2, 20, 20), Image(kFavorite)),
    Make(Kind::TextBox, "txtSaveTimeCover", In("btnCover"), Geometry(60, 21, 164, 20), kNormal, kPx12, kEllipsis),
    Make(Kind::TextBox, "txtTrackNameCover", In("btnCover"), Geometry(60, 3, 164, 21), kBold, kPx15, kEllipsis,
        kNotClickable),
    Make(Kind::Icon, "iconTrackCover", In("btnCover"), Geometry(0, 0, 38, 38), Image(kTrackIcon)),
};

// ---- The route's header: icon button first, then the name button, then the cover.

constexpr std::array kRouteHeaderItemRows{
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 4, 230, 42)),
    Make(Kind::PushButton, "btnRouteIcon", In("backing"), Geometry(0, 0, 51, 42), kLeftNormal, kLeftPressed,
        kLeftFocused),
    Make(Kind::Icon, "iconFavorite", In("btnRouteIcon"), Geometry(30, 0, 20, 20), Image(kFavorite)),
    Make(Kind::Icon, "mediaIcon", In("btnRouteIcon"), Geometry(28, 20, 25, 22), Image(kMediaIcon)),
    Make(Kind::Icon, "icon", In("btnRouteIcon"), Geometry(-1, 2, 38, 38), Image(kRouteIcon)),
    Make(Kind::PushButton, "btnRouteName", In("backing"), Geometry(51, 0, 179, 42), kBlackButtonText, kRightNormal,
        kRightPressed, kRightFocused),
    Make(Kind::TextBox, "textDate", In("btnRouteName"), Geometry(9, 21, 164, 20), kNormal, kPx12, kEllipsis),
    Make(Kind::TextBox, "textName", In("btnRouteName"), Geometry(9, 3, 164, 21), kBold, kPx15, kEllipsis,
        kNotClickable),
    Make(Kind::PushButton, "btnCover", In("backing"), Geometry(0, 0, 230, 42), kWholeNormal, kWholePressed,
        kWholeFocused),
    Make(Kind::Icon, "iconFavoriteCover", In("btnCover"), Geometry(30, 0, 20, 20), Image(kFavorite)),
    Make(Kind::Icon, "mediaIconCover", In("btnCover"), Geometry(28, 20, 25, 22), Image(kMediaIcon)),
    Make(Kind::Icon, "iconCover", In("btnCover"), Geometry(-1, 2, 38, 38), Image(kRouteIcon)),
    Make(Kind::TextBox, "textDateCover", In("btnCover"), Geometry(60, 21, 164, 20), kNormal, kPx12, kEllipsis),
    Make(Kind::TextBox, "textNameCover", In("btnCover"), Geometry(60, 3, 164, 21), kBold, kPx15, kEllipsis,
        kNotClickable),
};

// ---- The point's header.

constexpr std::array kPOIHeaderItemRows{
    Make(Kind::Icon, "POIHeaderItemIcon", InProxy(), Geometry(0, 0, 241, 52),
        Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::Icon, "iconPOI", In("POIHeaderItemIcon"), Geometry(5, 4, 39, 39), Image(":/Icons/i_WP_Coordinates.mif")),
    Make(Kind::TextBox, "txtPOIName", In("POIHeaderItemIcon"), Geometry(61, 12, 167, 21), Pal(PaletteId::Scale), kBold,
        PixelSize(13), kEllipsis, Content("TextLabel")),
};

// ---- The pin: a fixed size, and the point that stands on the marked position.

constexpr std::array kPinRows{
    Make(Kind::Icon, "picPin", InProxy(), Geometry(18, 0, 19, 37), Image(":/Icons/i_Pin.mif")),
    Make(Kind::Icon, "picArrow", InProxy(), Geometry(0, 0, 12, 11), Image(":/Icons/i_Pin_Arrow.mif")),
};
constexpr TargetProperty kPinProperties[] = {
    {"sizePolicy", Value::FixedSizePolicy},
    {"minimumSize", Value::Size, 0, 0},
    {"maximumSize", Value::Size, 78, 53},
    {"baseSize", Value::Size, 19, 37},
    {"Offset", Value::Point, 26, 33},
};
// The pin picture over the arrow.
constexpr const char* kPinRaised[] = {"picArrow", "picPin"};

// ---- The active track's header: no buttons.

constexpr std::array kActiveTrackHeaderItemRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 0, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::Icon, "iconFavorite", In("icon"), Geometry(33, 5, 20, 20), Image(kFavorite)),
    Make(Kind::Icon, "iconTrack", In("icon"), Geometry(1, 2, 38, 38), Image(kTrackIcon)),
    Make(Kind::TextBox, "txtTrackName", In("icon"), Geometry(68, 5, 164, 21), Pal(PaletteId::Scale), kBold, kPx15,
        kEllipsis, kNotClickable, Content("My First Cache")),
    Make(Kind::TextBox, "txtSaveTime", In("icon"), Geometry(69, 23, 163, 20), Pal(PaletteId::Scale), kNormal, kPx12,
        kEllipsis, Content("Author")),
};

}  // namespace

const RowTable kTrackHeaderItemLayout{kTrackHeaderItemRows};
const RowTable kRouteHeaderItemLayout{kRouteHeaderItemRows};
const RowTable kPOIHeaderItemLayout{kPOIHeaderItemRows};
const RowTable kPinLayout{kPinRows, kPinProperties, kPinRaised};
const RowTable kActiveTrackHeaderItemLayout{kActiveTrackHeaderItemRows};

}  // namespace cvnLayoutKestra
