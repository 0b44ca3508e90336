#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnHost.h"
#include "cvnSavedSettingsComponent.h"
#include "testing/cvnHostTestRoot.h"
#include "cvnPositioningTestSupport.h"
#include "cvnItemRecord.h"

namespace {

using cvntest::Eventually;
using cvntest::Sentence;
using cvntest::TestManager;

std::string Coordinate(double value, int degreeDigits)
{
    value = std::fabs(value);
    const int d = static_cast<int>(value);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%09.6f", degreeDigits, d, (value - d) * 60.0);
    return text;
}

// One second of receiver output.
struct Fix {
    int second = 0;
    double latitude = 47.5;
    double longitude = 8.25;
    double altitude = 420.0;
    double knots = 20.0;
    double course = 90.0;
    int satellites = 8;
    std::string hdop = "1.0";
    bool gga = true;
    bool gsa = true;
    int quality = 1;
    bool rmcValid = true;
    bool noAltitude = false;
};

std::vector<std::string> Sentences(const Fix& f)
{
    char time[16];
    std::snprintf(time, sizeof time, "1200%02d.00", f.second);
    const std::string lat = Coordinate(f.latitude, 2) + (f.latitude < 0 ? ",S" : ",N");
    const std::string lon = Coordinate(f.longitude, 3) + (f.longitude < 0 ? ",W" : ",E");
    std::vector<std::string> out;
    char text[160];
    if (f.gga) {
        char altitude[32] = "";
        if (!f.noAltitude) {
            std::snprintf(altitude, sizeof altitude, "%.1f", f.altitude);
        }
        std::snprintf(text, sizeof text, "GPGGA,%s,%s,%s,%d,%02d,%s,%s,M,48.0,M,,", time, lat.c_str(), lon.c_str(),
                      f.quality, f.satellites, f.hdop.c_str(), altitude);
        out.push_back(Sentence(text));
    }
    if (f.gsa) {
        std::string prns;
        for (int i = 0; i < 12; ++i) {
            prns += (i < f.satellites ? std::to_string(i + 1) : "") + ",";
        }
        out.push_back(Sentence("GPGSA,A,3," + prns + "2.0," + f.hdop + ",1.5"));
    }
    std::snprintf(text, sizeof text, "GPRMC,%s,%c,%s,%s,%.2f,%.2f,150624,,", time, f.rmcValid ? 'A' : 'V',
                  lat.c_str(), lon.c_str(), f.knots, f.course);
    out.push_back(Sentence(text));
    return out;
}

class EpochComponent : public cvnCLDP_COM {
public:
    using cvnCLDP_COM::cvnCLDP_COM;
    int Publish(uint32_t dataId) override
    {
        ++published[dataId];
        return cvnCLDP_COM::Publish(dataId);
    }
    void WantAll()
    {
        for (uint32_t id : {kGpsTime, kPosition, kPvt, kDetailedPvt, kSatellites, kPvtSatellites, kMMResult}) {
            OnItemStart(id);
        }
    }
    void Play(const Fix& fix)
    {
        for (const std::string& s : Sentences(fix)) {
            ASSERT_TRUE(NmeaParser().Parse(s.c_str(), s.size())) << s;
        }
    }
    template <class T>
    T Item(uint32_t dataId)
    {
        return cvntest::LockedRecord<T>(GetDataObject(dataId));
    }
    cvnPositionData_t Position() { return Item<cvnPositionData_t>(kPosition); }
    cvnPVTData_t Pvt() { return Item<cvnPVTData_t>(kPvt); }
    cvnDetailedPVTData_t Detailed() { return Item<cvnDetailedPVTData_t>(kDetailedPvt); }
    double SpeedRateLimit() const { return m_speedWindow.RateLimit(); }
    std::map<uint32_t, int> published;
};

class EpochTest : public cvnHostTesting::DeviceRootTest {
protected:
    std::unique_ptr<EpochComponent> Make(const std::string& ldp = "", int navigationMode = 2)
    {
        WriteHost("App/Tesca.ini", "[LDP]\n" + ldp);
        auto component = std::make_unique<EpochComponent>(u"\\App\\Tesca.ini", navigationMode);
        component->WantAll();
        return component;
    }
};

// Each item goes out once per epoch, however many sentences of the epoch touch it.
TEST_F(EpochTest, EachItemIsPublishedOncePerEpoch)
{
    auto component = Make();
    for (int second = 0; second < 3; ++second) {
        Fix fix;
        fix.second = second;
        fix.latitude += 0.0001 * second;
        component->Play(fix);
        // A receiver's fix every one, the second too (saving the first fix is no restore).
        EXPECT_EQ(component->Pvt().source, cvnPVTData_t::kSourceReceiver) << second;
        // A second RMC of the same epoch stores the time again, publishes nothing.
        const std::string again = Sentences(fix).back();
        ASSERT_TRUE(component->NmeaParser().Parse(again.c_str(), again.size()));
    }
    for (uint32_t id : {cvnBCLDP::kGpsTime, cvnBCLDP::kPosition, cvnBCLDP::kPvt, cvnBCLDP::kDetailedPvt,
                        cvnBCLDP::kMMResult}) {
        EXPECT_EQ(component->published[id], 3) << std::hex << id;
    }
    // No GSV in these epochs.
    EXPECT_EQ(component->published[cvnBCLDP::kPvtSatellites], 0);
    const cvnPVTData_t pvt = component->Pvt();
    EXPECT_EQ(pvt.source, cvnPVTData_t::kSourceReceiver);
    EXPECT_EQ(pvt.time.second, 2);
    EXPECT_EQ(pvt.time.year, 2024);
    const cvnMMResult_t match = component->Item<cvnMMResult_t>(cvnBCLDP::kMMResult);
    EXPECT_EQ(match.state, 2);
    EXPECT_EQ(match.qualityClass, 7);
    EXPECT_EQ(match.matchedLatitude, 47500200);
    EXPECT_EQ(match.inputTimeWord, static_cast<int16_t>(pvt.time.gpsWeek));
}

// A second whose RMC was lost takes its time from the GGA and the date of the last RMC, a day
// on when the clock passed midnight since; its VTG ends it.
TEST_F(EpochTest, SecondWithoutRmcTakesTheGgaTime)
{
    const struct {
        const char* rmcTime;
        const char* rmcDate;
        const char* ggaTime;
        int day, month, year;
    } cases[] = {
        {"120000.00", "150624", "120001.00", 15, 6, 2024},
        {"235959.00", "311224", "000000.00", 1, 1, 2025},
        {"235959.00", "280224", "000000.00", 29, 2, 2024},
        {"235959.00", "280225", "000000.00", 1, 3, 2025},
        {"235959.00", "300624", "000000.00", 1, 7, 2024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rmcDate) + " " + c.ggaTime);
        auto component = Make();
        const std::string position = ",4730.0000,N,00815.0000,E,";
        const std::vector<std::string> sentences = {
            Sentence(std::string("GPGGA,") + c.rmcTime + position + "1,08,1.0,420.0,M,48.0,M,,"),
            Sentence(std::string("GPRMC,") + c.rmcTime + ",A" + position + "20.00,90.00," + c.rmcDate + ",,"),
            Sentence(std::string("GPGGA,") + c.ggaTime + position + "1,08,1.0,421.0,M,48.0,M,,"),
            Sentence("GPVTG,90.00,T,,M,20.00,N,37.04,K"),
        };
        for (const std::string& s : sentences) {
            ASSERT_TRUE(component->NmeaParser().Parse(s.c_str(), s.size())) << s;
        }
        EXPECT_EQ(component->published[cvnBCLDP::kPvt], 2);
        const cvnGPSTime_t t = component->Pvt().time;
        const double seconds = std::stod(c.ggaTime);
        EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, static_cast<int>(seconds));
        EXPECT_EQ(t.day, c.day);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(component->Item<cvnGPSTime_t>(cvnBCLDP::kGpsTime).secondsOfWeek, t.secondsOfWeek);
    }
}

