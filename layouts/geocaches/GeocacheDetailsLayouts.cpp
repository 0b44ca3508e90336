// The geocache details screen, the geocache header the geocache screens put into their
// placeholder, and the tap highlight.
// The screens find these widgets by name, and choose a status picture by its place in a list:
// names and list orders are their interface.
#include "GeocacheFrameRows.h"
#include "GeocacheLayouts.h"
#include "PopupLayouts.h"

#include <QLayout>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace geocacheRows;

constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr QSizePolicy::Policy kFixed = QSizePolicy::Fixed;

constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
constexpr Setting kNoEllipsis = With(Op::Ellipsis, 0);
constexpr Setting kWhite = Pal(PaletteId::WhiteAllText);

// By rating status from 1: half a star stands for the unrated first step, and one star for the
// second and fourth.
constexpr const char* kRatingImages[] = {
    ":/Icons/i_Rating_HalfStarRating.mif",
    ":/Icons/i_Rating_1StarRating.mif",
    ":/Icons/i_Rating_HalfStarRating.mif",
    ":/Icons/i_Rating_1StarRating.mif",
    ":/Icons/i_Rating_1_5StarRating.mif",
    ":/Icons/i_Rating_2StarRating.mif",
    ":/Icons/i_Rating_2_5StarRating.mif",
    ":/Icons/i_Rating_3StarRating.mif",
    ":/Icons/i_Rating_3_5StarRating.mif",
    ":/Icons/i_Rating_4StarRating.mif",
    ":/Icons/i_Rating_4_5StarRating.mif",
    ":/Icons/i_Rating_5StarRating.mif",
};
// Micro, small, regular, large, other, not chosen.
constexpr const char* kSizeImages[] = {
    ":/Icons/i_Size_Micro.mif",
    ":/Icons/i_Size_Small.mif",
    ":/Icons/i_Size_Regular.mif",
    ":/Icons/i_Size_Large.mif",
    ":/Icons/i_Size_Other.mif",
    ":/Icons/i_Size_Not_Chosen.mif",
};
// 1 not found, 2 found, 3 needs maintenance, 4 not attempted.
constexpr const char* kPanelStatusImages[] = {
    ":/Icons/i_PaneBtn_DidntFoundIt.mif",
    ":/Icons/i_PaneBtn_FoundIt.mif",
    ":/Icons/i_PaneBtn_NeedsMaintenance.mif",
    ":/Icons/i_PaneBtn_NotAttempted.mif",
};
constexpr const char* kMiniStatusImages[] = {
    ":/Icons/i_NotFound.mif",
    ":/Icons/i_Found.mif",
    ":/Icons/i_NeedsMaintenance.mif",
    ":/Icons/i_NotAttempted.mif",
};
// By vehicle, then on foot.
constexpr const char* kRoutingImages[] = {":/Icons/i_Vehicle.mif", ":/Icons/i_PaneBtn_Pedestrian.mif"};
constexpr const char* kHighlightFrames[] = {
    ":/Buttons/b_btndown_1.mif",
    ":/Buttons/b_btndown_2.mif",
    ":/Buttons/b_btndown_3.mif",
    ":/Buttons/b_btndown_4.mif",
};

// One of the nine panel buttons, stacked by the scroll area's column.
constexpr Row Panel(const char* name)
{
    return Make(Kind::PushButton, name, BoxItemOf("scrollAreaWidgetContents"), kPanel, kPanelPressed, kPanelFocused,
        kPropagate);
}
constexpr Row PanelIcon(const char* name, const char* button, int x, int y, const char* path)
{
    return Make(Kind::Icon, name, In(button), Geometry(x, y, 25, 22), Image(path));
}
template <typename... Extra>
constexpr Row PanelTitle(const char* name, const char* button, int x, int y, int w, int h, Extra... extra)
{
    return Make(Kind::TextBox, name, In(button), Geometry(x, y, w, h), kBlack, kBold, PixelSize(15), extra...);
}
constexpr Row Counter(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf("layoutWidget_4"), kBlack, kBold, PixelSize(15), Content(""));
}
constexpr Row BackingText(const char* name, int x, int y, int w, int h, int pixels)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(x, y, w, h), kBold, PixelSize(pixels), kNoEllipsis);
}
// A right-aligned sample the screen replaces.
constexpr Row BackingSample(const char* name, int x, int y, int w, int h, const char* sample)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(x, y, w, h), kBold, Align(kRightCentred), PixelSize(14),
        kNoEllipsis, Content(sample));
}

