// The day tables of the tide and current screens: for one station, 16 days around a chosen
// date, each day's high and low water or flood, ebb and slack water with sunrise, sunset,
// moonrise (with the moon phase) and moonset, in the station's time. The tide table
// (CTideTableData) and the current table (CCurrTableData) implement it; their flow managers
// create one each and hand it to the screens.
#pragma once

#include "TideStationLink.h"
#include "cvnHostDevice.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <span>

// One event of a day.
struct TideCurrRow {
    enum Type : int32_t {
        kEmpty = 0,
        kHigh = 1,
        kLow = 2,
        kEbb = 3,
        kFlood = 4,
        kSlack = 5,
        kMoonrise = 6,
        kMoonset = 7,
        kSunrise = 8,
        kSunset = 9,
    };

    int32_t type = kEmpty;
    int32_t day = 0;         // day of the month of the block's date
    double value = 0.0;      // height, speed in knots, moon phase index 0-8, or 0 for the sun
    double direction = 0.0;  // current rows: degrees
    double time = 0.0;       // minutes after midnight
};
static_assert(sizeof(TideCurrRow) == 32);

// What a screen shows of one row.
struct TideCurrRowText {
    int32_t type = TideCurrRow::kEmpty;
    QString event;
    QString time;
    QString value;
};

// The date asked for and the texts of its rows.
struct TideCurrDayRows {
    cvnHost::SystemTime date;
    QList<TideCurrRowText> rows;
};

class ITideCurrTableData {
public:
    using SystemTime = cvnHost::SystemTime;

    static constexpr int kDayCount = 16;
    static constexpr int kFirstDayOffset = -8;  // block i is the selected date + (i - 8) days

    virtual ~ITideCurrTableData() = default;

    // "Jan 5 2009, Mon".
    virtual QString GetDateText(const SystemTime& date) = 0;
    // The date's events and the sun and moon rows, sorted by time, at most a day's rows (the
    // rest of the block empty). The number of rows kept; 0 without event data, and then
    // nothing is written.
    virtual int ComputeDay(std::span<TideCurrRow> rows, const SystemTime& date) = 0;
    // A stored day block's texts, or for an index past the stored ones the rows of the date
    // computed as they are (no zone shift). The number of rows; 0 without any.
    virtual int GetDayRows(int index, const SystemTime& date, TideCurrDayRows& out) = 0;
    // Whether the station has event data.
    virtual bool SetStation(const ns_PlaceSearch::ISearchableMapObject_Ptr& station) = 0;
    // Fills the 16 day blocks and moves them into the station's time: 1 when the blocks are in
    // the station's time, 0 when its zone is not known (the blocks stay in UT).
    virtual int SetDate(const SystemTime& date) = 0;
    // The selected date at 0:00 moved by the days.
    virtual void GetDayDate(SystemTime& out, int dayOffset) = 0;
};
