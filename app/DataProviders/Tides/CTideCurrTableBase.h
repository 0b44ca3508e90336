// What the tide table and the current table share: the 16 day blocks, the sun and moon rows,
// the shift into the station's time and the row texts. The two tables differ in the station's
// events and in the size of a day (8 rows for tides, 12 for currents).
#pragma once

#include "ITideCurrTableData.h"

#include <array>
#include <memory>
#include <vector>

class CSunMoonProvider;
class IUnitFormatter;

class CTideCurrTableBase : public ITideCurrTableData {
public:
    static constexpr int kMaxDaySize = 12;
    // Events taken from each of a station's lists for one date; station data beyond are not
    // events of one day.
    static constexpr size_t kMaxEventsPerList = 64;

    ~CTideCurrTableBase() override;
    CTideCurrTableBase(const CTideCurrTableBase&) = delete;
    CTideCurrTableBase& operator=(const CTideCurrTableBase&) = delete;

    QString GetDateText(const SystemTime& date) override;
    int ComputeDay(std::span<TideCurrRow> rows, const SystemTime& date) override;
    int GetDayRows(int index, const SystemTime& date, TideCurrDayRows& out) override;
    bool SetStation(const ns_PlaceSearch::ISearchableMapObject_Ptr& station) override;
    int SetDate(const SystemTime& date) override;
    void GetDayDate(SystemTime& out, int dayOffset) override;

    QString GetStationName() const;
    // The sun and moon screen's record, from the tables' own provider (its date).
    void GetSunMoonData(SystemTime* record);

    int DaySize() const { return m_daySize; }
    // A stored day block: the day size rows; empty outside 0-15.
    std::span<const TideCurrRow> Block(int index) const;

    // The moon phase names, index 0-7 ("First Quater" and "Third Quater" are the system's own).
    static QString MoonPhaseName(double value);

protected:
    // daySize rows a day; GetDayRows takes stored blocks up to lastStoredIndex.
    CTideCurrTableBase(int daySize, int lastStoredIndex);

    const TideCurrentStationInfo& Station() const { return m_station; }
    // Whether the station gives this table's events.
    virtual bool HasEvents() const = 0;
    // Appends the station's events of the date as rows (type, value, direction, time).
    virtual void CollectEvents(const SystemTime& date, std::vector<TideCurrRow>& rows) = 0;

private:
    using Block_t = std::array<TideCurrRow, kMaxDaySize>;

    void AppendSunMoonRows(const SystemTime& date, std::vector<TideCurrRow>& rows);
    int ShiftToStationTime();
    TideCurrRowText RowText(const TideCurrRow& row) const;

    const int m_daySize;
    const int m_lastStoredIndex;
    SystemTime m_date;
    std::unique_ptr<CSunMoonProvider> m_sunMoon;
    IUnitFormatter* m_formatter = nullptr;
    ns_PlaceSearch::ISearchableMapObject_Ptr m_object;
    TideCurrentStationInfo m_station;
    std::array<Block_t, kDayCount> m_blocks{};
};
