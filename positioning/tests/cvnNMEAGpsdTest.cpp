#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "cvnCLDP_COM.h"
#include "cvnFakeReceiverRoot.h"
#include "cvnHost.h"
#include "cvnHostSerial.h"
#include "testing/cvnHostTestRoot.h"
#include "cvnPositioningTestSupport.h"
#include "cvnItemRecord.h"

namespace {

using cvntest::Eventually;

std::string ReadData(const std::string& name)
{
    std::ifstream in(std::string(CVN_POSITIONING_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Satellite {
    int prn, elevation, azimuth, snr, used;
    bool operator==(const Satellite&) const = default;
};

struct Reading {
    std::string time;
    double latitude, longitude, altitude, speed, track;
    int mode;
    double hdop, pdop, vdop;
    std::vector<Satellite> satellites;
    std::string date;           // ddmmyy, where the reference stores it
    bool hasAltitude = true;    // gpsd got an altitude
};

// gpsd's reading of a log, as the reference script stored it.
std::vector<Reading> ReadReference(const std::string& name)
{
    std::vector<Reading> readings;
    std::istringstream lines(ReadData(name));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "E") {
            Reading r{};
            std::string altitude;
            fields >> r.time >> r.latitude >> r.longitude >> altitude >> r.speed >> r.track >> r.mode >> r.hdop >>
                r.pdop >> r.vdop >> r.date;
            r.hasAltitude = altitude != "-";
            r.altitude = r.hasAltitude ? std::stod(altitude) : 0.0;
            readings.push_back(r);
        } else if (kind == "S" && !readings.empty()) {
            Satellite s{};
            fields >> s.prn >> s.elevation >> s.azimuth >> s.snr >> s.used;
            readings.back().satellites.push_back(s);
        }
    }
    return readings;
}

// What the parser left in the working records when an epoch was handed on.
struct Parsed {
    cvnBCLDP::Epoch epoch;
    cvnGPSTime_t time;
    cvnSatelliteInfo_t satellites;
};

class WatchedComponent : public cvnCLDP_COM {
public:
    using cvnCLDP_COM::cvnCLDP_COM;
    bool OnEpochComplete() override
    {
        Parsed parsed{WorkingEpoch(), {}, {}};
        auto* time = static_cast<cvnCDataItem<cvnGPSTime_t>*>(GetDataObject(kGpsTime));
        time->Lock();
        parsed.time = time->Record();
        time->Unlock();
        SatellitesItem().Lock();
        parsed.satellites = SatellitesItem().Record();
        SatellitesItem().Unlock();
        {
            std::lock_guard<std::mutex> guard(lock);
            if (parsed.epoch.gga) {
                epochs.push_back(parsed);
            }
        }
        return cvnCLDP_COM::OnEpochComplete();
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return epochs.size();
    }
    std::mutex lock;
    std::vector<Parsed> epochs;
};

class NmeaGpsdTest : public cvntest::FakeReceiverRootTest {
protected:
};

// Each log through the pseudo-terminal: per epoch the parser's records are gpsd's reading of
// the same sentences. The receiver log has a receiver's order and satellites; the other is
// gpsbabel's rendering of a GPX track (RMC first, GSA last).
TEST_F(NmeaGpsdTest, ParsedEpochsMatchGpsdReading)
{
    for (const std::string name : {"receiver", "babel"}) {
        SCOPED_TRACE(name);
        const std::vector<Reading> reference = ReadReference(name + ".ref");
        ASSERT_GE(reference.size(), 20u);
        const std::string log = ReadData(name + ".nmea");
        // Epochs start at their GGA in the receiver log, at their RMC in gpsbabel's. Each ends
        // with its own second: the receiver's at its RMC, gpsbabel's at its GSA, which comes
        // last; so the log's last epoch needs no later time.
        const std::string first = name == "receiver" ? "$GPGGA" : "$GPRMC";

        WriteHost("App/Tesca.ini", "[LDP]\nGpsNoActivityTimeout=2000\n");
        WatchedComponent component(u"\\App\\Tesca.ini", 2);
        ASSERT_EQ(component.Init(), 0);
        size_t start = 0;
        uint32_t seed = 1;
        // One epoch at a time, so that the ring never fills however slow the machine.
        for (size_t played = 0; start < log.size(); ++played) {
            size_t end = log.find(first, start + 1);
            if (end == std::string::npos) {
                end = log.size();
            }
            receiver.Play(log.substr(start, end - start), seed++, 40);
            start = end;
            ASSERT_TRUE(Eventually([&] { return component.Count() >= played + 1; })) << played;
        }
        ASSERT_TRUE(Eventually([&] { return component.Count() >= reference.size(); }));
        EXPECT_EQ(component.Ring().Dropped(), 0u);
        component.Uninit();

        ASSERT_EQ(component.epochs.size(), reference.size());
        for (size_t i = 0; i < reference.size(); ++i) {
            const Reading& r = reference[i];
            const Parsed& p = component.epochs[i];
            SCOPED_TRACE(r.time);
            char clock[16];
            std::snprintf(clock, sizeof clock, "%02d%02d%02d.%03d", p.time.hour, p.time.minute, p.time.second,
                          p.time.milliseconds);
            EXPECT_EQ(clock, r.time);
            EXPECT_GE(p.time.year, 2000);
            EXPECT_NEAR(p.epoch.position.latitude, r.latitude, 1e-7);
            EXPECT_NEAR(p.epoch.position.longitude, r.longitude, 1e-7);
            EXPECT_NEAR(p.epoch.position.altitude, r.altitude, 1e-4);
            EXPECT_NEAR(p.epoch.pvt.speed, r.speed, 0.01);
            EXPECT_NEAR(p.epoch.pvt.course, r.track, 0.01);
            if (p.epoch.gsa) {
                EXPECT_EQ(p.epoch.detailed.fixDimension[0] - '0', r.mode);
            }
            if (r.hdop > 0.0) {
                EXPECT_NEAR(p.epoch.detailed.hdop, r.hdop, 1e-4);
                EXPECT_NEAR(p.epoch.detailed.pdop, r.pdop, 1e-4);
                EXPECT_NEAR(p.epoch.detailed.vdop, r.vdop, 1e-4);
            }
            std::vector<Satellite> satellites;
            for (int k = 0; k < p.satellites.inViewCount; ++k) {
                const cvnSatelliteEntry_t& s = p.satellites.details[k];
                satellites.push_back({s.number, s.elevation, s.azimuth, s.signal, s.used});
            }
            EXPECT_EQ(satellites, r.satellites);
        }
    }
}

// The component fed sentence by sentence, keeping what the parser left in the working records
// at the end of each epoch.
class OrderComponent : public cvnCLDP_COM {
public:
    using cvnCLDP_COM::cvnCLDP_COM;
    bool OnEpochComplete() override
    {
        Parsed parsed{WorkingEpoch(), cvntest::LockedRecord<cvnGPSTime_t>(GetDataObject(kGpsTime)), {}};
        SatellitesItem().Lock();
        parsed.satellites = SatellitesItem().Record();
        SatellitesItem().Unlock();
        epochs.push_back(parsed);
        return cvnCLDP_COM::OnEpochComplete();
    }
    void Feed(const std::string& log)
    {
        std::istringstream lines(log);
        std::string line;
        while (std::getline(lines, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
                line.pop_back();
            }
            NmeaParser().Parse(line.c_str(), line.size());
        }
    }
    std::vector<Parsed> epochs;
};

class NmeaOrderTest : public cvnHostTesting::DeviceRootTest {};

std::string Clock(const cvnGPSTime_t& t)
{
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d%02d%02d.%03d", t.hour, t.minute, t.second, t.milliseconds);
    return clock;
}

// One 15-minute track, south and west, over a UTC midnight and a stretch of 2D fixes without
// altitude, in the SiRF order (GGA first, RMC and VTG last) and with RMC first and GSA, GSV
// and GLL after the GGA. Each second is one epoch of that second's sentences alone, as gpsd
// reads them.
TEST_F(NmeaOrderTest, EpochsOfEitherOrderMatchGpsd)
{
    for (const std::string name : {"orders_sirf", "orders_rmcfirst"}) {
        SCOPED_TRACE(name);
        const std::vector<Reading> reference = ReadReference(name + ".ref");
        ASSERT_GE(reference.size(), 890u);
        WriteHost("App/Tesca.ini", "[LDP]\n");
        OrderComponent component(u"\\App\\Tesca.ini", 2);
        // The last epoch goes out with its own last sentence: no later time follows.
        component.Feed(ReadData(name + ".nmea"));

        std::map<std::string, size_t> byTime;
        for (size_t i = 0; i < component.epochs.size(); ++i) {
            const cvnGPSTime_t& t = component.epochs[i].time;
            char date[16];
            std::snprintf(date, sizeof date, "%02d%02d%02d", t.day, t.month, t.year % 100);
            EXPECT_TRUE(byTime.emplace(Clock(t) + " " + date, i).second) << "two epochs at " << Clock(t);
        }
        // gpsd reports from the second cycle on; the first second is one epoch here.
        EXPECT_EQ(component.epochs.size(), reference.size() + 1);

        double lastAltitude = 0.0;
        size_t flat = 0;
        for (const Reading& r : reference) {
            SCOPED_TRACE(r.time);
            const auto found = byTime.find(r.time + " " + r.date);
            ASSERT_NE(found, byTime.end());
            const Parsed& p = component.epochs[found->second];
            const cvnBCLDP::Epoch& e = p.epoch;
            ASSERT_TRUE(e.gga && e.rmc && e.gsa && e.gsv);
            EXPECT_EQ(e.position.status, 1);
            EXPECT_NEAR(e.position.latitude, r.latitude, 1e-7);
            EXPECT_NEAR(e.position.longitude, r.longitude, 1e-7);
            EXPECT_LT(e.position.latitude, 0.0);
            EXPECT_LT(e.position.longitude, 0.0);
            if (r.hasAltitude) {
                EXPECT_NEAR(e.position.altitude, r.altitude, 1e-4);
                EXPECT_FALSE(e.altitudeStale);
                EXPECT_EQ(e.detailed.fixDimension[0] - '0', r.mode);
                lastAltitude = e.position.altitude;
            } else {
                // No altitude in the GGA: the last one stays, marked; the GSA says 2D.
                ++flat;
                EXPECT_TRUE(e.altitudeStale);
                EXPECT_EQ(e.position.altitude, lastAltitude);
                EXPECT_STREQ(e.detailed.fixDimension, "2D");
            }
            EXPECT_NEAR(e.pvt.speed, r.speed, 0.01);
            EXPECT_NEAR(e.pvt.course, r.track, 0.01);
            EXPECT_NEAR(e.detailed.hdop, r.hdop, 1e-4);
            EXPECT_NEAR(e.detailed.pdop, r.pdop, 1e-4);
            EXPECT_NEAR(e.detailed.vdop, r.vdop, 1e-4);
            std::vector<Satellite> satellites;
            for (int k = 0; k < p.satellites.inViewCount; ++k) {
                const cvnSatelliteEntry_t& s = p.satellites.details[k];
                satellites.push_back({s.number, s.elevation, s.azimuth, s.signal, s.used});
            }
            EXPECT_EQ(satellites, r.satellites);
        }
        EXPECT_GE(flat, 30u);
        EXPECT_TRUE(byTime.count("235959.000 311224") == 1 && byTime.count("000000.000 010125") == 1);
    }
}

}  // namespace
