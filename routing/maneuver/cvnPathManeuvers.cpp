#include "cvnPathManeuvers.h"

#include "cvnManeuverGenerator.h"
#include "cvnRoadQueries.h"

#include <cmath>

namespace {

bool SameFeature(const CRoadSegment& a, const CRoadSegment& b)
{
    return a.featureId.recordNumber == b.featureId.recordNumber && a.featureId.elementIndex == b.featureId.elementIndex &&
           (a.featureId.layerWord & 0x7Fu) == (b.featureId.layerWord & 0x7Fu);
}

// The ways on from the far end of `from`, the way back left out; -1 when unreadable.
int WaysOn(const cvnManeuverGenerator& g, const CRoadSegment& from)
{
    CFixedSegmentList found;
    ISegmentList* holder = &found;
    uint16_t start = 0;
    if (g.Client().EnumConnectedSegments(from, 0, &holder, start) != kEngDone)
        return -1;
    int ways = 0;
    for (uint32_t i = 0; i < found.GetCount(); ++i) {
        if (!cvnIsSameSegment(*found.GetAtConst(i), from))
            ++ways;
    }
    return ways;
}

// The generator's description of the road from the start of s.
int Describe(cvnManeuverGenerator& g, const CRoadSegment& s, std::u16string& road)
{
    cvnMMResult_t match;
    match.state = cvnMMResult_t::kMatched;
    match.segment = s;
    int32_t start[2] = {0, 0};
    CRoadSegment::GetStartPoint(start, s);
    GeoPoint geo{0.0, 0.0};
    if (g.Client().MapPointToGeo(GeoMapPoint{start[0], start[1]}, geo) != kEngDone)
        return -1;
    const cvnMicroDegPoint p = cvnGeoToMapPoint(geo);
    // A zero coordinate means no position to the generator.
    match.matchedLongitude = p.x != 0 ? p.x : 1;
    match.matchedLatitude = p.y != 0 ? p.y : 1;
    match.distanceFromStart = 0;
    match.distanceToEnd = static_cast<int32_t>(cvnGetSegmentLength(s, g.Client()));
    // Each junction is described afresh, not as a move along the last one's road.
    g.ForgetPosition();
    if (g.ProcessMatch(&match) != 0)
        return -1;
    cvnManeuverList description;
    if (g.GetManeuverList(description) != 0)
        return -1;
    road = description.Text(0);
    return 0;
}

}  // namespace

int cvnMG_MakePathManeuvers(cvnManeuverGenerator& generator, const std::vector<CRoadSegment>& path,
                            const std::vector<double>& turns, std::vector<cvnPathManeuver>& out)
{
    out.clear();
    if (!generator.IsValid() || turns.size() != path.size())
        return -1;
    cvnRoadNameCache& names = generator.NameCache();
    for (size_t i = 1; i < path.size(); ++i) {
        CRoadSegment before = path[i - 1];
        CRoadSegment here = path[i];
        generator.FillBits(before);
        generator.FillBits(here);
        const double turn = turns[i];
        if (cvnManeuverGenerator::HasRoundabout(before) && cvnManeuverGenerator::HasRoundabout(here))
            continue;
        const bool sameStreet = SameFeature(before, here) ||
                                (names.HasName(before) && names.HasName(here) && names.IsSameRoad(before, here));
        if (sameStreet) {
            if (std::fabs(turn) < kMGStraightBelow)
                continue;
            const int ways = WaysOn(generator, before);
            if (ways < 0) {
                out.clear();
                return -1;
            }
            if (ways <= 1)
                continue;   // a bend of the street, nowhere else to go
        }
        cvnPathManeuver m;
        m.segment = static_cast<uint32_t>(i);
        m.headingChange = turn;
        if (cvnManeuverGenerator::HasRoundabout(here))
            m.kind = cvnPathManeuver::kRoundabout;
        else if (cvnManeuverGenerator::HasRamp(here))
            m.kind = cvnPathManeuver::kRamp;
        else if (cvnManeuverGenerator::HasFerry(here))
            m.kind = cvnPathManeuver::kFerry;
        if (Describe(generator, here, m.road) != 0) {
            out.clear();
            return -1;
        }
        out.push_back(std::move(m));
    }
    return 0;
}
