#include "CTideCurrTableBase.h"

#include "CDateTimeSettingsImp.h"
#include "CSunMoonCalculator.h"
#include "CSunMoonProvider.h"
#include "CalendarDays.h"
#include "IUnitFormatter.h"
#include "cvnGpsTime.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kMinutesPerDay = 1440.0;
constexpr double kMetresPerSecondPerKnot = 0.5144444444444445;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr int kPhaseRounding = 22;  // half of the 45 degrees of one phase name
constexpr int kPhaseStep = 45;
constexpr int kLastPhaseName = 7;

const char kContext[] = "TideCurrTableData";

QString Translate(const char* text)
{
    return QCoreApplication::translate(kContext, text);
}

QString Blank()
{
    return QStringLiteral(" ");
}

cvnGPSTime_t CalendarDate(const cvnHost::SystemTime& time)
{
    cvnGPSTime_t date;
    date.year = static_cast<int16_t>(time.year);
    date.month = static_cast<uint8_t>(time.month);
    date.day = static_cast<uint8_t>(time.day);
    return date;
}

// Rows less than a minute apart keep no order among each other; whole minutes keep the sort
// a strict ordering.
void SortByMinute(std::span<TideCurrRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const TideCurrRow& a, const TideCurrRow& b) {
        return std::floor(a.time) < std::floor(b.time);
    });
}

bool InDay(double time)
{
    return time >= 0.0 && time < kMinutesPerDay;
}

// The formatter's zone offset alone (manual hours or automatic minutes): its conversion of a
// fixed time with both daylight-saving shifts taken out for the call.
int ZoneOffsetMinutes(IUnitFormatter& formatter)
{
    const int32_t hours = formatter.daylightSavingManual;
    const int32_t minutes = formatter.daylightSavingAuto;
    formatter.daylightSavingManual = 0;
    formatter.daylightSavingAuto = 0;
    cvnHost::SystemTime utc;
    utc.year = 2000;
    utc.month = 6;
    utc.day = 15;
    utc.hour = 12;
    cvnHost::SystemTime local = utc;
    formatter.UtcToLocal(local, utc);
    formatter.daylightSavingManual = hours;
    formatter.daylightSavingAuto = minutes;
    const int64_t days = cvnDaysFromCivil(local.year, local.month, local.day) - cvnDaysFromCivil(utc.year, utc.month, utc.day);
    return static_cast<int>(days * 1440 + (local.hour - utc.hour) * 60 + (local.minute - utc.minute));
}

}  // namespace

CTideCurrTableBase::CTideCurrTableBase(int daySize, int lastStoredIndex)
    : m_daySize(std::clamp(daySize, 1, kMaxDaySize)),
      m_lastStoredIndex(std::clamp(lastStoredIndex, -1, kDayCount - 1)),
      m_sunMoon(std::make_unique<CSunMoonProvider>()),
      m_formatter(GetUnitFormatter())
{
}

CTideCurrTableBase::~CTideCurrTableBase() = default;

QString CTideCurrTableBase::GetDateText(const SystemTime& date)
{
    static const QString months[] = {Translate("Jan"), Translate("Feb"), Translate("Mar"), Translate("Apr"),
                                     Translate("May"), Translate("Jun"), Translate("Jul"), Translate("Aug"),
                                     Translate("Sep"), Translate("Oct"), Translate("Nov"), Translate("Dec")};
    static const QString weekdays[] = {Translate("Sun"), Translate("Mon"), Translate("Tue"), Translate("Wed"),
                                       Translate("Thu"), Translate("Fri"), Translate("Sat")};
    const int month = std::clamp(static_cast<int>(date.month) - 1, 0, 11);
    const int weekday = std::min(static_cast<int>(date.dayOfWeek), 6);
    return QStringLiteral("%1 %2 %3, %4").arg(months[month]).arg(date.day).arg(date.year).arg(weekdays[weekday]);
}

QString CTideCurrTableBase::MoonPhaseName(double value)
{
    static const QString names[] = {Translate("New"),  Translate("Waxing Crescent"), Translate("First Quater"),
                                    Translate("Waxing Gibbous"), Translate("Full"),   Translate("Waning Gibbous"),
                                    Translate("Third Quater"),   Translate("Waning Crescent")};
    const double index = std::isfinite(value) ? std::trunc(value) : 0.0;
    return names[static_cast<int>(std::clamp(index, 0.0, static_cast<double>(kLastPhaseName)))];
}

