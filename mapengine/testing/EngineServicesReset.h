// Every service the engine's start-up installs, taken out again: a test that opened maps leaves
// the process as it found it for the next one.
#pragma once

#include "CCellWalk.h"
#include "CLayerDataServices.h"
#include "CTextRecordDecoder.h"
#include "EngineStartupServices.h"
#include "LayerDataServices.h"
#include "MapContainerServices.h"
#include "RoutingDatabaseServices.h"
#include "RoutingMapServices.h"

namespace cvnMapTesting {

inline void ClearEngineServices()
{
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    EngSetMapServiceServices(nullptr);
    EngSetRoutingDatabaseServices(nullptr);
    EngSetCellWalkServices(nullptr);
    EngSetLayerDataParts(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetStartupServices(nullptr);
}

}  // namespace cvnMapTesting
