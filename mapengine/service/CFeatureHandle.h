// A client's handle on one feature item of the map-item list (a kind-5 item): what the item
// itself tells of the feature. The handle owns its item only when asked to.
#pragma once

#include "CFeatureShapes.h"
#include "CMapItemQueries.h"

#include <cstdint>

class CFeatureHandle {
public:
    CFeatureHandle() = default;
    virtual ~CFeatureHandle() { Bind(nullptr, false); }
    CFeatureHandle(const CFeatureHandle&) = delete;
    CFeatureHandle& operator=(const CFeatureHandle&) = delete;

    // Stands on item from here on; an owned previous item is deleted.
    void Bind(CFeatureItem* item, bool owned)
    {
        if (m_owned && item != m_item)
            delete m_item;
        m_item = item;
        m_owned = owned && item != nullptr;
    }
    CFeatureItem* Item() const { return m_item; }
    bool OwnsItem() const { return m_owned; }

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
    bool m_owned = false;
    CShapeSet m_shapes;
};
