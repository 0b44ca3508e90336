#include "SessionCalculationMap.h"

#include "CMapSessions.h"
#include "CRoutingConfig.h"
#include "EngHooks.h"
#include "GeoMetric.h"

#include <cstring>
#include <vector>

SessionCalculationMap::SessionCalculationMap(CDefaultSession& session)
    : m_session(session), m_blocked(session), m_times(session)
{
}

bool SessionCalculationMap::IsLayerRoutable(uint32_t layerId)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr && config->IsLayerRoutable(layerId);
}

double cvnRC_StraightKm(GeoMapPoint a, GeoMapPoint b)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return 0.0;
    }
    GeoPoint ga{};
    GeoPoint gb{};
    config->MapToGeoPoint(a, ga);
    config->MapToGeoPoint(b, gb);
    return GeoDistanceMetersDeg(ga, gb) * 0.001;
}

void SessionCalculationMap::SetTileInfo(int on)
{
    m_session.GetTileInfo(on != 0 ? 1 : 0);
}

void SessionCalculationMap::SetSearchKey(const void* data, uint32_t length)
{
    const uint32_t count = data != nullptr ? length / sizeof(int32_t) : 0;
    std::vector<int32_t> keys(count);
    if (count != 0) {
        std::memcpy(keys.data(), data, count * sizeof(int32_t));
    }
    m_session.MapSet().SetSearchKey(count != 0 ? keys.data() : nullptr, count);
}

int16_t SessionCalculationMap::BaseSpeed()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? config->settings.speeds[0] : 0;
}

uint32_t SessionCalculationMap::DistanceToLength(double distance)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? config->DistanceToLength(distance) : 0;
}

void SessionCalculationMap::ReportError(int code)
{
    EngReportError(code);
}
