#include "UgdsRouteSearch.h"

#include "UGDS.h"
#include "UgdsHeap.h"
#include "UgdsRouteStore.h"

#include <algorithm>
#include <cstring>
#include <memory>

using namespace UgdsRouteFormat;

struct UgdsRouteSearchState {
    bool running = false;
    uint32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    uint32_t requested = 0;
    bool selection = false;
    bool closed = false;
    uint32_t slot = 0;
    RouteHeader header;
    // The current route's positions, copied out of its drawing block: the split edits the
    // copy, so that a write-back meanwhile never stores a crossing point.
    UgdsGrowBuffer copy;
    uint8_t* draw = nullptr;
    int32_t runLength = 0;
    // Meridian split: where the next part starts and the position it starts from.
    int32_t partStart = -1;
    bool hasEntry = false;
    uint32_t entry[2] = {};
    struct Saved {
        int32_t index = -1;
        uint32_t pair[2] = {};
    } saved[2];
    // The point walk of the requested route.
    uint8_t* pointDraw = nullptr;
    int32_t pointCount = 0;
    int32_t pointAt = 0;
    bool pointsLoaded = false;
};

namespace {

constexpr uint32_t kWest = 0;
constexpr uint32_t kEast = 0x80000000u;
constexpr uint32_t kHalf = 0x40000000u;  // 180 degrees of longitude

UgdsRouteSearchState& State(UGDS& engine)
{
    auto& slot = engine.RouteSearch();
    if (!slot)
        slot = std::make_shared<UgdsRouteSearchState>();
    return *slot;
}

uint32_t* Pair(uint8_t* block, int32_t i) { return reinterpret_cast<uint32_t*>(block + 8 * static_cast<size_t>(i)); }

void Restore(UgdsRouteSearchState& s)
{
    for (auto& saved : s.saved) {
        if (saved.index >= 0 && s.draw)
            std::memcpy(Pair(s.draw, saved.index), saved.pair, 8);
        saved.index = -1;
    }
}

void Save(UgdsRouteSearchState& s, int which, int32_t index)
{
    s.saved[which].index = index;
    std::memcpy(s.saved[which].pair, Pair(s.draw, index), 8);
}

void ReleaseRoute(UGDS& engine, UgdsRouteSearchState& s)
{
    (void)engine;
    Restore(s);
    s.draw = nullptr;
    s.partStart = -1;
}

bool TrimRun(const UgdsRouteSearchState& s, const uint32_t*& run, int& count)
{
    auto beyond = [&](const uint32_t* a, const uint32_t* b) {
        return (a[0] >= s.maxX && b[0] >= s.maxX) || (a[0] <= s.minX && b[0] <= s.minX) ||
               (a[1] >= s.maxY && b[1] >= s.maxY) || (a[1] <= s.minY && b[1] <= s.minY);
    };
    while (count >= 2 && beyond(run, run + 2)) {
        run += 2;
        --count;
    }
    while (count >= 3 && beyond(run + 2 * (count - 1), run + 2 * (count - 2)))
        --count;
    return count >= 2;
}

bool Meets(const UgdsRouteSearchState& s, const RouteHeader& h)
{
    if (h.minPt[1] > s.maxY || h.maxPt[1] < s.minY)
        return false;
    if (h.minPt[0] > h.maxPt[0])  // wraps: from minPt eastward past the meridian to maxPt
        return s.maxX >= h.minPt[0] || s.minX <= h.maxPt[0];
    return h.minPt[0] <= s.maxX && h.maxPt[0] >= s.minX;
}

// The next part of the current route's run from partStart; 0 when none is left.
int NextPart(UgdsRouteSearchState& s, const uint32_t** run)
{
    while (s.partStart >= 0 && s.draw) {
        Restore(s);
        const int32_t start = s.partStart;
        s.partStart = -1;
        if (s.hasEntry) {
            s.hasEntry = false;
            Save(s, 0, start);
            std::memcpy(Pair(s.draw, start), s.entry, 8);
        }
        int32_t end = s.runLength - 1;
        for (int32_t i = start; i + 1 < s.runLength; ++i) {
            const uint32_t* a = Pair(s.draw, i);
            const uint32_t* b = Pair(s.draw, i + 1);
            const uint32_t step = a[0] < b[0] ? b[0] - a[0] : a[0] - b[0];
            if (step <= kHalf)
                continue;
            // a to its edge, then from the other edge to b.
            const bool westward = a[0] < b[0];
            const uint64_t near = westward ? a[0] - kWest : kEast - a[0];
            const uint64_t far = westward ? kEast - b[0] : b[0] - kWest;
            const int64_t dLat = static_cast<int64_t>(b[1]) - static_cast<int64_t>(a[1]);
            const uint64_t total = near + far;
            const int64_t lat = static_cast<int64_t>(a[1]) +
                                (total == 0 ? 0 : dLat * static_cast<int64_t>(near) / static_cast<int64_t>(total));
            Save(s, 1, i + 1);
            uint32_t* crossing = Pair(s.draw, i + 1);
            crossing[0] = westward ? kWest : kEast;
            crossing[1] = static_cast<uint32_t>(lat);
            s.partStart = i;
            s.hasEntry = true;
            s.entry[0] = westward ? kEast : kWest;
            s.entry[1] = static_cast<uint32_t>(lat);
            end = i + 1;
            break;
        }
        const uint32_t* points = Pair(s.draw, start);
        int count = end - start + 1;
        if (TrimRun(s, points, count)) {
            *run = points;
            return count;
        }
    }
    return 0;
}

bool Wanted(const UgdsRouteSearchState& s, uint32_t id, const RouteHeader& h)
{
    if (s.selection)
        return s.requested == 0 || s.requested == id;
    return (h.flags & RouteHeaderFlags::kShown) != 0 || s.requested == id;
}

}  // namespace

