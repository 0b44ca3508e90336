// Road positions from the stored connection points of the map set: the N nearest to a point,
// read from the connection-point layer (record kind 19) of the approximated map.
#pragma once

#include "CJunctionRecordDecoders.h"
#include "CMapSet.h"
#include "CNearestSet.h"
#include "CRoadPosition.h"
#include "CRoadSegment.h"
#include "CTileLoader.h"

#include <cstdint>
#include <memory>

class CChainConnections;
class CNodeDecoder;
class CSegmentAttributeReader;
class CWalkResult;
class IRoadRecordAccess;
struct CLayerData;

// What the position finder asks the road network about a segment.
class IRoadNetworkGeometry {
public:
    virtual ~IRoadNetworkGeometry() = default;
    // For a chain segment its chain address and entry index, and the lookup's direction flag
    // (the road network's: 1 when the segment runs the entry's way); 0 when there is none.
    virtual int GetSegmentAttributeRecord(const CRoadSegment& s, uint32_t& chainCell, uint32_t& chainRecord,
                                          uint16_t& entryIndex, int& reversed) = 0;
    // The nearest point of the segment's shape to g (degrees) and the shape index before it.
    virtual int GetSegmentBox(const CRoadSegment& s, GeoPoint g, GeoPoint& foot, uint16_t& index) = 0;
    // The fraction of the segment at which the point lies.
    virtual double GetSegmentShape(const CRoadSegment& s, GeoPoint foot, uint16_t index) = 0;
};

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
    // No point set: the latitude factor is left as it is.
    static constexpr double kNoPoint = -360.0;

    // What the finder reads through besides the map set's own parts; it goes after the finder.
    class Seams {
    public:
        virtual ~Seams() = default;
    };

    CRoadPositionFinder(CLayerData* layerData, IRoadRecordAccess& access);
    // With the parts the positions need; all but seams, which the finder keeps, must outlive it.
    CRoadPositionFinder(CLayerData* layerData, IRoadRecordAccess& access, IRoadNetworkGeometry* network,
                        CNodeDecoder* chains, CSegmentAttributeReader* attributes, CChainConnections* connections,
                        std::unique_ptr<Seams> seams = nullptr);

    // 1 when g projects onto the segment within its ends and onto its chain.
    int MakePosition(GeoPoint g, const CRoadSegment& s, CRoadPosition& out, int* outFlag);
    // The position's fraction along its chain at the foot point f (degrees).
    int MeasureAlongChain(GeoPoint f, CRoadPosition& p);
    int GetEntrySegment(const CRoadPosition& p, CRoadSegment& out);
    // p's point given: chain address, entry and fractions 0.0 or 1.0 at the segment's end.
    int FillFromSegmentEnd(const CRoadSegment& s, CRoadPosition& p);
    int QueryConnections(const CRoadPosition& p, int mode, uint32_t mask, CWalkResult& collector);

    // The usable connection points within radius metres of g (degrees), nearest first (ties in
    // layer order), at most max of them; count is the number the search held, also when it
    // ended early. 1 when the walk over the layer completed, and only then are they copied.
    int FindNearest(int direction, GeoPoint g, double radius, uint32_t max, CRoadPosition* out, uint32_t* count);

private:
    std::unique_ptr<Seams> m_seams;   // first, so that it goes last
    IRoadRecordAccess& m_access;
    CConnectionPointLoader m_points;
    IRoadNetworkGeometry* m_network = nullptr;
    CNodeDecoder* m_chains = nullptr;
    CSegmentAttributeReader* m_attributes = nullptr;
    CChainConnections* m_connections = nullptr;
};

// The box of a radius in metres around a point in degrees; false at the poles.
bool GeoBoxAround(GeoPoint centre, double radiusMetres, CGeoBox& out);
// A point in degrees as map units of the routing configuration's coordinate scale.
bool GeoToRoutingMapPoint(GeoPoint g, GeoMapPoint& out);
