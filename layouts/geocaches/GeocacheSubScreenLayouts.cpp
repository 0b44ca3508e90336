// The sub-screens of the geocache details: description, hint, history, location, recent logs,
// distance-direction-elevation and pictures. Each has the header placeholder, a title button
// and the bar of Back, Map, Go and Menu; the screens find the widgets by name.
#include "CvnTextBox.h"
#include "GeocacheFrameRows.h"
#include "GeocacheLayouts.h"
#include "PopupLayouts.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace geocacheRows;

constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kLeftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kNoFill = AutoFill(false);

// The large arrows, north first and then clockwise.
constexpr const char* kBigDirectionImages[] = {
    ":/Icons/i_DNorth.mif",
    ":/Icons/i_DNorthEast.mif",
    ":/Icons/i_DEast.mif",
    ":/Icons/i_DSouthEast.mif",
    ":/Icons/i_DSouth.mif",
    ":/Icons/i_DSouthWest.mif",
    ":/Icons/i_DWest.mif",
    ":/Icons/i_DNorthWest.mif",
};

// 0xAARRGGBB, active and inactive, then disabled.
constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kFrost = 0x96FFFFFFu;  // white, alpha 150

// The elevation is a 13-point figure that stays at 13 points: no pixel size follows.
void ElevationFont(QWidget* widget)
{
    QFont font;
    font.setPointSize(13);
    font.setBold(false);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
    else
        widget->setFont(font);
}

template <typename... Extra>
constexpr Row Title(const char* name, const char* button, int x, int y, int w, int h, Extra... extra)
{
    return Make(Kind::TextBox, name, In(button), Geometry(x, y, w, h), kBlack, kBold, PixelSize(15), extra...);
}
constexpr Row TextArea(const char* parent, int w, int h, int pixels)
{
    return Make(Kind::TextArea, "txtDescription", In(parent), Geometry(0, 0, w, h), kRegular, kNoFill,
        PixelSize(pixels));
}

// ---- Description, hint and history.

constexpr std::array kDescriptionRows{
    HeaderPlaceholder(),
    StatusBar(),
    MenuButton(),
    BackButton(),
    MapButton(),
    GoButton(),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 114, 230, 178)),
    TextArea("backing", 230, 177, 16),
    // Lower than the other sub-screens' titles.
    PanelButton("subTitle", 5, 72, 230, 31),
    Title("dateTimeLabel_3", "subTitle", 38, 4, 101, 21),
    Make(Kind::TextBox, "labelDescription_2", In("subTitle"), Geometry(146, 4, 71, 21), kRegular, PixelSize(13),
        kEllipsis, Content("")),
    // The picture's name is spelt as the picture set spells it.
    Make(Kind::Icon, "iconPaneLocation_4", In("subTitle"), Geometry(9, 3, 25, 22),
        Image(":/Icons/i_PaneBtn_Desciption.mif")),
    PreviewIcon(),
    GoIcon(),
};

constexpr std::array kHintRows{
    HeaderPlaceholder(),
    StatusBar(),
    MenuButton(),
    BackButton(),
    MapButton(),
    GoButton(),
    PanelButton("subTitle", 5, 72, 230, 44),
    Title("txtHint", "subTitle", 41, 10, 171, 21),
    Make(Kind::Icon, "iconHint", In("subTitle"), Geometry(8, 8, 25, 22), Image(":/Icons/i_PaneBtn_Hint.mif")),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 114, 230, 178)),
    TextArea("backing", 230, 177, 16),
    PreviewIcon(),
    GoIcon(),
};

