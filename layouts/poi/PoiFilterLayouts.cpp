// The category and visibility screens, the diagnostics tests and the nearby search.
// The screens and list rows find these widgets by name, so the names are their interface.
#include "PoiLayouts.h"

#include <QFont>
#include <QFrame>
#include <QVariant>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kRight = Align(Qt::AlignRight | Qt::AlignVCenter);
constexpr Setting kBold = Font(kQt4Bold);
// A default font that prefers antialiasing: the weight is the default one.
constexpr Setting kPlain = FontOf(FontId::Antialiased);
constexpr Setting kWhite = Pal(PaletteId::White);
constexpr Setting kWhiteAll = Pal(PaletteId::WhiteAllText);

// Qt's QWIDGETSIZE_MAX: no limit.
constexpr int kUnbounded = 16777215;
constexpr int kControlKey = 1;  // cvnKeyButton::Control

constexpr const char* kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";
constexpr const char* kBack = ":/Buttons/b_Back.mif";
constexpr const char* kBackPressed = ":/Buttons/b_Back_h.mif";
constexpr const char* kMenu = ":/Icons/i_ToolBar_Menu.mif";
constexpr const char* kMenuPressed = ":/Icons/i_ToolBar_Menu_h.mif";
constexpr const char* kViewOnMap = ":/Icons/i_ToolBar_POI.mif";
constexpr const char* kViewOnMapPressed = ":/Icons/i_ToolBar_POI_h.mif";
constexpr const char* kTitleBar = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
constexpr const char* kRow = ":/Buttons/b_list.mif";
constexpr const char* kRowFocused = ":/Buttons/b_list_f.mif";
constexpr const char* kRowPressed = ":/Buttons/b_list_h.mif";
constexpr const char* kChecked = ":/Icons/i_Checkbox_sel.mif";
constexpr const char* kUnchecked = ":/Icons/i_Checkbox.mif";
constexpr const char* kOk = ":/Buttons/b_KB_OK.mif";
constexpr const char* kOkPressed = ":/Buttons/b_KB_OK_h.mif";
constexpr const char* kOkFocused = ":/Buttons/b_KB_OK_f.mif";
constexpr const char* kRowIcon = ":/Icons/i_WP_Coordinates.mif";

// ---- The POI categories and their rows.

// The title's texts inherit the black of the title area.
constexpr std::array kPOICategoryListScreenRows{
    Make(Kind::Icon, "bkgnd", InProxy(), Geometry(5, 26, 230, 42), Image(":/Bkgd/bkgd_TitleArea.mif"),
        Pal(PaletteId::Dark)),
    Make(Kind::Icon, "iconWpt", In("bkgnd"), Geometry(0, 1, 38, 38), Image(":/Icons/i_poiicon.mif")),
    Make(Kind::TextBox, "txtTitle", In("bkgnd"), Geometry(37, 3, 141, 17), kBold, PixelSize(14),
        With(Op::Ellipsis, 1)),
    Make(Kind::TextBox, "txtSubtitle", In("bkgnd"), Geometry(40, 21, 141, 17), PixelSize(13), With(Op::Ellipsis, 1)),
    Make(Kind::TextBox, "txtCurPage", In("bkgnd"), Geometry(171, 3, 53, 16), PixelSize(13), kRight, Content("1/1")),
    Make(Kind::TextBox, "txtNumOfPOI", In("bkgnd"), Geometry(189, 21, 35, 20), PixelSize(13), kRight, Content("0")),
    Make(Kind::VirtualList, "listPOICategory", InProxy(), Geometry(0, 80, 240, 225)),
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar)),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed)),
    Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43), NormalImage(kMenu),
        PressedImage(kMenuPressed)),
    // Left empty: the bar's picture shows where the screen puts nothing.
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 26, 230, 42)),
    Make(Kind::Backing, "backingNoObjects", InProxy(), Geometry(10, 140, 220, 32)),
    Make(Kind::TextBox, "txtNoObjects", In("backingNoObjects"), Geometry(0, 0, 220, 32), PixelSize(16), kCentred),
};
// The title area covers its backing; the bar lies on top of the list.
constexpr std::array<const char*, 5> kPOICategoryListScreenRaised{
    "backing", "backingNoObjects", "bkgnd", "listPOICategory", "statusBar"};

