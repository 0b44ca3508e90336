// A layer item's reader for the along-route search over the map engine's own readers: the
// layer item reference's corridor query (a polyline, a width in metres and the category pairs),
// each hit positioned on the session's feature cursor and read through it as a place feature,
// with the hit's nearest polyline edge, nearest point and distance key from the query.
#pragma once

#include "CLayerItemReader.h"

class CLayerItemCorridorReader final : public CLayerItemReader {
public:
    // ref stands on its item (it is owned); cursor is the caller's and must not be moved by
    // another reader while this one delivers.
    CLayerItemCorridorReader(std::unique_ptr<CLayerItemRef> ref, CFeatureCursor& cursor);

    // IPlaceCellReader: corridors only.
    bool StartNear(const MapPoint&, uint32_t, uint32_t) override { return false; }
    bool StartBox(double, double, double, double) override { return false; }
    bool StartCorridor(const PlaceCorridorQuery& corridor) override;
    uint32_t ReachedMetres() override { return 0; }
    int32_t CorridorVertex() override;
    bool CorridorNearestPoint(MapPoint* out) override;
    uint16_t CorridorDistance() override;
};