constexpr std::array kHistoryRows{
    // The table lies over a shade.
    Make(Kind::Icon, "icon_3", InProxy(), Geometry(10, 111, 218, 187), Image(":/Bkgd/bkgd_Shade_DetailFonts.mif")),
    Make(Kind::TextArea, "txtDescription", In("icon_3"), Geometry(0, 5, 218, 182), PixelSize(17)),
    HeaderPlaceholder(),
    StatusBar(),
    MenuButton(),
    BackButton(),
    MapButton(),
    GoButton(),
    PanelButton("subTitle", 6, 72, 230, 44),
    Title("dateTimeLabel_4", "subTitle", 38, 10, 180, 21),
    PictureBox("iconAttributes_2", "subTitle", 8, 5, 32, 32, ":/Icons/i_MenuIcon_ViewSummary.mif"),
    PreviewIcon(),
    GoIcon(),
};

// ---- Location: two coordinate rows and the elevation in a 312-pixel column that scrolls.

constexpr Row Coord(const char* name, int x, int y)
{
    return Make(Kind::TextBox, name, In("scrollAreaWidgetContents"), Geometry(x, y, 73, 17), kBold, WordWrap(),
        PixelSize(14));
}
constexpr Row CoordLabel(const char* name, int y)
{
    return Make(Kind::TextBox, name, In("scrollAreaWidgetContents"), Geometry(40, y, 90, 17), PixelSize(14));
}
constexpr Row CoordDisplay(const char* name, const char* button)
{
    return Make(Kind::CoordEntry, name, In(button), Geometry(0, 0, 210, 65), MaximumSize(kUnbounded, 70),
        Declared(BoolProperty("readOnly", true)), Declared(BoolProperty("modifiable", true)), FontOf(FontId::PointSize13));
}

constexpr std::array kLocationRows{
    StatusBar(),
    BackButton(),
    MenuButton(),
    MapButton(),
    GoButton(),
    HeaderPlaceholder(),
    PanelButton("subTitle", 5, 72, 226, 44),
    PictureBox("iconLocation", "subTitle", 9, 10, 23, 22, ":/Icons/i_PaneBtn_Location.mif"),
    Title("cvnTextBox", "subTitle", 34, 10, 81, 21, kEllipsis),
    Make(Kind::TextBox, "labelLocation", In("subTitle"), Geometry(114, 10, 101, 22),
        Policy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred), kBlack, kRegular, Align(kRightCentred),
        PixelSize(11), kEllipsis, Content(""), MinPixelSize(11)),
    PreviewIcon(),
    GoIcon(),
    // Shows through to the screen behind it.
    Make(Kind::CvnScroll, "scrollArea", InProxy(), Geometry(10, 116, 218, 177), RoleColour(QPalette::Base, kClear, kClear),
        RoleColour(QPalette::Window, kClear, kClear), AutoFill(true),
        Declared(IntProperty("horizontalScrollBarPolicy", Qt::ScrollBarAlwaysOff)), With(Op::WidgetResizable, 1)),
    // On frosted white; its disabled base is frosted too.
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, 0, 199, 312),
        Policy(QSizePolicy::Expanding, QSizePolicy::Maximum), MinimumSize(0, 312), MaximumSize(kUnbounded, 312),
        RoleColour(QPalette::Base, kClear, kFrost), RoleColour(QPalette::Window, kFrost, kFrost), AutoFill(true)),
    Make(Kind::Icon, "icon_2", In("scrollAreaWidgetContents"), Geometry(2, 15, 38, 38),
        Image(":/Icons/i_WP_Coordinates.mif")),
    Coord("PrimaryCoord", 131, 11),
    CoordLabel("PrimaryCoordLabel", 10),
    CoordLabel("PrimaryDatumLabel", 35),
    Coord("PrimaryDatum", 131, 35),
    CoordLabel("SecondaryCoordLabel", 128),
    Coord("SecondaryCoord", 131, 128),
    CoordLabel("SecondaryDatumLabel", 151),
    Coord("SecondaryDatum", 131, 151),
    Make(Kind::Icon, "icon3DAbstract", In("scrollAreaWidgetContents"), Geometry(2, 250, 38, 38),
        Image(":/Icons/i_Elevation.mif")),
    Make(Kind::TextBox, "dateTimeLabel_5", In("scrollAreaWidgetContents"), Geometry(40, 279, 90, 20), kBlack, kRegular,
        PixelSize(14)),
    Make(Kind::PushButton, "btnPrimary", In("scrollAreaWidgetContents"), Geometry(0, 55, 210, 65), MinimumSize(71, 20),
        kNoFill),
    CoordDisplay("PrimaryCoordEW", "btnPrimary"),
    Make(Kind::PushButton, "btnSecondary", In("scrollAreaWidgetContents"), Geometry(0, 175, 210, 65),
        MinimumSize(210, 65)),
    CoordDisplay("SecondaryCoordEW", "btnSecondary"),
    Make(Kind::PushButton, "btnElevation", In("scrollAreaWidgetContents"), Geometry(132, 279, 71, 20)),
    // -1 applies no pixel size: the 13 points stay.
    Make(Kind::TextBox, "labelElevation", In("btnElevation"), Geometry(0, 0, 71, 20), kBlack, Apply(ElevationFont),
        Align(kRightCentred), Declared(IntProperty("indent", 5)), PixelSize(-1), With(Op::Clickable, 1)),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),
};