constexpr std::array kPOICategoryListItemRows{
    Make(Kind::PushButton, "POICategoryListItemPB", InProxy(), Geometry(0, 0, 226, 53), MaximumSize(226, 53),
        NormalImage(kRow), PressedImage(kRowFocused), FocusedImage(kRowFocused)),
    Make(Kind::Icon, "ItemIcon", In("POICategoryListItemPB"), Geometry(9, 7, 38, 38), Image(kRowIcon)),
    Make(Kind::TextBox, "ItemText", In("POICategoryListItemPB"), Geometry(49, 11, 168, 29), kBold, PixelSize(12)),
};

// ---- POI visibility and its rows.

// The bar lies below the screen's 320 rows; the menu button, made later, lies over the back button.
constexpr std::array kPOISelectionRows{
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 330, 240, 50), Image(kBottomBar)),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed)),
    Make(Kind::PushButton, "btnViewOnMap", In("statusBar"), Geometry(70, 5, 60, 43), NormalImage(kViewOnMap),
        PressedImage(kViewOnMapPressed)),
    Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(10, 10, 60, 43), NormalImage(kMenu),
        PressedImage(kMenuPressed), kPlain),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(kTitleBar)),
    Make(Kind::TextBox, "txtLabel", In("icon"), Geometry(54, 0, 140, 46), kBold, PixelSize(16), kWhiteAll, kCentred,
        With(Op::Ellipsis, 1)),
    Make(Kind::TextBox, "txtCurPage", In("icon"), Geometry(196, 0, 40, 46), kBold, PixelSize(12), kWhite, kRight,
        Content("0/0")),
    Make(Kind::Icon, "iconTitle", In("icon"), Geometry(-4, 1, 60, 43), Image(kViewOnMap)),
    Make(Kind::VirtualList, "list", InProxy(), Geometry(0, 70, 240, 248)),
};

// The mark takes the row's left part; the window title is a fixed name, not a text.
constexpr std::array kPOISelectionItemRows{
    Make(Kind::PushCheckBox, "POICategoryListItemPB", InProxy(), Geometry(0, 0, 226, 53), MaximumSize(226, 53),
        StringProperty("windowTitle", "POIRootCtgListItem"), PixmapProperty("checkedImg", kChecked),
        PixmapProperty("uncheckedImg", kUnchecked), PointProperty("markPosition", 10, 12),
        PixmapProperty("normal", kRow), PixmapProperty("pressed", kRowFocused), PixmapProperty("focused", kRowFocused)),
    Make(Kind::Icon, "ItemIcon", In("POICategoryListItemPB"), Geometry(38, 7, 38, 38), Image(kRowIcon)),
    Make(Kind::TextBox, "ItemText", In("POICategoryListItemPB"), Geometry(76, 11, 141, 29), kBold, PixelSize(12)),
    Make(Kind::Icon, "iconRight", In("POICategoryListItemPB"), Geometry(196, 12, 17, 27),
        Image(":/Icons/i_StripCompassEast.mif")),
};

// ---- The diagnostics tests.

// The screen enables and focuses the key it expects next: disabled keys show the plain picture,
// the focused one the highlighted picture.
constexpr Row KeyRow(const char* name, int x, int y, int w, int h, const char* plain, const char* highlighted)
{
    return Make(Kind::PushButton, name, In("icon"), Geometry(x, y, w, h), NormalImage(plain),
        PressedImage(highlighted), FocusedImage(highlighted), PixmapProperty("disabled", plain));
}

