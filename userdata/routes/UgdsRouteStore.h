// Routes in the block file: slots and identifiers, the 512-byte headers of the route table,
// the 272-byte point records in a chain and the compact copy of the positions in one "PNT|"
// block that the map draws from. Slot 1 is the fixed route (0x18), which has no file and
// holds a route made from a track for the map.
//
// Internal operations (RTEI_) run under the engine lock, inside the caller's write session
// where they write; the RTE_ entries take the lock themselves.
#pragma once

#include "UgdsRouteFormat.h"

#include <cstdint>

class UGDS;

namespace UgdsRoutes {
constexpr uint32_t IdOf(uint32_t slot) { return slot << 4 | UgdsRouteFormat::kRouteKind; }
constexpr uint32_t SlotOf(uint32_t id) { return id >> 4; }
// Points a route stores: the configured limit, bounded by what one drawing block holds.
uint32_t MaxPoints(UGDS& engine);
uint32_t SlotLimit(UGDS& engine);
uint32_t HighWater(UGDS& engine);
bool SlotUsed(UGDS& engine, uint32_t slot);
bool Mounted(UGDS& engine, const RouteHeader& header);
}  // namespace UgdsRoutes

uint32_t RTEI_NewRouteID(UGDS& engine);
int RTEI_AllocRouteSlot(UGDS& engine, uint32_t slot);
int RTEI_FreeRouteSlot(UGDS& engine, uint32_t id);
int RTEI_ReadHeader(UGDS& engine, uint32_t id, RouteHeader& out);
int RTEI_WriteHeader(UGDS& engine, uint32_t id, const RouteHeader& in);
int RTEI_FreePointBlocks(UGDS& engine, RouteHeader& header);
// Length in metres of the path through the points in order, as a route's header holds it.
float RTEI_PathLength(const RoutePoint* points, uint32_t count);
// Box, statistics, drawing block and point chain from the points (at most MaxPoints kept).
int RTEI_BuildHeader(UGDS& engine, RouteHeader& header, const RoutePoint* points, uint32_t count);
// With dropFile the route's data-file record loses its entry; a record left without entries
// takes the file with it, so that the next synchronisation does not bring the route back.
int RTEI_DeleteRoute(UGDS& engine, uint32_t id, bool dropFile);

// A route from a track, thinned to at most `wanted` points (and the route limit). Without an
// output buffer the points become the fixed route. 1 or 0; *count the points made.
int RTE_CreateRoute(UGDS& engine, uint32_t trackId, uint32_t wanted, RoutePoint* out, int32_t* count, bool reverse);
// The fixed route takes the points directly; a user route's file is rewritten first. count or 0.
int RTE_WriteGpx(UGDS& engine, uint32_t id, RoutePoint* points, uint32_t count);
int RTE_DeleteRoute(UGDS& engine, uint32_t id);
// Records read; the route's point count when buffer is null or count 0; 0 on failure.
int RTE_ReadRoutePoints(UGDS& engine, uint32_t id, int32_t first, int32_t count, RoutePoint* buffer);

