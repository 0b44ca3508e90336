#include "UgdsActiveTrack.h"

#include "UGDS.h"
#include "UgdsTrace.h"
#include "UgdsTrackStore.h"
#include "cvnHost.h"
#include "cvnHostReplace.h"
#include "cvnOSAbstraction.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace UgdsTrackFormat;

namespace {

constexpr uint32_t kActiveSlot = 1;
constexpr size_t kBatchRecords = 16;
constexpr uint32_t kBatchSeconds = 120;
constexpr uint32_t kRecord = sizeof(TrackPoint);
// A media list larger than this names media whatever it holds.
constexpr uint32_t kMediaListEmptyBytes = 30;
constexpr uint32_t kMediaListLargeBytes = 100000;

bool Valid(cvnHANDLE h) { return h != CVN_INVALID_HANDLE_VALUE && h != nullptr; }

void ResetHeader(TrackHeader& header)
{
    header = TrackHeader{};
    header.flags = TrackHeaderFlags::kShown;
}

void BoxOf(TrackBlockDesc& desc, const TrackPoint& p)
{
    desc = TrackBlockDesc{};
    const uint32_t words[4] = {p.lon, p.lat, p.time, static_cast<uint32_t>(p.flags)};
    std::memcpy(desc.minPt, words, sizeof(words));
    std::memcpy(desc.maxPt, words, sizeof(words));
    desc.SetCount(1);
}

void PersistStats(UGDS& engine)
{
    engine.ActiveTrack().stats.Store(engine.AddHeaderData() + UgdsFormat::kAddActiveTrackStats);
    engine.MarkTableChanged(1);
}

// The whole content of a file, at most limit bytes from offset.
bool ReadAt(cvnHANDLE file, uint32_t offset, void* out, uint32_t bytes)
{
    if (cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0) != offset)
        return false;
    return cvnOS_ReadFile(file, out, bytes) == static_cast<int32_t>(bytes);
}

bool WriteAt(cvnHANDLE file, uint32_t offset, const void* in, uint32_t bytes)
{
    if (cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0) != offset)
        return false;
    return cvnOS_WriteFile(file, in, bytes) == static_cast<int32_t>(bytes);
}

bool SlotAllocated(UGDS& engine)
{
    return kActiveSlot < UgdsTracks::HighWater(engine) && UgdsTracks::SlotUsed(engine, kActiveSlot);
}

bool Locked(UGDS& engine)
{
    if (engine.Initialised())
        return true;
    engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
    return false;
}

// Drops the oldest scale-0 block once the track holds more than the maximum plus a block.
bool Trim(UGDS& engine)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    TrackHeader& h = a.header;
    const uint32_t ppb = a.pointsPerBlock;
    if (static_cast<int64_t>(h.count) <= static_cast<int64_t>(UgdsTracks::MaxPoints(engine)) + ppb ||
        h.scale[0].descriptors < 2)
        return true;
    TrackBlockDesc dropped, second;
    if (!UgdsTracks::ReadDescriptor(engine, h.scale[0], 0, dropped) ||
        !UgdsTracks::ReadDescriptor(engine, h.scale[0], 1, second))
        return false;
    std::vector<TrackPoint> points(std::min(dropped.Count(), ppb));
    if (!UgdsTracks::ReadDescriptorPoints(engine, dropped, points.data()))
        return false;
    h.minPt[2] = second.minPt[2];
    h.count = h.count - static_cast<int32_t>(ppb) + 1;
    for (size_t i = 1; i < points.size(); ++i)
        TRKI_StatRemovePoint(a.stats, points[i].lon, points[i].lat, !(points[i - 1].flags & TrackFlags::kSegmentEnd));
    PersistStats(engine);
    std::vector<TrackPoint> firstOfSecond(std::min(second.Count(), ppb));
    if (!firstOfSecond.empty() && UgdsTracks::ReadDescriptorPoints(engine, second, firstOfSecond.data()))
        h.firstPt = firstOfSecond[0];
    UgdsBlockFile& blocks = engine.Blocks();
    for (int k = 0; k < h.scales && k < kTrackScales; ++k) {
        TrackScale& scale = h.scale[k];
        if (scale.table == 0 || scale.descriptors <= 0)
            continue;
        TrackBlockDesc first;
        if (!UgdsTracks::ReadDescriptor(engine, scale, 0, first))
            return false;
        if (first.maxPt[2] > h.minPt[2])
            continue;
        uint8_t* table = blocks.BlockGet(scale.table);
        if (table == nullptr)
            return false;
        blocks.ChainFree(first.PointBlock());
        blocks.ChainFree(first.TimeBlock());
        std::memmove(table, table + sizeof(TrackBlockDesc), (scale.descriptors - 1) * sizeof(TrackBlockDesc));
        std::memset(table + (scale.descriptors - 1) * sizeof(TrackBlockDesc), 0, sizeof(TrackBlockDesc));
        blocks.BlockPut(table, true);
        --scale.descriptors;
        if (scale.descriptors == 1 && k + 1 < h.scales) {
            // A coarser scale over a single block is no longer needed.
            for (int c = h.scales - 1; c > k; --c)
                TRKI_FreeScale(engine, h.scale[c]);
            h.scales = static_cast<int8_t>(k + 1);
        }
    }
    if (a.resume > 0)
        --a.resume;
    return true;
}

}  // namespace