constexpr std::array kKeypadTestScreenRows{
    Make(Kind::Icon, "iconTitleBar", InProxy(), Geometry(0, 20, 240, 46), Image(kTitleBar)),
    Make(Kind::TextBox, "lblProfileKeypad", In("iconTitleBar"), Geometry(40, 2, 190, 40), kBold, PixelSize(16), kWhite,
        kCentred, WordWrap()),
    Make(Kind::Icon, "iconKeypad", In("iconTitleBar"), Geometry(2, 4, 38, 38), Image(":/Icons/i_Keypad.mif")),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 118, 240, 115), Image(":/Bkgd/bkgd_Keypad-Test.mif")),
    KeyRow("btnKeyBack", 0, 8, 98, 47, ":/Buttons/b_keypadText_back.mif", ":/Buttons/b_keypadText_back_h.mif"),
    KeyRow("btnKeyMenu", 140, 8, 98, 47, ":/Buttons/b_keypadText_menu.mif", ":/Buttons/b_keypadText_menu_h.mif"),
    KeyRow("btnKeyZoomout", 0, 60, 98, 51, ":/Buttons/b_keypadText_zoom-.mif", ":/Buttons/b_keypadText_zoom-_h.mif"),
    KeyRow("btnKeyZoomin", 140, 60, 98, 51, ":/Buttons/b_keypadText_zoom+.mif", ":/Buttons/b_keypadText_zoom+_h.mif"),
    KeyRow("btnKeyReturn", 98, 29, 46, 49, ":/Buttons/b_Keypad-Test_enter.mif", ":/Buttons/b_Keypad-Test_enter_h.mif"),
    KeyRow("btnKeyLeft", 77, 35, 16, 42, ":/Buttons/b_keypadTest_arrowleft.mif",
        ":/Buttons/b_keypadTest_arrowleft_h.mif"),
    KeyRow("btnKeyUp", 97, 12, 42, 16, ":/Buttons/b_keypadTest_arrowUP.mif", ":/Buttons/b_keypadTest_arrowUP_h.mif"),
    KeyRow("btnKeyRight", 146, 35, 20, 42, ":/Buttons/b_keypadTest_arrowright.mif",
        ":/Buttons/b_keypadTest_arrowright_h.mif"),
    KeyRow("btnKeyDown", 97, 79, 42, 16, ":/Buttons/b_keypadTest_arrowdown.mif",
        ":/Buttons/b_keypadTest_arrowdown_h.mif"),
};

// Point size 12, inherited where a child sets no font of its own.
QVariant AudioTestFont()
{
    QFont font;
    font.setPointSize(12);
    return QVariant::fromValue(font);
}

const TargetProperty kAudioTestScreenProperties[] = {
    {"font", Value::Made, 0, 0, nullptr, &AudioTestFont},
};

constexpr std::array kAudioTestScreenRows{
    Make(Kind::PushButton, "btnOk", InProxy(), Geometry(110, 270, 107, 41),
        NormalImage(":/Buttons/b_KB_OK&Cancel.mif")),
    Make(Kind::TextBox, "lblOk", In("btnOk"), Geometry(5, 2, 98, 32), kBold, PixelSize(14), kCentred),
    Make(Kind::Icon, "iconTitleBar", InProxy(), Geometry(0, 20, 240, 46), Image(kTitleBar)),
    Make(Kind::TextBox, "lblProfileName_3", In("iconTitleBar"), Geometry(40, 1, 188, 43), kBold, PixelSize(16), kWhite,
        kCentred, WordWrap()),
    Make(Kind::Icon, "iconAudio", In("iconTitleBar"), Geometry(1, 4, 38, 38), Image(":/Icons/i_AudioTest.mif")),
};

// ---- The compass background.

