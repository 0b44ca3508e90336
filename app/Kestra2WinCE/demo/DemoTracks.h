// The demo device's stored track: a GPX file in the user-data store's track folder, which the
// store reads at start, so the track list has a stored row below the active track in the running
// program: a loop along the river with times and elevations.
#pragma once

#include <filesystem>
#include <string>

namespace cvnDemoRoot {

// Host path of the file below the root.
constexpr const char* kDemoTrackFile = "HDD/USR/TRK/DemoRiversideLoop.gpx";

// The GPX text around the position.
std::string DemoTrackGpx(double latitude, double longitude);
// Writes the file (and its folder); false with a reason in error when it cannot.
bool WriteDemoTracks(const std::filesystem::path& root, double latitude, double longitude, std::string& error);

}  // namespace cvnDemoRoot
