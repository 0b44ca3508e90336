// The day picker of the tide and current station screens: the title strip, a month calendar on
// the backing and the bottom bar with Back, in the manner of the sun and moon screen.
#include "ToolLayouts.h"

#include "ScreenLayouts.h"

#include "Qt4Values.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);

constexpr TargetProperty kTideCurrCalendarScreenProperties[] = {
    {"palette", Value::Palette, int(PaletteId::TransparentScreen)},
};

constexpr std::array kTideCurrCalendarScreenRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(41, 2, 187, 41), Pal(PaletteId::White), kBold,
        Align(Qt::AlignCenter), WordWrap(), PixelSize(16)),
    Make(Kind::Icon, "icon_2", In("icon"), Geometry(4, 4, 38, 38), Image(":/Icons/i_Date & Time.mif")),
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif")),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 67, 240, 203)),
    // The month grid in the middle of the backing, the sun and moon screen's.
    SunMoonCalendarRow("Calendar", In("backing"), 16),
};

}  // namespace

const RowTable kTideCurrCalendarScreenLayout{kTideCurrCalendarScreenRows, kTideCurrCalendarScreenProperties};

}  // namespace cvnLayoutKestra
