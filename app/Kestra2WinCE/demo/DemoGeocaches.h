// The demo device's stored geocaches: a GPX file in the user-data store's geocache folder
// (the store's file for new geocaches), which the store reads at start, so the geocache list,
// the details and their logs have something to show in the running program.
#pragma once

#include <filesystem>
#include <string>

namespace cvnDemoRoot {

// Host path of the file below the root.
constexpr const char* kDemoGeocachesFile = "HDD/USR/GC/Geocaches.gpx";

// The GPX text: a dozen geocaches around the position with types, sizes, ratings, owners,
// descriptions, hints, favourite points and a few logs each.
std::string DemoGeocachesGpx(double latitude, double longitude);
// Writes the file (and its folder); false with a reason in error when it cannot.
bool WriteDemoGeocaches(const std::filesystem::path& root, double latitude, double longitude, std::string& error);

}  // namespace cvnDemoRoot
