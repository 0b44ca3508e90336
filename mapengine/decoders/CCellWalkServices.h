// The cell containers' walks lent to the layer queries: a grid layer's box walk is the box
// iterator over its header, its near walk the nearest iterator, ring by ring; a tree-indexed
// layer's walks are the box and nearest walks of its cell R-tree. Each walk's iterator (with
// the tree pages it holds) lives here, keyed by the walk, until the walk is cleared or
// destroyed.
//
// A tree-indexed layer loaded without a tree (container services that keep none) is refused:
// Begin and BeginNear answer 0, so its queries fail rather than report an empty layer.
#pragma once

#include "CCellWalk.h"
#include "CellIterators.h"

#include <map>
#include <memory>
#include <mutex>

class CCellWalkServices final : public ICellWalkServices {
public:
    CCellWalkServices();
    ~CCellWalkServices() override;

    // Installs the process-wide services.
    static void Install();

    // The walk header of a layer record: its box as the extent, its first and last cell, the
    // codes of those cells and the finest level as that of its last cell. False when the layer
    // has no cells.
    static bool HeaderOf(const CLayerShared* layer, CCellWalkHeader* out);

    int Begin(CCellWalk* walk, const CMapBox& box, CLayerShared* layer, CLayerData* data, uint8_t flag) override;
    int NextCell(CCellWalk* walk) override;
    void DecodePart(uint32_t cellCode, CMapBox* box, const CLayerShared* layer) override;
    void IndexChainLast(CIndexCellWalk* walk) override;
    void ClearTextRecords(CIndexCellWalk* walk) override;
    int BeginNear(CNearCellWalk* walk, GeoMapPoint p, int32_t radius, CLayerShared* layer, CLayerData* data,
                  uint8_t stepwise) override;
    int ContinueNear(CNearCellWalk* walk) override;
    void Forget(CCellWalk* walk) override;

    // Walks whose iterator is held.
    size_t HeldWalks();

private:
    struct State;
    State* Find(CCellWalk* walk);
    State* Make(CCellWalk* walk);
    int BeginTree(CIndexCellWalk* walk, const CMapBox& box, CLayerShared* layer);
    int NearStep(CNearCellWalk* walk, State& state);
    static void OpenNearCell(CNearCellWalk* walk, State& state);

    std::mutex m_lock;
    std::map<CCellWalk*, std::unique_ptr<State>> m_states;
};
