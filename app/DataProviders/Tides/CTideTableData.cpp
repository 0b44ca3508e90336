#include "CTideTableData.h"

#include <algorithm>

CTideTableData::CTideTableData() : CTideCurrTableBase(kDaySize, kLastStoredIndex) {}

bool CTideTableData::HasEvents() const
{
    return Station().tides != nullptr;
}

void CTideTableData::CollectEvents(const SystemTime& date, std::vector<TideCurrRow>& rows)
{
    std::vector<TideEvent> lows;
    std::vector<TideEvent> highs;
    Station().tides->GetEvents(date, lows, highs);
    const auto add = [&rows](const std::vector<TideEvent>& events, int32_t type) {
        const size_t count = std::min(events.size(), kMaxEventsPerList);
        for (size_t i = 0; i < count; ++i) {
            TideCurrRow row;
            row.type = type;
            row.value = events[i].height;
            row.time = events[i].time;
            rows.push_back(row);
        }
    };
    add(lows, TideCurrRow::kLow);
    add(highs, TideCurrRow::kHigh);
}