// ---- Recent logs.

constexpr std::array kLogRows{
    HeaderPlaceholder(),
    // Hidden by the screen: the store of the log-type pictures.
    Make(Kind::StatusIndicator, "statGeocacheLogStatus", InProxy(), Geometry(20, 0, 25, 22), Images(kLogStatusImages)),
    StatusBar(),
    MenuButton(),
    BackButton(),
    MapButton(),
    GoButton(),
    PanelButton("subTitle", 5, 72, 230, 44),
    // 257 wide in a 230-pixel button: the end is clipped.
    Make(Kind::Widget, "horizontalLayoutWidget_2", In("subTitle"), Geometry(35, 2, 257, 37)),
    HBox("horizontalLayout_3", "horizontalLayoutWidget_2", 0),
    Make(Kind::TextBox, "labelRecentLogs", BoxItemOf("horizontalLayoutWidget_2"),
        Policy(QSizePolicy::Fixed, QSizePolicy::Fixed), MinimumSize(100, 35), kBlack, kBold, WordWrap(), PixelSize(15)),
    LogIcon("iconLog1", ":/Icons/i_PaneBtn_NeedsMaintenance.mif"),
    LogCount("txtLog1"),
    LogIcon("iconLog2", ":/Icons/i_PaneBtn_FoundIt.mif"),
    LogCount("txtLog2"),
    LogIcon("iconLog3", ":/Icons/i_PaneBtn_DidntFoundIt.mif"),
    LogCount("txtLog3"),
    LogIcon("iconLog4", ":/Icons/i_PaneBtn_Pictures.mif"),
    LogCount("txtLog4"),
    LogIcon("iconLog5", ":/Icons/i_PaneBtn_Hint.mif"),
    LogCount("txtLog5"),
    Spacer("horizontalLayout_3"),
    Make(Kind::Icon, "iconRecentLogs", In("subTitle"), Geometry(9, 9, 25, 22), Image(":/Icons/i_PaneBtn_RecentLogs.mif")),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 114, 230, 179)),
    TextArea("backing", 230, 178, 17),
    PreviewIcon(),
    GoIcon(),
};

// ---- Distance, direction and elevation.

// A value the screen fills, "0" until then.
constexpr Row Value(const char* name, int x, int y, int w, int h, Qt::Alignment alignment)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(x, y, w, h), kBlack, kBold, Align(alignment), WordWrap(),
        PixelSize(14), Content("0"));
}
constexpr Row Caption(const char* name, int x, int y, int w, int h, Qt::Alignment alignment)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(x, y, w, h), kBlack, kRegular, Align(alignment), WordWrap(),
        PixelSize(13));
}
constexpr Row TitleFigure(const char* name, int x, int w)
{
    return Make(Kind::TextBox, name, In("btnTitle"), Geometry(x, 4, w, 33), kBlack, kBold, WordWrap(), PixelSize(15),
        MinPixelSize(11));
}