int TRKI_InitActiveTrack(UGDS& engine)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    a.clipMode = 0;
    a.saving = nullptr;
    a.replay = false;
    a.file = CVN_INVALID_HANDLE_VALUE;
    a.pointsPerBlock = UgdsTracks::PointsPerBlock(engine);
    try {
        a.positions.assign(2 * (a.pointsPerBlock + 1), 0);
        a.pairs.assign(2 * a.pointsPerBlock, 0);
        a.pending.clear();
        a.pending.reserve(a.pointsPerBlock);
    } catch (const std::bad_alloc&) {
        engine.SetError(UGDS_ERR_MEMORY, static_cast<int>(engine.Blocks().BlockSize() * 2));
        UGDS_Trace("m_TRKI.pLastTrackPoints memory allocation error (0x%08X bytes) - exit;\n",
                   engine.Blocks().BlockSize() * 2);
        return 0;
    }
    a.stats = TrackStatistics::Load(engine.AddHeaderData() + UgdsFormat::kAddActiveTrackStats);
    a.current = TrackBlockDesc{};
    a.onRoute = 0;
    if (!TRKI_ReadHeader(engine, kActiveTrackId, a.header, true)) {
        ResetHeader(a.header);
        a.stats = TrackStatistics{};
        return 1;
    }
    const TrackScale& scale = a.header.scale[0];
    if (scale.descriptors <= 0 ||
        !UgdsTracks::ReadDescriptor(engine, scale, static_cast<uint32_t>(scale.descriptors - 1), a.current))
        return 0;
    const uint32_t count = std::min(a.current.Count(), a.pointsPerBlock);
    std::vector<TrackPoint> points(count);
    if (!UgdsTracks::ReadDescriptorPoints(engine, a.current, points.data()))
        return 0;
    for (uint32_t i = 0; i < count; ++i)
        a.SetPointAt(i, points[i]);
    if (count > 0) {
        // Recording always starts a new segment after a restart.
        a.header.lastPt.flags |= TrackFlags::kSegmentEnd;
        a.pairs[2 * (count - 1)] |= TrackFlags::kSegmentEnd;
        a.current.maxPt[3] |= TrackFlags::kSegmentEnd;
        a.header.maxPt[3] |= TrackFlags::kSegmentEnd;
        a.onRoute = a.header.lastPt.flags & TrackFlags::kOnRoute;
    }
    return 1;
}

