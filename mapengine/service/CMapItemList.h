// A session's map-item list: one entry per layer of the map data with its view flags, and the
// walk that tells what lies in a screen rectangle as an ordered list of item references (a
// kind of map content and, for the layer-bound kinds, its layer or item type). Each kind has
// one query object, owned here, through which a client reads the content of a reference.
//
// A list belongs to its session and to that session's thread.
#pragma once

#include "CFeatureShapes.h"
#include "CLineClipper.h"
#include "IMapItemSources.h"
#include "IntRect.h"
#include "MapBox.h"

#include <cstdint>

class CElevationData;
class CMapContext;
class CMapItemQuery;
class CElevationQuery;
class CAreaLayerQuery;
class CLayerFrameQuery;
class CSearchBoxQuery;
class CLayerFeatureQuery;
class CLayerBoxCache;
class CFeatureItem;
struct CLayerTableEntry;

// One collected item: its kind, its layer (kinds 2, 3, 6, 7) or item type (kind 4), else
// kNoValue, and its ordering distance.
struct CMapItemRef {
    static constexpr uint16_t kNoValue = 0xFFFF;
    int32_t kind;
    uint16_t value;
    int16_t distance;
};
static_assert(sizeof(CMapItemRef) == 8);

class CMapItemList {
public:
    // The kinds of the walk.
    static constexpr int32_t kMap = 1;
    static constexpr int32_t kElevation = 2;
    static constexpr int32_t kArea = 3;
    static constexpr int32_t kItemType = 4;
    static constexpr int32_t kFeature = 5;
    static constexpr int32_t kAreaLate = 6;
    static constexpr int32_t kFrame = 7;
    static constexpr int32_t kSearchBox = 8;
    static constexpr int32_t kSearchBoxB = 9;
    static constexpr int32_t kSearchBoxC = 10;
    static constexpr int32_t kNoFilter = -1000;
    static constexpr int32_t kPhases = 4;

    // One layer of the map data: its record, the three parts of it visible in the current
    // view, and the layer word copied from the list.
    struct LayerEntry {
        const CLayerTableEntry* record;
        int32_t visible[3];
        int32_t word;
    };

    // Null when memory runs out. layers (may be null with count 0) belong to the map data.
    static CMapItemList* Create(IMapItemSession* session, const CLayerTableEntry* layers, uint16_t count);
    static void Delete(CMapItemList* list);
    CMapItemList(const CMapItemList&) = delete;
    CMapItemList& operator=(const CMapItemList&) = delete;

    // Takes the session's context (not owned) and makes the kind queries anew; with null, or
    // when memory runs out, the list has no queries and collects nothing.
    void CreateQueries(CMapContext* context);
    CMapContext* Context() const { return m_context; }
    void SetElevation(CElevationData* elevation) { m_elevation = elevation; }
    CElevationData* Elevation() const { return m_elevation; }
    // The next collection starts from its own search box again.
    void ClearSavedBox() { savedBox = {0, 0, 0, 0}; }

    uint16_t LayerCount() const { return m_layerCount; }
    const LayerEntry* Layer(uint16_t index) const { return index < m_layerCount ? &m_layers[index] : nullptr; }
    IMapItemSession* Session() const { return m_session; }

    // ---- Collections ----
    // Prepares a walk of the search box (left, top, right, bottom), widened in the direction
    // of motion (dx, dy) in item mode 1, less the filter box. 0 when the session is not usable
    // or there are no layers.
    int Begin(const IntRect& searchBox, int32_t dx, int32_t dy, const IntRect& filterBox);
    // The same for geographic boxes; a null filter is none.
    int BeginGeo(const MapBox& box, int32_t dx, int32_t dy, const MapBox* filter);
    // 1 with the next item's kind in currentKind, 0 at the end of the walk.
    int Next();
    // Next, the item appended; its kind, 0 at the end (or when the array cannot grow).
    int32_t AppendNext();
    // Begin, every item appended, then ordered. 1 when Begin succeeded.
    int CollectInBox(const IntRect& searchBox, int32_t dx, int32_t dy, const IntRect& filterBox);
    int CollectInGeoBox(const MapBox& box, int32_t dx, int32_t dy, const MapBox* filter);
    // Continues a walk; 1 when the list was ready.
    int CollectMore();
    uint32_t ItemCount() const { return m_itemCount; }
    const CMapItemRef* Items() const { return m_items; }
    // Appends one item; false when the array cannot grow (it stays as it was).
    bool AppendItem(const CMapItemRef& item);
    // Areas grouped, label layers promoted, distances filled and, when the map data asks,
    // elevation and item types sorted by distance.
    void OrderItems();

