// The day picker of the tide and current station screens: the title strip, a month calendar on
// the backing and the bottom bar with Back, in the manner of the sun and moon screen.
#include "ToolLayouts.h"

#include "Qt4Values.h"
#include "cvnCalendarWidget.h"

#include <QColor>
#include <QPalette>
#include <QSizePolicy>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);

const QColor kClear(0, 0, 0, 0);
const QColor kBlack(0, 0, 0, 255);
const QColor kWhite(255, 255, 255, 255);

void SetRole(QPalette& palette, QPalette::ColorRole role, const QColor& active, const QColor& inactive,
    const QColor& disabled)
{
    palette.setBrush(QPalette::Active, role, QBrush(active));
    palette.setBrush(QPalette::Inactive, role, QBrush(inactive));
    palette.setBrush(QPalette::Disabled, role, QBrush(disabled));
}

void CalendarPalette(QWidget* widget)
{
    QPalette palette;
    SetRole(palette, QPalette::Text, kBlack, kBlack, QColor(141, 138, 125, 255));
    SetRole(palette, QPalette::Base, kClear, kClear, kClear);
    SetRole(palette, QPalette::Window, kClear, kClear, kClear);
    SetRole(palette, QPalette::Highlight, QColor(250, 170, 0, 255), QColor(170, 170, 255, 255),
        QColor(49, 106, 197, 255));
    SetRole(palette, QPalette::HighlightedText, kWhite, kWhite, kWhite);
    widget->setPalette(palette);
}

// Through the calendar's own setFont, which passes the font on to its month grid.
void CalendarFont(QWidget* widget)
{
    if (auto* calendar = qobject_cast<cvnCalendarWidget*>(widget))
        calendar->setFont(NamedFont(FontId::Bold));
}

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
    // The month grid in the middle of the backing, the sun and moon screen's size.
    Make(Kind::Calendar, "Calendar", In("backing"), Geometry(0, 16, 240, 171),
        Policy(QSizePolicy::Fixed, QSizePolicy::Fixed), MaximumSize(240, 191), Apply(&CalendarPalette),
        Apply(&CalendarFont), BoolProperty("dateEditEnabled", false),
        PixmapProperty("prevMonthNormal", ":/Buttons/b_KB_MoveLeft.mif"),
        PixmapProperty("prevMonthPressed", ":/Buttons/b_KB_MoveLeft_h.mif"),
        PixmapProperty("prevMonthFocused", ":/Buttons/b_KB_MoveLeft_f.mif"),
        PixmapProperty("prevMonthDisabled", ":/Buttons/b_KB_MoveLeft.mif"),
        PixmapProperty("nextMonthNormal", ":/Buttons/b_KB_MoveRight.mif"),
        PixmapProperty("nextMonthPressed", ":/Buttons/b_KB_MoveRight_h.mif"),
        PixmapProperty("nextMonthFocused", ":/Buttons/b_KB_MoveRight_f.mif"),
        PixmapProperty("nextMonthDisabled", ":/Buttons/b_KB_MoveRight.mif"), IntProperty("fontPixelSize", 11)),
};

}  // namespace

const RowTable kTideCurrCalendarScreenLayout{kTideCurrCalendarScreenRows, kTideCurrCalendarScreenProperties};

}  // namespace cvnLayoutKestra
