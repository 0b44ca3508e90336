#include "RoutingConfigReaders.h"

#include "CRouteProfileTable.h"
#include "CRoutingConfig.h"
#include "EndpointSearch.h"

void RegisterRoutingConfigReaders()
{
    CRoutingConfig::AddConnection(&SearchAreaSettings::Instance());
    CRoutingConfig::AddConnection(&CRouteProfileTable::Instance());
}
