// The demo device's receiver log: a drive across the town along the scene's route, one epoch a
// second (GGA, RMC, GSA, GSV), that the start-up's log play loops, so the map shows a moving
// position without a receiver.
#pragma once

#include <filesystem>
#include <string>

namespace cvnDemoRoot {

// Device path of the log; ".log" makes the positioning replay it as text.
constexpr const char* kDriveLogPath = "\\HDD\\App\\DemoDrive.log";

// The NMEA text of the drive: every epoch's sentences, CR LF ended.
std::string DemoDriveNmea();
// kDriveLogPath below the root.
bool WriteDemoDriveLog(const std::filesystem::path& root, std::string& error);

}  // namespace cvnDemoRoot
