// The waypoint details screen and the waypoint data (distance, bearing, elevation) screen.
#include "PopupLayouts.h"
#include "WaypointLayouts.h"
#include "WaypointRows.h"

#include <QLayout>
#include <QPalette>

namespace cvnLayoutKestra {

namespace {

using namespace waypoint;

constexpr QSizePolicy::Policy kExpanding = QSizePolicy::Expanding;
constexpr QSizePolicy::Policy kPreferred = QSizePolicy::Preferred;
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kLeftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr Setting kMinimum11 = MinPixelSize(11);

template <typename... Settings>
constexpr Row Text(const char* name, const char* parent, int x, int y, int w, int h, Settings... settings)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, y, w, h), settings...);
}
// One of the five panel buttons of the column, placed by its box.
constexpr Row PanelButton(const char* name)
{
    return Button(name, BoxItemOf("verticalLayoutWidget"), kPanel, kPanelPressed, kPanelFocused);
}
constexpr Row Directions(const char* name, const char* parent, int x, int y)
{
    return Make(Kind::StatusIndicator, name, In(parent), Geometry(x, y, 25, 22), Images(kDirectionImages));
}

constexpr const char* kOptionsImages[] = {":/Icons/i_PaneBtn_Pedestrian.mif"};

// ---- The details screen.

constexpr std::array kPanelColumn{
    Make(Kind::Widget, "verticalLayoutWidget", InProxy(), Geometry(5, 90, 232, 181)),
    // Qt 4's margin 11 then contents margins 0: flush; the holder takes the column's size.
    Make(Kind::VBoxLayout, "verticalLayout", In("verticalLayoutWidget"), Spacing(6), Margin(11),
        With(Op::SizeConstraint, QLayout::SetMinAndMaxSize), ContentsMargins(0, 0, 0, 0)),
    PanelButton("buttonDDE"),
    Icon("iconFlag", "buttonDDE", 6, 4, 25, 22, ":/Icons/i_PaneBtn_DestinationIcon.mif"),
    Text("labelDistance", "buttonDDE", 31, 5, 61, 21, kBlack, kBold, PixelSize(15), kEllipsis, Content(""), kMinimum11),
    Icon("icon3DAbstract", "buttonDDE", 92, 4, 25, 22, ":/Icons/i_PaneBtn_Elevation.mif"),
    Text("labelHeight", "buttonDDE", 117, 6, 71, 20, kBlack, kBold, PixelSize(15), kEllipsis, kMinimum11),
    Text("labelDirection", "buttonDDE", 192, 4, 25, 22, kBlack, kBold, kCentred, PixelSize(12), Content("")),
    Directions("indicatorDirection", "buttonDDE", 188, 4),
    PanelButton("buttonDescription"),
    Text("dateTimeLabel_2", "buttonDescription", 38, 4, 141, 21, kBlack, kBold, PixelSize(15)),
    Text("labelDescription", "buttonDescription", 130, 5, 88, 20, kRegular, PixelSize(11), kEllipsis),
    Icon("iconPaneLocation_3", "buttonDescription", 9, 4, 25, 22, ":/Icons/i_PaneBtn_Desciption.mif"),
    PanelButton("buttonLocation"),
    Make(Kind::Widget, "layoutWidget", In("buttonLocation"), Geometry(10, 3, 201, 24)),
    Make(Kind::HBoxLayout, "horizontalLayout", In("layoutWidget"), Spacing(6), Margin(11), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::Icon, "iconPaneLocation", BoxItemOf("layoutWidget"), Image(":/Icons/i_PaneBtn_Location.mif")),
    Make(Kind::TextBox, "dateTimeLabel_3", BoxItemOf("layoutWidget"), kBlack, kBold, PixelSize(15)),
    Make(Kind::TextBox, "labelLocation", BoxItemOf("layoutWidget"), Policy(kExpanding, kPreferred), kBlack, kRegular,
        Align(kRightCentred), PixelSize(11), kEllipsis, kMinimum11),
    PanelButton("buttonPictures"),
    Text("labelMemoCounter", "buttonPictures", 175, 3, 41, 20, kBlack, kBold, PixelSize(15), Content("")),
    Icon("iconMemo", "buttonPictures", 148, 3, 25, 22, ":/Icons/i_PaneBtn_Music.mif"),
    Text("labelPicturesCounter", "buttonPictures", 36, 3, 121, 21, kBlack, kBold, PixelSize(15), Content("")),
    Text("labelVideoCounter", "buttonPictures", 106, 3, 41, 20, kBlack, kBold, PixelSize(15), Content("")),
    Icon("iconPhoto", "buttonPictures", 10, 3, 25, 22, ":/Icons/i_PaneBtn_Pictures.mif"),
    Icon("iconVideo", "buttonPictures", 80, 3, 25, 22, ":/Icons/i_PaneBtn_Video.mif"),
    PanelButton("buttonOption"),
    Text("dateTimeLabel_4", "buttonOption", 38, 4, 91, 21, kBlack, kBold, PixelSize(12)),
    Make(Kind::StatusIndicator, "iconOptions", In("buttonOption"), Geometry(190, 3, 25, 22), Images(kOptionsImages)),
    Icon("iconPaneLocation_2", "buttonOption", 10, 5, 25, 20, ":/Icons/i_PaneBtn_Options.mif"),
};

