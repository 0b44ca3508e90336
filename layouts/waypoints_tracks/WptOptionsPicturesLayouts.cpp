// The waypoint's options page (where it came from, routing method and vehicle routing) and its
// pictures page (the media browser), arranged as the other waypoint pages: the title block at
// the top, a panel button under it, the page's content on a backing, the bottom bar.
#include "WaypointLayouts.h"
#include "WaypointRows.h"

#include <QComboBox>
#include <QLayout>

namespace cvnLayoutKestra {

namespace {

using namespace waypoint;

constexpr Setting Picture(const char* property, const char* path) { return Declared(PixmapProperty(property, path)); }
constexpr Setting Point(const char* property, int x, int y) { return Declared(PointProperty(property, x, y)); }
constexpr Setting Number(const char* property, int value) { return Declared(IntProperty(property, value)); }

constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
constexpr const char* kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
constexpr const char* kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";
constexpr const char* kArrow = ":/Buttons/b_KB_AdjustDown_off.mif";
constexpr const char* kArrowPressed = ":/Buttons/b_KB_AdjustDown_on.mif";
constexpr const char* kItem = ":/Buttons/b_DropDown_Item.mif";
constexpr const char* kItemFocused = ":/Buttons/b_DropDown_Item_f.mif";
constexpr const char* kItemPressed = ":/Buttons/b_DropDown_Item_h.mif";

// By routing method: hike, pedestrian, bike, vehicle.
constexpr const char* kRoutingImages[] = {":/Icons/i_PaneBtn_Pedestrian.mif", ":/Icons/i_PaneBtn_Pedestrian.mif",
    ":/Icons/i_PaneBtn_Pedestrian.mif", ":/Icons/i_Vehicle.mif"};

template <typename... Settings>
constexpr Row Text(const char* name, const char* parent, int x, int y, int w, int h, Settings... settings)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, y, w, h), settings...);
}

// A routing combo box, filled by the screen.
constexpr Row RoutingCombo(const char* name)
{
    return Make(Kind::ComboBox, name, BoxItemOf("layoutWidget"), kBold,
        Number("sizeAdjustPolicy", QComboBox::AdjustToMinimumContentsLengthWithIcon), Number("fontPixelSize", 14),
        Picture("normal", kToggle), Picture("focused", kToggleFocused), Picture("pressed", kTogglePressed),
        Picture("arrowNormal", kArrow), Picture("arrowPressed", kArrowPressed), Point("arrowOrigin", 195, 15),
        Picture("itemNormal", kItem), Picture("itemFocused", kItemFocused), Picture("itemPressed", kItemPressed),
        Number("textMargin", 20));
}

// Save, in place of the viewing buttons while a waypoint is being created.
constexpr std::array kCreationSave{
    Make(Kind::Panel, "statusBarButtonsWptCreation", In("statusBar"), Geometry(81, 7, 77, 43)),
    Make(Kind::PushButton, "btnSave", In("statusBarButtonsWptCreation"), Geometry(0, 0, 76, 43),
        NormalImage(":/Buttons/b_Save.mif"), PressedImage(":/Buttons/b_Save_h.mif")),
};

// ---- The options page.

constexpr std::array kOptionsPanel{
    Button("btnTitle", InProxy(), kPanel, kPanelPressed, kPanelFocused, Geometry(5, 72, 226, 44)),
    Icon("iconPaneOptions", "btnTitle", 10, 11, 25, 20, ":/Icons/i_PaneBtn_Options.mif"),
    Text("labelOptions", "btnTitle", 38, 11, 140, 21, kBlack, kBold, PixelSize(15)),
    Make(Kind::StatusIndicator, "iconOptions", In("btnTitle"), Geometry(190, 10, 25, 22), Images(kRoutingImages)),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 114, 230, 163)),
    Text("labelSource", "backing", 6, 2, 218, 18, kBlack, kRegular, PixelSize(13)),
    Make(Kind::TextArea, "txtWaypointSource", In("backing"), Geometry(4, 20, 222, 36), kBlack, kRegular,
        Number("verticalScrollBarPolicy", Qt::ScrollBarAlwaysOff),
        Number("horizontalScrollBarPolicy", Qt::ScrollBarAlwaysOff), PixelSize(13)),
    Make(Kind::Widget, "layoutWidget", In("backing"), Geometry(0, 58, 230, 105)),
    Make(Kind::VBoxLayout, "verticalLayout", In("layoutWidget"), Spacing(0), Margin(11),
        With(Op::SizeConstraint, QLayout::SetMinimumSize), ContentsMargins(0, 0, 0, 0)),
    RoutingCombo("cmbRouteType"),
    RoutingCombo("cmbRouteMethod"),
    Make(Kind::Spacer, nullptr, SpacerIn("verticalLayout"),
        SpacerSize(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding)),
    // The active profile's settings, and deleting the waypoint, side by side under the backing.
    Make(Kind::PushButton, "btnOptions", InProxy(), Geometry(5, 232, 114, 44), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused)),
    Text("labelProfile", "btnOptions", 4, 11, 106, 21, kBlack, kBold, kCentred, PixelSize(13), kEllipsis),
    Make(Kind::PushButton, "btnDelete", InProxy(), Geometry(121, 232, 114, 44), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused)),
    Text("labelDelete", "btnDelete", 4, 11, 106, 21, kBlack, kBold, kCentred, PixelSize(13), kEllipsis),
};

