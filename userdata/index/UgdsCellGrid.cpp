#include "UgdsCellGrid.h"

#include "UGDS.h"
#include "UgdsHeap.h"
#include "UgdsKmlShapes.h"
#include "UgdsStrips.h"
#include "UgdsTrace.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CVN_GRID_WIDE 1
#endif

using namespace UgdsFormat;
using namespace UgdsGrid;

namespace {

uint64_t Spread(uint32_t v)
{
    uint64_t x = v;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
    x = (x | (x << 2)) & 0x3333333333333333ull;
    x = (x | (x << 1)) & 0x5555555555555555ull;
    return x;
}

uint32_t Compact(uint64_t x)
{
    x &= 0x5555555555555555ull;
    x = (x | (x >> 1)) & 0x3333333333333333ull;
    x = (x | (x >> 2)) & 0x0F0F0F0F0F0F0F0Full;
    x = (x | (x >> 4)) & 0x00FF00FF00FF00FFull;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    x = (x | (x >> 16)) & 0x00000000FFFFFFFFull;
    return static_cast<uint32_t>(x);
}

// Spread a byte at a time, from a table: the searches make a few keys on every start.
constexpr std::array<uint16_t, 256> kSpreadBytes = [] {
    std::array<uint16_t, 256> t{};
    for (uint32_t b = 0; b < 256; ++b)
        for (uint32_t bit = 0; bit < 8; ++bit)
            t[b] = static_cast<uint16_t>(t[b] | (((b >> bit) & 1) << (2 * bit)));
    return t;
}();

inline uint64_t SpreadBytes(uint32_t v)
{
    return kSpreadBytes[v & 0xFF] | (static_cast<uint64_t>(kSpreadBytes[(v >> 8) & 0xFF]) << 16) |
           (static_cast<uint64_t>(kSpreadBytes[(v >> 16) & 0xFF]) << 32) |
           (static_cast<uint64_t>(kSpreadBytes[v >> 24]) << 48);
}

// KeyOf, inline for the searches.
inline uint64_t Key(uint32_t x, uint32_t y)
{
    return SpreadBytes(x) | (SpreadBytes(y >> 1) << 1);
}

// Keys a cell of a level covers.
uint64_t Span(uint32_t level)
{
    return 1ull << (62 - 2 * level);
}

uint32_t Get32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Put32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

uint8_t* EntryOf(UGDS& engine, uint32_t index)
{
    return engine.CellTableData() + static_cast<size_t>(index) * kCellEntrySize;
}

void PutCell(UGDS& engine, uint32_t index, const Cell& cell)
{
    uint8_t* e = EntryOf(engine, index);
    Put32(e, static_cast<uint32_t>(cell.key));
    Put32(e + 4, static_cast<uint32_t>(cell.key >> 32));
    Put32(e + 8, std::min(cell.count, kMaxPerCell) | (cell.block << 12));
    Put32(e + 12, (cell.flags & 0x03FFFFFF) | (cell.level << 26));
}

// A little-endian word of the additional header read in place: a search reads a few on every
// start.
template <uint32_t Offset>
uint32_t HeaderWord(UGDS& engine)
{
    static_assert(Offset + 4 <= kAddHeaderSize);
    const uint8_t* p = engine.AddHeader().data() + Offset;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Capacity(UGDS& engine)
{
    return HeaderWord<kAddLimits>(engine);
}

// The last cell whose key is at most the key; -1 when none.
int FindCell(UGDS& engine, uint64_t key)
{
    int lo = 0, hi = static_cast<int>(CellCount(engine));
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CellAt(engine, static_cast<uint32_t>(mid)).key <= key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

// One stored cell point, copied out of its block.
struct Record {
    std::array<uint8_t, sizeof(UgdsCellPoint)> bytes{};
    uint32_t size = 0;
    uint32_t position = 0;  // where it was
    const UgdsCellPoint& Point() const { return *reinterpret_cast<const UgdsCellPoint*>(bytes.data()); }
};

uint32_t SizeAt(const uint8_t* data, uint32_t room)
{
    // A record needs its head and a terminated name inside the block.
    if (room < kUgdsCpHeadBytes + 2)
        return 0;
    const uint32_t units = std::min<uint32_t>((room - kUgdsCpHeadBytes) / 2, kUgdsCpNameUnits);
    for (uint32_t i = 0; i < units; ++i) {
        char16_t c;
        std::memcpy(&c, data + kUgdsCpHeadBytes + 2 * i, 2);
        if (c == 0) {
            const uint32_t size = (kUgdsCpHeadBytes + 2 * (i + 1) + 3) & ~3u;
            return size <= room ? size : 0;
        }
    }
    return 0;
}

class Grid {
public:
    explicit Grid(UGDS& engine) : e_(engine), blocks_(engine.Blocks()), size_(blocks_.BlockSize()) {}

    // The records of one cell block; false for a damaged block.
    bool ReadBlock(uint32_t block, std::vector<Record>& out, uint32_t& next)
    {
        if (block == 0 || block >= blocks_.TotalBlocks()) {
            Damage(block);
            return false;
        }
        uint8_t* data = blocks_.BlockGet(block);
        if (data == nullptr)
            return false;
        const uint32_t head = Get32(data);
        next = head >> 12;
        const uint32_t count = head & 0xFFF;
        uint32_t offset = 4;
        bool ok = true;
        // A block holds at most a record per head's room (a damaged count is not trusted further),
        // and one more: a placement adds its point to the list.
        out.reserve(out.size() + std::min<uint32_t>(count, size_ / (kUgdsCpHeadBytes + 2)) + 1);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t size = SizeAt(data + offset, size_ - offset);
            if (size == 0) {
                ok = false;
                break;
            }
            Record& r = out.emplace_back();
            std::memcpy(r.bytes.data(), data + offset, size);
            r.size = size;
            r.position = block * size_ + offset;
            offset += size;
        }
        blocks_.BlockRelease(data);
        if (!ok)
            Damage(block);
        return ok;
    }

    // Every record of a cell's chain, and its blocks.
    bool ReadCell(const Cell& cell, std::vector<Record>& out, std::vector<uint32_t>& chain)
    {
        uint32_t block = cell.block;
        while (block != 0) {
            if (chain.size() > blocks_.TotalBlocks() || std::find(chain.begin(), chain.end(), block) != chain.end()) {
                Damage(block);
                return false;
            }
            chain.push_back(block);
            uint32_t next = 0;
            if (!ReadBlock(block, out, next))
                return false;
            block = next;
        }
        return true;
    }

    void FreeChain(const std::vector<uint32_t>& chain)
    {
        for (uint32_t block : chain)
            blocks_.ChainFree(block);
    }

    // A new one-block chain, empty.
    uint32_t NewBlock()
    {
        const int32_t block = blocks_.FragmentedDataWrite(0, size_, kTagCell);
        if (block <= 0)
            return 0;
        uint8_t* data = blocks_.BlockGet(static_cast<uint32_t>(block));
        if (data == nullptr)
            return 0;
        std::memset(data, 0, size_);
        blocks_.BlockPut(data, true);
        return static_cast<uint32_t>(block);
    }

    // Writes records into fresh blocks, one chain; each point's identifier entry learns its new
    // place. A new block starts whenever one is full, or where `breaks` says. The first block
    // may be given. Returns the first block, 0 on failure; flags get the OR of the points' bits.
    uint32_t WriteChain(const std::vector<Record>& records, const std::vector<size_t>& breaks, uint32_t first,
                        uint32_t& flags, uint32_t skipEntryFor = 0, uint32_t* newPosition = nullptr)
    {
        uint32_t head = first != 0 ? first : NewBlock();
        if (head == 0)
            return 0;
        uint32_t block = head;
        uint8_t* data = blocks_.BlockGet(block);
        if (data == nullptr)
            return 0;
        uint32_t used = 4;
        uint32_t count = 0;
        size_t nextBreak = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            const Record& r = records[i];
            const bool forced = nextBreak < breaks.size() && breaks[nextBreak] == i;
            if (forced)
                ++nextBreak;
            if ((forced && count > 0) || used + r.size > size_ || count == kMaxPerCell) {
                const uint32_t successor = NewBlock();
                if (successor == 0) {
                    Finish(data, count, 0);
                    return 0;
                }
                Finish(data, count, successor);
                block = successor;
                data = blocks_.BlockGet(block);
                if (data == nullptr)
                    return 0;
                used = 4;
                count = 0;
            }
            std::memcpy(data + used, r.bytes.data(), r.size);
            const uint32_t position = block * size_ + used;
            flags |= VisibilityOf(r.Point());
            if (r.Point().id == skipEntryFor && newPosition != nullptr && r.position == 0) {
                *newPosition = position;
            } else {
                CSmart_IDT_Entry entry(e_, r.Point().id, true);
                if (!entry.Ok()) {
                    Finish(data, count + 1, 0);
                    return 0;
                }
                entry.SetCellReference(position);
            }
            used += r.size;
            ++count;
        }
        Finish(data, count, 0);
        return head;
    }

    void Damage(uint32_t block)
    {
        UGDS_Trace("Cell block %08X is damaged.", block);
        e_.SetError(UGDS_ERR_INCONSISTENT, static_cast<int>(block));
    }

private:
    void Finish(uint8_t* data, uint32_t count, uint32_t next)
    {
        Put32(data, (next << 12) | count);
        blocks_.BlockPut(data, true);
    }

    UGDS& e_;
    UgdsBlockFile& blocks_;
    uint32_t size_;
};

// The quadrant digit of a point inside a cell of a level (0 .. 3).
uint32_t Digit(uint64_t key, uint32_t level)
{
    return static_cast<uint32_t>(key >> (60 - 2 * level)) & 3;
}

bool InsertCells(UGDS& engine, uint32_t at, const std::vector<Cell>& cells)
{
    const uint32_t count = CellCount(engine);
    if (count + cells.size() - 1 > Capacity(engine))
        return false;
    uint8_t* base = engine.CellTableData();
    std::memmove(base + (at + cells.size()) * kCellEntrySize, base + (at + 1) * kCellEntrySize,
                 (count - at - 1) * kCellEntrySize);
    for (size_t i = 0; i < cells.size(); ++i)
        PutCell(engine, at + static_cast<uint32_t>(i), cells[i]);
    engine.SetAddU32(kAddCellCount, count + static_cast<uint32_t>(cells.size()) - 1);
    return true;
}

}  // namespace

