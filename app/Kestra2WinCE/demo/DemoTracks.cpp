#include "DemoTracks.h"

#include "DemoFiles.h"

#include <cmath>
#include <cstdio>

namespace cvnDemoRoot {

namespace {

constexpr int kPoints = 24;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

std::string DemoTrackGpx(double latitude, double longitude)
{
    std::string text = GpxHead() + "<trk><name>Riverside Loop</name><trkseg>\r\n";
    // A loop of about 1.5 km east of the position, one point a minute, over a small rise.
    for (int i = 0; i < kPoints; ++i) {
        const double angle = 2.0 * kPi * i / kPoints;
        const double lat = latitude - 0.0020 + 0.0030 * std::sin(angle);
        const double lon = longitude + 0.0045 + 0.0040 * std::cos(angle);
        const int elevation = 490 + static_cast<int>(25.0 * (1.0 + std::sin(angle)));
        char time[32];
        std::snprintf(time, sizeof time, "2026-06-14T08:%02d:00Z", i);
        text += GpxPointStart("trkpt", lat, lon) + "<ele>" + std::to_string(elevation) + "</ele><time>" + time +
                "</time></trkpt>\r\n";
    }
    text += "</trkseg></trk>\r\n</gpx>\r\n";
    return text;
}

bool WriteDemoTracks(const std::filesystem::path& root, double latitude, double longitude, std::string& error)
{
    return WriteFileBelow(root, kDemoTrackFile, DemoTrackGpx(latitude, longitude), error);
}

}  // namespace cvnDemoRoot
