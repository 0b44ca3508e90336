#include "UgdsKmlShapes.h"

#include "CTrackPointFilter.h"
#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsCategories.h"
#include "UgdsCellGrid.h"
#include "UgdsDataFiles.h"
#include "UgdsNumber.h"
#include "UgdsPointKinds.h"
#include "UgdsSessionScope.h"
#include "UgdsTrace.h"
#include "XmlFileReader.h"
#include "XmlText.h"
#include "cvnHost.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using UgdsManager::UgdsID_t;
using namespace UgdsKmlShapes;

struct UgdsKmlState {
    std::bitset<4096> selection;
    double params[5] = {};
    bool started = false;
    // The running search.
    bool running = false;
    UGDS_Object_e kind = UGDS_Object_e::Polyline;
    uint32_t winMin[2] = {}, winMax[2] = {};
    float threshold = 0;
    uint32_t next = 1;  // identifier number to look at
    UgdsID_t current = 0;
    uint8_t* header = nullptr;
    uint32_t piece = 0, pieceEnd = 0, levelPieces = 0;
    uint8_t* block = nullptr;
};

namespace {

constexpr int kShapeNames = 27, kShapeCategories = 28;
constexpr uint32_t kPolygonCount = 248, kPolylineCount = 252;
constexpr double kSizeFactor = 214.7311862051036;

UgdsKmlState& State(UGDS& engine)
{
    std::shared_ptr<UgdsKmlState>& slot = engine.KmlState();
    if (!slot)
        slot = std::make_shared<UgdsKmlState>();
    return *slot;
}

void Add(UGDS& engine, uint32_t word, int delta)
{
    engine.SetAddU32(word, engine.AddU32(word) + static_cast<uint32_t>(delta));
}

struct Box {
    uint32_t v[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0};
    void Extend(const uint32_t* p)
    {
        v[0] = std::min(v[0], p[0]);
        v[1] = std::min(v[1], p[1]);
        v[2] = std::max(v[2], p[0]);
        v[3] = std::max(v[3], p[1]);
    }
};

// A new one-block chain; 0 when the store is full or its number does not fit a piece box.
uint32_t NewBlock(UgdsBlockFile& blocks)
{
    const int32_t number = blocks.FragmentedDataWrite(0, blocks.BlockSize(), UgdsFormat::kBatEnd);
    if (number <= 0)
        return 0;
    if (static_cast<uint32_t>(number) > kMaxBlock) {
        blocks.ChainFree(static_cast<uint32_t>(number));
        return 0;
    }
    return static_cast<uint32_t>(number);
}

// Pieces of a polyline level: every piece but the first starts with the last point before it.
uint32_t PolylinePieces(uint32_t count, uint32_t perPiece)
{
    return count < 2 ? 0 : (count - 1 + perPiece - 2) / (perPiece - 1);
}

// Writes one level as pieces starting at piece record first; false on a block failure.
bool KMAPI_WriteLevel(UGDS& engine, uint8_t* header, uint32_t level, uint32_t first, uint32_t step, const uint32_t* points,
                uint32_t count)
{
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t perPiece = blocks.BlockSize() / 8;
    uint8_t* entry = header + kLevelTable + 4 * level;
    entry[0] = static_cast<uint8_t>(first);
    entry[1] = 0;
    entry[2] = static_cast<uint8_t>(step);
    entry[3] = 0;
    for (uint32_t start = 0; start + 1 < count; start += perPiece - 1) {
        const uint32_t n = std::min(perPiece, count - start);
        const uint32_t number = NewBlock(blocks);
        if (number == 0)
            return false;
        uint8_t* block = blocks.BlockGet(number);
        if (block == nullptr)
            return false;
        std::memset(block, 0, blocks.BlockSize());
        Box box;
        for (uint32_t i = 0; i < n; ++i)
            box.Extend(points + 2 * (start + i));
        std::memcpy(block, points + 2 * start, 8 * static_cast<size_t>(n));
        if (blocks.BlockPut(block, true) != 1)
            return false;
        KMAPI_PackPieceBox(box.v, number, n);
        std::memcpy(header + kPieceTable + kPieceBytes * (first + entry[1]), box.v, 16);
        ++entry[1];
    }
    return true;
}

// Thins the list in place (first point, the turns, the last point); copies the rest unthinned
// once limit points are kept. The new count.
uint32_t Thin(std::vector<uint32_t>& p, float metres, uint32_t limit)
{
    const uint32_t n = static_cast<uint32_t>(p.size() / 2);
    if (n <= 2)
        return n;
    cvnCPointThinner filter;
    filter.Init(3, metres);
    filter.SetAnchor({p[0], p[1]}, 0);
    uint32_t out = 1;
    auto keep = [&](uint32_t i) {
        p[2 * out] = p[2 * i];
        p[2 * out + 1] = p[2 * i + 1];
        ++out;
    };
    for (uint32_t j = 1; j < n; ++j) {
        cvnCPointThinner::Point at{p[2 * j], p[2 * j + 1]};
        int index = static_cast<int>(j);
        if (j + 1 < n && filter.Feed(at, &index) && index > 0 && static_cast<uint32_t>(index) < j)
            keep(static_cast<uint32_t>(index));
        if (j + 1 == n) {
            keep(j);
        } else if (out >= limit) {
            std::copy(p.begin() + 2 * (j + 1), p.end(), p.begin() + 2 * out);
            out += n - j - 1;
            break;
        }
    }
    p.resize(2 * static_cast<size_t>(out));
    return out;
}

bool Register(UGDS& engine, const KmlShapeHeader& h, UgdsID_t id, UGDS_Object_e kind)
{
    UgdsStrips& strips = engine.Strips();
    if (h.category != 0 && CAT_UpdateCounts(engine, h.category, 0, 1, true) != 1)
        return false;
    if (strips.TM1_Add(kShapeCategories, h.category, id) >= 0)
        Add(engine, UgdsPointWords::kCategoryMembers, 1);
    if (strips.TM3_Add(kShapeNames, h.name, id) > 0)
        Add(engine, UgdsPointWords::kCustomPoiNames, 1);
    Add(engine, kind == UGDS_Object_e::Polygon ? kPolygonCount : kPolylineCount, 1);
    return true;
}

// The identifier, its cleared entry and a zeroed header block; null on failure.
uint8_t* Begin(UGDS& engine, UGDS_Object_e kind, UgdsID_t& id, uint32_t& headerBlock, const char* lostLine)
{
    id = engine.IDTEntryCreate(kind);
    if (id == 0) {
        engine.SetError(UGDS_ERR_NO_ID, 0);
        return nullptr;
    }
    CSmart_IDT_Entry entry(engine, id);
    if (!entry.Ok()) {
        UGDS_Trace(lostLine);
        return nullptr;
    }
    std::memset(entry.Data(), 0, entry.Size());
    UgdsBlockFile& blocks = engine.Blocks();
    headerBlock = NewBlock(blocks);
    uint8_t* header = headerBlock == 0 ? nullptr : blocks.BlockGet(headerBlock);
    if (header == nullptr)
        return nullptr;
    std::memset(header, 0, blocks.BlockSize());
    entry.SetWord(4, headerBlock);
    entry.MarkChanged();
    return header;
}

}  // namespace

