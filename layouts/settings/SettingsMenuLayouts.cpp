// The settings menu, route options, product information, power, night mode, navigation, memory and language pages.
#include "SettingsLayouts.h"

#include "CvnTextBox.h"
#include "Qt4Values.h"
#include "SettingsDropDown.h"

#include <QFont>
#include <QFrame>
#include <QSizePolicy>
#include <QString>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kLight = Pal(PaletteId::White);
// The titles of the power and memory pages grey out darker when disabled.
constexpr Setting kLightDim = Pal(PaletteId::Scale);
constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kNormal = Font(kQt4Normal);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kRight = Align(Qt::AlignRight | Qt::AlignVCenter);
constexpr Setting kLeft = Align(Qt::AlignLeft | Qt::AlignVCenter);

constexpr const char* kPage = "scrollAreaWidgetContents";
constexpr const char* kSmallTitle = ":/Bkgd/bkgd_TitleAreaIndicator.mif";
constexpr const char* kBigTitle = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
constexpr const char* kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
constexpr const char* kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";

// The serial number's font names a family that the pixel size after it replaces.
void ArialBoldFont(QWidget* widget)
{
    QFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    font.setStyleStrategy(QFont::PreferAntialias);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
}

constexpr Row Bar(const char* name)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
constexpr Row BackButton(const char* bar)
{
    return Make(Kind::PushButton, "btnBack", In(bar), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif"));
}
constexpr Row Strip(const char* name, int y, int height)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(0, y, 240, height),
        Image(height == 46 ? kBigTitle : kSmallTitle));
}
constexpr Row ScreenIcon(const char* name, const char* strip, int x, int y, int w, int h, const char* image)
{
    return Make(Kind::Icon, name, In(strip), Geometry(x, y, w, h), Image(image));
}
constexpr Row Title(const char* name, const char* strip, int x, int y, int w, int h, Setting palette = kLight,
    int pixelSize = 16)
{
    return Make(Kind::TextBox, name, In(strip), Geometry(x, y, w, h), palette, kBold, kCentred, WordWrap(),
        PixelSize(pixelSize));
}
template <typename... Flags>
constexpr Row PageLabel(const char* name, const char* strip, int x, int y, int w, int h, Flags... flags)
{
    return Make(Kind::TextBox, name, In(strip), Geometry(x, y, w, h), kLight, kBold, flags..., PixelSize(12));
}
constexpr Row List(const char* name, int y, int height)
{
    return Make(Kind::List, name, InProxy(), Geometry(0, y, 240, height));
}
// A caption of 14 pixels; its settings between the font and the pixel size.
template <typename... Between>
constexpr Row Caption(const char* name, Where where, Setting geometry, Setting font, Between... between)
{
    return Make(Kind::TextBox, name, where, geometry, font, between..., PixelSize(14));
}
using settings::DropDown;

constexpr Row ScrollWidgetStep()
{
    return Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget(kPage));
}

// ---- The settings menu.

constexpr std::array kSettingsScreenRows{
    Bar("bottomBar"),
    BackButton("bottomBar"),
    // The screen puts its page scroll buttons in here.
    Make(Kind::Widget, "ScrollButtonsWidget", In("bottomBar"), Geometry(60, 7, 120, 43)),
    // Down over the bar, which keypad navigation hides.
    List("listSettings", 54, 264),
    Strip("icon", 21, 33),
    Title("labelName", "icon", 44, 0, 156, 33),
    PageLabel("labelPage", "icon", 201, 2, 36, 26, kRight, WordWrap()),
    ScreenIcon("icon_2", "icon", 4, 0, 38, 33, ":/Icons/i_settings.mif"),
};

// ---- The route options.

constexpr std::array kSettingsRouteOptionsScreenRows{
    Bar("statusBar"),
    BackButton("statusBar"),
    Caption("lblRoutingMethod", InProxy(), Geometry(10, 80, 221, 16), kBold),
    Caption("lblVihicleRouting", InProxy(), Geometry(10, 150, 191, 16), kBold),
    DropDown("comboVehicleRouting", InProxy(), Geometry(5, 170, 230, 44)),
    DropDown("comboRoutingMethod", InProxy(), Geometry(5, 100, 230, 44)),
    Strip("icon", 21, 46),
    Title("labelName_4", "icon", 46, 2, 181, 41),
    ScreenIcon("icon_2", "icon", 4, 4, 38, 38, ":/Icons/i_Route Options.mif"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 72, 230, 149)),
};
// The backing, made last, goes to the bottom.
constexpr const char* kRouteOptionsRaised[] = {"backing", "statusBar", "lblRoutingMethod", "lblVihicleRouting",
    "comboVehicleRouting", "comboRoutingMethod", "icon"};

