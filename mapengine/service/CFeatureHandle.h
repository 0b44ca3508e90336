// A client's handle on one feature item of the map-item list (a kind-5 item): what the item
// itself tells of the feature, and its records through the item's feature cursor. The handle
// owns its item only when asked to.
#pragma once

#include "CFeatureRecord.h"
#include "CFeatureShapes.h"
#include "CMapItemQueries.h"

#include <cstdint>
#include <optional>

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
    bool m_owned = false;
};
