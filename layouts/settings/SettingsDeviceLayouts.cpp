// The joystick, GPS, date and time, diagnostic, connectivity, brightness and volume, and background pages.
#include "SettingsLayouts.h"

#include "SettingsDropDown.h"

#include "Qt4Values.h"
#include "CvnTextBox.h"
#include "cvnCoordEntryWidget.h"
#include "cvnKeyButton.h"

#include <QFont>
#include <QFrame>
#include <QSizePolicy>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kLight = Pal(PaletteId::White);
// The diagnostic and connectivity titles grey out a shade darker.
constexpr Setting kLightDim = Pal(PaletteId::Scale);
constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kLeft = Align(Qt::AlignLeft | Qt::AlignVCenter);
constexpr Setting kRight = Align(Qt::AlignRight | Qt::AlignVCenter);
constexpr Setting kScaled = With(Op::ScaledContents, 1);
constexpr Setting kFixed = Policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
constexpr int kUnbounded = 16777215;

constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
constexpr const char* kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
constexpr const char* kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";
constexpr const char* kBigTitle = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
constexpr const char* kPage = "scrollAreaWidgetContents";

// The settings drop-down at x, y.
constexpr Row DropDown(const char* name, Where where, int x, int y)
{
    return settings::DropDown(name, where, Geometry(x, y, 230, 44));
}

constexpr Row Bar(const char* name, int y)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(0, y, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
constexpr Row BackButton(const char* bar)
{
    return Make(Kind::PushButton, "btnBack", In(bar), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif"));
}
constexpr Row TitleArea(const char* name, int y)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(0, y, 240, 46), Image(kBigTitle));
}
constexpr Row Title(const char* name, const char* area, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, In(area), Geometry(x, y, w, h), kLight, kBold, kCentred, WordWrap(),
        PixelSize(16));
}
constexpr Row ScreenIcon(const char* name, const char* area, int y, const char* image)
{
    return Make(Kind::Icon, name, In(area), Geometry(4, y, 38, 38), Image(image));
}
// The settings push button.
template <typename... More>
constexpr Row ToggleButton(const char* name, Where where, int x, int y, More... more)
{
    return Make(Kind::PushButton, name, where, Geometry(x, y, 230, 44), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused), more...);
}
constexpr Row Caption(const char* name, Where where, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, where, Geometry(x, y, w, h), kBold, PixelSize(14));
}
constexpr Row ScaledCaption(const char* name, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, In(kPage), Geometry(x, y, w, h), kBold, kScaled, PixelSize(14));
}

// ---- The joystick.

constexpr Row Choice(const char* name, int y)
{
    return Make(Kind::PushRadioButton, name, InProxy(), Geometry(5, y, 230, 44),
        Declared(PixmapProperty("checkedImg", ":/Icons/i_RadioButton_sel.mif")),
        Declared(PixmapProperty("uncheckedImg", ":/Icons/i_RadioButton.mif")),
        Declared(PointProperty("markPosition", 11, 8)), Declared(PixmapProperty("normal", kToggle)),
        Declared(PixmapProperty("pressed", kTogglePressed)));
}
constexpr Row ChoiceLabel(const char* name, const char* button, int w)
{
    return Make(Kind::TextBox, name, In(button), Geometry(45, 5, w, 35), kBold, WordWrap(), PixelSize(16));
}

// The two choices are the proxy's only auto-exclusive buttons: one group, neither ticked.
constexpr std::array kSettingsJoystickScreenRows{
    TitleArea("titleIcon", 20),
    Title("labelName_4", "titleIcon", 42, 3, 183, 40),
    ScreenIcon("icon_2", "titleIcon", 4, ":/Icons/i_Joystick.mif"),
    Choice("button_Wpt", 72),
    ChoiceLabel("textBox", "button_Wpt", 175),
    Choice("button_Dashboard", 121),
    ChoiceLabel("textBox_2", "button_Dashboard", 176),
    Bar("bottomBar", 270),
    BackButton("bottomBar"),
};

// ---- The GPS page.

