// Receiver seconds with one damaged part, read from the line through the real reader: what the
// bus and the unmatched result carry for each, beside gpsd's reading of the same seconds sent
// clean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cvnCLDP_COM.h"
#include "cvnFakeReceiverRoot.h"
#include "cvnHost.h"
#include "cvnHostSerial.h"
#include "cvnItemRecord.h"
#include "cvnPositioningTestSupport.h"
#include "testing/cvnHostTestRoot.h"

namespace {

using cvntest::Eventually;
using cvntest::Sentence;

constexpr int kStartSecond = 13 * 3600 + 10 * 60 + 20;  // 13:10:20 UTC
constexpr double kKnots = 24.0;
constexpr double kCourse = 90.0;

std::string Clock(int second)
{
    const int t = kStartSecond + second;
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02d%02d.000", t / 3600, t / 60 % 60, t % 60);
    return text;
}

std::string Coordinate(double value, int degreeDigits)
{
    value = std::fabs(value);
    const int d = static_cast<int>(value);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, d, (value - d) * 60.0);
    return text;
}

// One second of a receiver's output in its own order: GGA, GSA, GSV..., RMC, VTG.
struct Second {
    std::string gga, gsa;
    std::vector<std::string> gsv;
    std::string rmc, vtg;
};

Second CleanSecond(int i)
{
    const double latitude = 46.9480 + 0.0001 * i;
    const double longitude = 7.4474 + 0.00017 * i;
    char hdop[8];
    std::snprintf(hdop, sizeof hdop, "%.1f", 0.8 + 0.1 * (i % 5));
    char altitude[16];
    std::snprintf(altitude, sizeof altitude, "%.1f", 540.0 + 3.0 * i);
    const std::string position = Coordinate(latitude, 2) + ",N," + Coordinate(longitude, 3) + ",E";
    const std::string t = Clock(i);
    Second s;
    s.gga = Sentence("GPGGA," + t + "," + position + ",1,08," + hdop + "," + altitude + ",M,48.0,M,,");
    s.gsa = Sentence(std::string("GPGSA,A,3,02,05,07,12,15,18,21,24,,,,,1.9,") + hdop + ",1.4");
    const int prns[] = {2, 5, 7, 12, 15, 18, 21, 24, 29};
    std::string blocks[3];
    for (int k = 0; k < 9; ++k) {
        char block[32];
        std::snprintf(block, sizeof block, ",%02d,%02d,%03d,%02d", prns[k], 10 + 8 * k, (40 * k + i) % 360,
                      30 + (k + i) % 15);
        blocks[k / 4] += block;
    }
    for (int m = 0; m < 3; ++m) {
        s.gsv.push_back(Sentence("GPGSV,3," + std::to_string(m + 1) + ",09" + blocks[m]));
    }
    char motion[64];
    std::snprintf(motion, sizeof motion, "%.2f,%.2f", kKnots, kCourse);
    s.rmc = Sentence("GPRMC," + t + ",A," + position + "," + motion + ",150624,,");
    std::snprintf(motion, sizeof motion, "GPVTG,%.2f,T,,M,%.2f,N,%.2f,K", kCourse, kKnots, kKnots * 1.852);
    s.vtg = Sentence(motion);
    return s;
}

std::string Bytes(const Second& s, const std::string& afterGsa = "")
{
    std::string out = s.gga + "\r\n" + s.gsa + "\r\n" + afterGsa;
    for (const std::string& g : s.gsv) {
        out += g + "\r\n";
    }
    return out + s.rmc + "\r\n" + s.vtg + "\r\n";
}

// The sentence with the digit after its n-th comma changed and its old checksum kept.
std::string CorruptDigit(std::string sentence, int comma)
{
    size_t at = 0;
    for (int i = 0; i < comma; ++i) {
        at = sentence.find(',', at) + 1;
    }
    sentence[at] = sentence[at] == '9' ? '8' : static_cast<char>(sentence[at] + 1);
    return sentence;
}

// The sentence body with its checksum in lower-case hexadecimal: trailing mode fields, which
// the parser does not read, are tried until the checksum holds a letter.
std::string LowerCaseChecksum(const std::string& body)
{
    for (const char* tail : {"", ",A", ",D", ",E", ",N"}) {
        std::string sentence = Sentence(body + tail);
        const std::string digits = sentence.substr(sentence.size() - 2);
        if (digits.find_first_of("ABCDEF") != std::string::npos) {
            for (size_t i = sentence.size() - 2; i < sentence.size(); ++i) {
                sentence[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(sentence[i])));
            }
            return sentence;
        }
    }
    ADD_FAILURE() << "no checksum with a letter for " << body;
    return Sentence(body);
}

