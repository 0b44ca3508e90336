// What a view's selection needs of the map data: a feature's box through a reference on its
// layer cell, the first point of its decoded record, the engine layer that an item's layer id
// names in its map, and the scale steps of that layer. The map database implements it over
// its layer cells, decoders and scale ranges; tests use a double.
#pragma once

#include <cstdint>

#include "CRecordDecoder.h"
#include "GeoTypes.h"

class ISelectionFeatures {
public:
    struct LayerInfo {
        uint16_t engineLayer = 0xFFFF;
        uint8_t recordKind = 0;
        bool scaleControlled = false;
    };

    virtual ~ISelectionFeatures() = default;

    // The record's box in degrees; false when the cell cannot be referenced.
    virtual bool FeatureBox(const CFeaturePos& pos, CGeoBox& out) const = 0;
    // The point of a point record, the first point of a line or an area, in degrees; false when
    // the record cannot be decoded.
    virtual bool FirstPoint(const CFeaturePos& pos, GeoPoint& out) const = 0;
    // The layer among the map's layers whose layer id is layerId; false when there is none.
    virtual bool FindLayer(uint16_t mapIndex, uint16_t layerId, LayerInfo& out) const = 0;
    // A scale at which the layer shows its level 1, searched upward (or downward) from scale.
    virtual bool FindScaleWithLevel(uint16_t engineLayer, double scale, bool upward, double& out) const = 0;
};