TEST_F(EpochTest, DopsAndFixTextWithoutGsa)
{
    const struct {
        int satellites;
        double altitude;
        const char* text;
    } cases[] = {
        {5, 0.0, "2D"},
        {6, 0.0, "3D"},
        {5, 12.5, "3D"},
    };
    for (const auto& c : cases) {
        auto component = Make();
        Fix fix;
        fix.gsa = false;
        fix.satellites = c.satellites;
        fix.altitude = c.altitude;
        fix.hdop = "1.5";
        component->Play(fix);
        const cvnDetailedPVTData_t d = component->Detailed();
        EXPECT_FLOAT_EQ(d.pdop, 1.6f * 1.5f);
        EXPECT_FLOAT_EQ(d.vdop, 1.3f * 1.5f);
        EXPECT_STREQ(d.fixDimension, c.text) << c.satellites << " " << c.altitude;
    }
}

TEST_F(EpochTest, FixLostAndRejectedFixes)
{
    // RMC and GSA without GGA and no satellites after a fix: lost, no fix type.
    auto component = Make();
    component->Play(Fix{});
    Fix lost;
    lost.second = 1;
    lost.gga = false;
    lost.satellites = 0;
    component->Play(lost);
    // The epoch ends with the next epoch's first sentence.
    Fix next;
    next.second = 2;
    const std::string gga = Sentences(next).front();
    component->NmeaParser().Parse(gga.c_str(), gga.size());
    EXPECT_EQ(component->Position().status, 2);
    EXPECT_EQ(component->Pvt().fixType, cvnPVTData_t::kNoFix);

    // A fix at 0 degrees / 0 degrees: the previous accepted fix, status 3.
    auto zero = Make();
    zero->Play(Fix{});
    Fix origin;
    origin.second = 1;
    origin.latitude = 0.0;
    origin.longitude = 0.0;
    zero->Play(origin);
    EXPECT_EQ(zero->Position().status, 3);
    EXPECT_DOUBLE_EQ(zero->Position().latitude, 47.5);
    EXPECT_NEAR(zero->Position().longitude, 8.25, 1e-9);

    // Outdoors, an altitude jump of more than 100 m rejects the fix when smoothing.
    auto outdoor = Make();
    outdoor->SetMapMatchingMode(false);
    outdoor->Play(Fix{});
    Fix jump;
    jump.second = 1;
    jump.altitude = 560.0;
    jump.latitude += 0.0001;
    outdoor->Play(jump);
    EXPECT_EQ(outdoor->Position().status, 3);
    EXPECT_EQ(outdoor->Position().altitude, 420.0);
}

