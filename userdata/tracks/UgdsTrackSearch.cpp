#include "UgdsTrackSearch.h"

#include "UGDS.h"
#include "UgdsTrace.h"
#include "UgdsTrackStore.h"
#include "cvnHost.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

using namespace UgdsTrackFormat;

namespace {

constexpr float kScaleFactor = 0.025f;

UgdsTrackSearchState& State(UGDS& engine) { return engine.ActiveTrack().search; }

void ReleasePinned(UGDS& engine, bool table)
{
    UgdsTrackSearchState& s = State(engine);
    UgdsBlockFile& blocks = engine.Blocks();
    if (s.pnt)
        blocks.BlockRelease(s.pnt);
    if (s.tl2)
        blocks.BlockRelease(s.tl2);
    s.pnt = s.tl2 = nullptr;
    s.loaded = false;
    if (table && s.table) {
        blocks.BlockRelease(s.table);
        s.table = nullptr;
    }
}

bool Meets(const UgdsTrackSearchState& s, const uint32_t minPt[4], const uint32_t maxPt[4])
{
    const uint32_t aMin[2] = {s.minX, s.minY}, aMax[2] = {s.maxX, s.maxY};
    const uint32_t bMin[2] = {minPt[0], minPt[1]}, bMax[2] = {maxPt[0], maxPt[1]};
    return UgdsGeometry::BoxesOverlap(aMin, aMax, bMin, bMax) != 0;
}

// Drops leading and trailing points whose segments lie wholly beyond one side. True when two
// points or more remain.
bool TrimRun(const UgdsTrackSearchState& s, const uint32_t*& run, int& count)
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

int PickScale(const TrackHeader& h, float v, int start)
{
    int scale = start;
    for (int i = 1; i < h.scales && i < kTrackScales && h.scale[i].tolerance < v; ++i) {
        if (h.scale[i].descriptors > 0)
            scale = i;
    }
    return scale;
}

// The track's name for the log lines.
std::string NameOf(const TrackHeader& h)
{
    return cvnHost::ToUtf8(std::u16string(h.name, std::find(h.name, h.name + std::size(h.name), u'\0')));
}

// where: the routine as the log line names it.
bool PinTable(UGDS& engine, const char* where)
{
    UgdsTrackSearchState& s = State(engine);
    const TrackScale& scale = s.header.scale[s.scale];
    if (scale.table == 0)
        return false;
    s.table = engine.Blocks().BlockGet(scale.table);
    if (s.table == nullptr) {
        UGDS_Trace("-> ::%s %s - Scale (max) : %d (%d) -  Block : 0x%08X.\n", where, NameOf(s.header).c_str(), s.scale,
                   s.header.scales, scale.table);
        return false;
    }
    return true;
}

int Begin(UGDS& engine, double lon1, double lat1, double lon2, double lat2, double scale)
{
    // The second level stays held until the search ends.
    if (!engine.BeginHeldSearch())
        return 0;
    UgdsTrackSearchState& s = State(engine);
    s.running = true;
    UgdsStorePoint_t a, b;
    UgdsApi::LatToStoreUnits(a, std::min(lat1, 90.0));
    UgdsApi::LonToStoreUnits(a, std::max(lon1, -180.0));
    UgdsApi::LatToStoreUnits(b, std::max(lat2, -90.0));
    UgdsApi::LonToStoreUnits(b, std::min(lon2, 180.0));
    s.minX = a.lon;
    s.minY = a.lat;
    s.maxX = b.lon;
    s.maxY = b.lat;
    s.scaleValue = static_cast<float>(scale) * kScaleFactor;
    s.scale = 0;
    s.descriptor = -1;
    s.point = 0;
    s.loaded = false;
    s.table = s.pnt = s.tl2 = nullptr;
    s.storedDone = false;
    s.memoryPoint = 0;
    cvnOS_LeaveCS(&engine.Lock());
    return 1;
}

void Undo(UGDS& engine)
{
    ReleasePinned(engine, true);
    State(engine).running = false;
    engine.SetSearchRunning(false);
    cvnOS_LeaveCS(&engine.Lock());
}

// The next run of the current scale of s.header.
int NextBlock(UGDS& engine, const uint32_t** run, int32_t* flags)
{
    UgdsTrackSearchState& s = State(engine);
    const uint32_t ppb = UgdsTracks::PointsPerBlock(engine);
    auto split = [&]() -> int {
        const uint32_t start = s.point;
        uint32_t end = start;
        while (end + 1 < s.count) {
            uint32_t word;
            std::memcpy(&word, s.tl2 + 8 * end, 4);
            if (word & TrackFlags::kSegmentEnd)
                break;
            ++end;
        }
        uint32_t firstWord;
        std::memcpy(&firstWord, s.tl2 + 8 * start, 4);
        *flags = static_cast<int32_t>(firstWord) & TrackFlags::kOnRoute;
        s.point = end + 1;
        if (s.point >= s.count)
            s.loaded = false;
        *run = reinterpret_cast<const uint32_t*>(s.pnt) + 2 * start;
        return static_cast<int>(end + 1 - start);
    };
    if (s.loaded && s.splitting && s.point < s.count)
        return split();
    for (;;) {
        if (s.pnt)
            engine.Blocks().BlockRelease(s.pnt);
        if (s.tl2)
            engine.Blocks().BlockRelease(s.tl2);
        s.pnt = s.tl2 = nullptr;
        s.loaded = false;
        if (s.table == nullptr)
            return 0;
        const int32_t descriptors = s.header.scale[s.scale].descriptors;
        ++s.descriptor;
        if (s.descriptor >= descriptors) {
            if (s.active && s.scale >= 2) {
                // A coarser scale covers only completed blocks of the finer one.
                engine.Blocks().BlockRelease(s.table);
                s.table = nullptr;
                --s.scale;
                if (!PinTable(engine, "TRKI_GetNextBlock(_5_)"))
                    return 0;
                s.descriptor = s.header.scale[s.scale].descriptors - 2;
                continue;
            }
            return 0;
        }
        if (s.active && s.scale == 0 && s.descriptor == descriptors - 1) {
            TrackBlockDesc last;
            std::memcpy(&last, s.table + s.descriptor * sizeof(TrackBlockDesc), sizeof(last));
            if (last.Count() < ppb)
                continue;  // the open block is drawn from memory
        }
        std::memcpy(&s.desc, s.table + s.descriptor * sizeof(TrackBlockDesc), sizeof(s.desc));
        if (!Meets(s, s.desc.minPt, s.desc.maxPt))
            continue;
        if (s.active && s.desc.maxPt[2] < s.header.minPt[2])
            continue;
        s.count = std::min(s.desc.Count(), ppb);
        s.pnt = engine.Blocks().BlockGet(s.desc.PointBlock());
        if (s.pnt == nullptr) {
            const std::string name = NameOf(s.header);
            UGDS_Trace("-> ::TRKI_GetNextBlock(_2_) %s - Scale (max) : %d (%d) -  BlockGeoData : 0x%08X -  BlockATData : "
                       "0x%08X.\n", name.c_str(), s.scale, s.header.scales, s.desc.PointBlock(), s.desc.TimeBlock());
            UGDS_Trace(">> ::TRKI_GetNextBlock(_2_) %s - HeaderBlockID (max) : %d (%d) - PointsCount : %d.\n", name.c_str(),
                       s.descriptor, descriptors, static_cast<int>(s.count));
            return 0;
        }
        s.point = 0;
        const bool old = s.active && s.desc.minPt[2] < s.header.minPt[2];
        const bool segmented = s.desc.Segmented() && !s.wholeBlocks;
        if (old || segmented) {
            s.tl2 = engine.Blocks().BlockGet(s.desc.TimeBlock());
            if (s.tl2 == nullptr) {
                // 3: read to skip the points trimmed away, 4: read to split at segment ends.
                UGDS_Trace("-> ::TRKI_GetNextBlock(%s) %s - Scale (max) : %d (%d) -  Block : 0x%08X.\n",
                           old ? "_3_" : "_4_", NameOf(s.header).c_str(), s.scale, s.header.scales, s.desc.TimeBlock());
                return 0;
            }
        }
        if (old) {
            // Points trimmed away from the front of the active track stay in its oldest blocks.
            while (s.point < s.count) {
                uint32_t time;
                std::memcpy(&time, s.tl2 + 8 * s.point + 4, 4);
                if (time >= s.header.minPt[2])
                    break;
                ++s.point;
            }
            if (s.count - s.point <= 1)
                continue;
        }
        s.loaded = true;
        if (!segmented) {
            *flags = static_cast<int32_t>(s.desc.maxPt[3]) & TrackFlags::kOnRoute;
            *run = reinterpret_cast<const uint32_t*>(s.pnt) + 2 * s.point;
            const int length = static_cast<int>(s.count - s.point);
            s.loaded = false;
            return length;
        }
        s.splitting = true;
        return split();
    }
}

}  // namespace

