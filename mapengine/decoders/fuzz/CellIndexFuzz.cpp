// libFuzzer target of the cell index readers and the cell walks. The first byte chooses the
// index type, the next eight the layer's first and last cell numbers; the rest is the index
// file, served from memory through the engine's file hooks. A reader that builds is asked for
// cells around both ends and around numbers the file itself names; every answer must come from
// a group that holds the cell. The same bytes then drive a box and a nearest walk.
#include "FuzzEngine.h"
#include "CCoordSystem.h"
#include "CLayerCache.h"
#include "CellIndexReaders.h"
#include "CellIterators.h"
#include "EngFileCallbacks.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using cvnFuzzEngine::Check;

// The one file: the input's index bytes.
std::vector<uint8_t> g_file;
int64_t g_position = 0;

EngFileHandle Open(const char*)
{
    return {1, 2};
}
EngFileHandle OpenById(uint32_t)
{
    g_position = 0;
    return {1, 2};
}
int Close(intptr_t, int)
{
    return 1;
}
int32_t Seek(intptr_t, int, int32_t distance, int origin)
{
    const int64_t base = origin == 0 ? 0 : origin == 1 ? g_position : static_cast<int64_t>(g_file.size());
    const int64_t to = base + distance;
    if (to < 0) {
        return -1;
    }
    g_position = to;
    return static_cast<int32_t>(to);
}
int32_t Read(intptr_t, int, void* buffer, int32_t length)
{
    const int64_t left = static_cast<int64_t>(g_file.size()) - g_position;
    const int64_t n = length < 0 ? 0 : left < length ? (left < 0 ? 0 : left) : length;
    if (n > 0) {
        std::memcpy(buffer, g_file.data() + g_position, static_cast<size_t>(n));
        g_position += n;
    }
    return static_cast<int32_t>(n);
}
uint32_t GetFileId(const char*)
{
    return 1;
}
int GetNameById(uint32_t, char* buffer, uint32_t size)
{
    if (size > 0) {
        buffer[0] = '\0';
    }
    return 1;
}

uint32_t Word(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

template <class Reader, class Group>
void Probe(Reader* reader, CEngineStream* stream, uint32_t cell)
{
    CCellLocation location;
    if (reader->GetEntry(cell, &location, stream) != 0) {
        const Group* group = reader->Groups().FindGroup(cell);
        Check(group != nullptr && cell >= group->firstCell && cell < group->endCell);
    }
}

template <class Reader, class Group>
void ProbeAll(CLayerCellReader* base, CEngineStream* stream, uint32_t first, uint32_t last, CLayerCache* cache)
{
    auto* reader = static_cast<Reader*>(base);
    for (uint32_t i = 0; i < 48; ++i) {
        Probe<Reader, Group>(reader, stream, first + i - 8);
        Probe<Reader, Group>(reader, stream, last + i - 40);
    }
    // Numbers the file names: entries' cells and boundaries.
    for (size_t at = 0; at + 4 <= g_file.size() && at < 4096; at += 4) {
        Probe<Reader, Group>(reader, stream, Word(g_file.data() + at));
        if (at % 64 == 0) {
            cache->Purge(0xFFFFFFFFu);
        }
    }
}

void Walk(const uint8_t* data, size_t size, uint32_t first, uint32_t last)
{
    if (size < 24) {
        return;
    }
    CCellWalkHeader header;
    header.extent = {static_cast<int32_t>(Word(data)), static_cast<int32_t>(Word(data + 4)),
                     static_cast<int32_t>(Word(data + 8)), static_cast<int32_t>(Word(data + 12))};
    header.finestLevel = data[16] % 17;
    header.lowestCode = data[17] % 34;
    header.highestCode = data[18] % 34;
    header.reverse = (data[19] & 1) != 0;
    header.firstCell = first;
    header.lastCell = last;
    const int32_t x = static_cast<int32_t>(Word(data + 20));
    const int32_t y = size >= 28 ? static_cast<int32_t>(Word(data + 24)) : x;
    CBoxCellIterator box;
    uint32_t previous = 0;
    int steps = 0;
    const auto grow = [](int32_t v, int32_t by) {
        return static_cast<int32_t>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(v) + by));
    };
    for (bool more = box.Begin({x, y, grow(x, (data[19] >> 1) * 97), grow(y, (data[19] >> 1) * 89)}, header);
         more && steps < 4000; more = box.Next(), ++steps) {
        Check(box.cell >= first && box.cell <= last);
        Check(steps == 0 || (box.IsReverse() ? box.cell < previous : box.cell > previous));
        previous = box.cell;
        CMapBox rect;
        Check(box.GetCellRect(&rect));
    }
    static CCoordScale scale = [] {
        CCoordScale s;
        s.scale[0] = s.scale[1] = 1e-6;
        s.origin[0] = 10.0;
        s.origin[1] = 45.0;
        return s;
    }();
    CCoordSystem metric(1.0, &scale);
    CNearCellIterator near(&metric);
    steps = 0;
    const int64_t max = data[17] < 128 ? static_cast<int64_t>(data[18]) * 250 : -1;
    for (bool more = near.Begin(x, y, max, header, false); more && steps < 2000; more = near.Next(), ++steps) {
        Check(near.cell != kNoCell);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CLayerCache* cache = [] {
        cvnFuzzEngine::QuietHeapEngine();
        static EngFileCallbacks table{};
        table.Open = &Open;
        table.Close = &Close;
        table.Seek = &Seek;
        table.Read = &Read;
        table.GetFileId = &GetFileId;
        table.OpenById = &OpenById;
        table.GetNameById = &GetNameById;
        EngSetFileHooks(&table);
        return CLayerCache::Create(1);
    }();
    if (size < 9 || cache == nullptr) {
        return 0;
    }
    const int type = data[0] % 3;
    const uint32_t first = Word(data + 1);
    const uint32_t last = Word(data + 5);
    g_file.assign(data + 9, data + size);
    CEngineStream stream{};
    stream.fileId = 1;
    CLayerCellReader* reader =
        CreateLayerCellReader(first, last, &stream, cache, cache->PoolB(), cache->CacheLockSlot(), type);
    Check(reader != nullptr);
    if (reader->failed == 0) {
        if (type == 2) {
            ProbeAll<CSlotIndexReader, CCellSlotGroup>(reader, &stream, first, last, cache);
        } else {
            ProbeAll<CEntryIndexReader, CCellEntryGroup>(reader, &stream, first, last, cache);
        }
    }
    delete reader;
    Check(cache->EntryCount() == 0);
    EngFileClose(&stream);
    Walk(data + 9, size - 9, first, last);
    return 0;
}