constexpr Row WrappedCaption(const char* name, Where where, int x, int y, int w, int h, int size)
{
    return Make(Kind::TextBox, name, where, Geometry(x, y, w, h), kBold, WordWrap(), PixelSize(size));
}
constexpr Row ItemIcon(const char* name, const char* button, const char* image)
{
    return Make(Kind::Icon, name, In(button), Geometry(10, 4, 38, 38), kFixed, Image(image));
}
// A fresh font of point size 13, handed to the entry by value.
void EntryFont(QWidget* widget)
{
    if (auto* entry = qobject_cast<cvnCoordEntryWidget*>(widget)) {
        QFont font;
        font.setPointSize(13);
        entry->setFont(font);
    }
}

// The bar lies below the visible screen; the raises put the backing under every row.
constexpr std::array kSettingsGpsScreenRows{
    Bar("bottomBar", 320),
    BackButton("bottomBar"),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 12, 240, 46), Image(kBigTitle)),
    Title("lblTitle_2", "icon", 42, 12, 178, 30),
    ScreenIcon("icon_2", "icon", 9, ":/Icons/i_GPS.mif"),
    Caption("lblGps", InProxy(), 14, 61, 216, 16),
    DropDown("comboGpsOnOff", InProxy(), 4, 76),
    ToggleButton("btnFromMap", InProxy(), 7, 134),
    WrappedCaption("lblFromMap", In("btnFromMap"), 52, 6, 168, 32, 14),
    ItemIcon("ItemIcon", "btnFromMap", ":/Icons/i_Maps.mif"),
    Caption("lblSetGpsPos", InProxy(), 14, 120, 215, 16),
    ToggleButton("btnCoordinates", InProxy(), 7, 179),
    WrappedCaption("lblCoordinates", In("btnCoordinates"), 53, 5, 167, 35, 14),
    ItemIcon("ItemIcon_1", "btnCoordinates", ":/Icons/i_WP_Coordinates.mif"),
    WrappedCaption("PrimaryDatum", InProxy(), 80, 242, 151, 28, 12),
    // The two read-out captions keep the default weight.
    Make(Kind::TextBox, "PrimaryCoordLabel", InProxy(), Geometry(9, 224, 71, 18), PixelSize(14)),
    Make(Kind::TextBox, "PrimaryDatumLabel", InProxy(), Geometry(9, 247, 71, 18), PixelSize(14)),
    WrappedCaption("PrimaryCoord", InProxy(), 80, 224, 152, 18, 12),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 60, 230, 258)),
    Make(Kind::Widget, "coordParent", InProxy(), Geometry(0, 270, 239, 55)),
    Make(Kind::CoordEntry, "PrimaryCoordEW", In("coordParent"), Geometry(22, 0, 167, 48), MaximumSize(kUnbounded, 70),
        Declared(BoolProperty("readOnly", true)), Declared(BoolProperty("modifiable", false)), Apply(&EntryFont)),
};
constexpr const char* kSettingsGpsScreenRaised[] = {"backing", "bottomBar", "icon", "lblGps", "comboGpsOnOff",
    "btnFromMap", "lblSetGpsPos", "btnCoordinates", "PrimaryDatum", "PrimaryCoordLabel", "PrimaryDatumLabel",
    "PrimaryCoord", "coordParent"};

// ---- The date and time page.

// Bold without kerning, then antialiased.
void UnkernedBold(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
}
constexpr Row StatusText(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf("layoutWidget"), kCentred);
}

