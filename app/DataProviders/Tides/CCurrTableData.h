// The current table: flood, ebb and slack water of a current station, 12 rows a day.
#pragma once

#include "CTideCurrTableBase.h"

class CCurrTableData final : public CTideCurrTableBase {
public:
    static constexpr int kDaySize = 12;
    static constexpr int kLastStoredIndex = 15;

    CCurrTableData();

protected:
    bool HasEvents() const override;
    void CollectEvents(const SystemTime& date, std::vector<TideCurrRow>& rows) override;
};
