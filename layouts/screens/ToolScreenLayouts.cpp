// The icon selector, HTML viewer, fishing-and-hunting, route simulation and start-up screens.
// Their screens find the widgets by name; the settings no op gives (palettes with roles of their
// own, fonts with more than one setting, a text browser's frame) are this file's small functions,
// in the rows' order.
#include "ScreenLayouts.h"

#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "Qt4Values.h"
#include "cvnCalendarWidget.h"

#include <QAbstractButton>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QLayout>
#include <QPalette>
#include <QSize>
#include <QTextBrowser>
#include <QVariant>

#include <initializer_list>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr QSizePolicy::Policy kFixed = QSizePolicy::Fixed;
constexpr QSizePolicy::Policy kPreferred = QSizePolicy::Preferred;
constexpr QSizePolicy::Policy kExpanding = QSizePolicy::Expanding;

// Qt's QWIDGETSIZE_MAX: no limit.
constexpr int kUnbounded = 16777215;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kNormal = Font(kQt4Normal);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kPlainText = With(Op::TextFormat, Qt::PlainText);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);

constexpr const char* kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";
constexpr const char* kBigTitleBar = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
constexpr const char* kBack = ":/Buttons/b_Back.mif";
constexpr const char* kBackPressed = ":/Buttons/b_Back_h.mif";
constexpr const char* kClose = ":/Buttons/b_ContextualMenu_Close.mif";
constexpr const char* kClosePressed = ":/Buttons/b_ContextualMenu_Close_h.mif";

const QColor kClear(0, 0, 0, 0);
const QColor kBlack(0, 0, 0, 255);
const QColor kWhite(255, 255, 255, 255);
const QColor kGreyed(118, 116, 108, 255);

// One colour in the active and inactive groups, another when disabled.
void SetRoles(QPalette& palette, std::initializer_list<QPalette::ColorRole> roles, const QBrush& active,
    const QBrush& disabled)
{
    for (QPalette::ColorRole role : roles) {
        palette.setBrush(QPalette::Active, role, active);
        palette.setBrush(QPalette::Inactive, role, active);
        palette.setBrush(QPalette::Disabled, role, disabled);
    }
}

// A font of a point size, bold: set bold, then the Qt 4 weight 75.
QFont BoldPointFont(int pointSize)
{
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    return font;
}

// ---- The icon selector.

// The label under the sample icon: black button text.
void SampleLabelPalette(QWidget* widget)
{
    QPalette palette;
    SetRoles(palette, {QPalette::ButtonText}, kBlack, kGreyed);
    widget->setPalette(palette);
}

void GridSpacing(QWidget* holder)
{
    if (auto* grid = qobject_cast<QGridLayout*>(holder->layout()))
        grid->setVerticalSpacing(20);
}