namespace UgdsKmlShapes {

void KMAPI_PackPieceBox(uint32_t box[4], uint32_t block, uint32_t count)
{
    // Field masks and steps of the four words, and the bits each carries.
    const uint32_t bits[4] = {(block >> 7) & 0x7F, ((block >> 14) & 0x3F) << 2 | ((count >> 8) & 3), block & 0x7F,
                              count & 0xFF};
    const uint32_t masks[4] = {0x7F, 0xFF, 0x7F, 0xFF};
    for (int i = 0; i < 4; ++i) {
        const uint32_t step = masks[i] + 1;
        const uint32_t packed = (box[i] & ~masks[i]) | bits[i];
        if (i < 2 && packed > box[i] && packed >= step)
            box[i] = packed - step;
        else if (i >= 2 && packed < box[i] && packed <= 0xFFFFFFFFu - step)
            box[i] = packed + step;
        else
            box[i] = packed;
    }
}

void UnpackPieceBox(const uint32_t box[4], uint32_t& block, uint32_t& count)
{
    block = (box[2] & 0x7F) | (box[0] & 0x7F) << 7 | ((box[1] >> 2) & 0x3F) << 14;
    count = (box[3] & 0xFF) | (box[1] & 3) << 8;
}

}  // namespace UgdsKmlShapes

int KMAP_AddPolyline1(UGDS& engine, KmlShapeHeader& h, const uint32_t* points, uint32_t count)
{
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t perPiece = blocks.BlockSize() / 8;
    const uint32_t room = MaxPieces(blocks.BlockSize());
    const uint32_t stored = count < 2 ? 0 : count;
    // The header's u16 count and its piece records bound the shape; refused before anything
    // is allocated, so the file's other objects go on.
    if (stored > 0xFFFF || PolylinePieces(stored, perPiece) > room) {
        engine.SetError(UGDS_ERR_XML, 0);
        return 0;
    }
    UgdsID_t id = 0;
    uint32_t headerBlock = 0;
    uint8_t* header =
        Begin(engine, UGDS_Object_e::Polyline, id, headerBlock, "KMAP_AddPolyline1: We can't be here anyway!");
    if (header == nullptr)
        return 0;
    Box all;
    uint32_t levels = 0;
    bool ok = true;
    if (stored > 0) {
        ok = KMAPI_WriteLevel(engine, header, 0, 0, 0, points, stored);
        for (uint32_t i = 0; i < stored; ++i)
            all.Extend(points + 2 * i);
        levels = 1;
    }
    uint32_t used = stored > 0 ? header[kLevelTable + 1] : 0;
    std::vector<uint32_t> list;
    if (ok && used > 1)
        list.assign(points, points + 2 * static_cast<size_t>(stored));
    for (uint32_t k = 0; ok && k < 6 && levels > 0 && levels < kMaxLevels; ++k) {
        const uint8_t* last = header + kLevelTable + 4 * (levels - 1);
        if (last[1] < 2)
            break;
        const uint32_t limit = (perPiece - 1) * (last[1] / 2u) + 1;
        const uint32_t kept = Thin(list, kSteps[k], limit);
        if (kept > limit || kept < 2)
            continue;
        const uint32_t pieces = PolylinePieces(kept, perPiece);
        if (used + pieces > room)
            continue;  // no room left for this level: a thinner step may still fit
        ok = KMAPI_WriteLevel(engine, header, levels, last[0] + last[1], k, list.data(), kept);
        used += pieces;
        ++levels;
    }
    if (!ok) {
        blocks.BlockRelease(header);
        return 0;
    }
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok()) {
            blocks.BlockRelease(header);
            return 0;
        }
        if (levels > 0) {
            for (int i = 0; i < 4; ++i)
                entry.SetWord(static_cast<uint32_t>(i), all.v[i]);
            entry.SetWord(5, h.textWord >> 20);
            h.points = static_cast<uint16_t>(stored);
            h.levels = static_cast<uint8_t>(levels);
        }
        entry.MarkChanged();
    }
    std::memcpy(header, &h, sizeof h);
    if (blocks.BlockPut(header, true) != 1)
        return 0;
    if (!Register(engine, h, id, UGDS_Object_e::Polyline))
        return 0;
    return 1;
}

