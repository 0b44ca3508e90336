#include "UgdsRouteStore.h"

#include "CTrackPointFilter.h"
#include "UGDS.h"
#include "UgdsRouteFiles.h"
#include "UgdsSlotTable.h"
#include "UgdsStrips.h"
#include "UgdsTrace.h"
#include "UgdsTrackStats.h"
#include "UgdsTrackStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

using namespace UgdsRouteFormat;
using UgdsRoutes::IdOf;
using UgdsRoutes::SlotOf;

namespace {

constexpr uint32_t kFixedSlot = 1;
constexpr uint32_t kDefaultMaxPoints = 500;
// Relaxing stops here: no step on the sphere is this long, so the walk keeps only its ends.
constexpr float kLongestDistance = 4.0e7f;

bool IsRouteId(uint32_t id) { return (id & 0xF) == kRouteKind; }

constexpr UgdsSlotTable kSlots{kAddHighWater, kAddChain, kAddBitmap, kBitmapBytes, kAddSlotLimit, kHeaderBytes};

uint8_t* HeaderRecord(UGDS& engine, uint32_t slot)
{
    return engine.Strips().TableRequest(kTableRequest, slot * kHeaderBytes);
}

uint8_t* RecordBlock(UGDS& engine, uint8_t* record, uint32_t slot)
{
    return record - (slot * kHeaderBytes) % engine.Blocks().BlockSize();
}

bool Covered(UGDS& engine, uint32_t slot)
{
    return slot != 0 && slot < UgdsRoutes::HighWater(engine) && UgdsRoutes::SlotUsed(engine, slot);
}

void SetCorner(uint32_t corner[4], const RoutePoint& p)
{
    corner[0] = p.lon;
    corner[1] = p.lat;
    corner[2] = static_cast<uint32_t>(p.ele);
    corner[3] = 0;
}

bool Initialised(UGDS& engine)
{
    if (engine.Initialised())
        return true;
    engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
    return false;
}

RoutePoint FromTrack(const TrackPoint& t)
{
    RoutePoint p;
    p.lon = t.lon;
    p.lat = t.lat;
    p.ele = t.flags;
    return p;
}

// Thins the walk into out (room for d points); the number written.
uint32_t ThinWalk(const std::vector<TrackPoint>& track, bool backwards, RoutePoint* out, uint32_t d)
{
    const uint32_t n = static_cast<uint32_t>(track.size());
    auto at = [&](uint32_t k) -> const TrackPoint& { return track[backwards ? n - 1 - k : k]; };
    if (n == 0 || d == 0)
        return 0;
    if (d < 3 || n == 1) {
        // Too little room to thin: the ends, as far as they fit.
        out[0] = FromTrack(at(0));
        if (d >= 2 && n >= 2) {
            out[1] = FromTrack(at(n - 1));
            return 2;
        }
        return 1;
    }
    int angle = 5;
    float distance = 10.0f;
    for (;;) {
        cvnCPointThinner filter;
        filter.Init(angle, distance);
        uint32_t written = 0;
        out[written++] = FromTrack(at(0));
        filter.SetAnchor({at(0).lon, at(0).lat}, 0);
        bool full = false;
        for (uint32_t k = 1; k < n; ++k) {
            cvnCPointThinner::Point p{at(k).lon, at(k).lat};
            int index = static_cast<int>(k);
            if (filter.Feed(p, &index) && index > 0 && static_cast<uint32_t>(index) < k)
                out[written++] = FromTrack(at(static_cast<uint32_t>(index)));
            if (written >= d - 1 && k + 1 < n) {
                full = true;
                break;
            }
        }
        if (!full || distance >= kLongestDistance) {
            if (full) {
                // Bounded relaxing: a walk that still does not fit keeps its ends.
                written = 1;
            }
            out[written++] = FromTrack(at(n - 1));
            return written;
        }
        if (angle > 170) {
            distance *= 2;
        } else {
            angle += 2;
            distance += 5.0f;
        }
    }
}

}  // namespace