// A 340 high page in a 220 high viewport; the status row sits on the backing below it.
constexpr std::array kSettingsDateTimeScreenRows{
    Bar("statusBar", 270),
    BackButton("statusBar"),
    TitleArea("icon", 21),
    Title("labelName_4", "icon", 41, 2, 186, 41),
    ScreenIcon("icon_2", "icon", 4, ":/Icons/i_Date & Time.mif"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 70, 240, 248)),
    Make(Kind::CvnScroll, "scrollArea", In("backing"), Geometry(0, 0, 240, 220),
        Policy(QSizePolicy::Expanding, QSizePolicy::Fixed), MaximumSize(kUnbounded, 271),
        With(Op::FrameShape, QFrame::NoFrame), With(Op::FrameShadow, QFrame::Plain), With(Op::LineWidth, 0),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, kPage, InProxy(), Geometry(0, 0, 230, 340), kFixed, MinimumSize(230, 340)),
    DropDown("comboTimeZone", In(kPage), 0, 230),
    DropDown("comboTimeFormat", In(kPage), 0, 90),
    DropDown("comboDateFormat", In(kPage), 0, 20),
    ScaledCaption("lblTimeFormat", 4, 70, 219, 16),
    ToggleButton("btnTimeZone", In(kPage), 0, 290, With(Op::EventPropagation, 1)),
    Make(Kind::TextBox, "label", In("btnTimeZone"), Geometry(8, 6, 212, 31), kBold, kScaled, kCentred, WordWrap(),
        PixelSize(14)),
    ScaledCaption("lblDateFormat", 4, 0, 219, 16),
    Make(Kind::TextBox, "textBox", In(kPage), Geometry(4, 140, 223, 20), Apply(&UnkernedBold), kScaled,
        PixelSize(14)),
    DropDown("comboCalendarStartDay", In(kPage), 0, 160),
    Make(Kind::TextBox, "lblTimeZone", In(kPage), Geometry(4, 204, 221, 26), kBold, kScaled, kLeft, WordWrap(),
        PixelSize(14)),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget(kPage)),
    Make(Kind::Widget, "layoutWidget", In("backing"), Geometry(7, 224, 221, 22)),
    // Qt 4's margin first, then the contents margins that replace it.
    Make(Kind::HBoxLayout, "horizontalLayout", In("layoutWidget"), Spacing(6), Margin(11), ContentsMargins(0, 0, 0, 0)),
    StatusText("lblDate"),
    StatusText("lblTime"),
    // The zone shift reads left to right whatever the language.
    Make(Kind::TextBox, "lblTimeZoneShift", BoxItemOf("layoutWidget"),
        Declared(IntProperty("layoutDirection", Qt::LeftToRight)), kCentred),
};

// ---- The diagnostic menu.

constexpr Row TestButton(const char* name, int y)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(5, y, 230, 44), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kTogglePressed), ShiftOnPress(0, 0));
}
constexpr Row TestLabel(const char* name, const char* button, int y, int h)
{
    return Make(Kind::TextBox, name, In(button), Geometry(44, y, 175, h), kBold, kScaled, kLeft, WordWrap(),
        PixelSize(14));
}
constexpr Row TestIcon(const char* name, const char* button, const char* image)
{
    return Make(Kind::Icon, name, In(button), Geometry(13, 10, 25, 25), Image(image));
}

// The keypad test keeps the touch test's caption name.
constexpr std::array kSettingsDiagnosticScreenRows{
    TitleArea("icon_2", 21),
    Make(Kind::TextBox, "lblOffCourse_2", In("icon_2"), Geometry(43, 2, 184, 42), kLightDim, kBold, kCentred,
        PixelSize(16)),
    ScreenIcon("icon", "icon_2", 4, ":/Icons/i_Diagnostics.mif"),
    Bar("statusBar", 270),
    BackButton("statusBar"),
    TestButton("btnAudioTest", 80),
    TestLabel("lblAudioTest", "btnAudioTest", 5, 34),
    TestIcon("iconAudio", "btnAudioTest", ":/Icons/i_PaneBtn_Music.mif"),
    TestButton("btnVideoTest", 130),
    TestLabel("lblVideoTest", "btnVideoTest", 5, 34),
    TestIcon("iconVideo", "btnVideoTest", ":/Icons/i_PaneBtn_Video.mif"),
    TestButton("btnKeypadTest", 180),
    TestLabel("lblTouchTest", "btnKeypadTest", 6, 33),
    Make(Kind::Icon, "iconVideo_2", In("btnKeypadTest"), Geometry(5, 4, 38, 38), Image(":/Icons/i_KeypadTest.mif")),
};
constexpr TargetProperty kNoAutoFill[] = {{"autoFillBackground", Value::Bool, 0}};

// ---- The connectivity page.

