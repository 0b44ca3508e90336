// The profile pages: units, tracks, sensors, map options and alarms.
#include "ToolLayouts.h"

#include "CvnTextBox.h"
#include "Qt4Values.h"

#include <QFont>
#include <QFrame>
#include <QSize>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kButtonFont = FontOf(FontId::Antialiased);
constexpr int kUnbounded = 16777215;
constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
constexpr const char* kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";
constexpr const char* kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";

// Bold and nothing else: the combo box sizes its own text.
void ComboFont(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    widget->setFont(font);
}

// Points, not pixels: the note under the sensors is the one text box sized so.
void SpeedThreshFont(QWidget* widget)
{
    QFont font;
    font.setPointSize(11);
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    font.setStyleStrategy(QFont::PreferAntialias);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
    else
        widget->setFont(font);
}

// Alarm captions grow in whole lines.
void CaptionIncrement(QWidget* widget) { widget->setSizeIncrement(QSize(0, 30)); }

// Every profile combo box alike; the normal picture fixes its size, so a table geometry keeps
// only its position.
template <typename... Before>
constexpr Row Combo(const char* name, Where where, int arrowX, Before... before)
{
    return Make(Kind::ComboBox, name, where, before..., Apply(&ComboFont), IntProperty("fontPixelSize", 14),
        PixmapProperty("normal", kToggle), PixmapProperty("focused", kToggleFocused),
        PixmapProperty("pressed", kTogglePressed), PixmapProperty("arrowNormal", ":/Icons/i_DropDown_Arrow.mif"),
        PixmapProperty("arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif"), PointProperty("arrowOrigin", arrowX, 3),
        PixmapProperty("itemNormal", ":/Buttons/b_DropDown_Item.mif"),
        PixmapProperty("itemFocused", ":/Buttons/b_DropDown_Item_f.mif"),
        PixmapProperty("itemPressed", ":/Buttons/b_DropDown_Item_h.mif"), IntProperty("textMargin", 16),
        BoolProperty("eventPropagation", true));
}

// ---- The frame the five pages share.

constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}

constexpr Row BackButton(int x = 0, int w = 60, int h = 43)
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(x, 7, w, h), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif"));
}

constexpr Row ApplyToAllButton()
{
    return Make(Kind::PushButton, "btnApplyToAll", In("statusBar"), Geometry(60, 7, 176, 43),
        NormalImage(":/Buttons/b_BottomButton.mif"), PressedImage(":/Buttons/b_BottomButton_h.mif"),
        FocusedImage(":/Buttons/b_BottomButton_f.mif"));
}

constexpr Row ApplyToAllLabel(bool wrap = false)
{
    return Make(Kind::TextBox, "lblApplyToAll", In("btnApplyToAll"), Geometry(8, 6, 161, 31), kBold,
        Pal(PaletteId::WhiteButtonText), kCentred, With(Op::WordWrap, wrap ? 1 : 0), PixelSize(13));
}

constexpr Row MenuButton(const char* name, const char* parent, int y = 7)
{
    return Make(Kind::PushButton, name, In(parent), Geometry(180, y, 60, 43), NormalImage(":/Icons/i_ToolBar_Menu.mif"),
        PressedImage(":/Icons/i_ToolBar_Menu_h.mif"), kButtonFont);
}

constexpr Row TitleStrip(const char* name)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif"));
}

constexpr Row Title(const char* name, const char* strip, int x, int y, int w, int h, PaletteId palette, bool wrap)
{
    return Make(Kind::TextBox, name, In(strip), Geometry(x, y, w, h), kBold, Pal(palette), kCentred,
        With(Op::WordWrap, wrap ? 1 : 0), PixelSize(16));
}

constexpr Row PageIcon(const char* name, const char* strip, int x, int y, const char* path)
{
    return Make(Kind::Icon, name, In(strip), Geometry(x, y, 38, 38), Image(path));
}

constexpr Row Label(const char* name, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, InProxy(), Geometry(x, y, w, h), kBold, PixelSize(14));
}

