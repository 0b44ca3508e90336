#include "DemoRoutes.h"

#include "DemoFiles.h"

#include <cstddef>

namespace cvnDemoRoot {

namespace {

struct DemoStop {
    const char* name;
    // Offsets from the position, in degrees.
    double north;
    double east;
    int elevation;
};

constexpr DemoStop kWalk[] = {
    {"Town Hall", 0.0004, 0.0003, 512},
    {"Bridge", 0.0021, -0.0018, 487},
    {"Lookout", 0.0036, 0.0029, 561},
};

constexpr DemoStop kPark[] = {
    {"Park NW", -0.0030, 0.0040, 495},
    {"Park NE", -0.0030, 0.0070, 497},
    {"Park SE", -0.0052, 0.0070, 493},
    {"Park SW", -0.0052, 0.0040, 491},
};

template <std::size_t N>
std::string RouteGpx(const char* name, const char* type, const DemoStop (&stops)[N],
                     double latitude, double longitude)
{
    std::string text = GpxHead() + "<rte><name>";
    text += name;
    text += "</name><extensions><cvn:extensions xmlns:cvn=\"http://www.corvana.com/cvnext/0/2\"><cvn:sym1>";
    text += type;
    text += "</cvn:sym1></cvn:extensions></extensions>\r\n";
    for (const DemoStop& s : stops) {
        text += GpxPointStart("rtept", latitude + s.north, longitude + s.east);
        text += "<ele>" + std::to_string(s.elevation) + "</ele><name>" + s.name + "</name></rtept>\r\n";
    }
    text += "</rte>\r\n</gpx>\r\n";
    return text;
}

}  // namespace

std::string DemoRouteGpx(double latitude, double longitude)
{
    return RouteGpx("Town Walk", "SIMPLE_ROUTE", kWalk, latitude, longitude);
}

std::string DemoAreaRouteGpx(double latitude, double longitude)
{
    return RouteGpx("Park Area", "AREA_ROUTE", kPark, latitude, longitude);
}

bool WriteDemoRoutes(const std::filesystem::path& root, double latitude, double longitude, std::string& error)
{
    return WriteFileBelow(root, kDemoRouteFile, DemoRouteGpx(latitude, longitude), error) &&
           WriteFileBelow(root, kDemoAreaRouteFile, DemoAreaRouteGpx(latitude, longitude), error);
}

}  // namespace cvnDemoRoot
