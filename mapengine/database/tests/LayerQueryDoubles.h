// Doubles for layer-cursor queries: a layer of 100 cells in a 10 x 10 grid with a fixed set of
// records, the container services that serve its cells, point decoders that answer from the
// records' boxes, and walks that visit the cells meeting a box (near walks: the cells within the
// radius, ring by ring). Used by the cursor's tests and its benchmark.
#pragma once

#include "CCellWalk.h"
#include "CCoordSystem.h"
#include "CDecoderSet.h"
#include "CRecordDecoder.h"
#include "CTextRecordDecoder.h"
#include "MapContainerServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace cvnLayerQueryTesting {

constexpr int kGrid = 10;           // cells per side
constexpr int32_t kCellSize = 1000;   // map units
// Records per cell of the layer; set before the first use of Records().
inline int g_recordsPerCell = 10;
constexpr double kScale = 1e-4;
constexpr double kWest = 8.0;
constexpr double kSouth = 45.0;

struct TestRecord {
    uint32_t cell;
    uint32_t index;     // 1-based
    int32_t box[4];     // absolute
};

inline uint32_t Rand(uint32_t& seed)
{
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

inline std::vector<TestRecord> MakeRecords()
{
    std::vector<TestRecord> records;
    uint32_t seed = 7;
    for (uint32_t cell = 0; cell < kGrid * kGrid; ++cell) {
        const int32_t ox = static_cast<int32_t>(cell % kGrid) * kCellSize;
        const int32_t oy = static_cast<int32_t>(cell / kGrid) * kCellSize;
        for (uint32_t i = 1; i <= static_cast<uint32_t>(g_recordsPerCell); ++i) {
            TestRecord r{cell, i, {}};
            const int32_t x = static_cast<int32_t>(Rand(seed) % 900), y = static_cast<int32_t>(Rand(seed) % 900);
            const int32_t w = static_cast<int32_t>(Rand(seed) % 100), h = static_cast<int32_t>(Rand(seed) % 100);
            r.box[0] = ox + x;
            r.box[1] = oy + y;
            r.box[2] = ox + x + w;
            r.box[3] = oy + y + h;
            if (i == 6) {
                // The same box as record 1: two records at one distance, ends shared.
                std::copy(records[records.size() - 5].box, records[records.size() - 5].box + 4, r.box);
            }
            records.push_back(r);
        }
    }
    return records;
}

inline const std::vector<TestRecord>& Records()
{
    static const std::vector<TestRecord> records = MakeRecords();
    return records;
}

// The records of each cell, in index order.
inline const std::vector<std::vector<const TestRecord*>>& CellRecords()
{
    static const std::vector<std::vector<const TestRecord*>> cells = [] {
        std::vector<std::vector<const TestRecord*>> out(kGrid * kGrid);
        for (const TestRecord& r : Records()) {
            out[r.cell].push_back(&r);
        }
        return out;
    }();
    return cells;
}

inline CMapBox CellBox(uint32_t cell)
{
    const int32_t ox = static_cast<int32_t>(cell % kGrid) * kCellSize;
    const int32_t oy = static_cast<int32_t>(cell / kGrid) * kCellSize;
    return {ox, oy, ox + kCellSize, oy + kCellSize};
}

inline bool Meets(const int32_t r[4], const CMapBox& b)
{
    return !(r[2] < b.minX || r[0] > b.maxX || r[3] < b.minY || r[1] > b.maxY);
}

inline bool Within(const int32_t r[4], const CMapBox& b)
{
    return r[0] >= b.minX && r[2] <= b.maxX && r[1] >= b.minY && r[3] <= b.maxY;
}

inline CGeoBox GeoOf(const int32_t r[4])
{
    return {kWest + r[0] * kScale, kWest + r[2] * kScale, kSouth + r[1] * kScale, kSouth + r[3] * kScale};
}

// The grid's scale and its south-west corner as the origin.
inline void SetGridScale(CCoordScale& scale)
{
    scale.scale[0] = scale.scale[1] = kScale;
    scale.origin[0] = kWest;
    scale.origin[1] = kSouth;
}

// A layer header over the grid: its box, scale and origin, and bounds of one degree square.
template <class Header>
void PlaceOnGrid(Header& header)
{
    header.box = {0, 0, kGrid * kCellSize, kGrid * kCellSize};
    header.xScale = header.yScale = kScale;
    header.xOffset = static_cast<float>(kWest);
    header.yOffset = static_cast<float>(kSouth);
    header.bounds = {static_cast<float>(kWest), static_cast<float>(kWest + 1.0), static_cast<float>(kSouth),
                     static_cast<float>(kSouth + 1.0)};
}

// ---- Doubles ---------------------------------------------------------------------------

// A block of the given records, in order.
class RecordBlock final : public CCompressedBlock {
public:
    explicit RecordBlock(const std::vector<std::vector<uint8_t>>& records)
    {
        std::vector<size_t> offsets;
        for (const auto& r : records) {
            offsets.push_back(m_data.size());
            m_data.insert(m_data.end(), r.begin(), r.end());
        }
        for (size_t offset : offsets) {
            m_entries.push_back(m_data.data() + offset);
        }
        m_entries.push_back(nullptr);
        m_table = CCellRecordTable{m_entries.data(), static_cast<uint16_t>(m_entries.size()), CCellRecordTable::kDense,
                                   m_data.data(), static_cast<uint32_t>(m_data.size())};
    }
    void Release() override { delete this; }
    const CCellRecordTable* RecordTable() const override { return &m_table; }

private:
    std::vector<uint8_t> m_data;
    std::vector<const uint8_t*> m_entries;
    CCellRecordTable m_table;
};

// One record: size 21, the box relative to its cell's origin from byte 4.
inline std::vector<uint8_t> RecordBytes(const int32_t box[4], const CMapBox& origin)
{
    std::vector<uint8_t> bytes(21, 0);
    bytes[0] = 21;
    for (int i = 0; i < 4; ++i) {
        const auto v = static_cast<uint32_t>(box[i] - (i % 2 == 0 ? origin.minX : origin.minY));
        for (int b = 0; b < 4; ++b) {
            bytes[4 + 4 * i + b] = static_cast<uint8_t>(v >> (8 * b));
        }
    }
    return bytes;
}

inline std::vector<std::vector<uint8_t>> CellRecordBytes(uint32_t cell)
{
    std::vector<std::vector<uint8_t>> records;
    const CMapBox origin = CellBox(cell);
    for (const TestRecord* record : CellRecords()[cell]) {
        records.push_back(RecordBytes(record->box, origin));
    }
    return records;
}

class TableReader final : public CLayerCellReader {
public:
    explicit TableReader(const std::map<uint32_t, CLayerBlock>* blocks) : m_blocks(blocks) {}
    int FindBlock(uint32_t cellNumber, CLayerBlock* block, CEngineStream*) override
    {
        auto found = m_blocks->find(cellNumber);
        if (found == m_blocks->end()) {
            return 0;
        }
        *block = found->second;
        return 1;
    }
    uint32_t GetSize() override { return 64; }

private:
    const std::map<uint32_t, CLayerBlock>* m_blocks;
};

// Container services over cells first..last, each one block; a derived layer gives each cell's
// rectangle and record bytes.
struct CellTableContainers : IMapContainerServices {
    CellTableContainers(uint32_t first, uint32_t last)
    {
        for (uint32_t cell = first; cell <= last; ++cell) {
            blocks[cell] = CLayerBlock{88, 200, cell};
        }
    }
    virtual CMapBox CellBlockRect(uint32_t cell) const = 0;
    virtual std::vector<std::vector<uint8_t>> CellBytes(uint32_t cell) const = 0;

    CLayerCellReader* CreateCellReader(uint32_t, uint32_t, CEngineStream*, CLayerCache*, CLayerLockPool*, int,
                                       int) override
    {
        return new TableReader(&blocks);
    }
    int BuildBlockTable(CLayerShared*) override { return 2; }
    void FreeBlockTable(CLayerShared*) override {}
    void DeriveValues(uint32_t, uint32_t, uint16_t values[2]) override { values[0] = values[1] = 0; }
    CCompressedBlock* ReadCompressedBlock(const CLayerBlock& block, int, uint32_t, CLayerData*) override
    {
        return new RecordBlock(CellBytes(block.size));
    }
    int DecodeCellHeader(uint32_t cell, CLayerShared*, CLayerData*, uint32_t values[4]) override
    {
        return DecodeCellHeaderBox(cell, nullptr, values);
    }
    int DecodeCellHeaderBox(uint32_t cell, const int32_t*, uint32_t values[4]) override
    {
        const CMapBox box = CellBlockRect(cell);
        values[0] = static_cast<uint32_t>(box.minX);
        values[1] = static_cast<uint32_t>(box.minY);
        return 1;
    }
    std::map<uint32_t, CLayerBlock> blocks;
};

struct Containers final : CellTableContainers {
    Containers() : CellTableContainers(0, kGrid * kGrid - 1) {}
    CMapBox CellBlockRect(uint32_t cell) const override { return CellBox(cell); }
    std::vector<std::vector<uint8_t>> CellBytes(uint32_t cell) const override { return CellRecordBytes(cell); }
};

// Point decoders over the records' boxes: box intersection answers overlap and flags a record
// inside the box; the squared distance is to the box centre.
struct PointKinds final : IRecordDecoderKinds {
    static inline int parses = 0;
    // Identifiers are the record indexes, record 3's a database reference.
    static void Parse(CRecordDecoder* d)
    {
        ++parses;
        auto* p = static_cast<CPointRecordDecoder*>(d);
        p->point = GeoMapPoint{d->box[0], d->box[1]};
        p->identifier = d->key.recordIndex == 3 ? static_cast<int32_t>(0xF8000005u) : static_cast<int32_t>(d->key.recordIndex);
        p->typeBytes[0] = static_cast<uint8_t>(d->key.recordIndex);
    }
    static int Intersect(CRecordDecoder* d, const CGeoBox& q, int* flag)
    {
        CGeoBox r{};
        CRecordDecoder::GetBoundsGeo(d, &r);
        *flag = r.minX >= q.minX && r.maxX <= q.maxX && r.minY >= q.minY && r.maxY <= q.maxY ? 1 : 0;
        return r.maxX < q.minX || r.minX > q.maxX || r.maxY < q.minY || r.minY > q.maxY ? 0 : 1;
    }
    static double Distance(CRecordDecoder* d, GeoPoint p)
    {
        CGeoBox r{};
        CRecordDecoder::GetBoundsGeo(d, &r);
        const double dx = (r.minX + r.maxX) / 2 - p.x, dy = (r.minY + r.maxY) / 2 - p.y;
        return d->coords.k * dx * dx + dy * dy;
    }
    int Rewind(CPointRecordDecoder* d, uint16_t capacity) override
    {
        if (!CRecordDecoder::Reset(d, capacity)) {
            return 0;
        }
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &Parse);
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &Parse);
        CRecordDecoder::Push<CRecordDecoder::IntersectOp>(d, d->intersect, &Intersect);
        CRecordDecoder::Push<CRecordDecoder::DistanceOp>(d, d->distance, &Distance);
        d->longHeader = 0;
        d->kind = 11;
        return 1;
    }
    // Lines of two points: the corners of the record's box.
    struct Line : CShapeRecordDecoder {
        GeoMapPoint storage[2];
    };
    static void LineParse(CRecordDecoder* d)
    {
        ++parses;
        auto* line = static_cast<Line*>(d);
        line->storage[0] = GeoMapPoint{d->box[0], d->box[1]};
        line->storage[1] = GeoMapPoint{d->box[2], d->box[3]};
        line->points = line->storage;
        line->pointCount = 2;
        line->identifier = static_cast<int32_t>(d->key.recordIndex);
        line->typeByte = static_cast<uint8_t>(d->key.recordIndex);
    }
    CRecordDecoder* Create(int kind) override
    {
        if (kind == 13) {
            auto* d = NewPooledDecoder<Line>();
            if (d == nullptr || !CRecordDecoder::Reset(d, 2)) {
                CRecordDecoder::Destroy(d);
                return nullptr;
            }
            CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &LineParse);
            d->longHeader = 0;
            d->kind = 13;
            return d;
        }
        if (kind != 11) {
            return nullptr;
        }
        auto* d = NewPooledDecoder<CPointRecordDecoder>();
        if (d != nullptr && !Rewind(d, 3)) {
            CRecordDecoder::Destroy(d);
            return nullptr;
        }
        return d;
    }
};

