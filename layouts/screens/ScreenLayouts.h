// The layouts of the projection, text input, sun and moon, main menu, progress, lock, agreement,
// icon selector, HTML viewer, fishing-and-hunting, route simulation and start-up screens, each a
// row table read by the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

#include <QSizePolicy>

class QWidget;

namespace cvnLayoutKestra {

extern const RowTable kWptCreateFromProjectionScreenLayout;
extern const RowTable kTextInputScreenLayout;
extern const RowTable kSunMoonScreenLayout;

extern const RowTable kMainMenuScreenLayout;
extern const RowTable kProgressScreenLayout;
extern const RowTable kLockScreenLayout;
extern const RowTable kEULAScreenLayout;

extern const RowTable kIconSelectorScreenLayout;
extern const RowTable kHTMLViewerScreenLayout;
extern const RowTable kFishHuntScreenLayout;
extern const RowTable kRouteSimulationMenuScreenLayout;
extern const RowTable kStartupScreenLayout;

extern const RowTable kImageFlickingScreenLayout;

// The sun and moon screen's month calendar, which the tide and current day picker shows as well:
// its palette, its bold font and the month-step pictures, y pixels down its parent.
void SunMoonCalendarPalette(QWidget* widget);
void SunMoonCalendarFont(QWidget* widget);
constexpr Row SunMoonCalendarRow(const char* name, Where where, int y)
{
    using namespace rows;
    return Make(Kind::Calendar, name, where, Geometry(0, y, 240, 171), Policy(QSizePolicy::Fixed, QSizePolicy::Fixed),
        MaximumSize(240, 191), Apply(&SunMoonCalendarPalette), Apply(&SunMoonCalendarFont),
        BoolProperty("dateEditEnabled", false), PixmapProperty("prevMonthNormal", ":/Buttons/b_KB_MoveLeft.mif"),
        PixmapProperty("prevMonthPressed", ":/Buttons/b_KB_MoveLeft_h.mif"),
        PixmapProperty("prevMonthFocused", ":/Buttons/b_KB_MoveLeft_f.mif"),
        PixmapProperty("prevMonthDisabled", ":/Buttons/b_KB_MoveLeft.mif"),
        PixmapProperty("nextMonthNormal", ":/Buttons/b_KB_MoveRight.mif"),
        PixmapProperty("nextMonthPressed", ":/Buttons/b_KB_MoveRight_h.mif"),
        PixmapProperty("nextMonthFocused", ":/Buttons/b_KB_MoveRight_f.mif"),
        PixmapProperty("nextMonthDisabled", ":/Buttons/b_KB_MoveRight.mif"), IntProperty("fontPixelSize", 11));
}

}  // namespace cvnLayoutKestra
