// The two fixture roads the route path tests run over: an east road along y = 0 from (0, 0) to
// (300, 0) (record 1) and a north road (record 2) whose points each test chooses, so one test can
// draw it with the route and another against it.
#pragma once

#include "CFixtureRoadNetwork.h"
#include "CFixtureSegmentGeometry.h"
#include "CRoutingConfig.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace cvnRoutePathTesting {

// Adds both roads and makes the config over them current; false when the config cannot be built.
[[nodiscard]] inline bool InstallTwoRoads(cvnMapTesting::CFixtureRoadNetwork& fixture, CRoutingConfig& config,
                                          std::vector<GeoMapPoint> north)
{
    cvnMapTesting::CFixtureRoadNetwork::Feature east;
    east.record = 1;
    east.points = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};
    cvnMapTesting::CFixtureRoadNetwork::Feature second;
    second.record = 2;
    second.points = std::move(north);
    fixture.AddFeature(east);
    fixture.AddFeature(second);
    if (!cvnMapTesting::CFixtureSegmentGeometry::MakeConfig(config))
        return false;
    CRoutingConfig::SetCurrent(&config);
    return true;
}

// One segment over every edge of a feature, in drawing order.
inline CRoadSegment WholeSegment(const cvnMapTesting::CFixtureRoadNetwork::Feature& f)
{
    CRoadSegment s = cvnMapTesting::CFixtureSegmentGeometry::Segment(f, 0);
    const uint32_t last = static_cast<uint32_t>(f.points.size() - 1);
    s.endWordB = static_cast<uint16_t>(last);
    s.endBx = 2 * f.points[last].x;
    s.endBy = 2 * f.points[last].y;
    return s;
}

} // namespace cvnRoutePathTesting
