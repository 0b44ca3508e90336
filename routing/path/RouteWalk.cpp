#include "RouteWalk.h"

#include "CRoadNetwork.h"
#include "CRoutePath.h"
#include "CRoutingConfig.h"

namespace {

// A feature shape index as a position along the segment in its direction of travel; the
// index names the edge that begins there in feature order.
int64_t PositionOf(const CRoadSegment& segment, uint32_t shapeIndex)
{
    const int64_t first = segment.PointIndexA();
    const int64_t last = segment.PointIndexB();
    return first < last ? shapeIndex - first : first - shapeIndex - 1;
}

struct Shape {
    const GeoMapPoint* points = nullptr;
    uint32_t count = 0;
    bool reversed = false;

    GeoMapPoint At(int64_t p) const { return points[reversed ? count - p - 1 : p]; }
    bool Holds(int64_t p) const { return points != nullptr && p >= 0 && p < count; }
};

}  // namespace

int WalkRoutePath(const RouteWalkRequest& request, IPointSink& sink)
{
    const CRoutePath* path = request.path;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (request.session == nullptr || path == nullptr || config == nullptr) {
        return 0;
    }
    const uint32_t n = path->GetSegmentCount();
    if (n == 0 || n == CRoutePath::kNoList || request.startSegment >= n) {
        return 0;
    }
    CRoadNetwork* network = request.session->GetRoadNetwork();
    if (network == nullptr) {
        return 0;
    }
    uint32_t i = request.startSegment;
    const CRoadSegment* segment = path->GetSegment(i);
    GeoMapPoint start{0, 0};
    config->GeoToMapPoint(GeoPoint{request.startX, request.startY}, start);
    GeoMapPoint foot{0, 0};
    uint32_t edge = 0;
    if (network->ProjectOnSegment(*segment, start, foot, edge) != 1) {
        return 0;
    }
    // The geometry's buffer is only good until its next read, so the shape is read again
    // whenever the walk moves on.
    Shape shape;
    shape.points = CRoutePath::GetSegmentShape(*request.session, *segment, shape.count, shape.reversed);
    if (shape.points == nullptr || shape.count == 0) {
        return 0;
    }
    int64_t pos = PositionOf(*segment, edge);

    const EndpointRecord& destination = path->GetDestination();
    const uint32_t lastIndex = n - 1;
    const int64_t destinationPos = PositionOf(*path->GetSegment(lastIndex), destination.candidate.nodeIndex);
    const GeoPoint destinationPoint{destination.candidate.x, destination.candidate.y};

    GeoMapPoint previous{0, 0};
    if (i == 0 && PositionOf(*segment, path->GetStart().candidate.nodeIndex) >= pos) {
        pos = PositionOf(*segment, path->GetStart().candidate.nodeIndex);
        const GeoPoint s{path->GetStart().candidate.x, path->GetStart().candidate.y};
        config->GeoToMapPoint(s, previous);
        sink.AddPoint(s.x, s.y);
    } else if (i == lastIndex && pos >= destinationPos) {
        sink.AddPoint(destinationPoint.x, destinationPoint.y);
        return 1;
    } else {
        if (!shape.Holds(pos)) {
            return 0;
        }
        previous = shape.At(pos);
        GeoPoint g{};
        config->MapToGeoPoint(previous, g);
        sink.AddPoint(g.x, g.y);
    }

    uint32_t sum = 0;
    for (;;) {
        GeoMapPoint next{0, 0};
        bool atDestination = false;
        if (i == lastIndex && pos >= destinationPos) {
            config->GeoToMapPoint(destinationPoint, next);
            atDestination = true;
        } else {
            if (!shape.Holds(pos + 1)) {
                return 1;   // a shape that does not hold the path's positions ends the walk
            }
            next = shape.At(pos + 1);
            ++pos;
            if (pos + 1 == shape.count) {
                if (i == lastIndex) {
                    return 1;
                }
                ++i;
                segment = path->GetSegment(i);
                shape.points = CRoutePath::GetSegmentShape(*request.session, *segment, shape.count, shape.reversed);
                pos = 0;
            }
        }
        const uint32_t step = config->MapDistance(previous, next, nullptr);
        sum = sum + step < sum ? UINT32_MAX : sum + step;
        if (static_cast<float>(sum) > request.distanceLimit) {
            return 1;
        }
        GeoPoint g{};
        config->MapToGeoPoint(next, g);
        if (atDestination) {
            g = destinationPoint;
        }
        sink.AddPoint(g.x, g.y);
        if (atDestination) {
            return 1;
        }
        previous = next;
    }
}
