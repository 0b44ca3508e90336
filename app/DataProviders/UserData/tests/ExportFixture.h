// A real store in a fresh device root for the export's tests: the manager made the one of the
// process, clocks the test sets (a tick count that moves by a step at each reading, a fixed
// universal time), free space through the host's hook, a counted watchdog, and helpers that
// make tracks and routes and read the files written.
#pragma once

#include "ExportManager.h"
#include "UgdsManagerFixture.h"
#include "UgdsRecords.h"
#include "UgdsRouteFormat.h"
#include "UgdsTrackFormat.h"

#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostFileHook.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace ExportTesting {

using namespace UgdsManagerTesting;
using UserDataObjects::UgdsManager;

inline constexpr int64_t kMiB = 1 << 20;

inline QString GpxSchema()
{
    return QStringLiteral(CVN_GPX_SCHEMA);
}

inline bool HaveTool(const char* name) { return std::system((std::string("which ") + name + " > /dev/null 2>&1").c_str()) == 0; }

// The clocks the export reads: a tick count that moves by the step at each reading, and a
// fixed universal time.
inline uint32_t g_tick = 0;
inline uint32_t g_tickStep = 0;
inline uint32_t SteppingTick() { return g_tick += g_tickStep; }
inline cvnHost::SystemTime g_time;
inline cvnHost::SystemTime FixedTime() { return g_time; }

inline cvnHost::SystemTime TimeOf(int year, int month, int day, int hour, int minute, int second)
{
    cvnHost::SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
    t.second = static_cast<uint16_t>(second);
    return t;
}

inline TrackPoint PointAt(double latitude, double longitude, uint32_t time)
{
    TrackPoint p;
    UgdsStorePoint_t units;
    p.lat = UgdsApi::LatToStoreUnits(units, latitude);
    p.lon = UgdsApi::LonToStoreUnits(units, longitude);
    p.time = time;
    p.flags = 100 << 8;
    return p;
}

inline QByteArray WaypointText(const QByteArray& name, double lat, double lon)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"" +
           QByteArray::number(lat, 'f', 6) + "\" lon=\"" + QByteArray::number(lon, 'f', 6) + "\"><name>" + name +
           "</name><sym>Flag</sym></wpt></gpx>";
}

inline QByteArray GeocacheText(const QByteArray& code, double lat, double lon)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"" +
           QByteArray::number(lat, 'f', 6) + "\" lon=\"" + QByteArray::number(lon, 'f', 6) + "\"><name>" + code +
           "</name><type>Geocache|Traditional Cache</type><extensions><groundspeak:cache id=\"12\" "
           "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"><groundspeak:name>Box " +
           code + "</groundspeak:name></groundspeak:cache></extensions></wpt></gpx>";
}

class ExportStoreTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        UgdsManager& manager = Make();
        ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
        UgdsManager::SetInstance(&manager);
        g_time = TimeOf(2009, 1, 12, 3, 4, 5);
        g_tick = 0;
        g_tickStep = 0;
        cvnHost::SetSystemTimeSource(&FixedTime);
        cvnHost::SetTickSource(&SteppingTick);
        ns_Export::ExportServices services;
        services.freeSpace = [this](bool toSdCard) -> int64_t {
            ++spaceQueries_;
            const std::optional<uint64_t> free =
                cvnHost::FreeBytesAvailable(toSdCard ? u"\\SDMMC" : u"\\HDD");
            return free ? static_cast<int64_t>(*free) : -1;
        };
        services.refreshWatchdog = [this] { ++watchdog_; };
        ns_Export::SetExportServices(services);
        // Plenty of space unless a test says otherwise.
        cvnHost::SetFreeSpaceHook([this](const std::string&) -> std::optional<uint64_t> { return free_(); });
    }
    void TearDown() override
    {
        cvnHost::SetFileHook({});
        cvnHost::SetFreeSpaceHook(nullptr);
        ns_Export::SetExportServices({});
        cvnHost::SetTickSource(nullptr);
        cvnHost::SetSystemTimeSource(nullptr);
        ManagerTest::TearDown();
    }
    UgdsManager& M() { return *manager_; }
    UgdsApi& Store() { return *manager_->Store(); }

    UgdsManager::UgdsID_t NewTrack(const QString& name, int points, double lat0)
    {
        for (int i = 0; i < points; ++i)
            EXPECT_EQ(Store().TRK_AddActivePoint(PointAt(lat0 + i * 0.0001, 11.0 + i * 0.0001,
                                                         1000000000 + 10 * static_cast<uint32_t>(i))),
                      1);
        std::unique_ptr<TrackRecord> record = CreateTrackRecord(2, nullptr);
        record->SetValue(0x2, name);
        const UgdsManager::UgdsID_t id = M().SaveActiveTrack(record.get(), name, 1);
        EXPECT_NE(id, 0u) << M().GetLastError();
        return id;
    }
    UgdsManager::UgdsID_t NewRoute(const QString& name)
    {
        std::unique_ptr<RouteRecord> record = CreateRouteRecord(2, nullptr);
        record->SetValue(0x40, name);
        QVector<RoutePoint> points{RoutePointAt(48.1, 11.1, u"Start"), RoutePointAt(48.2, 11.2, u"End")};
        const UgdsManager::UgdsID_t id = M().CreateRouteFile(record.get(), &points);
        EXPECT_NE(id, 0u) << M().GetLastError();
        return id;
    }
    std::string HostOf(const QString& devicePath) const
    {
        return cvnHost::ResolvePath(devicePath.toStdU16String()).value_or(std::string());
    }
    QByteArray ReadDevice(const QString& devicePath) const
    {
        std::ifstream in(HostOf(devicePath), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return QByteArray::fromStdString(s.str());
    }
    void WriteDevice(const QString& devicePath, const QByteArray& bytes)
    {
        std::ofstream out(HostOf(devicePath), std::ios::binary | std::ios::trunc);
        out.write(bytes.constData(), bytes.size());
    }
    bool DeviceExists(const QString& devicePath) const { return cvnHost::StatPath(devicePath.toStdU16String()).has_value(); }

    std::function<std::optional<uint64_t>()> free_ = [] { return std::optional<uint64_t>(1ull << 32); };
    int spaceQueries_ = 0;
    int watchdog_ = 0;
};

}  // namespace ExportTesting