// Polygons.

namespace {

struct FlaggedPoint {
    double x = 0, y = 0;  // store units
    bool outline = true;  // the edge from this point to the next is the polygon's own
};
using Ring = std::vector<FlaggedPoint>;

// Sutherland-Hodgman against one half-plane; a point on the cut belongs to the upper side.
Ring KMAPI_ClipPolygon(const Ring& in, bool alongX, double cut, bool upper)
{
    Ring out;
    const size_t n = in.size();
    if (n == 0)
        return out;
    auto inside = [&](const FlaggedPoint& p) {
        const double v = alongX ? p.x : p.y;
        return upper ? v >= cut : v < cut;
    };
    auto cross = [&](const FlaggedPoint& a, const FlaggedPoint& b, bool flag) {
        const double av = alongX ? a.x : a.y, bv = alongX ? b.x : b.y;
        const double t = bv == av ? 0 : (cut - av) / (bv - av);
        FlaggedPoint p;
        p.x = alongX ? cut : a.x + t * (b.x - a.x);
        p.y = alongX ? a.y + t * (b.y - a.y) : cut;
        p.outline = flag;
        return p;
    };
    for (size_t i = 0; i < n && out.size() < 4 * n; ++i) {
        const FlaggedPoint& s = in[(i + n - 1) % n];
        const FlaggedPoint& e = in[i];
        const bool si = inside(s), ei = inside(e);
        if (si && ei) {
            out.push_back(e);
        } else if (si) {
            out.push_back(cross(s, e, false));  // the next edge runs along the cut
        } else if (ei) {
            out.push_back(cross(s, e, s.outline));
            out.push_back(e);
        }
    }
    return out;
}

// Cuts the ring into parts of at most limit points; false when it would take more than
// maxParts parts or cannot be cut further (all points on one spot).
bool KMAPI_SplitPolygon(const Ring& ring, uint32_t limit, uint32_t maxParts, std::vector<Ring>& parts)
{
    std::vector<Ring> work{ring};
    while (!work.empty()) {
        Ring polygon = std::move(work.back());
        work.pop_back();
        if (polygon.size() <= limit) {
            parts.push_back(std::move(polygon));
            if (parts.size() > maxParts)
                return false;
            continue;
        }
        double minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
        for (const FlaggedPoint& p : polygon) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // Spans compared in degrees: a latitude unit is half a longitude unit.
        const bool alongX = (maxX - minX) >= (maxY - minY) / 2;
        const double cut = alongX ? std::floor((minX + maxX) / 2) : std::floor((minY + maxY) / 2);
        if ((alongX ? maxX - minX : maxY - minY) < 2)
            return false;
        for (bool upper : {false, true}) {
            Ring half = KMAPI_ClipPolygon(polygon, alongX, cut, upper);
            if (half.size() >= 3)
                work.push_back(std::move(half));
        }
    }
    return true;
}

// Level pieces of a polygon's point list, before anything is written: one plain piece, or the
// cut parts with their outline flags. False when they do not fit the room left.
bool PolygonPieces(const uint32_t* points, uint32_t count, uint32_t perPiece, uint32_t room, std::vector<Ring>& parts,
                   bool& cut)
{
    parts.clear();
    cut = count > perPiece;
    Ring ring(count);
    for (uint32_t i = 0; i < count; ++i)
        ring[i] = {static_cast<double>(points[2 * i]), static_cast<double>(points[2 * i + 1]), true};
    if (!cut) {
        parts.push_back(std::move(ring));
        return room >= 1;
    }
    return KMAPI_SplitPolygon(ring, kCutPiece, room, parts) && parts.size() <= room;
}

bool WritePolygonLevel(UGDS& engine, uint8_t* header, uint32_t level, uint32_t first, uint32_t step,
                       const std::vector<Ring>& parts, bool cut, Box& all)
{
    UgdsBlockFile& blocks = engine.Blocks();
    uint8_t* entry = header + kLevelTable + 4 * level;
    entry[0] = static_cast<uint8_t>(first);
    entry[1] = 0;
    entry[2] = static_cast<uint8_t>(step);
    entry[3] = 0;
    for (const Ring& part : parts) {
        const uint32_t number = NewBlock(blocks);
        uint8_t* block = number == 0 ? nullptr : blocks.BlockGet(number);
        if (block == nullptr)
            return false;
        std::memset(block, 0, blocks.BlockSize());
        Box box;
        for (size_t i = 0; i < part.size(); ++i) {
            const uint32_t p[2] = {static_cast<uint32_t>(std::llround(part[i].x)),
                                   static_cast<uint32_t>(std::llround(part[i].y))};
            std::memcpy(block + 8 * i, p, 8);
            box.Extend(p);
            all.Extend(p);
            if (cut && part[i].outline)
                block[kBitmapAt + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        }
        if (blocks.BlockPut(block, true) != 1)
            return false;
        KMAPI_PackPieceBox(box.v, number, static_cast<uint32_t>(part.size()));
        std::memcpy(header + kPieceTable + kPieceBytes * (first + entry[1]), box.v, 16);
        ++entry[1];
    }
    return true;
}

}  // namespace

int UGDS_PolygonAdd(UGDS& engine, KmlShapeHeader& h, const uint32_t* points, uint32_t count)
{
    UgdsBlockFile& blocks = engine.Blocks();
    const uint32_t perPiece = blocks.BlockSize() / 8;
    const uint32_t room = MaxPieces(blocks.BlockSize());
    // Level 0 is cut before anything is allocated: a polygon whose pieces or point count do
    // not fit the header block is refused and the file goes on.
    std::vector<Ring> parts;
    bool cut = false;
    const bool geometry = count > 2;
    if (count > 0xFFFF || (geometry && !PolygonPieces(points, count, perPiece, room, parts, cut))) {
        engine.SetError(UGDS_ERR_XML, 0);
        return 0;
    }
    UgdsID_t id = 0;
    uint32_t headerBlock = 0;
    uint8_t* header = Begin(engine, UGDS_Object_e::Polygon, id, headerBlock, "UGDS::PolygonAdd: no entry");
    if (header == nullptr)
        return 0;
    Box all;
    uint32_t levels = 0, used = 0;
    bool ok = true;
    if (geometry) {
        ok = WritePolygonLevel(engine, header, 0, 0, 0, parts, cut, all);
        levels = 1;
        used = static_cast<uint32_t>(parts.size());
    }
    std::vector<uint32_t> list;
    if (ok && used > 1)
        list.assign(points, points + 2 * static_cast<size_t>(count));
    for (uint32_t t = 0; ok && t < 6 && levels > 0 && levels < kMaxLevels; ++t) {
        const uint8_t* last = header + kLevelTable + 4 * (levels - 1);
        if (last[1] <= 1)
            break;
        const uint32_t current = static_cast<uint32_t>(list.size() / 2);
        const uint32_t largest = current <= 1512 ? perPiece : current / 2;
        const uint32_t kept = Thin(list, kSteps[t], largest);
        if (kept < 3)
            break;
        if (kept > largest)
            continue;
        Box ignored;
        if (!PolygonPieces(list.data(), kept, perPiece, room - used, parts, cut))
            continue;  // no room left for this level: a thinner step may still fit
        ok = WritePolygonLevel(engine, header, levels, last[0] + last[1], t, parts, cut, ignored);
        used += static_cast<uint32_t>(parts.size());
        ++levels;
    }
    if (!ok) {
        blocks.BlockRelease(header);
        return 0;
    }
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok()) {
            blocks.BlockRelease(header);
            return 0;
        }
        if (levels > 0) {
            for (int i = 0; i < 4; ++i)
                entry.SetWord(static_cast<uint32_t>(i), all.v[i]);
            entry.SetWord(5, h.textWord >> 20);
            h.points = static_cast<uint16_t>(count);
            h.levels = static_cast<uint8_t>(levels);
        }
        entry.MarkChanged();
    }
    std::memcpy(header, &h, sizeof h);
    if (blocks.BlockPut(header, true) != 1)
        return 0;
    return Register(engine, h, id, UGDS_Object_e::Polygon) ? 1 : 0;
}