namespace UgdsGrid {

uint64_t KeyOf(uint32_t x, uint32_t y)
{
    return Spread(x) | (Spread(y >> 1) << 1);
}

uint32_t Cell::xmin() const
{
    return Compact(key);
}
uint32_t Cell::xmax() const
{
    return static_cast<uint32_t>(static_cast<uint64_t>(Compact(key)) + (1ull << (31 - level)) - 1);
}
uint32_t Cell::ymin() const
{
    return static_cast<uint32_t>(2ull * Compact(key >> 1));
}
uint32_t Cell::ymax() const
{
    return static_cast<uint32_t>(2 * (static_cast<uint64_t>(Compact(key >> 1)) + (1ull << (31 - level)) - 1) + 1);
}
uint64_t Cell::keyEnd() const
{
    return key + Span(level) - 1;
}

uint32_t CellCount(UGDS& engine)
{
    return std::min(HeaderWord<kAddCellCount>(engine), Capacity(engine));
}

Cell CellAt(UGDS& engine, uint32_t index)
{
    const uint8_t* e = EntryOf(engine, index);
    Cell c;
    c.key = Get32(e) | (static_cast<uint64_t>(Get32(e + 4)) << 32);
    c.count = Get32(e + 8) & 0xFFF;
    c.block = Get32(e + 8) >> 12;
    c.flags = Get32(e + 12) & 0x03FFFFFF;
    c.level = Get32(e + 12) >> 26;
    return c;
}

bool CellTableValid(UGDS& engine)
{
    // A table read anew: nothing copied from the old one holds.
    engine.CellSearch().Invalidate();
    const uint32_t count = engine.AddU32(kAddCellCount);
    if (count > Capacity(engine))
        return false;
    uint64_t previousEnd = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Cell c = CellAt(engine, i);
        if (c.level > 31 || (c.key & (Span(c.level) - 1)) != 0 || c.block >= engine.Blocks().TotalBlocks() ||
            c.keyEnd() > (1ull << 62) - 1)
            return false;
        if (i > 0 && c.key <= previousEnd)
            return false;
        previousEnd = c.keyEnd();
    }
    return true;
}

bool CellPoints(UGDS& engine, uint32_t index, std::vector<UgdsCellPoint>& out)
{
    if (index >= CellCount(engine))
        return false;
    std::vector<Record> records;
    std::vector<uint32_t> chain;
    if (!Grid(engine).ReadCell(CellAt(engine, index), records, chain))
        return false;
    for (const Record& r : records)
        out.push_back(r.Point());
    return true;
}

uint32_t RecordSize(const UgdsCellPoint& point)
{
    uint32_t units = 0;
    while (units < kUgdsCpNameUnits - 1 && point.name[units] != 0)
        ++units;
    return (kUgdsCpHeadBytes + 2 * (units + 1) + 3) & ~3u;
}

// The visibility bit of custom points of interest.
constexpr uint32_t kPoiBit = 0x200;

uint32_t VisibilityOf(const UgdsCellPoint& point)
{
    return CPI_ConvertUGDS_CP_State_e2UGDS_CPTypeVisibilityMask_e(point);
}

uint16_t Cosine(uint32_t i)
{
    static const std::array<uint16_t, 4097> table = [] {
        std::array<uint16_t, 4097> t{};
        for (uint32_t k = 0; k <= 4096; ++k)
            t[k] = static_cast<uint16_t>(std::lround(65535.0 * std::cos(k * M_PI / 8192.0)));
        // The pole keeps a factor above 0: the density test divides by it.
        t[4096] = 1;
        return t;
    }();
    return table[std::min<uint32_t>(i, 4096)];
}

}  // namespace UgdsGrid

uint32_t CPI_ConvertUGDS_CP_State_e2UGDS_CPTypeVisibilityMask_e(const UgdsCellPoint& point)
{
    uint32_t bits = (point.flags & UgdsCpState::kFavourite) ? 0x2 : 0;
    switch (UgdsIds::KindOf(point.id)) {
    case UGDS_Object_e::Waypoint:
        return bits | 0x1;
    case UGDS_Object_e::Geocache: {
        const uint32_t status = (point.flags & UgdsCpState::kStatusMask) >> UgdsCpState::kStatusShift;
        static constexpr uint32_t kStatusBits[] = {0x8, 0x10, 0x20, 0x40, 0x40};
        if (status < 5)
            bits |= kStatusBits[status];
        else
            UGDS_Trace("CPI_ConvertUGDS_CP_State_e2UGDS_CPTypeVisibilityMask_e: Unsupported state? %08X.", point.flags);
        return bits | ((point.flags & UgdsCpState::kFlag8) ? 0x4 : 0);
    }
    case UGDS_Object_e::MediaPoint:
        return bits | 0x80;
    case UGDS_Object_e::SpeedTrap:
        return bits | 0x100;
    case UGDS_Object_e::CustomPoi:
        return bits | 0x200;
    case UGDS_Object_e::GeocacheChild:
        return bits | 0x400;
    case UGDS_Object_e::AddressPoint:
        return bits | ((point.flags & UgdsCpState::kFlag8) ? 0x1000 : 0x800);
    default:
        UGDS_Trace("CPI_ConvertUGDS_CP_State_e2UGDS_CPTypeVisibilityMask_e: Unsupported point-object type: %08X.",
                   point.id);
        return bits;
    }
}

int CPI_PlaceNewCPToCell(UGDS& engine, uint32_t& reference, const UgdsCellPoint& point)
{
    engine.CellSearch().Invalidate();
    Grid grid(engine);
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t size = blocks.BlockSize();
    Record fresh;
    fresh.size = RecordSize(point);
    std::memcpy(fresh.bytes.data(), static_cast<const void*>(&point), kUgdsCpHeadBytes);
    for (uint32_t i = 0; i < (fresh.size - kUgdsCpHeadBytes) / 2 - 1 && point.name[i] != 0; ++i)
        std::memcpy(fresh.bytes.data() + kUgdsCpHeadBytes + 2 * i, &point.name[i], 2);
    const uint64_t key = KeyOf(point.lon, point.lat);
    const int found = FindCell(engine, key);
    const uint32_t count = CellCount(engine);
    bool inside = false;
    Cell cell;
    if (found >= 0) {
        cell = CellAt(engine, static_cast<uint32_t>(found));
        inside = key <= cell.keyEnd();
    }

    if (!inside) {
        if (count >= Capacity(engine)) {
            UGDS_Trace("Das ist fantastish!  GCT is full.");
            engine.SetError(UGDS_ERR_CELLS_FULL, 0);
            return 0;
        }
        // The largest square holding the point that stays clear of its neighbours.
        const uint64_t after = found >= 0 ? cell.keyEnd() : 0;
        const bool hasNext = static_cast<uint32_t>(found + 1) < count;
        const uint64_t next = hasNext ? CellAt(engine, static_cast<uint32_t>(found + 1)).key : 0;
        Cell made;
        for (uint32_t level = 1; level <= 31; ++level) {
            const uint64_t start = key & ~(Span(level) - 1);
            if ((found >= 0 && start <= after) || (hasNext && start + Span(level) - 1 >= next))
                continue;
            made.key = start;
            made.level = level;
            break;
        }
        if (made.level == 0)
            return 0;
        uint32_t flags = 0;
        const uint32_t block = grid.WriteChain({fresh}, {}, 0, flags, point.id, &reference);
        if (block == 0) {
            UGDS_Trace("CPI_PlaceNewCPToCell: Assert #3");
            return 0;
        }
        made.block = block;
        made.count = 1;
        made.flags = flags;
        uint8_t* base = engine.CellTableData();
        const uint32_t at = static_cast<uint32_t>(found + 1);
        std::memmove(base + (at + 1) * kCellEntrySize, base + at * kCellEntrySize, (count - at) * kCellEntrySize);
        PutCell(engine, at, made);
        engine.SetAddU32(kAddCellCount, count + 1);
        engine.MarkTableChanged(2);
        return 1;
    }

    std::vector<Record> records;
    std::vector<uint32_t> chain;
    if (!grid.ReadCell(cell, records, chain)) {
        UGDS_Trace("CPI_PlaceNewCPToCell: Assert #1");
        return 0;
    }
    if (records.size() >= kMaxPerCell) {
        UGDS_Trace("Too many points for one Cell!");
        return 0;
    }
    // Where the old blocks began: a chain keeps its blocks as they were.
    std::vector<size_t> breaks;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i == 0 || records[i].position / size != records[i - 1].position / size)
            breaks.push_back(i);
    }
    uint32_t lastUsed = 4;
    for (size_t i = breaks.empty() ? 0 : breaks.back(); i < records.size(); ++i)
        lastUsed += records[i].size;
    const bool fits = lastUsed + fresh.size <= size && (records.size() + 1) <= kMaxPerCell;

    // The cell's records with the new one last; the old list is not needed apart.
    const size_t freshAt = records.size();
    std::vector<Record>& all = records;
    all.push_back(fresh);

    std::vector<Cell> cells;
    if (!fits && chain.size() <= 1 && cell.level < 31) {
        // Narrow the cell while its points lie in one quadrant, then split it.
        Cell narrowed = cell;
        for (;;) {
            if (narrowed.level == 31)
                break;
            uint32_t used[4] = {};
            for (const Record& r : all)
                used[Digit(KeyOf(r.Point().lon, r.Point().lat), narrowed.level)] = 1;
            if (used[0] + used[1] + used[2] + used[3] >= 2)
                break;
            const uint32_t digit = Digit(key, narrowed.level);
            ++narrowed.level;
            narrowed.key |= static_cast<uint64_t>(digit) << (62 - 2 * narrowed.level);
        }
        if (narrowed.level < 31) {
            uint32_t quadrants = 0;
            for (uint32_t q = 0; q < 4; ++q)
                quadrants += std::any_of(all.begin(), all.end(), [&](const Record& r) {
                    return Digit(KeyOf(r.Point().lon, r.Point().lat), narrowed.level) == q;
                });
            if (count + quadrants - 1 > Capacity(engine)) {
                UGDS_Trace("Error: GCT is full;\n");
                engine.SetError(UGDS_ERR_CELLS_FULL, 0);
                return 0;
            }
            // One cell of the next level per used quadrant, in quadrant order.
            for (uint32_t q = 0; q < 4; ++q) {
                std::vector<Record> part;
                for (const Record& r : all)
                    if (Digit(KeyOf(r.Point().lon, r.Point().lat), narrowed.level) == q)
                        part.push_back(r);
                if (part.empty())
                    continue;
                Cell c;
                c.level = narrowed.level + 1;
                c.key = narrowed.key | (static_cast<uint64_t>(q) << (62 - 2 * c.level));
                c.count = static_cast<uint32_t>(part.size());
                c.block = grid.WriteChain(part, {}, 0, c.flags, point.id, &reference);
                if (c.block == 0) {
                    UGDS_Trace("CPI_PlaceNewCPToCell: Assert #5");
                    return 0;
                }
                cells.push_back(c);
            }
        } else {
            // The points share one position: a level-31 chain.
            cell = narrowed;
        }
    }
    if (cells.empty()) {
        if (!fits)
            breaks.push_back(freshAt);
        Cell c = cell;
        c.flags = 0;
        c.count = static_cast<uint32_t>(all.size());
        c.block = grid.WriteChain(all, breaks, 0, c.flags, point.id, &reference);
        if (c.block == 0) {
            UGDS_Trace("CPI_PlaceNewCPToCell: Assert #6");
            return 0;
        }
        cells.push_back(c);
    }
    grid.FreeChain(chain);
    if (!InsertCells(engine, static_cast<uint32_t>(found), cells))
        return 0;
    engine.MarkTableChanged(2);
    return 1;
}

