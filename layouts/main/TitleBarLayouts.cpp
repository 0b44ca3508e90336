// The title bar and the position averaging pop-up.
#include "MainLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kLeftCentred = Align(Qt::AlignLeft | Qt::AlignVCenter);

// ---- The title bar.

// Statuses 1 to 6.
constexpr const char* kBatteryImages[] = {
    ":/Icons/i_Battery_00.mif",
    ":/Icons/i_Battery_01.mif",
    ":/Icons/i_Battery_02.mif",
    ":/Icons/i_Battery_03.mif",
    ":/Icons/i_Battery_04.mif",
    ":/Icons/i_Battery_05.mif",
};
// Statuses 1 to 12: off, simulation, then the signal bars without and with WAAS; no signal
// and a weak one (3 and 4, 8 and 9) look alike.
constexpr const char* kGpsImages[] = {
    ":/Icons/i_GPS_off.mif",
    ":/Icons/i_SimulationMode.mif",
    ":/Icons/i_SignalStrength_0.mif",
    ":/Icons/i_SignalStrength_0.mif",
    ":/Icons/i_SignalStrength_2.mif",
    ":/Icons/i_SignalStrength_3.mif",
    ":/Icons/i_SignalStrength_4.mif",
    ":/Icons/i_SignalStrength_W_0.mif",
    ":/Icons/i_SignalStrength_W_0.mif",
    ":/Icons/i_SignalStrength_W_2.mif",
    ":/Icons/i_SignalStrength_W_3.mif",
    ":/Icons/i_SignalStrength_W_4.mif",
};
// Statuses 1 to 3: not, partly and fully calibrated.
constexpr const char* kCompassImages[] = {
    ":/Icons/i_compass_toolbar_red.mif",
    ":/Icons/i_compass_toolbar_yellow.mif",
    ":/Icons/i_compass_toolbar_green.mif",
};

constexpr std::array kTescaTitleBarRows{
    Make(Kind::Icon, "cvnIcon", InProxy(), Geometry(0, 0, 240, 28), Image(":/Bkgd/bkgd_TitleBar.mif")),
    Make(Kind::TextBox, "txtTime", In("cvnIcon"), Geometry(81, 0, 91, 21), Pal(PaletteId::White), kBold, kCentred,
        PixelSize(16)),
    Make(Kind::StatusIndicator, "statusBattery", In("cvnIcon"), Geometry(5, 4, 27, 13), Images(kBatteryImages)),
    Make(Kind::StatusIndicator, "statusGPS", In("cvnIcon"), Geometry(206, 3, 29, 14), Images(kGpsImages)),
    Make(Kind::Icon, "iconBacklight", In("cvnIcon"), Geometry(35, 0, 16, 20), Image(":/Icons/i_backlight_toolbar.mif")),
    Make(Kind::Icon, "iconTracking", In("cvnIcon"), Geometry(180, 0, 16, 20), Image(":/Icons/i_tracking_toolbar.mif")),
    Make(Kind::StatusIndicator, "statusCompassCalibration", In("cvnIcon"), Geometry(57, 0, 17, 20),
        Images(kCompassImages)),
};

// ---- The position averaging pop-up.

constexpr const char* kRadarImages[] = {
    ":/Icons/i_radarPing.mif",
    ":/Icons/i_radarPing2.mif",
    ":/Icons/i_radarPing3.mif",
    ":/Icons/i_radarPing4.mif",
    ":/Icons/i_radarPing5.mif",
};

constexpr Setting kFixedWidth = Policy(QSizePolicy::Fixed, QSizePolicy::Preferred);
constexpr Setting kNoMinimum = MinimumSize(0, 0);
constexpr Setting kLabelMinimum = MinimumSize(73, 0);
constexpr Setting kPx14 = PixelSize(14);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
constexpr Setting kNoWordWrap = With(Op::WordWrap, 0);

// Headings: white, bold, centred.
constexpr Row Title(const char* name, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, In("CalcPosScreenPopup"), Geometry(x, y, w, h), Pal(PaletteId::White), kBold,
        kCentred, kPx14);
}

// Body text of a fixed width: black, normal weight, left; then the row's own settings.
template <typename... After>
constexpr Row Body(const char* name, int x, int y, int w, int h, Setting minimum, After... after)
{
    return Make(Kind::TextBox, name, In("CalcPosScreenPopup"), Geometry(x, y, w, h), kFixedWidth, minimum,
        Pal(PaletteId::Dark), Font(kQt4Normal), kLeftCentred, kPx14, after...);
}

