#include "DemoWaypoints.h"

#include <cstdio>
#include <fstream>
#include <system_error>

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

std::string Fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

std::string DemoWaypointsGpx(double latitude, double longitude)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<gpx version=\"1.1\" creator=\"cvnWriteDemoRoot\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
    int minute = 0;
    for (const DemoPoint& p : kPoints) {
        text += "<wpt lat=\"" + Fixed(latitude + p.north, 6) + "\" lon=\"" + Fixed(longitude + p.east, 6) + "\">";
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
    const std::filesystem::path path = root / kDemoWaypointsFile;
    std::error_code failure;
    std::filesystem::create_directories(path.parent_path(), failure);
    if (failure) {
        error = path.parent_path().string() + ": " + failure.message();
        return false;
    }
    const std::string text = DemoWaypointsGpx(latitude, longitude);
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace cvnDemoRoot
