// The demo device's stored waypoints: a GPX file in the user-data store's waypoint folder, which
// the store reads at start, so the waypoint list has rows in the running program.
#pragma once

#include <filesystem>
#include <string>

namespace cvnDemoRoot {

// Host path of the file below the root.
constexpr const char* kDemoWaypointsFile = "HDD/USR/WP/DemoWaypoints.gpx";

// The GPX text: a few named waypoints around the position, each with a symbol and an elevation.
std::string DemoWaypointsGpx(double latitude, double longitude);
// Writes the file (and its folder); false with a reason in error when it cannot.
bool WriteDemoWaypoints(const std::filesystem::path& root, double latitude, double longitude, std::string& error);

}  // namespace cvnDemoRoot
