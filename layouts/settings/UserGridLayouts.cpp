// The user grid, user datum and time zone screens.
#include "SettingsLayouts.h"

#include "Qt4Values.h"
#include "SettingsDropDown.h"
#include "cvnCoordEntryWidget.h"

#include <QFont>
#include <QSizePolicy>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;
using settings::DropDown;

constexpr Setting kLight = Pal(PaletteId::White);
constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kLeft = Align(Qt::AlignLeft | Qt::AlignVCenter);
constexpr Setting kNoHorizontalBar = Declared(IntProperty("horizontalScrollBarPolicy", Qt::ScrollBarAlwaysOff));
constexpr Setting kResizable = With(Op::WidgetResizable, 1);
constexpr Setting kPoint16 = FontOf(FontId::PointSize16);
constexpr Setting kNumeric = With(Op::CoordType, cvnCoordEntryWidget::NUMERIC_COORD);
constexpr Setting kNoSubType = With(Op::CoordSubType, cvnCoordEntryWidget::NOT_USED);

constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
constexpr const char* kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
constexpr const char* kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";

// The entries' own fonts: point sizes on a fresh font, through the entry's setFont.
void SetEntryFont(QWidget* widget, const QFont& font)
{
    if (auto* entry = qobject_cast<cvnCoordEntryWidget*>(widget))
        entry->setFont(font);
}
void Point14(QWidget* widget)
{
    QFont font;
    font.setPointSize(14);
    SetEntryFont(widget, font);
}
void NormalPoint16(QWidget* widget)
{
    QFont font;
    font.setPointSize(16);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Normal));
    SetEntryFont(widget, font);
}

constexpr Row BottomBar(int y)
{
    return Make(Kind::Icon, "bottomBar", InProxy(), Geometry(0, y, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("bottomBar"), Geometry(0, 7, 60, 43),
        NormalImage(":/Buttons/b_Back.mif"), PressedImage(":/Buttons/b_Back_h.mif"));
}
constexpr Row TitleArea(int height, const char* image)
{
    return Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, height), Image(image));
}
constexpr Row Title(const char* name, int y, int height)
{
    return Make(Kind::TextBox, name, In("icon"), Geometry(0, y, 240, height), kLight, kBold, kCentred, WordWrap(),
        PixelSize(16));
}
constexpr Row Backing()
{
    return Make(Kind::Backing, "backing", InProxy(), Geometry(0, 56, 240, 264));
}

// ---- The user grid.

constexpr const char* kPage = "scrollAreaWidgetContents";

