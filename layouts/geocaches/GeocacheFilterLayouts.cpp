// The geocache filters: the filter list, a filter row and a type's screen.
// The screens find these widgets by name, so the names are their interface.
#include "GeocacheLayouts.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

// The classes' own properties: a misspelt name is reported, not made a dynamic property.
constexpr Setting Picture(const char* property, const char* path) { return Declared(PixmapProperty(property, path)); }
constexpr Setting Point(const char* property, int x, int y) { return Declared(PointProperty(property, x, y)); }
constexpr Setting Flag(const char* property, bool on) { return Declared(BoolProperty(property, on)); }

constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kRegular = Font(kQt4Normal);
constexpr Setting kPlain = FontOf(FontId::Antialiased);
constexpr Setting kWhite = Pal(PaletteId::White);
constexpr Setting kBlack = Pal(PaletteId::Dark);

constexpr const char* kTitleArea = ":/Bkgd/bkgd_TitleAreaIndicator.mif";
constexpr const char* kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";
constexpr const char* kBack = ":/Buttons/b_Back.mif";
constexpr const char* kBackPressed = ":/Buttons/b_Back_h.mif";
constexpr const char* kPage = ":/Buttons/b_Geocache_Details_PageClosed.mif";
constexpr const char* kPagePressed = ":/Buttons/b_Geocache_Details_PageClosed_h.mif";
constexpr const char* kPageFocused = ":/Buttons/b_Geocache_Details_PageClosed_f.mif";

// The frame both screens share: the title area and its white title.
constexpr Row TitleArea() { return Make(Kind::Icon, "icon", InProxy(), Geometry(0, 20, 240, 33), Image(kTitleArea)); }
constexpr Row Title()
{
    return Make(Kind::TextBox, "labelName", In("icon"), Geometry(0, 0, 240, 33), kWhite, kBold, kCentred, WordWrap(),
        PixelSize(16));
}
constexpr Row StatusBar(int y)
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, y, 240, 50), Image(kBottomBar));
}
constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed));
}

// One filter row of the column: the row button, its box, the box's layout, the bold label and
// the summary the screen fills.
constexpr std::array<Row, 5> FilterRows(const char* button, const char* host, int y, int h, const char* layout,
    const char* label, const char* summary, int summaryPixels)
{
    return {
        Make(Kind::PushButton, button, BoxItemOf("verticalLayoutWidget"), NormalImage(kPage),
            PressedImage(kPagePressed), FocusedImage(kPageFocused), With(Op::EventPropagation, 1)),
        Make(Kind::Widget, host, In(button), Geometry(9, y, 208, h)),
        Make(Kind::HBoxLayout, layout, In(host), Spacing(1), Margin(11), ContentsMargins(0, 0, 0, 0)),
        Make(Kind::TextBox, label, BoxItemOf(host), kBlack, kBold, PixelSize(14)),
        Make(Kind::TextBox, summary, BoxItemOf(host), kRegular, PixelSize(summaryPixels), With(Op::Ellipsis, 1),
            Content("")),
    };
}

constexpr auto kStatusRows =
    FilterRows("btnStatus", "layoutWidget", 3, 31, "horizontalLayout_7", "dateTimeLabel_3", "txtStatuses", 14);
constexpr auto kTypeRows =
    FilterRows("btnType", "layoutWidget1", 2, 32, "horizontalLayout_6", "dateTimeLabel_4", "txtTypes", 12);
constexpr auto kSizeRows =
    FilterRows("btnSize", "layoutWidget2", 3, 31, "horizontalLayout", "dateTimeLabel_5", "txtSizes", 14);
constexpr auto kTerrainRows =
    FilterRows("btnTerrain", "layoutWidget3", 3, 31, "horizontalLayout_2", "dateTimeLabel_9", "txtTerrains", 14);
constexpr auto kDifficultyRows =
    FilterRows("btnDiff", "layoutWidget4", 2, 32, "horizontalLayout_3", "dateTimeLabel_10", "txtDiffs", 14);
constexpr auto kSortRows =
    FilterRows("btnSort", "layoutWidget5", 2, 31, "horizontalLayout_4", "dateTimeLabel_8", "txtSorts", 14);

