// The cell grid: every map point's cell point lives in a block of its grid cell; the cell table
// (strip 2) lists the cells by position key. Full cells shrink to the square their points need
// and split into quadrants. The map search walks the cells of a rectangle and answers dense
// cells at small scales with one cluster record.
#pragma once

#include "UgdsPointRecord.h"

#include <atomic>
#include <cstdint>
#include <vector>

class UGDS;

namespace UgdsGrid {

constexpr uint32_t kMaxPerCell = 4095;
constexpr UgdsManager::UgdsID_t kClusterId = 0xFFFFFFFF;

// Interleaves y >> 1 and x, most significant bit first (y's bit high in each digit).
uint64_t KeyOf(uint32_t x, uint32_t y);

struct Cell {
    uint64_t key = 0;
    uint32_t count = 0;
    uint32_t block = 0;
    uint32_t flags = 0;  // OR of the points' visibility bits
    uint32_t level = 0;
    // The rectangle, inclusive.
    uint32_t xmin() const;
    uint32_t xmax() const;
    uint32_t ymin() const;
    uint32_t ymax() const;
    uint64_t keyEnd() const;  // last key covered
};

uint32_t CellCount(UGDS& engine);
Cell CellAt(UGDS& engine, uint32_t index);
// The cell table read from the file fits the file: sorted cells that do not overlap, levels up
// to 31, blocks inside the file.
bool CellTableValid(UGDS& engine);

// Appends the cell points of every block of a cell; false when a block cannot be read.
bool CellPoints(UGDS& engine, uint32_t index, std::vector<UgdsCellPoint>& out);

// 20 bytes and the name with its terminator, padded to 4 bytes.
uint32_t RecordSize(const UgdsCellPoint& point);
uint32_t VisibilityOf(const UgdsCellPoint& point);

// Cosine table of the density test and FartherThan: entry i ≈ 65535 cos(i π / 8192), 0 .. 4096,
// entry 4096 is 1.
uint16_t Cosine(uint32_t i);

}  // namespace UgdsGrid

int CPI_PlaceNewCPToCell(UGDS& engine, uint32_t& reference, const UgdsCellPoint& point);
int CPI_DeleteCPFromCell(UGDS& engine, uint32_t& reference);
int CPI_UpdateCPInCell(UGDS& engine, uint32_t reference, const UgdsCellPoint& point);
uint32_t CPI_ConvertUGDS_CP_State_e2UGDS_CPTypeVisibilityMask_e(const UgdsCellPoint& point);
int CP_GetShortInfo(UGDS& engine, UgdsManager::UgdsID_t id, UgdsCellPoint& out);

// The state of the running map search, kept by the engine.
struct UgdsCellSearch {
    uint32_t west = 0, north = 0, east = 0, south = 0;
    uint32_t exWest = 0, exNorth = 0, exEast = 0, exSouth = 0;
    uint32_t scale = 0;
    uint32_t mask = 0;
    uint32_t* candidates = nullptr;
    uint32_t candidateCount = 0;
    uint32_t candidateCapacity = 0;
    uint32_t next = 0;       // next candidate
    uint32_t cellIndex = 0;  // cell being read
    uint8_t* block = nullptr;  // in use until the search moves on
    uint32_t offset = 0;
    uint32_t left = 0;       // points left in the block
    uint32_t chainBlocks = 0;  // blocks of the cell read so far
    UgdsCellPoint cluster;
    // The thread that began the running search: it holds the engine lock until the end.
    std::atomic<const void*> owner{nullptr};