int CPI_DeleteCPFromCell(UGDS& engine, uint32_t& reference)
{
    engine.CellSearch().Invalidate();
    Grid grid(engine);
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t size = blocks.BlockSize();
    const uint32_t block = reference / size;
    const uint32_t offset = reference % size;
    if (block == 0 || block >= blocks.TotalBlocks() || offset < 4 || offset + kUgdsCpHeadBytes > size) {
        UGDS_Trace("CPI_DeleteCPFromCell: Assert #1");
        engine.SetError(UGDS_ERR_INCONSISTENT, static_cast<int>(reference));
        return 0;
    }
    uint8_t* data = blocks.BlockGet(block);
    if (data == nullptr) {
        UGDS_Trace("CPI_DeleteCPFromCell: Assert #1");
        return 0;
    }
    const uint32_t x = Get32(data + offset);
    const uint32_t y = Get32(data + offset + 4);
    blocks.BlockRelease(data);
    const uint64_t key = KeyOf(x, y);
    const int found = FindCell(engine, key);
    Cell cell;
    if (found < 0 || key > (cell = CellAt(engine, static_cast<uint32_t>(found))).keyEnd() || cell.block == 0) {
        UGDS_Trace("CPI_DeleteCPFromCell: Assert #1");
        return 0;
    }
    std::vector<Record> records;
    std::vector<uint32_t> chain;
    if (!grid.ReadCell(cell, records, chain)) {
        UGDS_Trace("CPI_DeleteCPFromCell: Assert #2");
        return 0;
    }
    const auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.position == reference; });
    if (it == records.end()) {
        UGDS_Trace("CPI_DeleteCPFromCell: Assert #3");
        return 0;
    }
    records.erase(it);
    cell.flags = 0;
    cell.count = static_cast<uint32_t>(records.size());
    cell.block = grid.WriteChain(records, {}, 0, cell.flags);
    if (cell.block == 0) {
        UGDS_Trace("CPI_DeleteCPFromCell: Assert #4");
        return 0;
    }
    grid.FreeChain(chain);
    PutCell(engine, static_cast<uint32_t>(found), cell);
    engine.MarkTableChanged(2);
    reference = 0;
    return 1;
}

int CPI_UpdateCPInCell(UGDS& engine, uint32_t reference, const UgdsCellPoint& point)
{
    engine.CellSearch().Invalidate();
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t size = blocks.BlockSize();
    const uint32_t block = reference / size;
    const uint32_t offset = reference % size;
    uint8_t* data = nullptr;
    if (block != 0 && block < blocks.TotalBlocks() && offset >= 4 && offset < size)
        data = blocks.BlockGet(block);
    if (data == nullptr) {
        UGDS_Trace("CPI_UpdateCPInCell: Assert #1");
        return 0;
    }
    const uint32_t stored = SizeAt(data + offset, size - offset);
    const uint32_t given = RecordSize(point);
    if (stored != given) {
        UGDS_Trace("Source Pt len != dest Pt len! Still not supported!");
        blocks.BlockRelease(data);
        return 0;
    }
    std::memset(data + offset, 0, given);
    std::memcpy(data + offset, static_cast<const void*>(&point), kUgdsCpHeadBytes);
    for (uint32_t i = 0; i < (given - kUgdsCpHeadBytes) / 2 && point.name[i] != 0; ++i)
        std::memcpy(data + offset + kUgdsCpHeadBytes + 2 * i, &point.name[i], 2);
    const int result = blocks.BlockPut(data, true);
    if (result != 1)
        blocks.BlockRelease(data);
    return result;
}

int CP_GetShortInfo(UGDS& engine, UgdsManager::UgdsID_t id, UgdsCellPoint& out)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    uint32_t reference = 0;
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok())
            return 0;
        reference = entry.CellReference();
    }
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t size = blocks.BlockSize();
    const uint32_t block = reference / size;
    const uint32_t offset = reference % size;
    if (block == 0 || block >= blocks.TotalBlocks() || offset < 4 || offset + kUgdsCpHeadBytes > size)
        return 0;
    uint8_t* data = blocks.BlockGet(block);
    if (data == nullptr)
        return 0;
    out = UgdsCellPoint{};
    std::memcpy(static_cast<void*>(&out), data + offset, kUgdsCpHeadBytes);
    const uint32_t room = (size - offset - kUgdsCpHeadBytes) / 2;
    for (uint32_t i = 0; i < std::min(room, kUgdsCpNameUnits - 1); ++i) {
        std::memcpy(&out.name[i], data + offset + kUgdsCpHeadBytes + 2 * i, 2);
        if (out.name[i] == 0)
            break;
    }
    out.name[kUgdsCpNameUnits - 1] = 0;
    blocks.BlockRelease(data);
    return 1;
}

// Map search.

void UgdsCellSearch::Invalidate()
{
    // A running search goes on with the copies it reads; the next one starts afresh.
    ++generation;
    stale = true;
    // Points picked and not handed out yet: those of the cell being read stay, and the cells
    // after it are read as the grid is now, as they would be had they not been picked at the
    // start. The cell of a point is the candidate whose copied records hold it.
    UgdsGrid::RunningSearch& running = UgdsGrid::tRunningSearch;
    if (running.search == this)
        hit = running.hit;
    if (hit == hitEnd)
        return;
    auto holds = [this](uint32_t position, const UgdsCellPoint* p) {
        const uint32_t index = candidates[position];
        if (index >= cachedCells.size())
            return false;
        const CachedCell& c = cachedCells[index];
        if (c.generation + 1 != generation || c.count == 0 || c.first + c.count > points.size())
            return false;
        const auto at = static_cast<size_t>(reinterpret_cast<const uint8_t*>(p) - records.data());
        return points[c.first].offset <= at && at <= points[c.first + c.count - 1].offset;
    };
    auto cellOf = [&](const UgdsCellPoint* p) {
        uint32_t position = 0;
        while (position < next && !holds(position, p))
            ++position;
        return position;
    };
    if (hit == hitBase) {
        // None handed out yet: every picked cell is left to be read.
        const uint32_t position = cellOf(*hit);
        if (position == next)
            return;
        hitEnd = hit;
        next = position;
    } else {
        const uint32_t position = cellOf(hit[-1]);
        if (position == next)
            return;
        const UgdsCellPoint** end = hit;
        while (end != hitEnd && holds(position, *end))
            ++end;
        hitEnd = end;
        next = position + 1;
    }
    final = false;
    if (running.search == this) {
        running.hitEnd = hitEnd;
        running.final = false;
    }
}

UgdsCellSearch::~UgdsCellSearch()
{
    if (UgdsGrid::tRunningSearch.search == this)
        UgdsGrid::tRunningSearch = {};
    UgdsHeap::Free(candidates);
}

namespace {

constexpr uint32_t kFlagSearch = 8;
constexpr uint64_t kEvenBits = 0x5555555555555555ull;  // x in a key
constexpr uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;   // y >> 1

// The store's units of UgdsApi::LonToStoreUnits and LatToStoreUnits, worked out in place (a
// search converts four edges on every start) with the same factors and arithmetic. Degrees
// beyond the world are clamped and NaN gives unit 0 (the west and north edge), each bound by
// one compare the processor does without a branch (maxsd and minsd keep the second operand
// for NaN). Units stay below 2^31, so the signed conversion is exact.
constexpr double kLonUnitsPerDegree = UgdsApi::kLonUnitsPerDegree;
constexpr double kLatUnitsPerDegree = UgdsApi::kLatUnitsPerDegree;
static_assert(360.0 * kLonUnitsPerDegree < 2147483648.0 && 180.0 * kLatUnitsPerDegree < 2147483648.0);

inline uint32_t Lon(double degrees)
{
    double d = degrees > -180.0 ? degrees : -180.0;
    d = d < 180.0 ? d : 180.0;
    return static_cast<uint32_t>(static_cast<int32_t>((d + 180.0) * kLonUnitsPerDegree));
}

inline uint32_t Lat(double degrees)
{
    double d = degrees < 90.0 ? degrees : 90.0;
    d = d > -90.0 ? d : -90.0;
    return static_cast<uint32_t>(static_cast<int32_t>((90.0 - d) * kLatUnitsPerDegree));
}

// A rectangle's edges in units, as Lon and Lat give them, two at a time where the processor
// has the registers for it (maxpd and minpd keep their second operand for NaN too).
struct EdgeUnits {
    uint32_t west, north, east, south;
};

inline EdgeUnits UnitsOf(double west, double north, double east, double south)
{
#if defined(__SSE2__)
    __m128d lon = _mm_set_pd(east, west);
    lon = _mm_min_pd(_mm_max_pd(lon, _mm_set1_pd(-180.0)), _mm_set1_pd(180.0));
    lon = _mm_mul_pd(_mm_add_pd(lon, _mm_set1_pd(180.0)), _mm_set1_pd(kLonUnitsPerDegree));
    __m128d lat = _mm_set_pd(south, north);
    lat = _mm_max_pd(_mm_min_pd(lat, _mm_set1_pd(90.0)), _mm_set1_pd(-90.0));
    lat = _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(90.0), lat), _mm_set1_pd(kLatUnitsPerDegree));
    // (west, east) and (north, south) interleaved in the struct's order.
    EdgeUnits out;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&out), _mm_unpacklo_epi32(_mm_cvttpd_epi32(lon), _mm_cvttpd_epi32(lat)));
    return out;
#else
    return {Lon(west), Lat(north), Lon(east), Lat(south)};
#endif
}

void ReleaseBlock(UGDS& engine, UgdsCellSearch& s)
{
    if (s.block != nullptr)
        engine.Blocks().BlockRelease(s.block);
    s.block = nullptr;
    s.left = 0;
}