namespace {

int DeleteShape(UGDS& engine, UgdsID_t id, UGDS_Object_e kind, const char* lostLine)
{
    if (UgdsIds::KindOf(id) != kind)
        return 0;
    CSmart_IDT_Entry entry(engine, id);
    if (!entry.Ok()) {
        UGDS_Trace(lostLine);
        return 0;
    }
    const uint32_t headerBlock = entry.Word(4);
    if (headerBlock == 0)
        return 1;
    UgdsBlockFile& blocks = engine.Blocks();
    uint8_t* header = blocks.BlockGet(headerBlock);
    if (header == nullptr)
        return 0;
    KmlShapeHeader h;
    std::memcpy(&h, header, sizeof h);
    const uint32_t room = MaxPieces(blocks.BlockSize());
    for (uint32_t level = 0; level < std::min<uint32_t>(h.levels, kMaxLevels); ++level) {
        const uint8_t* e = header + kLevelTable + 4 * level;
        for (uint32_t i = e[0]; i < static_cast<uint32_t>(e[0]) + e[1] && i < room; ++i) {
            uint32_t box[4], block = 0, count = 0;
            std::memcpy(box, header + kPieceTable + kPieceBytes * i, 16);
            UnpackPieceBox(box, block, count);
            if (block != 0)
                blocks.ChainFree(block);
        }
    }
    blocks.BlockRelease(header);
    UgdsStrips& strips = engine.Strips();
    if (h.category != 0)
        CAT_UpdateCounts(engine, h.category, 0, -1, true);
    if (strips.TM1_Remove(kShapeCategories, h.category, id) == 1)
        Add(engine, UgdsPointWords::kCategoryMembers, -1);
    h.name[119] = 0;
    if (strips.TM3_Remove(kShapeNames, h.name, id) == 1)
        Add(engine, UgdsPointWords::kCustomPoiNames, -1);
    blocks.ChainFree(headerBlock);
    std::memset(entry.Data(), 0, entry.Size());
    entry.MarkChanged();
    Add(engine, kind == UGDS_Object_e::Polygon ? kPolygonCount : kPolylineCount, -1);
    return 1;
}

}  // namespace

