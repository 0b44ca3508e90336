#include "DemoImports.h"

#include "DemoFiles.h"

#include <cstdio>

namespace cvnDemoRoot {

namespace {

// North of the town, clear of the store's own objects.
constexpr double kNorth = 0.0150;

}  // namespace

std::string DemoImportGpx(double latitude, double longitude)
{
    const double base = latitude + kNorth;
    std::string text = GpxHead(" xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"");
    text += GpxPointStart("wpt", base, longitude - 0.0030) +
            "<ele>812</ele><time>2026-07-02T08:00:00Z</time><name>Hill Gate</name><sym>Waypoint</sym></wpt>\r\n";
    text += GpxPointStart("wpt", base + 0.0040, longitude + 0.0020) +
            "<ele>905</ele><time>2026-07-02T09:10:00Z</time><name>Summit Cairn</name><sym>Flag, Blue</sym></wpt>\r\n";
    text += GpxPointStart("wpt", base + 0.0025, longitude + 0.0045) +
            "<time>2026-07-01T12:00:00Z</time><name>GC1H001</name><sym>Geocache</sym>"
            "<type>Geocache|Traditional Cache</type><groundspeak:cache archived=\"False\" available=\"True\">"
            "<groundspeak:name>Shepherd's Hut</groundspeak:name><groundspeak:placed_by>Hiker</groundspeak:placed_by>"
            "<groundspeak:owner>Hiker</groundspeak:owner><groundspeak:type>Traditional Cache</groundspeak:type>"
            "<groundspeak:container>Small</groundspeak:container><groundspeak:difficulty>2</groundspeak:difficulty>"
            "<groundspeak:terrain>3</groundspeak:terrain>"
            "<groundspeak:short_description>Behind the hut.</groundspeak:short_description>"
            "<groundspeak:encoded_hints>Under the bench</groundspeak:encoded_hints>"
            "</groundspeak:cache></wpt>\r\n";
    text += "<rte><name>Hill Path</name>\r\n";
    const char* stops[kDemoImportRoutePoints] = {"Path Start", "Path Bend", "Path End"};
    for (int i = 0; i < kDemoImportRoutePoints; ++i)
        text += GpxPointStart("rtept", base + 0.0015 * i, longitude - 0.0020 + 0.0020 * i) + "<name>" + stops[i] +
                "</name></rtept>\r\n";
    text += "</rte>\r\n<trk><name>Hill Walk</name><trkseg>\r\n";
    // Up the hill, a point every two minutes.
    for (int i = 0; i < kDemoImportTrackPoints; ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "2026-07-02T08:%02d:00Z", 2 * i);
        text += GpxPointStart("trkpt", base + 0.0004 * i, longitude - 0.0030 + 0.0004 * i) + "<ele>" +
                std::to_string(812 + 8 * i) + "</ele><time>" + time + "</time></trkpt>\r\n";
    }
    text += "</trkseg></trk>\r\n</gpx>\r\n";
    return text;
}

bool WriteDemoImportFile(const std::filesystem::path& root, double latitude, double longitude, std::string& error)
{
    return WriteFileBelow(root, kDemoImportFile, DemoImportGpx(latitude, longitude), error);
}

}  // namespace cvnDemoRoot