constexpr std::array kDetailsScreenRows{
    Make(Kind::CvnScroll, "scrollArea", InProxy(), Geometry(0, 130, 240, 185), Policy(kFixed, kFixed),
        MinimumSize(240, 185), With(Op::ScrollBarPolicies, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff),
        With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, 0, 230, 276), Policy(kFixed, kFixed),
        MinimumSize(230, 276)),
    Make(Kind::VBoxLayout, "verticalLayout", In("scrollAreaWidgetContents"), Spacing(0), Margin(0),
        With(Op::SizeConstraint, QLayout::SetMinAndMaxSize)),

    // Distance, elevation and direction: the direction as text or as an arrow in one place.
    Panel("buttonDDE"),
    Make(Kind::TextBox, "labelDirection", In("buttonDDE"), Geometry(192, 5, 25, 22), kBlack, kBold, PixelSize(12),
        Content("")),
    Make(Kind::TextBox, "labelDistance", In("buttonDDE"), Geometry(33, 6, 65, 21), kBlack, kBold, PixelSize(15),
        kEllipsis, Content(""), MinPixelSize(11)),
    PanelIcon("icon3DAbstract", "buttonDDE", 99, 5, ":/Icons/i_PaneBtn_Elevation.mif"),
    Make(Kind::StatusIndicator, "indicatorDirection", In("buttonDDE"), Geometry(192, 5, 25, 22),
        Images(kDirectionImages)),
    Make(Kind::TextBox, "labelHeight", In("buttonDDE"), Geometry(125, 6, 66, 21), kBlack, kBold, PixelSize(15),
        kEllipsis, MinPixelSize(11)),
    PanelIcon("iconFlag", "buttonDDE", 8, 5, ":/Icons/i_PaneBtn_DestinationIcon.mif"),

    Panel("buttonDescription"),
    PanelTitle("dateTimeLabel_2", "buttonDescription", 38, 5, 91, 21),
    Make(Kind::TextBox, "labelDescription", In("buttonDescription"), Geometry(136, 5, 81, 21), kRegular, PixelSize(11),
        kEllipsis),
    // The picture's name is spelt as the picture set spells it.
    PanelIcon("iconPaneLocation_3", "buttonDescription", 9, 4, ":/Icons/i_PaneBtn_Desciption.mif"),

    // The title and five log types with their counts; the row runs past the button's right edge.
    Panel("buttonLogs"),
    Make(Kind::Widget, "horizontalLayoutWidget_2", In("buttonLogs"), Geometry(37, -4, 262, 37)),
    HBox("horizontalLayout_3", "horizontalLayoutWidget_2", 0),
    Make(Kind::TextBox, "labelRecentLogs", BoxItemOf("horizontalLayoutWidget_2"), Policy(kFixed, kFixed),
        MinimumSize(100, 35), MaximumSize(100, kUnbounded), kBlack, kBold, WordWrap(), PixelSize(15)),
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
    Make(Kind::Icon, "iconRecentLogs", In("buttonLogs"), Geometry(9, 2, 25, 22), Image(":/Icons/i_PaneBtn_RecentLogs.mif")),

    Panel("buttonHint"),
    PanelTitle("txtHint", "buttonHint", 41, 5, 171, 21),
    PanelIcon("iconHint", "buttonHint", 8, 3, ":/Icons/i_PaneBtn_Hint.mif"),

    // The visit status with its picture and the date of the last log.
    Panel("buttonStatus"),
    Make(Kind::Widget, "layoutWidget_3", In("buttonStatus"), Geometry(9, -3, 210, 35)),
    HBox("horizontalLayout_2", "layoutWidget_3", 2),
    Make(Kind::StatusIndicator, "statGeocacheStatus", BoxItemOf("layoutWidget_3"), Images(kPanelStatusImages)),
    Make(Kind::TextBox, "txtStatus", BoxItemOf("layoutWidget_3"), kBlack, kBold, PixelSize(15), Content("Not found")),
    Make(Kind::TextBox, "txtLastLogDate", BoxItemOf("layoutWidget_3"), kBlack, kRegular, PixelSize(15),
        Content("Not found")),
    Spacer("horizontalLayout_2"),

    Panel("buttonLocation"),
    Make(Kind::TextBox, "iconLocation", In("buttonLocation"), Geometry(9, 4, 23, 22), MaximumSize(37, kUnbounded),
        Declared(PixmapProperty("pixmap", ":/Icons/i_PaneBtn_Location.mif")), PixelSize(12)),
    PanelTitle("cvnTextBox", "buttonLocation", 34, 4, 91, 22, kNoEllipsis),
    Make(Kind::TextBox, "labelLocation", In("buttonLocation"), Geometry(136, 4, 81, 22),
        Policy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred), kBlack, kRegular, Align(kRightCentred),
        PixelSize(11), kEllipsis, MinPixelSize(11)),

    Panel("buttonAttributes"),
    PictureBox("iconAttributes", "buttonAttributes", 8, -1, 32, 32, ":/Icons/i_attributes.mif"),
    Make(Kind::Widget, "layoutWidget_2", In("buttonAttributes"), Geometry(38, 4, 174, 22)),
    HBox("horizontalLayout_5", "layoutWidget_2", 4),
    Make(Kind::TextBox, "labelAttributes", BoxItemOf("layoutWidget_2"), kBlack, kBold, PixelSize(15), kEllipsis),
    Make(Kind::TextBox, "labelAttributesCount", BoxItemOf("layoutWidget_2"), kBlack, kBold, Align(kLeftCentred),
        PixelSize(15), kNoEllipsis, Content("")),

    // The counts of pictures, videos and voice memos.
    Panel("buttonPictures"),
    Make(Kind::Widget, "layoutWidget_4", In("buttonPictures"), Geometry(9, -2, 216, 34)),
    HBox("horizontalLayout_7", "layoutWidget_4", 6),
    Make(Kind::Icon, "iconPhoto", BoxItemOf("layoutWidget_4"), Image(":/Icons/i_PaneBtn_Pictures.mif")),
    Counter("labelPicturesCounter"),
    Make(Kind::Icon, "iconVideo", BoxItemOf("layoutWidget_4"), Image(":/Icons/i_PaneBtn_Video.mif")),
    Counter("labelVideoCounter"),
    Make(Kind::Icon, "iconMemo", BoxItemOf("layoutWidget_4"), Image(":/Icons/i_PaneBtn_Music.mif")),
    Counter("labelMemoCounter"),

    Panel("buttonStats"),
    PanelTitle("dateTimeLabel_4", "buttonStats", 38, 4, 180, 21),
    PictureBox("iconAttributes_2", "buttonStats", 8, -1, 32, 32, ":/Icons/i_MenuIcon_ViewSummary.mif"),
    // The column is complete: the scroll area takes it.
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),

    HeaderPlaceholder(),
    // Hidden by the screen: the store of the log-type pictures.
    Make(Kind::StatusIndicator, "statGeocacheLogStatus", InProxy(), Geometry(10, 0, 25, 22), Images(kLogStatusImages)),
    // Above the top edge; the screen shows it only without keypad navigation.
    StatusBar(-10),
    MenuButton(),
    BackButton(),
    MapButton(),
    GoButton(30, 20),

    // Ratings, date, code and favourite points.
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 67, 230, 61)),
    BackingSample("txtDate", 149, 1, 81, 16, "9.May.2009"),
    BackingText("txtSize", 3, 41, 61, 16, 16),
    BackingSample("txtID", 153, 19, 71, 20, "ID here"),
    Make(Kind::StatusIndicator, "Terrain", In("backing"), Geometry(80, 23, 71, 12), Images(kRatingImages)),
    Make(Kind::StatusIndicator, "CacheSize", In("backing"), Geometry(63, 42, 47, 14), Images(kSizeImages)),
    Make(Kind::StatusIndicator, "Difficulty", In("backing"), Geometry(80, 2, 71, 12), Images(kRatingImages)),
    BackingText("txtTerrain", 3, 19, 71, 20, 16),
    BackingText("txtDiff", 3, 1, 71, 16, 16),
    Make(Kind::Widget, "horizontalLayoutWidget", In("backing"), Geometry(115, 39, 113, 22)),
    HBox("horizontalLayout", "horizontalLayoutWidget", 6),
    Spacer("horizontalLayout"),
    // The path is spelt as the picture set spells it.
    Make(Kind::Icon, "iFavoriteRibbon", BoxItemOf("horizontalLayoutWidget"), Image(":/Icons/iFavofiteRibbon.mif")),
    Make(Kind::TextBox, "txtFavorite", BoxItemOf("horizontalLayoutWidget"), PixelSize(14)),

    PreviewIcon(),
    GoIcon(),

    // The options button reaches 46 pixels past the right edge.
    Make(Kind::PushButton, "buttonOption", InProxy(), Geometry(60, 0, 226, 44), NormalImage(":/Buttons/b_Panel_01.mif"),
        PressedImage(":/Buttons/b_Panel_01_h.mif"), FocusedImage(":/Buttons/b_Panel_01_f.mif"), kPropagate),
    Make(Kind::Widget, "horizontalLayoutWidget_3", In("buttonOption"), Geometry(9, 4, 211, 40)),
    Make(Kind::HBoxLayout, "horizontalLayout_4", In("horizontalLayoutWidget_3"), Spacing(6), Margin(11),
        With(Op::SizeConstraint, QLayout::SetDefaultConstraint), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::Icon, "iconPaneLocation_2", BoxItemOf("horizontalLayoutWidget_3"), Image(":/Icons/i_PaneBtn_Options.mif")),
    Make(Kind::TextBox, "dateTimeLabel_5", BoxItemOf("horizontalLayoutWidget_3"),
        Policy(QSizePolicy::Preferred, kFixed), kBlack, kBold, PixelSize(13)),
    Spacer("horizontalLayout_4"),
    Make(Kind::StatusIndicator, "statRoutingMethod", BoxItemOf("horizontalLayoutWidget_3"),
        Policy(QSizePolicy::Maximum, kFixed), Images(kRoutingImages)),
};