    // Copies of the cells' points made by earlier searches, so that a search reads no blocks
    // and scans no names; dropped whenever the grid changes, and bounded.
    struct CachedPoint {
        uint32_t lon, lat;
        uint32_t bits;    // visibility bits, and 1 << (16 + storage index)
        uint32_t offset;  // of its record in `records`
    };
    struct CachedCell {
        uint64_t generation = 0;  // valid while it is the grid's
        uint64_t key = 0;
        uint64_t words = 0;  // the cell table entry it was made from, after the key
        uint32_t first = 0, count = 0;   // its points in `points`
        uint32_t bits = 0;       // the bits every point has, 0 when they differ
        uint32_t scan = 0;       // its words in `scans`
        uint32_t sliceShift = 0;  // latitude units of a slice, as a power of two
        // The cell cut in 8 by 8 equal squares, bit 8 row + column set when a point lies in
        // that square (row 0 north, column 0 west), so that a rectangle that meets none of
        // the cell's points is answered without a position test.
        uint64_t occupied = 0;
        uint8_t columnShift = 0, rowShift = 0;  // units of a square's side, as powers of two
    };
    // Per copied cell, what the scan of a cut cell reads, in one run of words so that a search
    // touches a few lines of memory a cell, not a page of each of several arrays:
    // - its height cut in kSlices equal bands, kSlices + 1 words: word b counts the cell's
    //   points north of band b, so that a latitude is looked for among the few points of one
    //   band;
    // - its points' longitudes in latitude order (as `byLatitude`), then their latitudes;
    // - its points' longitudes in the order of `points`, then their latitudes;
    // - its records' offsets in `records`, in the order of `points`, for writing hits out;
    // - in latitude order, each point's place in the cell, a byte each (cells of at most 64
    //   points use them), padded to whole words.
    // After the last run, kScanSlack zero words.
    static constexpr uint32_t kSlices = 16;
    static constexpr size_t kScanSlack = 8;
    std::vector<uint32_t> scans;
    // The points' (lon, lat) again, two words each, packed, for the scans of the cells a
    // rectangle cuts that the run above does not answer.
    std::vector<uint32_t> positions;
    // The copied points' addresses in `records`, made again when the records move.
    std::vector<const UgdsCellPoint*> addresses;
    const uint8_t* addressBase = nullptr;
    // Records and the per-point arrays together; a cell that would pass it is read from its
    // blocks.
    static constexpr size_t kCacheBytes = 8u << 20;
    uint64_t generation = 1;
    bool stale = false;  // copies of an older grid are still kept
    std::vector<CachedCell> cachedCells;  // by cell index
    std::vector<CachedPoint> points;
    std::vector<uint8_t> records;  // packed as in the blocks, with room for one whole record after
    // Per copied cell, its points again in latitude order, with their place in the cell.
    struct LatitudePoint {
        uint32_t lat, lon;
        uint32_t bits;
        uint32_t index;
    };
    std::vector<LatitudePoint> byLatitude;
    // The cell table decoded, for the walk over the cells of a rectangle.
    struct CellBox {
        uint64_t key, keyEnd;
        uint32_t xmin, xmax, ymin, ymax;
        uint32_t count;
        uint32_t flags, level;
    };
    std::vector<CellBox> table;
    std::vector<uint64_t> keys;  // the cells' keys, for the binary searches
    // The keys' range cut in equal slices: entry b counts the cells below slice b, so that a
    // search looks only at the few keys of one slice.
    std::vector<uint32_t> keySlices;
    uint64_t keyBase = 0;
    uint32_t keyShift = 0;
    // The world cut in kCoverSide by kCoverSide equal squares (a cell of level kCoverLevel
    // each): entry 64 row + column is the cell that holds the whole square, -1 when none does,
    // so that the cell of a rectangle's corner is most often one read away.
    static constexpr uint32_t kCoverLevel = 6;
    static constexpr uint32_t kCoverSide = 1u << kCoverLevel;
    std::vector<int32_t> cover;
    uint64_t tableGeneration = 0;
    std::vector<uint64_t> picked;  // a bit per point of the cell being picked
    // The points the search returns and has not handed out yet: of the cells picked at its
    // start, or of the cell being read.
    std::vector<const UgdsCellPoint*> hits;
    const UgdsCellPoint** hit = nullptr;
    const UgdsCellPoint** hitEnd = nullptr;
    // The hits are the last of the search's points: no cell or block is left to read.
    bool final = false;
    // Custom points of interest may show: each depends on the selection of its data file,
    // which the copies do not hold, so the cells are read point by point.
    bool poiFiles = false;
    // Where the hits began: before it, none was handed out.
    const UgdsCellPoint** hitBase = nullptr;

