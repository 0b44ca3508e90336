// The query executor: a parsed query run over the kinds' sorted identifier strips (filters
// narrow a candidate set, one strip or the distance orders it), tracks and routes scanned
// header by header. The result stays in the engine, and the engine locked for the calling
// thread, until UGDS_FreeQueryResult; a second query meanwhile fails with last error 18.
#pragma once

#include "UgdsObjects.h"

#include <cstdint>

class UGDS;

struct UgdsQueryResult {
    int32_t count = 0;
    UgdsManager::UgdsID_t* ids = nullptr;
};

UgdsQueryResult* UGDS_Query(UGDS& engine, const char16_t* text);
void UGDS_FreeQueryResult(UGDS& engine);
// The geocache counts by status as a small XML text in the shared output buffer; null when the
// store is not initialised or the buffer cannot grow.
const char* UGDS_GetGeocachesSummaryXml(UGDS& engine);
