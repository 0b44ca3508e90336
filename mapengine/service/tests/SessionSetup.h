// What the session tests set up before their first session: the engine's layer state over a
// few hand-made layer tables, a map node with its context, and a view on the fixtures' square.
#pragma once

#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapListNode.h"
#include "CMapSession.h"
#include "ILayerStateSources.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace cvnSessionTesting {

// A 240 x 320 pixel view about (10 E, 50 N) at 1:5,000.
class WideStateView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 5000.0; }
    IntRect ViewRect() const override { return {0, 0, 240, 320}; }
    MapPoint Centre() const override { return {10.0, 50.0}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {9.0, 11.0, 49.0, 51.0}; }
    void ZoomAboutCentre(double) override {}
};

// A 200 x 200 pixel view of the square 8..9 E, 45..46 N at 1:5,000.
class SquareStateView final : public ILayerStateView {
public:
    double CurrentScale() const override { return 5000.0; }
    IntRect ViewRect() const override { return {0, 0, 200, 200}; }
    MapPoint Centre() const override { return {8.5, 45.5}; }
    MapBox ViewRectToGeoBox(const IntRect&) const override { return {8.0, 9.0, 45.0, 46.0}; }
    void ZoomAboutCentre(double) override {}
};

// Points the map data at whole tables, so that no count can disagree with its array.
template <size_t Slots, size_t Types, size_t Maps>
void PointAtTables(LayerStateMapData& data, const LayerSlotRecord (&slots)[Slots], const LayerTypeRecord (&types)[Types],
                   LayerMapRecord (&maps)[Maps], const LayerItemTypeTable& itemTypes, const uint8_t (&defaults)[Slots])
{
    data.slots = slots;
    data.slotCount = static_cast<uint16_t>(Slots);
    data.types = types;
    data.typeCount = static_cast<uint16_t>(Types);
    data.maps = maps;
    data.mapCount = static_cast<uint16_t>(Maps);
    data.itemTypes = &itemTypes;
    data.defaults = defaults;
}

// A layer state with a slot for each of the data's, bound to the view; null when it is not ready.
inline std::unique_ptr<CLayerState> ReadyLayerState(LayerStateMapData& data, ILayerStateView& view)
{
    auto state = std::make_unique<CLayerState>();
    if (state->Init(data.slotCount) != 1)
        return nullptr;
    state->Bind(&data, &view, nullptr);
    if (!state->IsReady())
        return nullptr;
    return state;
}

// Gives the node a context for session 1 (over the layer data, when there is any) and returns a
// session set on the node, the state and its data.
inline MapSessionSet SessionSetOn(CMapListNode* node, const CLayerState& state, LayerStateMapData& data,
                                  CLayerData* layerData = nullptr)
{
    auto* context = new CMapContext;
    context->session = 1;
    context->layerData = layerData;
    CMapListNode::Init(node, context, nullptr, true);
    MapSessionSet set;
    set.map = node;
    set.layerState = &state;
    set.mapData = &data;
    return set;
}

// Projects the square 8..9 E, 45..46 N onto the view rectangle from (0, 0), north at the top, and
// refreshes the session; false when the projection cannot be made. The session's plane has the
// latitude negated.
inline bool ShowSquare(CMapSession& session, const IntRect& view)
{
    const ScreenPoint screen[3] = {{0, 0}, {view.right, 0}, {0, view.bottom}};
    const MapPoint map[3] = {{8.0, -46.0}, {9.0, -46.0}, {8.0, -45.0}};
    if (session.Projection().Setup(screen, map) == 0)
        return false;
    session.ApplyViewRect(view);
    session.Refresh(0);
    return true;
}

} // namespace cvnSessionTesting
