// A layer item's cell reader for the near search over the map engine's own readers: the layer
// item reference's near and box queries, each hit positioned on the session's feature cursor
// and read through it as a place feature.
//
// The reference's feature iterator runs its near query without pausing at rings (its ring
// state and the suspended query's continuation stay inside the layer cursor), so one item is
// one ring up to the radius: the queue then orders items, not rings.
#pragma once

#include "CLayerItemReader.h"

class CLayerItemCellReader final : public CLayerItemReader {
public:
    // ref stands on its item (it is owned); cursor is the caller's and must not be moved by
    // another reader while this one delivers.
    CLayerItemCellReader(std::unique_ptr<CLayerItemRef> ref, CFeatureCursor& cursor);

    // The item's integer grid (map's sense); false when the reference has no layer.
    bool Grid(PlaceCellGrid* out) const;

    // IPlaceCellReader
    bool StartNear(const MapPoint& centre, uint32_t radiusMetres, uint32_t firstRingMetres) override;
    bool StartBox(double west, double east, double south, double north) override;
    uint32_t ReachedMetres() override { return m_radius; }

private:
    uint32_t m_radius = 0;
};
