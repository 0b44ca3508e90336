#include "cvnLayoutPictures.h"

#include "LayoutKestraRows.h"
#include "LayoutKestraTable.h"

#include <QFileInfo>
#include <QMargins>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace cvnLayoutPictures {

using namespace cvnLayoutKestra;

namespace {

// A widget without a size gets kFallback.
constexpr int kFallback = 16;
// The side of a compass's cardinal signs and marks: badges on its ring, not the compass's size.
constexpr int kCompassMark = 24;
// A strip compass sizes itself from its pictures (sun and moon row, bar, needle): the bar's height
// and a needle's share of the widget's width.
constexpr int kStripBarHeight = 40;
constexpr int kStripCardinal = 14;
constexpr int kNeedleWidthShare = 6;
// The needle's lift above the bar that the layouts set (at most this): the needle is that much
// longer, so that the instrument still reaches the bottom of its place.
constexpr int kStripNeedleLift = 16;
// A calendar's month buttons: keys in its title row, not the calendar's size.
constexpr int kMonthButtonWidth = 36;
constexpr int kMonthButtonHeight = 30;

// A slider's steps from empty to full (CvnHorizontalSlider: maximum 100 in steps of 20).
constexpr int kSliderSteps = 5;

bool Named(const char* property, const char* name)
{
    return property != nullptr && std::strcmp(property, name) == 0;
}

const Row* RowOf(const RowTable& table, const char* object);

// The parts of a compass rose and of a strip compass, by their property.
Part InstrumentPart(Kind kind, const char* p, const char* path)
{
    const bool needle =
        Named(p, "greenNeedle") || Named(p, "yellowNeedle") || Named(p, "redNeedle") || Named(p, "blueNeedle");
    if (kind == Kind::Compass)
        return needle ? Part::RoseNeedle : Named(p, "compassRing") ? Part::RoseRing : Part::Plain;
    if (needle)
        return path != nullptr && std::strstr(path, "RoadCompass_road") != nullptr ? Part::RoadNeedle : Part::StripNeedle;
    if (Named(p, "stripBkgd"))
        return Part::StripBar;
    if (Named(p, "roadBkgd"))
        return Part::StripGround;
    for (const char* cardinal : {"compassN", "compassE", "compassS", "compassW"}) {
        if (Named(p, cardinal))
            return Part::StripCardinal;
    }
    for (const char* badge : {"moonIcon", "sunIcon", "leftArrow", "rightArrow", "headArrow", "destArrow", "destIcon"}) {
        if (Named(p, badge))
            return Part::CompassMark;
    }
    return Part::Plain;
}

Part PartOf(const RowTable& table, const PictureUse& use)
{
    if (use.op != Op::PixmapProperty)
        return Part::Plain;
    const char* p = use.property;
    // The sky view's satellites are small marks placed on the sky, not the view's size.
    if (const Row* row = RowOf(table, use.object); row != nullptr && row->kind == Kind::SatelliteView)
        return Part::CompassMark;
    if (const Row* row = RowOf(table, use.object); row != nullptr && (row->kind == Kind::Compass || row->kind == Kind::StripCompass)) {
        const Part part = InstrumentPart(row->kind, p, use.path);
        if (part != Part::Plain || row->kind == Kind::StripCompass)
            return part;
    }
    if (Named(p, "imageTop"))
        return Part::PopupTop;
    if (Named(p, "imageFill"))
        return Part::PopupFill;
    if (Named(p, "imageBottom"))
        return Part::PopupBottom;
    if (Named(p, "imageBkgndBrush"))
        return Part::PopupBrush;
    for (const char* mark : {"signN", "signE", "signS", "signW", "IconBearing", "IconSun", "IconMoon"}) {
        if (Named(p, mark))
            return Part::CompassMark;
    }
    if (Named(p, "grad"))
        return Part::SliderBar;
    if (Named(p, "filler"))
        return Part::SliderCell;
    if (Named(p, "slider") || Named(p, "sliderFocus"))
        return Part::SliderKnob;
    if (Named(p, "plus"))
        return Part::SliderPlus;
    if (Named(p, "minus"))
        return Part::SliderMinus;
    if (Named(p, "arrowNormal") || Named(p, "arrowPressed"))
        return Part::DropDownArrow;
    if (p != nullptr && (std::strncmp(p, "prevMonth", 9) == 0 || std::strncmp(p, "nextMonth", 9) == 0))
        return Part::MonthButton;
    return Part::Plain;
}

// The size the widget draws the part at, from the widget's own size (w x h).
QSize PartSize(Part part, int w, int h, bool vertical)
{
    // A pop-up's panel is at most the screen's width; its header holds the title row, its
    // footer the buttons' lower edge.
    const int panel = std::min(w, 240);
    // Along and across the slider's run.
    const int along = vertical ? h : w;
    const int across = vertical ? w : h;
    const int button = std::clamp(across, 8, 32);
    const int bar = std::max(kSliderSteps, (along - 2 * button - 8) / kSliderSteps * kSliderSteps);
    const auto oriented = [vertical](int a, int b) { return vertical ? QSize(b, a) : QSize(a, b); };
    switch (part) {
    case Part::Plain: return QSize(w, h);
    case Part::PopupTop: return QSize(panel, 60);
    case Part::PopupFill: return QSize(panel, 8);
    case Part::PopupBottom: return QSize(panel, 40);
    case Part::PopupBrush: return QSize(8, 8);
    case Part::CompassMark: return QSize(kCompassMark, kCompassMark);
    // A rose's needle reaches across most of it; a strip compass's fills what is left below
    // the sun and moon row and the bar.
    case Part::RoseRing: return QSize(std::min(w, h), std::min(w, h));
    case Part::RoseNeedle: return QSize(std::max(8, w / kNeedleWidthShare), std::max(8, h * 3 / 4));
    case Part::StripNeedle:
        return QSize(std::max(8, w / kNeedleWidthShare), std::max(8, h - kCompassMark - kStripBarHeight + kStripNeedleLift));
    case Part::RoadNeedle: return QSize(w * 2 / 3, std::max(8, h - kStripBarHeight + kStripNeedleLift));
    case Part::StripBar: return QSize(w, kStripBarHeight);
    case Part::StripCardinal: return QSize(kStripCardinal, kStripCardinal);
    case Part::StripGround: return QSize(w, std::max(8, h - kStripBarHeight));
    case Part::SliderBar: return oriented(bar, std::max(4, across / 3));
    case Part::SliderCell: return oriented(bar / kSliderSteps, std::max(4, across / 3));
    case Part::SliderKnob: return oriented(std::max(6, button / 2), button);
    case Part::SliderPlus:
    case Part::SliderMinus: return QSize(button, button);
    case Part::MonthButton: return QSize(kMonthButtonWidth, kMonthButtonHeight);
    case Part::DropDownArrow: return QSize(std::max(8, h - 6), std::max(8, h - 6));
    }
    return QSize(w, h);
}

// The row of the object, null for none.
const Row* RowOf(const RowTable& table, const char* object)
{
    for (const Row& row : table.rows) {
        if (row.kind != Kind::Step && row.name != nullptr && object != nullptr && std::strcmp(row.name, object) == 0)
            return &row;
    }
    return nullptr;
}

// The upright slider of a row: its "is_horiz" property off, else taller than wide.
bool Upright(const RowTable& table, const char* object, int w, int h)
{
    if (const Row* row = RowOf(table, object)) {
        for (const Setting& s : row->settings) {
            if (s.op == Op::BoolProperty && Named(s.name, "is_horiz"))
                return s.a == 0;
        }
    }
    return h > w;
}

// A row's maximum size bounds what a layout manager gives it.
QSize Bounded(const RowTable& table, const char* object, QSize size)
{
    if (const Row* row = RowOf(table, object)) {
        for (const Setting& s : row->settings) {
            if (s.op == Op::MaximumSize)
                size = size.boundedTo(QSize(s.a, s.b));
        }
    }
    return size;
}

bool Same(const char* a, const char* b)
{
    return (a == nullptr && b == nullptr) || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}

// A box item without a geometry of its own gets its share of the box along the box's direction
// (the holder's size less the margins and spacings, by the number of items), not the holder's
// whole size.
QSize BoxShare(const RowTable& table, const char* object, QSize holder)
{
    const Row* item = RowOf(table, object);
    if (item == nullptr || item->where.place != Place::BoxItem)
        return holder;
    for (const Setting& s : item->settings) {
        if (s.op == Op::Geometry)
            return holder;
    }
    // The box: the one named, else the one made on the holder.
    const Row* box = nullptr;
    for (const Row& row : table.rows) {
        if (row.kind != Kind::HBoxLayout && row.kind != Kind::VBoxLayout)
            continue;
        if (item->where.layout ? Same(row.name, item->where.layout)
                               : row.where.place == Place::Child && Same(row.where.parent, item->where.parent))
            box = &row;
    }
    if (box == nullptr)
        return holder;
    int items = 0;
    for (const Row& row : table.rows) {
        if (row.kind != Kind::Step && row.where.place == Place::BoxItem && Same(row.where.parent, item->where.parent) &&
            Same(row.where.layout, item->where.layout))
            ++items;
    }
    int spacing = 0;
    QMargins margins;
    for (const Setting& s : box->settings) {
        if (s.op == Op::Spacing)
            spacing = s.a;
        else if (s.op == Op::Margin)
            margins = QMargins(s.a, s.a, s.a, s.a);
        else if (s.op == Op::ContentsMargins)
            margins = QMargins(s.a, s.b, s.c, s.d);
    }
    const QSize inner = holder.shrunkBy(margins);
    const int n = std::max(items, 1);
    if (box->kind == Kind::VBoxLayout)
        return QSize(inner.width(), (inner.height() - spacing * (n - 1)) / n);
    return QSize((inner.width() - spacing * (n - 1)) / n, inner.height());
}

// A box item without a geometry of its own: its size is only a guess at what the box gives it.
bool PlacedByBox(const RowTable& table, const char* object)
{
    const Row* item = RowOf(table, object);
    if (item == nullptr || item->where.place != Place::BoxItem)
        return false;
    for (const Setting& s : item->settings) {
        if (s.op == Op::Geometry)
            return false;
    }
    return true;
}

// The size a base name carries ("bkgd_Dashboard_Field_113x45_h"), else an empty size.
QSize NamedSize(const std::string& path)
{
    static const QRegularExpression sized(QStringLiteral("_(\\d{1,4})x(\\d{1,4})(_|$)"));
    const QRegularExpressionMatch match =
        sized.match(QFileInfo(QString::fromStdString(path)).completeBaseName());
    if (!match.hasMatch())
        return {};
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

// Pictures that no row names but that screens show: in place of a layout's picture (the lock
// knob while armed, the main menu's dashboard pages, the keyboards' key faces), at its size; or over the map (the map
// cursors, the field type icons), as icons of the size given. The program's code names the rest
// by their paths (menus, lists, the keyboards' own faces), each at a sibling's size or its own.
struct ScreenPicture {
    const char* path;
    const char* sizeOf;
    int side;
    // Not square: the height, the side being the width.
    int height = 0;
};
constexpr int kMapCursor = 21;
constexpr int kFieldTypeIcon = 38;
// The icons of list rows and of the one-touch functions' rows.
constexpr int kRowIcon = 38;
// A keyboard's key of its four-column grid (220 pixels wide, 27 high) and its page key.
constexpr int kGridKeyWidth = 55;
constexpr int kGridKeyHeight = 27;
constexpr int kPageKeyWidth = 109;
constexpr int kPageKeyHeight = 28;
// The extended characters' pop-up: a row over the keyboard, at most the screen's width.
constexpr int kKeypadPopupWidth = 240;
constexpr int kKeypadPopupHeight = 46;
const ScreenPicture kScreenPictures[] = {
    // The keyboards' own key faces, at a letter key's size (keys stretch their faces).
    {":/Buttons/b_KB_01_f.mif", ":/Buttons/b_KB_01.mif", 0},
    {":/Buttons/b_KB_Shift.mif", ":/Buttons/b_KB_01.mif", 0},
    {":/Buttons/b_KB_Shift_f.mif", ":/Buttons/b_KB_01.mif", 0},
    {":/Buttons/b_KB_Shift_h.mif", ":/Buttons/b_KB_01.mif", 0},
    {":/Buttons/b_KB_Space.mif", ":/Buttons/b_KB_01.mif", 0},
    {":/Buttons/b_KB_Space_f.mif", ":/Buttons/b_KB_01.mif", 0},
    {":/Buttons/b_KB_Space_h.mif", ":/Buttons/b_KB_01.mif", 0},
    {":/Buttons/b_KB_Presets.mif", ":/Buttons/b_KB_01.mif", 0},
    {":/Buttons/b_KB_Presets_f.mif", ":/Buttons/b_KB_01.mif", 0},
    {":/Buttons/b_KB_Presets_h.mif", ":/Buttons/b_KB_01.mif", 0},
    // The coordinate keyboard's faces at a grid-square key's size, and its two pictures.
    {":/Buttons/b_KB_BackSpace.mif", ":/Buttons/b_KB_02.mif", 0},
    {":/Buttons/b_KB_BackSpace_f.mif", ":/Buttons/b_KB_02.mif", 0},
    {":/Buttons/b_KB_BackSpace_h.mif", ":/Buttons/b_KB_02.mif", 0},
    {":/Buttons/b_KB_Arrow_Left_02.mif", ":/Buttons/b_KB_02.mif", 0},
    {":/Buttons/b_KB_Arrow_Left_02_f.mif", ":/Buttons/b_KB_02.mif", 0},
    {":/Buttons/b_KB_Arrow_Left_02_h.mif", ":/Buttons/b_KB_02.mif", 0},
    {":/Buttons/b_KB_Arrow_Right_02.mif", ":/Buttons/b_KB_02.mif", 0},
    {":/Buttons/b_KB_Arrow_Right_02_f.mif", ":/Buttons/b_KB_02.mif", 0},
    {":/Buttons/b_KB_Arrow_Right_02_h.mif", ":/Buttons/b_KB_02.mif", 0},
    {":/Bkgd/bkgd_KB_Rocker.mif", nullptr, 240, 115},
    {":/Bkgd/bkgd_Satellite_L.mif", nullptr, 240, 188},
    {":/Buttons/b_screenlock_btn_f.mif", ":/Buttons/b_screenlock_btn.mif", 0},
    {":/Icons/i_DashMenu_Profiles.mif", ":/Icons/i_DashMenu_Compass.mif", 0},
    {":/Icons/i_DashMenu_Barometer.mif", ":/Icons/i_DashMenu_Compass.mif", 0},
    {":/Icons/i_Cursor.mif", nullptr, kMapCursor},
    {":/Icons/i_CursorCross.mif", nullptr, kMapCursor},
    {":/Icons/i_CursorM.mif", nullptr, kMapCursor},
    // The field type list's row icons that no layout names.
    {":/Icons/i_Heading.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_CurrentSpeed.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Location.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Accuracy.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Bearing.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Course.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_DistanceToNext.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_TimeToNext.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_DistanceToEnd.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_TimeToEnd.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_ETA.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_VMG.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_DMG.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_XTE.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Odometer(Cumulative).mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Odometer(Trip-akaDistanceTraveled).mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_MaxSpeed.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_AverageSpeed.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_TimeTraveled.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_averageMovingSpeed.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_movingTime.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_stoptime.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_AverageSpeedOfAscent.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_AverageSpeedOfDescent.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_MaximumSpeedofAscent.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_MaximumSpeedofDescent.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_perimeterCalculation.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_time.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_date.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_SunriseTime.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_SunsetTime.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Timer-timeFromStartGoTo.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Satellite.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_AveragetimetoFind.mif", nullptr, kFieldTypeIcon},
    // The tools menu's and help topics' row icons that no layout names.
    {":/Icons/i_Profiles.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_assignlocation_Geocache.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Blue_Ribbon.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_WaypointProjection.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_FishHunt.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Sun_Moon.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Tides38.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Currents38.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_GeoFencing.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Alarms.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_Demo_Mode.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_GettingStarted.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_GlossaryOfTerms.mif", nullptr, kFieldTypeIcon},
    {":/Icons/i_GeocacheIcons.mif", nullptr, kFieldTypeIcon},
    // The option menus' icons, at a menu row's.
    {":/Icons/i_MenuIcon_ActiveSuspend.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_AddRoute.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_AddWaypoint.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_AlarmClockOFF.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_AlarmClockON.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Altimeter.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_ApplyToAllProfiles.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_AreaCalculation.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_AttachToGeocache.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_AttachToRoute.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_AttachToTrack.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_AttachToWaypoint.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Backlight.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Calibrate_Barometer_Altimeter.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Cancel.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_CancelRoute.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Compass.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_CreateGeocache.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_CurrentLocation.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Delete.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_DeleteAll.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_DeletePicture.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Desciption.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_DisableSBAS.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Edit Na Fields.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Edit.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_EditOfFields.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Favorites.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Favorites_Checked.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Geocache.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Go.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Hide.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Hints.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_LockKeypad.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Multi_Media.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Next.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_OFF.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_POI.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_PauseTrip.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_PlaySlideShow.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Prev.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_PreviewOnMap.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_PreviewRoute.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_RecentLogs.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Reset All.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Reset-TripOdometer.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_ResetLifeTimeCount.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_ResetOdometer.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_ResumeTrip.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Route_Options.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_SaveAsBackground.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_SearchByName.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_SetAccuratePosition.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Show.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Sort&Search.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_SortbyDistance.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_SortbyName.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_Stop&Save_Trip2.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_TurnList.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_View-Dashboard.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_ViewDetails.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_ViewNearbyCaches.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_ViewOnMap.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_ViewWaypoints.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_View_media_photo.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuIcon_View_media_video.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuItem_Export.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuItem_GeocacheSummary.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuItem_Import.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    {":/Icons/i_MenuItem_TakePicture.mif", ":/Icons/i_MenuIcon_Save.mif", 0},
    // The map preview's pane switches, beside its dashboard switch.
    {":/Icons/i_Map_Altimeter.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_Altimeter_h.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_Barometer.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_Barometer_h.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_Compass.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_Compass_h.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_DataFieldsOnly.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_DataFieldsOnly_h.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_Profiles.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_Profiles_h.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_RoadCompass.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_RoadCompass_h.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_Satellite.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_Satellite_h.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_StripCompass.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    {":/Icons/i_Map_StripCompass_h.mif", ":/Icons/i_Map_Dashboard.mif", 0},
    // The field notes' faces, beside the smiling one.
    {":/Icons/i_face_angry.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_approve.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_big smile.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_black eye.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_blush.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_clown.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_cool.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_dead.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_disapprove.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_eightball.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_evil.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_frown.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_kisses.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_question.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_shocked.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_shy.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_tongue.mif", ":/Icons/i_face_smile.mif", 0},
    {":/Icons/i_face_wink.mif", ":/Icons/i_face_smile.mif", 0},
    // The one-touch functions' and the address book's row icons.
    {":/Icons/i_function_ManOverboard.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_function_NavigationFields.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_function_RoadCompass.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_function_StripCompass.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_function_VideoCamera.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_function_ZoomIn.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_function_ZoomOut.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_function_altimeter.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_function_barometer.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_function_compass.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_function_dashboard.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_assignlocation_Address.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_assignlocation_Previous.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_assignlocation_Waypoints.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_assigntype_Location.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_assigntype_Search.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_media_ViewVideo.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    {":/Icons/i_media_photos.mif", ":/Icons/i_function_MarkWaypoint.mif", 0},
    // The voice recorder's and player's faces while recording or playing; the spin keys' up faces.
    {":/Buttons/b_media_pause.mif", ":/Buttons/b_media_record.mif", 0},
    {":/Buttons/b_media_pause_h.mif", ":/Buttons/b_media_record.mif", 0},
    {":/Buttons/b_media_pause_f.mif", ":/Buttons/b_media_record.mif", 0},
    {":/Buttons/b_media_record_f.mif", ":/Buttons/b_media_record.mif", 0},
    {":/Buttons/b_media_recordpause_h.mif", ":/Buttons/b_media_recordpause.mif", 0},
    {":/Buttons/b_KB_AdjustUp_off.mif", ":/Buttons/b_KB_AdjustDown_off.mif", 0},
    {":/Buttons/b_KB_AdjustUp_on.mif", ":/Buttons/b_KB_AdjustDown_on.mif", 0},
    // The map preview's bottom bar without its right-hand button, the coordinate editor's field (its focused
    // face's size) and the extended characters' pop-up.
    {":/Bkgd/bkgd_Map_Control_BottomLeftOnly2.mif", ":/Bkgd/bkgd_Map_Control_Bottom.mif", 0},
    {":/Bkgd/bkgd_KB_EntryField_01.mif", ":/Bkgd/bkgd_Dashboard_Field_113x45.mif", 0},
    {":/Bkgd/bkgd_KB_ExtendedCharacters.mif", nullptr, kKeypadPopupWidth, kKeypadPopupHeight},
    // The English keyboard's own key faces: its grid's corner, inner, shift and space keys and its page key.
    {":/Buttons/Keyboard_Kestra0/left_top.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/left_top_f.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/left_top_h.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/right_top.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/right_top_f.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/right_top_h.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/left_bottom.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/left_bottom_f.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/left_bottom_h.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/right_bottom.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/right_bottom_f.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/right_bottom_h.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/CenterKey.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/CenterKey_f.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/CenterKey_h.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/shift_key.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/shift_key_f.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/shift_key_h.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/space_key.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/space_key_f.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/space_key_h.mif", nullptr, kGridKeyWidth, kGridKeyHeight},
    {":/Buttons/Keyboard_Kestra0/KB_Selector.mif", nullptr, kPageKeyWidth, kPageKeyHeight},
    {":/Buttons/Keyboard_Kestra0/KB_selector_H.mif", nullptr, kPageKeyWidth, kPageKeyHeight},
    {":/Buttons/Keyboard_Kestra0/KB_selector_S.mif", nullptr, kPageKeyWidth, kPageKeyHeight},
    // Message boxes' and list rows' icons: the profiles, settings, file list, place search, trip summary,
    // awards and address book rows; the brightness and volume pop-up's off faces.
    {":/Icons/i_PopUpWarning.mif", ":/Icons/i_PopUpInfo.mif", 0},
    {":/Icons/i_Bookmarked.mif", ":/Icons/i_HasTrackables.mif", 0},
    {":/Icons/i_AveragetimetoFind25x21.mif", nullptr, 25, 21},
    {":/Icons/i_AlarmClock.png", ":/Icons/i_PopUpInfo.mif", 0},
    {":/Icons/i_Hike.mif", nullptr, kRowIcon},
    {":/Icons/i_Geocaching.mif", nullptr, kRowIcon},
    {":/Icons/i_wp_boat ramp.mif", nullptr, kRowIcon},
    {":/Icons/i_Pedestrian.mif", nullptr, kRowIcon},
    {":/Icons/i_Bike.mif", nullptr, kRowIcon},
    {":/Icons/i_Custom Profile.mif", nullptr, kRowIcon},
    {":/Icons/i_Assign Button Function.mif", nullptr, kRowIcon},
    {":/Icons/i_Background.mif", nullptr, kRowIcon},
    {":/Icons/i_Date & Time.mif", nullptr, kRowIcon},
    {":/Icons/i_Folder.mif", nullptr, kRowIcon},
    {":/Icons/i_File.mif", nullptr, kRowIcon},
    {":/Icons/i_SearchByName.mif", nullptr, kRowIcon},
    {":/Icons/i_travelagent.mif", nullptr, kRowIcon},
    {":/Icons/i_AAA.mif", nullptr, kRowIcon},
    {":/Icons/i_DistanceTravelled.mif", nullptr, kRowIcon},
    {":/Icons/i_TotalDescent.mif", nullptr, kRowIcon},
    {":/Icons/i_TotalAscent.mif", nullptr, kRowIcon},
    {":/Icons/i_TotalDescent_TotalAscent.mif", nullptr, kRowIcon},
    {":/Icons/i_LifeTimeFound.mif", nullptr, kRowIcon},
    {":/Icons/i_WP_Home.mif", nullptr, kRowIcon},
    {":/Icons/i_awardWaypoint_Dinosaurs1.mif", nullptr, kRowIcon},
    {":/Icons/i_awardWaypoint_sport.mif", nullptr, kRowIcon},
    {":/Icons/i_awardWaypoint_Insects1.mif", nullptr, kRowIcon},
    {":/Icons/i_awardWaypoint_Tree.mif", nullptr, kRowIcon},
    {":/Icons/i_brightness_gray.mif", ":/Icons/i_Brightness.mif", 0},
    {":/Icons/i_Mute.mif", ":/Icons/i_Volume.mif", 0},
};

// Pictures whose size the layouts imply but no single row gives: the panel face is the height
// that five of them in the waypoint details' column (181 pixels, spacing 6) and the sort column's
// filter button (minimum 230 x 31) take; the icon selector's button face is one of three to a
// row at its sample's minimum size, not the whole grid its sample fills alone. A drop-down's rows
// open 8 pixels in from its left edge (its popup offset): a row face as wide as the 230-pixel
// box would reach past the screen's right edge from the box at x 4; they end 8 in from its right.
struct FixedSize {
    const char* path;
    int width;
    int height;
};
const FixedSize kFixedSizes[] = {
    {":/Buttons/b_Panel_02.mif", 230, 31},
    {":/Buttons/b_Panel_02_h.mif", 230, 31},
    {":/Buttons/b_Panel_02_f.mif", 230, 31},
    {":/Buttons/b_Color_f.mif", 60, 62},
    {":/Buttons/b_DropDown_Item.mif", 214, 44},
    {":/Buttons/b_DropDown_Item_f.mif", 214, 44},
    {":/Buttons/b_DropDown_Item_h.mif", 214, 44},
};

// Pictures that no row names, drawn at a size of their own: the Japanese keyboard's candidate
// templates, one to five 44-pixel cells wide, which the keyboard sizes its candidates by.
const FixedSize kSizedScreenPictures[] = {
    {":/Buttons/Keyboard_Kestra0/kanji_list_button.png", 44, 27},
    {":/Buttons/Keyboard_Kestra0/kanji_list_button_h.png", 44, 27},
    {":/Buttons/Keyboard_Kestra0/kanji_list_double_button.png", 88, 27},
    {":/Buttons/Keyboard_Kestra0/kanji_list_double_button_h.png", 88, 27},
    {":/Buttons/Keyboard_Kestra0/kanji_list_triple_button.png", 132, 27},
    {":/Buttons/Keyboard_Kestra0/kanji_list_triple_button_h.png", 132, 27},
    {":/Buttons/Keyboard_Kestra0/kanji_list_quad_button.png", 176, 27},
    {":/Buttons/Keyboard_Kestra0/kanji_list_quad_button_h.png", 176, 27},
    {":/Buttons/Keyboard_Kestra0/kanji_list_fifth_button.png", 220, 27},
    {":/Buttons/Keyboard_Kestra0/kanji_list_fifth_button_h.png", 220, 27},
    // The key beside the candidates that opens the kanji matrix.
    {":/Buttons/Keyboard_Kestra0/b_KB_OpenKanjiList.mif", 25, 33},
    {":/Buttons/Keyboard_Kestra0/b_KB_OpenKanjiList_f.mif", 25, 33},
    {":/Buttons/Keyboard_Kestra0/b_KB_OpenKanjiList_h.mif", 25, 33},
};

}  // namespace

std::string BelowRoot(const char* path)
{
    if (path == nullptr || std::strncmp(path, ":/", 2) != 0)
        return {};
    const std::string rest = path + 2;
    if (rest.empty() || rest.size() > 255)
        return {};
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        const std::string part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return {};
        start = end + 1;
    }
    for (const char c : rest) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\')
            return {};
    }
    return rest;
}

bool Opaque(const Picture& picture)
{
    switch (picture.part) {
    case Part::PopupTop:
    case Part::PopupFill:
    case Part::PopupBottom:
    case Part::MonthButton:
    case Part::StripBar:
    case Part::StripGround: return true;
    case Part::Plain:
        return picture.path.rfind("Bkgd/", 0) == 0 || picture.path.rfind("Buttons/", 0) == 0 ||
               picture.path.rfind("Shell/", 0) == 0;
    default: return false;
    }
}

std::vector<Picture> CollectPictures()
{
    std::vector<Picture> pictures;
    std::map<std::string, std::size_t> known;
    for (const LayoutRecord& record : kLayouts) {
        if (record.table == nullptr)
            continue;
        const RowTable& table = *record.table;
        ForEachPicture(table, record.width, record.height, [&](const PictureUse& use) {
            const std::string path = BelowRoot(use.path);
            if (path.empty()) {
                if (use.path != nullptr && use.path[0] == ':')
                    std::fprintf(stderr, "cvnStandInPictures: %s: %s: not a resource path a set can hold\n",
                        record.baseName, use.path);
                return;
            }
            const bool shared = PlacedByBox(table, use.object);
            const auto seen = known.find(path);
            if (seen != known.end() && !(pictures[seen->second].shared && !shared))
                return;
            Picture picture;
            picture.path = path;
            picture.part = PartOf(table, use);
            picture.vertical = picture.part >= Part::SliderBar && Upright(table, use.object, use.width, use.height);
            QSize size(use.width, use.height);
            if (picture.part == Part::Plain || picture.part == Part::DropDownArrow)
                size = Bounded(table, use.object, BoxShare(table, use.object, size));
            if (size.width() < 1 || size.height() < 1)
                size = QSize(kFallback, kFallback);
            size = PartSize(picture.part, size.width(), size.height(), picture.vertical);
            const QSize named = NamedSize(path);
            if (named.width() >= 1 && named.height() >= 1)
                size = named;
            for (const FixedSize& fixed : kFixedSizes) {
                if (BelowRoot(fixed.path) == path)
                    size = QSize(fixed.width, fixed.height);
            }
            picture.size = size.boundedTo(QSize(kMaxSide, kMaxSide)).expandedTo(QSize(1, 1));
            picture.shared = shared;
            if (seen != known.end()) {
                // The guess gives way; the colour stays that of the first use.
                picture.index = pictures[seen->second].index;
                pictures[seen->second] = picture;
                return;
            }
            picture.index = int(pictures.size()) + 1;
            known[path] = pictures.size();
            pictures.push_back(picture);
        });
    }
    // Pictures that screens show in place of a layout's, at that picture's size.
    for (const ScreenPicture& extra : kScreenPictures) {
        const std::string path = BelowRoot(extra.path);
        if (path.empty() || known.count(path) != 0)
            continue;
        Picture picture;
        if (extra.sizeOf != nullptr) {
            const auto like = known.find(BelowRoot(extra.sizeOf));
            if (like == known.end())
                continue;
            picture = pictures[like->second];
        } else {
            picture.size = QSize(extra.side, extra.height != 0 ? extra.height : extra.side);
        }
        picture.path = path;
        picture.index = int(pictures.size()) + 1;
        known[path] = pictures.size();
        pictures.push_back(picture);
    }
    for (const FixedSize& extra : kSizedScreenPictures) {
        const std::string path = BelowRoot(extra.path);
        if (path.empty() || known.count(path) != 0)
            continue;
        Picture picture;
        picture.path = path;
        picture.size = QSize(extra.width, extra.height);
        picture.index = int(pictures.size()) + 1;
        known[path] = pictures.size();
        pictures.push_back(picture);
    }
    return pictures;
}

}  // namespace cvnLayoutPictures