constexpr Row PlainBox(const char* name, int x, int y)
{
    return Make(Kind::TextBox, name, In("CalcPosScreenPopup"), Geometry(x, y, 44, 20), kPx14);
}

constexpr TargetProperty kCalcPosScreenProperties[] = {
    {"wordIndent", Value::Int, 3},
};

constexpr std::array kCalcPosScreenRows{
    Make(Kind::Popup, "CalcPosScreenPopup", InProxy(), Geometry(0, 0, 240, 320), FontOf(FontId::Arial),
        PixmapProperty("imageTop", ":/Bkgd/bkgd_ContextualMenu_Top.mif"),
        PixmapProperty("imageFill", ":/Bkgd/bkgd_ContextualMenu_Middle.mif"),
        PixmapProperty("imageBottom", ":/Bkgd/bkgd_ContextualMenu_Bottom.mif"),
        PixmapProperty("imageBkgndBrush", ":/Bkgd/shadow_brush.mif"), IntProperty("clientAreaHeight", 160)),
    Title("txtTitle", 60, 41, 142, 22),
    Make(Kind::TextBox, "txtTitle_2", In("CalcPosScreenPopup"), Geometry(22, 82, 201, 22), Pal(PaletteId::Dark),
        Font(kQt4Normal), kLeftCentred, kPx14),
    Body("txtWait", 22, 103, 91, 22, kLabelMinimum),
    Body("txtTime", 109, 103, 31, 22, kNoMinimum, Content("")),
    Body("txtTimeUnit", 140, 103, 31, 22, kNoMinimum),
    Make(Kind::PushButton, "btnClose", In("CalcPosScreenPopup"), Geometry(191, 47, 27, 27),
        NormalImage(":/Buttons/b_ContextualMenu_Close.mif"), PressedImage(":/Buttons/b_ContextualMenu_Close_h.mif")),
    Title("txtTitle_3", 58, 57, 142, 17),
    Make(Kind::PushButton, "btnDone", In("CalcPosScreenPopup"), Geometry(80, 226, 86, 43),
        NormalImage(":/Buttons/b_PopUp_Dialog_OK.mif"), PressedImage(":/Buttons/b_PopUp_Dialog_OK_f.mif"),
        FocusedImage(":/Buttons/b_PopUp_Dialog_OK_h.mif")),
    // On its button, so that it moves with it.
    Make(Kind::TextBox, "txtLabelDone", In("btnDone"), Geometry(0, 5, 86, 32), kFixedWidth, kNoMinimum,
        Pal(PaletteId::Dark), kBold, kCentred, WordWrap(), PixelSize(12)),
    Body("txtAccuracyLabel", 22, 124, 141, 22, kLabelMinimum),
    Body("txtAccuracy", 160, 124, 31, 22, kNoMinimum, Content("")),
    Make(Kind::AnimationCtrl, "pAnimationCtrl", In("CalcPosScreenPopup"), Geometry(174, 166, 50, 50),
        Images(kRadarImages), IntProperty("interval", 200)),
    Make(Kind::Icon, "infoIcon", In("CalcPosScreenPopup"), Geometry(20, 47, 32, 32), Image(":/Icons/i_PopUpInfo.mif")),
    Make(Kind::TextBox, "commentBox", In("CalcPosScreenPopup"), Geometry(22, 225, 199, 44)),
    Body("coordTypeHeader", 22, 145, 73, 22, kNoMinimum, kEllipsis),
    Body("coordType", 94, 145, 129, 22, kNoMinimum, kEllipsis, Content("")),
    PlainBox("txtFieldName2", 22, 186),
    PlainBox("txtFieldName3", 22, 206),
    Make(Kind::TextBox, "txtData3", In("CalcPosScreenPopup"), Geometry(68, 206, 106, 20), kBold, kLeftCentred,
        kNoWordWrap, kPx14),
    PlainBox("txtFieldName1", 22, 166),
    Make(Kind::TextBox, "txtData1", In("CalcPosScreenPopup"), Geometry(68, 166, 106, 20), kBold, kLeftCentred, kPx14),
    Make(Kind::TextBox, "txtData2", In("CalcPosScreenPopup"), Geometry(68, 186, 106, 20), kBold, kLeftCentred,
        kNoWordWrap, kPx14),
};

}  // namespace

const RowTable kTescaTitleBarLayout{kTescaTitleBarRows};
const RowTable kCalcPosScreenLayout{kCalcPosScreenRows, kCalcPosScreenProperties};

}  // namespace cvnLayoutKestra