// Dense cells at a small scale answer with one cluster record.
bool Dense(const Cell& cell, uint32_t scale)
{
    if (scale == 0 || cell.level >= 31)
        return false;
    const uint64_t span = 1ull << (62 - 2 * cell.level);
    const uint64_t a = span / (static_cast<uint64_t>(scale) * scale) / 9;
    // The mean latitude units shifted by 18, as FartherThan does with the sum: 0 at the
    // equator, 4096 at the poles.
    const uint64_t yc = cell.ymin() / 2 + cell.ymax() / 2;
    const int64_t index = 4096 - static_cast<int64_t>(yc >> 18);
    const uint32_t c = Cosine(static_cast<uint32_t>(std::min<int64_t>(index < 0 ? -index : index, 4096)));
    const uint64_t m = 0xFFFFFFFFull / c;
    const uint64_t w = UgdsGeometry::ISqrt(UgdsGeometry::ISqrt(m * 65536) * 65536);
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * w / 65536;
    const uint64_t area = product > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(product);
    return area == 0 || static_cast<uint64_t>(cell.count) * 10000 / area > 300;
}

// The smallest key above `key` whose position lies in the box of keys with corners low and
// high (x and y >> 1 each between the corners'); 0 when there is none. `key` itself lies
// outside the box. Keys of one quadtree square are one run, so the cells between `key` and
// the answer hold no point of the box.
uint64_t NextKeyInBox(uint64_t key, uint64_t low, uint64_t high)
{
    uint64_t best = 0;
    // Bits where the key and both corners agree change nothing: the walk goes from one bit
    // where they differ to the next.
    for (uint64_t rest = ~0ull;;) {
        const uint64_t differ = ((key ^ low) | (key ^ high)) & rest;
        if (differ == 0)
            return best;
        const int bit = 63 - std::countl_zero(differ);
        const uint64_t m = 1ull << bit;
        rest = m - 1;
        // The lower bits of this bit's coordinate.
        const uint64_t below = ((bit & 1) ? kOddBits : kEvenBits) & (m - 1);
        const bool lowBit = (low & m) != 0, highBit = (high & m) != 0;
        // The key differs from both corners here: below the box (the box's corner is next) or
        // above it (what the lower halves left, if anything).
        if (lowBit == highBit)
            return lowBit ? low : best;
        if (lowBit) {
            // The corners are not ordered in this coordinate.
            return 0;
        }
        // The box spans this bit. A key in its lower half goes on there, the box's upper half
        // being the answer should nothing be found; a key in the upper half goes on in that.
        // Chosen without a branch: the key's bit is as good as random.
        const uint64_t raised = (low & ~below) | m;
        const bool keyBit = (key & m) != 0;
        best = keyBit ? best : raised;
        high = keyBit ? high : (high & ~m) | below;
        low = keyBit ? raised : low;
    }
}

// One address per thread.
const void* ThreadTag()
{
    static thread_local char tag;
    return &tag;
}

const UgdsCellPoint* PointAt(const uint8_t* data)
{
    return reinterpret_cast<const UgdsCellPoint*>(data);
}

// Copies every point of a cell out of its blocks. False (nothing kept) when a block cannot
// be read, a record is damaged, the chain is longer than the file or the copies would pass
// their bound: the search then reads the blocks themselves.
bool FillCell(UGDS& engine, UgdsCellSearch& s, uint32_t index, const Cell& cell)
{
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t size = blocks.BlockSize();
    const size_t points = s.points.size();
    const size_t bytes = s.records.size() > 0 ? s.records.size() - sizeof(UgdsCellPoint) : 0;
    auto undo = [&] {
        s.points.resize(points);
        s.positions.resize(2 * points);
        s.byLatitude.resize(points);
        s.records.resize(bytes);
        if (bytes > 0)
            s.records.resize(bytes + sizeof(UgdsCellPoint), 0);
        return false;
    };
    s.records.resize(bytes);
    const uint32_t xmin = cell.xmin(), xmax = cell.xmax(), ymin = cell.ymin(), ymax = cell.ymax();
    uint32_t blockCount = 0;
    for (uint32_t block = cell.block; block != 0;) {
        if (block >= blocks.TotalBlocks() || ++blockCount > blocks.TotalBlocks())
            return undo();
        uint8_t* data = blocks.BlockGet(block);
        if (data == nullptr)
            return undo();
        const uint32_t head = Get32(data);
        uint32_t offset = 4;
        bool ok = true;
        for (uint32_t i = 0; i < (head & 0xFFF); ++i) {
            const uint32_t record = SizeAt(data + offset, size - offset);
            // Its copy, latitude copy, positions, words in `scans` (and its place) and address.
            const size_t perPoint = sizeof(UgdsCellSearch::CachedPoint) + sizeof(UgdsCellSearch::LatitudePoint) +
                                    2 * sizeof(uint32_t) + 5 * sizeof(uint32_t) + sizeof(uint8_t) +
                                    sizeof(const UgdsCellPoint*);
            if (record == 0 || s.records.size() + record + (s.points.size() + 1) * perPoint > UgdsCellSearch::kCacheBytes) {
                ok = false;
                break;
            }
            const UgdsCellPoint* p = PointAt(data + offset);
            // The search leaves the edges that do not cut a cell untested.
            if (p->lon < xmin || p->lon > xmax || p->lat < ymin || p->lat > ymax) {
                ok = false;
                break;
            }
            const uint32_t storage = (p->flags & UgdsCpState::kStorageMask) >> UgdsCpState::kStorageShift;
            s.points.push_back({p->lon, p->lat, (VisibilityOf(*p) & 0xFFFF) | (1u << (16 + storage)),
                                static_cast<uint32_t>(s.records.size())});
            s.positions.push_back(p->lon);
            s.positions.push_back(p->lat);
            s.records.insert(s.records.end(), data + offset, data + offset + record);
            offset += record;
        }
        block = head >> 12;
        blocks.BlockRelease(data);
        if (!ok)
            return undo();
    }
    // Room for a whole record after the last one, for callers that copy a whole point.
    s.records.resize(s.records.size() + sizeof(UgdsCellPoint), 0);
    const uint32_t n = static_cast<uint32_t>(s.points.size() - points);
    for (uint32_t k = 0; k < n; ++k) {
        const UgdsCellSearch::CachedPoint& p = s.points[points + k];
        s.byLatitude.push_back({p.lat, p.lon, p.bits, k});
    }
    std::sort(s.byLatitude.begin() + static_cast<std::ptrdiff_t>(points), s.byLatitude.end(),
              [](const UgdsCellSearch::LatitudePoint& a, const UgdsCellSearch::LatitudePoint& b) {
                  return a.lat != b.lat ? a.lat < b.lat : a.index < b.index;
              });
    if (s.cachedCells.size() <= index)
        s.cachedCells.resize(static_cast<size_t>(index) + 1);
    const uint8_t* e = EntryOf(engine, index);
    UgdsCellSearch::CachedCell& c = s.cachedCells[index];
    c.generation = s.generation;
    c.key = cell.key;
    std::memcpy(&c.words, e + 8, sizeof c.words);
    c.first = static_cast<uint32_t>(points);
    c.count = n;
    c.bits = n > 0 ? s.points[points].bits : 0;
    for (uint32_t k = 1; k < n; ++k)
        if (s.points[points + k].bits != c.bits)
            c.bits = 0;
    // Bands of 2^shift latitude units: the cell is 2^(32 - level) high.
    c.sliceShift = cell.level <= 28 ? 28 - cell.level : 0;
    // Squares an eighth of its 2^(31 - level) units wide; the smallest cells have fewer.
    c.columnShift = static_cast<uint8_t>(cell.level <= 28 ? 28 - cell.level : 0);
    c.rowShift = static_cast<uint8_t>(cell.level <= 29 ? 29 - cell.level : 0);
    c.occupied = 0;
    for (uint32_t k = 0; k < n; ++k) {
        const UgdsCellSearch::CachedPoint& p = s.points[points + k];
        c.occupied |= 1ull << (8 * ((p.lat - ymin) >> c.rowShift) + ((p.lon - xmin) >> c.columnShift));
    }
    if (s.hits.size() < n)
        s.hits.resize(n);
    // The words after the last run, kept zero, let a scan read whole groups past a cell's end.
    s.scans.resize(s.scans.size() >= UgdsCellSearch::kScanSlack ? s.scans.size() - UgdsCellSearch::kScanSlack : 0);
    c.scan = static_cast<uint32_t>(s.scans.size());
    const UgdsCellSearch::LatitudePoint* const order = s.byLatitude.data() + points;
    uint32_t k = 0;
    for (uint32_t b = 0; b <= UgdsCellSearch::kSlices; ++b) {
        const uint64_t top = ymin + (static_cast<uint64_t>(b) << c.sliceShift);
        while (k < n && order[k].lat < top)
            ++k;
        s.scans.push_back(k);
    }
    for (k = 0; k < n; ++k)
        s.scans.push_back(order[k].lon);
    for (k = 0; k < n; ++k)
        s.scans.push_back(order[k].lat);
    for (k = 0; k < n; ++k)
        s.scans.push_back(s.points[points + k].lon);
    for (k = 0; k < n; ++k)
        s.scans.push_back(s.points[points + k].lat);
    for (k = 0; k < n; ++k)
        s.scans.push_back(s.points[points + k].offset);
    const size_t places = s.scans.size();
    s.scans.resize(places + (n + 3) / 4 + UgdsCellSearch::kScanSlack, 0);
    auto* const place = reinterpret_cast<uint8_t*>(s.scans.data() + places);
    for (k = 0; k < n; ++k)
        place[k] = static_cast<uint8_t>(order[k].index);
    return true;
}

// The copied points' addresses, in the order of `points`.
const UgdsCellPoint** Addresses(UgdsCellSearch& s)
{
    if (s.addresses.size() == s.points.size() && s.addressBase == s.records.data()) [[likely]]
        return s.addresses.data();
    if (s.addressBase != s.records.data() || s.addresses.size() > s.points.size()) {
        s.addresses.clear();
        s.addressBase = s.records.data();
    }
    for (size_t i = s.addresses.size(); i < s.points.size(); ++i)
        s.addresses.push_back(PointAt(s.addressBase + s.points[i].offset));
    return s.addresses.data();
}

// The cell's copies when they are the grid's; inline and with one branch, as every cell a
// search reaches asks.
[[gnu::always_inline]] inline const UgdsCellSearch::CachedCell* CachedOf(UGDS& engine, const UgdsCellSearch& s,
                                                                          uint32_t index, const Cell& cell)
{
    if (index >= s.cachedCells.size())
        return nullptr;
    const UgdsCellSearch::CachedCell& c = s.cachedCells[index];
    uint64_t words;
    std::memcpy(&words, EntryOf(engine, index) + 8, sizeof words);
    if (((c.generation ^ s.generation) | (c.key ^ cell.key) | (c.words ^ words)) != 0)
        return nullptr;
    return &c;
}

