// Endpoints with their candidates, endpoint records, stops and the stop list.
#include "RouteEndpoint.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

cvnRCEndpointCandidate Candidate(uint16_t layer, uint32_t secondary, double x, double y)
{
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment.featureId.layerWord = layer;
    c.secondaryLayer = secondary;
    c.x = x;
    c.y = y;
    return c;
}

RouteEndpoint At(double x, double y)
{
    RouteEndpoint e;
    e.SetPosition(x, y);
    e.SetMapPoint(static_cast<int32_t>(x * 100), static_cast<int32_t>(y * 100));
    return e;
}

TEST(RouteEndpoint, EmptyCandidateFields)
{
    const cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&c);
    EXPECT_EQ(c.segment.attributes, CRoadSegment::kEmptyAttributes);
    EXPECT_EQ(c.associated.attributes, CRoadSegment::kEmptyAttributes);
    EXPECT_FALSE(c.segment.IsFilled());
    EXPECT_EQ(bytes[96], 0);
    EXPECT_EQ(bytes[100], 0);
    EXPECT_EQ(bytes[116], 0);
    EXPECT_EQ(bytes[120], 0);
    EXPECT_EQ(bytes[124], 255);
}

TEST(RouteEndpoint, CandidatesShareOneLayerAndFlag)
{
    RouteEndpoint e = At(1.0, 2.0);
    ASSERT_EQ(e.AddCandidate(Candidate(7, 0, 1.1, 2.1)), 1);   // an empty endpoint takes the layer
    EXPECT_EQ(e.GetLayerId(), 7u);
    EXPECT_EQ(e.AddCandidate(Candidate(8, 0, 1.2, 2.2)), 0);
    EXPECT_EQ(e.AddCandidate(Candidate(7, 1, 1.2, 2.2)), 0);
    ASSERT_EQ(e.AddCandidate(Candidate(7, 0, 1.3, 2.3)), 1);
    EXPECT_EQ(e.GetCandidateCount(), 2u);
    EXPECT_EQ(e.GetCandidate(1)->x, 1.3);

    RouteEndpoint other = At(5.0, 6.0);
    ASSERT_EQ(other.AddCandidate(Candidate(3, 1, 0, 0)), 1);
    EXPECT_EQ(other.IsSecondaryLayer(), 1u);
    other = e;   // a deep copy
    e.GetCandidate(0)->x = 9.0;
    EXPECT_EQ(other.GetCandidate(0)->x, 1.1);
    EXPECT_EQ(other.GetLayerId(), 7u);
    EXPECT_EQ(other.IsSecondaryLayer(), 0u);
    EXPECT_EQ(other.GetX(), 1.0);
}

TEST(RouteEndpoint, RecordsOfCandidates)
{
    RouteEndpoint e = At(1.5, 2.5);
    ASSERT_EQ(e.AddCandidate(Candidate(4, 1, 1.0, 2.0)), 1);
    EndpointRecord r;
    std::memset(static_cast<void*>(&r), 0x5A, sizeof r);
    ASSERT_EQ(e.MakeRecord(r, 0), 1);
    EXPECT_EQ(r.valid, 1u);
    EXPECT_EQ(std::memcmp(&r.candidate, e.GetCandidate(0), sizeof r.candidate), 0);
    EXPECT_EQ(r.requestedX, 1.5);
    EXPECT_EQ(r.requestedY, 2.5);
    EXPECT_EQ(r.secondaryLayer, 1u);
    EXPECT_EQ(e.MakeRecord(r, 1), 0);   // the count itself
    EXPECT_EQ(r.valid, 0u);
}

TEST(RouteEndpoint, MergingNeedsTheSamePositionAndLayer)
{
    const struct {
        const char* what;
        RouteEndpoint other;
        uint16_t layer;
        int merged;
        uint32_t count;
    } cases[] = {
        {"same", At(1.0, 2.0), 7, 1, 3},
        {"other position", At(1.0, 2.5), 7, 0, 1},
        {"other layer", At(1.0, 2.0), 8, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RouteEndpoint e = At(1.0, 2.0);
        ASSERT_EQ(e.AddCandidate(Candidate(7, 0, 0, 0)), 1);
        RouteEndpoint other = c.other;
        ASSERT_EQ(other.AddCandidate(Candidate(c.layer, 0, 0, 0)), 1);
        ASSERT_EQ(other.AddCandidate(Candidate(c.layer, 0, 1, 1)), 1);
        EXPECT_EQ(e.MergeIfSame(other), c.merged);
        EXPECT_EQ(e.GetCandidateCount(), c.count);
    }
    RouteEndpoint e = At(1.0, 2.0);
    ASSERT_EQ(e.AddCandidate(Candidate(7, 0, 0, 0)), 1);
    EXPECT_EQ(e.MergeIfSame(e), 1);
    EXPECT_EQ(e.GetCandidateCount(), 1u);
}

TEST(RouteStop, NamesEndpointsAndBoxes)
{
    RouteStop stop;
    EXPECT_EQ(stop.kind, 2u);
    EXPECT_EQ(stop.GetName(), nullptr);
    stop.SetName("Harbour");
    stop.GetFirstEndpoint() = At(3.0, 4.0);
    ASSERT_EQ(stop.GetFirstEndpoint().AddCandidate(Candidate(1, 0, 2.0, 5.0)), 1);
    RouteStop copy = stop;
    stop.SetName(nullptr);
    EXPECT_STREQ(copy.GetName(), "Harbour");
    EXPECT_EQ(stop.GetName(), nullptr);

    double box[4];
    copy.GetBoundingBox(box);   // not set: the requested position alone
    EXPECT_EQ(box[0], 3.0);
    EXPECT_EQ(box[1], 3.0);
    EXPECT_EQ(box[2], 4.0);
    EXPECT_EQ(box[3], 4.0);
    copy.set = 1;
    copy.GetBoundingBox(box);
    EXPECT_EQ(box[0], 2.0);
    EXPECT_EQ(box[1], 3.0);
    EXPECT_EQ(box[2], 4.0);
    EXPECT_EQ(box[3], 5.0);

    RouteStop other = copy;
    EXPECT_EQ(copy.MergeIfSame(other), 1);
    EXPECT_EQ(copy.GetFirstEndpoint().GetCandidateCount(), 2u);
    other.kind = 3;
    EXPECT_EQ(copy.MergeIfSame(other), 0);
}

TEST(RouteStopList, AppendsSetStopsAndRemovesInRange)
{
    RouteStopList list;
    RouteStop stop;
    EXPECT_EQ(list.Append(stop), 0);   // never filled in
    EXPECT_EQ(list.GetCount(), 0u);
    stop.set = 1;
    for (uint32_t v = 0; v < 3; ++v) {
        stop.value = v;
        ASSERT_EQ(list.Append(stop), 1);
    }
    for (const int32_t ignored : {5, 3, -1, -7, 1 << 27 | 1}) {
        list.RemoveAt(ignored);
    }
    ASSERT_EQ(list.GetCount(), 3u);
    list.RemoveAt(1);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0).value, 0u);
    EXPECT_EQ(list.GetAt(1).value, 2u);
    RouteStopList copy = list;
    list.RemoveAt(0);
    EXPECT_EQ(copy.GetCount(), 2u);
}

}  // namespace
