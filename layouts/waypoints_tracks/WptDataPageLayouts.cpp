// The waypoint's location and description pages.
#include "WaypointLayouts.h"
#include "WaypointRows.h"

#include <QPalette>

namespace cvnLayoutKestra {

namespace {

using namespace waypoint;

constexpr QSizePolicy::Policy kExpanding = QSizePolicy::Expanding;
constexpr QSizePolicy::Policy kMinimumExpanding = QSizePolicy::MinimumExpanding;
constexpr QSizePolicy::Policy kPreferred = QSizePolicy::Preferred;
constexpr QSizePolicy::Policy kMaximum = QSizePolicy::Maximum;

constexpr const char* kNormal = ":/Buttons/b_Normal.mif";
constexpr const char* kNormalPressed = ":/Buttons/b_Normal_h.mif";
constexpr const char* kNormalFocused = ":/Buttons/b_Normal_f.mif";

// 0xAARRGGBB: clear, and white at alpha 150.
constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kFrost = 0x96FFFFFF;

template <typename... Settings>
constexpr Row Text(const char* name, const char* parent, int x, int y, int w, int h, Settings... settings)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, y, w, h), settings...);
}
constexpr Row Caption(const char* name, int x, int y, int w, int h)
{
    return Text(name, "scrollAreaWidgetContents", x, y, w, h, PixelSize(14));
}
constexpr Row Figure(const char* name, int x, int y)
{
    return Text(name, "scrollAreaWidgetContents", x, y, 73, 17, kBold, PixelSize(14), WordWrap());
}
template <typename... Settings>
constexpr Row NormalButton(const char* name, int x, int y, int w, int h, Settings... settings)
{
    return Make(Kind::PushButton, name, In("scrollAreaWidgetContents"), Geometry(x, y, w, h), NormalImage(kNormal),
        PressedImage(kNormalPressed), FocusedImage(kNormalFocused), settings...);
}
// Shows the coordinates; a tap asks the screen to edit them.
constexpr Row Coordinates(const char* name, const char* button)
{
    return Make(Kind::CoordEntry, name, In(button), Geometry(0, 0, 210, 65), FontOf(FontId::PointSize13),
        MaximumSize(kUnbounded, 70), Declared(BoolProperty("readOnly", true)),
        Declared(BoolProperty("modifiable", true)));
}

// The scroll area shows through; its content lies on frosted white, 312 pixels high, as wide as
// the area's viewport.
constexpr std::array kLocationScroll{
    Make(Kind::CvnScroll, "scrollArea", InProxy(), Geometry(11, 125, 218, 157),
        RoleColour(QPalette::Base, kClear, kClear), RoleColour(QPalette::Window, kClear, kClear), AutoFill(true),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, 0, 199, 312),
        RoleColour(QPalette::Base, kClear, kFrost), RoleColour(QPalette::Window, kFrost, kFrost),
        Policy(kExpanding, kMaximum), MinimumSize(0, 312), MaximumSize(kUnbounded, 312), AutoFill(true)),
    Icon("icon_2", "scrollAreaWidgetContents", 2, 15, 38, 38, ":/Icons/i_WP_Coordinates.mif"),
    Figure("PrimaryCoord", 131, 11),
    Caption("PrimaryCoordLabel", 40, 10, 90, 17),
    Caption("PrimaryDatumLabel", 40, 35, 90, 17),
    Figure("PrimaryDatum", 131, 35),
    Caption("SecondaryCoordLabel", 40, 128, 90, 17),
    Figure("SecondaryCoord", 131, 128),
    Caption("SecondaryDatumLabel", 40, 151, 90, 20),
    Figure("SecondaryDatum", 131, 151),
    Icon("icon3DAbstract", "scrollAreaWidgetContents", 2, 250, 38, 38, ":/Icons/i_Elevation.mif"),
    Text("dateTimeLabel_5", "scrollAreaWidgetContents", 40, 279, 68, 20, kRegular, PixelSize(14), kBlack, kEllipsis),
    NormalButton("btnPrimary", 0, 55, 210, 65, MinimumSize(71, 20), AutoFill(false)),
    Coordinates("PrimaryCoordEW", "btnPrimary"),
    NormalButton("btnSecondary", 0, 175, 210, 65, MinimumSize(210, 65)),
    Coordinates("SecondaryCoordEW", "btnSecondary"),
    NormalButton("btnElevation", 117, 279, 82, 20),
    Text("labelElevation", "btnElevation", 0, 0, 81, 20, kRegular, PixelSize(13), kBlack, Align(kRightCentred),
        Declared(IntProperty("indent", 5)), kEllipsis, With(Op::Clickable, 1), MinPixelSize(13)),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),
};

