// The tools menu and its row, help, owner information and screen capture.
// The screens find these widgets by name, so the names are their interface.
#include "ToolLayouts.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentred = Qt::AlignCenter;

// Qt's QWIDGETSIZE_MAX: no limit.
constexpr int kUnbounded = 16777215;

constexpr const char* kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";
constexpr const char* kBack = ":/Buttons/b_Back.mif";
constexpr const char* kBackPressed = ":/Buttons/b_Back_h.mif";
constexpr const char* kTitleBar = ":/Bkgd/bkgd_TitleAreaIndicator.mif";
constexpr const char* kTallTitleBar = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
constexpr const char* kPanel = ":/Buttons/b_Panel_02.mif";
constexpr const char* kPanelPressed = ":/Buttons/b_Panel_02_h.mif";
constexpr const char* kPanelFocused = ":/Buttons/b_Panel_02_f.mif";
constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
constexpr const char* kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
// The focused picture's name really has the plural.
constexpr const char* kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kRegular = FontOf(FontId::Antialiased);
constexpr Setting kWhite = Pal(PaletteId::White);
constexpr Setting kOn = With(Op::Enabled, 1);
constexpr Setting kNoEllipsis = With(Op::Ellipsis, 0);
constexpr Setting kPassOn = With(Op::EventPropagation, 1);

// The bottom bar and title strip every screen here shares.
constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar));
}

constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed));
}

// Where the screen base puts the list's page buttons.
constexpr Row ScrollButtons()
{
    return Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43));
}

constexpr Row TitleStrip(const char* name, int height, const char* picture)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(0, 21, 240, height), Image(picture));
}

constexpr Row TitleIcon(const char* name, const char* strip, int x, int y, int w, int h, const char* picture)
{
    return Make(Kind::Icon, name, In(strip), Geometry(x, y, w, h), Image(picture));
}

// The page counter of a list screen's title strip.
constexpr Row PageCounter(int x, int y, int w, int h)
{
    return Make(Kind::TextBox, "labelPage", In("icon"), Geometry(x, y, w, h), kBold, PixelSize(12), kOn, kWhite,
        Align(kRightCentred));
}

constexpr Row Bold12(const char* name, const char* parent, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, y, w, h), kBold, PixelSize(12));
}

constexpr Row PanelButton(const char* name, int y, int w)
{
    return Make(Kind::PushButton, name, In("backing"), Geometry(5, y, w, 31), NormalImage(kPanel),
        PressedImage(kPanelPressed), FocusedImage(kPanelFocused), kPassOn);
}

constexpr Row ToggleButton(const char* name, int y)
{
    return Make(Kind::PushButton, name, In("backing"), Geometry(2, y, 230, 44), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused), kOn, ShiftOnPress(0, 0));
}

// The bottom bar, made after the list, lies above the list's lowest part.
constexpr std::array kToolsScreenRows{
    TitleStrip("icon", 33, kTitleBar),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(60, 0, 143, 32), kBold, PixelSize(16), kWhite,
        Align(kCentred), WordWrap()),
    PageCounter(208, 1, 27, 30),
    TitleIcon("iconTitle", "icon", 0, 0, 60, 31, ":/Icons/i_ToolBar_Settings.mif"),
    Make(Kind::List, "listTools", InProxy(), Geometry(0, 54, 240, 264)),
    StatusBar(),
    BackButton(),
    ScrollButtons(),
};

// The name takes what the value leaves, never less than 134 pixels; the value box sizes to its
// text, so a hidden value gives the name the whole row.
constexpr std::array kToolsListItemRows{
    Make(Kind::ListButton, "cvnListButton", InProxy(), Geometry(0, 0, 226, 50), NormalImage(":/Buttons/b_list.mif"),
        PressedImage(":/Buttons/b_list_h.mif"), FocusedImage(":/Buttons/b_list_f.mif"), kPassOn),
    Make(Kind::Icon, "icon", In("cvnListButton"), Geometry(14, 7, 38, 38)),
    Make(Kind::Widget, "horizontalLayoutWidget", In("cvnListButton"), Geometry(53, 4, 167, 41)),
    Make(Kind::HBoxLayout, "horizontalLayout", In("horizontalLayoutWidget"), Spacing(0), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::TextBox, "txtName", BoxItemOf("horizontalLayoutWidget"), kOn,
        Policy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding), MinimumSize(134, 0),
        MaximumSize(kUnbounded, kUnbounded), kBold, PixelSize(16), Align(kLeftCentred), WordWrap(),
        Interaction(Qt::NoTextInteraction), kNoEllipsis),
    Make(Kind::TextBox, "txtValue", BoxItemOf("horizontalLayoutWidget"), kOn,
        Policy(QSizePolicy::Preferred, QSizePolicy::Expanding), MinimumSize(0, 0), kRegular, PixelSize(16),
        With(Op::ScaledContents), Align(kLeftCentred), IntProperty("indent", 0), Interaction(Qt::NoTextInteraction),
        kNoEllipsis),
};

