// The layer codes of the open engine: each layer's feature type codes as the engine collected
// them when it started (its attribute type set: the classes its name group maps the layer's
// type bytes to), sorted and without repeats.
#pragma once

#include "IMapLayerCodes.h"

#include <cstdint>

class CAttributeTable;

class CEngineLayerCodes final : public IMapLayerCodes {
public:
    // Null reads the engine that is open at the time of each call.
    explicit CEngineLayerCodes(const CAttributeTable* data = nullptr) : m_data(data) {}

    // Null (and 0) without an open engine, beyond its layers or for a layer without codes.
    // The codes stay valid while the engine stays open.
    const uint16_t* GetLayerCodes(uint16_t layer, uint16_t* count) const override;

private:
    const CAttributeTable* m_data;
};