constexpr Row RowLabel(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf(kPage), MinimumSize(0, 30), kBold, WordWrap(),
        Declared(IntProperty("margin", 5)),
        PixelSize(14));
}
constexpr Row CoordHolder(const char* name)
{
    return Make(Kind::Icon, name, BoxItemOf(kPage), MinimumSize(230, 44));
}
constexpr Row Hemisphere(const char* name, const char* holder)
{
    return Make(Kind::PushButton, name, In(holder), Geometry(178, 0, 49, 44), MinimumSize(49, 44),
        NormalImage(":/Buttons/b_KB_02.mif"), PressedImage(":/Buttons/b_KB_02_h.mif"),
        FocusedImage(":/Buttons/b_KB_02_f.mif"));
}
constexpr const char* kDialogButton = ":/Buttons/b_PopUp_Dialog_Button.mif";
constexpr const char* kDialogButtonPressed = ":/Buttons/b_PopUp_Dialog_Button_h.mif";
constexpr Row ValueButton(const char* name, const char* holder)
{
    return Make(Kind::PushButton, name, In(holder), Geometry(2, 0, 175, 44),
        Policy(QSizePolicy::Expanding, QSizePolicy::Fixed), MinimumSize(175, 44), NormalImage(kDialogButton),
        PressedImage(kDialogButtonPressed), FocusedImage(kDialogButtonPressed));
}
// Three of the six value buttons also have a maximum size.
constexpr Row BoundedValueButton(const char* name, const char* holder)
{
    return Make(Kind::PushButton, name, In(holder), Geometry(2, 0, 175, 44),
        Policy(QSizePolicy::Expanding, QSizePolicy::Fixed), MinimumSize(175, 44), MaximumSize(175, 44),
        NormalImage(kDialogButton), PressedImage(kDialogButtonPressed), FocusedImage(kDialogButtonPressed));
}
// Disabled and made last, so it lies over both buttons and lets their presses through.
constexpr Row CoordEntry(const char* name, const char* holder, Setting font = kPoint16)
{
    return Make(Kind::CoordEntry, name, In(holder), With(Op::Enabled, 0), Geometry(2, 2, 226, 40),
        MinimumSize(226, 40), MaximumSize(226, 40), kNoSubType, Declared(BoolProperty("readOnly", false)), font);
}
constexpr Row NumericButton(const char* name)
{
    return Make(Kind::PushButton, name, BoxItemOf(kPage), NormalImage(kToggle), PressedImage(kTogglePressed),
        FocusedImage(kToggleFocused));
}
constexpr Row NumericEntry(const char* name, const char* button)
{
    return Make(Kind::CoordEntry, name, In(button), Geometry(5, 5, 220, 35), kNumeric, Apply(&Point14));
}
constexpr Row Buddy(const char* label, const char* buddy)
{
    return Make(Kind::Step, nullptr, On(label), rows::Buddy(buddy));
}