// The backing's scroll area with its column, which it takes over last.
constexpr Row PageScroll(bool frameless)
{
    return frameless
        ? Make(Kind::CvnScroll, "scrollArea", In("backing"), Geometry(0, 0, 240, 248), With(Op::FrameShape, QFrame::NoFrame),
              With(Op::FrameShadow, QFrame::Plain), With(Op::LineWidth, 0),
              With(Op::ScrollBarPolicies, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1))
        : Make(Kind::CvnScroll, "scrollArea", In("backing"), Geometry(0, 0, 240, 248),
              With(Op::ScrollBarPolicies, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1));
}

constexpr Row FixedContents(int w, int h)
{
    return Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, 0, w, h),
        Policy(QSizePolicy::Fixed, QSizePolicy::Fixed), MinimumSize(w, h));
}

constexpr Row HandOverContents()
{
    return Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents"));
}

// The backing reaches into the status bar's rows: the bar goes on top so its buttons take taps.
constexpr std::array<const char*, 1> kStatusBarOnTop{"statusBar"};

// ---- Units.

constexpr Row UnitsCaption(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf("scrollAreaWidgetContents"), kBold, MinimumSize(215, 16), PixelSize(14));
}

constexpr Row UnitsCombo(const char* name) { return Combo(name, BoxItemOf("scrollAreaWidgetContents"), 180); }

constexpr std::array kUnitsRows{
    StatusBar(),
    BackButton(),
    ApplyToAllButton(),
    ApplyToAllLabel(),
    // Lies over the right end of the apply-to-all button.
    MenuButton("btnContextMenu", "statusBar"),
    TitleStrip("iconTitle"),
    Title("lblMapOptions_2", "iconTitle", 42, 2, 182, 41, PaletteId::Scale, true),
    PageIcon("icon", "iconTitle", 4, 4, ":/Icons/i_Units.mif"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 67, 240, 248)),
    PageScroll(false),
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, 0, 233, 373)),
    Make(Kind::VBoxLayout, "verticalLayout", In("scrollAreaWidgetContents"), Spacing(1), ContentsMargins(1, 1, 2, 1)),
    UnitsCaption("lblDistance"),
    UnitsCombo("comboDistance"),
    UnitsCaption("lblSpeed"),
    UnitsCombo("comboSpeed"),
    UnitsCaption("lblElevation"),
    UnitsCombo("comboElevation"),
    UnitsCaption("lblAreaUnits"),
    UnitsCombo("comboAreaUnits"),
    UnitsCaption("lblCurrency"),
    UnitsCombo("comboCurrency"),
    UnitsCaption("lblSelectValue"),
    Make(Kind::PushButton, "btnCurrencyValue", BoxItemOf("scrollAreaWidgetContents"), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused), FontOf(FontId::PointSize1),
        Policy(QSizePolicy::Preferred, QSizePolicy::Fixed), MinimumSize(230, 44), MaximumSize(kUnbounded, kUnbounded)),
    Make(Kind::TextBox, "txtCurrencyValue", In("btnCurrencyValue"), Geometry(10, 12, 210, 20), kBold, AutoFill(false),
        Align(Qt::AlignLeft | Qt::AlignVCenter), IntProperty("margin", 0), IntProperty("indent", 6),
        With(Op::Ellipsis, 1), With(Op::EditBox, 0), PixelSize(18)),
    HandOverContents(),
};

// ---- Tracks.

constexpr std::array kTracksRows{
    StatusBar(),
    BackButton(),
    // Outside its parent's area: never seen, never touched, yet the one the menu key finds.
    MenuButton("btnContextMenu", "btnBack"),
    ApplyToAllButton(),
    ApplyToAllLabel(),
    MenuButton("btnContextMenu_2", "statusBar", 6),
    TitleStrip("icon"),
    Title("lblMapOptions_2", "icon", 42, 2, 190, 41, PaletteId::Scale, true),
    PageIcon("icon_2", "icon", 4, 3, ":/Icons/i_Tracks.mif"),
    Combo("comboLogMode", InProxy(), 180, Geometry(5, 97, 230, 44)),
    Combo("comboLogModeDetail", InProxy(), 180, Geometry(5, 147, 230, 44)),
    Label("lblLogMode", 10, 77, 191, 16),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 70, 230, 248)),
};