int TRK_BeginSearchPassive(UGDS& engine, double lon1, double lat1, double lon2, double lat2, double scale,
                           bool includeHidden, uint32_t requested, bool wholeBlocks)
{
    if (!Begin(engine, lon1, lat1, lon2, lat2, scale))
        return 0;
    UgdsTrackSearchState& s = State(engine);
    s.active = false;
    s.includeHidden = includeHidden;
    s.wholeBlocks = wholeBlocks;
    s.requested = requested;
    if ((requested >> 4) >= UgdsTracks::HighWater(engine) || requested == kActiveTrackId)
        s.requested = 0;
    s.slot = 1;
    return 1;
}

int TRK_GetNextTrackPassive(UGDS& engine, uint32_t* first, uint32_t* last, uint32_t* id)
{
    UgdsTrackSearchState& s = State(engine);
    if (!s.running) {
        engine.SetError(UGDS_ERR_NO_SEARCH, 0);
        return 0;
    }
    ReleasePinned(engine, true);
    const uint32_t high = UgdsTracks::HighWater(engine);
    while (++s.slot < high) {
        const uint32_t trackId = UgdsTracks::IdOf(s.slot);
        TrackHeader& h = s.header;
        if (!TRKI_ReadHeader(engine, trackId, h, false) || !UgdsTracks::Mounted(engine, h))
            continue;
        const bool shown = (h.flags & TrackHeaderFlags::kShown) != 0;
        if (!(trackId == s.requested || (!s.includeHidden && shown) || (s.includeHidden && s.requested == 0)))
            continue;
        if (!Meets(s, h.minPt, h.maxPt))
            continue;
        s.scale = PickScale(h, s.scaleValue, 0);
        if (!PinTable(engine, "TRK_GetNextTrackPassive()"))
            return 0;
        s.descriptor = -1;
        s.point = 0;
        s.loaded = false;
        s.splitting = false;
        if (first) {
            first[0] = h.firstPt.lon;
            first[1] = h.firstPt.lat;
        }
        if (last) {
            last[0] = h.lastPt.lon;
            last[1] = h.lastPt.lat;
        }
        if (id)
            *id = trackId;
        return 1;
    }
    return 0;
}