void CTideCurrTableBase::AppendSunMoonRows(const SystemTime& date, std::vector<TideCurrRow>& rows)
{
    const double time = date.hour * 100.0 + date.minute + date.second / 60.0;
    CSunMoonCalculator calculator;
    int16_t phase = 0;
    calculator.DayEvents(m_station.longitude * kRadiansPerDegree, m_station.latitude * kRadiansPerDegree,
                         CalendarDate(date), time, phase);
    const double phaseIndex = (phase + kPhaseRounding) / kPhaseStep;
    const auto add = [&rows](int32_t type, double fraction, double value) {
        TideCurrRow row;
        row.type = type;
        row.value = value;
        row.time = fraction * kMinutesPerDay;
        rows.push_back(row);
    };
    add(TideCurrRow::kSunrise, calculator.sunrise, 0.0);
    add(TideCurrRow::kSunset, calculator.sunset, 0.0);
    add(TideCurrRow::kMoonrise, calculator.moonrise, phaseIndex);
    add(TideCurrRow::kMoonset, calculator.moonset, phaseIndex);
}

int CTideCurrTableBase::ComputeDay(std::span<TideCurrRow> rows, const SystemTime& date)
{
    if (!HasEvents())
        return 0;
    std::vector<TideCurrRow> day;
    CollectEvents(date, day);
    AppendSunMoonRows(date, day);
    for (TideCurrRow& row : day) {
        // A time that is not a number cannot be sorted: it goes with the rows past the day.
        if (!std::isfinite(row.time))
            row.time = kMinutesPerDay;
        if (row.time >= kMinutesPerDay)
            row.type = TideCurrRow::kEmpty;
        row.day = date.day;
    }
    SortByMinute(day);
    // The day's rows past its size are dropped: a block never holds more.
    const size_t kept = std::min({day.size(), rows.size(), static_cast<size_t>(m_daySize)});
    std::copy_n(day.begin(), kept, rows.begin());
    const size_t size = std::min(rows.size(), static_cast<size_t>(m_daySize));
    for (size_t i = kept; i < size; ++i) {
        rows[i] = TideCurrRow();
        rows[i].day = date.day;
    }
    return static_cast<int>(kept);
}

bool CTideCurrTableBase::SetStation(const ns_PlaceSearch::ISearchableMapObject_Ptr& station)
{
    m_object = station;
    m_station = TideCurrentStationInfo();
    ITideStationLink* link = GetTideStationLink();
    if (station == nullptr || link == nullptr || !link->GetStationInfo(station, m_station))
        m_station = TideCurrentStationInfo();
    double position[3] = {m_station.longitude, m_station.latitude, 0.0};
    m_sunMoon->SetPosition(position);
    return HasEvents();
}

QString CTideCurrTableBase::GetStationName() const
{
    return m_station.name;
}

void CTideCurrTableBase::GetSunMoonData(SystemTime* record)
{
    m_sunMoon->GetDate(record);
}

void CTideCurrTableBase::GetDayDate(SystemTime& out, int dayOffset)
{
    out = SystemTime();
    out.year = m_date.year;
    out.month = m_date.month;
    out.day = m_date.day;
    if (m_formatter != nullptr)
        m_formatter->AddToTime(out, dayOffset, 0, 0);
    else
        AddDaysToSystemTime(out, dayOffset);
}

int CTideCurrTableBase::SetDate(const SystemTime& date)
{
    m_date = date;
    SystemTime utc = date;
    if (m_formatter != nullptr)
        m_formatter->LocalToUtc(date, utc);
    m_sunMoon->SetDate(utc);
    // Without event data no block is computed: the kept rows are already shifted, and must
    // not move again.
    if (!HasEvents())
        return 0;
    for (int i = 0; i < kDayCount; ++i) {
        SystemTime day;
        GetDayDate(day, i + kFirstDayOffset);
        ComputeDay(std::span<TideCurrRow>(m_blocks[i].data(), static_cast<size_t>(m_daySize)), day);
    }
    return ShiftToStationTime();
}

