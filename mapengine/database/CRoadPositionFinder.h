// Road positions from the stored connection points of the map set: the N nearest to a point,
// read from the connection-point layer (record kind 19) of the approximated map.
#pragma once

#include "CJunctionRecordDecoders.h"
#include "CMapSet.h"
#include "CNearestSet.h"
#include "CRoadPosition.h"
#include "CTileLoader.h"

#include <cstdint>

class IRoadRecordAccess;
struct CLayerData;

// A kind-19 decoder and the connection-point layer (0xFFFF none).
class CConnectionPointLoader {
public:
    CConnectionPointLoader(CLayerData* layerData, IRoadRecordAccess* access);
    uint32_t Layer() const;
    // 1 when a record at the point loaded.
    int LoadAt(GeoMapPoint point);
    // 1 when the record at the position loaded.
    int LoadRange(const CFeaturePos& pos);
    // 0 when the loaded record is not for the direction.
    int Read(int direction, CRoadPosition& out) const;
    static bool UsableFor(uint8_t code, int direction) { return direction ? code != 1 : code != 0; }
    const CConnectionPointRecordDecoder* Record() const;

private:
    IRoadRecordAccess* m_access;
    CTileLoader m_loader;
};

class CRoadPositionFinder final : public CMapSetPart {
public:
    CRoadPositionFinder(CLayerData* layerData, IRoadRecordAccess& access);

    // The usable connection points within radius metres of g (degrees), nearest first (ties in
    // layer order), at most max of them; count is the number the search held, also when it
    // ended early. 1 when the walk over the layer completed, and only then are they copied.
    int FindNearest(int direction, GeoPoint g, double radius, uint32_t max, CRoadPosition* out, uint32_t* count);

private:
    IRoadRecordAccess& m_access;
    CConnectionPointLoader m_points;
};

// The box of a radius in metres around a point in degrees; false at the poles.
bool GeoBoxAround(GeoPoint centre, double radiusMetres, CGeoBox& out);
// A point in degrees as map units of the routing configuration's coordinate scale.
bool GeoToRoutingMapPoint(GeoPoint g, GeoMapPoint& out);
