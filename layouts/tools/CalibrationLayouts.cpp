// The barometer and compass calibration screens of the sensor settings: a title strip, the
// bottom bar with Back, and on a backing the reference values with their unit choosers, or the
// compass picture with the calibration's state animated below it.
#include "ToolLayouts.h"

#include "Qt4Values.h"

#include <QComboBox>
#include <QFont>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kRightAligned = Align(Qt::AlignRight | Qt::AlignVCenter);

// Bold and nothing else: the chooser keeps the style's antialiasing.
void UnitsFont(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    widget->setFont(font);
}

constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}

constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif"));
}

constexpr Row TitleStrip()
{
    return Make(Kind::Icon, "iconTitleBar", InProxy(), Geometry(0, 21, 240, 46),
        Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif"));
}

constexpr Row Title()
{
    return Make(Kind::TextBox, "labelName", In("iconTitleBar"), Geometry(42, 2, 185, 41), kBold,
        Pal(PaletteId::White), kCentred, WordWrap(), PixelSize(16));
}

constexpr Row TitleIcon(const char* path)
{
    return Make(Kind::Icon, "icon", In("iconTitleBar"), Geometry(4, 4, 38, 38), Image(path));
}

// ---- The barometer.

constexpr Row Caption(const char* name, int y)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(6, y, 226, 21), Pal(PaletteId::Dark), kBold,
        PixelSize(12));
}

// The field's frame; the value box inside takes the taps.
constexpr Row ValueFrame(const char* name, int y)
{
    return Make(Kind::Icon, name, In("backing"), Geometry(5, y, 113, 45), Image(":/Bkgd/bkgd_Dashboard_Field_113x45.mif"));
}

constexpr Row ValueBox(const char* name, const char* frame)
{
    return Make(Kind::TextBox, name, In(frame), Geometry(2, 2, 106, 38), kBold, AutoFill(false), kRightAligned,
        IntProperty("margin", 3), PixelSize(18), With(Op::Ellipsis, 0), With(Op::EditBox, 0), With(Op::Clickable, 1));
}

constexpr Row UnitsCombo(const char* name, int y)
{
    return Make(Kind::ComboBox, name, In("backing"), Geometry(121, y, 117, 44), MinimumSize(117, 44),
        MaximumSize(117, 44), Apply(&UnitsFont), IntProperty("sizeAdjustPolicy", QComboBox::AdjustToContents),
        IntProperty("fontPixelSize", 12), PixmapProperty("normal", ":/Buttons/b_KB_OK&Cancel.mif"),
        PixmapProperty("focused", ":/Buttons/b_KB_OK&Cancel_f.mif"),
        PixmapProperty("pressed", ":/Buttons/b_KB_OK&Cancel_h.mif"),
        PixmapProperty("arrowNormal", ":/Icons/i_DropDown_Arrow.mif"),
        PixmapProperty("arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif"), PointProperty("arrowOrigin", 73, 3),
        PixmapProperty("itemNormal", ":/Buttons/b_DropDown_Item_small.mif"),
        PixmapProperty("itemFocused", ":/Buttons/b_DropDown_Item_small_f.mif"),
        PixmapProperty("itemPressed", ":/Buttons/b_DropDown_Item_small_h.mif"));
}

constexpr Row ComboMargins(const char* name)
{
    return Make(Kind::Step, nullptr, On(name), IntProperty("textMargin", 10), IntProperty("popupTextMargin", 5),
        BoolProperty("eventPropagation", true));
}

constexpr std::array kBarometerCalibScreenRows{
    TitleStrip(),
    Title(),
    TitleIcon(":/Icons/i_Calibrate Barometer Altimeter.mif"),
    StatusBar(),
    BackButton(),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 69, 240, 200)),
    Caption("lblSeeLevelPress", 4),
    ValueFrame("iconSeeLevelPress", 25),
    ValueBox("txtSeeLevelPress", "iconSeeLevelPress"),
    UnitsCombo("cbPressureUnits", 25),
    ComboMargins("cbPressureUnits"),
    Caption("lblCurrentElev", 72),
    ValueFrame("iconCurrentElev", 93),
    ValueBox("txtCurrentElev", "iconCurrentElev"),
    UnitsCombo("cbCurrentElev", 93),
    ComboMargins("cbCurrentElev"),
    Caption("lblCurBarAlt", 142),
    Make(Kind::TextBox, "txtCurBarAlt", In("backing"), Geometry(6, 163, 226, 30), kBold, kRightAligned,
        IntProperty("margin", 3), PixelSize(20), With(Op::Ellipsis, 1)),
};

// ---- The compass.

// The calibration's states as the title bar shows them, in turn.
constexpr const char* kCompassFrames[] = {
    ":/Icons/i_compass_toolbar_red.mif",
    ":/Icons/i_compass_toolbar_yellow.mif",
    ":/Icons/i_compass_toolbar_green.mif",
};

constexpr std::array kCompassCalibrateScreenRows{
    TitleStrip(),
    Title(),
    TitleIcon(":/Icons/i_Compass.mif"),
    StatusBar(),
    BackButton(),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 69, 240, 200)),
    Make(Kind::TextBox, "lblInstructions", In("backing"), Geometry(6, 2, 228, 50), kBold, Pal(PaletteId::Dark),
        kCentred, WordWrap(), PixelSize(12)),
    Make(Kind::Icon, "icon_4", In("backing"), Geometry(70, 52, 100, 100), Image(":/Icons/i_Compass_red.mif")),
    // Below the compass, the size of its pictures.
    Make(Kind::AnimationCtrl, "AnimationCtrl", In("backing"), Geometry(111, 154, 17, 20), Images(kCompassFrames)),
    Make(Kind::TextBox, "lblStatus", In("backing"), Geometry(6, 176, 228, 22), kBold, Pal(PaletteId::Dark), kCentred,
        WordWrap(), PixelSize(12)),
};

}  // namespace

const RowTable kBarometerCalibScreenLayout{kBarometerCalibScreenRows};
const RowTable kCompassCalibrateScreenLayout{kCompassCalibrateScreenRows};

}  // namespace cvnLayoutKestra
