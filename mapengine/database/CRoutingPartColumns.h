// Where the part of a segment that lies in another record takes its event costs: the first
// routing set of the segment's map whose road layer carries the part's layer code.
#pragma once

#include "CSegmentCosts.h"

class CRoutingConfig;
class IRoadRecordAccess;

class CRoutingPartColumns final : public IEventPartColumns {
public:
    // The configuration's map records name the routing sets' road layers; the layers tell
    // their codes. Both outlive this.
    CRoutingPartColumns(const CRoutingConfig& config, IRoadRecordAccess& layers) : m_config(config), m_layers(layers)
    {
    }

    int ColumnOfLayerCode(uint32_t map, uint16_t layerCode, uint32_t* column) const override;

private:
    const CRoutingConfig& m_config;
    IRoadRecordAccess& m_layers;
};