int KMAPI_DeletePolyline1(UGDS& engine, UgdsID_t id)
{
    return DeleteShape(engine, id, UGDS_Object_e::Polyline, "KMAPI_DeletePolyline1: We can't be here anyway!");
}

int KMAPI_DeletePolygon1(UGDS& engine, UgdsID_t id)
{
    return DeleteShape(engine, id, UGDS_Object_e::Polygon, "KMAPI_DeletePolygon1: We can't be here anyway!");
}

int KMAPI_ReadBinHeader(UGDS& engine, uint8_t* header, uint8_t* entryOut, UgdsID_t id)
{
    CSmart_IDT_Entry entry(engine, id, true);
    if (!entry.Ok() || entry.Word(4) == 0) {
        UGDS_Trace("KMAPI_ReadBinHeader1: We can't be here anyway!");
        return 0;
    }
    const uint8_t* block = engine.Blocks().BlockGet(entry.Word(4));
    if (block == nullptr) {
        UGDS_Trace("KMAPI_ReadBinHeader2: We can't be here anyway!");
        return 0;
    }
    std::memcpy(header, block, sizeof(KmlShapeHeader));
    std::memcpy(entryOut, entry.Data(), std::min<uint32_t>(32, entry.Size()));
    engine.Blocks().BlockRelease(const_cast<uint8_t*>(block));
    return 1;
}

// Map search.

namespace {

void ReleaseBlocks(UGDS& engine, UgdsKmlState& s)
{
    if (s.block)
        engine.Blocks().BlockRelease(s.block);
    s.block = nullptr;
    if (s.header)
        engine.Blocks().BlockRelease(s.header);
    s.header = nullptr;
}

bool Meets(const UgdsKmlState& s, const uint32_t box[4])
{
    const uint32_t aMin[2] = {box[0], box[1]}, aMax[2] = {box[2], box[3]};
    return UgdsGeometry::BoxesOverlap(aMin, aMax, s.winMin, s.winMax) != 0;
}

}  // namespace

int KMAP_BeginSearch(UGDS& engine, UGDS_Object_e kind, double west, double north, double east, double south,
                     double scale)
{
    if (!engine.BeginHeldSearch())
        return 0;
    UgdsKmlState& s = State(engine);
    s.running = true;
    s.kind = kind;
    UgdsStorePoint_t p;
    s.winMin[0] = UgdsApi::LonToStoreUnits(p, west);
    s.winMin[1] = UgdsApi::LatToStoreUnits(p, std::min(north, 90.0));
    s.winMax[0] = UgdsApi::LonToStoreUnits(p, east);
    s.winMax[1] = UgdsApi::LatToStoreUnits(p, std::max(south, -90.0));
    s.threshold = static_cast<float>(0.025 * scale);
    s.next = 1;
    s.current = 0;
    s.header = s.block = nullptr;
    cvnOS_LeaveCS(&engine.Lock());
    return 1;
}

uint64_t KMAP_GetNextBlock(UGDS& engine, const uint32_t** points, const uint8_t** outline, uint16_t* symbol)
{
    UgdsKmlState& s = State(engine);
    if (!s.running) {
        engine.SetError(UGDS_ERR_NO_SEARCH, 0);
        return 0;
    }
    UgdsBlockFile& blocks = engine.Blocks();
    const bool polygons = s.kind == UGDS_Object_e::Polygon;
    if (s.block)
        blocks.BlockRelease(s.block);
    s.block = nullptr;
    uint32_t counter = 0, chain = 0, size = 0;
    UGDS::KindTableOf(s.kind, counter, chain, size);
    const uint32_t high = engine.AddU32(counter);
    const uint32_t room = MaxPieces(blocks.BlockSize());
    for (;;) {
        while (s.header && s.piece < s.pieceEnd) {
            const uint32_t i = s.piece++;
            uint32_t box[4], number = 0, count = 0;
            std::memcpy(box, s.header + kPieceTable + kPieceBytes * i, 16);
            if (!Meets(s, box))
                continue;
            UnpackPieceBox(box, number, count);
            // The file is outside input: a damaged box must not make the caller read past the block.
            count = std::min(count, blocks.BlockSize() / 8);
            s.block = blocks.BlockGet(number);
            if (s.block == nullptr) {
                UGDS_Trace(polygons ? "KMAPI_GetNextBlockPolygon1: We can't be here anyway!"
                                    : "KMAPI_GetNextBlockPolyline1: We can't be here anyway!");
                return 0;
            }
            KmlShapeHeader h;
            std::memcpy(&h, s.header, sizeof h);
            *points = reinterpret_cast<const uint32_t*>(s.block);
            if (outline)
                *outline = polygons && s.levelPieces >= 2 ? s.block + kBitmapAt : nullptr;
            if (symbol)
                *symbol = h.symbol;
            const uint64_t second = polygons ? s.levelPieces : s.piece;
            return second << 32 | count;
        }
        if (s.header)
            blocks.BlockRelease(s.header);
        s.header = nullptr;
        if (s.next > high)
            return 0;
        const UgdsID_t id = UgdsIds::Make(s.kind, s.next++);
        uint32_t box[4], headerBlock = 0, file = 0;
        {
            CSmart_IDT_Entry entry(engine, id, true);
            if (!entry.Ok()) {
                UGDS_Trace(polygons ? "KMAP_GetNextBlockPolygon1: We can't be here anyway!"
                                    : "KMAP_GetNextBlockPolyline1: We can't be here anyway!");
                s.next = high + 1;
                return 0;
            }
            for (uint32_t w = 0; w < 4; ++w)
                box[w] = entry.Word(w);
            headerBlock = entry.Word(4);
            file = entry.Word(5);
        }
        if (headerBlock == 0 || file == 0 || !UGDS_FileSelected(engine, file) || !Meets(s, box))
            continue;
        const uint32_t width = box[2] >= box[0] ? box[2] - box[0] : box[2] + (0x80000000u - box[0]);
        if (static_cast<double>(width) + (box[3] - box[1]) < static_cast<double>(s.threshold) * kSizeFactor)
            continue;
        s.header = blocks.BlockGet(headerBlock);
        if (s.header == nullptr) {
            UGDS_Trace(polygons ? "KMAP_GetNextBlockPolygon2: We can't be here anyway!"
                                : "KMAP_GetNextBlockPolyline2: We can't be here anyway!");
            continue;
        }
        s.current = id;
        const uint8_t levels = std::min<uint8_t>(s.header[256], kMaxLevels);
        uint32_t chosen = 0;
        for (uint32_t level = 1; level < levels; ++level) {
            const uint8_t* e = s.header + kLevelTable + 4 * level;
            if (!(kSteps[std::min<uint8_t>(e[2], 5)] < s.threshold))
                break;
            if (e[1] > 0)
                chosen = level;
        }
        const uint8_t* e = s.header + kLevelTable + 4 * chosen;
        s.piece = e[0];
        s.pieceEnd = std::min<uint32_t>(static_cast<uint32_t>(e[0]) + e[1], room);
        s.levelPieces = e[1];
    }
}

