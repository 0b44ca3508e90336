// The main menu, progress, lock and agreement screens. The screens find their widgets by name
// (and the lock screen its tolerance on the target), so the names are their interface.
#include "ScreenLayouts.h"

#include "CvnTextArea.h"
#include "Qt4Values.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLayout>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr QSizePolicy::Policy kMinimum = QSizePolicy::Minimum;
constexpr QSizePolicy::Policy kPreferred = QSizePolicy::Preferred;

constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

constexpr Setting kBold = FontOf(FontId::Bold);

constexpr const char* kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";

// Point size 10, bold, no family: the main menu's and the agreement text's font.
QFont BoldPoint10()
{
    QFont font;
    font.setPointSize(10);
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    return font;
}

// ---- The main menu.

// The menu's target settings: dark text with white button text, and the bold font its labels
// start from.
QVariant MainMenuPalette()
{
    QPalette palette = NamedPalette(PaletteId::FrameText);
    const QPalette buttonText = NamedPalette(PaletteId::WhiteButtonText);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::ButtonText, buttonText.brush(group, QPalette::ButtonText));
    return QVariant::fromValue(palette);
}
QVariant MainMenuFont() { return QVariant::fromValue(BoldPoint10()); }

const TargetProperty kMainMenuProperties[] = {
    {"palette", Value::Made, 0, 0, nullptr, &MainMenuPalette},
    {"font", Value::Made, 0, 0, nullptr, &MainMenuFont},
};

// The screen sizes each button to its round picture and hides some; the icon covers it.
constexpr Row MenuButton(const char* name, const char* row)
{
    return Make(Kind::PushButton, name, BoxItemOf(row), NormalImage(":/Buttons/b_RoundButton.mif"),
        PressedImage(":/Buttons/b_RoundButton_h.mif"), ShiftOnPress(1, 1));
}

constexpr Row MenuIcon(const char* name, const char* button, int height, const char* image)
{
    return Make(Kind::Icon, name, In(button), Geometry(0, 0, 74, height), Image(image));
}

constexpr Row RowLayout(const char* name, const char* widget, int spacing)
{
    return Make(Kind::HBoxLayout, name, In(widget), Spacing(spacing), ContentsMargins(0, 0, 0, 0));
}

// No font of its own: the target's bold one at 14 pixels.
constexpr Row MenuLabel(const char* name, const char* strip)
{
    return Make(Kind::TextBox, name, BoxItemOf(strip), Policy(kMinimum, kPreferred), MinimumSize(70, 0),
        With(Op::TextFormat, Qt::PlainText), Align(kCentred), WordWrap(), PixelSize(14));
}