constexpr std::array kIconSelectorScreenRows{
    Make(Kind::Popup, "IconSelectorScreenPopup", InProxy(), Geometry(0, 0, 240, 320), FontOf(FontId::Arial),
        PixmapProperty("imageTop", ":/Bkgd/bkgd_ContextualMenu_Top.mif"),
        PixmapProperty("imageFill", ":/Bkgd/bkgd_ContextualMenu_Middle.mif"),
        PixmapProperty("imageBottom", ":/Bkgd/bkgd_ContextualMenu_Bottom.mif"),
        PixmapProperty("imageBkgndBrush", ":/Bkgd/shadow_brush.mif"), IntProperty("clientAreaHeight", 211)),
    Make(Kind::TextBox, "txtTitle", In("IconSelectorScreenPopup"), Geometry(16, 20, 207, 28), Pal(PaletteId::White),
        kBold, kCentred, PixelSize(16)),
    Make(Kind::PushButton, "btnClose", In("IconSelectorScreenPopup"), Geometry(186, 22, 27, 27), NormalImage(kClose),
        PressedImage(kClosePressed)),
    Make(Kind::CvnScroll, "scrollArea", In("IconSelectorScreenPopup"), Geometry(17, 73, 205, 220),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    // Under the proxy until the scroll area takes it, last.
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, 0, 186, 218), MinimumSize(184, 215),
        AutoFill(true)),
    Make(Kind::Widget, "gridLayoutWidget", In("scrollAreaWidgetContents"), Geometry(0, 0, 204, 218)),
    Make(Kind::GridLayout, "gridLayout", In("gridLayoutWidget"), With(Op::SizeConstraint, QLayout::SetMinimumSize)),
    Make(Kind::Step, nullptr, On("gridLayoutWidget"), Apply(&GridSpacing)),
    Make(Kind::Step, nullptr, On("gridLayout"), ContentsMargins(0, 0, 0, 0)),
    // The selector hides it and gives its picture to every icon button it adds to the grid; its
    // minimum height lies above its maximum.
    Make(Kind::Icon, "iconButtonBack", GridCellOf("gridLayoutWidget", 0, 0), MinimumSize(60, 62),
        MaximumSize(kUnbounded, 55), Image(":/Buttons/b_Color_f.mif")),
    // Starts left of its icon and is clipped there.
    Make(Kind::TextBox, "textBox", In("iconButtonBack"), Geometry(-6, 20, 70, 20), Apply(&SampleLabelPalette),
        Align(Qt::AlignHCenter | Qt::AlignBottom), PixelSize(12), kEllipsis, Content("OneTouch")),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),
};

// ---- The transparent screens: the HTML viewer and fishing and hunting.

// Bold without kerning.
void PageTitleFont(QWidget* widget)
{
    QFont font = NamedFont(FontId::Bold);
    font.setKerning(false);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
}

// Black text on no background at all: the backing shows through.
void PagePalette(QWidget* widget)
{
    QPalette palette;
    SetRoles(palette, {QPalette::WindowText, QPalette::Text}, kBlack, kClear);
    const QBrush none(kBlack, Qt::NoBrush);
    SetRoles(palette, {QPalette::Base}, none, none);
    widget->setPalette(palette);
}

void PageFont(QWidget* widget)
{
    if (auto* area = qobject_cast<CvnTextArea*>(widget))
        area->setFont(BoldPointFont(10));
}

constexpr std::array kHTMLViewerScreenRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), 
        Image(kBigTitleBar)),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(0, 0, 240, 46), Pal(PaletteId::White), Apply(&PageTitleFont),
        kCentred, With(Op::WordWrap, 0), PixelSize(16)),
    Make(Kind::Icon, "bottomBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar)),
    Make(Kind::PushButton, "btnBack", In("bottomBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed)),
    Make(Kind::Widget, "ScrollButtonsWidget", In("bottomBar"), Geometry(60, 7, 120, 43)),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 71, 230, 241)),
    Make(Kind::TextArea, "txtHtmlArea", In("backing"), Geometry(0, 0, 230, 241), Apply(&PagePalette),
        Apply(&PageFont), AutoFill(false)),
};

constexpr TargetProperty kHTMLViewerProperties[] = {
    {"sizePolicy", Value::FixedSizePolicy},
    {"palette", Value::Palette, int(PaletteId::TransparentScreen)},
};
constexpr TargetProperty kFishHuntProperties[] = {
    {"palette", Value::Palette, int(PaletteId::TransparentScreen)},
};

void PeriodIndent(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setIndent(5);
}

// Black text on half-transparent white.
void PeriodPalette(QWidget* widget)
{
    QPalette palette;
    SetRoles(palette, {QPalette::Text}, kBlack, kClear);
    SetRoles(palette, {QPalette::Base}, QColor(255, 255, 255, 128), kClear);
    widget->setPalette(palette);
}

void PeriodFont(QWidget* widget) { widget->setFont(BoldPointFont(9)); }