int TRK_GetNextBlockPassive(UGDS& engine, const uint32_t** run, uint16_t* style)
{
    UgdsTrackSearchState& s = State(engine);
    if (!s.running) {
        engine.SetError(UGDS_ERR_NO_SEARCH, 0);
        return 0;
    }
    for (;;) {
        const uint32_t* points = nullptr;
        int32_t flags = 0;
        int count = NextBlock(engine, &points, &flags);
        if (count <= 0)
            return 0;
        if (!TrimRun(s, points, count))
            continue;
        *run = points;
        if (style)
            *style = (flags & TrackFlags::kOnRoute) ? s.header.sym[0] : s.header.sym[1];
        return count;
    }
}

void TRK_EndSearchPassive(UGDS& engine)
{
    UgdsTrackSearchState& s = State(engine);
    if (!s.running) {
        engine.SetError(UGDS_ERR_NO_SEARCH, 0);
        return;
    }
    engine.ActiveTrack().clipMode = 0;
    Undo(engine);
}

int TRK_BeginSearchActive(UGDS& engine, double lon1, double lat1, double lon2, double lat2, double scale, int mode,
                          bool force, bool wholeBlocks, uint32_t* first, uint32_t* last)
{
    if (!Begin(engine, lon1, lat1, lon2, lat2, scale))
        return 0;
    UgdsTrackSearchState& s = State(engine);
    UgdsActiveTrackState& a = engine.ActiveTrack();
    s.active = true;
    s.force = force;
    s.wholeBlocks = wholeBlocks;
    s.mode = mode;
    s.header = a.header;
    if (!force && !(a.header.flags & TrackHeaderFlags::kShown)) {
        Undo(engine);
        return 0;
    }
    if (mode == 2) {
        s.scale = 0;
        s.descriptor = a.resume - 1;
    } else {
        int scaleIndex = 0;
        for (float t : kTolerances) {
            if (t < s.scaleValue)
                ++scaleIndex;
        }
        s.scale = std::min(scaleIndex, std::max<int>(s.header.scales - 1, 0));
        s.scale = PickScale(s.header, s.scaleValue, s.header.scale[s.scale].descriptors > 0 ? s.scale : 0);
        s.descriptor = -1;
    }
    if (s.header.scale[s.scale].table != 0 && !PinTable(engine, "TRK_BeginSearchActive()")) {
        Undo(engine);
        return 0;
    }
    s.storedDone = s.table == nullptr;
    s.memoryPoint = 0;
    if (first) {
        first[0] = s.header.firstPt.lon;
        first[1] = s.header.firstPt.lat;
    }
    if (last) {
        last[0] = s.header.lastPt.lon;
        last[1] = s.header.lastPt.lat;
    }
    return 1;
}

