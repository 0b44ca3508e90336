#include "DemoWaypoints.h"

#include "DemoFiles.h"

namespace cvnDemoRoot {

namespace {

struct DemoPoint {
    const char* name;
    const char* symbol;
    // Offsets from the position, in degrees.
    double north;
    double east;
    int elevation;
};

constexpr DemoPoint kPoints[] = {
    {"Town Hall", "Flag, Blue", 0.0004, 0.0003, 512},
    {"Bakery", "Waypoint", -0.0011, 0.0015, 498},
    {"Bridge", "Anchor", 0.0021, -0.0018, 487},
    {"Lookout", "Flag, Blue", 0.0036, 0.0029, 561},
    {"Car Park", "Waypoint", -0.0027, -0.0032, 490},
    {"Camp", "Waypoint", 0.0052, -0.0046, 533},
};

}  // namespace

std::string DemoWaypointsGpx(double latitude, double longitude)
{
    std::string text = GpxHead();
    int minute = 0;
    for (const DemoPoint& p : kPoints) {
        text += GpxPointStart("wpt", latitude + p.north, longitude + p.east);
        text += "<ele>" + std::to_string(p.elevation) + "</ele>";
        text += "<time>2026-05-01T10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00Z</time>";
        text += std::string("<name>") + p.name + "</name><sym>" + p.symbol + "</sym></wpt>\r\n";
        minute += 7;
    }
    text += "</gpx>\r\n";
    return text;
}

bool WriteDemoWaypoints(const std::filesystem::path& root, double latitude, double longitude, std::string& error)
{
    return WriteFileBelow(root, kDemoWaypointsFile, DemoWaypointsGpx(latitude, longitude), error);
}

}  // namespace cvnDemoRoot