// The bar stands across the preview; under keypad navigation the arrows and the OK key take its part.
constexpr std::array kCompassBkgndScreenRows{
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 100, 240, 50), Image(kBottomBar)),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed)),
    Make(Kind::PushButton, "btnMenu", In("statusBar"), Geometry(178, 11, 55, 41), NormalImage(kOk),
        PressedImage(kOkFocused)),
    Make(Kind::PushButton, "btnPrev", In("statusBar"), Geometry(49, 17, 33, 28),
        NormalImage(":/Buttons/b_KB_MoveLeft.mif"), PressedImage(":/Buttons/b_KB_MoveLeft_h.mif"),
        FocusedImage(":/Buttons/b_KB_MoveLeft_f.mif")),
    Make(Kind::PushButton, "btnNext", In("statusBar"), Geometry(150, 17, 33, 28),
        NormalImage(":/Buttons/b_KB_MoveRight.mif"), PressedImage(":/Buttons/b_KB_MoveRight_h.mif"),
        FocusedImage(":/Buttons/b_KB_MoveRight_f.mif")),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(kTitleBar)),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(35, 1, 171, 41), kBold, PixelSize(16), kWhite, kCentred,
        WordWrap()),
    Make(Kind::Icon, "ActiveIcon", In("icon"), Geometry(2, 6, 32, 32), Image(":/Icons/i_MenuIcon_Checkmark.mif")),
    Make(Kind::TextBox, "labelNumber", In("icon"), Geometry(208, 24, 31, 16), kBold, PixelSize(12), kWhite, kRight),
    Make(Kind::TextBox, "labelPage", In("icon"), Geometry(208, 5, 31, 16), kBold, PixelSize(12), kWhite, kRight),
    // No picture: the screen paints the preview into this rectangle.
    Make(Kind::Icon, "iconCompass", InProxy(), Geometry(0, 73, 240, 200)),
    Make(Kind::Icon, "iconPrev", InProxy(), Geometry(0, 275, 30, 43), Image(":/Buttons/b_Prev.mif")),
    Make(Kind::Icon, "iconNext", InProxy(), Geometry(210, 275, 30, 43), Image(":/Buttons/b_Next.mif")),
    // The type first: the key tells its painter before its bitmaps arrive.
    Make(Kind::KeyButton, "btnOK", InProxy(), Geometry(100, 282, 45, 28), IntProperty("buttonType", kControlKey),
        PixmapProperty("normalBmp", kOk), PixmapProperty("focusedBmp", kOkFocused),
        PixmapProperty("pressedBmp", kOkPressed),
        IntProperty("keyCode", Qt::Key_Enter)),
};

// ---- The nearby search.

// A kind to search for: a check button with its icon and its name, made in that order.
constexpr std::array<Row, 3> KindRows(const char* button, int y, const char* icon, int ix, int iy, int iw, int ih,
    const char* picture, const char* text, int tw)
{
    return {
        Make(Kind::PushCheckBox, button, In("scrollAreaWidgetContents"), Geometry(0, y, 226, 53), MinimumSize(226, 53),
            MaximumSize(226, 53), PixmapProperty("checkedImg", kChecked), PixmapProperty("uncheckedImg", kUnchecked),
            PointProperty("markPosition", 12, 12), PixmapProperty("normal", kRow),
            PixmapProperty("pressed", kRowPressed)),
        Make(Kind::Icon, icon, In(button), Geometry(ix, iy, iw, ih), Image(picture)),
        Make(Kind::TextBox, text, In(button), Geometry(80, 10, tw, 31), PixelSize(18)),
    };
}

constexpr auto kRouteRows =
    KindRows("RouteButton", 268, "icon_2", 40, 7, 38, 41, ":/Icons/i_Routes.mif", "RouteText", 131);
constexpr auto kGeocacheRows =
    KindRows("GeocacheButton", 109, "icon_3", 42, 17, 26, 20, ":/Icons/i_GeocacheIcons.mif", "GeocachesText", 131);
constexpr auto kWptRows = KindRows("wptButton", 2, "icon", 40, 7, 38, 41, ":/Icons/i_WayPoints.mif", "WptText", 131);
constexpr auto kChildWptRows =
    KindRows("ChildWptButton", 55, "icon_4", 38, 5, 38, 38, ":/Icons/i_WayPoints.mif", "ChildWptText", 132);
constexpr auto kPOIRows = KindRows("POIButton", 162, "icon_5", 40, 7, 38, 38, ":/Icons/i_poiicon.mif", "POItext", 131);
constexpr auto kTrackRows =
    KindRows("TrackButton", 215, "icon_41", 40, 10, 32, 30, ":/Icons/i_track_icon.mif", "TrackText", 131);