constexpr std::array<Row, 1> kOptionsBacking{TitleBacking("backing_2")};
constexpr auto kOptionsRows = Join(kOptionsPanel, kKeyHints, kOptionsBacking, TitleCover("backing_2", true),
    TitlePair("backing_2", true), kCoverOnTopSteps, kViewingBar, kCreationSave);

constexpr const char* kOptionsRaised[] = {"backing_2", "statusBar", "btnTitle", "backing", "btnOptions", "btnDelete",
    "previewIcon", "goIcon"};

// ---- The pictures page.

constexpr Row MemoButton(const char* name, int x, int y, int w, int h, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("playMemo"), Geometry(x, y, w, h), NormalImage(normal),
        PressedImage(pressed));
}
constexpr Row Counter(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf("layoutWidget"), kBlack, kBold, PixelSize(15), Content(""));
}

constexpr std::array kPicturesPanel{
    // The counts of pictures, videos and voice memos; a tap goes back to the overview.
    Button("btnMediaAttachment", InProxy(), kPanel, kPanelPressed, kPanelFocused, Geometry(5, 72, 226, 44)),
    Make(Kind::Widget, "layoutWidget", In("btnMediaAttachment"), Geometry(10, 9, 206, 24)),
    Make(Kind::HBoxLayout, "horizontalLayout", In("layoutWidget"), Spacing(6), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::Icon, "iconPhoto", BoxItemOf("layoutWidget"), Image(":/Icons/i_PaneBtn_Pictures.mif")),
    Counter("labelPicturesCounter"),
    Make(Kind::Icon, "iconVideo", BoxItemOf("layoutWidget"), Image(":/Icons/i_PaneBtn_Video.mif")),
    Counter("labelVideoCounter"),
    Make(Kind::Icon, "iconMemo", BoxItemOf("layoutWidget"), Image(":/Icons/i_PaneBtn_Music.mif")),
    Counter("labelMemoCounter"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 114, 230, 163)),
    // The voice-memo player.
    Make(Kind::Widget, "playMemo", In("backing"), Geometry(0, 0, 230, 163)),
    MemoButton("btnPlayPause", 100, 110, 31, 35, ":/Buttons/b_media_play.mif", ":/Buttons/b_media_play_h.mif"),
    MemoButton("btnREW", 20, 98, 58, 58, ":/Buttons/b_media_rewind.mif", ":/Buttons/b_media_rewind_h.mif"),
    MemoButton("btnFF", 152, 98, 58, 58, ":/Buttons/b_media_fastforward.mif", ":/Buttons/b_media_fastforward_h.mif"),
    Make(Kind::ProgressBar, "progressBar", In("playMemo"), Geometry(49, 50, 132, 16),
        Declared(BoolProperty("textVisible", false))),
    Text("labelProgress", "playMemo", 69, 70, 91, 30, kBlack, kBold, kCentred, PixelSize(12)),
    Text("labelInfo", "playMemo", 20, 6, 190, 40, kBlack, kBold, PixelSize(12)),
    // For messages in place of a picture.
    Make(Kind::Widget, "backingPlaceholder", In("backing"), Geometry(15, 40, 200, 80)),
    Text("labelPlaceholder", "backingPlaceholder", 0, 0, 200, 80, kBlack, kBold, kCentred, WordWrap(), PixelSize(14)),
    // The screen grab behind the details, and the picture itself.
    Make(Kind::Icon, "icoGrabScr", In("backing"), Geometry(0, 0, 230, 163)),
    Make(Kind::Icon, "iconPicture", In("backing"), Geometry(0, 0, 230, 163)),
    // Previous and next over the picture's edges.
    Make(Kind::PushButton, "btnPrev", In("backing"), Geometry(0, 120, 60, 43), NormalImage(":/Buttons/b_Prev.mif"),
        PressedImage(":/Buttons/b_Prev_h.mif")),
    Make(Kind::PushButton, "btnNext", In("backing"), Geometry(170, 120, 60, 43), NormalImage(":/Buttons/b_Next.mif"),
        PressedImage(":/Buttons/b_Next_h.mif")),
};

constexpr std::array<Row, 1> kPicturesBacking{TitleBacking("backing_2")};
constexpr auto kPicturesRows = Join(kPicturesPanel, kKeyHints, kPicturesBacking, TitleCover("backing_2", true),
    TitlePair("backing_2", true), kCoverOnTopSteps, kViewingBar, kCreationSave);

// The picture over the placeholder, the edge buttons over the picture.
constexpr const char* kPicturesRaised[] = {"backing_2", "statusBar", "btnMediaAttachment", "backing", "playMemo",
    "backingPlaceholder", "icoGrabScr", "iconPicture", "btnPrev", "btnNext", "previewIcon", "goIcon"};

}  // namespace

extern const RowTable kWptOptionsScreenLayout;
extern const RowTable kWptPicturesScreenLayout;

const RowTable kWptOptionsScreenLayout{kOptionsRows, {}, kOptionsRaised};
const RowTable kWptPicturesScreenLayout{kPicturesRows, {}, kPicturesRaised};

}  // namespace cvnLayoutKestra
