#include "UgdsTrackStore.h"

#include "CTrackPointFilter.h"
#include "UGDS.h"
#include "UgdsDataFiles.h"
#include "UgdsSlotTable.h"
#include "UgdsStrips.h"
#include "UgdsTrace.h"
#include "UgdsTrackStats.h"

#include <algorithm>
#include <cstring>

using namespace UgdsTrackFormat;
using UgdsTracks::IdOf;

namespace {

constexpr uint32_t kActiveSlot = 1;

uint32_t SlotOf(uint32_t id) { return id >> 4; }
bool IsTrackId(uint32_t id) { return (id & 0xF) == kTrackKind; }

constexpr UgdsSlotTable kSlots{kAddHighWater, kAddChain, kAddBitmap, kBitmapBytes, kAddSlotLimit, kHeaderBytes};

// The header record of a slot inside the table; the caller releases the block.
uint8_t* HeaderRecord(UGDS& engine, uint32_t slot)
{
    return engine.Strips().TableRequest(kTableRequest, slot * kHeaderBytes);
}

void ReleaseRecord(UGDS& engine, uint8_t* record, uint32_t slot, bool written)
{
    uint8_t* block = record - (slot * kHeaderBytes) % engine.Blocks().BlockSize();
    if (!written || engine.Blocks().BlockPut(block, true) != 1)
        engine.Blocks().BlockRelease(block);
}

// The squared flat distance of two points against (2t metres)², as the coarse scales test a
// segment break.
bool FartherThanTwice(const TrackPoint& a, const TrackPoint& b, float tolerance)
{
    const uint32_t c = UgdsTrackStats::MeanLatitudeCosine(a.lat, b.lat);
    const int64_t d = static_cast<int32_t>(a.lon - b.lon);
    uint64_t dx = static_cast<uint64_t>(d < 0 ? -d : d);
    if (dx > 0x3FFFFFFF)
        dx = dx <= 0x7FFFFFFF ? 0x7FFFFFFF - dx : 0;
    const uint64_t dy = (a.lat > b.lat ? a.lat - b.lat : b.lat - a.lat) / 2;
    const uint64_t m = (c * dx) >> 16;
    const double limit = 2.0 * tolerance * UgdsTrackStats::kUnitsPerMetre;
    return m * m + dy * dy > static_cast<uint64_t>(limit * limit);
}

// The grid's box widening with the flag byte ANDed into the minimum and ORed into the maximum.
inline void WidenBox(uint32_t boxMin[4], uint32_t boxMax[4], const TrackPoint& p)
{
    const uint32_t words[4] = {p.lon, p.lat, p.time, static_cast<uint32_t>(p.flags)};
    UgdsGeometry::ExtendBox(boxMin, boxMax, words);
    const uint32_t flag = words[3] & 0xFF;
    boxMin[3] &= flag | ~0xFFu;
    boxMax[3] |= flag;
}

void SetBox(TrackBlockDesc& desc, const TrackPoint& p)
{
    const uint32_t words[4] = {p.lon, p.lat, p.time, static_cast<uint32_t>(p.flags)};
    std::memcpy(desc.minPt, words, sizeof(words));
    std::memcpy(desc.maxPt, words, sizeof(words));
}

void SetPoint(uint8_t* pnt, uint8_t* tl2, uint32_t i, const TrackPoint& p)
{
    const uint32_t pos[2] = {p.lon, p.lat};
    const uint32_t pair[2] = {static_cast<uint32_t>(p.flags), p.time};
    std::memcpy(pnt + 8 * i, pos, 8);
    std::memcpy(tl2 + 8 * i, pair, 8);
}

TrackPoint GetPoint(const uint8_t* pnt, const uint8_t* tl2, uint32_t i)
{
    uint32_t pos[2], pair[2];
    std::memcpy(pos, pnt + 8 * i, 8);
    std::memcpy(pair, tl2 + 8 * i, 8);
    return {pos[0], pos[1], pair[1], static_cast<int32_t>(pair[0])};
}

// Box, summaries and segment bit of a descriptor from its points.
void Summarise(TrackBlockDesc& desc, const TrackPoint* points, uint32_t count)
{
    if (count == 0)
        return;
    SetBox(desc, points[0]);
    bool segmented = false;
    for (uint32_t i = 0; i < count; ++i) {
        WidenBox(desc.minPt, desc.maxPt, points[i]);
        if (i + 1 < count && (points[i].flags & TrackFlags::kSegmentEnd))
            segmented = true;
    }
    desc.SetSegmented(segmented);
    desc.SetCount(count);
}

}  // namespace

