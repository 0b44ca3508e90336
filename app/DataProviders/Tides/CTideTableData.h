// The tide table: high and low water of a tide station, 8 rows a day.
#pragma once

#include "CTideCurrTableBase.h"

class CTideTableData final : public CTideCurrTableBase {
public:
    static constexpr int kDaySize = 8;
    // The tide screens read stored blocks 0-13; later days are computed as asked.
    static constexpr int kLastStoredIndex = 13;

    CTideTableData();

protected:
    bool HasEvents() const override;
    void CollectEvents(const SystemTime& date, std::vector<TideCurrRow>& rows) override;
};