namespace UgdsRoutes {

uint32_t MaxPoints(UGDS& engine)
{
    const uint32_t blockSize = engine.Blocks().BlockSize();
    const uint32_t capacity = blockSize / 8 > 0 ? blockSize / 8 - 1 : 0;
    const uint32_t configured = engine.AddU32(kAddMaxPoints);
    return std::min(configured == 0 ? kDefaultMaxPoints : configured, capacity);
}

uint32_t SlotLimit(UGDS& engine) { return kSlots.SlotLimit(engine); }

uint32_t HighWater(UGDS& engine) { return kSlots.HighWater(engine); }

bool SlotUsed(UGDS& engine, uint32_t slot) { return kSlots.SlotUsed(engine, slot); }

bool Mounted(UGDS& engine, const RouteHeader& header)
{
    return (engine.MountedStorages() >> header.Storage() & 1) != 0;
}

}  // namespace UgdsRoutes

// Slots.

uint32_t RTEI_NewRouteID(UGDS& engine)
{
    bool noneFree = false;
    const uint32_t slot = kSlots.AllocFirstFree(engine, noneFree);
    if (noneFree)
        engine.SetError(UGDS_ERR_NO_ROUTE_SLOT, 0);
    return slot != 0 ? IdOf(slot) : 0;
}

int RTEI_AllocRouteSlot(UGDS& engine, uint32_t slot)
{
    return kSlots.Alloc(engine, slot);
}

int RTEI_FreeRouteSlot(UGDS& engine, uint32_t id)
{
    const uint32_t slot = SlotOf(id);
    if (IsRouteId(id) && Covered(engine, slot)) {
        kSlots.Free(engine, slot);
        return 1;
    }
    UGDS_Trace("Wrong Route ID (%08X)", id);
    return 0;
}

// Headers.

int RTEI_ReadHeader(UGDS& engine, uint32_t id, RouteHeader& out)
{
    if (!IsRouteId(id)) {
        UGDS_Trace("Wrong Route ID (%08X)", id);
        return 0;
    }
    const uint32_t slot = SlotOf(id);
    if (!Covered(engine, slot))
        return 0;
    uint8_t* record = HeaderRecord(engine, slot);
    if (record == nullptr)
        return 0;
    std::memcpy(&out, record, kHeaderBytes);
    engine.Blocks().BlockRelease(RecordBlock(engine, record, slot));
    return 1;
}

int RTEI_WriteHeader(UGDS& engine, uint32_t id, const RouteHeader& in)
{
    const uint32_t slot = SlotOf(id);
    if (!IsRouteId(id) || !Covered(engine, slot)) {
        UGDS_Trace("Wrong Route ID (%08X)", id);
        return 0;
    }
    uint8_t* record = HeaderRecord(engine, slot);
    if (record == nullptr)
        return 0;
    std::memcpy(record, &in, kHeaderBytes);
    uint8_t* block = RecordBlock(engine, record, slot);
    if (engine.Blocks().BlockPut(block, true) != 1) {
        engine.Blocks().BlockRelease(block);
        return 0;
    }
    return 1;
}

// Points.

int RTEI_FreePointBlocks(UGDS& engine, RouteHeader& header)
{
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t lists = std::min<uint32_t>(header.drawCount, std::size(header.draw));
    for (uint32_t i = 0; i < lists; ++i) {
        if (header.draw[i].block != 0)
            blocks.ChainFree(header.draw[i].block);
        header.draw[i] = RouteDrawEntry{};
    }
    if (header.chain != 0)
        blocks.ChainFree(header.chain);
    header.chain = 0;
    header.drawCount = 0;
    header.length = 0;
    header.count = 0;
    return 1;
}

float RTEI_PathLength(const RoutePoint* points, uint32_t count)
{
    TrackStatistics stats;
    TRKI_StatReset(stats);
    for (uint32_t i = 0; points != nullptr && i < count; ++i)
        TRKI_StatAddPoint(stats, points[i].lon, points[i].lat, true);
    return TRKI_StatLength(stats);
}