constexpr std::array kDDERows{
    HeaderPlaceholder(),
    StatusBar(),
    MenuButton(),
    BackButton(),
    MapButton(),
    GoButton(),
    Make(Kind::Backing, "backing", InProxy(), Geometry(2, 114, 236, 178)),
    Value("txtTotalDescent", 155, 127, 79, 20, kLeftCentred),
    Make(Kind::Icon, "iconFlagBig", In("backing"), Geometry(0, 7, 38, 38), Image(":/Icons/i_DestinationIcon.mif")),
    Value("txtElevationChange", 155, 96, 79, 20, kLeftCentred),
    // The caption fits its font to the width.
    Make(Kind::TextBox, "labelDistance", In("backing"), Geometry(36, 16, 118, 21), kBlack, kRegular,
        With(Op::ScaledContents), Align(kLeftTop), PixelSize(13)),
    Make(Kind::TextBox, "txtBearing", In("backing"), Geometry(155, 54, 79, 21), kBlack, kBold, WordWrap(), PixelSize(14),
        Content("0")),
    Make(Kind::Icon, "icon3DAbstractBig", In("backing"), Geometry(0, 94, 38, 38), Image(":/Icons/i_Elevation.mif")),
    Make(Kind::StatusIndicator, "iconDirectionBig", In("backing"), Geometry(0, 49, 33, 33), Images(kBigDirectionImages)),
    Value("txtDistance", 155, 16, 79, 21, kLeftTop),
    Caption("labelTotalAscent", 36, 151, 118, 20, kLeftCentred),
    Caption("labelTotalDescent", 36, 127, 118, 21, kLeftCentred),
    Caption("labelBearing", 36, 54, 118, 21, kLeftTop),
    Value("txtTotalAscent", 155, 151, 79, 21, kLeftCentred),
    Caption("labelElevationChange", 36, 88, 118, 36, kLeftCentred),
    PreviewIcon(),
    GoIcon(),
    PanelButton("btnTitle", 5, 72, 226, 44),
    // The direction as text or as an arrow in one place; the screen shows one of them.
    Make(Kind::TextBox, "txtTitleDirection", In("btnTitle"), Geometry(190, 10, 25, 22), kBlack, kBold, PixelSize(12)),
    TitleFigure("txtTitleDistance", 33, 65),
    Make(Kind::Icon, "icon3DAbstract", In("btnTitle"), Geometry(99, 10, 25, 22), Image(":/Icons/i_PaneBtn_Elevation.mif")),
    Make(Kind::StatusIndicator, "iconDirection", In("btnTitle"), Geometry(190, 10, 25, 22), Images(kDirectionImages)),
    TitleFigure("txtTitleElevation", 126, 61),
    Make(Kind::Icon, "iconFlag", In("btnTitle"), Geometry(8, 10, 25, 22), Image(":/Icons/i_PaneBtn_DestinationIcon.mif")),
};

// ---- Pictures.

constexpr Row MediaButton(const char* name, int x, int y, int w, int h, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("playMemo"), Geometry(x, y, w, h), NormalImage(normal), PressedImage(pressed),
        kPropagate);
}
constexpr Row MediaCounter(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf("layoutWidget"), kBlack, kBold, PixelSize(15));
}
// A line of a position block: the coordinate system and datum plain, latitude and longitude bold.
constexpr Row GeoLine(const char* name, const char* block, int y, int h, bool bold)
{
    return bold ? Make(Kind::TextBox, name, In(block), Geometry(40, y, 140, h), kBold, With(Op::TextFormat, Qt::PlainText),
                      Align(kRightCentred), PixelSize(13), MinPixelSize(12))
                : Make(Kind::TextBox, name, In(block), Geometry(40, y, 140, h), kPlain, With(Op::TextFormat, Qt::PlainText),
                      Align(kRightCentred), PixelSize(12), MinPixelSize(12));
}
// The file information: a bold label on the left, its value on the right.
constexpr Row FileLabel(const char* name, int y)
{
    return Make(Kind::TextBox, name, In("fileInfo"), Geometry(2, y, 80, 16), kBold, With(Op::TextFormat, Qt::PlainText),
        Align(kLeftCentred), PixelSize(13), kEllipsis, MinPixelSize(12));
}
constexpr Row FileValue(const char* name, int y)
{
    return Make(Kind::TextBox, name, In("fileInfo"), Geometry(82, y, 95, 16), kBold, With(Op::TextFormat, Qt::PlainText),
        Align(kRightCentred), PixelSize(13), MinPixelSize(12));
}