namespace UgdsTracks {

uint32_t PointsPerBlock(UGDS& engine)
{
    return engine.Blocks().BlockSize() / 8;
}

uint32_t MaxPoints(UGDS& engine)
{
    // The descriptor table of scale 0 bounds a track; the limit may be lower, never higher.
    const uint32_t ppb = PointsPerBlock(engine);
    const uint32_t capacity = ppb > 1 ? (engine.Blocks().BlockSize() / sizeof(TrackBlockDesc)) * (ppb - 1) : 0;
    const uint32_t configured = engine.AddU32(kAddMaxPoints);
    return std::min(configured == 0 ? 50000u : configured, capacity > ppb ? capacity - ppb : capacity);
}

uint32_t SlotLimit(UGDS& engine) { return kSlots.SlotLimit(engine); }

uint32_t HighWater(UGDS& engine) { return kSlots.HighWater(engine); }

bool SlotUsed(UGDS& engine, uint32_t slot) { return kSlots.SlotUsed(engine, slot); }

bool Mounted(UGDS& engine, const TrackHeader& header)
{
    return (engine.MountedStorages() >> header.Storage() & 1) != 0;
}

void ExtendBox(uint32_t boxMin[4], uint32_t boxMax[4], const TrackPoint& p)
{
    WidenBox(boxMin, boxMax, p);
}

uint32_t NewBlock(UGDS& engine, uint32_t tag, bool zero)
{
    UgdsBlockFile& blocks = engine.Blocks();
    const int32_t block = blocks.FragmentedDataWrite(0, blocks.BlockSize(), tag);
    if (block <= 0)
        return 0;
    if (zero) {
        uint8_t* data = blocks.BlockGet(static_cast<uint32_t>(block));
        if (data == nullptr) {
            blocks.ChainFree(static_cast<uint32_t>(block));
            return 0;
        }
        std::memset(data, 0, blocks.BlockSize());
        blocks.BlockPut(data, true);
    }
    return static_cast<uint32_t>(block);
}

bool ReadDescriptor(UGDS& engine, const TrackScale& scale, uint32_t index, TrackBlockDesc& out)
{
    UgdsBlockFile& blocks = engine.Blocks();
    if (scale.table == 0 || (index + 1) * sizeof(TrackBlockDesc) > blocks.BlockSize())
        return false;
    uint8_t* table = blocks.BlockGet(scale.table);
    if (table == nullptr)
        return false;
    std::memcpy(&out, table + index * sizeof(TrackBlockDesc), sizeof(TrackBlockDesc));
    blocks.BlockRelease(table);
    return true;
}

bool WriteDescriptor(UGDS& engine, const TrackScale& scale, uint32_t index, const TrackBlockDesc& desc)
{
    UgdsBlockFile& blocks = engine.Blocks();
    if (scale.table == 0 || (index + 1) * sizeof(TrackBlockDesc) > blocks.BlockSize())
        return false;
    uint8_t* table = blocks.BlockGet(scale.table);
    if (table == nullptr)
        return false;
    std::memcpy(table + index * sizeof(TrackBlockDesc), &desc, sizeof(TrackBlockDesc));
    if (blocks.BlockPut(table, true) != 1) {
        blocks.BlockRelease(table);
        return false;
    }
    return true;
}

bool ReadDescriptorPoints(UGDS& engine, const TrackBlockDesc& desc, TrackPoint* out)
{
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t count = std::min(desc.Count(), PointsPerBlock(engine));
    uint8_t* pnt = blocks.BlockGet(desc.PointBlock());
    if (pnt == nullptr)
        return false;
    uint8_t* tl2 = blocks.BlockGet(desc.TimeBlock());
    if (tl2 == nullptr) {
        blocks.BlockRelease(pnt);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
        out[i] = GetPoint(pnt, tl2, i);
    blocks.BlockRelease(pnt);
    blocks.BlockRelease(tl2);
    return true;
}

uint32_t Thin(TrackPoint* p, uint32_t n, float tolerance, uint32_t limit)
{
    if (n <= 2)
        return n;
    cvnCPointThinner filter;
    filter.Init(3, tolerance);
    filter.SetAnchor({p[0].lon, p[0].lat}, 0);
    uint32_t out = 1;  // the first point is always kept
    bool restart = false;  // the point kept just before ends a segment that survived
    auto keep = [&](uint32_t index) { p[out++] = p[index]; };
    for (uint32_t j = 1; j < n; ++j) {
        if (restart) {
            filter.SetAnchor({p[j].lon, p[j].lat}, static_cast<int>(j));
            restart = (p[j].flags & TrackFlags::kSegmentEnd) != 0 && j + 1 < n;
            keep(j);
        } else {
            cvnCPointThinner::Point at{p[j].lon, p[j].lat};
            int index = static_cast<int>(j);
            if (filter.Feed(at, &index) && index > 0 && static_cast<uint32_t>(index) < j)
                keep(static_cast<uint32_t>(index));
            if (j + 1 == n) {
                keep(j);
            } else if (p[j].flags & TrackFlags::kSegmentEnd) {
                const bool survives = ((p[j].flags ^ p[j + 1].flags) & TrackFlags::kOnRoute) != 0 ||
                                      FartherThanTwice(p[j], p[j + 1], tolerance);
                if (survives) {
                    keep(j);
                    restart = true;
                } else {
                    // Bridged at this scale: an ordinary point from here on.
                    p[j].flags &= ~TrackFlags::kSegmentEnd;
                }
            }
        }
        if (out >= limit && j + 1 < n) {
            std::memmove(p + out, p + j + 1, (n - j - 1) * sizeof(TrackPoint));
            return out + (n - j - 1);
        }
    }
    return out;
}

}  // namespace UgdsTracks

UgdsTrackSession::UgdsTrackSession(UGDS& engine) : engine_(engine)
{
    if ((engine.Flags() & UGDS::kFlagSession) == 0) {
        opened_ = true;
        ok_ = engine.StartSession() == 1;
        if (!ok_)
            opened_ = false;
    }
}

UgdsTrackSession::~UgdsTrackSession()
{
    End();
}

int UgdsTrackSession::End()
{
    if (!opened_)
        return 1;
    opened_ = false;
    return engine_.EndSession();
}

// Slots.

uint32_t TRKI_NewTrackID(UGDS& engine)
{
    bool noneFree = false;
    const uint32_t slot = kSlots.AllocFirstFree(engine, noneFree);
    if (noneFree)
        engine.SetError(UGDS_ERR_NO_TRACK_SLOT, 0);
    return slot != 0 ? IdOf(slot) : 0;
}

int TRKI_AllocTrackSlot(UGDS& engine, uint32_t slot)
{
    return kSlots.Alloc(engine, slot);
}

int TRKI_FreeTrackSlot(UGDS& engine, uint32_t id)
{
    const uint32_t slot = SlotOf(id);
    if (id == kActiveTrackId && !UgdsTracks::SlotUsed(engine, slot))
        return 1;
    if (IsTrackId(id) && slot < UgdsTracks::HighWater(engine) && UgdsTracks::SlotUsed(engine, slot)) {
        kSlots.Free(engine, slot);
        return 1;
    }
    UGDS_Trace("Wrong Track ID (%08X)", id);
    return 0;
}

// Header access.

int TRKI_ReadHeader(UGDS& engine, uint32_t id, TrackHeader& out, bool raw)
{
    if (!IsTrackId(id)) {
        UGDS_Trace("Wrong Track ID (%08X)", id);
        return 0;
    }
    if (id == kActiveTrackId && !raw) {
        out = engine.ActiveTrack().header;
        return out.count > 0 ? 1 : 0;
    }
    const uint32_t slot = SlotOf(id);
    if (slot == 0 || slot >= UgdsTracks::HighWater(engine) || !UgdsTracks::SlotUsed(engine, slot))
        return 0;
    uint8_t* record = HeaderRecord(engine, slot);
    if (record == nullptr)
        return 0;
    std::memcpy(&out, record, kHeaderBytes);
    ReleaseRecord(engine, record, slot, false);
    return 1;
}

int TRKI_WriteHeader(UGDS& engine, uint32_t id, const TrackHeader& in, bool info)
{
    if (info && id == kActiveTrackId) {
        TrackHeader& active = engine.ActiveTrack().header;
        active.flags = in.flags;
        active.color = in.color;
        return 1;
    }
    const uint32_t slot = SlotOf(id);
    if (!IsTrackId(id) || slot == 0 || slot >= UgdsTracks::HighWater(engine) || !UgdsTracks::SlotUsed(engine, slot)) {
        UGDS_Trace("Wrong Track ID (%08X)", id);
        return 0;
    }
    uint8_t* record = HeaderRecord(engine, slot);
    if (record == nullptr)
        return 0;
    std::memcpy(record, &in, kHeaderBytes);
    uint8_t* block = record - (slot * kHeaderBytes) % engine.Blocks().BlockSize();
    if (engine.Blocks().BlockPut(block, true) != 1) {
        engine.Blocks().BlockRelease(block);
        return 0;
    }
    return 1;
}

// Scales.

int TRKI_WriteScale(UGDS& engine, TrackScale& entry, const TrackPoint* p, uint32_t n)
{
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t ppb = UgdsTracks::PointsPerBlock(engine);
    const uint32_t perTable = blocks.BlockSize() / sizeof(TrackBlockDesc);
    entry.table = UgdsTracks::NewBlock(engine, UgdsFormat::kBatEnd, true);
    entry.descriptors = 0;
    if (entry.table == 0 || n == 0 || ppb < 2)
        return entry.table != 0 && n == 0 ? 1 : 0;
    uint8_t* table = blocks.BlockGet(entry.table);
    if (table == nullptr)
        return 0;
    uint8_t* pnt = nullptr;
    uint8_t* tl2 = nullptr;
    TrackBlockDesc desc;
    uint32_t index = 0;
    uint32_t count = 0;
    bool ok = true;
    auto close = [&] {
        desc.SetCount(count);
        std::memcpy(table + index * sizeof(TrackBlockDesc), &desc, sizeof(desc));
        ok = blocks.BlockPut(pnt, true) == 1 && ok;
        ok = blocks.BlockPut(tl2, true) == 1 && ok;
        pnt = tl2 = nullptr;
    };
    for (uint32_t i = 0; i < n && ok; ++i) {
        if (i == 0 || count == ppb) {
            if (i > 0) {
                close();
                ++index;
            }
            if (index >= perTable) {
                ok = false;
                break;
            }
            desc = TrackBlockDesc{};
            const uint32_t tlBlock = UgdsTracks::NewBlock(engine, UgdsFormat::kTagTrackTimes, false);
            const uint32_t ptBlock = tlBlock ? UgdsTracks::NewBlock(engine, UgdsFormat::kTagTrackPoints, false) : 0;
            tl2 = tlBlock ? blocks.BlockGet(tlBlock) : nullptr;
            pnt = ptBlock ? blocks.BlockGet(ptBlock) : nullptr;
            if (pnt == nullptr || tl2 == nullptr) {
                if (tl2)
                    blocks.BlockRelease(tl2);
                if (pnt)
                    blocks.BlockRelease(pnt);
                if (tlBlock)
                    blocks.ChainFree(tlBlock);
                if (ptBlock)
                    blocks.ChainFree(ptBlock);
                pnt = tl2 = nullptr;
                ok = false;
                break;
            }
            desc.SetPointBlock(ptBlock);
            desc.SetTimeBlock(tlBlock);
            count = 0;
            if (i == 0) {
                SetBox(desc, p[0]);
            } else {
                // Blocks overlap by one point.
                SetBox(desc, p[i - 1]);
                SetPoint(pnt, tl2, 0, p[i - 1]);
                count = 1;
            }
        }
        if ((count + 1 == ppb || i + 1 == n) && (desc.maxPt[3] & TrackFlags::kSegmentEnd))
            desc.SetSegmented(true);
        SetPoint(pnt, tl2, count, p[i]);
        ++count;
        WidenBox(desc.minPt, desc.maxPt, p[i]);
    }
    if (pnt != nullptr) {
        close();
        ++index;
    }
    entry.descriptors = static_cast<int32_t>(index);
    if (blocks.BlockPut(table, true) != 1) {
        blocks.BlockRelease(table);
        ok = false;
    }
    return ok ? 1 : 0;
}

int TRKI_FreeScale(UGDS& engine, TrackScale& entry)
{
    UgdsBlockFile& blocks = engine.Blocks();
    int ok = 1;
    if (entry.table != 0) {
        const uint32_t perTable = blocks.BlockSize() / sizeof(TrackBlockDesc);
        const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(std::max(entry.descriptors, 0)), perTable);
        for (uint32_t i = 0; i < count; ++i) {
            TrackBlockDesc desc;
            if (!UgdsTracks::ReadDescriptor(engine, entry, i, desc)) {
                ok = 0;
                break;
            }
            if (desc.PointBlock() != 0)
                blocks.ChainFree(desc.PointBlock());
            if (desc.TimeBlock() != 0)
                blocks.ChainFree(desc.TimeBlock());
        }
        blocks.ChainFree(entry.table);
    }
    entry = TrackScale{};
    return ok;
}