int TRKI_FlushLastPoints(UGDS& engine)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    if (!Valid(a.file))
        return 0;
    if (a.pending.empty())
        return 1;
    if (!a.replay) {
        const uint32_t bytes = static_cast<uint32_t>(a.pending.size() * kRecord);
        uint32_t before = 0;
        const bool sized = cvnOS_GetFileSize(a.file, &before) == 1 &&
                           cvnOS_SeekFile(a.file, static_cast<int32_t>(before), 0) == before;
        const bool written = sized && cvnOS_WriteFile(a.file, a.pending.data(), bytes) == static_cast<int32_t>(bytes);
        if (!written) {
            const uint32_t error = cvnOS_GetLastError();
            // A partial record would misalign every later one, for the store and the track
            // saver: the file goes back to its old size, and the retry writes the batch again.
            if (sized) {
                cvnOS_TruncateFile(a.file, before);
                cvnOS_SeekFile(a.file, 0, 2);
            }
            engine.SetError(UGDS_ERR_IO, static_cast<int>(error));
            UGDS_Trace("TRKI_FlushLastPoints:  Unable to write 0x%08X bytes). LastErr: %d\n", bytes,
                       static_cast<int>(error));
            return 0;
        }
        cvnOS_FlushFile(a.file);
    }
    a.pending.clear();
    return 1;
}

int TRKI_StoreActiveBlock(UGDS& engine)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    TrackHeader& h = a.header;
    TrackScale& scale = h.scale[0];
    if (!SlotAllocated(engine) || scale.table == 0) {
        if (!SlotAllocated(engine) && !TRKI_AllocTrackSlot(engine, kActiveSlot))
            return 0;
        if (scale.table == 0) {
            scale.table = UgdsTracks::NewBlock(engine, UgdsFormat::kBatEnd, true);
            if (scale.table == 0)
                return 0;
            scale.descriptors = 0;
            scale.tolerance = 0;
        }
        h.scales = static_cast<int8_t>(std::max<int>(h.scales, 1));
    }
    const uint32_t perTable = engine.Blocks().BlockSize() / sizeof(TrackBlockDesc);
    uint32_t index = 0;
    if (a.current.PointBlock() == 0) {
        if (static_cast<uint32_t>(scale.descriptors) >= perTable)
            return 0;
        const uint32_t tl2 = UgdsTracks::NewBlock(engine, UgdsFormat::kTagTrackTimes, false);
        const uint32_t pnt = tl2 ? UgdsTracks::NewBlock(engine, UgdsFormat::kTagTrackPoints, false) : 0;
        if (pnt == 0) {
            if (tl2)
                engine.Blocks().ChainFree(tl2);
            return 0;
        }
        a.current.SetPointBlock(pnt);
        a.current.SetTimeBlock(tl2);
        index = static_cast<uint32_t>(scale.descriptors);
        ++scale.descriptors;
    } else {
        index = static_cast<uint32_t>(std::max(scale.descriptors, 1) - 1);
    }
    UgdsBlockFile& blocks = engine.Blocks();
    uint8_t* pnt = blocks.BlockGet(a.current.PointBlock());
    if (pnt == nullptr)
        return 0;
    uint8_t* tl2 = blocks.BlockGet(a.current.TimeBlock());
    if (tl2 == nullptr) {
        blocks.BlockRelease(pnt);
        return 0;
    }
    const uint32_t bytes = a.pointsPerBlock * 8;
    std::memcpy(pnt, a.positions.data(), bytes);
    std::memcpy(tl2, a.pairs.data(), bytes);
    const bool written = blocks.BlockPut(pnt, true) == 1 && blocks.BlockPut(tl2, true) == 1;
    if (!written || !UgdsTracks::WriteDescriptor(engine, scale, index, a.current))
        return 0;
    PersistStats(engine);
    return 1;
}

int TRKI_CloseActiveBlock(UGDS& engine, const TrackPoint& last)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    if (!TRKI_StoreActiveBlock(engine))
        return 0;
    if (!TRKI_AddBlockToScales(engine, a.header, a.positions.data(), a.pairs.data(), 1, a.pointsPerBlock))
        return 0;
    if (!Trim(engine))
        return 0;
    BoxOf(a.current, last);
    a.SetPointAt(0, last);
    return TRKI_WriteHeader(engine, kActiveTrackId, a.header, false);
}