int RTE_BeginSearch(UGDS& engine, double west, double north, double east, double south, bool selection,
                    uint32_t requested, bool closed)
{
    // The second level stays held until the search ends.
    if (!engine.BeginHeldSearch())
        return 0;
    UgdsRouteSearchState& s = State(engine);
    s.running = true;
    s.draw = nullptr;
    s.partStart = -1;
    s.hasEntry = false;
    s.pointDraw = nullptr;
    s.pointsLoaded = false;
    for (auto& saved : s.saved)
        saved.index = -1;
    UgdsStorePoint_t a, b;
    s.minX = UgdsApi::LonToStoreUnits(a, std::max(west, -180.0));
    s.minY = UgdsApi::LatToStoreUnits(a, std::min(north, 90.0));
    s.maxX = UgdsApi::LonToStoreUnits(b, std::min(east, 180.0));
    s.maxY = UgdsApi::LatToStoreUnits(b, std::max(south, -90.0));
    if (UgdsRoutes::SlotOf(requested) >= UgdsRoutes::HighWater(engine))
        requested = 0;
    s.requested = requested;
    s.selection = selection;
    s.closed = closed;
    if (requested == kFixedRouteId)
        s.slot = 1;
    else if (requested != 0 && selection)
        s.slot = UgdsRoutes::SlotOf(requested);
    else
        s.slot = 2;
    cvnOS_LeaveCS(&engine.Lock());
    return 1;
}

int RTE_GetNextRoute(UGDS& engine, const uint32_t** run, uint32_t* colour)
{
    UgdsRouteSearchState& s = State(engine);
    if (!s.running) {
        engine.SetError(UGDS_ERR_NO_SEARCH, 0);
        return 0;
    }
    if (const int n = NextPart(s, run))
        return n;
    const uint32_t high = UgdsRoutes::HighWater(engine);
    while (s.slot < high) {
        const uint32_t slot = s.slot++;
        const uint32_t id = UgdsRoutes::IdOf(slot);
        RouteHeader h;
        if (!UgdsRoutes::SlotUsed(engine, slot) || !RTEI_ReadHeader(engine, id, h) || !UgdsRoutes::Mounted(engine, h) ||
            !Wanted(s, id, h) || h.count <= 0 || h.drawCount == 0 || !Meets(s, h))
            continue;
        if (colour)
            *colour = h.color;
        ReleaseRoute(engine, s);
        const int32_t limit = static_cast<int32_t>(engine.Blocks().BlockSize() / 8);
        const int32_t length = std::min(h.count + (s.closed ? 1 : 0), limit);
        if (!s.copy.Grow(8 * static_cast<size_t>(length), 0))
            continue;
        uint8_t* block = engine.Blocks().BlockGet(h.draw[0].block);
        if (block == nullptr)
            continue;
        std::memcpy(s.copy.data, block, 8 * static_cast<size_t>(length));
        engine.Blocks().BlockRelease(block);
        s.draw = s.copy.data;
        s.header = h;
        s.runLength = length;
        if (h.flags & RouteHeaderFlags::kCrossesMeridian) {
            s.partStart = 0;
            s.hasEntry = false;
            if (const int n = NextPart(s, run))
                return n;
            continue;
        }
        const uint32_t* points = Pair(s.draw, 0);
        int count = s.runLength;
        if (TrimRun(s, points, count)) {
            *run = points;
            return count;
        }
    }
    ReleaseRoute(engine, s);
    return 0;
}

int RTE_GetNextPointBlock(UGDS& engine, const uint32_t** pair, int32_t* index)
{
    UgdsRouteSearchState& s = State(engine);
    if (!s.running) {
        engine.SetError(UGDS_ERR_NO_SEARCH, 0);
        return 0;
    }
    if (!s.pointsLoaded) {
        s.pointsLoaded = true;
        RouteHeader h;
        if (s.requested == 0 || !RTEI_ReadHeader(engine, s.requested, h) || !UgdsRoutes::Mounted(engine, h) ||
            h.count <= 0 || h.drawCount == 0)
            return 0;
        s.pointDraw = engine.Blocks().BlockGet(h.draw[0].block);
        s.pointCount = std::min(h.count, static_cast<int32_t>(engine.Blocks().BlockSize() / 8));
        s.pointAt = 0;
    }
    if (s.pointDraw == nullptr)
        return 0;
    while (s.pointAt < s.pointCount) {
        const int32_t i = s.pointAt++;
        const uint32_t* p = Pair(s.pointDraw, i);
        if (p[0] < s.minX || p[0] > s.maxX || p[1] < s.minY || p[1] > s.maxY)
            continue;
        *pair = p;
        if (index)
            *index = i;
        return 1;
    }
    return 0;
}

void RTE_EndSearch(UGDS& engine)
{
    UgdsRouteSearchState& s = State(engine);
    if (!s.running) {
        engine.SetError(UGDS_ERR_NO_SEARCH, 0);
        return;
    }
    ReleaseRoute(engine, s);
    if (s.pointDraw)
        engine.Blocks().BlockRelease(s.pointDraw);
    s.pointDraw = nullptr;
    s.running = false;
    engine.SetSearchRunning(false);
    cvnOS_LeaveCS(&engine.Lock());
}