int TRK_GetNextBlockActive(UGDS& engine, const uint32_t** run, int32_t* flags)
{
    UgdsTrackSearchState& s = State(engine);
    UgdsActiveTrackState& a = engine.ActiveTrack();
    if (!s.running) {
        engine.SetError(UGDS_ERR_NO_SEARCH, 0);
        return 0;
    }
    if (!s.force && !(a.header.flags & TrackHeaderFlags::kShown))
        return 0;
    while (!s.storedDone) {
        const uint32_t* points = nullptr;
        int32_t f = 0;
        int count = NextBlock(engine, &points, &f);
        if (count <= 0) {
            s.storedDone = true;
            s.memoryPoint = 0;
            break;
        }
        if (!TrimRun(s, points, count))
            continue;
        *run = points;
        *flags = f | TrackFlags::kSegmentEnd;
        return count;
    }
    if (s.mode == 1) {
        a.resume = std::max(a.header.scale[0].descriptors - 1, 0);
        return 0;
    }
    const uint32_t n = a.Count();
    const bool segmented = a.current.Segmented() && !s.wholeBlocks;
    while (s.memoryPoint < n) {
        const uint32_t start = s.memoryPoint;
        uint32_t end = n - 1;
        if (segmented) {
            end = start;
            while (end + 1 < n && !(a.pairs[2 * end] & TrackFlags::kSegmentEnd))
                ++end;
        }
        s.memoryPoint = end + 1;
        const bool endsSegment = (a.pairs[2 * end] & TrackFlags::kSegmentEnd) != 0;
        int32_t f = static_cast<int32_t>(a.pairs[2 * start]) & TrackFlags::kOnRoute;
        if (endsSegment)
            f |= TrackFlags::kSegmentEnd;
        const uint32_t* points = a.positions.data() + 2 * start;
        int count = static_cast<int>(end + 1 - start);
        if ((a.clipMode == 1 || endsSegment) && !TrimRun(s, points, count))
            continue;
        if (count < 1)
            continue;
        *run = points;
        *flags = f;
        return count;
    }
    return 0;
}

int TRK_SetSearchParams(UGDS& engine, double lon1, double lat1, double lon2, double lat2, double scale, int32_t clip)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    UgdsTrackSearchState& s = State(engine);
    const double values[5] = {lon1, lat1, lon2, lat2, scale};
    std::copy(values, values + 5, s.params);
    s.paramsClip = clip;
    s.activeDone = false;
    return 1;
}

int TRK_GetNextTrack(UGDS& engine, uint32_t* id)
{
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    UgdsTrackSearchState& s = State(engine);
    bool activeRun = false;
    if (!s.activeDone) {
        s.activeDone = true;
        const double* p = s.params;
        engine.ActiveTrack().clipMode = s.paramsClip;
        if (TRK_BeginSearchActive(engine, p[0], p[1], p[2], p[3], p[4], 0, false, false, nullptr, nullptr)) {
            const uint32_t* run = nullptr;
            int32_t flags = 0;
            activeRun = TRK_GetNextBlockActive(engine, &run, &flags) > 0;
            const int32_t clip = engine.ActiveTrack().clipMode;
            TRK_EndSearchPassive(engine);
            engine.ActiveTrack().clipMode = clip;
        }
        if (!TRK_BeginSearchPassive(engine, p[0], p[1], p[2], p[3], p[4], false, 0, false))
            return 0;
        if (activeRun) {
            if (id)
                *id = kActiveTrackId;
            return 1;
        }
    }
    uint32_t trackId = 0;
    while (TRK_GetNextTrackPassive(engine, nullptr, nullptr, &trackId)) {
        const uint32_t* run = nullptr;
        if (TRK_GetNextBlockPassive(engine, &run, nullptr) > 0) {
            if (id)
                *id = trackId;
            return 1;
        }
    }
    return 0;
}