// The save button that stands in for the viewing buttons while a waypoint is being created.
constexpr std::array kCreationButtons{
    Make(Kind::Panel, "statusBarButtonsWptCreation", InProxy(), Geometry(0, 277, 240, 43)),
    Make(Kind::PushButton, "btnSave", In("statusBarButtonsWptCreation"), Geometry(7, 0, 226, 43),
        NormalImage(":/Buttons/b_Menu.mif"), PressedImage(":/Buttons/b_Menu_h.mif")),
    Icon("iconSave", "btnSave", 99, 7, 32, 32, ":/Icons/i_MenuIcon_Save.mif"),
};

constexpr std::array<Row, 1> kDetailBacking{TitleBacking("backing")};
constexpr auto kDetailScreenRows = Join(kPanelColumn, kKeyHints, kDetailBacking, TitlePair("backing", false),
    TitleCover("backing", false), kCreationButtons, kViewingBar);

// The creation buttons cover the bar's when both show.
constexpr const char* kDetailScreenRaised[] = {
    "backing", "statusBar", "verticalLayoutWidget", "previewIcon", "goIcon", "statusBarButtonsWptCreation"};
// White text for every child without a palette of its own.
constexpr TargetProperty kDetailScreenProperties[] = {{"palette", Value::Palette, int(PaletteId::White)}};

// ---- The data screen.

// Window and button text black.
constexpr Setting kTitleTextWindow = RoleColour(QPalette::WindowText, 0xFF000000, 0xFF76746C);
constexpr Setting kTitleTextButton = RoleColour(QPalette::ButtonText, 0xFF000000, 0xFF76746C);

template <typename... Settings>
constexpr Row Figure(const char* name, int x, int y, int w, int h, Settings... settings)
{
    return Text(name, "backing", x, y, w, h, kBlack, kBold, settings..., PixelSize(14), Content("0"));
}
template <typename... Settings>
constexpr Row Caption(const char* name, int x, int y, int w, int h, Settings... settings)
{
    return Text(name, "backing", x, y, w, h, kBlack, kRegular, settings..., PixelSize(13));
}

constexpr std::array kSummaryAndPanel{
    Button("btnTitle", InProxy(), kPanel, kPanelPressed, kPanelFocused, Geometry(5, 72, 226, 44)),
    Icon("iconFlag", "btnTitle", 8, 11, 25, 20, ":/Icons/i_PaneBtn_DestinationIcon.mif"),
    // The two values are fitted down to 11 px rather than drawn over the icon beside them.
    Text("txtTitleDistance", "btnTitle", 33, 12, 65, 19, kTitleTextWindow, kTitleTextButton, kBold, PixelSize(15),
        Content(""), kMinimum11, With(Op::ScaledContents)),
    Icon("icon3DAbstract", "btnTitle", 99, 11, 25, 20, ":/Icons/i_PaneBtn_Elevation.mif"),
    Text("txtTitleElevation", "btnTitle", 126, 12, 65, 19, kTitleTextWindow, kTitleTextButton, kBold, PixelSize(15),
        kMinimum11, With(Op::ScaledContents)),
    Text("txtTitleDirection", "btnTitle", 190, 10, 30, 22, kTitleTextWindow, kTitleTextButton, kBold, PixelSize(12),
        Content("")),
    Directions("iconDirection", "btnTitle", 190, 10),
    PreviewIcon(),
    GoIcon(),
    Make(Kind::Backing, "backing", InProxy(), Geometry(2, 114, 236, 178)),
    Figure("txtTotalDescent", 149, 126, 86, 20, Align(kLeftCentred)),
    Icon("iconFlagBig", "backing", 0, 7, 38, 38, ":/Icons/i_DestinationIcon.mif"),
    Figure("txtElevationChange", 149, 98, 86, 21, Align(kLeftCentred)),
    Caption("labelDistance", 38, 16, 110, 21, With(Op::ScaledContents), Align(kLeftTop)),
    Text("txtBearing", "backing", 149, 54, 86, 21, kBlack, kBold, PixelSize(14), Content("0")),
    Icon("icon3DAbstractBig", "backing", 0, 94, 38, 38, ":/Icons/i_Elevation.mif"),
    Figure("txtDistance", 149, 16, 86, 21, Align(kLeftTop)),
    Caption("labelTotalAscent", 38, 152, 110, 20, Align(kLeftCentred), WordWrap()),
    Caption("labelTotalDescent", 38, 125, 110, 21, Align(kLeftCentred), WordWrap()),
    Caption("labelBearing", 38, 54, 110, 21, Align(kLeftTop), WordWrap()),
    Figure("txtTotalAscent", 149, 153, 86, 21, Align(kLeftCentred)),
    Caption("labelElevationChange", 38, 90, 110, 35, Align(kLeftCentred), WordWrap()),
    Make(Kind::StatusIndicator, "iconDirectionBig", In("backing"), Geometry(3, 47, 33, 33), Images(kBigDirectionImages)),
};

constexpr std::array<Row, 1> kDataBacking{TitleBacking("backing_2")};
constexpr auto kDDEScreenRows = Join(kSummaryAndPanel, kDataBacking, TitleCover("backing_2", false),
    TitlePair("backing_2", false), kCoverOnTopSteps, kViewingBar);

// The data panel over the summary button where they meet.
constexpr const char* kDDEScreenRaised[] = {"backing_2", "statusBar", "btnTitle", "previewIcon", "goIcon", "backing"};

}  // namespace

const RowTable kWptDetailScreenLayout{kDetailScreenRows, kDetailScreenProperties, kDetailScreenRaised};
const RowTable kWptDDEScreenLayout{kDDEScreenRows, {}, kDDEScreenRaised};

}  // namespace cvnLayoutKestra
