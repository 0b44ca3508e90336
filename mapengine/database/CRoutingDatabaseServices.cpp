#include "CRoutingDatabaseServices.h"

#include "CAttributeTables.h"
#include "CRoutingConfig.h"
#include "CRoutingPartColumns.h"
#include "RoutingMapServices.h"

#include <algorithm>
#include <cmath>

namespace {

class CConfigCostScale final : public IEventCostScale {
public:
    explicit CConfigCostScale(const CRoutingConfig& config) : m_config(config) {}

    uint16_t SpeedOfClass(uint8_t speedClass) const override
    {
        if (speedClass >= kRoutingMaxCategories)
            return 0;
        const int16_t speed = m_config.settings.speeds[speedClass];
        return speed > 0 ? static_cast<uint16_t>(speed) : 0;
    }
    uint32_t DistanceToLength(double distance) const override
    {
        return m_config.mapService != nullptr ? m_config.mapService->DistanceToLength(distance) : 0;
    }

private:
    const CRoutingConfig& m_config;
};

}  // namespace

std::unique_ptr<ITimeRules> CRoutingDatabaseServices::CreateTimeRules(const CRoutingConfig& config)
{
    const size_t rows = std::min<size_t>(config.records.size(), 0xFFFF);
    const uint16_t columns = static_cast<uint16_t>(
        std::clamp<uint32_t>(config.settings.routingSetCount, 1, kRoutingMaxSets));
    std::vector<uint8_t> levels;
    levels.reserve(rows);
    for (size_t i = 0; i < rows; ++i)
        levels.push_back(static_cast<uint8_t>(std::min<uint32_t>(config.records[i].groupCount, kRoutingMaxGroups)));
    std::unique_ptr<const IEventCostScale> scale(new (std::nothrow) CConfigCostScale(config));
    if (!scale)
        return nullptr;
    std::unique_ptr<const IEventPartColumns> partColumns;
    if (m_layers != nullptr) {
        partColumns.reset(new (std::nothrow) CRoutingPartColumns(config, *m_layers));
        if (!partColumns)
            return nullptr;
    }
    std::unique_ptr<CAttributeTables> tables(new CAttributeTables(
        std::move(scale), static_cast<uint16_t>(rows), columns, levels, std::move(partColumns)));
    if (!tables || !tables->IsValid())
        return nullptr;
    return tables;
}
