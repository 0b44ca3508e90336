#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "cvnCLDP_COM.h"
#include "cvnFakeReceiver.h"
#include "cvnHost.h"
#include "cvnHostSerial.h"
#include "testing/cvnHostTestRoot.h"
#include "cvnPositioningTestSupport.h"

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
            fields >> r.time >> r.latitude >> r.longitude >> r.altitude >> r.speed >> r.track >> r.mode >> r.hdop >>
                r.pdop >> r.vdop;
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

class NmeaGpsdTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ASSERT_TRUE(receiver.Ready());
        cvnHost::SetSerialDevice(u"COM1:", receiver.DevicePath());
    }
    void TearDown() override
    {
        cvnHost::SetSerialDevice(u"COM1:", "");
        DeviceRootTest::TearDown();
    }
    cvntest::FakeReceiver receiver;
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
        // Epochs start at their GGA in the receiver log, at their RMC in gpsbabel's.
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

}  // namespace