int TRKI_CloseLastBlocks(UGDS& engine)
{
    TrackHeader& h = engine.ActiveTrack().header;
    for (int k = 0; k < h.scales && k < kTrackScales; ++k) {
        TrackScale& scale = h.scale[k];
        if (scale.table == 0 || scale.descriptors <= 0)
            continue;
        const uint32_t index = static_cast<uint32_t>(scale.descriptors - 1);
        TrackBlockDesc desc;
        if (!UgdsTracks::ReadDescriptor(engine, scale, index, desc) || desc.Count() == 0)
            return 0;
        UgdsBlockFile& blocks = engine.Blocks();
        uint8_t* tl2 = blocks.BlockGet(desc.TimeBlock());
        if (tl2 == nullptr)
            return 0;
        uint32_t word = 0;
        const uint32_t at = 8 * (std::min(desc.Count(), engine.ActiveTrack().pointsPerBlock) - 1);
        std::memcpy(&word, tl2 + at, 4);
        word |= TrackFlags::kSegmentEnd;
        std::memcpy(tl2 + at, &word, 4);
        if (blocks.BlockPut(tl2, true) != 1)
            return 0;
        desc.maxPt[3] |= TrackFlags::kSegmentEnd;
        if (!UgdsTracks::WriteDescriptor(engine, scale, index, desc))
            return 0;
    }
    return 1;
}

int TRKI_ActiveTrackAdd(UGDS& engine, const TrackPoint* point, bool monotonic)
{
    if (point == nullptr || point->time == 0)
        return 1;
    UgdsActiveTrackState& a = engine.ActiveTrack();
    TrackHeader& h = a.header;
    const uint32_t ppb = a.pointsPerBlock;
    if (ppb < 2 || a.positions.empty())
        return 0;
    TrackPoint p = *point;
    if (a.Count() >= ppb) {
        // A store failed with the block full: the last point makes room.
        a.current.SetCount(ppb - 1);
        --h.count;
    }
    if (a.pending.size() >= ppb)
        a.pending.pop_back();
    const uint32_t count = a.Count();
    const bool inSegment = count > 0 && !(a.pairs[2 * (count - 1)] & TrackFlags::kSegmentEnd);
    TRKI_StatAddPoint(a.stats, p.lon, p.lat, inSegment);
    if (!a.replay)
        p.flags |= a.onRoute;
    if (h.count > 0 && monotonic && h.lastPt.time > p.time)
        p.time = h.lastPt.time;
    if (count == 0) {
        if (!SlotAllocated(engine)) {
            ResetHeader(h);
            h.scales = 1;
            const uint32_t words[4] = {p.lon, p.lat, p.time, static_cast<uint32_t>(p.flags)};
            std::memcpy(h.minPt, words, sizeof(words));
            std::memcpy(h.maxPt, words, sizeof(words));
            h.firstPt = p;
        }
        const uint32_t pnt = a.current.PointBlock(), tl2 = a.current.TimeBlock();
        BoxOf(a.current, p);
        a.current.SetCount(0);
        a.current.SetPointBlock(pnt);
        a.current.SetTimeBlock(tl2);
    } else if (a.pairs[2 * (count - 1)] & TrackFlags::kSegmentEnd) {
        a.current.SetSegmented(true);
    }
    if (h.count == 0)
        h.firstPt = p;
    h.lastPt = p;
    h.creationTime = p.time;
    a.SetPointAt(count, p);
    a.current.SetCount(count + 1);
    ++h.count;
    UgdsTracks::ExtendBox(a.current.minPt, a.current.maxPt, p);
    UgdsTracks::ExtendBox(h.minPt, h.maxPt, p);
    a.pending.push_back(p);
    if (a.Count() < ppb) {
        if (!a.replay && !monotonic &&
            (a.pending.size() >= kBatchRecords || p.time - a.pending.front().time >= kBatchSeconds))
            TRKI_SaveActiveTrackState(engine);
        return 1;
    }
    TRKI_FlushLastPoints(engine);
    if (a.replay)
        return TRKI_CloseActiveBlock(engine, p);
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return 0;
    const int closed = TRKI_CloseActiveBlock(engine, p);
    return session.End() == 1 ? closed : 0;
}

