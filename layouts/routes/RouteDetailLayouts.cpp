// The route's details, its description and its media.
#include "RouteLayouts.h"
#include "RouteRows.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace routerows;

// A value the screen fills, which may shrink to its own pixel size and no further.
constexpr Row Value(const char* name, const char* parent, int x, int y, int w, int h, int pixels)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, y, w, h), kBlack, kBold, PixelSize(pixels), Content(""),
        MinPixelSize(pixels));
}
// Elided when the font draws it wider than its box, so it never runs into the value beside it.
constexpr Row Caption(const char* name, const char* parent, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, y, w, h), kBlack, kBold, PixelSize(13), kEllipsis);
}
// A panel of the column; it passes its presses on, so the column scrolls under a finger.
constexpr Row ColumnButton(const char* name)
{
    return Make(Kind::PushButton, name, BoxItemOf("verticalLayoutWidget"), NormalImage(kPanel),
        PressedImage(kPanelPressed), FocusedImage(kPanelFocused), kPropagating);
}

constexpr std::array kRouteDetailsScreenRows{
    Make(Kind::CvnScroll, "scrollArea", InProxy(), Geometry(0, 76, 240, 235),
        Policy(QSizePolicy::Expanding, QSizePolicy::Expanding),
        Number("horizontalScrollBarPolicy", Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    // Made under the proxy; the scroll area takes it once its column is complete.
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, 0, 230, 228),
        Policy(QSizePolicy::Fixed, QSizePolicy::Fixed), MinimumSize(230, 228)),
    // Three pixels wider and four taller than the contents, as designed.
    Make(Kind::Widget, "verticalLayoutWidget", In("scrollAreaWidgetContents"), Geometry(3, 1, 230, 231)),
    Box(Kind::VBoxLayout, "verticalLayout", "verticalLayoutWidget", 0),
    ColumnButton("buttonDDE"),
    PaneIcon("iconFlag", "buttonDDE", 11, 10, kDestination),
    Value("labelDistance", "buttonDDE", 36, 11, 65, 21, 12),
    PaneIcon("icon3DAbstract", "buttonDDE", 102, 10, kElevation),
    Value("labelHeight", "buttonDDE", 127, 11, 91, 21, 12),
    ColumnButton("buttonDescription"),
    Caption("dateTimeLabel_2", "buttonDescription", 33, 10, 85, 21),
    Make(Kind::TextBox, "labelDescription", In("buttonDescription"), Geometry(116, 10, 101, 20), kRegular,
        PixelSize(13), kEllipsis, Content("")),
    PaneIcon("iconPaneLocation_3", "buttonDescription", 6, 9, ":/Icons/i_PaneBtn_Desciption.mif"),
    ColumnButton("buttonPoints"),
    Caption("dateTimeLabel_3", "buttonPoints", 33, 10, 51, 21),
    Value("labelDistance2", "buttonPoints", 142, 10, 75, 21, 11),
    PaneIcon("iconFlag_2", "buttonPoints", 117, 10, kDestination),
    // The screen writes the count over the placeholder.
    Make(Kind::TextBox, "txtPoints", In("buttonPoints"), Geometry(82, 10, 35, 21), kBlack, kBold, PixelSize(13),
        Content("(%1)")),
    PaneIcon("iconPaneLocation_4", "buttonPoints", 6, 9, ":/Icons/i_PanelBtn_Route_Points.mif"),
    ColumnButton("buttonVerticalProfile"),
    Caption("cvnTextBox", "buttonVerticalProfile", 34, 10, 100, 21),
    Make(Kind::TextBox, "labelHeight2", In("buttonVerticalProfile"), Geometry(133, 10, 83, 21), kBlack, kRegular,
        PixelSize(13), Content("")),
    PaneIcon("icon3DAbstract_2", "buttonVerticalProfile", 7, 9, kElevation),
    ColumnButton("buttonAreaCalc"),
    Caption("dateTimeLabel_4", "buttonAreaCalc", 34, 10, 111, 21),
    Make(Kind::TextBox, "txtArea", In("buttonAreaCalc"), Geometry(152, 10, 61, 21), kBlack, kBold, Align(kCentred),
        PixelSize(13), kEllipsis, Content("0 sq.m")),
    PaneIcon("iconPaneLocation_5", "buttonAreaCalc", 7, 9, ":/Icons/i_PanelBtn_AreaCalculation.mif"),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),
    // One pixel right of the other route screens' header.
    RouteHeader(1),
    StatusBar(),
    BackKey(),
    MapKey(),
    GoKey(),
    MenuKey(),
    PreviewIcon(),
    GoIcon(),
};

constexpr std::array kRouteDescriptionScreenRows{
    StatusBar(),
    GoKey(),
    BackKey(),
    MenuKey(),
    MapKey(),
    RouteHeader(),
    // Unlike the details' panels, this one keeps its presses to itself.
    PanelButton("btnDescription", 5, 72),
    Make(Kind::TextBox, "label_3", In("btnDescription"), Geometry(38, 10, 149, 22), kBold, PixelSize(12)),
    PaneIcon("iconPaneLocation_3", "btnDescription", 10, 10, ":/Icons/i_PaneBtn_Desciption.mif"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 114, 230, 178)),
    Make(Kind::TextArea, "txtDescription", In("backing"), Geometry(0, 0, 230, 177), FontOf(FontId::PointSize10Bold),
        AutoFill(false)),
    PreviewIcon(),
    GoIcon(),
};

// The header area and the bar; the media browser adds the rest.
constexpr std::array kRouteMediaScreenRows{
    RouteHeader(),
    StatusBar(),
    MenuKeyWithoutFont(),
    BackKey(),
    GoKey(),
    MapKey(),
};

}  // namespace

const RowTable kRouteDetailsScreenLayout{kRouteDetailsScreenRows};
const RowTable kRouteDescriptionScreenLayout{kRouteDescriptionScreenRows};
const RowTable kRouteMediaScreenLayout{kRouteMediaScreenRows};

}  // namespace cvnLayoutKestra
