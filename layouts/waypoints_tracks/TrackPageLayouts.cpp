// The pages of one track: details with its panel buttons, description, options, data fields and
// media.
#include "TrackLayouts.h"
#include "TrackRows.h"

namespace cvnLayoutKestra {

namespace {

using namespace track;

constexpr const char* kDestination = ":/Icons/i_PaneBtn_DestinationIcon.mif";
constexpr const char* kElevation = ":/Icons/i_PaneBtn_Elevation.mif";

template <typename... Settings>
constexpr Row Text(const char* name, Where where, Settings... settings)
{
    return Make(Kind::TextBox, name, where, settings...);
}
constexpr Row BoxIcon(const char* name, const char* holder, const char* path)
{
    return Make(Kind::Icon, name, BoxItemOf(holder), Image(path));
}
constexpr Row Box(const char* holder, const char* name, int spacing)
{
    return Make(Kind::HBoxLayout, name, In(holder), Spacing(spacing), ContentsMargins(0, 0, 0, 0));
}
// The track's distance, elevation and duration: 11 px, never fitted smaller.
template <typename... Settings>
constexpr Row Figure(const char* name, Where where, Settings... settings)
{
    return Text(name, where, settings..., kBold, PixelSize(11), Content("10 Km"), MinPixelSize(11));
}
// Elided when the font draws it wider than the room the value leaves.
constexpr Row PanelTitle(const char* name, Where where) { return Text(name, where, kBold, PixelSize(12), kEllipsis); }

// Four panel buttons in a column without spacing, each with a box of icon and texts; the
// bottom bar has its own box, without size constraint.
constexpr std::array kDetailsRows{
    Make(Kind::Widget, "verticalLayoutWidget", InProxy(), Geometry(6, 73, 229, 190)),
    Make(Kind::VBoxLayout, "verticalLayout", In("verticalLayoutWidget"), Spacing(0), ContentsMargins(0, 0, 0, 0)),
    PanelButton("btnDDE", BoxItemOf("verticalLayoutWidget")),
    Make(Kind::Widget, "layoutWidget_2", In("btnDDE"), Geometry(8, 4, 211, 35)),
    Box("layoutWidget_2", "horizontalLayout_3", 0),
    BoxIcon("iconFlag", "layoutWidget_2", kDestination),
    Figure("txtDistance", BoxItemOf("layoutWidget_2")),
    BoxIcon("icon3DAbstract", "layoutWidget_2", kElevation),
    Figure("txtElevation", BoxItemOf("layoutWidget_2")),
    Figure("txtDuration", BoxItemOf("layoutWidget_2")),
    PanelButton("btnDescription", BoxItemOf("verticalLayoutWidget"), kButtonTextBlack),
    Make(Kind::Widget, "layoutWidget_1", In("btnDescription"), Geometry(10, 6, 205, 30)),
    Box("layoutWidget_1", "horizontalLayout_4", 6),
    BoxIcon("iconPaneLocation_3", "layoutWidget_1", ":/Icons/i_PaneBtn_Desciption.mif"),
    PanelTitle("label_3", BoxItemOf("layoutWidget_1")),
    // One line, elided, not selectable.
    Text("txtDescription", BoxItemOf("layoutWidget_1"), PixelSize(12), Interaction(Qt::NoTextInteraction), kEllipsis,
        Content("Blah-blah-blah")),
    PanelButton("btnVerticalProfile", BoxItemOf("verticalLayoutWidget")),
    Make(Kind::Widget, "layoutWidget_3", In("btnVerticalProfile"), Geometry(10, 5, 206, 32)),
    Box("layoutWidget_3", "horizontalLayout", 6),
    BoxIcon("icon3DAbstract_2", "layoutWidget_3", kElevation),
    Text("label_4", BoxItemOf("layoutWidget_3"), MaximumSize(kUnbounded, kUnbounded), kBold, PixelSize(12), kEllipsis),
    Text("txtVPElevChange", BoxItemOf("layoutWidget_3"), kBold, kCentred, PixelSize(12), Content("10 Km")),
    PanelButton("btnAreaCalculation", BoxItemOf("verticalLayoutWidget")),
    Make(Kind::Widget, "layoutWidget_4", In("btnAreaCalculation"), Geometry(9, 6, 207, 30)),
    Box("layoutWidget_4", "horizontalLayout_2", 6),
    BoxIcon("icon", "layoutWidget_4", ":/Icons/i_PanelBtn_AreaCalculation.mif"),
    PanelTitle("label_5", BoxItemOf("layoutWidget_4")),
    Text("txtArea", BoxItemOf("layoutWidget_4"), kBold, kCentred, PixelSize(12), kEllipsis, Content("qqqqq")),
    StatusBar(270),
    MenuKey("statusBar", 180, 7),
    BackButton(),
    Make(Kind::Widget, "layoutWidget", In("statusBar"), Geometry(60, 7, 122, 45)),
    Box("layoutWidget", "horizontalLayout_7", 0),
    MapKey("layoutWidget"),
    GoKey("layoutWidget"),
    HeaderControl(),
    GoIcon(),
    PreviewIcon(),
};

constexpr std::array kDescriptionPanel{
    PanelButton("btnDescription", InProxy(), Geometry(5, 72, 226, 44)),
    Text("label_3", In("btnDescription"), Geometry(38, 10, 149, 22), kBold, PixelSize(12)),
    Icon("iconPaneLocation_3", "btnDescription", 10, 10, 25, 22, ":/Icons/i_PaneBtn_Desciption.mif"),
    // The area one pixel lower than its panel; emptied by every change of language.
    Make(Kind::Backing, "backing_2", InProxy(), Geometry(5, 114, 230, 178)),
    Make(Kind::TextArea, "txtDescription", In("backing_2"), Geometry(0, 0, 230, 177), FontOf(FontId::PointSize10Bold),
        AutoFill(false)),
    GoIcon(),
    PreviewIcon(),
};
constexpr auto kDescriptionRows = Join(BottomBar(), kDescriptionPanel);

constexpr Row CheckMark(const char* name, int y)
{
    return Make(Kind::CheckBox, name, In("backing_2"), Geometry(9, y, 211, 31),
        Declared(PixmapProperty("checkedImg", ":/Icons/i_Checkbox_sel.mif")),
        Declared(PixmapProperty("uncheckedImg", ":/Icons/i_Checkbox.mif")));
}

// Delete's focused face is its normal one.
constexpr std::array kOptionsDelete{
    Button("btnDelete", InProxy(), ":/Buttons/b_list.mif", ":/Buttons/b_list_h.mif", ":/Buttons/b_list.mif",
        Geometry(7, 220, 226, 53)),
    Text("textBox_2", In("btnDelete"), Geometry(31, 16, 161, 20), kBold, kCentred),
};
// Show on map sits above reverse although made after it; the two are independent.
constexpr std::array kOptionsPanel{
    Make(Kind::Backing, "backing_2", InProxy(), Geometry(5, 120, 230, 93)),
    CheckMark("btnReverse", 54),
    Text("textBox_3", In("btnReverse"), Geometry(36, 4, 161, 20), kBold, PixelSize(14)),
    CheckMark("btnShowOnMap", 13),
    Text("textBox", In("btnShowOnMap"), Geometry(36, 4, 171, 20), kBold, PixelSize(14)),
    PanelButton("btnOptions", InProxy(), Geometry(5, 72, 226, 44)),
    Make(Kind::Widget, "layoutWidget", In("btnOptions"), Geometry(10, 6, 205, 31)),
    Box("layoutWidget", "horizontalLayout_6", 6),
    BoxIcon("iconPaneLocation_2", "layoutWidget", ":/Icons/i_PaneBtn_Options.mif"),
    PanelTitle("label_7", BoxItemOf("layoutWidget")),
};
constexpr auto kOptionsRows = Join(kOptionsDelete, BottomBar(), kOptionsPanel);

constexpr Row PanelFigure(const char* name, int x, int w)
{
    return Text(name, In("btnDDE"), Geometry(x, 9, w, 26), kBold, PixelSize(11), kEllipsis, Content("10 Km"),
        MinPixelSize(11));
}
// The data-field panel has no focused face.
constexpr std::array kDataPanel{
    Pressable("btnDDE", InProxy(), kPanel01, kPanel01Pressed, Geometry(5, 72, 226, 44)),
    Icon("iconFlag", "btnDDE", 10, 10, 25, 22, kDestination),
    PanelFigure("txtElevation", 117, 48),
    PanelFigure("txtDistance", 34, 58),
    PanelFigure("txtDuration", 163, 55),
    Icon("icon3DAbstract", "btnDDE", 92, 10, 25, 22, kElevation),
};
// The page fills the content, which starts 17 pixels above the area's top and keeps its size.
constexpr std::array kDataScroll{
    Make(Kind::Backing, "backing_2", InProxy(), Geometry(2, 114, 236, 178)),
    Make(Kind::CvnScroll, "scrollArea", In("backing_2"), Geometry(0, 0, 236, 178), With(Op::WidgetResizable, 0)),
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, -17, 232, 175)),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),
    GoIcon(),
    PreviewIcon(),
};
constexpr auto kDataRows = Join(kDataPanel, BottomBar(), kDataScroll);
constexpr const char* kDataRaised[] = {"backing_2", "headerControl", "btnDDE", "statusBar", "goIcon", "previewIcon"};

constexpr auto kMediaRows = BottomBar(true);
constexpr const char* kMediaRaised[] = {"headerControl", "statusBar"};

}  // namespace

const RowTable kTrackDetailsScreenLayout{kDetailsRows};
const RowTable kTrackDescriptionScreenLayout{kDescriptionRows};
const RowTable kTrackOptionsScreenLayout{kOptionsRows};
const RowTable kTrackDDEScreenLayout{kDataRows, {}, kDataRaised};
const RowTable kTrackMediaScreenLayout{kMediaRows, {}, kMediaRaised};

}  // namespace cvnLayoutKestra
