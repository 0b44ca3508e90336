// Writing the demo device's files below its root, and the parts that the user data's GPX texts
// (waypoints, routes, tracks, geocaches) have in common.
#pragma once

#include <filesystem>
#include <string>

namespace cvnDemoRoot {

// Makes folder and those above it; false with "<folder>: <reason>" in error when it cannot.
bool MakeFolder(const std::filesystem::path& folder, std::string& error);
// Writes bytes as the whole file at path; false with "cannot write <path>" in error when it cannot.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error);
// Both: the file at root / file ("/"-separated) and its folder.
bool WriteFileBelow(const std::filesystem::path& root, const char* file, const std::string& bytes, std::string& error);

// The XML declaration and the start of a GPX 1.1 element from this writer, namespaces
// (" xmlns:name=\"...\"" each) beside the GPX one, each ending a line.
std::string GpxHead(const char* namespaces = "");
// The start tag of a point element ("wpt", "rtept", "trkpt") at the position, in degrees with
// six decimals.
std::string GpxPointStart(const char* element, double latitude, double longitude);

}  // namespace cvnDemoRoot
