// The features of one map layer rather than of the whole map: a reference to a layer record
// with feature iterators over it, walking the features in a box, near a point, or along a
// corridor (a polyline and a width, optionally filtered by the features' label type pairs),
// and the small layer set that makes feature readers over the map's layer cells.
//
// An iterator belongs to its reference and goes when the reference selects another layer or
// is destroyed. A reference and its iterators belong to one thread.
#pragma once

#include "CFeatureReader.h"
#include "CGeoBoxCache.h"
#include "CLayerQuery.h"
#include "GeoTypes.h"
#include "MapDatabaseServices.h"

#include <cstdint>

class CFeatureCursor;
class CLayerShared;
struct CLayerData;
struct CLayerTableEntry;

// A polyline in degrees (longitude, latitude) with its width in metres, and the (type,
// subtype) pairs that text features must match; subtype 255 matches any.
struct LayerCorridor {
    const GeoPoint* points = nullptr;
    uint16_t pointCount = 0;
    uint16_t width = 0;
    const uint8_t* typePairs = nullptr;
    uint16_t pairCount = 0;
};

// The box of the points as (west, east, south, north); no points leave out as it was.
void GetPointsBox(const GeoPoint* points, uint32_t count, CGeoBox* out);

class CLayerFeatureIterator {
public:
    static constexpr uint16_t kDistanceKeyMax = 0xFFFF;

    CLayerFeatureIterator(const CLayerShared* layer, CLayerData* context);
    virtual ~CLayerFeatureIterator();
    CLayerFeatureIterator(const CLayerFeatureIterator&) = delete;
    CLayerFeatureIterator& operator=(const CLayerFeatureIterator&) = delete;

    // 1 also when the box misses the layer (nothing will be found); 0 when the layer cursor
    // cannot be opened. exclusion (may be null) is the cursor's exclusion box.
    int StartBox(const CGeoBox& box, int mode, const CGeoBox* exclusion);
    // Only point layers (kinds 11 and 16) and a corridor with points: else 0.
    int StartCorridor(const LayerCorridor& corridor, int mode);
    // The layer cursor's near search; radius in map units (-1 the whole layer).
    int StartNear(GeoPoint point, int32_t radius, uint8_t acceptAll, uint8_t stepwise, int32_t ringWidth);
    int SeekIndex(uint32_t cellNumber);
    int Match(int32_t a, int32_t b);

    int32_t GetNearestSegment() const { return m_nearestSegment; }
    // The current hit's squared distance in square metres, held at 65,535 beyond: a key
    // that wrapped would sort far hits before near ones.
    uint16_t GetDistanceKey() const;
    const GeoPoint* GetNearestPoint() const { return m_polyline != nullptr ? &m_nearestPoint : nullptr; }
    // The last squared distance in square kilometres.
    double Distance() const { return m_distance; }
    int32_t GetItemValue72() const { return m_cursor.GetItemValue72(); }
    int32_t GetItemValue64() const { return m_cursor.GetItemValue64(); }
    int32_t GetItemType() const { return m_cursor.GetItemType(); }
    int32_t GetSubItemIndex() const { return m_subItem; }
    int SelectSubItem(int32_t index, int32_t value);
    bool IsOnSubItem() const;
    bool HasCurrent() const;
    // Nothing can be attached: the cursor's attribute-item test always fails.
    int AttachCurrent() const { return 0; }
    void Reset();

protected:
    // Advances to the next feature, or (with a corridor) the next hit, positioning the reader
    // that position() gives; 0 at the end.
    template <typename Position>
    int Advance(Position position);

    const CLayerShared* m_layer;
    CLayerData* m_context;
    CLayerQuery m_cursor;

private:
    void Started();
    bool TypeAccepted(CFeatureReader& reader) const;

    GeoMapPoint* m_polyline = nullptr;
    uint16_t m_pointCount = 0;
    uint16_t m_width = 0;
    uint8_t* m_typePairs = nullptr;
    uint16_t m_pairCount = 0;
    int32_t m_corridorMode = 1;
    int32_t m_nearestSegment = -1;
    GeoPoint m_nearestPoint{0, 0};
    CGeoBoxCache m_boxCache;
    double m_distance = 0.0;
    int32_t m_subItem = -1;
};

