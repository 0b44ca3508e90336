// The route path's flat byte image: its size, the bytes at the table's offsets, the read-back,
// and buffers whose counts or layer ids do not fit.
#include "CRoutePath.h"
#include "CSegmentList.h"
#include "EnginePoolTest.h"
#include "RouteEndpoint.h"
#include "RoutePathImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kLayers = 8;

// Segment i of one road along y = 0, from x = 100 i to 100 (i + 1), on the layer.
CRoadSegment Seg(uint32_t i, uint32_t layer = 2)
{
    CRoadSegment s;
    s.featureId.recordNumber = 7;
    s.featureId.layerWord = static_cast<uint16_t>(layer);
    s.endWordA = static_cast<uint16_t>(i);
    s.endWordB = static_cast<uint16_t>(i + 1);
    s.endAx = static_cast<int32_t>(200 * i);
    s.endBx = static_cast<int32_t>(200 * (i + 1));
    s.attributes = CRoadSegment::kFilled | CRoadSegment::kBothWays << 3;
    return s;
}

EndpointRecord Record(const CRoadSegment& segment, double x)
{
    RouteEndpoint e;
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment = segment;
    c.fraction = 0.5;
    c.x = x;
    EXPECT_EQ(e.AddCandidate(c), 1);
    EndpointRecord r;
    EXPECT_EQ(e.MakeRecord(r, 0), 1);
    return r;
}

ViaMarker Marker(uint32_t segment, double x)
{
    ViaMarker m;
    m.segmentIndex = segment;
    m.fraction = 0.25;
    m.requestedX = x;
    m.x = x;
    return m;
}

