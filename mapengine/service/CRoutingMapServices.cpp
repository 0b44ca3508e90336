#include "CRoutingMapServices.h"

#include "CRoutingConfig.h"
#include "CRoutingLayers.h"

namespace {
CRoutingMapServices g_services;
}

double CRoutingMapServices::LengthToDistance(uint32_t length) const
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? config->LengthToDistance(length) : 0.0;
}

uint32_t CRoutingMapServices::DistanceToLength(double distance) const
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? config->DistanceToLength(distance) : 0;
}

void CRoutingMapServices::RefreshRoutingSummary()
{
    CRoutingSummary::Refresh();
}

void CRoutingMapServices::Install()
{
    EngSetMapServiceServices(&g_services);
}