// No frame, scrolling down only, tab stops every 80 pixels.
void PeriodFrame(QWidget* widget)
{
    auto* browser = qobject_cast<QTextBrowser*>(widget);
    if (!browser)
        return;
    browser->setFrameShape(QFrame::NoFrame);
    browser->setLineWidth(0);
    browser->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->setTabStopDistance(80);
}

void CalendarPalette(QWidget* widget)
{
    struct Role {
        QPalette::ColorRole role;
        QColor active;
        QColor inactive;
        QColor disabled;
    };
    const Role roles[] = {
        {QPalette::Text, kBlack, kBlack, QColor(141, 138, 125, 255)},
        {QPalette::Base, kClear, kClear, kClear},
        {QPalette::Window, kClear, kClear, kClear},
        {QPalette::Highlight, QColor(255, 170, 0, 255), QColor(170, 170, 255, 255), QColor(49, 106, 197, 255)},
        {QPalette::HighlightedText, kWhite, kWhite, kWhite},
    };
    QPalette palette;
    for (const Role& role : roles) {
        palette.setBrush(QPalette::Active, role.role, QBrush(role.active));
        palette.setBrush(QPalette::Inactive, role.role, QBrush(role.inactive));
        palette.setBrush(QPalette::Disabled, role.role, QBrush(role.disabled));
    }
    widget->setPalette(palette);
}

// Through the calendar's own setFont, which passes it on to the day grid.
void CalendarFont(QWidget* widget)
{
    if (auto* calendar = qobject_cast<cvnCalendarWidget*>(widget))
        calendar->setFont(NamedFont(FontId::Bold));
}

constexpr Row PeriodLabel(const char* name, const char* row, Setting policy, Setting align)
{
    return Make(Kind::TextBox, name, BoxItemIn("layoutWidget", row), policy, MinimumSize(70, 0), Pal(PaletteId::Dark),
        kBold, align, Apply(&PeriodIndent), PixelSize(12));
}

constexpr Row PeriodField(const char* name, const char* row, Setting policy)
{
    return Make(Kind::TextBrowser, name, BoxItemIn("layoutWidget", row), policy, MaximumSize(kUnbounded, 42),
        Apply(&PeriodPalette), Apply(&PeriodFont), Apply(&PeriodFrame));
}

constexpr std::array kFishHuntScreenRows{
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), 
        Image(kBottomBar)),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed)),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 13, 240, 46), Image(kBigTitleBar)),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(43, 8, 188, 34), Pal(PaletteId::White), kBold, kCentred,
        WordWrap(), PixelSize(16)),
    // Reaches far past its parent's right edge: only its first 22 pixels show.
    Make(Kind::TextBox, "labelPage", In("icon"), Geometry(218, 17, 231, 21), Pal(PaletteId::White), kBold,
        PixelSize(12)),
    Make(Kind::Icon, "icon_2", In("icon"), Geometry(4, 7, 38, 38), Image(":/Icons/i_FishHunt.mif")),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 60, 240, 260)),
    Make(Kind::Widget, "layoutWidget", In("backing"), Geometry(0, 167, 241, 93)),
    Make(Kind::VBoxLayout, "verticalLayout_00", In("layoutWidget"), Spacing(1), ContentsMargins(0, 0, 4, 0)),
    Make(Kind::HBoxLayout, "horizontalLayout_01", NestedIn("verticalLayout_00"), Spacing(6)),
    // The excellent row's label keeps the text box's own size policy; the good row's expands.
    Make(Kind::TextBox, "lblExellent", BoxItemIn("layoutWidget", "horizontalLayout_01"), MinimumSize(70, 0),
        Pal(PaletteId::Dark), kBold, Apply(&PeriodIndent), PixelSize(12)),
    PeriodField("txtExellent", "horizontalLayout_01", Policy(kExpanding, kPreferred)),
    Make(Kind::HBoxLayout, "horizontalLayout_02", NestedIn("verticalLayout_00"), Spacing(6)),
    PeriodLabel("lblGood", "horizontalLayout_02", Policy(kExpanding, kPreferred), Align(Qt::AlignLeft | Qt::AlignVCenter)),
    PeriodField("txtGood", "horizontalLayout_02", Policy(kPreferred, kExpanding)),
    Make(Kind::Calendar, "calendarWidget", In("backing"), Geometry(0, 0, 240, 168), Policy(kFixed, kFixed),
        MaximumSize(240, 191), Apply(&CalendarPalette), Apply(&CalendarFont), BoolProperty("dateEditEnabled", false),
        PixmapProperty("prevMonthNormal", ":/Buttons/b_KB_MoveLeft.mif"),
        PixmapProperty("prevMonthPressed", ":/Buttons/b_KB_MoveLeft_h.mif"),
        PixmapProperty("prevMonthFocused", ":/Buttons/b_KB_MoveLeft_f.mif"),
        PixmapProperty("prevMonthDisabled", ":/Buttons/b_KB_MoveLeft.mif"),
        PixmapProperty("nextMonthNormal", ":/Buttons/b_KB_MoveRight.mif"),
        PixmapProperty("nextMonthPressed", ":/Buttons/b_KB_MoveRight_h.mif"),
        PixmapProperty("nextMonthFocused", ":/Buttons/b_KB_MoveRight_f.mif"),
        PixmapProperty("nextMonthDisabled", ":/Buttons/b_KB_MoveRight.mif"), IntProperty("fontPixelSize", 11)),
};
// The period table lies above the calendar where they meet (row 167 of the backing).
constexpr const char* kFishHuntScreenRaised[] = {"calendarWidget", "layoutWidget"};