constexpr std::array kMainMenuScreenRows{
    // Made first, so the third row and its labels lie over it.
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar)),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif")),
    Make(Kind::PushButton, "btnTools", In("statusBar"), Geometry(90, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Settings.mif"), PressedImage(":/Icons/i_ToolBar_Settings_h.mif")),
    Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif")),
    // The first row takes its buttons' size whenever it is laid out; the others keep theirs.
    Make(Kind::Widget, "horizontalLayoutWidget", InProxy(), Geometry(5, 24, 233, 80)),
    Make(Kind::HBoxLayout, "horizontalLayout_4", In("horizontalLayoutWidget"), Spacing(6),
        With(Op::SizeConstraint, QLayout::SetFixedSize), ContentsMargins(0, 0, 0, 0)),
    MenuButton("btnMaps", "horizontalLayoutWidget"),
    MenuIcon("iconMaps", "btnMaps", 71, ":/Icons/i_MainMenu_Maps.mif"),
    // Start and Stop both: the screen shows one.
    MenuButton("btnStart", "horizontalLayoutWidget"),
    MenuIcon("iconStart", "btnStart", 74, ":/Icons/i_MainMenu_Start.mif"),
    MenuButton("btnStop", "horizontalLayoutWidget"),
    MenuIcon("iconStart_2", "btnStop", 74, ":/Icons/i_MainMenu_Stop.mif"),
    MenuButton("btnTracks", "horizontalLayoutWidget"),
    MenuIcon("iconTracks", "btnTracks", 71, ":/Icons/i_MainMenu_Tracks.mif"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(1, 100, 238, 22)),
    Make(Kind::Widget, "layoutWidget", In("backing"), Geometry(0, 0, 235, 21)),
    RowLayout("horizontalLayout", "layoutWidget", 4),
    MenuLabel("label_4", "layoutWidget"),
    MenuLabel("label", "layoutWidget"),
    MenuLabel("label_8", "layoutWidget"),
    MenuLabel("label_3", "layoutWidget"),
    Make(Kind::Backing, "backing_2", InProxy(), Geometry(1, 198, 238, 22)),
    Make(Kind::Widget, "layoutWidget1", In("backing_2"), Geometry(0, 0, 238, 21)),
    RowLayout("horizontalLayout_2", "layoutWidget1", 4),
    MenuLabel("label_2", "layoutWidget1"),
    MenuLabel("label_5", "layoutWidget1"),
    MenuLabel("label_6", "layoutWidget1"),
    Make(Kind::Backing, "backing_3", InProxy(), Geometry(1, 294, 238, 22)),
    Make(Kind::Widget, "layoutWidget2", In("backing_3"), Geometry(0, 0, 238, 21)),
    RowLayout("horizontalLayout_3", "layoutWidget2", 4),
    MenuLabel("labelDashBoard", "layoutWidget2"),
    MenuLabel("labelAddress", "layoutWidget2"),
    MenuLabel("labelMedia", "layoutWidget2"),
    MenuLabel("labelPoi", "layoutWidget2"),
    MenuLabel("labelTools", "layoutWidget2"),
    Make(Kind::Widget, "horizontalLayoutWidget_2", InProxy(), Geometry(5, 223, 233, 76)),
    RowLayout("horizontalLayout_6", "horizontalLayoutWidget_2", 6),
    MenuButton("btnDashboard", "horizontalLayoutWidget_2"),
    MenuIcon("iconDashboard", "btnDashboard", 74, ":/Icons/i_MainMenu_Dashboard.mif"),
    MenuButton("btnAddress", "horizontalLayoutWidget_2"),
    MenuIcon("iconAddress", "btnAddress", 74, ":/Icons/i_MainMenu_Address.mif"),
    MenuButton("btnCamera", "horizontalLayoutWidget_2"),
    MenuIcon("iconCamera", "btnCamera", 74, ":/Icons/i_MainMenu_Media.mif"),
    MenuButton("btnPOI", "horizontalLayoutWidget_2"),
    MenuIcon("iconPOI", "btnPOI", 74, ":/Icons/i_MainMenu_POI.mif"),
    MenuButton("btnSettings", "horizontalLayoutWidget_2"),
    MenuIcon("iconSettings", "btnSettings", 74, ":/Icons/i_MainMenu_Settings.mif"),
    Make(Kind::Widget, "horizontalLayoutWidget_3", InProxy(), Geometry(5, 120, 236, 80)),
    RowLayout("horizontalLayout_5", "horizontalLayoutWidget_3", 6),
    MenuButton("btnWaypoints", "horizontalLayoutWidget_3"),
    MenuIcon("iconWpt", "btnWaypoints", 74, ":/Icons/i_MainMenu_Waypoints.mif"),
    MenuButton("btnGC", "horizontalLayoutWidget_3"),
    // Spelled so in the picture resource.
    MenuIcon("iconGC", "btnGC", 74, ":/Icons/i_MainMenu_Geacaches.mif"),
    MenuButton("btnRoutes", "horizontalLayoutWidget_3"),
    MenuIcon("iconRoutes", "btnRoutes", 74, ":/Icons/i_MainMenu_Routes.mif"),
};

// ---- The pop-ups of progress and of the key lock.

// The frame's four pictures, in the order the frame takes them; the client area's height follows.
constexpr Setting kFrameTop = PixmapProperty("imageTop", ":/Bkgd/bkgd_ContextualMenu_Top.mif");
constexpr Setting kFrameFill = PixmapProperty("imageFill", ":/Bkgd/bkgd_ContextualMenu_Middle.mif");
constexpr Setting kFrameBottom = PixmapProperty("imageBottom", ":/Bkgd/bkgd_ContextualMenu_Bottom.mif");
constexpr Setting kFrameBrush = PixmapProperty("imageBkgndBrush", ":/Bkgd/shadow_brush.mif");

constexpr std::array kProgressScreenRows{
    Make(Kind::Popup, "ProgressScreenClass", InProxy(), Geometry(0, 0, 240, 320), kFrameTop, kFrameFill, kFrameBottom,
        kFrameBrush, IntProperty("clientAreaHeight", 80)),
    // The screens move the value on; the bar shows no text of its own.
    Make(Kind::ProgressBar, "progressBar", In("ProgressScreenClass"), Geometry(41, 190, 161, 20),
        IntProperty("value", 30), IntProperty("alignment", int(kCentred)), BoolProperty("textVisible", false)),
    Make(Kind::TextBox, "txtPleaseWait", In("ProgressScreenClass"), Geometry(20, 87, 201, 26), Pal(PaletteId::White),
        FontOf(FontId::NormalWeight), Align(kLeftCentred), PixelSize(20)),
    Make(Kind::TextBox, "txtProgressText", In("ProgressScreenClass"), Geometry(30, 150, 181, 31),
        FontOf(FontId::Antialiased), Align(kCentred), PixelSize(18)),
};

// The lock screen's tolerance, in pixels, for the knob to reach the end of its track.
constexpr TargetProperty kLockScreenProperties[] = {
    {"trustThreshold", Value::UInt, 5},
};

constexpr Row LockLine(const char* name, int y)
{
    return Make(Kind::TextBox, name, In("cvnPopup"), Geometry(13, y, 211, 22), Pal(PaletteId::Dark), kBold,
        Align(kCentred), PixelSize(16));
}

constexpr std::array kLockScreenRows{
    Make(Kind::Popup, "cvnPopup", InProxy(), Geometry(0, 0, 240, 320), FontOf(FontId::Arial), kFrameTop, kFrameFill,
        kFrameBottom, kFrameBrush, IntProperty("clientAreaHeight", 150)),
    Make(Kind::TextBox, "txtTitle", In("cvnPopup"), Geometry(70, 50, 146, 22), Pal(PaletteId::White), kBold,
        Align(kCentred), PixelSize(16)),
    LockLine("txtTitle_2", 117),
    LockLine("txtTitle_3", 142),
    // The knob starts at the track's left end and is dragged along inside it.
    Make(Kind::Icon, "iconUnlock", In("cvnPopup"), Geometry(27, 200, 189, 53), Image(":/Bkgd/bkgd_screenlock.mif")),
    Make(Kind::PushButton, "btnUnlock", In("iconUnlock"), Geometry(0, 0, 53, 53),
        NormalImage(":/Buttons/b_screenlock_btn.mif")),
    LockLine("txtTitle_4", 167),
    Make(Kind::Icon, "icon", In("cvnPopup"), Geometry(10, 39, 53, 52), Image(":/Buttons/b_screenlock_btn.mif")),
};

// ---- The agreement.

constexpr TargetProperty kEULAScreenProperties[] = {
    {"sizePolicy", Value::FixedSizePolicy},
};

// The agreement shows through the backing; black where disabled.
void AgreementBase(QWidget* area)
{
    QPalette palette;
    const QBrush clear(QColor(255, 255, 255, 0), Qt::SolidPattern);
    palette.setBrush(QPalette::Active, QPalette::Base, clear);
    palette.setBrush(QPalette::Inactive, QPalette::Base, clear);
    palette.setBrush(QPalette::Disabled, QPalette::Base, QBrush(QColor(0, 0, 0, 255), Qt::SolidPattern));
    area->setPalette(palette);
}

// Through the area's own setFont, which drops bold for the languages without it.
void AgreementFont(QWidget* area)
{
    if (auto* text = qobject_cast<CvnTextArea*>(area))
        text->setFont(BoldPoint10());
}

constexpr Row WideButton(const char* name, int x)
{
    return Make(Kind::PushButton, name, In("buttonBar"), Geometry(x, 6, 108, 43), NormalImage(":/Buttons/b_btnWide.mif"),
        PressedImage(":/Buttons/b_btnWide_h.mif"));
}

constexpr Row WideButtonLabel(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(10, 6, 91, 31), Pal(PaletteId::WhiteButtonText), kBold,
        Align(kCentred), PixelSize(16));
}

constexpr std::array kEULAScreenRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 20, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
    // One pixel wider than the title bar, which clips it.
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(0, 5, 241, 23), Pal(PaletteId::White),
        FontOf(FontId::NormalWeight), Align(kCentred), PixelSize(14)),
    Make(Kind::Icon, "buttonBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar)),
    WideButton("btnAccept", 5),
    WideButtonLabel("label", "btnAccept"),
    WideButton("btnDecline", 127),
    WideButtonLabel("label_2", "btnDecline"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 58, 230, 210)),
    // Empty: the screen puts the agreement in after every retranslation.
    Make(Kind::TextArea, "txt", In("backing"), Geometry(0, 0, 230, 208), Apply(AgreementBase), Apply(AgreementFont)),
};

}  // namespace

const RowTable kMainMenuScreenLayout{kMainMenuScreenRows, kMainMenuProperties};
const RowTable kProgressScreenLayout{kProgressScreenRows};
const RowTable kLockScreenLayout{kLockScreenRows, kLockScreenProperties};
const RowTable kEULAScreenLayout{kEULAScreenRows, kEULAScreenProperties};

}  // namespace cvnLayoutKestra
