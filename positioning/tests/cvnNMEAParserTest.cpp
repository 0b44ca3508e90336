#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cvnCLDP_COM.h"
#include "cvnNMEAParser.h"
#include "testing/cvnHostTestRoot.h"
#include "cvnPositioningTestSupport.h"
#include "cvnItemRecord.h"

namespace {

using cvntest::Sentence;

// The component without its threads, counting what it publishes.
class ParsingComponent : public cvnCLDP_COM {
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
    template <class T>
    T Item(uint32_t dataId)
    {
        return cvntest::LockedRecord<T>(GetDataObject(dataId));
    }
    cvnPositionData_t Position() { return Item<cvnPositionData_t>(kPosition); }
    cvnPVTData_t Pvt() { return Item<cvnPVTData_t>(kPvt); }
    cvnDetailedPVTData_t Detailed() { return Item<cvnDetailedPVTData_t>(kDetailedPvt); }
    cvnSatelliteInfo_t Satellites()
    {
        auto* item = static_cast<cvnCDataItem<cvnSatelliteInfo_t>*>(GetDataObject(kSatellites));
        item->Lock();
        cvnSatelliteInfo_t value;
        value.inViewCount = cvnSatelliteInfo_t::kMaxSatellites;
        value = item->Record();
        for (int i = 0; i < cvnSatelliteInfo_t::kMaxSatellites; ++i) {
            value.details[i] = item->Record().details[i];
        }
        item->Unlock();
        return value;
    }
    bool Feed(const std::string& body)
    {
        const std::string s = Sentence(body);
        return NmeaParser().Parse(s.c_str(), s.size());
    }
    std::map<uint32_t, int> published;
};

class NmeaParserTest : public cvnHostTesting::DeviceRootTest {
protected:
    std::unique_ptr<ParsingComponent> Make(const std::string& ldp = "")
    {
        WriteHost("App/Tesca.ini", "[LDP]\n" + ldp);
        auto component = std::make_unique<ParsingComponent>(u"\\App\\Tesca.ini", 2);
        component->WantAll();
        return component;
    }
};

TEST(NmeaNumbers, DegreesAndChecksums)
{
    EXPECT_NEAR(NmeaToDegrees(4807.038), 48.1173, 1e-9);
    EXPECT_NEAR(NmeaToDegrees(1131.0), 11.516666666, 1e-8);
    EXPECT_NEAR(NmeaToDegrees(0.5), 0.5 / 60.0, 1e-12);
    EXPECT_NEAR(DegreesToNmea(48.1173), 4807.038, 1e-9);
    EXPECT_NEAR(DegreesToNmea(-48.1173), -4807.038, 1e-9);
    EXPECT_EQ(FixTypeFromQuality(0), 5);
    EXPECT_EQ(FixTypeFromQuality(1), 0);
    EXPECT_EQ(FixTypeFromQuality(2), 1);
    EXPECT_EQ(FixTypeFromQuality(6), 0);

    const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
    const struct {
        std::string text;
        bool ok;
    } cases[] = {
        {gga, true},
        {gga + "\r\n", true},
        {gga + " \t", true},
        {"$GPRMC,9*5e", false},  // lower-case digits
        {"$GPRMC,9*5E", true},
        {"$GPRMC,1*57", false},  // the sum is 0x56
        {"$GPRMC,1*56", true},
        {"$GPGGA,1*4", false},
        {"*00", false},
        {"GPRMC,1*56", false},
        {"$GPRMC,1*56*", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cvnNMEA_ChecksumOk(c.text.c_str(), c.text.size()), c.ok) << c.text;
    }
}

// GGA fields into the records, with the coordinates checked and the quality of the HDOP.
TEST_F(NmeaParserTest, GgaFieldsAndTheirLimits)
{
    const struct {
        std::string fields;  // after the time
        bool parsed;
        double latitude;
        double longitude;
        int32_t fixType;
        uint8_t quality;
        float error;
    } cases[] = {
        {"4807.038,N,01131.000,E,1,08,0.9,545.4", true, 48.1173, 11.5166667, 0, 101, 4.5f},
        {"4807.038,S,01131.000,W,1,08,0.9,545.4", true, -48.1173, -11.5166667, 0, 101, 4.5f},
        {"4807.038,N,01131.000,E,1,08,2.0,545.4", true, 48.1173, 11.5166667, 0, 90, 10.0f},
        {"4807.038,N,01131.000,E,2,08,2.0,545.4", true, 48.1173, 11.5166667, 1, 101, 10.0f},
        {"4807.038,N,01131.000,E,1,08,10,545.4", true, 48.1173, 11.5166667, 0, 70, 50.0f},
        {"4807.038,N,01131.000,E,2,08,10,545.4", true, 48.1173, 11.5166667, 1, 70, 50.0f},
        // No HDOP: no quality, and no infinity turned into a byte.
        {"4807.038,N,01131.000,E,1,08,,545.4", true, 48.1173, 11.5166667, 0, 255, 0.0f},
        {"4807.038,N,01131.000,E,1,08,0.0001,545.4", true, 48.1173, 11.5166667, 0, 220, 0.0005f},
        {"4807.038,N,01131.000,E,1,08,0.000001,545.4", true, 48.1173, 11.5166667, 0, 254, 0.000005f},
        // Impossible coordinates are refused, not read as 100.7 degrees.
        {"9999.99,N,01131.000,E,1,08,0.9,545.4", false, 0, 0, 0, 0, 0},
        {"4860.000,N,01131.000,E,1,08,0.9,545.4", false, 0, 0, 0, 0, 0},
        {"4807.038,N,18030.000,E,1,08,0.9,545.4", false, 0, 0, 0, 0, 0},
        {"-4807.038,N,01131.000,E,1,08,0.9,545.4", false, 0, 0, 0, 0, 0},
        {"48o7.038,N,01131.000,E,1,08,0.9,545.4", false, 0, 0, 0, 0, 0},
        {"4807.038,N,01131.000,E,1,08,0.9", false, 0, 0, 0, 0, 0},  // no altitude field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        auto component = Make();
        EXPECT_EQ(component->Feed("GPGGA,123519," + c.fields), c.parsed);
        const cvnBCLDP::Epoch& e = component->WorkingEpoch();
        EXPECT_EQ(e.gga, c.parsed);
        if (!c.parsed) {
            EXPECT_EQ(e.position.latitude, 0.0);
            EXPECT_EQ(e.detailed.satellitesUsed, 0);
            continue;
        }
        EXPECT_NEAR(e.position.latitude, c.latitude, 1e-7);
        EXPECT_NEAR(e.position.longitude, c.longitude, 1e-7);
        EXPECT_EQ(e.position.altitude, 545.4);
        EXPECT_EQ(e.position.status, 1);
        EXPECT_EQ(e.pvt.fixType, c.fixType);
        EXPECT_EQ(e.detailed.fixType, c.fixType);
        EXPECT_EQ(e.detailed.fixQuality, c.quality);
        EXPECT_FLOAT_EQ(e.detailed.horizontalError, c.error);
        EXPECT_EQ(e.detailed.satellitesUsed, 8);
    }
}

TEST_F(NmeaParserTest, GgaWithoutFix)
{
    // Quality 0 after a fix: fix lost, no fix type, the quality byte still from the HDOP;
    // nothing is kept unless no-fix positions are accepted.
    auto component = Make("GpsAcceptNofixPosition=1\n");
    ASSERT_TRUE(component->Feed("GPGGA,100000,4807.038,N,01131.000,E,1,08,2.0,545.4"));
    ASSERT_TRUE(component->Feed("GPGGA,100001,4807.040,N,01131.000,E,0,00,2.0,600.0"));
    const cvnBCLDP::Epoch& e = component->WorkingEpoch();
    EXPECT_EQ(e.position.status, 2);
    EXPECT_EQ(e.pvt.fixType, 5);
    EXPECT_EQ(e.detailed.fixQuality, 90);
    EXPECT_EQ(e.position.altitude, 0.0) << "the epoch ended; the altitude of a lost fix is not taken";

    auto strict = Make();
    ASSERT_TRUE(strict->Feed("GPGGA,100001,4807.040,N,01131.000,E,0,00,2.0,600.0"));
    EXPECT_EQ(strict->WorkingEpoch().position.latitude, 0.0);
    EXPECT_TRUE(strict->WorkingEpoch().gga);

    // Never a fix, no position: the last known one stands in.
    auto restored = Make("GpsAcceptNofixPosition=1\n");
    const_cast<cvnBCLDP::LastKnown&>(restored->LastKnownPosition()) = {8.5, 47.25, 410.0, 8500000, 47250000, 0.0f};
    ASSERT_TRUE(restored->Feed("GPGGA,100002,,,,,0,00,,"));
    EXPECT_EQ(restored->WorkingEpoch().position.latitude, 47.25);
    EXPECT_EQ(restored->WorkingEpoch().position.longitude, 8.5);
    EXPECT_EQ(restored->WorkingEpoch().position.altitude, 410.0);
    EXPECT_EQ(restored->WorkingEpoch().position.status, 0);
    EXPECT_EQ(restored->WorkingEpoch().detailed.fixQuality, 255);
}

TEST_F(NmeaParserTest, RmcAndVtg)
{
    auto component = Make();
    ASSERT_TRUE(component->Feed("GPRMC,081836.750,A,3751.65,S,14507.36,E,10.0,360.0,130998,011.3,E"));
    const cvnBCLDP::Epoch& e = component->WorkingEpoch();
    EXPECT_NEAR(e.position.latitude, -37.8608333, 1e-7);
    EXPECT_FLOAT_EQ(e.pvt.speed, 5.14444f);
    EXPECT_FLOAT_EQ(e.pvt.course, 360.0f);
    EXPECT_EQ(component->NmeaParser().RawLatitudeMicro(), -37860833);
    EXPECT_EQ(component->NmeaParser().RawCourse(), 360);
    EXPECT_EQ(component->NmeaParser().RmcCount(), 1u);
    const cvnGPSTime_t time = component->Item<cvnGPSTime_t>(cvnBCLDP::kGpsTime);
    EXPECT_EQ(time.year, 2098);
    EXPECT_EQ(time.month, 9);
    EXPECT_EQ(time.day, 13);
    EXPECT_EQ(time.hour, 8);
    EXPECT_EQ(time.minute, 18);
    EXPECT_EQ(time.second, 36);
    EXPECT_EQ(time.milliseconds, 750);
    // No satellites yet: the time is kept, not published.
    EXPECT_EQ(component->published[cvnBCLDP::kGpsTime], 0);

    // VTG: true course and km/h; unit letters exactly.
    EXPECT_TRUE(component->Feed("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
    EXPECT_FLOAT_EQ(component->WorkingEpoch().pvt.course, 54.7f);
    EXPECT_NEAR(component->WorkingEpoch().pvt.speed, 10.2 * 0.277778, 1e-5);
    EXPECT_FALSE(component->Feed("GPVTG,154.7,T,034.4,M,005.5,N,010.2,k"));
    EXPECT_FALSE(component->Feed("GPVTG,154.7,T,034.4,M,005.5,N,010.2"));
    EXPECT_FLOAT_EQ(component->WorkingEpoch().pvt.course, 54.7f);

    // An invalid RMC keeps nothing but its time and its flag.
    auto invalid = Make();
    ASSERT_TRUE(invalid->Feed("GPRMC,081837.000,V,3751.65,S,14507.36,E,10.0,360.0,130998,,"));
    EXPECT_EQ(invalid->WorkingEpoch().position.latitude, 0.0);
    EXPECT_EQ(invalid->WorkingEpoch().pvt.speed, 0.0f);
    EXPECT_TRUE(invalid->WorkingEpoch().rmc);
    EXPECT_EQ(invalid->Item<cvnGPSTime_t>(cvnBCLDP::kGpsTime).second, 37);
    // VTG without a pending epoch time is ignored.
    EXPECT_TRUE(Make()->Feed("GPVTG,054.7,T,034.4,M,005.5,N,010.2,x"));
}

TEST_F(NmeaParserTest, GsaAndGsvFillTheSatellites)
{
    auto component = Make();
    ASSERT_TRUE(component->Feed("GPGGA,100000,4807.038,N,01131.000,E,1,04,2.0,545.4"));
    ASSERT_TRUE(component->Feed("GPGSA,A,3,04,05,,09,12,,,,,,,,2.5,1.3,2.1"));
    const cvnBCLDP::Epoch& e = component->WorkingEpoch();
    EXPECT_STREQ(e.detailed.fixDimension, "3D");
    EXPECT_FLOAT_EQ(e.detailed.pdop, 2.5f);
    EXPECT_FLOAT_EQ(e.detailed.hdop, 1.3f);
    EXPECT_FLOAT_EQ(e.detailed.vdop, 2.1f);
    EXPECT_FLOAT_EQ(e.detailed.horizontalError, 6.5f);
    EXPECT_EQ(e.detailed.satellitesUsed, 4);
    cvnSatelliteInfo_t s = component->Satellites();
    EXPECT_EQ(s.usedCount, 4);
    EXPECT_EQ(s.usedList[2], 0);
    EXPECT_EQ(s.usedList[3], 9);
    EXPECT_FALSE(component->Feed("GPGSA,A,3,04,05,09,12"));

    // GSV 1 and 3 of 3: the third waits for the next group.
    ASSERT_TRUE(component->Feed("GPGSV,3,1,11,04,40,083,46,05,17,308,41,12,07,344,39,14,22,228,45"));
    ASSERT_TRUE(component->Feed("GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00"));
    s = component->Satellites();
    EXPECT_EQ(s.inViewCount, 4);
    EXPECT_FALSE(component->WorkingEpoch().gsv);
    EXPECT_EQ(component->published[cvnBCLDP::kSatellites], 0);
    ASSERT_TRUE(component->Feed("GPGSV,3,1,11,04,40,083,46,05,17,308,41,12,07,344,39,14,22,228,45"));
    ASSERT_TRUE(component->Feed("GPGSV,3,2,11,16,,,,18,12,040,59,19,33,110,60,20,,,1"));
    ASSERT_TRUE(component->Feed("GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00"));
    s = component->Satellites();
    // 16 has no SNR, 19 is above 59, 27 is 0: not listed.
    const std::vector<int> listed = {4, 5, 12, 14, 18, 20, 22, 24};
    ASSERT_EQ(s.inViewCount, listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(s.inViewList[i], listed[i]) << i;
        EXPECT_EQ(s.details[i].number, listed[i]) << i;
        // The used list is searched up to its first gap: 12 comes after it.
        EXPECT_EQ(s.details[i].used, listed[i] == 4 || listed[i] == 5 ? 1 : 0) << i;
    }
    EXPECT_EQ(s.details[0].azimuth, 83);
    EXPECT_EQ(s.details[0].elevation, 40);
    EXPECT_EQ(s.details[0].signal, 46);
    EXPECT_EQ(s.details[8].number, 0);
    // Satellites used: the detailed item as last published (none yet).
    EXPECT_EQ(s.usedCount, 0);
    EXPECT_TRUE(component->WorkingEpoch().gsv);
    EXPECT_EQ(component->published[cvnBCLDP::kSatellites], 1);

    for (const char* bad : {"GPGSV,0,1,11", "GPGSV,21,1,11", "GPGSV,3,4,11", "GPGSV,3,0,11", "GPGSV,2.5,1,11"}) {
        EXPECT_FALSE(component->Feed(bad)) << bad;
    }
}

// Numbers the records cannot hold are refused, not converted: speeds and courses out of
// range, and GSA sentences whose satellite fields are not twelve.
TEST_F(NmeaParserTest, OutOfRangeFieldsAreRefused)
{
    const struct {
        std::string sentence;
        bool parsed;
    } cases[] = {
        {"GPRMC,100000.00,A,4807.038,N,01131.000,E,70000.0,084.4,230394,,", false},
        {"GPRMC,100000.00,A,4807.038,N,01131.000,E,-1.0,084.4,230394,,", false},
        {"GPRMC,100000.00,A,4807.038,N,01131.000,E,022.4,38000.0,230394,,", false},
        {"GPRMC,100000.00,A,4807.038,N,01131.000,E,022.4,1e10,230394,,", false},
        {"GPRMC,100000.00,A,4807.038,N,01131.000,E,022.4,-0.5,230394,,", false},
        {"GPRMC,100000.00,A,4807.038,N,01131.000,E,1500.0,360.0,230394,,", true},
        {"GPVTG,38000.0,T,034.4,M,005.5,N,010.2,K", false},
        {"GPVTG,054.7,T,034.4,M,005.5,N,99999999.0,K", false},
        {"GPVTG,360.0,T,034.4,M,005.5,N,010.2,K", true},
        // Eleven and thirteen satellite fields; twelve with the system ID of newer receivers.
        {"GPGSA,A,3,04,05,,09,12,,,,,,,2.5,1.3,2.1", false},
        {"GPGSA,A,3,04,05,,09,12,,,,,,,,,2.5,1.3,2.1", false},
        {"GPGSA,A,3,04,05,,09,12,,,,,,,,2.5,1.3,2.1,1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        auto component = Make();
        ASSERT_TRUE(component->Feed("GPGGA,100000.00,4807.038,N,01131.000,E,1,08,0.9,545.4"));
        EXPECT_EQ(component->Feed(c.sentence), c.parsed);
        const cvnBCLDP::Epoch& e = component->WorkingEpoch();
        if (!c.parsed) {
            EXPECT_EQ(e.pvt.speed, 0.0f);
            EXPECT_EQ(e.pvt.course, 0.0f);
            EXPECT_FALSE(e.rmc || e.vtg || e.gsa);
            EXPECT_EQ(e.detailed.vdop, 0.0f);
            EXPECT_EQ(component->Satellites().usedList[0], 0);
            EXPECT_EQ(component->published[cvnBCLDP::kMMResult], 0);
        } else if (e.gsa) {
            EXPECT_FLOAT_EQ(e.detailed.vdop, 2.1f);
            EXPECT_EQ(e.detailed.satellitesUsed, 4);
        }
    }
    // Headings already in the records come out in whole degrees of the 16-bit fields.
    EXPECT_EQ(cvnBCLDP::WholeDegrees(359.9), 359);
    EXPECT_EQ(cvnBCLDP::WholeDegrees(-12.5), -12);
    EXPECT_EQ(cvnBCLDP::WholeDegrees(38000.0 * 360.0 + 200.0), 200);
    EXPECT_EQ(cvnBCLDP::WholeDegrees(-1.0e10), 80);
    EXPECT_EQ(cvnBCLDP::WholeDegrees(std::nan("")), 0);
}

// An empty RMC speed or course is not 0: the record cannot say "unknown", so the last
// published value stays.
TEST_F(NmeaParserTest, EmptyRmcMotionKeepsTheLastValue)
{
    auto component = Make();
    ASSERT_TRUE(component->Feed("GPGGA,100000.00,4807.038,N,01131.000,E,1,08,0.9,545.4"));
    ASSERT_TRUE(component->Feed("GPRMC,100000.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,,"));
    const cvnPVTData_t last = component->Pvt();
    ASSERT_GT(last.speed, 1.0f);
    ASSERT_GT(last.course, 1.0f);
    ASSERT_TRUE(component->Feed("GPGGA,100001.00,4807.040,N,01131.000,E,1,08,0.9,545.4"));
    ASSERT_TRUE(component->Feed("GPRMC,100001.00,A,4807.040,N,01131.000,E,,,230394,,"));
    EXPECT_EQ(component->Pvt().time.second, 1);
    EXPECT_FLOAT_EQ(component->Pvt().speed, last.speed);
    EXPECT_FLOAT_EQ(component->Pvt().course, last.course);
    EXPECT_EQ(component->NmeaParser().RawCourse(), static_cast<int32_t>(last.course + 0.5f));
    // Either field alone.
    ASSERT_TRUE(component->Feed("GPGGA,100002.00,4807.042,N,01131.000,E,1,08,0.9,545.4"));
    ASSERT_TRUE(component->Feed("GPRMC,100002.00,A,4807.042,N,01131.000,E,,090.0,230394,,"));
    EXPECT_EQ(component->WorkingEpoch().pvt.course, 0.0f) << "the epoch went out";
    EXPECT_GT(component->Pvt().speed, 1.0f);
}

// GGA and RMC 0.1 s apart make one epoch; 0.2 s apart the GGA's epoch ends without the RMC.
TEST_F(NmeaParserTest, EpochsByTime)
{
    const struct {
        const char* rmcTime;
        int positionsAfterRmc;
        bool rmcInFirst;
    } cases[] = {
        {"100000.10", 1, true},
        {"100000.20", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rmcTime);
        auto component = Make();
        ASSERT_TRUE(component->Feed("GPGGA,100000.00,4807.038,N,01131.000,E,1,08,0.9,545.4"));
        EXPECT_EQ(component->NmeaParser().PendingTime(), 100000.0);
        ASSERT_TRUE(
            component->Feed(std::string("GPRMC,") + c.rmcTime + ",A,4807.038,N,01131.000,E,022.4,084.4,230394,,"));
        EXPECT_EQ(component->published[cvnBCLDP::kPosition], c.positionsAfterRmc);
        EXPECT_EQ(component->WorkingEpoch().rmc, !c.rmcInFirst);
        if (c.rmcInFirst) {
            EXPECT_EQ(component->NmeaParser().PendingTime(), -1.0);
            EXPECT_NEAR(component->Pvt().speed, 22.4 * 0.514444, 1e-4);
        }
    }
}

// A receiver that sends its GSA and GSV after the RMC: the second waits for them past its RMC,
// goes out with the last of them (a log may end there), and keeps the RMC's speed rather
// than taking the VTG's that follows.
TEST_F(NmeaParserTest, AVtgAfterTheRmcOfAWaitingSecondEndsItWithoutItsMotion)
{
    auto component = Make();
    for (int second = 0; second < 3; ++second) {
        SCOPED_TRACE(second);
        const std::string t = "10000" + std::to_string(second) + ".00";
        ASSERT_TRUE(component->Feed("GPGGA," + t + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
        ASSERT_TRUE(component->Feed("GPRMC," + t + ",A,4807.038,N,01131.000,E,022.4,084.4,230394,,"));
        ASSERT_TRUE(component->Feed("GPGSA,A,3,04,05,09,12,24,,,,,,,,2.5,1.3,2.1"));
        ASSERT_TRUE(component->Feed("GPGSV,2,1,05,04,40,083,46,05,17,308,41,09,07,344,39,12,50,120,44"));
        // The group's last message completes the second.
        EXPECT_EQ(component->published[cvnBCLDP::kPosition], second == 0 ? 1 : second);
        ASSERT_TRUE(component->Feed("GPGSV,2,2,05,24,33,200,40"));
        EXPECT_EQ(component->published[cvnBCLDP::kPosition], second + 1);
        if (second == 2) {
            // The last second of a log, without a VTG or a later time after it.
            break;
        }
        ASSERT_TRUE(component->Feed("GPVTG,090.0,T,,M,027.0,N,050.0,K"));
        EXPECT_EQ(component->published[cvnBCLDP::kPosition], second + 1);
        EXPECT_EQ(component->Pvt().speed, static_cast<float>(22.4 * 0.514444));
        EXPECT_NEAR(component->Pvt().course, 84.4, 1e-4);
    }
    EXPECT_EQ(component->Detailed().pdop, 2.5f);
}

}  // namespace