// The backing, made last, goes to the bottom with the raises; the baud rate ends over the bar.
constexpr std::array kSettingsConnectivityScreenRows{
    TitleArea("icon_2", 21),
    Make(Kind::TextBox, "lblOffCourse_2", In("icon_2"), Geometry(42, 2, 187, 40), kLightDim, kBold, kCentred,
        WordWrap(), PixelSize(16)),
    ScreenIcon("icon", "icon_2", 4, ":/Icons/i_Connectivity.mif"),
    Bar("statusBar", 270),
    BackButton("statusBar"),
    DropDown("comboConnectMode", InProxy(), 0, 100),
    Caption("lblMode", InProxy(), 10, 80, 220, 16),
    Caption("lblNmeaOption", InProxy(), 10, 160, 220, 16),
    DropDown("comboNmeaOption", InProxy(), 0, 180),
    Caption("lblBaudRate", InProxy(), 10, 240, 220, 16),
    DropDown("comboBaudRate", InProxy(), 0, 260),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 72, 230, 246)),
};
constexpr const char* kSettingsConnectivityScreenRaised[] = {"backing", "icon_2", "statusBar", "comboConnectMode",
    "lblMode", "lblNmeaOption", "comboNmeaOption", "lblBaudRate", "comboBaudRate"};

// ---- The brightness and volume page.

// Checked until the screen sets the stored state.
constexpr Row CheckRow(const char* name)
{
    return Make(Kind::PushCheckBox, name, In(kPage), Geometry(2, 198, 230, 44), With(Op::Checked, 1),
        Declared(PixmapProperty("checkedImg", ":/Icons/i_Checkbox_sel.mif")),
        Declared(PixmapProperty("uncheckedImg", ":/Icons/i_Checkbox.mif")),
        Declared(PointProperty("markPosition", 20, 8)), Declared(BoolProperty("eventPropagation", true)),
        Declared(PixmapProperty("normal", kToggle)), Declared(PixmapProperty("pressed", kTogglePressed)));
}
constexpr Row CheckCaption(const char* name, const char* row)
{
    return Make(Kind::TextBox, name, In(row), Geometry(58, 12, 150, 20), kBold, kScaled, kLeft, PixelSize(14));
}
// The value stays the slider's own until the screen sets it.
constexpr Row Slider(const char* name, int y)
{
    return Make(Kind::HorizontalSlider, name, In(kPage), Geometry(0, y, 240, 32),
        Declared(PixmapProperty("slider", ":/Bkgd/Sliderbarbox.mif")),
        Declared(PixmapProperty("filler", ":/Bkgd/SliderbarBkgd_h.mif")),
        Declared(PixmapProperty("grad", ":/Bkgd/SliderbarBkgd.mif")),
        Declared(PixmapProperty("plus", ":/Icons/i_Plus.mif")),
        Declared(PixmapProperty("minus", ":/Icons/i_Minus.mif")),
        PixmapProperty("sliderFocus", ":/Bkgd/SliderbarBox_f.mif"));
}
constexpr Row PageIcon(const char* name, int y, const char* image)
{
    return Make(Kind::Icon, name, In(kPage), Geometry(0, y, 38, 38), Image(image));
}

// The three check rows share one rectangle; the backing, made after the bar, lies over it.
constexpr std::array kSettingsBrightnessVolumeScreenRows{
    TitleArea("iconTitleBar", 20),
    Title("lblProfileName_3", "iconTitleBar", 40, 1, 193, 43),
    ScreenIcon("iconBrightnessVolume", "iconTitleBar", 4, ":/Icons/i_BrightnessVolume.mif"),
    Bar("statusBar", 270),
    BackButton("statusBar"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 66, 240, 254)),
    Make(Kind::CvnScroll, "scrollArea", In("backing"), Geometry(0, 1, 240, 251),
        Policy(QSizePolicy::Expanding, QSizePolicy::Expanding),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, kPage, InProxy(), Geometry(0, 0, 230, 251), kFixed, MinimumSize(230, 251)),
    CheckRow("cbVibrate"),
    CheckCaption("lblVibrate_3", "cbVibrate"),
    ScaledCaption("lblBackLight", 11, 65, 191, 21),
    ScaledCaption("lblBrightness", 42, 11, 191, 16),
    PageIcon("iconVolume", 130, ":/Icons/i_Volume.mif"),
    Slider("sliderVolume", 163),
    PageIcon("iconBrightness", 0, ":/Icons/i_Brightness.mif"),
    CheckRow("cbMute"),
    CheckCaption("lblMute_2", "cbMute"),
    ScaledCaption("lblVolume", 42, 142, 181, 16),
    CheckRow("cbButtonSounds"),
    CheckCaption("lblVibrate_4", "cbButtonSounds"),
    DropDown("comboBacklight", In(kPage), 2, 85),
    Slider("sliderBrightness", 31),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget(kPage)),
};
constexpr TargetProperty kSmallNormalFont[] = {{"font", Value::Font, int(FontId::PointSize1)}};