int TRKI_SaveActiveTrackState(UGDS& engine)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    if (a.pending.empty())
        return 1;
    int ok = TRKI_FlushLastPoints(engine);
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return 0;
    ok = TRKI_StoreActiveBlock(engine) && ok;
    ok = TRKI_WriteHeader(engine, kActiveTrackId, a.header, false) && ok;
    return session.End() == 1 && ok ? 1 : 0;
}

int TRKI_CloseActiveTrack(UGDS& engine)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    int ok = 1;
    if (a.header.count > 0 && a.Count() > 0) {
        if (!a.pending.empty())
            a.pending.back().flags |= TrackFlags::kSegmentEnd;
        a.pairs[2 * (a.Count() - 1)] |= TrackFlags::kSegmentEnd;
        a.current.maxPt[3] |= TrackFlags::kSegmentEnd;
        a.header.lastPt.flags |= TrackFlags::kSegmentEnd;
        a.header.maxPt[3] |= TrackFlags::kSegmentEnd;
        ok = TRKI_FlushLastPoints(engine);
        UgdsTrackSession session(engine);
        if (!session.Ok() || !TRKI_StoreActiveBlock(engine)) {
            UGDS_Trace("Can't save last block of ActiveTrack.\n");
            ok = 0;
        } else if (!TRKI_WriteHeader(engine, kActiveTrackId, a.header, false)) {
            ok = 0;
        }
        if (session.End() != 1)
            ok = 0;
    }
    if (Valid(a.file) && cvnOS_CloseFile(a.file) != 1) {
        const uint32_t error = cvnOS_GetLastError();
        engine.SetError(engine.LastError(), static_cast<int>(error));
        UGDS_Trace("Can't close ActiveTrack-file! (0x%08X); Err: %i\n", 0u, static_cast<int>(error));
        ok = 0;
    }
    a.file = CVN_INVALID_HANDLE_VALUE;
    a.positions.clear();
    a.positions.shrink_to_fit();
    a.pairs.clear();
    a.pairs.shrink_to_fit();
    a.pending.clear();
    a.pending.shrink_to_fit();
    return ok;
}

namespace {

// Sets the segment end on the last point of the full scale-0 block before the open one.
bool MarkEndBeforeOpenBlock(UGDS& engine)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    const TrackScale& scale = a.header.scale[0];
    int32_t index = scale.descriptors - 1;
    TrackBlockDesc desc;
    if (index >= 0 && a.current.PointBlock() != 0 && UgdsTracks::ReadDescriptor(engine, scale, index, desc) &&
        desc.PointBlock() == a.current.PointBlock())
        --index;
    if (index < 0)
        return true;
    if (!UgdsTracks::ReadDescriptor(engine, scale, static_cast<uint32_t>(index), desc) || desc.Count() == 0)
        return false;
    UgdsBlockFile& blocks = engine.Blocks();
    uint8_t* tl2 = blocks.BlockGet(desc.TimeBlock());
    if (tl2 == nullptr)
        return false;
    const uint32_t at = 8 * (std::min(desc.Count(), a.pointsPerBlock) - 1);
    uint32_t word = 0;
    std::memcpy(&word, tl2 + at, 4);
    word |= TrackFlags::kSegmentEnd;
    std::memcpy(tl2 + at, &word, 4);
    if (blocks.BlockPut(tl2, true) != 1)
        return false;
    desc.maxPt[3] |= TrackFlags::kSegmentEnd;
    return UgdsTracks::WriteDescriptor(engine, scale, static_cast<uint32_t>(index), desc);
}

bool MediaAttached(const char16_t* mediaList)
{
    if (mediaList == nullptr || *mediaList == 0)
        return false;
    const cvnHANDLE file = cvnOS_CreateFile(mediaList, CVN_OPEN_READ);
    if (!Valid(file))
        return false;
    uint32_t size = 0;
    bool attached = false;
    if (cvnOS_GetFileSize(file, &size) == 1 && size > kMediaListEmptyBytes) {
        if (size > kMediaListLargeBytes) {
            attached = true;
        } else {
            std::string text(size, '\0');
            attached = ReadAt(file, 0, text.data(), size) && text.find("</cvn:media>") != std::string::npos;
        }
    }
    cvnOS_CloseFile(file);
    return attached;
}

