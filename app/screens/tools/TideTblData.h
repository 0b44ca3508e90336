// What the tide and current table flows and screens ask of a table data object: the station,
// the table date (local time), the days around it by their distance from it, their texts, and
// the first day of the calendar's weeks. The running program's objects wrap the providers'
// tide and current tables; tests hand in their own.
#pragma once

#include "ITideCurrTableData.h"
#include "SearchableObjects.h"

#include <QString>

#include <memory>

class ITideTblData {
public:
    using SystemTime = cvnHost::SystemTime;

    virtual ~ITideTblData() = default;

    // Whether the station has event data.
    virtual bool SetStation(const ns_PlaceSearch::ISearchableMapObject_Ptr& station) = 0;
    // The table date in local time; the days around it are computed again.
    virtual void SetDate(const SystemTime& localDate) = 0;
    // The date the last SetDate gave, in local time.
    virtual SystemTime GetTableDate() = 0;
    // The table date's day moved by the days, at 0:00.
    virtual SystemTime GetDayDate(int dayOffset) = 0;
    // "Jan 5 2009, Mon".
    virtual QString GetDateText(const SystemTime& date) = 0;
    // The rows of the day dayOffset days from the table date (-7 .. 6); the number of rows, 0
    // when there are none.
    virtual int GetDayRows(int dayOffset, TideCurrDayRows& out) = 0;
    virtual QString GetStationName() = 0;
    // Qt::Sunday (7) or Qt::Monday (1).
    virtual int GetFirstDayOfWeek() = 0;
};

std::unique_ptr<ITideTblData> MakeTideTableData();
std::unique_ptr<ITideTblData> MakeCurrentTableData();
