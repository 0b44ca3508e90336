// A session's map-item list: one entry per layer of the map data with its view flags, the
// list's walk words and the boxes it keeps between collections. The collection walk and the
// per-kind queries hang on it; what is here is what the session sets and reads.
//
// A list belongs to its session and to that session's thread.
#pragma once

#include "IntRect.h"

#include <cstdint>

class CElevationData;
class CMapContext;
struct CLayerTableEntry;

class CMapItemList {
public:
    // One layer of the map data: its record, the three parts of it visible in the current
    // view, and the layer word copied from the list.
    struct LayerEntry {
        const CLayerTableEntry* record;
        int32_t visible[3];
        int32_t word;
    };

    // Null when memory runs out. layers (may be null with count 0) belong to the map data.
    static CMapItemList* Create(const void* session, const CLayerTableEntry* layers, uint16_t count);
    static void Delete(CMapItemList* list);
    CMapItemList(const CMapItemList&) = delete;
    CMapItemList& operator=(const CMapItemList&) = delete;

    // Takes the session's context (not owned) for the queries made over it.
    void CreateQueries(CMapContext* context) { m_context = context; }
    CMapContext* Context() const { return m_context; }
    void SetElevation(CElevationData* elevation) { m_elevation = elevation; }
    CElevationData* Elevation() const { return m_elevation; }
    // The next collection starts from its own search box again.
    void ClearSavedBox() { savedBox = {0, 0, 0, 0}; }

    uint16_t LayerCount() const { return m_layerCount; }
    const LayerEntry* Layer(uint16_t index) const { return index < m_layerCount ? &m_layers[index] : nullptr; }
    const void* Session() const { return m_session; }

    // The session's item mode, layer word and third word, taken over when a collection begins.
    int32_t mode = 0;
    int32_t layerWord = 0;
    int32_t thirdWord = 1;
    int32_t includeLayer0 = 1;
    IntRect savedBox{0, 0, 0, 0};

private:
    CMapItemList(const void* session, LayerEntry* layers, uint16_t count);
    ~CMapItemList();

    const void* m_session;
    LayerEntry* m_layers;
    uint16_t m_layerCount;
    CMapContext* m_context = nullptr;
    CElevationData* m_elevation = nullptr;
};