inline int64_t CellDistance(GeoMapPoint p, uint32_t cell)
{
    const CMapBox b = CellBox(cell);
    const int64_t dx = p.x < b.minX ? b.minX - p.x : p.x > b.maxX ? p.x - b.maxX : 0;
    const int64_t dy = p.y < b.minY ? b.minY - p.y : p.y > b.maxY ? p.y - b.maxY : 0;
    return static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
}

struct Walks final : ICellWalkServices {
    struct State {
        std::vector<std::vector<uint32_t>> rings;   // box walks: one ring
        size_t ring = 0;
        size_t at = 0;
    };
    void MoveTo(CCellWalk* walk, uint32_t cell)
    {
        walk->MovedToCell(static_cast<int32_t>(cell));
        if (auto* indexed = dynamic_cast<CIndexCellWalk*>(walk)) {
            indexed->entryBox = CellBox(cell);
        }
        if (auto* near = dynamic_cast<CNearIndexWalk*>(walk)) {
            near->entryBox = CellBox(cell);
        }
        if (auto* near = dynamic_cast<CNearCellWalk*>(walk)) {
            near->ForgetCell();
        }
    }
    // Walks on several threads share the double: the map is locked, each walk's state is its
    // own thread's (map nodes stay where they are).
    State& StateOf(CCellWalk* walk)
    {
        std::lock_guard<std::mutex> hold(lock);
        return states[walk];
    }
    int Start(CCellWalk* walk, State state)
    {
        State& s = StateOf(walk);
        s = std::move(state);
        while (s.ring < s.rings.size() && s.rings[s.ring].empty()) {
            ++s.ring;
        }
        if (s.ring < s.rings.size()) {
            MoveTo(walk, s.rings[s.ring][0]);
        }
        return 1;
    }
    int Begin(CCellWalk* walk, const CMapBox& box, CLayerShared*, CLayerData*, uint8_t) override
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            ++begun;
        }
        State s;
        s.rings.emplace_back();
        for (uint32_t cell = 0; cell < kGrid * kGrid; ++cell) {
            const CMapBox c = CellBox(cell);
            const int32_t r[4] = {c.minX, c.minY, c.maxX, c.maxY};
            if (Meets(r, box)) {
                s.rings[0].push_back(cell);
            }
        }
        return Start(walk, s);
    }
    int NextCell(CCellWalk* walk) override
    {
        State& s = StateOf(walk);
        if (++s.at < s.rings[s.ring].size()) {
            MoveTo(walk, s.rings[s.ring][s.at]);
            return 1;
        }
        auto* near = dynamic_cast<CNearCellWalk*>(walk);
        if (near != nullptr && near->stepwise) {
            near->suspended = s.ring + 1 < s.rings.size() ? 1 : 0;
            return 0;
        }
        return near != nullptr ? ContinueNear(near) : 0;
    }
    int ContinueNear(CNearCellWalk* walk) override
    {
        State& s = StateOf(walk);
        while (++s.ring < s.rings.size()) {
            walk->ringCount++;
            walk->innerRadius = walk->outerRadius;
            walk->outerRadius += walk->ringWidth;
            if (!s.rings[s.ring].empty()) {
                s.at = 0;
                MoveTo(walk, s.rings[s.ring][0]);
                return 1;
            }
        }
        return 0;
    }
    void DecodePart(uint32_t cellCode, CMapBox* box, const CLayerShared*) override { *box = CellBox(cellCode); }
    void IndexChainLast(CIndexCellWalk*) override {}
    void ClearTextRecords(CIndexCellWalk*) override {}
    int BeginNear(CNearCellWalk* walk, GeoMapPoint p, int32_t radius, CLayerShared*, CLayerData*,
                  uint8_t) override
    {
        if (radius == -1) {
            radius = static_cast<int32_t>(std::ceil(std::hypot(std::max(p.x, kGrid * kCellSize - p.x),
                                                               std::max(p.y, kGrid * kCellSize - p.y))));
        }
        walk->coords = coords;
        walk->maxRadius = radius;
        walk->radiusSquared = RadiusSquared(radius);
        walk->ringCount = 1;
        walk->outerRadius = walk->ringWidth;
        State s;
        for (uint32_t cell = 0; cell < kGrid * kGrid; ++cell) {
            const int64_t d = CellDistance(p, cell);
            if (d <= radius) {
                const auto ring = static_cast<size_t>(d / walk->ringWidth);
                if (s.rings.size() <= ring) {
                    s.rings.resize(ring + 1);
                }
                s.rings[ring].push_back(cell);
            }
        }
        if (!s.rings.empty() && s.rings[0].empty()) {
            // The walk opens the first ring with cells.
            while (s.ring < s.rings.size() && s.rings[s.ring].empty()) {
                ++s.ring;
                walk->ringCount++;
            }
        }
        return Start(walk, s);
    }
    static double RadiusSquared(int32_t radius) { return (radius * kScale) * (radius * kScale); }

    std::mutex lock;
    std::map<CCellWalk*, State> states;
    CCoordSystem* coords = nullptr;
    int begun = 0;
};

// The per-context walk buffers and decoder set a query reads through; false when either cannot
// be had. Free them with FreeQueryParts.
template <class LayerData>
bool CreateQueryParts(LayerData& data)
{
    data.buffers = CLayerDataBuffers::Create();
    data.decoders = CDecoderSet::Create();
    return data.buffers != nullptr && data.decoders != nullptr;
}

template <class LayerData>
void FreeQueryParts(LayerData& data)
{
    CLayerDataBuffers::Free(data.buffers);
    CDecoderSet::Destroy(data.decoders);
    data.buffers = nullptr;
    data.decoders = nullptr;
}

}  // namespace cvnLayerQueryTesting