constexpr std::array kPicturesRows{
    // The voice-memo player.
    Make(Kind::TextBox, "playMemo", InProxy(), Geometry(0, 130, 240, 170),
        Declared(BoolProperty("scaledContents", false)), PixelSize(12)),
    MediaButton("btnPlayPause", 105, 123, 31, 35, ":/Buttons/b_media_play.mif", ":/Buttons/b_media_play_h.mif"),
    MediaButton("btnREW", 20, 110, 58, 58, ":/Buttons/b_media_rewind.mif", ":/Buttons/b_media_rewind_h.mif"),
    MediaButton("btnFF", 164, 110, 58, 58, ":/Buttons/b_media_fastforward.mif", ":/Buttons/b_media_fastforward_h.mif"),
    Make(Kind::ProgressBar, "progressBar", In("playMemo"), Geometry(54, 56, 132, 16), Declared(IntProperty("value", 24)),
        kCentred, Declared(BoolProperty("textVisible", false))),
    Make(Kind::Backing, "backingProgress", In("playMemo"), Geometry(73, 78, 91, 37)),
    Make(Kind::TextBox, "labelProgress", In("backingProgress"), Geometry(0, 0, 91, 37), kBlack, kBold, kCentred,
        PixelSize(12)),
    Make(Kind::Backing, "backingInfo", In("playMemo"), Geometry(23, 4, 198, 44)),
    Make(Kind::Icon, "iconVoice", In("backingInfo"), Geometry(16, 4, 45, 39), Image(":/Icons/i_media_voice.mif")),
    Make(Kind::TextBox, "labelInfo", In("backingInfo"), Geometry(62, 5, 133, 34), kBlack, kBold, PixelSize(12)),

    // The counts of pictures, videos and voice memos.
    Make(Kind::PushButton, "btnMediaAttachment", InProxy(), Geometry(5, 72, 230, 44), kPanel, kPanelPressed,
        kPanelFocused),
    Make(Kind::Widget, "layoutWidget", In("btnMediaAttachment"), Geometry(10, 9, 206, 24)),
    HBox("horizontalLayout", "layoutWidget", 6),
    Make(Kind::Icon, "iconPhoto", BoxItemOf("layoutWidget"), Image(":/Icons/i_PaneBtn_Pictures.mif")),
    MediaCounter("labelPicturesCounter"),
    Make(Kind::Icon, "iconVideo", BoxItemOf("layoutWidget"), Image(":/Icons/i_PaneBtn_Video.mif")),
    MediaCounter("labelVideoCounter"),
    Make(Kind::Icon, "iconMemo", BoxItemOf("layoutWidget"), Image(":/Icons/i_PaneBtn_Music.mif")),
    MediaCounter("labelMemoCounter"),

    Make(Kind::PushButton, "btnPrev", InProxy(), Geometry(0, 277, 60, 43), NormalImage(":/Buttons/b_Prev.mif"),
        PressedImage(":/Buttons/b_Prev_h.mif")),
    Make(Kind::PushButton, "btnNext", InProxy(), Geometry(180, 277, 60, 43), NormalImage(":/Buttons/b_Next.mif"),
        PressedImage(":/Buttons/b_Next_h.mif")),
    // For messages in place of a picture.
    Make(Kind::Backing, "backingPlaceholder", InProxy(), Geometry(20, 180, 200, 80)),
    Make(Kind::TextBox, "labelPlaceholder", In("backingPlaceholder"), Geometry(0, 0, 200, 80), kBlack, kBold, kCentred,
        WordWrap(), PixelSize(14)),

    // The details: two position blocks and the file information.
    Make(Kind::Backing, "showDetails", InProxy(), Geometry(10, 114, 220, 241)),
    Make(Kind::Icon, "geoSecondary", In("showDetails"), Geometry(10, 174, 201, 65)),
    GeoLine("txtDatum_2", "geoSecondary", 14, 15, false),
    GeoLine("txtSecondary", "geoSecondary", 0, 16, false),
    GeoLine("txtLong_2", "geoSecondary", 46, 18, true),
    GeoLine("txtLat_2", "geoSecondary", 28, 18, true),
    Make(Kind::Icon, "icoGeo_2", In("geoSecondary"), Geometry(0, 0, 37, 36), Image(":/Icons/i_media_info.mif")),
    Make(Kind::Icon, "geoPrimary", In("showDetails"), Geometry(10, 104, 201, 65)),
    GeoLine("txtDatum", "geoPrimary", 14, 15, false),
    GeoLine("txtLong", "geoPrimary", 46, 18, true),
    GeoLine("txtPrimary", "geoPrimary", 0, 15, false),
    Make(Kind::Icon, "icoGeo", In("geoPrimary"), Geometry(0, 0, 37, 36), Image(":/Icons/i_media_info.mif")),
    GeoLine("txtLat", "geoPrimary", 28, 18, true),
    Make(Kind::Icon, "fileInfo", In("showDetails"), Geometry(14, 4, 197, 99)),
    FileLabel("fixtxtFormat", 48),
    FileLabel("fixtxtTime", 16),
    FileValue("txtDate", 1),
    FileValue("txtFormat", 48),
    FileLabel("fixtxtDate", 1),
    FileValue("txtTime", 16),
    FileLabel("fixtxtSize", 80),
    FileValue("txtSize", 80),
    FileLabel("fixtxtFile", 32),
    FileValue("txtFile", 32),
    FileLabel("fixtxtDuration", 64),
    FileValue("txtDuration", 64),

    // The screen grab behind the details, and the picture itself.
    Make(Kind::Icon, "icoGrabScr", InProxy(), Geometry(0, 109, 241, 241)),
    Make(Kind::Icon, "iconPicture", InProxy(), Geometry(5, 114, 230, 206)),
    HeaderPlaceholder(),
    // The toolbar band over the top edge, under the header.
    StatusBar(-10),
    MenuButton(),
    BackButton(),
    MapButton(),
    GoButton(),
};

// Lowest first: the lines of each position block, then the proxy's children, so that the
// picture lies above every other widget.
constexpr const char* kPicturesRaised[] = {
    "txtLat_2", "txtLong_2", "icoGeo_2", "txtDatum_2", "txtSecondary",
    "txtLong", "icoGeo", "txtLat", "txtDatum", "txtPrimary",
    "statusBar", "playMemo", "btnMediaAttachment", "btnPrev", "btnNext",
    "backingPlaceholder", "showDetails", "icoGrabScr", "GeocacheHeaderWidget", "iconPicture",
};

}  // namespace

const RowTable kGeocacheDescriptionScreenLayout{kDescriptionRows};
const RowTable kGeocacheHintScreenLayout{kHintRows};
const RowTable kGeocacheHistoryScreenLayout{kHistoryRows};
const RowTable kGeocacheLocationScreenLayout{kLocationRows};
const RowTable kGeocacheLogScreenLayout{kLogRows};
const RowTable kGeocacheDDEScreenLayout{kDDERows};
const RowTable kGeocachePicturesScreenLayout{kPicturesRows, {}, kPicturesRaised};

}  // namespace cvnLayoutKestra