// Bit k set when position k lies in the box of corner (west, north) and spans (both
// inclusive); at most 64 positions, (lon, lat) pairs of words.
uint64_t Inside(const uint32_t* p, uint32_t n, uint32_t west, uint32_t lonSpan, uint32_t north, uint32_t latSpan)
{
    uint64_t pass = 0;
    uint32_t k = 0;
#if defined(__SSE2__)
    // Four at a time: unsigned a - w <= span as a signed comparison with the top bits flipped.
    const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i w = _mm_set1_epi32(static_cast<int>(west));
    const __m128i nn = _mm_set1_epi32(static_cast<int>(north));
    const __m128i lonLimit = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(lonSpan)), flip);
    const __m128i latLimit = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(latSpan)), flip);
    for (; k + 4 <= n; k += 4) {
        const __m128 a = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * k)));
        const __m128 b = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * k + 4)));
        const __m128i lon = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i lat = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i outLon = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(lon, w), flip), lonLimit);
        const __m128i outLat = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(lat, nn), flip), latLimit);
        const uint32_t out = static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(outLon, outLat))));
        pass |= static_cast<uint64_t>(~out & 0xF) << k;
    }
#endif
    for (; k < n; ++k)
        pass |= static_cast<uint64_t>((p[2 * k] - west <= lonSpan) & (p[2 * k + 1] - north <= latSpan)) << k;
    return pass;
}

// As Inside, over longitudes and latitudes in two arrays, reading whole groups: the words up
// to 7 past the last are read and their bits dropped.
uint64_t InsideApart(const uint32_t* lon, const uint32_t* lat, uint32_t n, uint32_t west, uint32_t lonSpan,
                     uint32_t north, uint32_t latSpan)
{
    const uint64_t keep = n >= 64 ? ~0ull : (1ull << n) - 1;
    uint64_t pass = 0;
#if defined(__SSE2__)
    const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i w = _mm_set1_epi32(static_cast<int>(west));
    const __m128i nn = _mm_set1_epi32(static_cast<int>(north));
    const __m128i lonLimit = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(lonSpan)), flip);
    const __m128i latLimit = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(latSpan)), flip);
    for (uint32_t k = 0; k < n; k += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lon + k));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lat + k));
        const __m128i outLon = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(x, w), flip), lonLimit);
        const __m128i outLat = _mm_cmpgt_epi32(_mm_xor_si128(_mm_sub_epi32(y, nn), flip), latLimit);
        const uint32_t out = static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(outLon, outLat))));
        pass |= static_cast<uint64_t>(~out & 0xF) << k;
    }
#else
    for (uint32_t k = 0; k < n; ++k)
        pass |= static_cast<uint64_t>((lon[k] - west <= lonSpan) & (lat[k] - north <= latSpan)) << k;
#endif
    return pass & keep;
}

#if defined(CVN_GRID_WIDE)
// Eight at a time where the processor has the wide registers: unsigned d <= span as
// max(d, span) == span.
[[gnu::target("avx2")]] uint64_t InsideApartWide(const uint32_t* lon, const uint32_t* lat, uint32_t n, uint32_t west,
                                                 uint32_t lonSpan, uint32_t north, uint32_t latSpan)
{
    const uint64_t keep = n >= 64 ? ~0ull : (1ull << n) - 1;
    const __m256i w = _mm256_set1_epi32(static_cast<int>(west));
    const __m256i nn = _mm256_set1_epi32(static_cast<int>(north));
    const __m256i lonLimit = _mm256_set1_epi32(static_cast<int>(lonSpan));
    const __m256i latLimit = _mm256_set1_epi32(static_cast<int>(latSpan));
    uint64_t pass = 0;
    for (uint32_t k = 0; k < n; k += 8) {
        const __m256i dx = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lon + k)), w);
        const __m256i dy = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lat + k)), nn);
        const __m256i in = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_max_epu32(dx, lonLimit), lonLimit),
                                            _mm256_cmpeq_epi32(_mm256_max_epu32(dy, latLimit), latLimit));
        pass |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(in)))) << k;
    }
    return pass & keep;
}

const bool kWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0;
}();
#endif

uint64_t InsideApartBest(const uint32_t* lon, const uint32_t* lat, uint32_t n, uint32_t west, uint32_t lonSpan,
                         uint32_t north, uint32_t latSpan)
{
#if defined(CVN_GRID_WIDE)
    if (kWide)
        return InsideApartWide(lon, lat, n, west, lonSpan, north, latSpan);
#endif
    return InsideApart(lon, lat, n, west, lonSpan, north, latSpan);
}

// A cell's rectangle, inclusive.
struct Bounds {
    uint32_t xmin, xmax, ymin, ymax;
};

// The common cut cell: at most 64 points that share their bits, which show, and no
// exclusion meets it. Its points in the slices of the band's top and bottom latitudes are
// tested a group at a time, and those that pass marked by their place in the cell, so that
// they come out in block order.
template <uint64_t (*Test)(const uint32_t*, const uint32_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)>
[[gnu::always_inline]] inline void PickCut(UgdsCellSearch& s, const UgdsCellSearch::CachedCell& cell, uint32_t ymin,
                                           uint32_t west, uint32_t eastIn, uint32_t north, uint32_t southIn, bool cutsLat)
{
    const uint32_t* const slices = s.scans.data() + cell.scan;
    const uint32_t* const lons = slices + UgdsCellSearch::kSlices + 1;
    const uint32_t* const lats = lons + cell.count;
    const uint32_t* const offsets = lats + 3 * cell.count;
    uint32_t from = 0, to = cell.count;
    if (cutsLat) {
        from = slices[std::min((north - ymin) >> cell.sliceShift, UgdsCellSearch::kSlices - 1)];
        to = slices[std::min((southIn - ymin) >> cell.sliceShift, UgdsCellSearch::kSlices - 1) + 1];
    }
    // A band under an eighth of the cell is tested in latitude order and its hits put back in
    // block order by their places; a wider one costs less as the whole cell in block order.
    const bool band = (to - from) * 8 < cell.count;
    const uint32_t* const lon = band ? lons + from : lats + cell.count;
    const uint32_t* const lat = band ? lats + from : lats + 2 * cell.count;
    const uint32_t n = band ? to - from : cell.count;
    uint64_t pass = Test(lon, lat, n, west, eastIn - west, north, southIn - north);
    if (band) {
        const uint8_t* const places = reinterpret_cast<const uint8_t*>(offsets + cell.count) + from;
        uint64_t picked = 0;
        for (; pass != 0; pass &= pass - 1)
            picked |= 1ull << places[static_cast<uint32_t>(std::countr_zero(pass))];
        pass = picked;
    }
    const uint8_t* const records = s.records.data();
    const UgdsCellPoint** out = s.hitEnd;
    for (; pass != 0; pass &= pass - 1)
        *out++ = PointAt(records + offsets[static_cast<uint32_t>(std::countr_zero(pass))]);
    s.hitEnd = out;
}

// PickCut on its own, for Pick to call without the setup of the other kinds of cell; eight
// points at a time where the processor can.
[[gnu::aligned(64), gnu::noinline, gnu::flatten]] void PickCutNarrow(UgdsCellSearch& s,
                                                                     const UgdsCellSearch::CachedCell& cell,
                                                                     uint32_t ymin, uint32_t west, uint32_t eastIn,
                                                                     uint32_t north, uint32_t southIn, bool cutsLat)
{
    PickCut<InsideApart>(s, cell, ymin, west, eastIn, north, southIn, cutsLat);
}

#if defined(CVN_GRID_WIDE)
[[gnu::aligned(64), gnu::noinline, gnu::flatten, gnu::target("avx2,bmi")]] void PickCutWide(
    UgdsCellSearch& s, const UgdsCellSearch::CachedCell& cell, uint32_t ymin, uint32_t west, uint32_t eastIn,
    uint32_t north, uint32_t southIn, bool cutsLat)
{
    PickCut<InsideApartWide>(s, cell, ymin, west, eastIn, north, southIn, cutsLat);
}
#endif

