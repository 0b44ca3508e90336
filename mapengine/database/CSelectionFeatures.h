// The map data behind a view's selection: a feature's box through a reference on its layer
// cell, the first point of its record decoded with a decoder of its layer's kind, the engine
// layer that an item's layer id names in its map, and the level-1 scale steps of that layer's
// visibility list in the current detail row (engine setting 0).
#pragma once

#include "ISelectionFeatures.h"

struct CLayerData;
class CLayerScaleRanges;

class CSelectionFeatures final : public ISelectionFeatures {
public:
    // Both borrowed; ranges may be null (no layer is then scale-controlled).
    CSelectionFeatures(CLayerData* layerData, CLayerScaleRanges* ranges) : m_layerData(layerData), m_ranges(ranges) {}

    bool FeatureBox(const CFeaturePos& pos, CGeoBox& out) const override;
    bool FirstPoint(const CFeaturePos& pos, GeoPoint& out) const override;
    // A layer is scale-controlled when the engine's scale ranges are enabled and its
    // visibility list has rows.
    bool FindLayer(uint16_t mapIndex, uint16_t layerId, LayerInfo& out) const override;
    bool FindScaleWithLevel(uint16_t engineLayer, double scale, bool upward, double& out) const override;

private:
    CLayerData* m_layerData;
    CLayerScaleRanges* m_ranges;
};