// Positions a feature reader on each feature.
class CReaderFeatureIterator final : public CLayerFeatureIterator {
public:
    using CLayerFeatureIterator::CLayerFeatureIterator;
    int Next(CFeatureReader& reader);
};

// Positions a feature cursor on each feature.
class CCursorFeatureIterator final : public CLayerFeatureIterator {
public:
    using CLayerFeatureIterator::CLayerFeatureIterator;
    int Next(CFeatureCursor& cursor);
};

class CLayerItemRef {
public:
    // context: the session's layer data, not owned.
    explicit CLayerItemRef(CLayerData* context);
    virtual ~CLayerItemRef();
    CLayerItemRef(const CLayerItemRef&) = delete;
    CLayerItemRef& operator=(const CLayerItemRef&) = delete;

    // The layer record of an engine layer; drops both iterators. 0 without context (a layer
    // that cannot be had leaves none selected).
    int Select(int layerIndex);
    // The layer of a map's layer id (the cache's cell index), as Select.
    int SelectCell(uint32_t mapIndex, uint32_t layerId);

    const CCoordScale* GetTransform() const { return m_layer != nullptr ? &m_transform : nullptr; }
    const CGeoBox* GetGeoBox() const { return m_layer != nullptr ? &m_box : nullptr; }
    uint8_t GetKind() const;
    uint16_t GetLayer() const;
    // The engine's layer table (the map data's, not owned), which GetLayerClass reads.
    void SetLayerTable(const CLayerTableEntry* table, uint16_t count)
    {
        m_layerTable = table;
        m_layerTableCount = table != nullptr ? count : 0;
    }
    // The kind of the layer's entry in the engine's layer table; 0xFFFF without layer or entry.
    uint16_t GetLayerClass() const;
    GeoPoint ToGeo(int32_t x, int32_t y) const;

    CReaderFeatureIterator* GetCellReader();
    CCursorFeatureIterator* GetCursorIterator();
    // The layer cursor's keyed search; on success the reader stands on the found feature.
    int FindFeature(CFeatureReader& reader, const int32_t values[8], uint8_t flag, int32_t* out);
    // Whether the outline of a feature of this line layer (kind 13) crosses the polyline.
    int CrossesPolyline(const GeoPoint* points, uint16_t count);

private:
    void DropIterators();

    CLayerData* m_context;
    CLayerCursor m_hold;   // the selected layer record's reference
    const CLayerShared* m_layer = nullptr;
    CCoordScale m_transform;
    CGeoBox m_box{0, 0, 0, 0};
    CReaderFeatureIterator* m_readerIterator = nullptr;
    CCursorFeatureIterator* m_cursorIterator = nullptr;
    const CLayerTableEntry* m_layerTable = nullptr;
    uint16_t m_layerTableCount = 0;
};

// Feature readers over the map's layer cells, each made and deleted by the call that needs it.
class CLayerSet {
public:
    CLayerSet(CLayerData* context, IFeatureTables* tables) : m_context(context), m_tables(tables) {}
    virtual ~CLayerSet() = default;

    // A new reader (the caller's to delete), or null when memory runs out.
    CFeatureReader* CreateFeatureReader() const;
    // The centre of the feature's box in both outputs; 0 for a null position or no feature.
    int GetFeatureCenter(const CFeaturePos* pos, GeoPoint* out, GeoPoint* second) const;
    // The reader's nearest point of the feature to point; 0 when it cannot be decoded.
    int FindNearestInCell(const CFeaturePos& pos, GeoPoint point, double value) const;
    // n evenly spaced points along the polyline; its length.
    static double ResamplePolyline(const GeoPoint* points, uint32_t count, GeoPoint* out, uint32_t n);

private:
    CLayerData* m_context;
    IFeatureTables* m_tables;
};