constexpr std::array<const char*, 6> kTracksRaised{
    "backing", "statusBar", "icon", "comboLogMode", "comboLogModeDetail", "lblLogMode"};

// ---- Sensors.

constexpr std::array kSensorsRows{
    StatusBar(),
    BackButton(),
    ApplyToAllButton(),
    ApplyToAllLabel(),
    TitleStrip("iconTitle"),
    Title("lblProfileName", "iconTitle", 42, 12, 190, 20, PaletteId::White, false),
    PageIcon("icon", "iconTitle", 4, 4, ":/Icons/i_Sensors.mif"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 70, 230, 240)),
    Combo("comboCompass", InProxy(), 180, Geometry(5, 90, 230, 44)),
    Combo("comboBarometer", InProxy(), 180, Geometry(5, 150, 230, 44)),
    Label("lblCompass", 10, 77, 191, 16),
    Label("lblBarometer", 10, 134, 191, 16),
    // Ends on the first row of the combo box below it.
    Make(Kind::TextBox, "lblSpeedThresh", InProxy(), Geometry(10, 200, 221, 51), Apply(&SpeedThreshFont), WordWrap()),
    Combo("comboSpeedThresh", InProxy(), 180, Geometry(5, 250, 230, 44)),
};

// ---- Map options.

constexpr Row MapCaption(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf("layoutWidget"), MinimumSize(230, 30), MaximumSize(230, 30), kBold,
        WordWrap(), PixelSize(14));
}

constexpr Row MapCombo(const char* name) { return Combo(name, BoxItemOf("layoutWidget"), 185); }

constexpr std::array kMapOptionsRows{
    StatusBar(),
    BackButton(),
    // The way to the marine-chart page, shown by the screen only with marine charts; placed as
    // the other pages' apply-to-all button, its right end under the menu button.
    Make(Kind::PushButton, "btnNavionicsChartOptions", In("statusBar"), Geometry(60, 7, 176, 43),
        NormalImage(":/Buttons/b_BottomButton.mif"), PressedImage(":/Buttons/b_BottomButton_h.mif"),
        FocusedImage(":/Buttons/b_BottomButton_f.mif")),
    Make(Kind::TextBox, "lblNavionicsChartOptions", In("btnNavionicsChartOptions"), Geometry(8, 6, 104, 31), kBold,
        Pal(PaletteId::WhiteButtonText), kCentred, WordWrap(), PixelSize(13)),
    MenuButton("btnContextMenu", "statusBar"),
    TitleStrip("iconTitle"),
    PageIcon("icon", "iconTitle", 2, 4, ":/Icons/i_Maps.mif"),
    Title("lblMapOptions_2", "iconTitle", 40, 3, 196, 41, PaletteId::Scale, true),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 70, 240, 248)),
    PageScroll(true),
    FixedContents(230, 1189),
    Make(Kind::Widget, "layoutWidget", In("scrollAreaWidgetContents"), Geometry(1, 0, 232, 1189)),
    Make(Kind::VBoxLayout, "verticalLayout", In("layoutWidget"), Spacing(1), ContentsMargins(0, 0, 0, 0)),
    MapCaption("lblOrientation"),
    MapCombo("comboOrientation"),
    MapCaption("lblMapFields"),
    MapCombo("comboMapFields"),
    MapCaption("lblQuickInfo"),
    MapCombo("comboQuickInfo"),
    MapCaption("lblPosDestLine"),
    MapCombo("comboPosDestLine"),
    MapCaption("lblOriginDestLine"),
    MapCombo("comboOriginDestLine"),
    MapCaption("lblShowTracks"),
    MapCombo("comboShowTracks"),
    MapCaption("lblMapDetail"),
    MapCombo("comboMapDetail"),
    MapCaption("lblTopoLines"),
    MapCombo("comboTopoLines"),
    MapCaption("lblShadedRelief"),
    MapCombo("comboShadedRelief"),
    // Two choosers under one caption, the filter first.
    MapCaption("lblGeocaches"),
    MapCombo("comboGeocachesFilter"),
    MapCombo("comboGeocaches"),
    MapCaption("lbWaypoints"),
    MapCombo("comboWaypoints"),
    MapCaption("lbPOI"),
    MapCombo("comboPOI"),
    MapCaption("lbCurLocIcon"),
    MapCombo("comboCurLocIcon"),
    MapCaption("lbAutoZoom"),
    MapCombo("comboAutoZoom"),
    MapCaption("lbMapDrawMode"),
    MapCombo("comboMapDrawMode"),
    HandOverContents(),
};

