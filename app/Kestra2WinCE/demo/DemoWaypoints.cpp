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
    // What its page shows beside "Description".
    const char* description;
};

constexpr DemoPoint kPoints[] = {
    {"Town Hall", "Flag, Blue", 0.0004, 0.0003, 512, "Market square side"},
    {"Bakery", "Waypoint", -0.0011, 0.0015, 498, "Open from six"},
    {"Bridge", "Anchor", 0.0021, -0.0018, 487, "Riverside walk"},
    {"Lookout", "Flag, Blue", 0.0036, 0.0029, 561, "View over the town"},
    {"Car Park", "Waypoint", -0.0027, -0.0032, 490, "Free on Sundays"},
    {"Camp", "Waypoint", 0.0052, -0.0046, 533, "Tents by the lake"},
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
        text += std::string("<name>") + p.name + "</name><cmt>" + p.description + "</cmt><sym>" + p.symbol +
                "</sym></wpt>\r\n";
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