// The points of a copied cell that the search returns, in their order in the blocks, for a
// cell the rectangle meets where some of its points may be: (west, north) to (eastIn,
// southIn) is the stretch of the cell inside the rectangle, which cuts its longitudes or
// latitudes as the flags say. A cell inside the rectangle needs no position tests; where
// only a thin band of the cell's latitudes lies in it, the band is looked up by latitude.
// The search's hot functions begin on a cache line, so that their speed does not shift with
// the code linked before them.
[[gnu::aligned(64), gnu::noinline]] void PickPoints(UGDS& engine, UgdsCellSearch& s,
                                                   const UgdsCellSearch::CachedCell& cell, const Bounds& c,
                                                   uint32_t west, uint32_t eastIn, uint32_t north, uint32_t southIn,
                                                   bool cutsLon, bool cutsLat)
{
    const uint32_t mask = s.mask & 0xFFFF;
    const uint32_t mounted = (engine.MountedStorages() & 0xF) << 16;
    const UgdsCellSearch::CachedPoint* const first = s.points.data() + cell.first;
    const uint8_t* const records = s.records.data();
    const UgdsCellPoint** out = s.hitEnd;
    const uint32_t lonSpan = eastIn - west, latSpan = southIn - north;
    const uint32_t exWest = s.exWest, exEast = s.exEast, exNorth = s.exNorth, exSouth = s.exSouth;
    // Most searches exclude nothing: the cell's own test is then skipped.
    bool clear = true;
    if (exWest < exEast && exNorth < exSouth) [[unlikely]]
        clear = !(c.xmin < exEast && exWest <= c.xmax && c.ymin < exSouth && exNorth <= c.ymax);
    auto shown = [mask, mounted](uint32_t bits) { return (bits & mask) != 0 && (bits & mounted) != 0; };
    auto outsideExclusion = [&](uint32_t lon, uint32_t lat) {
        return clear || !(exWest <= lon && lon < exEast && exNorth <= lat && lat < exSouth);
    };
    if (!cutsLat && !cutsLon && clear && cell.bits != 0) {
        // Every point shows or none does: the cell's addresses are the answer, copied after
        // the hits of the cells before it.
        if (shown(cell.bits)) {
            const UgdsCellPoint** const addresses = Addresses(s) + cell.first;
            if (s.hit == s.hits.data() && s.hitEnd == s.hit) {
                s.hit = s.hitBase = addresses;
                s.hitEnd = addresses + cell.count;
            } else {
                s.hitEnd = std::copy_n(addresses, cell.count, s.hitEnd);
            }
        }
        return;
    }
    if (!cutsLat && !cutsLon && clear) {
        for (uint32_t k = 0; k < cell.count; ++k) {
            *out = PointAt(records + first[k].offset);
            out += shown(first[k].bits);
        }
    } else {
        // The addresses of the points whose bits are set, point base + k for bit k, in order,
        // from the records' offsets: no list of addresses to keep up to date.
        const uint32_t* const run = s.scans.data() + cell.scan;
        const uint32_t* const slices = run;
        const uint32_t* const lons = run + UgdsCellSearch::kSlices + 1;
        const uint32_t* const lats = lons + cell.count;
        const uint32_t* const offsets = lats + 3 * cell.count;
        auto putPicked = [&out, records, offsets](uint64_t bits, uint32_t base) {
            for (; bits != 0; bits &= bits - 1)
                *out++ = PointAt(records + offsets[base + static_cast<uint32_t>(std::countr_zero(bits))]);
        };
        const bool uniform = cell.bits != 0;
        if (uniform && !shown(cell.bits)) {
            s.hitEnd = out;
            return;
        }
        if (cell.count <= 64 && uniform && clear) {
            PickCut<InsideApartBest>(s, cell, c.ymin, west, eastIn, north, southIn, cutsLat);
            return;
        }
        // A band under half the cell's height may hold few of its points: they are found by
        // latitude and put back in block order.
        bool banded = false;
        if (cutsLat && (static_cast<uint64_t>(latSpan) + 1) * 2 < static_cast<uint64_t>(c.ymax - c.ymin) + 1) {
            const UgdsCellSearch::LatitudePoint* const order = s.byLatitude.data() + cell.first;
            const uint32_t slice = std::min((north - c.ymin) >> cell.sliceShift, UgdsCellSearch::kSlices - 1);
            // The first point at or south of the band's top, among the points of its slice.
            const UgdsCellSearch::LatitudePoint* lo = order + slices[slice];
            const UgdsCellSearch::LatitudePoint* const sliceEnd = order + slices[slice + 1];
            auto northOf = [](const UgdsCellSearch::LatitudePoint& p, uint32_t lat) { return p.lat < lat; };
            if (sliceEnd - lo > 8)
                lo = std::lower_bound(lo, sliceEnd, north, northOf);
            while (lo != sliceEnd && lo->lat < north)
                ++lo;
            // The band ends before the first point south of it; it is walked, not searched,
            // and only as far as a band that is worth its own loop may reach (under half).
            const UgdsCellSearch::LatitudePoint* const last = order + cell.count;
            const UgdsCellSearch::LatitudePoint* const reach =
                lo + std::min<std::ptrdiff_t>(last - lo, (cell.count + 1) / 2);
            if (cell.count <= 64) {
                // Walked and picked at once, one bit per point of the cell, so that the
                // picked ones come out in block order.
                uint64_t picked = 0;
                const UgdsCellSearch::LatitudePoint* p = lo;
                for (; p != reach && p->lat <= southIn; ++p) {
                    const bool in = (p->lon - west <= lonSpan) & (uniform || shown(p->bits)) &
                                    outsideExclusion(p->lon, p->lat);
                    picked |= static_cast<uint64_t>(in) << p->index;
                }
                if (static_cast<uint32_t>(p - lo) * 2 < cell.count) {
                    putPicked(picked, 0);
                    s.hitEnd = out;
                    return;
                }
            } else {
                const UgdsCellSearch::LatitudePoint* end = lo;
                while (end != reach && end->lat <= southIn)
                    ++end;
                if (static_cast<uint32_t>(end - lo) * 2 < cell.count) {
                    banded = true;
                    // One bit per point of the cell, so that the picked ones come out in order.
                    const size_t words = (static_cast<size_t>(cell.count) + 63) / 64;
                    if (s.picked.size() < words)
                        s.picked.resize(words);
                    uint64_t* const picked = s.picked.data();
                    std::fill_n(picked, words, 0);
                    for (const UgdsCellSearch::LatitudePoint* p = lo; p != end; ++p) {
                        const bool in = (p->lon - west <= lonSpan) & (uniform || shown(p->bits)) &
                                        outsideExclusion(p->lon, p->lat);
                        picked[p->index >> 6] |= static_cast<uint64_t>(in) << (p->index & 63);
                    }
                    for (size_t w = 0; w < words; ++w)
                        putPicked(picked[w], static_cast<uint32_t>(w * 64));
                }
            }
        }
        if (!banded) {
            // 64 points at a time: which of them pass, then their addresses in order. The
            // points lie in the cell, so the edges that do not cut it always pass.
            const uint32_t* const positions = s.positions.data() + 2 * static_cast<size_t>(cell.first);
            for (uint32_t base = 0; base < cell.count; base += 64) {
                const uint32_t n = std::min<uint32_t>(64, cell.count - base);
                const uint32_t* const p = positions + 2 * base;
                uint64_t pass = 0;
                if (uniform && clear) {
                    pass = Inside(p, n, west, lonSpan, north, latSpan);
                } else {
                    for (uint32_t k = 0; k < n; ++k) {
                        const uint32_t lon = p[2 * k], lat = p[2 * k + 1];
                        const bool in = lon - west <= lonSpan && lat - north <= latSpan && outsideExclusion(lon, lat) &&
                                        (uniform || shown(first[base + k].bits));
                        pass |= static_cast<uint64_t>(in) << k;
                    }
                }
                putPicked(pass, base);
            }
        }
    }
    s.hitEnd = out;
}

// Adds the points of a copied cell that the search returns to the hits, for the search's
// rectangle (west, north) to (east, south), edges exclusive on the east and south; the hits
// lie in `hits` with room for the cell's points. Its first tests are inline, as most cells a
// small rectangle meets hold none of its points.
[[gnu::always_inline]] inline void Pick(UGDS& engine, UgdsCellSearch& s, const UgdsCellSearch::CachedCell& cell,
                                        const Bounds& c, uint32_t w, uint32_t e, uint32_t n, uint32_t so)
{
    // Inclusive bounds; an empty range leaves nothing to pick.
    if (w >= e || n >= so)
        return;
    // Only the edges that cut the cell are tested: each axis is one unsigned comparison.
    const uint32_t west = std::max(w, c.xmin), eastIn = std::min(e - 1, c.xmax);
    const uint32_t north = std::max(n, c.ymin), southIn = std::min(so - 1, c.ymax);
    if (west > eastIn || north > southIn)
        return;
    const bool cutsLon = west > c.xmin || eastIn < c.xmax;
    const bool cutsLat = north > c.ymin || southIn < c.ymax;
    if (cutsLon || cutsLat) {
        // A rectangle that cuts the cell: the cell's squares that it meets may hold none of
        // its points.
        const uint32_t column = (west - c.xmin) >> cell.columnShift;
        const uint32_t columns = ((eastIn - c.xmin) >> cell.columnShift) - column;
        const uint32_t row = (north - c.ymin) >> cell.rowShift;
        const uint32_t rows = ((southIn - c.ymin) >> cell.rowShift) - row;
        const uint64_t met = (((0xFFull >> (7 - columns)) << column) * 0x0101010101010101ull) &
                             ((~0ull >> (56 - 8 * rows)) << (8 * row));
        if ((cell.occupied & met) == 0)
            return;
        // The common cut cell straight away (PickPoints would take it the same way).
        const uint32_t mounted = (engine.MountedStorages() & 0xF) << 16;
        if (cell.count <= 64 && (cell.bits & s.mask & 0xFFFF) != 0 && (cell.bits & mounted) != 0 &&
            !(s.exWest < s.exEast && s.exNorth < s.exSouth)) {
#if defined(CVN_GRID_WIDE)
            if (kWide) {
                PickCutWide(s, cell, c.ymin, west, eastIn, north, southIn, cutsLat);
                return;
            }
#endif
            PickCutNarrow(s, cell, c.ymin, west, eastIn, north, southIn, cutsLat);
            return;
        }
    }
    PickPoints(engine, s, cell, c, west, eastIn, north, southIn, cutsLon, cutsLat);
}

// The search's next point; the caller holds the engine lock and a search runs.
const UgdsCellPoint* NextPoint(UGDS& engine, UgdsCellSearch& s)
{
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t size = blocks.BlockSize();
    for (;;) {
        if (s.hit != s.hitEnd)
            return *s.hit++;
        while (s.block != nullptr && s.left > 0) {
            const uint8_t* at = s.block + s.offset;
            const uint32_t record = SizeAt(at, size - s.offset);
            if (record == 0) {
                ReleaseBlock(engine, s);
                engine.SetError(UGDS_ERR_INCONSISTENT, 0);
                return nullptr;
            }
            s.offset += record;
            --s.left;
            const UgdsCellPoint* p = PointAt(at);
            const uint32_t storage = (p->flags & UgdsCpState::kStorageMask) >> UgdsCpState::kStorageShift;
            if (!(engine.MountedStorages() & (1u << storage)))
                continue;
            const uint32_t bits = VisibilityOf(*p);
            if (!(bits & s.mask))
                continue;
            if ((bits & kPoiBit) && !UGDS_FileSelected(engine, p->flags >> 16))
                continue;
            if (s.exWest <= p->lon && p->lon < s.exEast && s.exNorth <= p->lat && p->lat < s.exSouth)
                continue;
            if (s.west <= p->lon && p->lon < s.east && s.north <= p->lat && p->lat < s.south)
                return p;
        }
        // The next block of the cell, else the next cell.
        uint32_t nextBlock = 0;
        if (s.block != nullptr) {
            nextBlock = Get32(s.block) >> 12;
            ReleaseBlock(engine, s);
        }
        if (nextBlock == 0) {
            for (;;) {
                if (s.next >= s.candidateCount)
                    return nullptr;
                s.cellIndex = s.candidates[s.next++];
                // The table decoded at the search's start holds while the grid is unchanged.
                Cell c;
                Bounds b;
                if (s.tableGeneration == s.generation && s.cellIndex < s.table.size()) {
                    const UgdsCellSearch::CellBox& t = s.table[s.cellIndex];
                    c.flags = t.flags;
                    if (!(c.flags & s.mask))
                        continue;
                    c.key = t.key;
                    c.count = t.count;
                    c.level = t.level;
                    c.block = Get32(EntryOf(engine, s.cellIndex) + 8) >> 12;
                    b = {t.xmin, t.xmax, t.ymin, t.ymax};
                } else {
                    c = CellAt(engine, s.cellIndex);
                    if (!(c.flags & s.mask))
                        continue;
                    b = {c.xmin(), c.xmax(), c.ymin(), c.ymax()};
                }
                if (s.scale != 0 && Dense(c, s.scale)) {
                    s.cluster.lon = b.xmin / 2 + b.xmax / 2;
                    s.cluster.lat = b.ymin / 2 + b.ymax / 2;
                    return &s.cluster;
                }
                const UgdsCellSearch::CachedCell* cached =
                    s.poiFiles ? nullptr : CachedOf(engine, s, s.cellIndex, c);
                if (cached == nullptr && !s.poiFiles && FillCell(engine, s, s.cellIndex, c))
                    cached = &s.cachedCells[s.cellIndex];
                if (cached != nullptr) {
                    // FillCell made room for every copied cell's points.
                    s.hit = s.hitEnd = s.hitBase = s.hits.data();
                    Pick(engine, s, *cached, b, s.west, s.east, s.north, s.south);
                    break;
                }
                nextBlock = c.block;
                s.chainBlocks = 0;
                break;
            }
            if (s.hit != s.hitEnd)
                return *s.hit++;
        }
        if (nextBlock == 0 || nextBlock >= blocks.TotalBlocks())
            continue;
        // A chain that comes back on itself would never end.
        if (++s.chainBlocks > blocks.TotalBlocks()) {
            engine.SetError(UGDS_ERR_INCONSISTENT, static_cast<int>(nextBlock));
            return nullptr;
        }
        s.block = blocks.BlockGet(nextBlock);
        if (s.block == nullptr)
            return nullptr;
        s.offset = 4;
        s.left = Get32(s.block) & 0xFFF;
    }
}

}  // namespace

