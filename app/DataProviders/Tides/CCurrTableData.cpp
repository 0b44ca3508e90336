#include "CCurrTableData.h"

#include <algorithm>

CCurrTableData::CCurrTableData() : CTideCurrTableBase(kDaySize, kLastStoredIndex) {}

bool CCurrTableData::HasEvents() const
{
    return Station().currents != nullptr;
}

void CCurrTableData::CollectEvents(const SystemTime& date, std::vector<TideCurrRow>& rows)
{
    std::vector<CurrentEvent> floods;
    std::vector<CurrentEvent> ebbs;
    std::vector<CurrentEvent> slacks;
    Station().currents->GetEvents(date, floods, ebbs, slacks);
    const auto add = [&rows](const std::vector<CurrentEvent>& events, int32_t type) {
        const size_t count = std::min(events.size(), kMaxEventsPerList);
        for (size_t i = 0; i < count; ++i) {
            TideCurrRow row;
            row.type = type;
            row.value = events[i].speed;
            row.direction = events[i].direction;
            row.time = events[i].time;
            rows.push_back(row);
        }
    };
    add(floods, TideCurrRow::kFlood);
    add(ebbs, TideCurrRow::kEbb);
    add(slacks, TideCurrRow::kSlack);
}
