// The engine's map list over the map service's CMapList: the map context's items are its
// engine layers, and each map entry has one layer object per layer of its maps, which the
// view's layer reference binds by that layer's type.
#pragma once

#include "CLayerAccess.h"
#include "MapViewPort.h"

#include <cstdint>
#include <memory>

class CMapList;

class MapListItems final : public IMapItemList {
public:
    // The list is not owned and must outlive this; it is only read, and the objects are made
    // here once, so a list changed later is not followed. Null: no maps.
    explicit MapListItems(const CMapList* list);

    // The map service's list behind this one; may be none.
    const CMapList* List() const { return m_list; }

    uint16_t GetItemCount() override;
    int32_t GetCount() override;
    int32_t GetObjectCount(int32_t map) override;
    // An ILayerTypeProvider*; null outside the maps or the map's objects.
    void* GetObject(int32_t map, int32_t index) override;

private:
    // Lists the one engine layer as its type.
    class LayerObject final : public ILayerTypeProvider {
    public:
        int GetLayerTypes(void* context, LayerTypeList* out) override;
        uint16_t layer = 0;
    };

    const CMapList* m_list;
    std::unique_ptr<LayerObject[]> m_objects;
    std::unique_ptr<uint32_t[]> m_first;   // per map, its first object; one more closes the last
    int32_t m_count = 0;
};