namespace {

// Clears the error words unless they are clear already: each store is a full fence.
[[gnu::always_inline]] inline void SetOk(UGDS& engine)
{
    if (engine.LastError() != UGDS_OK || engine.LastErrorDetails() != 0)
        engine.SetError(UGDS_OK, 0);
}

// Takes the candidates at the start, in order, while the copies answer them: their points
// wait in the hits, and CP_GetNext hands them out without a call. It stops before a cell
// without copies, or one whose points would not fit, and after a cell whose addresses are
// the hits. The search's rectangle comes in registers.
[[gnu::always_inline]] inline void PickAhead(UGDS& engine, UgdsCellSearch& s, uint32_t w, uint32_t e, uint32_t n,
                                             uint32_t so)
{
    const UgdsCellPoint** const buffer = s.hits.data();
    const UgdsCellPoint** const bufferEnd = buffer + s.hits.size();
    s.hit = s.hitEnd = s.hitBase = buffer;
    const uint32_t* const candidates = s.candidates;
    for (uint32_t i = 0; i < s.candidateCount; ++i) {
        const uint32_t index = candidates[i];
        const UgdsCellSearch::CellBox& t = s.table[index];
        if (!(t.flags & s.mask)) {
            s.next = i + 1;
            continue;
        }
        Cell c;
        c.key = t.key;
        const UgdsCellSearch::CachedCell* cached = CachedOf(engine, s, index, c);
        if (cached == nullptr || bufferEnd - s.hitEnd < static_cast<std::ptrdiff_t>(cached->count))
            return;
        s.cellIndex = index;
        Pick(engine, s, *cached, {t.xmin, t.xmax, t.ymin, t.ymax}, w, e, n, so);
        s.next = i + 1;
        if (s.hit != buffer)
            break;
    }
    s.final = s.next == s.candidateCount;
}

// About four slices per cell, at most 4096.
void SliceKeys(UgdsCellSearch& s)
{
    s.keySlices.clear();
    const size_t n = s.keys.size();
    if (n == 0)
        return;
    size_t slices = 16;
    while (slices < 4 * n && slices < 4096)
        slices *= 2;
    s.keyBase = s.keys.front();
    const uint64_t range = s.keys.back() - s.keyBase;
    s.keyShift = 0;
    while ((range >> s.keyShift) >= slices)
        ++s.keyShift;
    const size_t used = static_cast<size_t>(range >> s.keyShift) + 1;
    s.keySlices.resize(used + 1);
    size_t i = 0;
    for (size_t b = 0; b <= used; ++b) {
        const uint64_t start = s.keyBase + (static_cast<uint64_t>(b) << s.keyShift);
        while (i < n && s.keys[i] < start)
            ++i;
        s.keySlices[b] = static_cast<uint32_t>(i);
    }
}

// A cell of level L spans 2^(31 - L) units of x and 2^(32 - L) of y: a square of the cover
// table is a cell of level kCoverLevel.
constexpr uint32_t kCoverXShift = 31 - UgdsCellSearch::kCoverLevel;
constexpr uint32_t kCoverYShift = 32 - UgdsCellSearch::kCoverLevel;

// The cells of level kCoverLevel or lower over the squares they hold (cells do not overlap).
void CoverSquares(UgdsCellSearch& s)
{
    constexpr uint32_t side = UgdsCellSearch::kCoverSide;
    s.cover.assign(side * side, -1);
    for (size_t i = 0; i < s.table.size(); ++i) {
        const UgdsCellSearch::CellBox& t = s.table[i];
        if (t.level > UgdsCellSearch::kCoverLevel)
            continue;
        for (uint32_t row = t.ymin >> kCoverYShift; row <= t.ymax >> kCoverYShift; ++row)
            for (uint32_t column = t.xmin >> kCoverXShift; column <= t.xmax >> kCoverXShift && column < side; ++column)
                s.cover[row * side + column] = static_cast<int32_t>(i);
    }
}

// The last cell whose key is at most the key, -1 when none.
int FindKey(const UgdsCellSearch& s, uint64_t key)
{
    const size_t n = s.keys.size();
    if (n == 0 || key < s.keyBase)
        return -1;
    const uint64_t slice = (key - s.keyBase) >> s.keyShift;
    if (slice + 1 >= s.keySlices.size())
        return static_cast<int>(n) - 1;
    // The keys before the slice are below the key, those after it above.
    const uint64_t* const keys = s.keys.data();
    const uint64_t* at = keys + s.keySlices[slice];
    const uint64_t* const end = keys + s.keySlices[slice + 1];
    if (end - at > 8)
        return static_cast<int>(std::upper_bound(at, end, key) - keys) - 1;
    while (at != end && *at <= key)
        ++at;
    return static_cast<int>(at - keys) - 1;
}

// The cell holding the point, through the cover table where one cell holds its whole square,
// else as FindKey finds it for the point's key: the last cell whose key is at most it, -1
// when none. Both give the same cell where one holds the point.
inline int CellAtPoint(const UgdsCellSearch& s, uint32_t x, uint32_t y)
{
    const uint32_t row = y >> kCoverYShift, column = x >> kCoverXShift;
    const int covering = column < UgdsCellSearch::kCoverSide ? s.cover[row * UgdsCellSearch::kCoverSide + column] : -1;
    return covering >= 0 ? covering : FindKey(s, Key(x, y));
}

}  // namespace