int CTideCurrTableBase::ShiftToStationTime()
{
    int totalMinutes = 0;
    int dstMinutes = 0;
    if (LookupTimeZoneAt(m_station.latitude, m_station.longitude, totalMinutes, dstMinutes, &m_date) == 0)
        return 0;
    const int given = m_formatter != nullptr ? ZoneOffsetMinutes(*m_formatter) : 0;
    const double shift = static_cast<double>(given) + totalMinutes - dstMinutes;
    if (shift == 0.0)
        return 1;

    // Each row goes to the block of the date it falls on; rows that leave the 16 days are not
    // shown, as no block dates them.
    std::array<std::vector<TideCurrRow>, kDayCount> days;
    for (int b = 0; b < kDayCount; ++b) {
        for (int r = 0; r < m_daySize; ++r) {
            TideCurrRow row = m_blocks[b][r];
            if (row.type == TideCurrRow::kEmpty)
                continue;
            row.time += shift;
            const double moved = std::floor(row.time / kMinutesPerDay);
            row.time -= moved * kMinutesPerDay;
            const double target = b + moved;
            if (target < 0.0 || target >= kDayCount || !InDay(row.time))
                continue;
            days[static_cast<size_t>(target)].push_back(row);
        }
    }
    for (int b = 0; b < kDayCount; ++b) {
        SystemTime date;
        GetDayDate(date, b + kFirstDayOffset);
        std::vector<TideCurrRow>& rows = days[b];
        SortByMinute(rows);
        m_blocks[b].fill(TideCurrRow());
        const size_t kept = std::min(rows.size(), static_cast<size_t>(m_daySize));
        for (size_t r = 0; r < kept; ++r) {
            m_blocks[b][r] = rows[r];
            m_blocks[b][r].day = date.day;
        }
    }
    return 1;
}

std::span<const TideCurrRow> CTideCurrTableBase::Block(int index) const
{
    if (index < 0 || index >= kDayCount)
        return {};
    return std::span<const TideCurrRow>(m_blocks[index].data(), static_cast<size_t>(m_daySize));
}

TideCurrRowText CTideCurrTableBase::RowText(const TideCurrRow& row) const
{
    TideCurrRowText text;
    text.type = row.type;
    // A row outside its day (an event the zone shift did not bring into it) has no time of
    // day to show.
    if (row.type <= TideCurrRow::kEmpty || row.type > TideCurrRow::kSunset || !InDay(row.time)) {
        text.type = TideCurrRow::kEmpty;
        text.event = Blank();
        text.time = Blank();
        text.value = Blank();
        return text;
    }
    static const char* const events[] = {"", "High", "Low", "Ebb", "Flood", "Slack", "Moonrise", "Moonset", "Sunrise",
                                         "Sunset"};
    text.event = Translate(events[row.type]);
    text.time = Blank();
    text.value = Blank();
    if (m_formatter == nullptr)
        return text;
    const int minutes = static_cast<int>(row.time);
    SystemTime time;
    time.hour = static_cast<uint16_t>(minutes / 60);
    time.minute = static_cast<uint16_t>(minutes % 60);
    QString dateText;
    m_formatter->FormatDateTime(dateText, text.time, time);
    switch (row.type) {
    case TideCurrRow::kHigh:
    case TideCurrRow::kLow:
        text.value = m_formatter->FormatElevation(row.value, false);
        break;
    case TideCurrRow::kFlood:
    case TideCurrRow::kEbb: {
        // Station data: held where an int holds it.
        const double direction = std::isfinite(row.direction) ? std::clamp(std::trunc(row.direction), -1e6, 1e6) : 0.0;
        text.value = QStringLiteral("%1 %2%3")
                         .arg(m_formatter->FormatSpeed(row.value * kMetresPerSecondPerKnot))
                         .arg(static_cast<int>(direction))
                         .arg(QChar(0x00B0));
        break;
    }
    case TideCurrRow::kMoonrise:
        text.value = MoonPhaseName(row.value);
        break;
    default:
        break;
    }
    return text;
}

int CTideCurrTableBase::GetDayRows(int index, const SystemTime& date, TideCurrDayRows& out)
{
    out.date = date;
    out.rows.clear();
    std::array<TideCurrRow, kMaxDaySize> computed{};
    std::span<const TideCurrRow> rows;
    int count = 0;
    if (index >= 0 && index <= m_lastStoredIndex) {
        rows = Block(index);
        const bool any = std::any_of(rows.begin(), rows.end(),
                                     [](const TideCurrRow& row) { return row.type != TideCurrRow::kEmpty; });
        count = any ? m_daySize : 0;
    } else {
        std::span<TideCurrRow> block(computed.data(), static_cast<size_t>(m_daySize));
        count = ComputeDay(block, date);
        rows = block;
    }
    if (count == 0)
        return 0;
    for (const TideCurrRow& row : rows)
        out.rows.append(RowText(row));
    return count;
}