// ---- The product information.

constexpr std::array kSettingsProductInfoScreenRows{
    Bar("statusBar"),
    BackButton("statusBar"),
    Strip("icon", 20, 33),
    Title("labelName", "icon", 42, 0, 169, 33),
    PageLabel("labelPage", "icon", 208, 3, 28, 26, kRight),
    ScreenIcon("icon_2", "icon", 4, 1, 38, 32, ":/Icons/i_ProductInfo.mif"),
    List("listSettings", 115, 190),
    Caption("textBoxSN", InProxy(), Geometry(20, 75, 65, 20), Apply(&ArialBoldFont)),
    Caption("textBoxSNValue", InProxy(), Geometry(85, 75, 150, 20), Apply(&ArialBoldFont), kLeft),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 67, 230, 36)),
};
// The list, raised after the bar, lies over its top.
constexpr const char* kProductInfoRaised[] = {"backing", "statusBar", "icon", "listSettings", "textBoxSN",
    "textBoxSNValue"};

// ---- The power.

constexpr Row TimerCaption(const char* name, int y, int height)
{
    return Caption(name, In(kPage), Geometry(5, y, 221, height), kBold, With(Op::ScaledContents));
}

constexpr std::array kSettingsPowerScreenRows{
    // Here the strip is icon_2 and the screen icon is icon.
    Strip("icon_2", 21, 46),
    Title("lblOffCourse_2", "icon_2", 42, 2, 183, 41, kLightDim),
    ScreenIcon("icon", "icon_2", 4, 4, 38, 38, ":/Icons/i_Power.mif"),
    Bar("statusBar"),
    BackButton("statusBar"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 68, 230, 251)),
    Make(Kind::CvnScroll, "scrollArea", In("backing"), Geometry(0, 0, 230, 251), With(Op::FrameShape, QFrame::NoFrame),
        With(Op::FrameShadow, QFrame::Plain), With(Op::LineWidth, 0),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    // Wider than the viewport by 10: the rows keep their width, never scrolled sideways.
    Make(Kind::Widget, kPage, InProxy(), Geometry(0, 0, 240, 251), Policy(QSizePolicy::Fixed, QSizePolicy::Minimum),
        MinimumSize(240, 251)),
    TimerCaption("lblActiveSuspendTimer", 2, 16),
    DropDown("comboSuspendTimer", In(kPage), Geometry(0, 17, 230, 44)),
    Caption("lblActiveSuspendTimerInfo", In(kPage), Geometry(5, 60, 222, 61), kNormal, WordWrap()),
    DropDown("comboBatteryType", In(kPage), Geometry(0, 206, 230, 44)),
    TimerCaption("lblPowerOffTimer", 120, 24),
    DropDown("comboPowerOffTimer", In(kPage), Geometry(0, 140, 230, 44)),
    TimerCaption("lblBatteryType", 183, 24),
    ScrollWidgetStep(),
};

// ---- The night mode.

constexpr Row Radio(const char* name, int y)
{
    return Make(Kind::PushRadioButton, name, InProxy(), Geometry(5, y, 230, 44),
        Declared(PixmapProperty("checkedImg", ":/Icons/i_RadioButton_sel.mif")),
        Declared(PixmapProperty("uncheckedImg", ":/Icons/i_RadioButton.mif")),
        Declared(PointProperty("markPosition", 11, 8)), Declared(PixmapProperty("normal", kToggle)),
        Declared(PixmapProperty("pressed", kTogglePressed)));
}
constexpr Row RadioCaption(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(47, 5, 173, 35), kBold, WordWrap(), PixelSize(16));
}