[[gnu::aligned(64)]] int CP_BeginSearch(UGDS& engine, double west, double north, double east, double south, double exWest,
                   double exNorth, double exEast, double exSouth, double scale, uint32_t mask)
{
    // The edges in units before the lock: they read nothing shared, and the call below then
    // keeps a few words, not nine doubles.
    const EdgeUnits r = UnitsOf(west, north, east, south), x = UnitsOf(exWest, exNorth, exEast, exSouth);
    const uint32_t w = r.west, e = r.east, n = r.north, so = r.south;
    const uint32_t exW = x.west, exE = x.east, exN = x.north, exS = x.south;
    const uint32_t units = scale > 0 && scale < 4294967295.0 ? static_cast<uint32_t>(scale) : 0;
    // Taken once: kept as the search's own hold, left on a failure.
    cvnOS_EnterCS(&engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        cvnOS_LeaveCS(&engine.Lock());
        return 0;
    }
    if (engine.Flags() & kFlagSearch)
        CP_EndSearch(engine);
    UgdsCellSearch& s = engine.CellSearch();
    s.west = w;
    s.east = e;
    s.north = n;
    s.south = so;
    s.exWest = exW;
    s.exEast = exE;
    s.exNorth = exN;
    s.exSouth = exS;
    s.scale = units;
    s.mask = mask != 0 ? mask : engine.KindsMask();

    const uint32_t limit = Capacity(engine);
    const uint32_t capacity = std::max<uint32_t>(limit, 1);
    if (s.candidateCapacity < capacity) {
        auto* grown = static_cast<uint32_t*>(UgdsHeap::Alloc(4 * static_cast<size_t>(capacity)));
        if (grown == nullptr) {
            engine.SetError(UGDS_ERR_MEMORY, 0);
            cvnOS_LeaveCS(&engine.Lock());
            return 0;
        }
        UgdsHeap::Free(s.candidates);
        s.candidates = grown;
        s.candidateCapacity = capacity;
    }
    if (s.stale) {
        s.points.clear();
        s.byLatitude.clear();
        s.records.clear();
        s.scans.clear();
        s.positions.clear();
        s.addresses.clear();
        s.stale = false;
        // Copies made since the change, by the search that was running then, lay in what was
        // just dropped: none holds.
        ++s.generation;
    }
    const uint32_t cells = std::min(HeaderWord<kAddCellCount>(engine), limit);  // CellCount, in place
    if (s.tableGeneration != s.generation || s.table.size() != cells) {
        s.table.clear();
        s.keys.clear();
        for (uint32_t i = 0; i < cells; ++i) {
            const Cell c = CellAt(engine, i);
            s.table.push_back({c.key, c.keyEnd(), c.xmin(), c.xmax(), c.ymin(), c.ymax(), c.count, c.flags, c.level});
            s.keys.push_back(c.key);
        }
        SliceKeys(s);
        CoverSquares(s);
        s.tableGeneration = s.generation;
    }
    auto find = [&](uint64_t key) { return FindKey(s, key); };
    // Counted here and stored once: a store through `candidates` could change any word.
    uint32_t total = 0, count = 0;
    bool poiFiles = false;
    uint32_t* const candidates = s.candidates;
    // The cell of the north-west corner; most searches find it in the cover table, making no key.
    const int first = std::max(CellAtPoint(s, w, n), 0);
    // Over a proper rectangle the walk jumps the runs of cells that lie outside it.
    const bool proper = w < e && n < so;
    // An empty exclusion holds no cell.
    const bool excluding = exW < exE && exN < exS;
    auto take = [&](uint32_t index) __attribute__((always_inline)) {
        const UgdsCellSearch::CellBox& c = s.table[index];
        const bool excluded =
            excluding && !(c.xmin < exW || c.ymin < exN || exE <= c.xmax || exS <= c.ymax);
        if (c.count != 0 && !excluded) {
            candidates[count++] = index;
            total += c.count;
            poiFiles |= (c.flags & kPoiBit) != 0;
        }
    };
    // Cells do not overlap: cells that together hold the whole rectangle are the only ones that
    // meet it. Most small rectangles lie in the cell of their north-west corner, or reach over
    // one of its sides into one more cell, or over its corner into three.
    bool walk = true;
    if (proper && !s.keys.empty()) {
        const UgdsCellSearch::CellBox& c = s.table[static_cast<size_t>(first)];
        const uint32_t eastIn = e - 1, southIn = so - 1;
        if (c.xmin <= w && eastIn <= c.xmax && c.ymin <= n && southIn <= c.ymax) {
            take(static_cast<uint32_t>(first));
            walk = false;
        } else if (c.xmin <= w && w <= c.xmax && c.ymin <= n && n <= c.ymax &&
                   (eastIn <= c.xmax || southIn <= c.ymax)) {
            // Over the east side, or over the south one; the unit beyond it fits its word.
            const bool overEast = southIn <= c.ymax;
            const uint32_t x = overEast ? c.xmax + 1 : w, y = overEast ? n : c.ymax + 1;
            const int other = CellAtPoint(s, x, y);
            if (other > first) {
                const UgdsCellSearch::CellBox& d = s.table[static_cast<size_t>(other)];
                if (d.xmin <= x && eastIn <= d.xmax && d.ymin <= y && southIn <= d.ymax) {
                    take(static_cast<uint32_t>(first));
                    take(static_cast<uint32_t>(other));
                    walk = false;
                }
            }
        } else if (c.xmin <= w && w <= c.xmax && c.ymin <= n && n <= c.ymax) {
            // Over its south-east corner: the cells east, south and south-east of it, where
            // each holds its share of the rectangle. Keys grow with each coordinate, so the
            // south-east cell comes after the other two, or is the one of them that reaches
            // round the corner (never both: that cell would hold the first one's corner too).
            const uint32_t x = c.xmax + 1, y = c.ymax + 1;
            const int east = CellAtPoint(s, x, n), south = CellAtPoint(s, w, y), corner = CellAtPoint(s, x, y);
            const int before = std::min(east, south), after = std::max(east, south);
            if (before > first && corner >= after) {
                const UgdsCellSearch::CellBox& d = s.table[static_cast<size_t>(east)];
                const UgdsCellSearch::CellBox& f = s.table[static_cast<size_t>(south)];
                const UgdsCellSearch::CellBox& g = s.table[static_cast<size_t>(corner)];
                if (d.xmin <= x && eastIn <= d.xmax && d.ymin <= n && c.ymax <= d.ymax && f.xmin <= w &&
                    c.xmax <= f.xmax && f.ymin <= y && southIn <= f.ymax && g.xmin <= x && eastIn <= g.xmax &&
                    g.ymin <= y && southIn <= g.ymax) {
                    take(static_cast<uint32_t>(first));
                    take(static_cast<uint32_t>(before));
                    take(static_cast<uint32_t>(after));
                    if (corner != after)
                        take(static_cast<uint32_t>(corner));
                    walk = false;
                }
            }
        }
    }
    if (walk && !s.keys.empty()) {
        const uint64_t low = Key(w, n);
        // Keys grow with each coordinate: over a proper rectangle no cell past its greatest key
        // meets it, and the walk ends there.
        const uint64_t high = proper ? Key(e - 1, so - 1) : 0;
        const int last = proper ? static_cast<int>(s.keys.size()) - 1 : find(Key(e, so));
        const uint64_t* const keys = s.keys.data();
        for (int i = first; i <= last;) {
            const UgdsCellSearch::CellBox& c = s.table[static_cast<size_t>(i)];
            if (proper && c.key > high)
                break;
            // Cell maxima are inclusive, the search's east and south edges exclusive.
            const bool meets = c.xmin < e && c.ymin < so && w <= c.xmax && n <= c.ymax;
            if (!meets && proper) {
                const uint64_t next = NextKeyInBox(c.keyEnd, low, high);
                if (next == 0)
                    break;
                // On to the last cell whose key is at most `next`, past this one: most often a
                // few keys on, so looked for in steps that double, then halved.
                int from = i + 1, to = from + 1;
                if (from <= last && keys[from] <= next) {
                    for (int step = 1; to <= last && keys[to] <= next; step *= 2) {
                        from = to;
                        to = from + 2 * step;
                    }
                    to = std::min(to, last + 1);
                    from = static_cast<int>(std::upper_bound(keys + from + 1, keys + to, next) - keys) - 1;
                }
                i = from;
                continue;
            }
            ++i;
            if (meets)
                take(static_cast<uint32_t>(i - 1));
        }
    }
    s.candidateCount = count;
    s.poiFiles = poiFiles && (s.mask & kPoiBit) != 0;
    s.next = 0;
    s.block = nullptr;
    s.left = 0;
    s.hit = s.hitEnd = nullptr;
    s.final = units == 0 && count == 0;
    // The cluster record's name stays empty: only its head is ever written. Only a search at
    // a scale hands it out.
    if (units != 0) {
        s.cluster.lon = s.cluster.lat = 0;
        s.cluster.id = kClusterId;
        s.cluster.flags = 0;
        s.cluster.symbol = engine.ClusterSymbol();
        s.cluster.spare = 0;
        s.cluster.name[0] = 0;
    }
    if (units == 0 && count != 0 && !s.poiFiles) {
        // Room for every candidate's points, as far as the copies answer them.
        if (s.hits.size() < total && s.hits.size() < s.points.size())
            s.hits.resize(std::min<size_t>(total, s.points.size()));
        PickAhead(engine, s, w, e, n, so);
    }
    engine.SetSearchRunning(true);
    SetOk(engine);
    s.owner.store(ThreadTag(), std::memory_order_relaxed);
    // A search this thread runs on another engine takes its place in its hits back.
    UgdsGrid::RunningSearch& running = UgdsGrid::tRunningSearch;
    if (running.search != nullptr)
        running.search->hit = running.hit;
    running = {&engine, s.hit, s.hitEnd, &s, s.final};
    return static_cast<int>(total);
}

namespace UgdsGrid {
thread_local constinit RunningSearch tRunningSearch;
}

[[gnu::aligned(64)]] const UgdsCellPoint* UgdsGrid::GetNextPoint(UGDS& engine)
{
    UgdsCellSearch& s = engine.CellSearch();
    // The thread of the running search holds the lock already; another one waits for it.
    if (s.owner.load(std::memory_order_relaxed) == ThreadTag() && (engine.Flags() & kFlagSearch)) {
        UgdsGrid::RunningSearch& running = UgdsGrid::tRunningSearch;
        const bool mine = running.search == &s;
        if (mine)
            s.hit = running.hit;
        const UgdsCellPoint* p = nullptr;
        if (s.hit != s.hitEnd)
            p = *s.hit++;
        else if (s.next < s.candidateCount || s.block != nullptr)
            p = NextPoint(engine, s);
        if (mine) {
            running.hit = s.hit;
            running.hitEnd = s.hitEnd;
            running.final = s.final;
        }
        return p;
    }
    UgdsLock lock(engine.Lock());
    if (!(engine.Flags() & kFlagSearch)) {
        engine.SetError(UGDS_ERR_NO_SEARCH, 0);
        return nullptr;
    }
    return NextPoint(engine, s);
}

[[gnu::aligned(64)]] void CP_EndSearch(UGDS& engine)
{
    UgdsCellSearch& s = engine.CellSearch();
    auto end = [&] {
        ReleaseBlock(engine, s);
        s.hit = s.hitEnd = nullptr;
        s.final = false;
        s.owner.store(nullptr, std::memory_order_relaxed);
        if (UgdsGrid::tRunningSearch.search == &s)
            UgdsGrid::tRunningSearch = {};
        engine.SetSearchRunning(false);
        SetOk(engine);
        cvnOS_LeaveCS(&engine.Lock());
    };
    // The search's own thread holds the lock already; any other waits for it.
    if (s.owner.load(std::memory_order_relaxed) == ThreadTag() && engine.Initialised() &&
        (engine.Flags() & kFlagSearch)) {
        end();
        return;
    }
    UgdsLock lock(engine.Lock());
    if (engine.Initialised() && (engine.Flags() & kFlagSearch))
        end();
}

uint64_t UgdsGrid::PositionsInside(const uint32_t* lon, const uint32_t* lat, uint32_t n, uint32_t west,
                                   uint32_t lonSpan, uint32_t north, uint32_t latSpan, bool wide)
{
    return wide ? InsideApartBest(lon, lat, n, west, lonSpan, north, latSpan)
                : InsideApart(lon, lat, n, west, lonSpan, north, latSpan);
}

namespace UgdsGeometry {

int BoxesOverlap(const uint32_t aMin[2], const uint32_t aMax[2], const uint32_t bMin[2], const uint32_t bMax[2])
{
    if (aMin[1] >= bMax[1] || bMin[1] >= aMax[1])
        return 0;
    if (bMin[0] >= bMax[0])
        return aMin[0] < bMax[0] || bMin[0] < aMax[0] ? 1 : 0;
    return aMin[0] < bMax[0] && bMin[0] < aMax[0] ? 1 : 0;
}

int FartherThan(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, double metres)
{
    const uint64_t dy = (y1 > y2 ? y1 - y2 : y2 - y1) / 2;
    uint64_t dx = x1 > x2 ? x1 - x2 : x2 - x1;
    if (dx > 0x3FFFFFFF)
        dx = 0x7FFFFFFF - dx;
    const int64_t index = 4096 - static_cast<int64_t>((static_cast<uint64_t>(y1) + y2) >> 19);
    dx = dx * Cosine(static_cast<uint32_t>(std::min<int64_t>(index < 0 ? -index : index, 4096))) / 65536;
    const double limit = metres * 53.6827965512759;
    const uint64_t bound = static_cast<uint64_t>(limit * limit);
    return dx * dx + dy * dy <= bound ? 0 : 1;
}

uint64_t ISqrt(uint64_t value)
{
    uint64_t r = std::min<uint64_t>(static_cast<uint64_t>(std::sqrt(static_cast<double>(value))), 0xFFFFFFFFull);
    while (r > 0 && r * r > value)
        --r;
    while ((r + 1) * (r + 1) <= value && r < 0xFFFFFFFFull)
        ++r;
    // Nearest: r + 1 when value - r² exceeds r (the midpoint is r² + r + 1/4).
    return value - r * r > r ? r + 1 : r;
}

}  // namespace UgdsGeometry