// The column scrolls in an area that takes it once its last row exists; the bottom bar's stack
// holds the context-menu button and the "Next>" button, one page each.
constexpr std::array kGeocacheFiltersScreenRows{
    TitleArea(),
    Title(),
    StatusBar(270),
    BackButton(),
    Make(Kind::StackedWidget, "stackedWidget", In("statusBar"), Geometry(169, 7, 71, 43)),
    Make(Kind::Widget, "pageMenu", InProxy()),
    Make(Kind::PushButton, "btnContextMenu", In("pageMenu"), Geometry(10, 0, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif")),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageMenu")),
    Make(Kind::Widget, "pageNext", InProxy()),
    Make(Kind::PushButton, "btnNext", In("pageNext"), Geometry(-5, -1, 76, 43), kPlain,
        NormalImage(":/Buttons/b_Menu.mif"), PressedImage(":/Buttons/b_Menu_h.mif")),
    Make(Kind::TextBox, "label", In("btnNext"), Geometry(8, 6, 62, 31), Pal(PaletteId::WhiteButtonText), kBold,
        kCentred, PixelSize(16)),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageNext")),
    Make(Kind::CvnScroll, "scrollArea", InProxy(), Geometry(0, 54, 240, 260),
        Policy(QSizePolicy::Expanding, QSizePolicy::Expanding),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, -90, 230, 348),
        Policy(QSizePolicy::Fixed, QSizePolicy::Fixed), MinimumSize(230, 348)),
    Make(Kind::Widget, "verticalLayoutWidget", In("scrollAreaWidgetContents"), Geometry(0, 0, 241, 348)),
    Make(Kind::VBoxLayout, "verticalLayout", In("verticalLayoutWidget"), Spacing(4), Margin(11),
        ContentsMargins(0, 0, 0, 0)),
    kStatusRows[0], kStatusRows[1], kStatusRows[2], kStatusRows[3], kStatusRows[4],
    kTypeRows[0], kTypeRows[1], kTypeRows[2], kTypeRows[3], kTypeRows[4],
    kSizeRows[0], kSizeRows[1], kSizeRows[2], kSizeRows[3], kSizeRows[4],
    kTerrainRows[0], kTerrainRows[1], kTerrainRows[2], kTerrainRows[3], kTerrainRows[4],
    kDifficultyRows[0], kDifficultyRows[1], kDifficultyRows[2], kDifficultyRows[3], kDifficultyRows[4],
    kSortRows[0], kSortRows[1], kSortRows[2], kSortRows[3], kSortRows[4],
    Make(Kind::PushButton, "btnSearch", BoxItemOf("verticalLayoutWidget"), NormalImage(kPage),
        PressedImage(kPagePressed), FocusedImage(kPageFocused), With(Op::EventPropagation, 1)),
    Make(Kind::TextBox, "dateTimeLabel_7", In("btnSearch"), Geometry(10, 2, 206, 31), kBlack, kBold, kCentred,
        WordWrap(), PixelSize(14)),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),
    // The context-menu page until the screen asks for the next one.
    Make(Kind::Step, nullptr, On("stackedWidget"), CurrentIndex(0)),
};

// The check box fills the row; the icon lies above the name it sits beside.
constexpr std::array kGeocacheFilterTypeItemRows{
    Make(Kind::PushCheckBox, "GeocacheFilterTypeItemCB", InProxy(), Geometry(0, 0, 230, 44), MaximumSize(230, 44),
        Picture("checkedImg", ":/Icons/i_Checkbox_sel.mif"), Picture("uncheckedImg", ":/Icons/i_Checkbox.mif"),
        Point("markPosition", 10, 8), Flag("eventPropagation", true), Picture("normal", ":/Buttons/b_ToggleButton.mif"),
        Picture("pressed", ":/Buttons/b_ToggleButton_h.mif"), Picture("focused", ":/Buttons/b_ToggleButtons_f.mif")),
    Make(Kind::Widget, "widget", In("GeocacheFilterTypeItemCB"), Geometry(39, 7, 183, 30)),
    Make(Kind::HBoxLayout, "horizontalLayout", In("widget"), Spacing(3), Margin(11), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::Icon, "iconType", BoxItemOf("widget"), Image(":/Icons/i_GeocacheIcons.mif")),
    Make(Kind::TextBox, "txtName", BoxItemOf("widget"), kBlack, kBold, WordWrap(), PixelSize(14), Content("txtName")),
    // The name takes the room the icon leaves.
    Make(Kind::Step, nullptr, On("horizontalLayout"), Stretch(1, 1)),
};
constexpr std::array<const char*, 1> kGeocacheFilterTypeItemRaised{"iconType"};

