// Writes the seed corpus of the route path image fuzzer: a path of three segments with two via
// markers, and the same path without markers.
#include "CRoutePath.h"
#include "CSegmentList.h"
#include "FuzzEngine.h"
#include "RouteEndpoint.h"
#include "RoutePathImage.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

CRoadSegment Seg(uint32_t i)
{
    CRoadSegment s;
    s.featureId.recordNumber = 7;
    s.featureId.layerWord = 2;
    s.endWordA = static_cast<uint16_t>(i);
    s.endWordB = static_cast<uint16_t>(i + 1);
    s.endAx = static_cast<int32_t>(200 * i);
    s.endBx = static_cast<int32_t>(200 * (i + 1));
    s.attributes = CRoadSegment::kFilled | CRoadSegment::kBothWays << 3;
    return s;
}

EndpointRecord Record(const CRoadSegment& segment)
{
    RouteEndpoint e;
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment = segment;
    c.fraction = 0.5;
    e.AddCandidate(c);
    EndpointRecord r{};
    e.MakeRecord(r, 0);
    return r;
}

bool WriteSeed(const std::string& file, uint32_t markerCount)
{
    CSegmentList list;
    for (uint32_t i = 0; i < 3; ++i) {
        list.Add(Seg(i));
    }
    std::vector<ViaMarker> markers(markerCount);
    for (uint32_t k = 0; k < markerCount; ++k) {
        markers[k].segmentIndex = k;
        markers[k].fraction = 0.5;
    }
    CRoutePath path;
    if (path.SetFromList(Record(Seg(0)), Record(Seg(2).Reversed()), list, &markers) != 1) {
        return false;
    }
    std::vector<uint8_t> image(CRoutePathImage::GetSize(path));
    if (image.empty() || !CRoutePathImage::Write(path, image.data(), image.size())) {
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return 2;
    }
    cvnFuzzEngine::QuietHeapEngine();
    std::filesystem::create_directories(argv[1]);
    const std::string dir = argv[1];
    return WriteSeed(dir + "/markers", 2) && WriteSeed(dir + "/plain", 0) ? 0 : 1;
}
