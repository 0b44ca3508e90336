// The per-kind queries of a map-item list: through them a client reads what one collected
// item stands for (the elevation contours, a layer's area or frame, the search box, or the
// features of one item type). Each query answers its own typed view and null to the others.
// The queries belong to their list and live until it makes them anew.
#pragma once

#include "CFeatureShapes.h"
#include "CLineClipper.h"
#include "IMapItemSources.h"
#include "IntRect.h"
#include "MapBox.h"

#include <cstddef>
#include <cstdint>
#include <new>

class CMapItemList;
class CElevationQuery;
class CAreaLayerQuery;
class CLayerFrameQuery;
class CSearchBoxQuery;
class CLayerFeatureQuery;
class CFeatureItem;
class CFeatureCursor;

class CMapItemQuery {
public:
    static constexpr uint16_t kNoLayer = 0xFFFF;

    CMapItemQuery(CMapItemList* list, int32_t kind) : m_list(list), m_kind(kind) {}
    virtual ~CMapItemQuery() = default;
    CMapItemQuery(const CMapItemQuery&) = delete;
    CMapItemQuery& operator=(const CMapItemQuery&) = delete;
    // In the engine pool, so that the list sees running out of it.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    virtual CElevationQuery* AsElevation() { return nullptr; }
    virtual CAreaLayerQuery* AsAreaLayer() { return nullptr; }
    virtual CAreaLayerQuery* AsAreaLayerLate() { return nullptr; }
    virtual CLayerFrameQuery* AsLayerFrame() { return nullptr; }
    virtual CSearchBoxQuery* AsSearchBox() { return nullptr; }
    virtual CSearchBoxQuery* AsSearchBoxB() { return nullptr; }
    virtual CLayerFeatureQuery* AsLayerFeatures() { return nullptr; }
    virtual CFeatureItem* AsFeature() { return nullptr; }
    virtual CMapItemQuery* AsMapItem() { return nullptr; }
    virtual CSearchBoxQuery* AsSearchBoxC() { return nullptr; }

    int32_t Kind() const { return m_kind; }
    CMapItemList* List() const { return m_list; }
    // Kinds 2, 3, 6 and 7: the layer; kNoLayer until set.
    uint16_t layerIndex = kNoLayer;

protected:
    CMapItemList* m_list;
    int32_t m_kind;
};

// Kind 1: the map as a whole.
class CMapContentQuery final : public CMapItemQuery {
public:
    explicit CMapContentQuery(CMapItemList* list) : CMapItemQuery(list, 1) {}
    CMapItemQuery* AsMapItem() override { return this; }
};

class CElevationQuery final : public CMapItemQuery {
public:
    explicit CElevationQuery(CMapItemList* list) : CMapItemQuery(list, 2) {}
    CElevationQuery* AsElevation() override { return this; }
    bool HasElevation() const;
    int32_t GetCurrentLevelKind() const;
    // Traces the current level's contours under the search box for the visitor: 0 without
    // elevation or while the data is suspended (then nothing is covered), else 1.
    int Visit(const MapItemVisitor& visitor);
    // Whether the last visit's level covered the search box.
    int32_t covered = 0;
};

// Kinds 3 and 6: a layer's area.
class CAreaLayerQuery final : public CMapItemQuery {
public:
    CAreaLayerQuery(CMapItemList* list, int32_t kind) : CMapItemQuery(list, kind) {}
    CAreaLayerQuery* AsAreaLayer() override { return m_kind == 3 ? this : nullptr; }
    CAreaLayerQuery* AsAreaLayerLate() override { return m_kind == 6 ? this : nullptr; }
    // The area layer's outline; null for a layer that is not an area layer.
    const CClipShape* GetOutline() const;
    // The outline cut to the saved box, in pixels; null when nothing of it shows.
    const CLineClipper::PolygonResult* GetClippedArea();
};

// Kind 7: a layer's frame.
class CLayerFrameQuery final : public CMapItemQuery {
public:
    explicit CLayerFrameQuery(CMapItemList* list) : CMapItemQuery(list, 7) {}
    CLayerFrameQuery* AsLayerFrame() override { return this; }
    // The frame's four corners; zeros when the layer has none.
    void GetFrame(int32_t out[8]) const;
    const CLineClipper::PolygonResult* GetClippedFrame();
};

// Kinds 8, 9 and 10: the list's search box.
class CSearchBoxQuery final : public CMapItemQuery {
public:
    CSearchBoxQuery(CMapItemList* list, int32_t kind) : CMapItemQuery(list, kind) {}
    CSearchBoxQuery* AsSearchBox() override { return m_kind == 8 ? this : nullptr; }
    CSearchBoxQuery* AsSearchBoxB() override { return m_kind == 9 ? this : nullptr; }
    CSearchBoxQuery* AsSearchBoxC() override { return m_kind == 10 ? this : nullptr; }
    IntRect GetBox() const;
    int32_t GetIncludeLayer0() const;
};