constexpr std::array<const char*, 6> kSizeImages{":/Icons/i_Size_Micro.mif", ":/Icons/i_Size_Small.mif",
    ":/Icons/i_Size_Regular.mif", ":/Icons/i_Size_Large.mif", ":/Icons/i_Size_Other.mif",
    ":/Icons/i_Size_Not_Chosen.mif"};
// Half a star and one star twice over, as the rating steps are numbered.
constexpr std::array<const char*, 12> kRatingImages{":/Icons/i_Rating_HalfStarRating.mif",
    ":/Icons/i_Rating_1StarRating.mif", ":/Icons/i_Rating_HalfStarRating.mif", ":/Icons/i_Rating_1StarRating.mif",
    ":/Icons/i_Rating_1_5StarRating.mif", ":/Icons/i_Rating_2StarRating.mif", ":/Icons/i_Rating_2_5StarRating.mif",
    ":/Icons/i_Rating_3StarRating.mif", ":/Icons/i_Rating_3_5StarRating.mif", ":/Icons/i_Rating_4StarRating.mif",
    ":/Icons/i_Rating_4_5StarRating.mif", ":/Icons/i_Rating_5StarRating.mif"};
constexpr std::array<const char*, 4> kStatusImages{":/Icons/i_PaneBtn_DidntFoundIt.mif",
    ":/Icons/i_PaneBtn_FoundIt.mif", ":/Icons/i_PaneBtn_NeedsMaintenance.mif", ":/Icons/i_PaneBtn_NotAttempted.mif"};

// The three indicators inside the list are picture templates the screen hides and reads; the
// bottom bar, made after the list, lies over its lower end.
constexpr std::array kGeocacheFilterTypeRows{
    TitleArea(),
    Title(),
    Make(Kind::List, "listTypes", InProxy(), Geometry(0, 140, 241, 177)),
    Make(Kind::StatusIndicator, "statCacheSize", In("listTypes"), Geometry(10, 40, 47, 14), Images(kSizeImages)),
    Make(Kind::StatusIndicator, "statDiffAndTerrain", In("listTypes"), Geometry(70, 40, 71, 12), Images(kRatingImages)),
    Make(Kind::StatusIndicator, "statGeocacheStatus", In("listTypes"), Geometry(160, 30, 25, 22),
        Images(kStatusImages)),
    Make(Kind::PushButton, "btnListType", InProxy(), Geometry(6, 100, 226, 38), NormalImage(kPage),
        PressedImage(kPagePressed), FocusedImage(kPageFocused)),
    Make(Kind::TextBox, "txtButtonLabel", In("btnListType"), Geometry(12, 3, 201, 30), kBlack, kBold, kCentred,
        PixelSize(12)),
    StatusBar(271),
    BackButton(),
    Make(Kind::PushButton, "btnHeader", InProxy(), Geometry(6, 60, 226, 38), NormalImage(kPage),
        PressedImage(kPagePressed), FocusedImage(kPageFocused), With(Op::EventPropagation, 1)),
    Make(Kind::Widget, "horizontalLayoutWidget", In("btnHeader"), Geometry(12, 4, 208, 29)),
    Make(Kind::HBoxLayout, "horizontalLayout", In("horizontalLayoutWidget"), Spacing(1), Margin(11),
        ContentsMargins(0, 0, 0, 0)),
    Make(Kind::TextBox, "txtHeader", BoxItemOf("horizontalLayoutWidget"),
        Policy(QSizePolicy::Maximum, QSizePolicy::Preferred), kBold, PixelSize(14)),
    Make(Kind::TextBox, "txtTypes", BoxItemOf("horizontalLayoutWidget"),
        Policy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred), PixelSize(14), With(Op::Ellipsis, 1),
        Content("long long long long long long long")),
    Make(Kind::Spacer, nullptr, SpacerIn("horizontalLayout"),
        SpacerSize(5, 20, QSizePolicy::Minimum, QSizePolicy::Minimum)),
};

}  // namespace

const RowTable kGeocacheFiltersScreenLayout{kGeocacheFiltersScreenRows};
const RowTable kGeocacheFilterTypeItemLayout{kGeocacheFilterTypeItemRows, {}, kGeocacheFilterTypeItemRaised};
const RowTable kGeocacheFilterTypeLayout{kGeocacheFilterTypeRows};

}  // namespace cvnLayoutKestra