// After a fix: a lost fix goes out as lost (2), a second without GGA keeps its RMC's
// position and fix state, and a GGA without altitude keeps the last altitude, at most 2D.
TEST_F(EpochTest, LostFixesAndIncompleteSeconds)
{
    const struct {
        const char* what;
        std::function<void(Fix&)> change;
        int32_t status;
        bool moved;            // the published position is the second's own
        double altitude;       // NaN: not checked
        const char* fixText;   // nullptr: not checked
    } cases[] = {
        {"GGA quality 0, RMC V", [](Fix& f) { f.quality = 0; f.satellites = 0; f.rmcValid = false; }, 2, false, std::nan(""),
         nullptr},
        {"no GGA, RMC V", [](Fix& f) { f.gga = false; f.satellites = 0; f.rmcValid = false; }, 2, false, std::nan(""),
         nullptr},
        {"no GGA, RMC A", [](Fix& f) { f.gga = false; }, 1, true, std::nan(""), nullptr},
        {"GGA without altitude", [](Fix& f) { f.noAltitude = true; f.gsa = false; }, 1, true, 420.0, "2D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto component = Make();
        component->Play(Fix{});
        Fix second;
        second.second = 1;
        second.latitude += 0.0002;
        c.change(second);
        component->Play(second);
        Fix next;
        next.second = 2;
        const std::string gga = Sentences(next).front();
        component->NmeaParser().Parse(gga.c_str(), gga.size());
        const cvnPositionData_t p = component->Position();
        EXPECT_EQ(p.status, c.status);
        EXPECT_NEAR(p.latitude, c.moved ? 47.5002 : 47.5, 1e-9);
        if (!std::isnan(c.altitude)) {
            EXPECT_EQ(p.altitude, c.altitude);
        }
        EXPECT_EQ(component->Pvt().fixType, c.status == 1 ? 0 : cvnPVTData_t::kNoFix);
        if (c.fixText != nullptr) {
            EXPECT_STREQ(component->Detailed().fixDimension, c.fixText);
        }
    }
}

// Standing still, the position is averaged; a jump of more than 30 m restarts the average.
TEST_F(EpochTest, StandingStillAveragesThePosition)
{
    auto component = Make();
    component->SetMapMatchingMode(false);
    const double latitudes[] = {47.50000, 47.50010, 47.50020, 47.51000, 47.51010};
    const double expected[] = {47.50000, 47.50005, 47.50010, 47.51000, 47.51005};
    for (int i = 0; i < 5; ++i) {
        Fix fix;
        fix.second = i;
        fix.latitude = latitudes[i];
        fix.knots = 0.0;
        component->Play(fix);
        EXPECT_NEAR(component->Position().latitude, expected[i], 1e-7) << i;
        EXPECT_EQ(component->Pvt().speed, 0.0f);
    }
}

TEST_F(EpochTest, HeadingIsSmoothedAcrossNorth)
{
    auto component = Make();
    Fix fix;
    fix.course = 1.0;
    component->Play(fix);
    EXPECT_NEAR(component->Pvt().course, 1.0, 1e-4);
    fix.second = 1;
    fix.course = 359.0;
    component->Play(fix);
    // 20 knots: weight max(0.2, 0.5 / (1 + (0.25 * 10.29)^2)) = 0.2 on the last value.
    const double speed = 20.0 * 0.514444;
    const double w = std::max(0.2, 0.5 / (1.0 + 0.0625 * speed * speed));
    const double smoothed = (1.0 - w) * -1.0 + w * 1.0;
    EXPECT_NEAR(component->Pvt().course, smoothed + 360.0, 1e-3);
}

// An empty HDOP field leaves no error estimate: the fix is poor (quality unknown) and the
// speed gates keep a finite rate limit instead of an infinite one.
TEST_F(EpochTest, NoHdopKeepsTheSpeedGatesOn)
{
    auto component = Make();
    component->SetMapMatchingMode(false);
    Fix fix;
    fix.hdop = "";
    component->Play(fix);
    EXPECT_EQ(component->Detailed().fixQuality, 255);
    EXPECT_TRUE(std::isfinite(component->SpeedRateLimit()));
    EXPECT_EQ(component->SpeedRateLimit(), 0.0);
}

class SavedPositionTest : public EpochTest {
protected:
    void SetUp() override
    {
        EpochTest::SetUp();
        std::filesystem::create_directories(Host("App"));
        StartSettings();
    }
    void TearDown() override
    {
        // The manager's table lets go of the store and disposes of it.
        TestManager().Shutdown();
        EpochTest::TearDown();
    }
    void StartSettings()
    {
        cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(settings->SetSettingsPath("\\App\\settings.xml", nullptr, nullptr), 0);
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    }
};

// A minute of epochs sets the six values every second but writes no file; the file is
// written when the store saves, and a new start restores the position from it.
TEST_F(SavedPositionTest, LastPositionIsSavedWithoutAFileWritePerEpochAndRestored)
{
    cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
    const std::string before = ExistsHost("App/settings.xml") ? ReadHost("App/settings.xml") : "";
    {
        auto component = Make();
        for (int second = 0; second < 60; ++second) {
            Fix fix;
            fix.second = second;
            fix.latitude = 47.5 + 0.00001 * second;
            fix.course = 45.0;
            component->Play(fix);
        }
        // The saved position lags one epoch: it comes from the detailed record of the
        // epoch before.
        EXPECT_TRUE(Eventually([&] {
            return std::fabs(settings->GetValue(cvnBCLDP::kLatitudeSetting).GetDouble() - (47.5 + 0.00058)) < 1e-9;
        }));
        EXPECT_EQ(ExistsHost("App/settings.xml") ? ReadHost("App/settings.xml") : "", before);
        EXPECT_EQ(component->published[cvnBCLDP::kPvt], 60);
    }
    ASSERT_EQ(settings->Save(), 0);
    ASSERT_TRUE(Eventually([&] { return ExistsHost("App/settings.xml") && ReadHost("App/settings.xml") != before; }));
    TestManager().Shutdown();
    ASSERT_EQ(cvnCManager::GetComponent(cvnBCLDP::kLatitudeSetting), nullptr);

    StartSettings();
    auto restarted = Make();
    restarted->RestoreLastPosition();
    const cvnBCLDP::LastKnown& last = restarted->LastKnownPosition();
    EXPECT_NEAR(last.latitude, 47.5 + 0.00058, 1e-9);
    EXPECT_NEAR(last.longitude, 8.25, 1e-9);
    EXPECT_EQ(last.altitude, 420.0);
    EXPECT_EQ(last.latitudeMicro, 47500580);
    EXPECT_NEAR(last.heading, 45.0f, 1e-3);
    EXPECT_EQ(restarted->Pvt().source, cvnPVTData_t::kSourceRestored);
    EXPECT_NEAR(restarted->Pvt().position.latitude, 47.5 + 0.00058, 1e-9);
}

}  // namespace