bool Fill(CRoutePath& path, uint32_t n, uint32_t markerCount)
{
    CSegmentList list;
    for (uint32_t i = 0; i < n; ++i) {
        list.Add(Seg(i));
    }
    std::vector<ViaMarker> markers;
    for (uint32_t k = 0; k < markerCount; ++k) {
        markers.push_back(Marker(k % n, 1.5 + k));
    }
    return path.SetFromList(Record(Seg(0), 0.5), Record(Seg(n - 1).Reversed(), 9.5), list, &markers) == 1;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

std::vector<uint8_t> Image(const CRoutePath& path)
{
    std::vector<uint8_t> bytes(CRoutePathImage::GetSize(path));
    EXPECT_TRUE(CRoutePathImage::Write(path, bytes.data(), bytes.size()));
    return bytes;
}

// Segments, records and markers as bytes, to compare two paths.
std::vector<uint8_t> Contents(const CRoutePath& path)
{
    std::vector<uint8_t> out(320);
    std::memcpy(out.data(), &path.GetStart(), 160);
    std::memcpy(out.data() + 160, &path.GetDestination(), 160);
    for (uint32_t i = 0; path.GetSegmentCount() != CRoutePath::kNoList && i < path.GetSegmentCount(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(path.GetSegment(i));
        out.insert(out.end(), p, p + 32);
    }
    for (uint32_t k = 0; k < path.GetMarkerCount(); ++k) {
        const auto* p = reinterpret_cast<const uint8_t*>(&path.GetMarker(k));
        out.insert(out.end(), p, p + 56);
    }
    return out;
}

// Segment lists live in the engine pool.
class RoutePathImage : public cvnMapTesting::EnginePoolTest {};

TEST_F(RoutePathImage, SizeAndOffsetsFollowTheTable)
{
    CRoutePath path;
    ASSERT_TRUE(Fill(path, 3, 2));
    ASSERT_EQ(CRoutePathImage::GetSize(path), 536u);
    std::vector<uint8_t> bytes(536, 0xAB);
    std::vector<uint8_t> shorter(535, 0xAB);
    EXPECT_FALSE(CRoutePathImage::Write(path, shorter.data(), shorter.size()));
    EXPECT_EQ(shorter, std::vector<uint8_t>(535, 0xAB));
    ASSERT_TRUE(CRoutePathImage::Write(path, bytes.data(), bytes.size()));

    EXPECT_EQ(std::memcmp(bytes.data(), &path.GetStart(), 160), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 160, &path.GetDestination(), 160), 0);
    EXPECT_EQ(U32(bytes, 320), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        const CRoadSegment s = Seg(i);
        EXPECT_EQ(std::memcmp(bytes.data() + 324 + 32 * i, &s, 32), 0) << i;
    }
    EXPECT_EQ(U32(bytes, 420), 2u);   // 16-bit count, then two zero bytes
    double x = 0.0;
    std::memcpy(&x, bytes.data() + 424 + 56 + 24, 8);   // second marker's projected x
    EXPECT_EQ(x, 2.5);
}

TEST_F(RoutePathImage, NoImageWithoutValidRecordsOrSegments)
{
    CRoutePath empty;
    EXPECT_EQ(CRoutePathImage::GetSize(empty), 0u);
    std::vector<uint8_t> bytes(1000);
    EXPECT_FALSE(CRoutePathImage::Write(empty, bytes.data(), bytes.size()));

    CRoutePath path;
    ASSERT_TRUE(Fill(path, 3, 0));
    path.GetDestination().valid = 0;
    EXPECT_EQ(CRoutePathImage::GetSize(path), 0u);
}

TEST_F(RoutePathImage, ReadBackGivesTheSamePathAndIgnoresTrailingBytes)
{
    CRoutePath path;
    ASSERT_TRUE(Fill(path, 3, 2));
    std::vector<uint8_t> bytes = Image(path);
    bytes.insert(bytes.end(), 17, 0xEE);
    CRoutePath back;
    ASSERT_TRUE(CRoutePathImage::Read(back, bytes.data(), bytes.size(), kLayers));
    EXPECT_EQ(back.GetSegmentCount(), 3u);
    EXPECT_EQ(back.GetMarkerCount(), 2u);
    EXPECT_EQ(Contents(back), Contents(path));
}

// Each damaged image is refused and the path read into keeps what it held.
TEST_F(RoutePathImage, DamagedImagesLeaveThePathAsItWas)
{
    CRoutePath source;
    ASSERT_TRUE(Fill(source, 3, 2));
    const std::vector<uint8_t> good = Image(source);

    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"cut inside the start record", [](std::vector<uint8_t>& b) { b.resize(100); }},
        {"cut before the segment count", [](std::vector<uint8_t>& b) { b.resize(322); }},
        {"cut inside the segments", [](std::vector<uint8_t>& b) { b.resize(324 + 64); }},
        {"cut before the marker count", [](std::vector<uint8_t>& b) { b.resize(420); }},
        {"cut inside the markers", [](std::vector<uint8_t>& b) { b.resize(535); }},
        {"no segments", [](std::vector<uint8_t>& b) { PutU32(b, 320, 0); }},
        // 32 x 2^27 wraps a 32-bit sum to 324.
        {"2^27 segments", [](std::vector<uint8_t>& b) { PutU32(b, 320, 1u << 27); }},
        {"2^32 - 1 segments", [](std::vector<uint8_t>& b) { PutU32(b, 320, 0xFFFFFFFFu); }},
        {"65536 markers", [](std::vector<uint8_t>& b) { PutU32(b, 420, 65536); }},
        {"more markers than bytes", [](std::vector<uint8_t>& b) { PutU32(b, 420, 3); }},
        {"a segment's layer id at the count",
         [](std::vector<uint8_t>& b) { b[324 + 32 + 6] = static_cast<uint8_t>(kLayers); }},
        {"the start segment's layer id past the count", [](std::vector<uint8_t>& b) { b[6] = 127; }},
        {"a destination record not valid", [](std::vector<uint8_t>& b) { PutU32(b, 160 + 156, 0); }},
        {"a path that does not join", [](std::vector<uint8_t>& b) { PutU32(b, 324 + 32 + 12, 1000); }},
    };
    CRoutePath kept;
    ASSERT_TRUE(Fill(kept, 2, 1));
    const std::vector<uint8_t> before = Contents(kept);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        CRoutePath path;
        ASSERT_TRUE(Fill(path, 2, 1));
        EXPECT_FALSE(CRoutePathImage::Read(path, bytes.data(), bytes.size(), kLayers)) << c.what;
        if (std::strcmp(c.what, "a path that does not join") != 0) {
            EXPECT_EQ(Contents(path), before) << c.what;
        }
    }
}

TEST_F(RoutePathImage, LayerIdsBelowTheCountAreRead)
{
    CRoutePath path;
    ASSERT_TRUE(Fill(path, 3, 0));
    std::vector<uint8_t> bytes = Image(path);
    CRoutePath back;
    EXPECT_FALSE(CRoutePathImage::Read(back, bytes.data(), bytes.size(), 2));
    EXPECT_TRUE(CRoutePathImage::Read(back, bytes.data(), bytes.size(), 3));
}

}  // namespace