// ---- Alarms.

constexpr Row AlarmCaption(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf("layoutWidget"), MinimumSize(0, 30), Apply(&CaptionIncrement), kBold,
        With(Op::ScaledContents, 1), WordWrap(), IntProperty("margin", 0), PixelSize(14));
}

constexpr Row AlarmCombo(const char* name) { return Combo(name, BoxItemOf("layoutWidget"), 180); }

constexpr std::array kAlarmsRows{
    StatusBar(),
    // A narrow strip that ends where the apply-to-all button begins.
    BackButton(40, 20, 41),
    ApplyToAllButton(),
    ApplyToAllLabel(true),
    MenuButton("btnContextMenu", "statusBar"),
    TitleStrip("iconTitleBar"),
    Title("lblMapOptions_2", "iconTitleBar", 42, 2, 185, 40, PaletteId::Scale, true),
    PageIcon("icon", "iconTitleBar", 4, 4, ":/Icons/i_Alarms.mif"),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 70, 240, 248)),
    PageScroll(true),
    FixedContents(230, 820),
    Make(Kind::Widget, "layoutWidget", In("scrollAreaWidgetContents"), Geometry(0, 0, 232, 816)),
    Make(Kind::VBoxLayout, "verticalLayout", In("layoutWidget"), Spacing(0), ContentsMargins(0, 0, 0, 0)),
    AlarmCaption("lblOffCourse"),
    AlarmCombo("comboOffCourse"),
    AlarmCaption("lblArrival"),
    AlarmCombo("comboArrival"),
    AlarmCaption("lblArrivalDistance"),
    AlarmCombo("comboArrivalDistance"),
    AlarmCaption("lblWaypointProximity"),
    AlarmCombo("comboWaypointProximity"),
    AlarmCaption("lblGeocacheProximity"),
    AlarmCombo("comboGeocacheProximity"),
    AlarmCaption("lblPlaceProximity"),
    AlarmCombo("comboPlaceProximity"),
    AlarmCaption("lblGPSFixAcquired"),
    AlarmCombo("comboGPSFixAcquired"),
    AlarmCaption("lblGPSFixLost"),
    AlarmCombo("comboGPSFixLost"),
    AlarmCaption("lblAnchor"),
    AlarmCombo("comboAnchor"),
    AlarmCaption("lblAlarmTone"),
    AlarmCombo("comboAlarmTone"),
    AlarmCaption("lblAlarmVolume"),
    AlarmCombo("comboAlarmVolume"),
    HandOverContents(),
};

}  // namespace

const RowTable kProfileEditUnitsScreenLayout{kUnitsRows, {}, kStatusBarOnTop};
const RowTable kProfileEditTracksScreenLayout{kTracksRows, {}, kTracksRaised};
const RowTable kProfileEditSensorsScreenLayout{kSensorsRows, {}, kStatusBarOnTop};
const RowTable kProfileEditMapOptionsScreenLayout{kMapOptionsRows, {}, kStatusBarOnTop};
const RowTable kProfileEditAlarmsScreenLayout{kAlarmsRows, {}, kStatusBarOnTop};

}  // namespace cvnLayoutKestra