int RTEI_BuildHeader(UGDS& engine, RouteHeader& header, const RoutePoint* points, uint32_t count)
{
    if (!RTEI_FreePointBlocks(engine, header))
        return 0;
    if (count == 0 || points == nullptr) {
        // An empty route describes no place.
        std::memset(header.minPt, 0, sizeof header.minPt);
        std::memset(header.maxPt, 0, sizeof header.maxPt);
        std::memset(header.firstPt, 0, sizeof header.firstPt);
        std::memset(header.lastPt, 0, sizeof header.lastPt);
        header.area = header.perimeter = 0;
        header.flags &= static_cast<uint8_t>(~RouteHeaderFlags::kCrossesMeridian);
        return 1;
    }
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t n = std::min(count, UgdsRoutes::MaxPoints(engine));
    if (n == 0)
        return 0;
    const int32_t drawBlock = blocks.FragmentedDataWrite(0, blocks.BlockSize(), kTagPoints);
    if (drawBlock <= 0)
        return 0;
    uint8_t* draw = blocks.BlockGet(static_cast<uint32_t>(drawBlock));
    if (draw == nullptr) {
        blocks.ChainFree(static_cast<uint32_t>(drawBlock));
        return 0;
    }
    SetCorner(header.minPt, points[0]);
    SetCorner(header.maxPt, points[0]);
    SetCorner(header.firstPt, points[0]);
    SetCorner(header.lastPt, points[n - 1]);
    header.flags &= static_cast<uint8_t>(~RouteHeaderFlags::kCrossesMeridian);
    TrackStatistics stats;
    TRKI_StatReset(stats);
    for (uint32_t i = 0; i < n; ++i) {
        const RoutePoint& p = points[i];
        const uint32_t pos[2] = {p.lon, p.lat};
        std::memcpy(draw + 8 * i, pos, 8);
        const uint32_t word[3] = {p.lon, p.lat, static_cast<uint32_t>(p.ele)};
        if (RTEI_ExtendBox(header.minPt, header.maxPt, word, i > 0 ? points[i - 1].lon : p.lon))
            header.flags |= RouteHeaderFlags::kCrossesMeridian;
        const uint32_t flag = static_cast<uint32_t>(p.ele) & 0xFF;
        header.minPt[2] = (header.minPt[2] & ~0xFFu) | (header.minPt[2] & flag);
        header.maxPt[2] |= flag;
        TRKI_StatAddPoint(stats, p.lon, p.lat, true);
    }
    std::memcpy(draw + 8 * n, draw, 8);
    header.length = RTEI_PathLength(points, n);
    header.perimeter = TRKI_StatPerimeter(stats);
    header.area = TRKI_StatArea(stats);
    const bool drawn = blocks.BlockPut(draw, true) == 1;
    if (!drawn)
        blocks.BlockRelease(draw);
    const uint32_t bytes = n * static_cast<uint32_t>(sizeof(RoutePoint));
    const int32_t chain = drawn ? blocks.FragmentedDataWrite(0, bytes, UgdsFormat::kBatEnd) : 0;
    if (chain <= 0 || blocks.WriteBinPart(points, bytes, static_cast<uint32_t>(chain)) != 1) {
        if (chain > 0)
            blocks.ChainFree(static_cast<uint32_t>(chain));
        blocks.ChainFree(static_cast<uint32_t>(drawBlock));
        header.length = 0;
        return 0;
    }
    header.draw[0].block = static_cast<uint32_t>(drawBlock);
    header.drawCount = 1;
    header.chain = static_cast<uint32_t>(chain);
    header.count = static_cast<int32_t>(n);
    return 1;
}

int RTEI_DeleteRoute(UGDS& engine, uint32_t id, bool dropFile)
{
    RouteHeader header;
    if (!RTEI_ReadHeader(engine, id, header) || !UgdsRoutes::Mounted(engine, header))
        return 0;
    if (dropFile && id != kFixedRouteId) {
        UgdsXmlSlotAccess access(engine, header.xmlId, false);
        if (!access.Ok())
            return 0;
        access.RemoveEntry();
    }
    if (!RTEI_FreePointBlocks(engine, header))
        return 0;
    return RTEI_FreeRouteSlot(engine, id);
}

// Entries.