// Kind 5: one feature of a kind-4 walk, as the feature handles read it.
class CFeatureItem final : public CMapItemQuery {
public:
    static constexpr uint8_t kNoRecord = 24;
    // With a shape builder over a cursor of the session, when it has one.
    explicit CFeatureItem(CMapItemList* list);
    ~CFeatureItem() override;
    CFeatureItem* AsFeature() override { return this; }
    // Takes the feature of an item type, the shape builder bound to it; 0 without a feature
    // or when the builder's cursor does not find it.
    int Refresh(const MapItemFeature* feature, uint16_t itemType);
    bool HasShapeBuilder() const { return m_builder != nullptr; }
    // The feature cursor of the shape builder, standing on the feature taken; null without one.
    CFeatureCursor* Cursor() const;
    // The feature's screen shape; null without a builder or when it cannot be built.
    CShape* BuildShape(int mode, bool refreshView);
    void Unbind();
    int32_t GetScaleBand() const { return styleIndex != 0 ? scaleBand : 0; }
    uint16_t GetLabelKind() const { return labelKind; }
    // The feature last taken, copied; null before the first.
    const MapItemFeature* Feature() const { return m_hasFeature ? &m_feature : nullptr; }

    int32_t excluded = 0;
    int16_t kindValue = -1;
    uint16_t labelKind = 5;
    uint16_t typeCode = 0xFFFF;
    uint16_t cachedTypeCode = 0xFFFF;
    uint16_t cachedItemType = 0xFFFF;
    uint8_t cachedRecordKind = kNoRecord;
    int32_t visible = 0;
    int32_t styleIndex = 0;
    int32_t scaleBand = 0;

private:
    CShapeBuilder* m_builder = nullptr;   // owned
    MapItemFeature m_feature{};
    bool m_hasFeature = false;
};

// What the kind-4 walk knows of each item type's last empty query, so that a box inside it
// is not walked again.
class CLayerBoxCache {
public:
    struct Entry {
        int32_t queried[4];   // minX, minY, maxX, maxY
        int32_t filter[4];
        int32_t covering[4];
    };
    // Null when memory runs out.
    static CLayerBoxCache* Create(uint16_t count);
    static void Delete(CLayerBoxCache* cache);
    Entry* At(uint16_t itemType) { return itemType < m_count ? &m_entries[itemType] : nullptr; }
    uint16_t Count() const { return m_count; }
    // Whether the last empty query of entry already answers box B less filter F (may be null).
    static bool Covers(const Entry& entry, const int32_t box[4], const int32_t* filter);
    static void Update(Entry& entry, const int32_t box[4], const int32_t* filter);
    int32_t option = 0;

private:
    CLayerBoxCache(Entry* entries, uint16_t count) : m_entries(entries), m_count(count) {}
    Entry* m_entries;
    uint16_t m_count;
};

// Kind 4: the features of one item type of a layer at a time.
class CLayerFeatureQuery final : public CMapItemQuery {
public:
    explicit CLayerFeatureQuery(CMapItemList* list);
    ~CLayerFeatureQuery() override;
    CLayerFeatureQuery* AsLayerFeatures() override { return this; }
    // False when the feature item cannot be had.
    bool IsComplete() const { return m_item != nullptr; }

    void Prepare(MapItemRange range);
    // The next item type of the range that is shown and meets the search box, selected;
    // null at the end.
    CLayerFeatureQuery* NextItemType();
    int SelectItemType(uint16_t itemType);
    // The item type's features in the box (null: the list's own boxes) less the filter box;
    // 1 when the walk stands on a feature.
    int BeginQuery(const MapBox* box, const MapBox* filter);
    // The next feature that passes; null at the end.
    CFeatureItem* NextFeature();
    void EndQuery();
    int32_t GetLayerClass() const;

    uint16_t currentItemType = 0xFFFF;
    uint16_t layerId = 0;
    uint8_t flagByte = 0;
    int32_t isPrimary = 0;
    uint8_t itemKind = 0;
    uint16_t typeCode = 0xFFFF;
    int32_t scaleBand = 0;

private:
    void PutSavedBoxBack();

    CFeatureItem* m_item = nullptr;   // owned
    bool m_open = false;
    uint16_t m_position = 0;
    uint16_t m_end = 0;
    int32_t m_active = 0;
    IntRect m_keptBox{0, 0, 0, 0};
};