constexpr std::array kLocationTitle{
    Make(Kind::PushButton, "btnNext", InProxy(), Geometry(161, 280, 76, 43), NormalImage(":/Buttons/b_Menu.mif"),
        PressedImage(":/Buttons/b_Menu_h.mif")),
    NextLabel("btnNextLabel", "btnNext"),
    Button("btnTitle", InProxy(), kPanel, kPanelPressed, kPanelFocused, Geometry(9, 79, 221, 44)),
    Icon("iconPaneLocation", "btnTitle", 10, 8, 25, 22, ":/Icons/i_PaneBtn_Location.mif"),
    Text("dateTimeLabel_3", "btnTitle", 36, 9, 81, 22, kBold, PixelSize(15), kBlack),
    Text("labelLocation", "btnTitle", 121, 9, 91, 22, kRegular, PixelSize(11), kBlack,
        Policy(kMinimumExpanding, kPreferred), Align(kRightCentred), kEllipsis, MinPixelSize(11)),
};

constexpr std::array<Row, 1> kLocationBacking{TitleBacking("backing")};
// Save, in place of the viewing buttons while a waypoint is being created.
constexpr std::array kLocationCreation{
    Make(Kind::Panel, "statusBarButtonsWptCreation", In("statusBar"), Geometry(81, 7, 77, 43)),
    Make(Kind::PushButton, "btnSave", In("statusBarButtonsWptCreation"), Geometry(0, 0, 76, 43),
        NormalImage(":/Buttons/b_Save.mif"), PressedImage(":/Buttons/b_Save_h.mif")),
};
constexpr auto kLocationRows = Join(kLocationScroll, kLocationTitle, kKeyHints, kLocationBacking,
    TitlePair("backing", true), TitleCover("backing", true), kViewingBar, kLocationCreation);

// The next button and the key hints over the bar.
constexpr const char* kLocationRaised[] = {
    "backing", "statusBar", "scrollArea", "btnNext", "btnTitle", "previewIcon", "goIcon"};

constexpr std::array kDescriptionPanel{
    Button("btnTitle", InProxy(), kPanel, kPanelPressed, kPanelFocused, Geometry(5, 72, 226, 44)),
    Make(Kind::Widget, "layoutWidget", In("btnTitle"), Geometry(10, 9, 201, 24)),
    Make(Kind::HBoxLayout, "horizontalLayout", In("layoutWidget"), Spacing(6), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::Icon, "iconPaneLocation_3", BoxItemOf("layoutWidget"), Image(":/Icons/i_PaneBtn_Desciption.mif")),
    Make(Kind::TextBox, "dateTimeLabel_2", BoxItemOf("layoutWidget"), kBold, PixelSize(15), kBlack),
    Make(Kind::TextBox, "labelDescription", BoxItemOf("layoutWidget"), kRegular, PixelSize(11),
        Policy(kExpanding, kPreferred), kEllipsis),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 114, 230, 178)),
    // Emptied by the texts: an empty document, then no text.
    Make(Kind::TextArea, "description", In("backing"), Geometry(0, 0, 230, 177), kRegular, PixelSize(17),
        AutoFill(false)),
};
constexpr std::array<Row, 1> kDescriptionBacking{TitleBacking("backing_2")};
constexpr auto kDescriptionRows = Join(kDescriptionPanel, kKeyHints, kDescriptionBacking,
    TitleCover("backing_2", true), TitlePair("backing_2", true), kCoverOnTopSteps, kViewingBar);

constexpr const char* kDescriptionRaised[] = {"backing_2", "statusBar", "btnTitle", "backing", "previewIcon", "goIcon"};
constexpr TargetProperty kDescriptionProperties[] = {{"autoFillBackground", Value::Bool, 0}};

}  // namespace

const RowTable kWptLocationScreenLayout{kLocationRows, {}, kLocationRaised};
const RowTable kWptDescriptionScreenLayout{kDescriptionRows, kDescriptionProperties, kDescriptionRaised};

}  // namespace cvnLayoutKestra