    // The query of an item (null: the walk's current one) into *out; 0 for a layer-bound
    // kind without its value or when there are no queries. A kind without a query: 1, null.
    int GetQuery(CMapItemQuery** out, const CMapItemRef* item);
    CMapItemQuery* GetQueryFor(const CMapItemRef& item);

    // Recomputes each layer's three view flags; 1 when any changed.
    int UpdateLayerViews();
    // Whether the walk of a phase starts at the first layer.
    bool IncludesFirstLayer(int32_t phase) const;
    // An item type of item kind 13 listed by a label layer.
    bool IsLabelType(uint16_t itemType) const;
    int ReleaseClipper() { return m_clipper.Release(); }
    CLineClipper& Clipper() { return m_clipper; }
    // The view the feature items' shapes are built in: the projection, the clipper, the saved
    // box as clip box and the item mode as snap switch.
    CDrawContext& DrawContext() { return m_drawContext; }
    // A feature item on the identified feature, its shape builder bound to it; the caller's.
    // Null when the session does not know the feature or has no cursor for it.
    CFeatureItem* CreateFeatureItem(const CFeatureId& id);
    CProjection* Projection() const;
    const IMapItemData* Data() const;
    CLayerBoxCache* BoxCache();
    void SaveWalkPosition()
    {
        m_savedPhase = phase;
        m_savedLayer = layerIndex;
    }
    void RestoreWalkPosition()
    {
        phase = m_savedPhase;
        layerIndex = m_savedLayer;
    }

    // The session's item mode, layer word and third word, taken over when a collection begins.
    int32_t mode = 0;
    int32_t layerWord = 0;
    int32_t thirdWord = 1;
    int32_t marginX = 0;   // item mode 1: pixels added in the direction of motion
    int32_t marginY = 0;
    double margin = 0.0;   // degrees added to the geographic search box on every side
    int32_t includeLayer0 = 1;
    // The first search rectangle until the view changes; a kind-4 query may lend it its own.
    IntRect savedBox{0, 0, 0, 0};
    IntRect searchBox{0, 0, 0, 0};
    IntRect filterBox{kNoFilter, kNoFilter, kNoFilter, kNoFilter};
    IntRect searchCopy{0, 0, 0, 0};
    MapBox geoSearchBox{0, 0, 0, 0};
    MapBox geoFilterBox{0, 0, 0, 0};
    int32_t typeTwoMarked = 0;
    int32_t plainView = 1;
    int32_t ready = 0;
    // The walk: its last kind, phase (-1 before, kPhases after) and layer (-1 before).
    int32_t currentKind = 0;
    int32_t phase = -1;
    int32_t layerIndex = -1;
    int32_t anyLabelLayer = 0;
    int32_t elevationEmitted = 0;

private:
    // Kinds 7, 3 and 6 emitted for a layer.
    struct Emitted {
        int32_t frame;
        int32_t area;
        int32_t areaLate;
    };

    CMapItemList(IMapItemSession* session, LayerEntry* layers, Emitted* emitted, uint16_t count);
    ~CMapItemList();
    void DeleteQueries();
    void ComputeGeoBoxes();
    int UpdateViews(bool decide);
    bool Advance();
    int32_t Examine();
    CMapItemQuery* QueryOfKind(int32_t kind) const;
    bool Reserve(CMapItemRef*& array, uint32_t& capacity, uint32_t needed);

    IMapItemSession* m_session;
    LayerEntry* m_layers;
    Emitted* m_emitted;
    uint16_t m_layerCount;
    CMapContext* m_context = nullptr;
    CElevationData* m_elevation = nullptr;
    CLineClipper m_clipper;
    CDrawContext m_drawContext;
    int32_t m_savedPhase = -1;
    int32_t m_savedLayer = -1;
    bool m_restore = false;

    CMapItemQuery* m_mapQuery = nullptr;
    CElevationQuery* m_elevationQuery = nullptr;
    CAreaLayerQuery* m_areaQuery = nullptr;
    CAreaLayerQuery* m_lateAreaQuery = nullptr;
    CLayerFrameQuery* m_frameQuery = nullptr;
    CSearchBoxQuery* m_boxQuery = nullptr;
    CSearchBoxQuery* m_boxQueryB = nullptr;
    CSearchBoxQuery* m_boxQueryC = nullptr;
    CLayerFeatureQuery* m_featureQuery = nullptr;
    CLayerBoxCache* m_boxCache = nullptr;

    CMapItemRef* m_items = nullptr;
    uint32_t m_itemCount = 0;
    uint32_t m_itemCapacity = 0;
};
