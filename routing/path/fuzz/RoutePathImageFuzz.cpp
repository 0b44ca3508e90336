// libFuzzer target of the route path image reader: whatever the bytes, the read stays inside
// the buffer, and a path it accepts with valid flags of 1 writes back to an image it reads again.
#include "CRoutePath.h"
#include "FuzzEngine.h"
#include "RoutePathImage.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (cvnFuzzEngine::QuietHeapEngine(), true);
    (void)ready;
    CRoutePath path;
    if (!CRoutePathImage::Read(path, data, size, 8)) {
        return 0;
    }
    // A read takes any nonzero valid word, an image only records whose flag is 1.
    std::vector<uint8_t> image(CRoutePathImage::GetSize(path));
    if (image.empty()) {
        return 0;
    }
    CRoutePath back;
    if (!CRoutePathImage::Write(path, image.data(), image.size()) ||
        !CRoutePathImage::Read(back, image.data(), image.size(), 8) ||
        back.GetSegmentCount() != path.GetSegmentCount()) {
        __builtin_trap();
    }
    return 0;
}