int KMAP_EndSearch(UGDS& engine)
{
    UgdsKmlState& s = State(engine);
    if (!s.running) {
        engine.SetError(UGDS_ERR_NO_SEARCH, 0);
        return 0;
    }
    ReleaseBlocks(engine, s);
    s.running = false;
    s.started = false;
    engine.SetSearchRunning(false);
    cvnOS_LeaveCS(&engine.Lock());
    return 1;
}

int KMAP_SetSearchParams(UGDS& engine, const uint32_t words[10])
{
    UgdsLock lock(engine.Lock());
    UgdsKmlState& s = State(engine);
    std::memcpy(s.params, words, sizeof s.params);
    s.started = false;
    return 1;
}

int KMAP_GetNextShape(UGDS& engine, UGDS_Object_e kind, UgdsID_t* id)
{
    UgdsKmlState& s = State(engine);
    if (!s.started) {
        if (!KMAP_BeginSearch(engine, kind, s.params[0], s.params[1], s.params[2], s.params[3], s.params[4]))
            return 0;
        s.started = true;
    }
    const uint32_t* points = nullptr;
    if ((KMAP_GetNextBlock(engine, &points, nullptr, nullptr) & 0xFFFFFFFFu) == 0)
        return 0;
    // The rest of this object's pieces are skipped.
    s.piece = s.pieceEnd;
    *id = s.current;
    return 1;
}

int UGDS_SetFileSelection(UGDS& engine, const char16_t* name)
{
    UgdsLock lock(engine.Lock());
    UgdsKmlState& s = State(engine);
    if (name == nullptr || name[0] == 0) {
        s.selection.reset();
        return 1;
    }
    const std::u16string wanted(name);
    const uint16_t* table = LanguageSortTable::Default();
    UgdsStrips& strips = engine.Strips();
    for (uint32_t slot = strips.XmlSlotNext(1); slot != 0 && slot <= s.selection.size();
         slot = strips.XmlSlotNext(slot + 1)) {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (!access.Ok())
            continue;
        char16_t path[(UgdsXmlSlotAccess::kSlotBytes - UgdsXmlSlotAccess::kPathOffset) / 2];
        std::memcpy(path, access.Data() + UgdsXmlSlotAccess::kPathOffset, sizeof path);
        path[std::size(path) - 1] = 0;
        const size_t length = std::char_traits<char16_t>::length(path);
        if (length == 0 || length > wanted.size())
            continue;
        if (UGDS::CompareNames(table, wanted.c_str() + (wanted.size() - length), path) == 0) {
            s.selection.set(slot - 1);
            break;
        }
    }
    return 1;
}

bool UGDS_FileSelected(UGDS& engine, uint32_t dataFile)
{
    const UgdsKmlState& s = State(engine);
    return dataFile != 0 && dataFile <= s.selection.size() && s.selection.test(dataFile - 1);
}

// Object texts.