constexpr std::array kSettingsUserGridScreenRows{
    BottomBar(270),
    BackButton(),
    TitleArea(33, ":/Bkgd/bkgd_TitleAreaIndicator.mif"),
    Title("labelName", 0, 32),
    Backing(),
    Make(Kind::CvnScroll, "scrollArea", In("backing"), Geometry(0, 0, 240, 262), kNoHorizontalBar, kResizable,
        Align(Qt::AlignCenter)),
    Make(Kind::Widget, kPage, InProxy(), Geometry(0, -306, 240, 900), MinimumSize(240, 0)),
    // Qt 4's margin first, then the contents margins that replace it.
    Make(Kind::VBoxLayout, "verticalLayout", In(kPage), Spacing(1), Margin(11), ContentsMargins(0, 3, 3, 3)),
    RowLabel("lblUserGrid"),
    DropDown("comboUserGrid", BoxItemOf(kPage)),
    RowLabel("lblSubUserGrid"),
    DropDown("comboSubUserGrid", BoxItemOf(kPage)),
    RowLabel("lblCoordOrigin"),
    CoordHolder("iconCoordOrigin_Lat"),
    Hemisphere("btnCoordOrigin_Lat_NS", "iconCoordOrigin_Lat"),
    ValueButton("btnCoordOrigin_Lat", "iconCoordOrigin_Lat"),
    CoordEntry("coordOrigin", "iconCoordOrigin_Lat"),
    CoordHolder("iconCoordOrigin_Lon"),
    Hemisphere("btnCoordOrigin_Lon_WE", "iconCoordOrigin_Lon"),
    ValueButton("btnCoordOrigin_Lon", "iconCoordOrigin_Lon"),
    CoordEntry("coordOrigin_2", "iconCoordOrigin_Lon", Apply(&NormalPoint16)),
    RowLabel("lblCoordPoint1"),
    CoordHolder("iconCoordPoint1_Lat"),
    Hemisphere("btnCoordPoint1_Lat_NS", "iconCoordPoint1_Lat"),
    BoundedValueButton("btnCoordPoint1_Lat", "iconCoordPoint1_Lat"),
    CoordEntry("coordPoint1", "iconCoordPoint1_Lat"),
    CoordHolder("iconCoordPoint1_Lon"),
    Hemisphere("btnCoordPoint1_Lon_WE", "iconCoordPoint1_Lon"),
    BoundedValueButton("btnCoordPoint1_Lon", "iconCoordPoint1_Lon"),
    CoordEntry("coordPoint1_2", "iconCoordPoint1_Lon"),
    RowLabel("lblCoordPoint2"),
    CoordHolder("iconCoordPoint2_Lat"),
    Hemisphere("btnCoordPoint2_Lat_NS", "iconCoordPoint2_Lat"),
    BoundedValueButton("btnCoordPoint2_Lat", "iconCoordPoint2_Lat"),
    CoordEntry("coordPoint2", "iconCoordPoint2_Lat"),
    CoordHolder("iconCoordPoint2_Lon"),
    Hemisphere("btnCoordPoint2_Lon_WE", "iconCoordPoint2_Lon"),
    ValueButton("btnCoordPoint2_Lon", "iconCoordPoint2_Lon"),
    CoordEntry("coordPoint2_2", "iconCoordPoint2_Lon"),
    RowLabel("lblAzimuthCntrLine"),
    NumericButton("btnAzimuthCntrLine"),
    Make(Kind::CoordEntry, "ceAzimuthCntrLine", In("btnAzimuthCntrLine"), Geometry(5, 5, 220, 35), kNumeric,
        kNoSubType, Apply(&Point14)),
    RowLabel("lblScaleFactor"),
    NumericButton("btnScaleFactor"),
    NumericEntry("ceScaleFactor", "btnScaleFactor"),
    RowLabel("lblUnitConv"),
    NumericButton("btnUnitConv"),
    NumericEntry("ceUnitConv", "btnUnitConv"),
    RowLabel("lblFalseNorth"),
    NumericButton("btnFalseNorth"),
    NumericEntry("ceFalseNorth", "btnFalseNorth"),
    RowLabel("lblFalseEast"),
    NumericButton("btnFalseEast"),
    NumericEntry("ceFalseEast", "btnFalseEast"),
    // The page goes into the viewport, below the proxy's other children.
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget(kPage)),
    Buddy("lblUserGrid", "comboUserGrid"),
    Buddy("lblSubUserGrid", "comboSubUserGrid"),
    Buddy("lblAzimuthCntrLine", "ceAzimuthCntrLine"),
    Buddy("lblScaleFactor", "ceScaleFactor"),
    Buddy("lblUnitConv", "ceUnitConv"),
    Buddy("lblFalseNorth", "ceFalseNorth"),
    Buddy("lblFalseEast", "ceFalseEast"),
};

// ---- The user datum.

constexpr Row Caption(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf(kPage), MinimumSize(0, 30), kBold, WordWrap(), PixelSize(14),
        With(Op::Ellipsis, 0));
}
constexpr Row ParameterEntry(const char* name, const char* button, bool first = false)
{
    // Only the first says editable; all start so.
    return first ? Make(Kind::CoordEntry, name, In(button), Geometry(5, 5, 215, 35), MinimumSize(0, 20), kNumeric,
                       Declared(BoolProperty("readOnly", false)), kPoint16)
                 : Make(Kind::CoordEntry, name, In(button), Geometry(5, 5, 215, 35), MinimumSize(0, 20), kNumeric,
                       kPoint16);
}

