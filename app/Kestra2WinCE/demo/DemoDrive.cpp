#include "DemoDrive.h"

#include "DemoRoot.h"
#include "TownMapSet.h"
#include "cvnNMEAFormatter.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <system_error>
#include <vector>

namespace cvnDemoRoot {

namespace {

// A town car: 12 m/s (43 km/h).
constexpr double kSpeed = 12.0;
constexpr double kMetresPerDegree = 111320.0;
// Monday 1 July 2024, 09:00:00 UTC; the week starts on Sunday. The recording's times only: the
// replay gives each second the device's time as it plays it.
constexpr double kStartOfWeekSeconds = 1 * 86400.0 + 9 * 3600.0;

struct Geo {
    double latitude;
    double longitude;
};

Geo ToGeo(const town::Point& p)
{
    const cvnMapTesting::MapPoint units = town::ToMap(p);
    return {town::kSouth + units.y * town::kDegreesPerUnit, town::kWest + units.x * town::kDegreesPerUnit};
}

double Metres(const Geo& a, const Geo& b, double& course)
{
    const double north = (b.latitude - a.latitude) * kMetresPerDegree;
    const double east = (b.longitude - a.longitude) * kMetresPerDegree * std::cos(a.latitude * std::numbers::pi / 180);
    course = std::fmod(std::atan2(east, north) * 180 / std::numbers::pi + 360.0, 360.0);
    return std::hypot(north, east);
}

// The route's line, or the first road's when the scene has no route.
std::vector<Geo> DrivePath()
{
    const town::Scene scene = town::MakeScene(kTownSeed);
    const std::vector<town::Feature>& routes = scene.stages[town::kRoute];
    const std::vector<town::Feature>& roads = scene.stages[town::kRoads];
    const town::Feature* line = !routes.empty() ? &routes.front() : (!roads.empty() ? &roads.front() : nullptr);
    std::vector<Geo> path;
    if (line != nullptr) {
        for (const town::Point& p : line->points)
            path.push_back(ToGeo(p));
    }
    return path;
}

cvnSatelliteInfo_t Sky()
{
    cvnSatelliteInfo_t sky{};
    constexpr uint8_t prns[] = {2, 5, 9, 12, 15, 18, 21, 25, 29};
    sky.inViewCount = static_cast<uint8_t>(std::size(prns));
    sky.usedCount = 7;
    for (size_t i = 0; i < std::size(prns); ++i) {
        sky.inViewList[i] = prns[i];
        sky.details[i].number = prns[i];
        sky.details[i].elevation = static_cast<uint8_t>(15 + 8 * i);
        sky.details[i].azimuth = static_cast<uint16_t>(40 * i);
        sky.details[i].signal = static_cast<uint16_t>(i < 7 ? 34 + i : 0);
        if (i < 7)
            sky.usedList[i] = prns[i];
    }
    return sky;
}

void AppendEpoch(cvnNMEAFormatter& writer, const Geo& at, double course, double seconds, std::string& out)
{
    cvnDetailedPVTData_t fix{};
    fix.fixDimension[0] = '3';
    fix.fixDimension[1] = 'D';
    fix.pvt.position.latitude = at.latitude;
    fix.pvt.position.longitude = at.longitude;
    fix.pvt.position.altitude = 420.0;
    fix.pvt.position.status = 1;
    fix.pvt.fixType = 0;
    fix.fixType = 0;
    fix.pvt.speed = static_cast<float>(kSpeed);
    fix.pvt.course = static_cast<float>(course);
    const int daySeconds = static_cast<int>(seconds) % 86400;
    fix.pvt.time.year = 2024;
    fix.pvt.time.month = 7;
    fix.pvt.time.day = static_cast<uint8_t>(1 + (static_cast<int>(seconds) - 86400) / 86400);
    fix.pvt.time.hour = static_cast<uint8_t>(daySeconds / 3600);
    fix.pvt.time.minute = static_cast<uint8_t>(daySeconds / 60 % 60);
    fix.pvt.time.second = static_cast<uint8_t>(daySeconds % 60);
    fix.pvt.time.gpsWeek = 2321;
    fix.pvt.time.secondsOfWeek = seconds;
    fix.satellitesUsed = 7;
    fix.hdop = 1.1f;
    fix.pdop = 1.9f;
    fix.vdop = 1.5f;
    static const cvnSatelliteInfo_t sky = Sky();

    // The formatter fills a text of kTextBytes at most: one text a sentence kind.
    const auto append = [&out](auto write) {
        char text[cvnNMEAFormatter::kTextBytes] = {};
        int16_t length = 0;
        write(text, length);
        out.append(text, static_cast<size_t>(length));
    };
    append([&](char* text, int16_t& length) { writer.Gga(fix, text, length); });
    append([&](char* text, int16_t& length) { writer.Rmc(fix, text, length); });
    append([&](char* text, int16_t& length) { writer.Gsa(fix, sky, text, length); });
    append([&](char* text, int16_t& length) { writer.Gsv(sky, text, length); });
}

}  // namespace

std::string DemoDriveNmea()
{
    const std::vector<Geo> path = DrivePath();
    cvnNMEAFormatter writer;
    writer.SetProtocol(3);
    std::string out;
    double seconds = kStartOfWeekSeconds;
    // Along each leg a fix a second; the distance past the last fix carries into the next leg.
    double carried = 0.0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        double course = 0.0;
        const double leg = Metres(path[i], path[i + 1], course);
        double along = carried;
        for (; along < leg; along += kSpeed) {
            const double t = leg > 0.0 ? along / leg : 0.0;
            const Geo at{path[i].latitude + t * (path[i + 1].latitude - path[i].latitude),
                         path[i].longitude + t * (path[i + 1].longitude - path[i].longitude)};
            AppendEpoch(writer, at, course, seconds, out);
            seconds += 1.0;
        }
        carried = along - leg;
    }
    return out;
}

bool WriteDemoDriveLog(const std::filesystem::path& root, std::string& error)
{
    const std::string text = DemoDriveNmea();
    if (text.empty()) {
        error = "the town has no route to drive along";
        return false;
    }
    const std::filesystem::path folder = root / kAppFolder;
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    std::ofstream out(folder / "DemoDrive.log", std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (failure || !out) {
        error = "cannot write " + (folder / "DemoDrive.log").string();
        return false;
    }
    return true;
}

}  // namespace cvnDemoRoot
