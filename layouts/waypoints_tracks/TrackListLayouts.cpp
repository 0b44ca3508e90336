// The track list, its row and the track sort and filter screen.
#include "TrackLayouts.h"
#include "TrackRows.h"

namespace cvnLayoutKestra {

namespace {

using namespace track;

constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
constexpr const char* kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
constexpr const char* kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";

template <typename... Settings>
constexpr Row Text(const char* name, const char* parent, int x, int y, int w, int h, Settings... settings)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, y, w, h), settings...);
}
// The title counters: white, right-aligned, 13 px, a placeholder the screen writes over.
constexpr Row Counter(const char* name, int x, int y, int w, const char* placeholder)
{
    return Text(name, "titleIcon", x, y, w, 17, kWhite, Align(kRightCentred), PixelSize(13), Content(placeholder));
}

constexpr std::array kListScreenRows{
    // The screen gives the list its model and rows.
    Make(Kind::VirtualList, "lvTracks", InProxy(), Geometry(0, 80, 240, 225)),
    StatusBar(270),
    MenuKey("statusBar", 180, 7),
    BackButton(),
    // The screen base puts the page scroll buttons here.
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    // Over the bar's lower edge.
    GoIcon(),
    PreviewIcon(),
    Make(Kind::Icon, "titleIcon", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Counter("txtCurPage", 162, 4, 66, "1/1"),
    Icon("icon", "titleIcon", 10, 6, 32, 30, kTrackIcon),
    Counter("txtNumOfTracks", 198, 22, 30, "0"),
    Text("txtFilter", "titleIcon", 49, 21, 151, 19, kWhite, FontOf(FontId::Antialiased), PixelSize(13), kEllipsis,
        With(Op::EditBox, 0), With(Op::Clickable, 0)),
    Text("txtPOIName", "titleIcon", 48, 5, 113, 17, kWhite, kBold, PixelSize(17)),
};

// One image button for the whole row, passing its presses on to the list; the media mark sits
// on the track icon.
constexpr std::array kListItemRows{
    Make(Kind::PushButton, "TrackListItemCtrl", InProxy(), Geometry(0, 0, 226, 53), NormalImage(":/Buttons/b_list.mif"),
        PressedImage(":/Buttons/b_list_h.mif"), FocusedImage(":/Buttons/b_list_f.mif"), With(Op::EventPropagation, 1)),
    Text("textName", "TrackListItemCtrl", 49, 4, 88, 20, MinimumSize(59, 0), kBold, PixelSize(13), kEllipsis,
        Content("Name")),
    Text("textStartTime", "TrackListItemCtrl", 138, 5, 79, 20, MinimumSize(0, 0), kBold, Direction(Qt::RightToLeft),
        PixelSize(12), kEllipsis, Content("Start Time")),
    Text("textDistance", "TrackListItemCtrl", 49, 25, 86, 20, MinimumSize(0, 0), kBold, PixelSize(12), kEllipsis,
        Content("Distance")),
    Icon("icon", "TrackListItemCtrl", 13, 6, 35, 38, kTrackIcon),
    Icon("mediaIcon", "icon", 13, 18, 20, 20, ":/Icons/i_MediaAttached.mif", MaximumSize(38, 38)),
    Text("textElvChange", "TrackListItemCtrl", 138, 25, 79, 20, kBold, Align(kRightCentred), PixelSize(12), kEllipsis,
        Content("Distance")),
    Pressable("btnGo", In("TrackListItemCtrl"), ":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif",
        Geometry(168, 4, 54, 43)),
    Icon("iconFavorite", "TrackListItemCtrl", 27, 3, 20, 20, ":/Icons/i_Favorite.mif", MaximumSize(38, 38)),
};

// The classes' own properties: a misspelt name is reported, not made a dynamic property.
constexpr Setting Picture(const char* property, const char* path) { return Declared(PixmapProperty(property, path)); }

// A sort choice: marks, their place, then the faces, which fix its size; the column places it.
constexpr Row SortChoice(const char* name)
{
    return Make(Kind::PushRadioButton, name, BoxItemOf("verticalLayoutWidget"),
        Picture("checkedImg", ":/Icons/i_RadioButton_sel.mif"), Picture("uncheckedImg", ":/Icons/i_RadioButton.mif"),
        Declared(PointProperty("markPosition", 10, 8)), Picture("normal", kToggle), Picture("pressed", kTogglePressed),
        Picture("focused", kToggleFocused));
}
constexpr Row ChoiceLabel(const char* name, const char* button)
{
    return Text(name, button, 45, 2, 175, 40, kBlack, kBold, WordWrap(), PixelSize(14));
}

constexpr std::array kSortRows{
    Make(Kind::PushButton, "btnFilter", InProxy(), Geometry(5, 56, 230, 31), MinimumSize(230, 31),
        NormalImage(kPanel), PressedImage(kPanelPressed), FocusedImage(kPanelFocused)),
    Text("lblWptFilterTitle", "btnFilter", 11, 2, 86, 23, kBlack, kRegular, PixelSize(14)),
    // The screen writes the filter over it.
    Text("lblTrkFilter", "btnFilter", 100, 3, 119, 23, kBlack, kBold, PixelSize(14), Content("All")),
    // Five pixels past the screen's right edge.
    Make(Kind::Widget, "verticalLayoutWidget", InProxy(), Geometry(4, 89, 241, 183)),
    Make(Kind::VBoxLayout, "verticalLayout", In("verticalLayoutWidget"), Spacing(0), ContentsMargins(0, 0, 0, 0)),
    SortChoice("btnNearestSort"),
    ChoiceLabel("dateTimeLabel_4", "btnNearestSort"),
    SortChoice("btnDateCreatedSort"),
    ChoiceLabel("dateTimeLabel_5", "btnDateCreatedSort"),
    SortChoice("btnTypeSort"),
    ChoiceLabel("dateTimeLabel_6", "btnTypeSort"),
    SortChoice("btnNameSort"),
    ChoiceLabel("dateTimeLabel_7", "btnNameSort"),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 22, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
    Text("labelName", "icon", 0, 0, 240, 33, kWhite, kBold, kCentred, WordWrap(), PixelSize(16)),
    StatusBar(270),
    BackButton(),
    // Over the bar and its back key; its presses reach the screen as well.
    Make(Kind::PushButton, "btnSearch", InProxy(), Geometry(5, 273, 230, 44), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused), With(Op::EventPropagation, 1)),
    Text("dateTimeLabel_3", "btnSearch", 9, 5, 211, 33, kBlack, kBold, kCentred, WordWrap(), PixelSize(14)),
};

}  // namespace

const RowTable kTrackListScreenLayout{kListScreenRows};
const RowTable kTrackListItemLayout{kListItemRows};
const RowTable kTrackSortScreenLayout{kSortRows};

}  // namespace cvnLayoutKestra