// The list, made after the bottom bar, lies above the bar's upper part.
constexpr std::array kToolsHelpScreenRows{
    StatusBar(),
    BackButton(),
    ScrollButtons(),
    TitleStrip("icon", 33, kTitleBar),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(40, 0, 157, 31), kBold, PixelSize(16), kWhite,
        Align(kCentred), WordWrap()),
    PageCounter(200, -1, 35, 31),
    TitleIcon("iconTitle", "icon", 4, 0, 38, 33, ":/Icons/i_Tutorial.mif"),
    Make(Kind::List, "list", InProxy(), Geometry(0, 54, 240, 264)),
};

// Made out of reading order; the backing lies above the bottom bar's upper part.
constexpr std::array kToolsOwnerInfoScreenRows{
    StatusBar(),
    BackButton(),
    TitleStrip("icon", 46, kTallTitleBar),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(40, 3, 191, 40), kBold, PixelSize(16), kOn, kWhite,
        Align(kCentred), WordWrap()),
    Make(Kind::TextBox, "labelPage", In("icon"), Geometry(191, 6, 47, 21), kBold, PixelSize(12), kWhite),
    TitleIcon("icon_2", "icon", 4, 4, 38, 38, ":/Icons/i_OwnerInformation.mif"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 69, 240, 248)),
    PanelButton("btnPhone", 151, 230),
    Bold12("txtPhone", "btnPhone", 10, 4, 210, 20),
    PanelButton("btnAddress", 91, 231),
    Bold12("txtAddress", "btnAddress", 10, 4, 211, 20),
    Bold12("lblEmail", "backing", 10, 191, 220, 20),
    Bold12("lblPhone", "backing", 10, 131, 220, 20),
    PanelButton("btnFullName", 31, 230),
    Bold12("txtFullName", "btnFullName", 9, 4, 211, 20),
    Bold12("lblFullName", "backing", 10, 1, 220, 27),
    PanelButton("btnEmail", 211, 230),
    Bold12("txtEmail", "btnEmail", 10, 4, 211, 20),
    Bold12("lblAdress", "backing", 10, 67, 220, 20),
};

constexpr std::array kScreenCaptureRows{
    TitleStrip("iconTitleBar", 46, kTallTitleBar),
    Make(Kind::TextBox, "lblTitle", In("iconTitleBar"), Geometry(42, 2, 185, 41), kBold, PixelSize(16), kWhite,
        Align(kCentred), WordWrap()),
    TitleIcon("icon", "iconTitleBar", 4, 4, 38, 38, ":/Icons/i_ScreenCapture.mif"),
    StatusBar(),
    BackButton(),
    Make(Kind::Backing, "backing", InProxy(), Geometry(3, 72, 234, 167)),
    ToggleButton("btnOnOff", 7),
    Make(Kind::TextBox, "lblOnOff", In("btnOnOff"), Geometry(130, 0, 58, 41), kBold, PixelSize(14),
        Align(kRightCentred), WordWrap()),
    Make(Kind::TextBox, "lblScreenCapture", In("btnOnOff"), Geometry(10, 0, 121, 41), kBold, PixelSize(14),
        WordWrap()),
    Make(Kind::Icon, "iconOnOff", In("btnOnOff"), Geometry(190, 6, 32, 32),
        Image(":/Icons/i_MenuIcon_EnableSBAS.mif")),
    ToggleButton("btnView", 59),
    Make(Kind::TextBox, "lblView", In("btnView"), Geometry(10, 1, 210, 41), kBold, PixelSize(14), Align(kCentred),
        WordWrap()),
    Make(Kind::TextBox, "lblPress", In("backing"), Geometry(7, 112, 221, 51), kBold, PixelSize(14), WordWrap()),
};

}  // namespace

const RowTable kToolsScreenLayout{kToolsScreenRows};
const RowTable kToolsListItemLayout{kToolsListItemRows};
const RowTable kToolsHelpScreenLayout{kToolsHelpScreenRows};
const RowTable kToolsOwnerInfoScreenLayout{kToolsOwnerInfoScreenRows};
const RowTable kScreenCaptureLayout{kScreenCaptureRows};

}  // namespace cvnLayoutKestra
