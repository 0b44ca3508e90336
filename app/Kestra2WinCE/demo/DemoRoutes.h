// The demo device's stored routes: GPX files in the user-data store's route folder, which the
// store reads at start, so the route list has rows in the running program: a walk through the
// town and an area route around the park.
#pragma once

#include <filesystem>
#include <string>

namespace cvnDemoRoot {

// Host paths of the files below the root.
constexpr const char* kDemoRouteFile = "HDD/USR/RTE/DemoTownWalk.gpx";
constexpr const char* kDemoAreaRouteFile = "HDD/USR/RTE/DemoParkArea.gpx";

// The GPX texts around the position: the walk (a plain route) and the park (an area route).
std::string DemoRouteGpx(double latitude, double longitude);
std::string DemoAreaRouteGpx(double latitude, double longitude);
// Writes both files (and their folder); false with a reason in error when it cannot.
bool WriteDemoRoutes(const std::filesystem::path& root, double latitude, double longitude, std::string& error);

}  // namespace cvnDemoRoot