// The sentence again with one field emptied, under its new checksum.
std::string WithoutField(const std::string& sentence, int field)
{
    std::string body = sentence.substr(1, sentence.size() - 4);
    size_t at = 0;
    for (int i = 0; i < field; ++i) {
        at = body.find(',', at) + 1;
    }
    const size_t end = body.find(',', at);
    return Sentence(body.erase(at, end - at));
}

// Two SiRF frames back to back (the second holding "$" and a line-end byte) between random
// bytes, as a receiver that slips some binary output between its sentences.
std::string BinaryNoise()
{
    std::mt19937 random(7);
    std::string noise;
    for (int i = 0; i < 48; ++i) {
        noise += static_cast<char>(random() & 0xFF);
    }
    noise += cvntest::SirfFrame(std::string("\x04\x00\x01\x02\x03", 5));
    noise += cvntest::SirfFrame(std::string("\x29$G\x0D\x8A\x11\x24\x47\x50\x00", 10));
    for (int i = 0; i < 16; ++i) {
        noise += static_cast<char>(random() & 0xFF);
    }
    return noise + cvntest::SirfFrame(std::string("\x02\xFF\x24", 3));
}

// What the bus and the unmatched result carried for one epoch, and what the parser left.
struct Handed {
    cvnBCLDP::Epoch parsed;
    cvnPositionData_t position;
    cvnPVTData_t pvt;
    cvnDetailedPVTData_t detailed;
    cvnMMResult_t match;
    bool satellites = false;  // the satellites item and the fix with its satellites went out
};

class WatchedComponent : public cvnCLDP_COM {
public:
    using cvnCLDP_COM::cvnCLDP_COM;
    int Publish(uint32_t dataId) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            switch (dataId) {
            case kPosition: m_current.position = cvntest::LockedRecord<cvnPositionData_t>(GetDataObject(dataId)); break;
            case kPvt: m_current.pvt = cvntest::LockedRecord<cvnPVTData_t>(GetDataObject(dataId)); break;
            case kDetailedPvt:
                m_current.detailed = cvntest::LockedRecord<cvnDetailedPVTData_t>(GetDataObject(dataId));
                break;
            case kMMResult: m_current.match = cvntest::LockedRecord<cvnMMResult_t>(GetDataObject(dataId)); break;
            case kSatellites: m_satellitesOut = true; break;
            case kPvtSatellites: m_bothOut = true; break;
            default: break;
            }
        }
        return cvnCLDP_COM::Publish(dataId);
    }
    bool OnEpochComplete() override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_current = Handed{};
            m_current.parsed = WorkingEpoch();
            m_bothOut = false;
        }
        const bool complete = cvnCLDP_COM::OnEpochComplete();
        std::lock_guard<std::mutex> guard(m_lock);
        if (complete) {
            m_current.satellites = m_satellitesOut && m_bothOut;
            m_handed.push_back(m_current);
            m_satellitesOut = false;
        }
        return complete;
    }
    void WantAll()
    {
        for (uint32_t id : {kGpsTime, kPosition, kPvt, kDetailedPvt, kSatellites, kPvtSatellites, kMMResult}) {
            OnItemStart(id);
        }
    }
    std::vector<Handed> HandedOn()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_handed;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_handed.size();
    }

private:
    std::mutex m_lock;
    Handed m_current;
    bool m_satellitesOut = false;
    bool m_bothOut = false;
    std::vector<Handed> m_handed;
};

// gpsd's reading of a log, one line per second as the reference script writes it.
struct Reading {
    double latitude = 0.0, longitude = 0.0, altitude = 0.0, speed = 0.0, track = 0.0, hdop = 0.0;
    bool hasAltitude = false;
};

class DamagedEpochTest : public cvntest::FakeReceiverRootTest {
protected:

    std::map<std::string, Reading> GpsdReading(const std::string& log)
    {
        WriteHost("clean.nmea", log);
        const std::string command = std::string(CVN_SYSTEM_PYTHON) + " -c \"import sys; sys.path.insert(0, '" +
                                    CVN_POSITIONING_TESTING +
                                    "'); from gpsdecode_reference import reference; "
                                    "sys.stdout.write(reference(sys.argv[1]))\" " +
                                    Host("clean.nmea");
        std::map<std::string, Reading> readings;
        FILE* decoder = ::popen(command.c_str(), "r");
        if (decoder == nullptr) {
            ADD_FAILURE() << "no gpsdecode";
            return readings;
        }
        char line[512];
        while (std::fgets(line, sizeof line, decoder) != nullptr) {
            std::istringstream fields(line);
            std::string kind, time, altitude;
            Reading r;
            int mode = 0;
            double pdop = 0.0, vdop = 0.0;
            fields >> kind;
            if (kind != "E") {
                continue;
            }
            fields >> time >> r.latitude >> r.longitude >> altitude >> r.speed >> r.track >> mode >> r.hdop >> pdop >>
                vdop;
            r.hasAltitude = altitude != "-";
            r.altitude = r.hasAltitude ? std::stod(altitude) : 0.0;
            readings[time] = r;
        }
        EXPECT_EQ(::pclose(decoder), 0);
        return readings;
    }

};

