// A GPX file of the demo device outside the store's folders, for the lists' Import...: a walk
// in the hills with two waypoints, a geocache, a route and a track, so that each list takes only
// its own kind from the one file.
#pragma once

#include <filesystem>
#include <string>

namespace cvnDemoRoot {

// Host path below the root; the device path is \HDD\GPX\HillWalk.gpx.
constexpr const char* kDemoImportFile = "HDD/GPX/HillWalk.gpx";
// What the file holds, for the tests of an import.
constexpr int kDemoImportWaypoints = 2;
constexpr int kDemoImportGeocaches = 1;
constexpr int kDemoImportRoutePoints = 3;
constexpr int kDemoImportTrackPoints = 12;

// The GPX text north of the position.
std::string DemoImportGpx(double latitude, double longitude);
// Writes the file (and its folder); false with a reason in error when it cannot.
bool WriteDemoImportFile(const std::filesystem::path& root, double latitude, double longitude, std::string& error);

}  // namespace cvnDemoRoot