int TRKI_FreeScales(UGDS& engine, TrackHeader& header)
{
    int ok = 1;
    for (TrackScale& scale : header.scale) {
        if (scale.table != 0 && !TRKI_FreeScale(engine, scale))
            ok = 0;
        scale = TrackScale{};
    }
    header.count = 0;
    header.length = 0;
    header.scales = 0;
    return ok;
}

int TRKI_UpdateBin(UGDS& engine, TrackHeader& header, TrackPoint* p, uint32_t count)
{
    if (!TRKI_FreeScales(engine, header))
        return 0;
    if (count == 0)
        return 1;
    const uint32_t ppb = UgdsTracks::PointsPerBlock(engine);
    const uint32_t n = std::min(count, UgdsTracks::MaxPoints(engine));
    TrackStatistics stats;
    TRKI_StatAddPoints(stats, p, n);
    header.length = TRKI_StatLength(stats);
    header.area = TRKI_StatArea(stats);
    header.perimeter = TRKI_StatPerimeter(stats);
    header.firstPt = p[0];
    header.lastPt = p[n - 1];
    header.count = static_cast<int32_t>(n);
    header.scales = 1;
    const uint32_t first[4] = {p[0].lon, p[0].lat, p[0].time, static_cast<uint32_t>(p[0].flags)};
    std::memcpy(header.minPt, first, sizeof(first));
    std::memcpy(header.maxPt, first, sizeof(first));
    header.scale[0].tolerance = 0;
    if (!TRKI_WriteScale(engine, header.scale[0], p, n))
        return 0;
    for (int32_t i = 0; i < header.scale[0].descriptors; ++i) {
        TrackBlockDesc desc;
        if (!UgdsTracks::ReadDescriptor(engine, header.scale[0], static_cast<uint32_t>(i), desc))
            return 0;
        const uint32_t lowFlags = header.minPt[3] & desc.minPt[3] & 0xFF;
        const uint32_t highFlags = (header.maxPt[3] | desc.maxPt[3]) & 0xFF;
        const TrackPoint lo{desc.minPt[0], desc.minPt[1], desc.minPt[2], static_cast<int32_t>(desc.minPt[3] | 0xFF)};
        const TrackPoint hi{desc.maxPt[0], desc.maxPt[1], desc.maxPt[2], static_cast<int32_t>(desc.maxPt[3] & ~0xFFu)};
        UgdsTracks::ExtendBox(header.minPt, header.maxPt, lo);
        UgdsTracks::ExtendBox(header.minPt, header.maxPt, hi);
        header.minPt[3] = (header.minPt[3] & ~0xFFu) | lowFlags;
        header.maxPt[3] = (header.maxPt[3] & ~0xFFu) | highFlags;
    }
    if (header.scale[0].descriptors < 2)
        return 1;
    uint32_t current = n;
    for (float tolerance : kTolerances) {
        if (header.scales >= kTrackScales)
            break;
        const int32_t lastDescriptors = header.scale[header.scales - 1].descriptors;
        const uint32_t limit = (ppb - 1) * static_cast<uint32_t>(lastDescriptors / 2) + 1;
        current = UgdsTracks::Thin(p, current, tolerance, limit);
        if (current > limit)
            continue;
        TrackScale& entry = header.scale[header.scales];
        if (!TRKI_WriteScale(engine, entry, p, current))
            return 0;
        entry.tolerance = tolerance;
        ++header.scales;
        if (entry.descriptors <= 1)
            break;
    }
    return 1;
}