// ---- The route simulation menu.

void RadioIconSize(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setIconSize(QSize(16, 16));
}

// A command key: the normal picture again when focused; presses pass on.
constexpr Row Key(const char* name, int x, int y, int w, int h, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(x, y, w, h), NormalImage(normal), PressedImage(pressed),
        FocusedImage(normal), With(Op::EventPropagation, 1));
}

constexpr Row KeyLabel(const char* name, const char* key, int x)
{
    return Make(Kind::TextBox, name, In(key), Geometry(x, 12, 61, 20), kBold, kCentred, PixelSize(14));
}

// Independent check boxes: the screen keeps exactly one checked.
constexpr Row SpeedBox(const char* name, int x)
{
    return Make(Kind::CheckBox, name, InProxy(), Geometry(x, 72, 28, 29), Apply(&RadioIconSize),
        PixmapProperty("checkedImg", ":/Icons/i_RadioButton_sel.mif"),
        PixmapProperty("uncheckedImg", ":/Icons/i_RadioButton.mif"), PointProperty("markPosition", 0, 0));
}

constexpr Row ProxyLabel(const char* name, int x, int y, int w, int h, Setting align = {})
{
    return Make(Kind::TextBox, name, InProxy(), Geometry(x, y, w, h), kBold, align, PixelSize(14));
}

constexpr const char* kKey1 = ":/Buttons/b_KB_01.mif";
constexpr const char* kKey1Pressed = ":/Buttons/b_KB_01_h.mif";