// The three radio buttons are siblings, so one exclusive group; the screen checks one.
constexpr std::array kSettingsNightModeScreenRows{
    Bar("bottomBar"),
    BackButton("bottomBar"),
    Strip("icon", 21, 46),
    Title("labelName_4", "icon", 44, 2, 181, 41),
    ScreenIcon("icon_2", "icon", 4, 4, 38, 38, ":/Icons/i_Night Mode.mif"),
    Radio("button_Auto", 72),
    RadioCaption("textBox", "button_Auto"),
    Radio("button_ON", 121),
    RadioCaption("textBox_2", "button_ON"),
    Radio("button_OFF", 170),
    RadioCaption("textBox_3", "button_OFF"),
};

// ---- The navigation.

// Keeps its room while the screen has not yet written its text.
constexpr Row ChoiceCaption(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf(kPage), MinimumSize(230, 30), kBold, WordWrap(), PixelSize(14));
}
constexpr Row Choice(const char* name) { return DropDown(name, BoxItemOf(kPage)); }

constexpr std::array kSettingsNavigationScreenRows{
    Bar("statusBar"),
    BackButton("statusBar"),
    Strip("icon", 21, 46),
    Title("labelName_5", "icon", 42, 2, 182, 42),
    ScreenIcon("icon_2", "icon", 4, 4, 38, 38, ":/Icons/i_Navigation.mif"),
    // Over the bar, which keypad navigation hides.
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 67, 240, 248)),
    Make(Kind::CvnScroll, "scrollArea", In("backing"), Geometry(0, 0, 240, 248),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, kPage, InProxy(), Geometry(0, 0, 233, 761)),
    Make(Kind::VBoxLayout, "verticalLayout", In(kPage), Spacing(1), ContentsMargins(1, 1, 2, 1)),
    ChoiceCaption("lblPrimCoordSys"),
    Choice("comboPrimCoordSys"),
    ChoiceCaption("lblPrimCoordZone"),
    Choice("comboPrimCoordZone"),
    ChoiceCaption("lblPrimCoordAccuracy"),
    Choice("comboPrimCoordAccuracy"),
    ChoiceCaption("lblPrimMapDatum"),
    Choice("comboPrimMapDatum"),
    ChoiceCaption("lblSecCoordSys"),
    Choice("comboSecCoordSys"),
    ChoiceCaption("lblSecCoordZone"),
    Choice("comboSecCoordZone"),
    ChoiceCaption("lblSecCoordAccuracy"),
    Choice("comboSecCoordAccuracy"),
    ChoiceCaption("lblSecMapDatum"),
    Choice("comboSecMapDatum"),
    ChoiceCaption("lblNorthRef"),
    Choice("comboNorthRef"),
    ChoiceCaption("lblAltimeterSrc"),
    Choice("comboAltimeterSrc"),
    ScrollWidgetStep(),
};

// ---- The memory.

// Pressed shows the focused face; there is no focused one. The geometry, where it has one, comes first.
template <typename... Lead>
constexpr Row MemoryButton(const char* name, Where where, Lead... lead)
{
    return Make(Kind::PushButton, name, where, lead..., NormalImage(kToggle), PressedImage(kToggleFocused),
        ShiftOnPress(1, 1));
}
constexpr Row MemoryButtonCaption(const char* name, const char* button, int y)
{
    return Make(Kind::TextBox, name, In(button), Geometry(8, y, 211, 41), kBold, kCentred, WordWrap(), PixelSize(14));
}
// The size table's fonts set no weight, only the antialiasing.
constexpr Row SizeCell(const char* name, int row, int column)
{
    return Make(Kind::TextBox, name, GridCellOf("layoutWidget_2", row, column), FontOf(FontId::Antialiased),
        PixelSize(14));
}