namespace {

std::vector<TrackPoint> PointsOf(const uint32_t* positions, const uint32_t* pairs, uint32_t count)
{
    std::vector<TrackPoint> out(count);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = {positions[2 * i], positions[2 * i + 1], pairs[2 * i + 1], static_cast<int32_t>(pairs[2 * i])};
    return out;
}

// Writes a descriptor's points into its two blocks and the descriptor into the table.
bool StoreDescriptor(UGDS& engine, const TrackScale& scale, uint32_t index, TrackBlockDesc& desc,
                     const TrackPoint* points, uint32_t count)
{
    UgdsBlockFile& blocks = engine.Blocks();
    Summarise(desc, points, count);
    uint8_t* pnt = blocks.BlockGet(desc.PointBlock());
    if (pnt == nullptr)
        return false;
    uint8_t* tl2 = blocks.BlockGet(desc.TimeBlock());
    if (tl2 == nullptr) {
        blocks.BlockRelease(pnt);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
        SetPoint(pnt, tl2, i, points[i]);
    const bool ok = blocks.BlockPut(pnt, true) == 1 && blocks.BlockPut(tl2, true) == 1;
    return ok && UgdsTracks::WriteDescriptor(engine, scale, index, desc);
}

bool NewDescriptorBlocks(UGDS& engine, TrackBlockDesc& desc)
{
    desc = TrackBlockDesc{};
    const uint32_t tl2 = UgdsTracks::NewBlock(engine, UgdsFormat::kTagTrackTimes, false);
    if (tl2 == 0)
        return false;
    const uint32_t pnt = UgdsTracks::NewBlock(engine, UgdsFormat::kTagTrackPoints, false);
    if (pnt == 0) {
        engine.Blocks().ChainFree(tl2);
        return false;
    }
    desc.SetPointBlock(pnt);
    desc.SetTimeBlock(tl2);
    return true;
}

}  // namespace

int TRKI_AddBlockToScales(UGDS& engine, TrackHeader& header, const uint32_t* positions, const uint32_t* pairs, int k,
                          uint32_t count)
{
    if (k < 1 || k >= kTrackScales || count == 0)
        return 0;
    const uint32_t ppb = UgdsTracks::PointsPerBlock(engine);
    const uint32_t perTable = engine.Blocks().BlockSize() / sizeof(TrackBlockDesc);
    TrackScale& scale = header.scale[k];
    std::vector<TrackPoint> input = PointsOf(positions, pairs, count);
    std::vector<TrackPoint> points(ppb);
    TrackBlockDesc desc;
    uint32_t index = 0;
    uint32_t held = 0;
    // The run to thin: the descriptor's second-to-last point (where the filter restarts), then
    // the input, whose first point repeats the descriptor's last one.
    std::vector<TrackPoint> run;
    uint32_t write = 0;
    if (scale.table == 0) {
        scale.table = UgdsTracks::NewBlock(engine, UgdsFormat::kBatEnd, true);
        if (scale.table == 0 || !NewDescriptorBlocks(engine, desc)) {
            if (scale.table)
                engine.Blocks().ChainFree(scale.table);
            scale = TrackScale{};
            return 0;
        }
        scale.tolerance = kTolerances[k - 1];
        scale.descriptors = 1;
        points[0] = input[0];
        held = 1;
        run = input;
        write = 0;
    } else {
        index = static_cast<uint32_t>(std::max(scale.descriptors, 1) - 1);
        if (!UgdsTracks::ReadDescriptor(engine, scale, index, desc) || desc.Count() == 0 || desc.Count() > ppb ||
            !UgdsTracks::ReadDescriptorPoints(engine, desc, points.data()))
            return 0;
        held = desc.Count();
        if (held >= 2) {
            run.push_back(points[held - 2]);
            run.insert(run.end(), input.begin(), input.end());
            write = held - 1;
        } else {
            run = input;
            write = 0;
        }
    }
    const uint32_t skip = run.size() > input.size() ? 1 : 0;
    std::vector<TrackPoint> kept = run;
    // Which input point each kept one is: thinning keeps order, so match by walking forward.
    const uint32_t keptCount = UgdsTracks::Thin(kept.data(), static_cast<uint32_t>(kept.size()),
                                                kTolerances[k - 1], UINT32_MAX);
    uint32_t inputAt = 0;
    for (uint32_t o = skip; o < keptCount; ++o) {
        const TrackPoint& p = kept[o];
        while (inputAt < count && (input[inputAt].lon != p.lon || input[inputAt].lat != p.lat ||
                                   input[inputAt].time != p.time))
            ++inputAt;
        if (write == ppb) {
            if (k + 1 < kTrackScales && inputAt != 0) {
                std::vector<uint32_t> pos(2 * ppb), pr(2 * ppb);
                for (uint32_t i = 0; i < ppb; ++i) {
                    pos[2 * i] = points[i].lon;
                    pos[2 * i + 1] = points[i].lat;
                    pr[2 * i] = static_cast<uint32_t>(points[i].flags);
                    pr[2 * i + 1] = points[i].time;
                }
                if (!TRKI_AddBlockToScales(engine, header, pos.data(), pr.data(), k + 1, ppb))
                    return 0;
            }
            if (!StoreDescriptor(engine, scale, index, desc, points.data(), ppb) || index + 1 >= perTable)
                return 0;
            ++index;
            ++scale.descriptors;
            if (!NewDescriptorBlocks(engine, desc))
                return 0;
            points[0] = points[ppb - 1];
            write = 1;
        }
        points[write++] = p;
        held = write;
    }
    if (!StoreDescriptor(engine, scale, index, desc, points.data(), held))
        return 0;
    header.scales = static_cast<int8_t>(std::max<int>(header.scales, k + 1));
    return 1;
}

namespace {

// The points of scale 0 as descriptors: stored ones, then for the active track the open block
// in memory. Index i covers track points i × (ppb - 1) onward.
class ScaleZeroReader {
public:
    ScaleZeroReader(UGDS& engine, const TrackHeader& header, bool active)
        : engine_(engine), header_(header), active_(active)
    {
        stored_ = static_cast<uint32_t>(std::max(header.scale[0].descriptors, 0));
        if (active_) {
            const UgdsActiveTrackState& a = engine.ActiveTrack();
            // The open block may be the last stored descriptor already; memory holds it newer.
            TrackBlockDesc last;
            if (stored_ > 0 && UgdsTracks::ReadDescriptor(engine, header.scale[0], stored_ - 1, last) &&
                (last.Count() < UgdsTracks::PointsPerBlock(engine) ||
                 (a.current.PointBlock() != 0 && a.current.PointBlock() == last.PointBlock())))
                --stored_;
        }
    }
    uint32_t Count() const { return stored_ + (active_ && engine_.ActiveTrack().Count() > 0 ? 1 : 0); }
    bool Load(uint32_t index, std::vector<TrackPoint>& out)
    {
        if (index < stored_) {
            TrackBlockDesc desc;
            if (!UgdsTracks::ReadDescriptor(engine_, header_.scale[0], index, desc)) {
                UGDS_Trace("-> ::TRKI_ReadTrackPoints(_1_) %s - Scale (max) : %d (%d) -  Block : 0x%08X.\n", "track", 0,
                           header_.scales, header_.scale[0].table);
                return false;
            }
            out.resize(std::min(desc.Count(), UgdsTracks::PointsPerBlock(engine_)));
            if (!UgdsTracks::ReadDescriptorPoints(engine_, desc, out.data())) {
                UGDS_Trace("-> ::TRKI_ReadTrackPoints(_2_) %s - Scale (max) : %d (%d) -  Block : 0x%08X.\n", "track", 0,
                           header_.scales, desc.PointBlock());
                return false;
            }
            return true;
        }
        const UgdsActiveTrackState& a = engine_.ActiveTrack();
        out.resize(a.Count());
        for (uint32_t i = 0; i < a.Count(); ++i)
            out[i] = a.PointAt(i);
        return true;
    }

private:
    UGDS& engine_;
    const TrackHeader& header_;
    bool active_;
    uint32_t stored_ = 0;
};

}  // namespace

int TRKI_ReadTrackPoints(UGDS& engine, uint32_t id, TrackPoint* out, int32_t& count, int32_t start)
{
    const bool active = id == kActiveTrackId;
    if (active && start != 0)
        return 0;
    TrackHeader header;
    if (!TRKI_ReadHeader(engine, id, header, false)) {
        if (active && header.count == 0 && (count == 0 || out == nullptr)) {
            count = 0;
            return 1;
        }
        return 0;
    }
    const int64_t maximum = UgdsTracks::MaxPoints(engine);
    const int64_t total = header.count;
    if (count == 0 || out == nullptr) {
        count = static_cast<int32_t>(std::min(total, maximum));
        return 1;
    }
    if (count < 0 || start < 0 || static_cast<int64_t>(start) + count > std::min(total, maximum))
        return 0;
    const uint32_t ppb = UgdsTracks::PointsPerBlock(engine);
    const uint64_t first = static_cast<uint64_t>(start) + (total > maximum ? total - maximum : 0);
    ScaleZeroReader reader(engine, header, active);
    uint32_t index = static_cast<uint32_t>(first / (ppb - 1));
    uint32_t offset = static_cast<uint32_t>(first % (ppb - 1));
    if (index >= reader.Count() && reader.Count() > 0) {
        // The very last point of a track that fills its last descriptor.
        index = reader.Count() - 1;
        offset = ppb - 1;
    }
    int32_t written = 0;
    std::vector<TrackPoint> points;
    while (written < count && index < reader.Count()) {
        if (!reader.Load(index, points))
            return 0;
        for (uint32_t i = offset; i < points.size() && written < count; ++i)
            out[written++] = points[i];
        ++index;
        offset = 1;  // the first point of the next one repeats this one's last
    }
    count = written;
    return 1;
}

int TRKI_FindPointByTime(UGDS& engine, uint32_t id, uint32_t time)
{
    if (id == kActiveTrackId) {
        UgdsActiveTrackState& a = engine.ActiveTrack();
        if (a.saving == nullptr || a.saving->empty())
            return -1;
        std::vector<TrackPoint>& points = *a.saving;
        const size_t n = std::min<size_t>(points.size(), UgdsTracks::MaxPoints(engine));
        if (time < points[0].time || time > points[n - 1].time)
            return -1;
        size_t at = std::min(a.mediaSearch, n - 1);
        if (points[at].time > time)
            at = 0;
        while (at < n && points[at].time < time)
            ++at;
        if (at >= n)
            return -1;
        points[at].flags |= TrackFlags::kMedia;
        a.mediaSearch = at;
        return static_cast<int>(at);
    }
    TrackHeader header;
    if (!TRKI_ReadHeader(engine, id, header, false) || header.scale[0].descriptors <= 0)
        return -1;
    const uint32_t ppb = UgdsTracks::PointsPerBlock(engine);
    TrackBlockDesc desc;
    if (!UgdsTracks::ReadDescriptor(engine, header.scale[0], 0, desc))
        return -1;
    auto difference = [](uint32_t a, uint32_t b) { return a > b ? a - b : b - a; };
    uint64_t best = static_cast<uint64_t>(difference(time, desc.minPt[2])) + 1;
    int answer = -1;
    std::vector<TrackPoint> points(ppb);
    for (int32_t i = 0; i < header.scale[0].descriptors && best > 0; ++i) {
        if (!UgdsTracks::ReadDescriptor(engine, header.scale[0], static_cast<uint32_t>(i), desc))
            return -1;
        if (time < desc.minPt[2] || time > desc.maxPt[2])
            continue;
        if (!UgdsTracks::ReadDescriptorPoints(engine, desc, points.data()))
            return -1;
        for (uint32_t j = 0; j < std::min(desc.Count(), ppb) && best > 0; ++j) {
            const uint32_t d = difference(time, points[j].time);
            if (d < best) {
                best = d;
                answer = static_cast<int>(static_cast<uint32_t>(i) * (ppb - 1) + j);
            }
        }
    }
    return answer;
}

namespace {

// Changes one bit on the chosen points of a descriptor and its summaries.
bool ChangeDescriptorFlag(UGDS& engine, const TrackScale& scale, uint32_t index, int32_t bit, int32_t point,
                          bool set)
{
    TrackBlockDesc desc;
    const uint32_t ppb = UgdsTracks::PointsPerBlock(engine);
    if (!UgdsTracks::ReadDescriptor(engine, scale, index, desc))
        return false;
    std::vector<TrackPoint> points(std::min(desc.Count(), ppb));
    if (!UgdsTracks::ReadDescriptorPoints(engine, desc, points.data()))
        return false;
    for (size_t i = 0; i < points.size(); ++i) {
        if (point >= 0 && static_cast<size_t>(point) != i)
            continue;
        points[i].flags = set ? points[i].flags | bit : points[i].flags & ~bit;
    }
    const uint32_t oldSegment = desc.word32 & TrackBlockDesc::kSegmentBit;
    if (!StoreDescriptor(engine, scale, index, desc, points.data(), static_cast<uint32_t>(points.size())))
        return false;
    // Only the point flags changed: the segment bit as it was.
    desc.word32 = (desc.word32 & ~TrackBlockDesc::kSegmentBit) | oldSegment;
    return UgdsTracks::WriteDescriptor(engine, scale, index, desc);
}

}  // namespace

int TRKI_ClearPointFlag(UGDS& engine, TrackHeader& header, int32_t bit)
{
    if ((header.maxPt[3] & static_cast<uint32_t>(bit)) == 0)
        return 1;
    for (int32_t i = 0; i < header.scale[0].descriptors; ++i) {
        TrackBlockDesc desc;
        if (!UgdsTracks::ReadDescriptor(engine, header.scale[0], static_cast<uint32_t>(i), desc))
            return 0;
        if ((desc.maxPt[3] & static_cast<uint32_t>(bit)) &&
            !ChangeDescriptorFlag(engine, header.scale[0], static_cast<uint32_t>(i), bit, -1, false))
            return 0;
    }
    header.minPt[3] &= ~static_cast<uint32_t>(bit);
    header.maxPt[3] &= ~static_cast<uint32_t>(bit);
    return 1;
}

int TRKI_SetPointFlag(UGDS& engine, TrackHeader& header, int32_t index, int32_t bit)
{
    if (index == -1)
        return 1;
    if (index < 0 || index >= header.count || header.scale[0].descriptors <= 0)
        return 0;
    const uint32_t step = UgdsTracks::PointsPerBlock(engine) - 1;
    const uint32_t descriptors = static_cast<uint32_t>(header.scale[0].descriptors);
    const uint32_t at = static_cast<uint32_t>(index) / step;
    const uint32_t offset = static_cast<uint32_t>(index) % step;
    bool done = false;
    if (at < descriptors) {
        if (!ChangeDescriptorFlag(engine, header.scale[0], at, bit, static_cast<int32_t>(offset), true))
            return 0;
        done = true;
    }
    // The repeated point sits at the end of the descriptor before too.
    if (offset == 0 && at > 0 && at - 1 < descriptors) {
        if (!ChangeDescriptorFlag(engine, header.scale[0], at - 1, bit, static_cast<int32_t>(step), true))
            return 0;
        done = true;
    }
    if (done)
        header.maxPt[3] |= static_cast<uint32_t>(bit);
    return done ? 1 : 0;
}

int TRKI_MarkMediaPoints(UGDS& engine, uint32_t id, const std::vector<int32_t>& indexes)
{
    if (id == kActiveTrackId)
        return 0;
    TrackHeader header;
    if (!TRKI_ReadHeader(engine, id, header, false))
        return 0;
    if ((header.maxPt[3] & TrackFlags::kMedia) == 0 && indexes.empty())
        return 1;
    if (!TRKI_ClearPointFlag(engine, header, TrackFlags::kMedia))
        return 0;
    for (int32_t index : indexes) {
        if (!TRKI_SetPointFlag(engine, header, index, TrackFlags::kMedia))
            return 0;
    }
    return TRKI_WriteHeader(engine, id, header, false);
}

// Entries.

int TRK_ReadTrackPoints(UGDS& engine, uint32_t id, int32_t start, int32_t count, TrackPoint* out)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    int32_t c = count;
    if (!TRKI_ReadTrackPoints(engine, id, out, c, start))
        return 0;
    return c;
}