namespace {

constexpr size_t kXmlBytes = 5584;

std::string EscapedUtf8(UGDS& engine, std::u16string text)
{
    XML_EscapeText(&engine, text);
    return cvnHost::ToUtf8(text);
}

std::u16string CategoryName(UGDS& engine, uint32_t category)
{
    if (UgdsIds::KindOf(category) != UGDS_Object_e::Category)
        return {};
    uint32_t reference = 0;
    {
        CSmart_IDT_Entry entry(engine, category, true);
        if (!entry.Ok())
            return {};
        reference = entry.Word(0);
    }
    char16_t name[kUgdsCpNameUnits] = {};
    if (reference == 0 || !engine.Strips().NameAt(reference, name, kUgdsCpNameUnits))
        return {};
    name[kUgdsCpNameUnits - 1] = 0;
    return name;
}

// The placemark's description as the file holds it (already XML content).
std::string Description(UGDS& engine, const KmlShapeHeader& h)
{
    const uint32_t slot = h.textWord >> 20, length = h.textWord & 0xFFFFF;
    if (slot == 0 || length == 0)
        return {};
    char16_t path[UgdsDataFileRecord::kPathUnits] = {};
    {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (!access.Ok())
            return {};
        UgdsDataFileRecord(access.Data()).Path(path);
    }
    std::vector<uint8_t> text(static_cast<size_t>(length) + 1);
    if (!XML_ReadFragment(&engine, path, h.textOffset, length, text.data()))
        return {};
    const std::string_view all(reinterpret_cast<const char*>(text.data()), length);
    const size_t open = all.find("<description>");
    if (open == std::string_view::npos)
        return {};
    const std::string_view rest = all.substr(open + 13);
    return std::string(rest.substr(0, rest.find("</description>")));
}

// Cut to at most room bytes without splitting a character, a reference or a tag.
void CutContent(std::string& text, size_t room)
{
    if (text.size() <= room)
        return;
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    const size_t amp = text.rfind('&', cut), semi = text.rfind(';', cut);
    if (amp != std::string::npos && (semi == std::string::npos || semi < amp) && amp < cut)
        cut = amp;
    const size_t lt = text.rfind('<', cut), gt = text.rfind('>', cut);
    if (lt != std::string::npos && (gt == std::string::npos || gt < lt) && lt < cut)
        cut = lt;
    text.resize(cut);
}

}  // namespace

const char* KMAP_GetXml(UGDS& engine, UgdsID_t id, bool leaveOutDescription)
{
    const UGDS_Object_e kind = UgdsIds::KindOf(id);
    if (id == 0 || (kind != UGDS_Object_e::Polyline && kind != UGDS_Object_e::Polygon)) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return nullptr;
    }
    char* out = reinterpret_cast<char*>(engine.GetOutputBuffer(kXmlBytes));
    if (out == nullptr)
        return nullptr;
    KmlShapeHeader h;
    uint32_t entry[8] = {};
    if (KMAPI_ReadBinHeader(engine, reinterpret_cast<uint8_t*>(&h), reinterpret_cast<uint8_t*>(entry), id) != 1)
        return nullptr;
    h.name[119] = 0;
    const double lat = (UgdsApi::StoreUnitsToLat(entry[1]) + UgdsApi::StoreUnitsToLat(entry[3])) / 2;
    const double lon = (UgdsApi::StoreUnitsToLon(entry[0]) + UgdsApi::StoreUnitsToLon(entry[2])) / 2;
    // Names are the user's and the numbers never follow the locale.
    std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<KmlMapObject lat=\"" +
                       UgdsNumber::WriteFixed(lat, 6) + "\" lon=\"" + UgdsNumber::WriteFixed(lon, 6) +
                       "\">\r\n  <type>" + (kind == UGDS_Object_e::Polyline ? "polyline" : "polygon") +
                       "</type>\r\n  <name>" + EscapedUtf8(engine, h.name) + "</name>\r\n  <category>" +
                       EscapedUtf8(engine, CategoryName(engine, h.category)) + "</category>\r\n  <category_id>" +
                       UgdsNumber::WriteInteger(static_cast<int32_t>(h.category)) + "</category_id>\r\n  <sym>" +
                       UgdsNumber::WriteInteger(h.symbol) + "</sym>\r\n  <desc>";
    const std::string tail = "</desc>\r\n</KmlMapObject>";
    std::string desc = leaveOutDescription ? std::string() : Description(engine, h);
    CutContent(desc, kXmlBytes - 1 - std::min(kXmlBytes - 1, head.size() + tail.size()));
    const std::string text = head + desc + tail;
    const size_t n = std::min(text.size(), kXmlBytes - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return out;
}

namespace {

// The content of the element in the placemark text up to its closing tag; empty when absent.
std::string ElementContent(std::string_view text, std::string_view name)
{
    const std::string open = "<" + std::string(name) + ">";
    const size_t at = text.find(open);
    if (at == std::string_view::npos)
        return {};
    const std::string_view rest = text.substr(at + open.size());
    return std::string(rest.substr(0, rest.find("</" + std::string(name) + ">")));
}

}  // namespace