constexpr std::array kRouteSimulationMenuScreenRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 0, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
    // One pixel wider than its bar, as is "labelCurrentStatus".
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(0, 5, 241, 23), Pal(PaletteId::White), kNormal, kCentred,
        PixelSize(16)),
    Make(Kind::Icon, "bottomBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar)),
    Make(Kind::PushButton, "btnBack", In("bottomBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed)),
    Key("btnStart", 10, 235, 55, 70, kKey1, kKey1Pressed),
    KeyLabel("lblName_2", "btnStart", -3),
    Make(Kind::Icon, "ItemIcon", In("btnStart"), Geometry(17, 39, 21, 22), Image(":/Icons/i_Go.mif")),
    Key("btnStop", 174, 235, 55, 70, kKey1, kKey1Pressed),
    KeyLabel("lblName", "btnStop", -2),
    // The pop-ups' close picture, not an icon of its own.
    Make(Kind::Icon, "ItemIcon_2", In("btnStop"), Geometry(13, 32, 30, 28), Image(kClose)),
    SpeedBox("chkSpeed_10", 36),
    ProxyLabel("lblSpeed_10", 33, 106, 34, 20, kCentred),
    Make(Kind::Icon, "icon_CurrentStatus", InProxy(), Geometry(0, 171, 240, 28), Image(":/Bkgd/bkgd_TitleBar.mif")),
    Make(Kind::TextBox, "labelCurrentStatus", In("icon_CurrentStatus"), Geometry(0, 0, 241, 21),
        Pal(PaletteId::White), kNormal, kCentred, PixelSize(16)),
    ProxyLabel("lblCurrentStatus", 4, 150, 191, 16),
    Key("btnRestart", 84, 235, 73, 45, ":/Buttons/b_KB_02.mif", ":/Buttons/b_KB_02_h.mif"),
    Make(Kind::TextBox, "lblName_3", In("btnRestart"), Geometry(5, 12, 61, 20), kBold, kCentred, PixelSize(14)),
    ProxyLabel("lblSpeedFactor", 4, 42, 191, 16),
    ProxyLabel("lblSpeed_15", 102, 106, 39, 20, kCentred),
    SpeedBox("chkSpeed_15", 107),
    ProxyLabel("lblSpeed_20", 176, 106, 30, 20, kCentred),
    SpeedBox("chkSpeed_20", 176),
};

// ---- The start-up screen.

// White text on black, the disabled text greyed on a black base.
QVariant SplashPalette()
{
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setBrush(group, QPalette::WindowText, QBrush(kWhite));
        palette.setBrush(group, QPalette::Base, QBrush(kWhite));
        palette.setBrush(group, QPalette::Window, QBrush(kBlack));
    }
    palette.setBrush(QPalette::Disabled, QPalette::WindowText, QBrush(kGreyed));
    palette.setBrush(QPalette::Disabled, QPalette::Base, QBrush(kBlack));
    palette.setBrush(QPalette::Disabled, QPalette::Window, QBrush(kBlack));
    return QVariant::fromValue(palette);
}

// White text on no background; disabled, nothing shows.
void CopyrightPalette(QWidget* widget)
{
    QPalette palette;
    SetRoles(palette, {QPalette::WindowText, QPalette::Text}, kWhite, kClear);
    const QBrush none(kBlack, Qt::NoBrush);
    SetRoles(palette, {QPalette::Base}, none, none);
    widget->setPalette(palette);
}

void NoVerticalScrollBar(QWidget* widget)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Window text white, every other role set blue or a tint of it; highlight and links unset.
void OwnerInfoPalette(QWidget* widget)
{
    const QColor blue(0, 0, 255, 255);
    const QColor light(127, 127, 255, 255);
    const QColor midlight(63, 63, 255, 255);
    const QPalette::ColorRole blueRoles[] = {QPalette::Button, QPalette::Dark, QPalette::Mid, QPalette::Text,
        QPalette::BrightText, QPalette::ButtonText, QPalette::Base, QPalette::Window, QPalette::Shadow,
        QPalette::HighlightedText, QPalette::NoRole, QPalette::ToolTipBase, QPalette::ToolTipText};
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setBrush(group, QPalette::WindowText, QBrush(disabled ? blue : kWhite));
        for (QPalette::ColorRole role : blueRoles)
            palette.setBrush(group, role, QBrush(blue));
        palette.setBrush(group, QPalette::Light, QBrush(light));
        palette.setBrush(group, QPalette::AlternateBase, QBrush(disabled ? blue : light));
        palette.setBrush(group, QPalette::Midlight, QBrush(midlight));
    }
    widget->setPalette(palette);
}

void OwnerInfoFont(QWidget* widget)
{
    QFont font;
    font.setPointSize(11);
    widget->setFont(font);
}

