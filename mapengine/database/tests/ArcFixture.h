// Arc records of cell 1 as the connection and path-read tests lay them out, and the segment a
// loaded arc decodes to.
#pragma once

#include "CArcDecoder.h"
#include "CFixtureRoadNetwork.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace arc_fixture {

// Open both ways, end words 1, no arms; codes are the end codes at A and B.
inline void AddArc(cvnMapTesting::CFixtureRoadNetwork& net, uint32_t layer, uint32_t record, GeoMapPoint a,
                   GeoMapPoint b, uint32_t feature, uint16_t nodeA, uint16_t nodeB,
                   std::pair<uint8_t, uint8_t> codes = {0, 0})
{
    cvnMapTesting::CFixtureRoadNetwork::Arc arc;
    arc.layer = layer;
    arc.cell = 1;
    arc.record = record;
    CArcRecordValues& v = arc.values;
    v.endA = a;
    v.endB = b;
    v.recordNumber = feature;
    v.value = 1;
    v.nodeA = nodeA;
    v.nodeB = nodeB;
    v.oneWay = 2;
    v.endWordA = 1;
    v.endWordB = 1;
    v.armA = 255;
    v.armB = 255;
    v.endCodes[0] = codes.first;
    v.endCodes[1] = codes.second;
    net.AddArc(arc);
}

inline CRoadSegment LoadArc(CArcDecoder& arcs, uint32_t level, uint32_t record, int reversed)
{
    EXPECT_EQ(arcs.LoadByAddress(0, level, 1, record), 1);
    CRoadSegment s;
    arcs.DecodeSegment(level, reversed, &s);
    return s;
}

}   // namespace arc_fixture