constexpr std::array kSettingsMemoryScreenRows{
    Strip("icon_2", 21, 46),
    Title("lblOffCourse_2", "icon_2", 41, 0, 182, 45, kLightDim, 18),
    ScreenIcon("icon", "icon_2", 4, 4, 38, 38, ":/Icons/i_Memory.mif"),
    Bar("statusBar"),
    BackButton("statusBar"),
    // Reaches over the top of the bar.
    Make(Kind::Widget, "layoutWidget", InProxy(), Geometry(5, 187, 232, 96)),
    Make(Kind::VBoxLayout, "verticalLayout", In("layoutWidget"), Spacing(0), ContentsMargins(0, 0, 0, 0)),
    MemoryButton("btnClearMemoryDevice", BoxItemOf("layoutWidget")),
    MemoryButtonCaption("lblClearMemoryDevice", "btnClearMemoryDevice", 1),
    MemoryButton("btnRestoreFactory", BoxItemOf("layoutWidget")),
    MemoryButtonCaption("lblRestoreFactory", "btnRestoreFactory", 2),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 68, 230, 115)),
    Make(Kind::Widget, "layoutWidget_2", In("backing"), Geometry(0, 0, 221, 111)),
    Make(Kind::GridLayout, "gridLayout", In("layoutWidget_2"), Spacing(6), ContentsMargins(0, 0, 0, 0)),
    SizeCell("textBox_3", 0, 0),
    SizeCell("textTotalSize", 0, 1),
    SizeCell("textBox", 1, 0),
    SizeCell("textMapSize", 1, 1),
    SizeCell("textBox_2", 2, 0),
    SizeCell("textApplicationSize", 2, 1),
    SizeCell("textBox_5", 3, 0),
    SizeCell("textUserSize", 3, 1),
    SizeCell("textBox_6", 4, 0),
    SizeCell("textAvailableSize", 4, 1),
    // The storage card's controls lie right of the screen: found and connected, never seen.
    Make(Kind::PushCheckBox, "cbUseSDCard", InProxy(), Geometry(240, 20, 230, 44), With(Op::Checked, 1),
        Declared(PixmapProperty("checkedImg", ":/Icons/i_Checkbox_sel.mif")),
        Declared(PixmapProperty("uncheckedImg", ":/Icons/i_Checkbox.mif")),
        Declared(PointProperty("markPosition", 16, 8)), Declared(BoolProperty("eventPropagation", false)),
        Declared(PixmapProperty("normal", kToggle)), Declared(PixmapProperty("pressed", kToggleFocused)),
        Declared(PointProperty("shiftOnPress", 1, 1))),
    Caption("lbluseSDCard", In("cbUseSDCard"), Geometry(50, 4, 171, 20), kBold),
    Caption("lblExternalStorage", In("cbUseSDCard"), Geometry(50, 19, 171, 20), kNormal),
    MemoryButton("btnClearMemorySD", InProxy(), Geometry(240, 0, 230, 44)),
    MemoryButtonCaption("lblClearMemorySD", "btnClearMemorySD", 1),
};
// Before any row: the page paints no background of its own.
constexpr TargetProperty kSettingsMemoryScreenProperties[] = {{"autoFillBackground", Value::Bool, 0}};

// ---- The language.

constexpr std::array kSettingsLanguageScreenRows{
    Bar("statusBar"),
    BackButton("statusBar"),
    // Reaches past the bar's right edge, clipped there.
    Make(Kind::PushButton, "btnNext", In("statusBar"), Geometry(186, 7, 60, 43), NormalImage(":/Buttons/b_Next.mif"),
        PressedImage(":/Buttons/b_Next_h.mif")),
    Strip("icon", 21, 33),
    Title("lblTitle", "icon", 43, -1, 157, 33),
    PageLabel("labelPage", "icon", 198, 2, 40, 29),
    ScreenIcon("icon_2", "icon", 4, 0, 41, 33, ":/Icons/i_Language.mif"),
    List("listLanguages", 54, 264),
    // Made last, over the top rows of the title area.
    Make(Kind::Icon, "iconTitleBar", InProxy(), Geometry(0, 0, 240, 28), Image(":/Bkgd/bkgd_TitleBar.mif")),
};

}  // namespace

const RowTable kSettingsScreenLayout{kSettingsScreenRows};
const RowTable kSettingsRouteOptionsScreenLayout{kSettingsRouteOptionsScreenRows, {}, kRouteOptionsRaised};
const RowTable kSettingsProductInfoScreenLayout{kSettingsProductInfoScreenRows, {}, kProductInfoRaised};
const RowTable kSettingsPowerScreenLayout{kSettingsPowerScreenRows};
const RowTable kSettingsNightModeScreenLayout{kSettingsNightModeScreenRows};
const RowTable kSettingsNavigationScreenLayout{kSettingsNavigationScreenRows};
const RowTable kSettingsMemoryScreenLayout{kSettingsMemoryScreenRows, kSettingsMemoryScreenProperties};
const RowTable kSettingsLanguageScreenLayout{kSettingsLanguageScreenRows};

}  // namespace cvnLayoutKestra