// Each row is one damaged second between clean ones. A rejected GGA leaves the RMC's position
// with the altitude unknown (the last one stands, the GSA's 3D stands, and the unmatched
// result carries the same); a rejected RMC leaves the GGA's time, on the bus and in the
// unmatched result alike; both leave the VTG's speed, as the VTG ends the second; a rejected
// GSA leaves the RMC's speed, with no VTG taken after it, and the second waits for the next; an empty HDOP leaves the fix with the HDOP unknown; binary output
// between sentences leaves the second whole.
TEST_F(DamagedEpochTest, EachDamagedSecondHandsOnWhatItStillHolds)
{
    const struct {
        const char* name;
        std::function<std::string(Second)> damage;
        bool altitudeKnown;
        bool hdopKnown;
        bool rmcSpeed = true;  // the RMC ends the second, and its speed stands
        bool handedAtNext = false;  // the second goes out when the next one starts
    } rows[] = {
        {"GGA digit corrupted under its checksum",
         [](Second s) {
             s.gga = CorruptDigit(s.gga, 2);
             return Bytes(s);
         },
         false, true, false},
        {"GGA without checksum",
         [](Second s) {
             s.gga = s.gga.substr(0, s.gga.size() - 3);
             return Bytes(s);
         },
         false, true, false},
        {"GGA cut short",
         [](Second s) {
             s.gga = s.gga.substr(0, 30);
             return Bytes(s);
         },
         false, true, false},
        {"GGA over the sentence limit",
         [](Second s) {
             // An even count of zeros keeps the checksum right.
             s.gga = s.gga.substr(0, s.gga.size() - 3) + std::string(40, '0') + s.gga.substr(s.gga.size() - 3);
             return Bytes(s);
         },
         false, true, false},
        {"RMC checksum in lower case",
         [](Second s) {
             s.rmc = LowerCaseChecksum(s.rmc.substr(1, s.rmc.size() - 4));
             return Bytes(s);
         },
         true, true, false},
        {"RMC checksum *G1",
         [](Second s) {
             s.rmc = s.rmc.substr(0, s.rmc.size() - 2) + "G1";
             return Bytes(s);
         },
         true, true, false},
        {"GSA with 11 satellite fields",
         [](Second s) {
             s.gsa = Sentence(std::string("GPGSA,A,3,02,05,07,12,15,18,21,24,,,,1.9,1.0,1.4"));
             return Bytes(s);
         },
         true, true, true, true},
        {"GGA without HDOP, GSA with one",
         [](Second s) {
             s.gga = WithoutField(s.gga, 8);
             return Bytes(s);
         },
         true, true},
        {"GGA and GSA without DOPs",
         [](Second s) {
             s.gga = WithoutField(s.gga, 8);
             s.gsa = Sentence("GPGSA,A,3,02,05,07,12,15,18,21,24,,,,,,,");
             return Bytes(s);
         },
         true, false},
        {"SiRF frames and random bytes after the GSA", [](Second s) { return Bytes(s, BinaryNoise()); }, true, true},
    };

    WriteHost("App/Tesca.ini", "[LDP]\nGPSchipset=SiRFstar\nGpsDelayBeforeSwitchToNMEA=0\nGpsDelayAfterCommand=0\n"
                               "GpsDelayAfterNmeaWrite=0\nGpsDelayAfterModeSwitch=0\nGpsNoActivityTimeout=2000\n");
    receiver.EnableSirf(cvntest::SirfState{});
    WatchedComponent component(u"\\App\\Tesca.ini", 2);
    component.WantAll();
    ASSERT_EQ(component.Init(), 0);
    // The start-up configuration ends back in NMEA before the receiver reports.
    ASSERT_TRUE(Eventually([&] {
        const cvntest::SirfState s = receiver.Sirf();
        return s.ids.find('\x81') != std::string::npos && !s.binary && component.Controller() != nullptr &&
               !component.Controller()->IsBusy();
    }));
    const std::string commandsBefore = receiver.Sirf().ids;

    // Second 0 clean, then each row's second followed by a clean one.
    std::string clean;
    uint32_t seed = 1;
    const auto play = [&](int second, const std::string& bytes, bool handedAtNext = false) {
        clean += Bytes(CleanSecond(second));
        receiver.Play(bytes, seed++, 40);
        // One second at a time, so that the ring never fills however slow the machine.
        const size_t handed = static_cast<size_t>(handedAtNext ? second : second + 1);
        ASSERT_TRUE(Eventually([&] { return component.Count() >= handed; })) << second;
    };
    play(0, Bytes(CleanSecond(0)));
    for (size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(rows[r].name);
        const int second = static_cast<int>(2 * r + 1);
        play(second, rows[r].damage(CleanSecond(second)), rows[r].handedAtNext);
        play(second + 1, Bytes(CleanSecond(second + 1)));
    }
    EXPECT_EQ(component.Ring().Dropped(), 0u);
    // The binary output between sentences asked the receiver for nothing.
    EXPECT_EQ(receiver.Sirf().ids, commandsBefore);
    component.Uninit();

    const std::map<std::string, Reading> gpsd = GpsdReading(clean);
    const std::vector<Handed> handed = component.HandedOn();
    ASSERT_EQ(handed.size(), 2 * std::size(rows) + 1);
    const auto check = [&](int second, bool altitudeKnown, bool hdopKnown, bool rmcSpeed) {
        const Handed& h = handed[static_cast<size_t>(second)];
        const cvnGPSTime_t& t = h.pvt.time;
        char clock[16];
        std::snprintf(clock, sizeof clock, "%02d%02d%02d.%03d", t.hour, t.minute, t.second, t.milliseconds);
        EXPECT_EQ(clock, Clock(second));
        EXPECT_EQ(t.day * 10000 + t.month * 100 + t.year % 100, 150624);
        const auto found = gpsd.find(Clock(second));
        ASSERT_NE(found, gpsd.end());
        const Reading& r = found->second;
        EXPECT_EQ(h.position.status, 1);
        EXPECT_EQ(h.pvt.fixType, 0);
        EXPECT_NEAR(h.position.latitude, r.latitude, 1e-7);
        EXPECT_NEAR(h.position.longitude, r.longitude, 1e-7);
        EXPECT_NEAR(h.pvt.speed, r.speed, 0.01);
        // The speed is the RMC's whenever the RMC was taken; else the VTG's.
        EXPECT_EQ(h.pvt.speed, rmcSpeed ? static_cast<float>(kKnots * 0.514444)
                                        : static_cast<float>(std::round(kKnots * 185.2) / 100.0 * 0.277778));
        EXPECT_NEAR(h.pvt.course, r.track, 0.01);
        EXPECT_NEAR(h.parsed.pvt.course, r.track, 0.01);
        EXPECT_NEAR(h.match.rawLatitude, r.latitude * 1e6, 1.0);
        EXPECT_EQ(h.match.qualityClass, 7);
        // The map-matching side reads the same second as the bus.
        EXPECT_EQ(h.match.inputTimeWord, static_cast<int16_t>(t.gpsWeek));
        EXPECT_EQ(h.match.inputTime, static_cast<float>(t.secondsOfWeek));
        EXPECT_EQ(h.match.speed, static_cast<int16_t>(h.pvt.speed));
        ASSERT_TRUE(r.hasAltitude);
        if (altitudeKnown) {
            EXPECT_NEAR(h.position.altitude, r.altitude, 1e-4);
            EXPECT_STREQ(h.detailed.fixDimension, "3D");
            EXPECT_FALSE(h.parsed.altitudeStale);
        } else {
            // The last altitude stands, marked as not of this fix.
            const double last = handed[static_cast<size_t>(second - 1)].position.altitude;
            EXPECT_GT(last, 500.0);
            EXPECT_EQ(h.position.altitude, last);
            // The GSA's fix mode stands: it knows the fix, the lost GGA does not.
            EXPECT_STREQ(h.detailed.fixDimension, "3D");
        }
        EXPECT_EQ(h.pvt.position.altitude, h.position.altitude);
        EXPECT_EQ(h.detailed.pvt.position.altitude, h.position.altitude);
        EXPECT_NEAR(h.match.inputAltitude, h.position.altitude, 1e-3);
        if (hdopKnown) {
            EXPECT_NEAR(h.detailed.hdop, r.hdop, 1e-4);
            EXPECT_NEAR(h.detailed.horizontalError, 5.0 * r.hdop, 1e-4);
            EXPECT_EQ(h.detailed.fixQuality, static_cast<uint8_t>(100.0 - 30.0 * std::log10(r.hdop)));
        } else {
            EXPECT_EQ(h.detailed.hdop, 0.0f);
            EXPECT_EQ(h.detailed.horizontalError, 0.0f);
            EXPECT_EQ(h.detailed.fixQuality, cvnDetailedPVTData_t::kQualityUnknown);
        }
        EXPECT_EQ(h.detailed.satellitesUsed, 8);
        EXPECT_TRUE(h.satellites);
    };
    // gpsd reports from the second cycle on: second 0 only primes.
    for (size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(rows[r].name);
        const int second = static_cast<int>(2 * r + 1);
        check(second, rows[r].altitudeKnown, rows[r].hdopKnown, rows[r].rmcSpeed);
        SCOPED_TRACE("the clean second after");
        check(second + 1, true, true, true);
    }
}

}  // namespace