int TRK_ReplacePoints(UGDS& engine, uint32_t id, TrackPoint* points, uint32_t count)
{
    if (id == kActiveTrackId)
        return 0;
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    TrackHeader header;
    if (!TRKI_ReadHeader(engine, id, header, false))
        return 0;
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return 0;
    if (!TRKI_UpdateBin(engine, header, points, count) || !TRKI_WriteHeader(engine, id, header, false))
        return 0;
    return session.End() == 1 ? static_cast<int>(count) : 0;
}

int TRK_DeleteFromDB(UGDS& engine, uint32_t id, bool deleteFile)
{
    const bool active = id == kActiveTrackId;
    TrackHeader header;
    if (!TRKI_ReadHeader(engine, id, header, false)) {
        if (active && engine.ActiveTrack().header.count == 0) {
            header = engine.ActiveTrack().header;
        } else {
            return 0;
        }
    }
    if (!UgdsTracks::Mounted(engine, header))
        return 0;
    if (!active && deleteFile && header.xmlId != 0) {
        UgdsXmlSlotAccess access(engine, header.xmlId, false);
        if (access.Ok())
            access.RemoveEntry();
    }
    if (active && header.count == 0 && header.scale[0].table == 0)
        return 1;
    if (!TRKI_FreeScales(engine, header))
        return 0;
    if (active)
        engine.ActiveTrack().header = header;
    return TRKI_FreeTrackSlot(engine, id);
}

int TRK_DeleteSavedTrack(UGDS& engine, uint32_t id, bool deleteFile)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return 0;
    if (!TRK_DeleteFromDB(engine, id, deleteFile)) {
        UGDS_Trace("TRK_DeleteTrack: TRK_DeleteFromDB error.");
        return 0;
    }
    return session.End();
}