// ---- The background chooser.

constexpr Row PageLabel(const char* name, int y)
{
    return Make(Kind::TextBox, name, In("icon"), Geometry(208, y, 30, 17), kLight, kBold, kRight, PixelSize(12));
}
constexpr Row ArrowButton(const char* name, int x, const char* normal, const char* pressed, const char* focused)
{
    return Make(Kind::PushButton, name, In("bottomBar"), Geometry(x, 20, 33, 28), NormalImage(normal),
        PressedImage(pressed), FocusedImage(focused));
}

// The bar with the arrows stands mid-screen; the OK key and the arrow marks at the foot.
constexpr std::array kSettingsBackgroundScreenRows{
    Bar("bottomBar", 150),
    BackButton("bottomBar"),
    ArrowButton("btnPrev", 80, ":/Buttons/b_KB_MoveLeft.mif", ":/Buttons/b_KB_MoveLeft_h.mif",
        ":/Buttons/b_KB_MoveLeft_f.mif"),
    ArrowButton("btnNext", 190, ":/Buttons/b_KB_MoveRight.mif", ":/Buttons/b_KB_MoveRight_h.mif",
        ":/Buttons/b_KB_MoveRight_f.mif"),
    TitleArea("icon", 21),
    Title("labelName", "icon", 31, 1, 177, 42),
    Make(Kind::Icon, "ActiveIcon", In("icon"), Geometry(0, 6, 32, 32), kFixed,
        Image(":/Icons/i_MenuIcon_Checkmark.mif")),
    PageLabel("labelNumber", 21),
    PageLabel("labelPage", 7),
    // The type first: the key tells its painter before its bitmaps arrive.
    Make(Kind::KeyButton, "btnOK", InProxy(), Geometry(100, 282, 45, 28),
        Declared(IntProperty("buttonType", cvnKeyButton::Control)),
        Declared(PixmapProperty("normalBmp", ":/Buttons/b_KB_OK.mif")),
        Declared(PixmapProperty("focusedBmp", ":/Buttons/b_KB_OK_f.mif")),
        Declared(PixmapProperty("pressedBmp", ":/Buttons/b_KB_OK_h.mif")),
        Declared(IntProperty("keyCode", Qt::Key_Enter))),
    Make(Kind::Icon, "iconPrev", InProxy(), Geometry(0, 275, 30, 43), Image(":/Buttons/b_Prev.mif")),
    Make(Kind::Icon, "iconNext", InProxy(), Geometry(210, 275, 30, 43), Image(":/Buttons/b_Next.mif")),
};

}  // namespace

const RowTable kSettingsJoystickScreenLayout{kSettingsJoystickScreenRows};
const RowTable kSettingsGpsScreenLayout{kSettingsGpsScreenRows, {}, kSettingsGpsScreenRaised};
const RowTable kSettingsDateTimeScreenLayout{kSettingsDateTimeScreenRows};
const RowTable kSettingsDiagnosticScreenLayout{kSettingsDiagnosticScreenRows, kNoAutoFill};
const RowTable kSettingsConnectivityScreenLayout{kSettingsConnectivityScreenRows, kNoAutoFill,
    kSettingsConnectivityScreenRaised};
const RowTable kSettingsBrightnessVolumeScreenLayout{kSettingsBrightnessVolumeScreenRows, kSmallNormalFont};
const RowTable kSettingsBackgroundScreenLayout{kSettingsBackgroundScreenRows};

}  // namespace cvnLayoutKestra
