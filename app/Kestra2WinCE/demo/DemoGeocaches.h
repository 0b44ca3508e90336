// The demo device's stored geocaches: a GPX file in the user-data store's geocache folder
// (the store's file for new geocaches), which the store reads at start, so the geocache list,
// the details and their logs have something to show in the running program.
#pragma once

#include <filesystem>
#include <string>

namespace cvnDemoRoot {

// Host path of the file below the root.
constexpr const char* kDemoGeocachesFile = "HDD/USR/GC/Geocaches.gpx";
// The pictures attached to a geocache: below the root in this folder, on the device in
// kDemoPicturesDevicePath. The geocache named kDemoPicturesCache has two of them.
constexpr const char* kDemoPicturesFolder = "HDD/USR/GC/Pictures";
constexpr const char* kDemoPicturesDevicePath = "\\HDD\\USR\\GC\\Pictures\\";
constexpr const char* kDemoPicturesCache = "Old Mill";
constexpr int kDemoPicturesCount = 2;

// The GPX text: a dozen geocaches around the position with types, sizes, ratings, owners,
// descriptions, hints, favourite points and a few logs each, one with its pictures.
std::string DemoGeocachesGpx(double latitude, double longitude);
// The geocaches the device itself found: those made on it whose newest log is "Found it" (the
// store takes their status from their own logs). The device's lifetime find count holds them.
int DemoGeocachesFoundHere();
// Writes the file and the pictures (and their folders); false with a reason in error when it
// cannot.
bool WriteDemoGeocaches(const std::filesystem::path& root, double latitude, double longitude, std::string& error);

}  // namespace cvnDemoRoot