const uint8_t* CP_CustomPoiText(UGDS& engine, UgdsID_t id, bool skipDetails, uint32_t* length)
{
    uint32_t offset = 0, location = 0, category = 0;
    {
        CSmart_IDT_Entry entry(engine, id, true);
        if (!entry.Ok() || entry.CellReference() == 0) {
            engine.SetError(UGDS_ERR_WRONG_ID, 0);
            return nullptr;
        }
        offset = entry.Word(0);
        location = entry.Word(1);
        category = entry.Word(4);
    }
    UgdsCellPoint point;
    if (CP_GetShortInfo(engine, id, point) != 1)
        return nullptr;
    char16_t path[UgdsDataFileRecord::kPathUnits] = {};
    {
        UgdsXmlSlotAccess access(engine, location >> 20, true);
        if (!access.Ok())
            return nullptr;  // a free slot
        UgdsDataFileRecord(access.Data()).Path(path);
    }
    std::string description, address, phone;
    const uint32_t textLength = location & 0xFFFFF;
    if (!skipDetails && textLength > 0) {
        std::vector<uint8_t> text(static_cast<size_t>(textLength) + 1);
        if (XML_ReadFragment(&engine, path, offset, textLength, text.data())) {
            const std::string_view all(reinterpret_cast<const char*>(text.data()), textLength);
            description = ElementContent(all, "description");
            address = ElementContent(all, "address");
            phone = ElementContent(all, "phoneNumber");
        }
    }
    // The category's parent identifier is what the point's readers know the category by.
    uint32_t parent = 0;
    if (UgdsIds::KindOf(category) == UGDS_Object_e::Category) {
        CSmart_IDT_Entry entry(engine, category, true);
        if (entry.Ok())
            parent = entry.Word(3);
    }
    point.name[kUgdsCpNameUnits - 1] = 0;
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<KmlMapObject lat=\"" +
        UgdsNumber::WriteFixed(UgdsApi::StoreUnitsToLat(point.lat), 6) + "\" lon=\"" +
        UgdsNumber::WriteFixed(UgdsApi::StoreUnitsToLon(point.lon), 6) + "\">\r\n  <type>point</type>\r\n  <name>" +
        EscapedUtf8(engine, point.name) + "</name>\r\n  <ele>0</ele>\r\n  <category>" +
        EscapedUtf8(engine, CategoryName(engine, category)) + "</category>\r\n  <category_id>" +
        UgdsNumber::WriteInteger(static_cast<int32_t>(parent)) + "</category_id>\r\n  <sym>" +
        UgdsNumber::WriteInteger(point.symbol) + "</sym>\r\n  <address>" + address +
        "</address>\r\n  <phoneNumber>" + phone + "</phoneNumber>\r\n  <desc>" + description +
        "</desc>\r\n</KmlMapObject>";
    uint8_t* out = engine.GetOutputBuffer(text.size() + 4517);
    if (out == nullptr) {
        engine.SetError(UGDS_ERR_MEMORY, 0);
        return nullptr;
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = 0;
    if (length != nullptr)
        *length = static_cast<uint32_t>(text.size());
    return out;
}

int KMAP_ReadKmlFile(UGDS& engine, const char16_t* path, int fileNumber, int storage)
{
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return -1;
    }
    const UgdsInitParams_t& params = engine.Params();
    if (params.kmlFile)
        params.kmlFile(params.user, path, 1);
    int result = -1;
    if (std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderKml))
        result = reader->ReadKmlFile(path, fileNumber, storage);
    else
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
    if (params.kmlFile)
        params.kmlFile(params.user, path, 0);
    return result;
}

int PTHI_SwallowCustomPoiFile(UGDS& engine, const char16_t* path, uint32_t storage)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised() || path == nullptr)
        return -1;
    // The custom points of interest the file brings keep their categories' counts.
    static UgdsCategoryCounts counts;
    Point_SetDefaultCategoryCounts(&counts);
    UgdsSessionScope session(engine);
    if (!session.Ok())
        return -1;
    const uint32_t slot = engine.Strips().XmlSlotAlloc();
    if (slot == 0)
        return -1;
    {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (!access.Ok())
            return -1;
        std::memset(access.Data(), 0, UgdsXmlSlotAccess::kSlotBytes);
        UgdsDataFileRecord record(access.Data());
        record.SetPath(path);
        record.RefreshInfo();
        record.SetU32(UgdsDataFileRecord::kKind, 16);
        record.SetU32(UgdsDataFileRecord::kStorage, storage);
        access.MarkChanged();
    }
    // The file is only read: the index is rebuilt from it, so nothing here can damage it.
    const int result = KMAP_ReadKmlFile(engine, path, static_cast<int>(slot), static_cast<int>(storage));
    UgdsXmlSlotAccess access(engine, slot, true);
    if (access.Ok()) {
        UgdsDataFileRecord(access.Data()).SetU32(UgdsDataFileRecord::kLiveEntries, static_cast<uint32_t>(std::max(result, 0)));
        access.MarkChanged();
    }
    return result;
}

int PTHI_DropCustomPoiFile(UGDS& engine, uint32_t slot)
{
    for (UGDS_Object_e kind : {UGDS_Object_e::CustomPoi, UGDS_Object_e::Polyline, UGDS_Object_e::Polygon}) {
        uint32_t counter = 0, chain = 0, size = 0;
        if (!UGDS::KindTableOf(kind, counter, chain, size))
            continue;
        const uint32_t last = engine.AddU32(counter);
        for (uint32_t n = 1; n <= last; ++n) {
            const UgdsID_t id = UgdsIds::Make(kind, n);
            bool mine = false;
            {
                CSmart_IDT_Entry entry(engine, id, true);
                if (!entry.Ok())
                    continue;
                if (kind == UGDS_Object_e::CustomPoi) {
                    mine = entry.DataFileSlot() == slot && entry.CellReference() != 0;
                } else if (entry.Word(4) != 0) {
                    // Shapes without geometry keep their file only in the header's text word.
                    KmlShapeHeader h;
                    const uint8_t* block = engine.Blocks().BlockGet(entry.Word(4));
                    if (block != nullptr) {
                        std::memcpy(&h, block, sizeof h);
                        engine.Blocks().BlockRelease(const_cast<uint8_t*>(block));
                        mine = (h.textWord >> 20) == slot;
                    }
                }
            }
            if (!mine)
                continue;
            const int ok = kind == UGDS_Object_e::CustomPoi ? PointI_DeleteCustPOI(engine, id)
                           : kind == UGDS_Object_e::Polyline ? KMAPI_DeletePolyline1(engine, id)
                                                             : KMAPI_DeletePolygon1(engine, id);
            if (ok != 1)
                return 0;
        }
    }
    return 1;
}