template <typename... Extra>
constexpr Row HeaderText(const char* name, int x, int y, int w, int h, Extra... extra)
{
    return Make(Kind::TextBox, name, In("GeocacheHeaderWidgetClass"), Geometry(x, y, w, h), kWhite, extra...);
}

constexpr std::array kHeaderRows{
    Make(Kind::Icon, "GeocacheHeaderWidgetClass", InProxy(), Geometry(0, 0, 240, 46),
        Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    HeaderText("textName", 50, 3, 187, 21, kBold, PixelSize(15), kEllipsis, Content("My First Cache")),
    Make(Kind::Icon, "ItemIcon_Type", In("GeocacheHeaderWidgetClass"), Geometry(4, 4, 38, 38),
        Image(":/Icons/i_GeocacheIcons.mif")),
    // Over the type picture's top right corner.
    Make(Kind::StatusIndicator, "statGeocacheStatusMini", In("ItemIcon_Type"), Geometry(20, 0, 14, 15),
        Images(kMiniStatusImages)),
    HeaderText("textAuthor", 80, 23, 161, 20, kRegular, PixelSize(14), kEllipsis, Content("Author")),
    HeaderText("textBy", 51, 23, 25, 20, kRegular, PixelSize(14), kNoEllipsis),
    Make(Kind::Icon, "ItemIcon_Picture", In("GeocacheHeaderWidgetClass"), Geometry(17, 26, 16, 17),
        Image(":/Icons/i_PictureAttached.mif")),
    Make(Kind::Icon, "ItemIcon_Bug", In("GeocacheHeaderWidgetClass"), Geometry(5, 25, 16, 16),
        Image(":/Icons/i_HasTrackables.mif")),
};

constexpr std::array kHighlightRows{
    Make(Kind::AnimationCtrl, "AnimatedHighlightClass", InProxy(), Geometry(0, 0, 100, 100), Images(kHighlightFrames)),
};
// The point the highlight marks, read by the highlight once its layout is loaded.
constexpr std::array kHighlightCentre{TargetProperty{"Center", Value::Size, 50, 50}};

}  // namespace

const RowTable kGeocacheDetailsScreenLayout{kDetailsScreenRows};
const RowTable kGeocacheHeaderWidgetLayout{kHeaderRows};
const RowTable kAnimatedHighlightLayout{kHighlightRows, kHighlightCentre};

}  // namespace cvnLayoutKestra