// Forgets the store's copy of the active track (its blocks and slot), keeping the file.
bool DropStoreCopy(UGDS& engine)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    if (!TRK_DeleteFromDB(engine, kActiveTrackId, false))
        return false;
    ResetHeader(a.header);
    a.current = TrackBlockDesc{};
    a.stats = TrackStatistics{};
    a.pending.clear();
    PersistStats(engine);
    return true;
}

bool Rebuild(UGDS& engine, const std::vector<TrackPoint>& records, bool media)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return false;
    a.replay = true;
    a.stats = TrackStatistics{};
    for (const TrackPoint& p : records) {
        if (!TRKI_ActiveTrackAdd(engine, &p, false)) {
            a.replay = false;
            return false;
        }
    }
    if (media)
        a.header.flags |= TrackHeaderFlags::kHasMedia;
    const bool stored = a.header.count == 0 ||
                        (TRKI_StoreActiveBlock(engine) && TRKI_WriteHeader(engine, kActiveTrackId, a.header, false));
    TRKI_FlushLastPoints(engine);
    a.replay = false;
    return session.End() == 1 && stored;
}

}  // namespace

int TRK_CatchActiveTrack(UGDS& engine, const char16_t* path, const char16_t* mediaList)
{
    UgdsLock lock(engine.Lock());
    if (path == nullptr || *path == 0)
        return 0;
    UgdsActiveTrackState& a = engine.ActiveTrack();
    const uint32_t ppb = a.pointsPerBlock;
    const std::u16string temporary = std::u16string(path) + u".tmp";
    // A trim that a crash interrupted leaves its temporary file; the old file is still whole.
    cvnOS_DeleteFile(temporary.c_str());
    if (ppb >= 2 && a.Count() >= ppb) {
        UgdsTrackSession session(engine);
        if (!session.Ok() || !TRKI_CloseLastBlocks(engine))
            return 0;
        // The next block starts with a copy of the full one's last point, as every block does.
        TrackPoint last = a.PointAt(ppb - 1);
        last.flags |= TrackFlags::kSegmentEnd;
        BoxOf(a.current, last);
        a.SetPointAt(0, last);
        if (session.End() != 1)
            return 0;
    }
    if (ppb >= 2 && a.Count() == 1 && (a.pairs[0] & TrackFlags::kSegmentEnd)) {
        // The open block holds only the copy of the full block's last point, and readers skip
        // a copy: the full block's own last point carries the segment end.
        UgdsTrackSession session(engine);
        if (!session.Ok() || !MarkEndBeforeOpenBlock(engine) || session.End() != 1)
            return 0;
    }
    if (Valid(a.file))
        cvnOS_CloseFile(a.file);
    a.file = cvnOS_CreateFile(path, CVN_OPEN_READWRITE | CVN_OPEN_CREATE_NEW);
    if (Valid(a.file)) {
        if (a.header.count > 0)
            DropStoreCopy(engine);  // the store's copy has no file behind it
        return 1;
    }
    a.file = cvnOS_CreateFile(path, CVN_OPEN_READWRITE);
    if (!Valid(a.file)) {
        const uint32_t error = cvnOS_GetLastError();
        engine.SetError(UGDS_ERR_IO, static_cast<int>(error));
        UGDS_Trace("Can't open Active Track file \"%s\". LastError = %i", cvnHost::ToUtf8(path).c_str(), static_cast<int>(error));
        return 0;
    }
    uint32_t size = 0;
    if (cvnOS_GetFileSize(a.file, &size) != 1) {
        engine.SetError(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
        return 0;
    }
    if (size % kRecord != 0) {
        UGDS_Trace("File \"%s\" have wrong size!", cvnHost::ToUtf8(path).c_str());
        // A record cut short by a crash: the whole ones stay, aligned.
        size -= size % kRecord;
        if (cvnOS_TruncateFile(a.file, size) != 1) {
            engine.SetError(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
            return 0;
        }
        cvnOS_FlushFile(a.file);
    }
    const uint32_t maximum = UgdsTracks::MaxPoints(engine);
    auto failIo = [&](const char* message, uint32_t bytes) {
        const uint32_t error = cvnOS_GetLastError();
        engine.SetError(UGDS_ERR_IO, static_cast<int>(error));
        UGDS_Trace(message, bytes, static_cast<int>(error));
        return 0;
    };
    if (size > kRecord * maximum) {
        const uint32_t bytes = kRecord * maximum;
        std::vector<TrackPoint> newest;
        try {
            newest.resize(maximum);
        } catch (const std::bad_alloc&) {
            engine.SetError(UGDS_ERR_MEMORY2, static_cast<int>(bytes));
            UGDS_Trace("pPoints memory allocation error (0x%08X bytes) - exit;\n", bytes);
            return 0;
        }
        if (!ReadAt(a.file, size - bytes, newest.data(), bytes))
            return failIo("TRK_CatchActiveTrack:  Unable to read 0x%08X bytes). LastErr: %d\n", bytes);
        newest.back().flags |= TrackFlags::kSegmentEnd;
        // The newest records go to a temporary file, synced, which then replaces the file in
        // one step: a crash leaves the old file or the new one, never neither.
        const cvnHANDLE out = cvnOS_CreateFile(temporary.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE);
        const bool written = Valid(out) && cvnOS_WriteFile(out, newest.data(), bytes) == static_cast<int32_t>(bytes) &&
                             cvnOS_FlushFile(out) == 1;
        if (Valid(out))
            cvnOS_CloseFile(out);
        cvnOS_CloseFile(a.file);
        a.file = CVN_INVALID_HANDLE_VALUE;
        if (!written || !cvnHost::ReplaceFile(temporary, path)) {
            const int result = failIo("TRK_CatchActiveTrack:  Unable to write 0x%08X bytes). LastErr: %d\n", bytes);
            cvnOS_DeleteFile(temporary.c_str());
            a.file = cvnOS_CreateFile(path, CVN_OPEN_READWRITE);
            return result;
        }
        a.file = cvnOS_CreateFile(path, CVN_OPEN_READWRITE);
        if (!Valid(a.file))
            return failIo("Can't open Active Track file (0x%08X). LastError = %i", 0);
        size = bytes;
    } else if (size > 0) {
        TrackPoint last;
        if (!ReadAt(a.file, size - kRecord, &last, kRecord))
            return failIo("TRK_CatchActiveTrack:  Unable to read 0x%08X bytes). LastErr: %d\n", kRecord);
        if (!(last.flags & TrackFlags::kSegmentEnd)) {
            last.flags |= TrackFlags::kSegmentEnd;
            if (!WriteAt(a.file, size - kRecord, &last, kRecord))
                return failIo("TRK_CatchActiveTrack:  Unable to write 0x%08X bytes). LastErr: %d\n", kRecord);
            cvnOS_FlushFile(a.file);
        }
    }
    if (size > 0) {
        // The file is the record: a store copy that is missing, or older than the file (a crash
        // after a batch reached the file), is rebuilt from it.
        TrackPoint last;
        if (!ReadAt(a.file, size - kRecord, &last, kRecord))
            return failIo("TRK_CatchActiveTrack:  Unable to read 0x%08X bytes). LastErr: %d\n", kRecord);
        const TrackPoint& known = a.header.lastPt;
        const bool current = a.header.count > 0 && known.lon == last.lon && known.lat == last.lat &&
                             known.time == last.time &&
                             static_cast<uint32_t>(std::min<int64_t>(a.header.count, maximum)) <= size / kRecord;
        if (!current) {
            if (a.header.count > 0 && !DropStoreCopy(engine))
                return 0;
            const bool media = MediaAttached(mediaList);
            std::vector<TrackPoint> records;
            try {
                records.resize(size / kRecord);
            } catch (const std::bad_alloc&) {
                engine.SetError(UGDS_ERR_MEMORY2, static_cast<int>(size));
                UGDS_Trace("pPoints memory allocation error (0x%08X bytes) - exit;\n", size);
                return 0;
            }
            if (!ReadAt(a.file, 0, records.data(), size))
                return failIo("TRK_CatchActiveTrack:  Unable to read 0x%08X bytes). LastErr: %d\n", size);
            if (!Rebuild(engine, records, media))
                return 0;
        }
    } else if (a.header.count > 0 && !DropStoreCopy(engine)) {
        return 0;
    }
    if (cvnOS_SeekFile(a.file, 0, 2) == 0xFFFFFFFF) {
        const uint32_t error = cvnOS_GetLastError();
        engine.SetError(UGDS_ERR_IO, static_cast<int>(error));
        UGDS_Trace("Can't seek to end of file; Last Error = %d.\n", static_cast<int>(error));
        return 0;
    }
    return 1;
}

int TRK_AddActivePoint(UGDS& engine, const TrackPoint& point)
{
    UgdsLock lock(engine.Lock());
    return Locked(engine) ? TRKI_ActiveTrackAdd(engine, &point, false) : 0;
}

int TRK_AddActivePointAlt(UGDS& engine, const TrackPoint& point)
{
    UgdsLock lock(engine.Lock());
    return Locked(engine) ? TRKI_ActiveTrackAdd(engine, &point, true) : 0;
}

void TRK_SetOnRouteState(UGDS& engine, int kind, bool on, const TrackPoint* q)
{
    UgdsLock lock(engine.Lock());
    if (!Locked(engine) || kind != 1)
        return;
    UgdsActiveTrackState& a = engine.ActiveTrack();
    const int32_t state = on ? TrackFlags::kOnRoute : 0;
    if (state == a.onRoute)
        return;
    if (a.header.count == 0 || (a.header.lastPt.flags & TrackFlags::kSegmentEnd)) {
        a.onRoute = state;
        return;
    }
    const TrackPoint base = q ? *q : a.header.lastPt;
    TrackPoint end = base;
    end.flags |= TrackFlags::kSegmentEnd;
    TRKI_ActiveTrackAdd(engine, &end, false);
    a.onRoute = state;
    TrackPoint begin = base;
    begin.flags &= ~(TrackFlags::kSegmentEnd | TrackFlags::kOnRoute);
    begin.flags |= state;
    TRKI_ActiveTrackAdd(engine, &begin, false);
}

int TRK_ClearActiveTrack(UGDS& engine, const TrackPoint* q)
{
    UgdsActiveTrackState& a = engine.ActiveTrack();
    if (!Valid(a.file) || cvnOS_TruncateFile(a.file, 0) != 1) {
        const uint32_t error = cvnOS_GetLastError();
        engine.SetError(UGDS_ERR_IO, static_cast<int>(error));
        UGDS_Trace("TRK_DeleteTrack:  Unable to truncate file. LastErr: %d\n", static_cast<int>(error));
        return 0;
    }
    cvnOS_SeekFile(a.file, 0, 2);
    cvnOS_FlushFile(a.file);
    const std::u16string& mediaList = engine.Path(23);
    if (!mediaList.empty())
        cvnOS_DeleteFile(mediaList.c_str());
    {
        UgdsTrackSession session(engine);
        if (!session.Ok() || !TRK_DeleteFromDB(engine, kActiveTrackId, true)) {
            UGDS_Trace("TRK_DeleteTrack: TRK_DeleteFromDB error.");
            return 0;
        }
        a.pending.clear();
        ResetHeader(a.header);
        a.current = TrackBlockDesc{};
        a.stats = TrackStatistics{};
        PersistStats(engine);
        if (session.End() != 1)
            return 0;
    }
    if (q != nullptr && q->time != 0 && !TRKI_ActiveTrackAdd(engine, q, false))
        UGDS_Trace("TRK_DeleteTrack: TRKI_ActiveTrackAdd error.");
    return 1;
}

int TRK_DeleteTrack(UGDS& engine, uint32_t id, const TrackPoint* q, bool deleteFile)
{
    if (id != kActiveTrackId)
        return TRK_DeleteSavedTrack(engine, id, deleteFile);
    UgdsLock lock(engine.Lock());
    return Locked(engine) ? TRK_ClearActiveTrack(engine, q) : 0;
}