// The stopwatch's frames, from the resource the start-up flow registers (at its root).
constexpr const char* kStopwatchFrames[] = {
    ":/i_SplashStopwatch01.mif",
    ":/i_SplashStopwatch02.mif",
    ":/i_SplashStopwatch03.mif",
    ":/i_SplashStopwatch04.mif",
    ":/i_SplashStopwatch05.mif",
    ":/i_SplashStopwatch06.mif",
    ":/i_SplashStopwatch07.mif",
    ":/i_SplashStopwatch08.mif",
    ":/i_SplashStopwatch09.mif",
    ":/i_SplashStopwatch10.mif",
    ":/i_SplashStopwatch11.mif",
    ":/i_SplashStopwatch12.mif",
    ":/i_SplashStopwatch13.mif",
    ":/i_SplashStopwatch14.mif",
    ":/i_SplashStopwatch15.mif",
    ":/i_SplashStopwatch16.mif",
};

constexpr Row OwnerLine(const char* name, int y, int h, Setting s1 = kEllipsis, Setting s2 = {})
{
    return Make(Kind::TextBox, name, In("ownerInfoContainer"), Geometry(0, y, 240, h), kNormal, kPlainText, kCentred,
        PixelSize(14), s1, s2, Content(""));
}

constexpr TargetProperty kStartupScreenProperties[] = {
    {"sizePolicy", Value::FixedSizePolicy},
    {"minimumSize", Value::Size, 240, 320},
    {"maximumSize", Value::Size, 240, 320},
    {"palette", Value::Made, 0, 0, nullptr, &SplashPalette},
    {"contextMenuPolicy", Value::Int, Qt::NoContextMenu},
    {"windowTitle", Value::String, 0, 0, ""},
    {"autoFillBackground", Value::Bool, 0},
};

constexpr std::array kStartupScreenRows{
    Make(Kind::Icon, "iconLogo", InProxy(), Geometry(0, 0, 240, 320), 
        Image(":/bkgd_Splash.mif")),
    Make(Kind::TextArea, "txtCopyright", In("iconLogo"), Geometry(0, 215, 240, 105), Apply(&CopyrightPalette), kBold,
        AutoFill(false), Apply(&NoVerticalScrollBar), PixelSize(10)),
    Make(Kind::TextBox, "txtVersion", In("iconLogo"), Geometry(0, 195, 240, 20), FontOf(FontId::Antialiased),
        kPlainText, kCentred, PixelSize(12), Content("v0.01")),
    Make(Kind::AnimationCtrl, "pAnimationCtrl", In("iconLogo"), Geometry(80, 83, 85, 87), Images(kStopwatchFrames)),
    // Over the copyright area, in the same rectangle.
    Make(Kind::Widget, "ownerInfoContainer", In("iconLogo"), Geometry(0, 215, 240, 105), Apply(&OwnerInfoPalette),
        Apply(&OwnerInfoFont)),
    OwnerLine("txtOwnerName", 15, 20),
    OwnerLine("txtOwnerPhone", 40, 20),
    OwnerLine("txtStatus", 65, 35, WordWrap(), With(Op::Ellipsis, 0)),
    // UTF-8: the registered sign.
    Make(Kind::TextBox, "txtProductName", In("iconLogo"), Geometry(0, 170, 240, 24), kCentred, PixelSize(18),
        Content("Ventrix\xC2\xAE A2")),
};

}  // namespace

const RowTable kIconSelectorScreenLayout{kIconSelectorScreenRows};
const RowTable kHTMLViewerScreenLayout{kHTMLViewerScreenRows, kHTMLViewerProperties};
const RowTable kFishHuntScreenLayout{kFishHuntScreenRows, kFishHuntProperties, kFishHuntScreenRaised};
const RowTable kRouteSimulationMenuScreenLayout{kRouteSimulationMenuScreenRows};
const RowTable kStartupScreenLayout{kStartupScreenRows, kStartupScreenProperties};

}  // namespace cvnLayoutKestra