constexpr std::array kSettingsUserDatumScreenRows{
    TitleArea(33, ":/Bkgd/bkgd_TitleAreaIndicator.mif"),
    Title("labelName", 0, 30),
    BottomBar(270),
    BackButton(),
    // Over the bottom bar, which keypad navigation hides.
    Backing(),
    Make(Kind::CvnScroll, "scrollArea", In("backing"), Geometry(0, 0, 240, 262), kNoHorizontalBar, kResizable),
    Make(Kind::Widget, kPage, InProxy(), Geometry(0, 0, 230, 703)),
    Make(Kind::VBoxLayout, "verticalLayout", In(kPage), Spacing(2), Margin(11), ContentsMargins(0, 0, 0, 3)),
    Caption("lblUserDatumParameters"),
    NumericButton("btnUserDatumDeltaA"),
    ParameterEntry("userDatumDeltaA", "btnUserDatumDeltaA", true),
    Caption("lblUserDatumParameters_2"),
    NumericButton("btnUserDatumDeltaF"),
    ParameterEntry("userDatumDeltaF", "btnUserDatumDeltaF"),
    Caption("lblUserDatumParameters_3"),
    NumericButton("btnUserDatumDeltaX"),
    ParameterEntry("userDatumDeltaX", "btnUserDatumDeltaX"),
    Caption("lblUserDatumParameters_4"),
    NumericButton("btnUserDatumDeltaY"),
    ParameterEntry("userDatumDeltaY", "btnUserDatumDeltaY"),
    Caption("lblUserDatumParameters_5"),
    NumericButton("btnUserDatumDeltaZ"),
    ParameterEntry("userDatumDeltaZ", "btnUserDatumDeltaZ"),
    Caption("lblUserDatumParameters_6"),
    NumericButton("btnUserDatumRotX"),
    ParameterEntry("userDatumRotX", "btnUserDatumRotX"),
    // The captions' numbers do not follow the display order.
    Caption("lblUserDatumParameters_9"),
    NumericButton("btnUserDatumRotY"),
    ParameterEntry("userDatumRotY", "btnUserDatumRotY"),
    Caption("lblUserDatumParameters_7"),
    NumericButton("btnUserDatumRotZ"),
    ParameterEntry("userDatumRotZ", "btnUserDatumRotZ"),
    Caption("lblUserDatumParameters_8"),
    NumericButton("btnUserDatumScaleF"),
    ParameterEntry("userDatumScaleF", "btnUserDatumScaleF"),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget(kPage)),
};

// ---- The time zone.

constexpr Row StatusText(const char* name, int x, int w)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(x, 6, w, 25), kCentred);
}

constexpr std::array kSettingsTimeZoneScreenRows{
    BottomBar(190),
    BackButton(),
    DropDown("comboTimeZone", InProxy(), Geometry(5, 74, 230, 44)),
    TitleArea(46, ":/Bkgd/bkgd_TitleAreaIndicator_big.mif"),
    Title("labelName_4", 3, 41),
    // Checked until the screen sets the stored state.
    Make(Kind::PushCheckBox, "chkDaylightSavings", InProxy(), Geometry(5, 127, 230, 44), With(Op::Checked, 1),
        Declared(PixmapProperty("checkedImg", ":/Icons/i_Checkbox_sel.mif")),
        Declared(PixmapProperty("uncheckedImg", ":/Icons/i_Checkbox.mif")),
        Declared(PointProperty("markPosition", 20, 8)),
        Declared(BoolProperty("eventPropagation", true)), Declared(PixmapProperty("normal", kToggle)),
        Declared(PixmapProperty("pressed", kTogglePressed))),
    Make(Kind::TextBox, "lblDaylightSavings", In("chkDaylightSavings"), Geometry(52, 6, 167, 31), kBold, kLeft,
        PixelSize(14)),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 284, 240, 36)),
    // The zone shift reads left to right whatever the language.
    Make(Kind::TextBox, "lblTimeZoneShift", In("backing"), Geometry(190, 6, 46, 25),
        Declared(IntProperty("layoutDirection", Qt::LeftToRight)), kCentred),
    StatusText("lblTime", 99, 89),
    StatusText("lblDate", 0, 97),
};

}  // namespace

const RowTable kSettingsUserGridScreenLayout{kSettingsUserGridScreenRows};
const RowTable kSettingsUserDatumScreenLayout{kSettingsUserDatumScreenRows};
const RowTable kSettingsTimeZoneScreenLayout{kSettingsTimeZoneScreenRows};

}  // namespace cvnLayoutKestra