    // The grid changed: every copy is stale.
    void Invalidate();

    ~UgdsCellSearch();
};

int CP_BeginSearch(UGDS& engine, double west, double north, double east, double south, double exWest,
                   double exNorth, double exEast, double exSouth, double scale, uint32_t mask);
void CP_EndSearch(UGDS& engine);

namespace UgdsGrid {
// The search this thread began last and has not ended, with its place in the hits, so that
// most calls of CP_GetNext hand out a picked point without a call or a load through the
// search; empty on every other thread. While it names a search, its `hit` is the search's
// and the search's own is behind.
struct RunningSearch {
    const UGDS* engine = nullptr;
    const UgdsCellPoint** hit = nullptr;
    const UgdsCellPoint** hitEnd = nullptr;
    UgdsCellSearch* search = nullptr;
    bool final = false;
};
extern thread_local constinit RunningSearch tRunningSearch;
// CP_GetNext's full path: the next cell, the blocks, and other threads' calls.
const UgdsCellPoint* GetNextPoint(UGDS& engine);
// The search's test of a copied cell's points: bit k set when (lon[k], lat[k]) lies in the
// box of corner (west, north) and spans, both inclusive; n at most 64. It reads whole groups:
// up to 7 words past the n-th of each array are read, and their bits dropped. `wide` takes
// the eight-at-a-time form where the processor has it, else the four-at-a-time one.
uint64_t PositionsInside(const uint32_t* lon, const uint32_t* lat, uint32_t n, uint32_t west, uint32_t lonSpan,
                         uint32_t north, uint32_t latSpan, bool wide);
}  // namespace UgdsGrid

inline const UgdsCellPoint* CP_GetNext(UGDS& engine)
{
    UgdsGrid::RunningSearch& r = UgdsGrid::tRunningSearch;
    if (r.engine == &engine) {
        if (r.hit != r.hitEnd)
            return *r.hit++;
        if (r.final)
            return nullptr;
    }
    return UgdsGrid::GetNextPoint(engine);
}

namespace UgdsGeometry {
// Boxes as (x, y) minimum and maximum corners; box b may cross the 180° meridian (min x ≥ max x).
int BoxesOverlap(const uint32_t aMin[2], const uint32_t aMax[2], const uint32_t bMin[2], const uint32_t bMax[2]);
// Widens the box by a track point of four words; the fourth by its upper 24 bits, signed.
// Inline with branches for the per-point loops: as min/max they were packed into vector
// compares, which the baseline processor lacks for unsigned words and emulates at twice the cost.
inline void ExtendBox(uint32_t boxMin[4], uint32_t boxMax[4], const uint32_t point[4])
{
    if (point[0] < boxMin[0])
        boxMin[0] = point[0];
    if (point[0] > boxMax[0])
        boxMax[0] = point[0];
    if (point[1] < boxMin[1])
        boxMin[1] = point[1];
    if (point[1] > boxMax[1])
        boxMax[1] = point[1];
    if (point[2] < boxMin[2])
        boxMin[2] = point[2];
    if (point[2] > boxMax[2])
        boxMax[2] = point[2];
    const int32_t high = static_cast<int32_t>(point[3] & ~0xFFu);
    if (high < static_cast<int32_t>(boxMin[3] & ~0xFFu))
        boxMin[3] = static_cast<uint32_t>(high) | (boxMin[3] & 0xFF);
    if (high > static_cast<int32_t>(boxMax[3] & ~0xFFu))
        boxMax[3] = static_cast<uint32_t>(high) | (boxMax[3] & 0xFF);
}
// 0 when the points are at most that many metres apart, else 1.
int FartherThan(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, double metres);
// Square root rounded to the nearest whole number.
uint64_t ISqrt(uint64_t value);
}  // namespace UgdsGeometry