int RTE_CreateRoute(UGDS& engine, uint32_t trackId, uint32_t wanted, RoutePoint* out, int32_t* count, bool reverse)
{
    UgdsLock lock(engine.Lock());
    if (!Initialised(engine))
        return 0;
    TrackHeader track;
    if (!TRKI_ReadHeader(engine, trackId, track, false) || !UgdsTracks::Mounted(engine, track))
        return 0;
    int32_t n = static_cast<int32_t>(std::min<int64_t>(std::max(track.count, 0), UgdsTracks::MaxPoints(engine)));
    std::vector<TrackPoint> points;
    try {
        points.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        engine.SetError(UGDS_ERR_MEMORY2, static_cast<int>(n * sizeof(TrackPoint)));
        return 0;
    }
    int32_t read = n;
    if (n > 0 && (!TRKI_ReadTrackPoints(engine, trackId, points.data(), read, 0) || read != n))
        return 0;
    const uint32_t d = std::min(UgdsRoutes::MaxPoints(engine), wanted);
    std::vector<RoutePoint> own;
    RoutePoint* target = out;
    if (target == nullptr) {
        try {
            own.resize(d);
        } catch (const std::bad_alloc&) {
            const uint32_t bytes = d * static_cast<uint32_t>(sizeof(RoutePoint));
            UGDS_Trace("pPoints memory allocation error (0x%08X bytes) - exit;\n", bytes);
            engine.SetError(UGDS_ERR_MEMORY2, static_cast<int>(bytes));
            return 0;
        }
        target = own.data();
    } else {
        std::fill(target, target + d, RoutePoint{});
    }
    const bool backwards = reverse || (track.flags & TrackHeaderFlags::kReverse) != 0;
    const uint32_t made = ThinWalk(points, backwards, target, d);
    if (out == nullptr && RTE_WriteGpx(engine, kFixedRouteId, target, made) != static_cast<int>(made))
        return 0;
    if (count)
        *count = static_cast<int32_t>(made);
    return 1;
}

int RTE_WriteGpx(UGDS& engine, uint32_t id, RoutePoint* points, uint32_t count)
{
    UgdsLock lock(engine.Lock());
    if (!Initialised(engine))
        return 0;
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return 0;
    RouteHeader header;
    const bool known = RTEI_ReadHeader(engine, id, header) == 1;
    if (id == kFixedRouteId) {
        if (!known) {
            if (!RTEI_AllocRouteSlot(engine, kFixedSlot))
                return 0;
            header = RouteHeader{};
            header.flags = RouteHeaderFlags::kShown;
        }
    } else if (!known || !RTEI_RewriteRouteFile(engine, header, points, count)) {
        return 0;
    }
    if (!RTEI_BuildHeader(engine, header, points, count)) {
        // The old blocks are given back already: the route keeps no points rather than a header
        // that names free blocks.
        RTEI_FreePointBlocks(engine, header);
        RTEI_WriteHeader(engine, id, header);
        session.End();
        return 0;
    }
    if (!RTEI_WriteHeader(engine, id, header) || session.End() != 1)
        return 0;
    return static_cast<int>(count);
}

int RTE_DeleteRoute(UGDS& engine, uint32_t id)
{
    UgdsLock lock(engine.Lock());
    if (!Initialised(engine))
        return 0;
    UgdsTrackSession session(engine);
    if (!session.Ok() || !RTEI_DeleteRoute(engine, id, true))
        return 0;
    return session.End() == 1 ? 1 : 0;
}

int RTE_ReadRoutePoints(UGDS& engine, uint32_t id, int32_t first, int32_t count, RoutePoint* buffer)
{
    UgdsLock lock(engine.Lock());
    if (!Initialised(engine))
        return 0;
    RouteHeader header;
    if (!RTEI_ReadHeader(engine, id, header))
        return 0;
    if (buffer == nullptr || count == 0)
        return header.count;
    const int64_t end = static_cast<int64_t>(first) + count;
    if (first < 0 || count < 0 || end > UgdsRoutes::MaxPoints(engine) || end > header.count || header.chain == 0)
        return 0;
    if (engine.Blocks().ChainReadO(buffer, static_cast<uint32_t>(count) * sizeof(RoutePoint), header.chain,
                                   static_cast<uint32_t>(first) * sizeof(RoutePoint)) != 1)
        return 0;
    return count;
}