// The kinds are made out of their order on screen; the scroll area takes the column once the OK
// button, its last child, exists.
constexpr std::array kNearByTypeScreenRows{
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 230, 240, 50), Image(kBottomBar)),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed)),
    Make(Kind::PushButton, "btnViewOnMap", In("statusBar"), Geometry(70, 5, 60, 43), NormalImage(kViewOnMap),
        PressedImage(kViewOnMapPressed)),
    Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(10, 10, 60, 43), NormalImage(kMenu),
        PressedImage(kMenuPressed), kPlain),
    Make(Kind::Icon, "iconTitle", InProxy(), Geometry(0, 21, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
    Make(Kind::TextBox, "txtLabel", In("iconTitle"), Geometry(1, 0, 236, 35), kBold, PixelSize(16), kWhiteAll,
        kCentred),
    Make(Kind::CvnScroll, "scrollArea", InProxy(), Geometry(0, 60, 240, 251), MaximumSize(kUnbounded, 271),
        Policy(QSizePolicy::Expanding, QSizePolicy::Fixed), With(Op::FrameShape, QFrame::NoFrame),
        With(Op::FrameShadow, QFrame::Plain), With(Op::LineWidth, 0),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, -59, 230, 363), MinimumSize(230, 363),
        Policy(QSizePolicy::Fixed, QSizePolicy::Fixed)),
    kRouteRows[0], kRouteRows[1], kRouteRows[2],
    kGeocacheRows[0], kGeocacheRows[1], kGeocacheRows[2],
    kWptRows[0], kWptRows[1], kWptRows[2],
    kChildWptRows[0], kChildWptRows[1], kChildWptRows[2],
    kPOIRows[0], kPOIRows[1], kPOIRows[2],
    kTrackRows[0], kTrackRows[1], kTrackRows[2],
    Make(Kind::PushButton, "OKButton", In("scrollAreaWidgetContents"), Geometry(90, 333, 45, 28), NormalImage(kOk),
        PressedImage(kOkPressed), FocusedImage(kOkFocused), kPlain),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),
};

constexpr std::array<const char*, 8> kProgressFrames{
    ":/Icons/i_ETAanimation1.mif", ":/Icons/i_ETAanimation2.mif", ":/Icons/i_ETAanimation3.mif",
    ":/Icons/i_ETAanimation4.mif", ":/Icons/i_ETAanimation5.mif", ":/Icons/i_ETAanimation6.mif",
    ":/Icons/i_ETAanimation7.mif", ":/Icons/i_ETAanimation8.mif"};

constexpr std::array kSearchNearbyListScreenRows{
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar)),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed)),
    Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43), NormalImage(kMenu),
        PressedImage(kMenuPressed)),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    Make(Kind::VirtualList, "lvRoutes", InProxy(), Geometry(0, 80, 240, 225)),
    Make(Kind::Icon, "icon_2", InProxy(), Geometry(0, 20, 240, 46), Image(kTitleBar)),
    Make(Kind::TextBox, "txtCurPage", In("icon_2"), Geometry(182, 3, 51, 20), kPlain, PixelSize(13), kWhite, kRight,
        Content("0/0")),
    Make(Kind::TextBox, "txtNumOfCaches", In("icon_2"), Geometry(198, 23, 35, 20), kPlain, PixelSize(13), kWhite,
        kRight, With(Op::Ellipsis, 1), Content("0")),
    // Scaled: the title fits its font to the width.
    Make(Kind::TextBox, "textBox", In("icon_2"), Geometry(21, 0, 175, 43), kBold, PixelSize(16), kWhiteAll,
        With(Op::ScaledContents), kCentred, WordWrap()),
    // Still until the screen starts it; its size becomes the first frame's.
    Make(Kind::AnimationCtrl, "ProgressAnimation", In("icon_2"), Geometry(207, 7, 33, 34), Images(kProgressFrames)),
    Make(Kind::Backing, "backingNoObjects", InProxy(), Geometry(10, 140, 220, 32)),
    Make(Kind::TextBox, "txtNoObjects", In("backingNoObjects"), Geometry(0, 0, 220, 32), PixelSize(16), kCentred),
};

}  // namespace

const RowTable kPOICategoryListScreenLayout{kPOICategoryListScreenRows, {}, kPOICategoryListScreenRaised};
const RowTable kPOICategoryListItemLayout{kPOICategoryListItemRows};
const RowTable kPOISelectionLayout{kPOISelectionRows};
const RowTable kPOISelectionItemLayout{kPOISelectionItemRows};
const RowTable kAudioTestScreenLayout{kAudioTestScreenRows, kAudioTestScreenProperties};
const RowTable kKeypadTestScreenLayout{kKeypadTestScreenRows};
const RowTable kCompassBkgndScreenLayout{kCompassBkgndScreenRows};
const RowTable kNearByTypeScreenLayout{kNearByTypeScreenRows};
const RowTable kSearchNearbyListScreenLayout{kSearchNearbyListScreenRows};

}  // namespace cvnLayoutKestra
