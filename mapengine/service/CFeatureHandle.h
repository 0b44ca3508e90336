// A client's handle on one feature item of the map-item list (a kind-5 item): what the item
// itself tells of the feature, and its records through the item's feature cursor. The handle
// owns its item only when asked to.
#pragma once

#include "CFeatureRecord.h"
#include "CFeatureShapes.h"
#include "CMapItemQueries.h"

#include <cstdint>
#include <optional>

class IMapLayerCodes;
class IMapLegend;
struct MapLegendEntry;

class CFeatureHandle {
public:
    static constexpr int32_t kNoClass = 7;

    CFeatureHandle() = default;
    virtual ~CFeatureHandle() { Bind(nullptr, false); }
    CFeatureHandle(const CFeatureHandle&) = delete;
    CFeatureHandle& operator=(const CFeatureHandle&) = delete;

    // Stands on item from here on; an owned previous item is deleted.
    void Bind(CFeatureItem* item, bool owned)
    {
        if (item != m_item)
            m_record.reset();   // it may stand on the previous item's cursor
        if (m_owned && item != m_item)
            delete m_item;
        m_item = item;
        m_owned = owned && item != nullptr;
    }
    CFeatureItem* Item() const { return m_item; }
    bool OwnsItem() const { return m_owned; }

    // The record on the item's cursor, bound on first use; unbound without an item or cursor.
    CFeatureRecord* GetRecord()
    {
        if (!m_record)
            m_record.emplace(0);
        CFeatureCursor* cursor = m_item != nullptr ? m_item->Cursor() : nullptr;
        if (m_record->Cursor() == nullptr && cursor != nullptr)
            m_record->Bind(cursor);
        return &*m_record;
    }
    uint16_t GetTypeCode() { return GetRecord()->GetTypeCode(); }
    // The class word of the feature's attribute record; kNoClass when it has none.
    int32_t GetClass();
    // -1 for a class word below 256 (or none); else the word less 256 with the record's layer
    // in the high 16 bits.
    int32_t GetSymbolRef();

    // Where the layer values and legend entries come from; neither owned, either may be null.
    void SetSources(const IMapLayerCodes* layerCodes, const IMapLegend* legend)
    {
        m_layerCodes = layerCodes;
        m_legend = legend;
    }
    // For a class word of 256 to 263, the entry class - 256 of the record's layer's codes;
    // -1 for any other class, or past the layer's codes.
    int32_t GetLayerValue();
    // The legend's entry of symbol class - 256 in the record's layer into out, answering
    // GetSymbolRef; -1 (out untouched) when there is none.
    int32_t GetLegendEntry(MapLegendEntry* out);
    // The same two from the words themselves.
    static int32_t LayerValueOf(const IMapLayerCodes* codes, int32_t classWord, int32_t layer);
    static int LegendEntryOf(const IMapLegend* legend, int32_t classWord, int32_t layer, MapLegendEntry* out);

    // 5 unless the item has a style.
    uint16_t GetLabelKind() const { return m_item != nullptr && m_item->styleIndex != 0 ? m_item->labelKind : 5; }
    int32_t GetScaleBand() const { return m_item != nullptr ? m_item->GetScaleBand() : 0; }
    bool IsExcluded() const { return m_item != nullptr && m_item->excluded != 0; }
    bool HasNoStyle() const { return m_item != nullptr && m_item->styleIndex == 0; }
    // The item's screen shape in the handle's shape set; null when it cannot be built. Without
    // an item, the empty set.
    const CShapeSet* GetShapeSet(int mode, bool refreshView)
    {
        if (m_item == nullptr)
            return &m_shapes;
        const CShape* shape = m_item->BuildShape(mode, refreshView);
        if (shape == nullptr)
            return nullptr;
        m_shapes.Attach(shape);
        return &m_shapes;
    }

private:
    CFeatureItem* m_item = nullptr;
    std::optional<CFeatureRecord> m_record;   // borrowing the item's cursor
    CShapeSet m_shapes;
    const IMapLayerCodes* m_layerCodes = nullptr;
    const IMapLegend* m_legend = nullptr;
    bool m_owned = false;
};
