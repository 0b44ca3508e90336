// The map control of one map set: sub-maps (entries), each a box, a range of the map set's
// layers and a range of scales. On a redraw the map service asks which sub-map fits the view,
// switches the layers of the others off and, when none fits the scale, learns which scale
// would show one.
//
// Boxes are x0, x1, y0, y1 in the convention of the view box the map service passes (a
// configuration line gives y negated). Entries are added at start-up and only read after;
// one thread uses a record at a time.
#pragma once

#include "MapBox.h"
#include "MapPoint.h"

#include <cstddef>
#include <cstdint>

class CMapRecord;

// One sub-map. Layers are relative to the map set's first layer.
struct CMapControlEntry {
    MapBox box{0, 0, 0, 0};
    uint16_t firstLayer = 0xFFFF;
    uint16_t lastLayer = 0xFFFF;
    double highestScale = 0;
    double lowestScale = 0;
};

// The view: its box and its scale.
struct MapControlRequest {
    MapBox box;
    double scale;
};

// The working record of one search: the view's centre and its box clipped to the record's box.
struct MapControlQuery {
    MapPoint centre{0, 0};
    MapBox clipped{0, 0, 0, 0};
    int noOverlap = 0;
};

// The centre of the request; the request clipped to the record's box, or the no-overlap flag
// when they do not meet (touching edges meet).
void MapControlInitQuery(MapControlQuery& query, const MapBox& recordBox, const MapControlRequest& request);
// The centre lies strictly inside the entry's box.
int MapControlCentreInside(const MapControlQuery& query, const CMapControlEntry& entry);
// The clipped box lies inside the entry's box, edges included.
int MapControlQueryInside(const MapControlQuery& query, const CMapControlEntry& entry);
// The area the clipped box shares with the entry's box; 0 when they do not meet.
double MapControlOverlapArea(const MapControlQuery& query, const CMapControlEntry& entry);

// The no-fallback flag of every choice: engine setting 2, copied by MapControlLoadNoFallback
// each time the control tables are loaded. While it is set, a view no sub-map fits keeps the
// sub-map found for it and nearest sub-maps are not looked for.
void MapControlLoadNoFallback();
int MapControlNoFallback();

class CMapControl {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    // The smallest lowest scale a line given in scales can set.
    static constexpr double kMinLowestScale = 30.0;

    // A record over the map set's information record (first layer, layer count, map type and
    // for type 2 its own bounds), which it does not own.
    explicit CMapControl(const CMapRecord* mapInfo = nullptr) : info(mapInfo) {}
    ~CMapControl();
    CMapControl(const CMapControl&) = delete;
    CMapControl& operator=(const CMapControl&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Empties the record and gives it room for count entries (new ones zeroed); growing drops
    // the applied entry. The entries, or null when memory runs out (no room then).
    CMapControlEntry* Reserve(uint16_t count);
    // An entry from a configuration line: with zoomLevels the first two numbers are zoom
    // levels of scaleTable (the lowest taken down one level), else scales (the lowest at
    // least kMinLowestScale, the highest not negative); then x0, x1, the two y values negated,
    // first and last layer. Missing numbers read as 0. The text is left as it was. Always 1.
    static int ParseLine(CMapControlEntry& out, char* text, int zoomLevels, uint16_t scaleTable);
    // 1 when added: the record's box grows by the entry's (and stays within the map's own
    // bounds for type 2). 0 without map information, when full, or when the layers are not a
    // range of the map's layers.
    int AddEntry(const CMapControlEntry& entry);

    // The entry for the view and whether it fits exactly (scale within its range); kNone
    // when none contains the view.
    uint16_t FindEntry(const MapControlRequest& request, int& exact) const;
    // Among the entries whose box holds the view's centre the one with the smallest lowest
    // scale (on a tie the larger overlap), and that scale; kNone when none.
    uint16_t FindNearestEntry(const MapControlRequest& request, double& scale) const;
    // Whether the entry asks for a larger scale than the view's (not while the no-fallback
    // flag is set), and which. 0 for an index that is no entry.
    int CheckEntryScale(uint16_t index, const MapControlRequest& request, int& suggest, double& scale) const;

    // Switches off (flag 0) the layers of every other entry that lie outside the layers of
    // entry s (all of them when s is no entry). Flags are one byte per engine layer; layers
    // beyond flagCount are left alone. Stores s as the applied entry.
    void ApplyLayerMask(uint8_t* flags, uint32_t flagCount, uint16_t s);
    // ApplyLayerMask; 0 for a record without entries.
    int Apply(uint16_t s, uint8_t* flags, uint32_t flagCount);

    // A record sharing this record's entries; it must not outlive this one. Null on no memory.
    CMapControl* Clone() const;
    // The smallest lowest scale of the entries whose box holds the point strictly; 0 for none.
    double SmallestCoveringScale(MapPoint point) const;

    uint16_t Count() const { return m_count; }
    uint16_t Capacity() const { return m_capacity; }
    const CMapControlEntry* Entries() const { return m_entries; }
    int IsBorrowed() const { return m_borrowed; }

    const CMapRecord* info;
    uint16_t appliedEntry = kNone;
    int screenCentre = 0;           // entries must hold the view's centre, not its whole box
    MapBox box{0, 0, 0, 0};         // all entries' boxes

private:
    void FreeEntries();

    CMapControlEntry* m_entries = nullptr;   // engine pool
    uint16_t m_capacity = 0;
    uint16_t m_count = 0;
    int m_borrowed = 0;
};
