#include "cvnCTripComputer.h"
#include "cvnTripFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cvnHostFileHook.h"
#include "testing/cvnHostTestRoot.h"

namespace {

// Every field a distinct value, so that a field in the wrong place shows.
cvnTripRecord Distinct()
{
    cvnTripRecord t;
    t.startTime = 1;
    t.lastTime = 2;
    t.totalTime = 3;
    t.distance = 4;
    t.maxSpeed = 5;
    t.movingAverageSpeed = 6;
    t.movingDistance = 7;
    t.flags = 0x0104;
    t.movingTime = 8;
    t.stoppedTime = 9;
    t.averageSpeed = 10;
    t.netElevationChange = -11;
    t.totalAscent = 21;
    t.totalDescent = 22;
    t.absoluteElevationChange = 12;
    t.ascentTime = 13;
    t.ascentDistance = 14;
    t.descentTime = 15;
    t.descentDistance = 16;
    t.averageAscentSpeed = 17;
    t.averageDescentSpeed = 18;
    t.maxAscentSpeed = 19;
    t.maxDescentSpeed = 20;
    t.reserved = 0xA5;
    return t;
}

template <class T>
T At(const std::string& bytes, size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

std::string Image(const cvnTripRecord& record)
{
    uint8_t image[kTripImageBytes];
    cvnTrip_EncodeImage(record, image);
    return std::string(reinterpret_cast<const char*>(image), sizeof image);
}

std::string Count(uint32_t count) { return std::string(reinterpret_cast<const char*>(&count), 4); }

cvnDetailedPVTData_t Fix(double t, double lat, double altitude)
{
    cvnDetailedPVTData_t fix;
    fix.pvt.position.latitude = lat;
    fix.pvt.position.longitude = 8.0;
    fix.pvt.position.altitude = altitude;
    fix.pvt.position.status = 1;
    fix.pvt.speed = 1.0f;
    fix.pvt.time.gpsWeek = 2000;
    fix.pvt.time.secondsOfWeek = t;
    fix.fixQuality = 80;
    return fix;
}

TEST(TripImage, FieldsSitAtTheirOffsets)
{
    const std::string bytes = Image(Distinct());
    ASSERT_EQ(bytes.size(), 192u);
    const struct {
        size_t offset;
        double value;
    } doubles[] = {{8, 1},    {16, 2},   {24, 3},   {32, 4},   {40, 5},   {48, 6},   {56, 7},
                   {72, 8},   {80, 9},   {88, 10},  {112, 12}, {120, 13}, {128, 14}, {136, 15},
                   {144, 16}, {152, 17}, {160, 18}, {168, 19}, {176, 20}};
    for (const auto& d : doubles) {
        EXPECT_EQ(At<double>(bytes, d.offset), d.value) << "offset " << d.offset;
    }
    EXPECT_EQ(At<uint16_t>(bytes, 64), 0x0104);
    EXPECT_EQ(At<uint16_t>(bytes, 66), 2);
    EXPECT_EQ(At<int32_t>(bytes, 96), -11);
    EXPECT_EQ(At<int32_t>(bytes, 100), 21);
    EXPECT_EQ(At<int32_t>(bytes, 104), 22);
    EXPECT_EQ(static_cast<uint8_t>(bytes[184]), 0xA5);

    uint8_t image[kTripImageBytes];
    std::memcpy(image, bytes.data(), sizeof image);
    cvnTripRecord back;
    ASSERT_TRUE(cvnTrip_DecodeImage(image, back));
    EXPECT_EQ(Image(back), bytes);
    image[66] = 3;
    cvnTripRecord untouched;
    EXPECT_FALSE(cvnTrip_DecodeImage(image, untouched));
    EXPECT_EQ(untouched.distance, 0);
}

TEST(TripPaths, CumulativePathReplacesFromTheLastDot)
{
    const std::u16string long254 = u'\\' + std::u16string(249, u'a') + u".dat";  // 254 characters
    const struct {
        std::u16string active;
        std::u16string cumulative;
    } cases[] = {
        {u"\\Storage\\trip.dat", u"\\Storage\\trip.cum"},
        // The last "." of the whole path, a folder's too: such a trip keeps its cumulative record.
        {u"\\Storage\\old.set\\trip", u"\\Storage\\old.cum"},
        {u"/Storage/old.set/trip", u"/Storage/old.cum"},
        {u"\\Storage\\trip", u""},
        {u"\\Storage\\trip.a.b", u"\\Storage\\trip.a.cum"},
        {u"trip.dat", u"trip.cum"},
        {u"", u""},
        {long254, long254.substr(0, 250) + u".cum"},
        {std::u16string(256, u'b') + u".x", u""},  // 260 characters: too long, never cut
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cvnTrip_CumulativePath(c.active), c.cumulative) << c.active.size();
    }
    const std::string narrow254(254, 'c');
    EXPECT_EQ(cvnTrip_ActivePath(narrow254.c_str()).size(), 254u);
    EXPECT_EQ(cvnTrip_ActivePath((narrow254 + "d").c_str()), u"");
    EXPECT_EQ(cvnTrip_ActivePath(""), u"");
    EXPECT_EQ(cvnTrip_ActivePath(nullptr), u"");
}

class TripFiles : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("Storage"));
    }
    void TearDown() override
    {
        cvnHost::SetFileHook({});
        DeviceRootTest::TearDown();
    }
    static constexpr const char* kPath = "\\Storage\\trip.dat";
    const char* kHostTrip = "Storage/trip.dat";
    const char* kHostCumulative = "Storage/trip.cum";
};

TEST_F(TripFiles, ActiveTripFileListsTheImagesWithMarkerTwo)
{
    cvnTripRecord other = Distinct();
    other.formatMarker = 3;
    cvnTripRecord second = Distinct();
    second.distance = 40;
    const struct {
        const char* what;
        std::string content;
        std::vector<double> distances;
    } cases[] = {
        {"count 3, two images", Count(3) + Image(Distinct()) + Image(second), {4, 40}},
        {"a marker other than 2 is skipped but counts", Count(2) + Image(other) + Image(second), {40}},
        {"count 0", Count(0) + Image(Distinct()), {}},
        {"a short count", std::string("\x01\x00", 2), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHost(kHostTrip, c.content);
        cvnActiveTripList list;
        EXPECT_EQ(cvnTrip_ReadTripFile(list, u"\\Storage\\trip.dat"), 0);
        EXPECT_EQ(list.path, u"\\Storage\\trip.dat");
        std::vector<double> distances;
        for (const cvnTripRecord& r : list.records) {
            distances.push_back(r.distance);
            EXPECT_EQ(r.totalAscent, 0);  // taken by assignment
        }
        EXPECT_EQ(distances, c.distances);
    }
    cvnActiveTripList missing;
    EXPECT_EQ(cvnTrip_ReadTripFile(missing, u"\\Storage\\none.dat"), 0);
    EXPECT_TRUE(missing.records.empty());
}

TEST_F(TripFiles, CumulativeImageWithAnotherMarkerIsRejected)
{
    cvnTripRecord bad = Distinct();
    bad.formatMarker = 1;
    WriteHost(kHostCumulative, Image(bad));
    cvnTripRecord record = Distinct();
    EXPECT_EQ(cvnTrip_ReadRecord(u"\\Storage\\trip.cum", record), -1);
    EXPECT_EQ(record.distance, 0);
    WriteHost(kHostCumulative, Image(Distinct()).substr(0, 191));
    EXPECT_EQ(cvnTrip_ReadRecord(u"\\Storage\\trip.cum", record), -1);
    WriteHost(kHostCumulative, Image(Distinct()));
    ASSERT_EQ(cvnTrip_ReadRecord(u"\\Storage\\trip.cum", record), 0);
    EXPECT_EQ(record.totalAscent, 21);  // every field
}

TEST_F(TripFiles, EmptyListStartsFromAResetTripAndSavesOne)
{
    WriteHost(kHostTrip, Count(0));
    {
        cvnCTripComputer trip(kPath);
        EXPECT_EQ(trip.Load(), 0);
        cvnTripRecord current;
        trip.GetCurrent(current);
        EXPECT_EQ(current.startTime, cvnTripRecord::kUnset);
        trip.Destroy();
    }
    const std::string bytes = ReadHost(kHostTrip);
    ASSERT_EQ(bytes.size(), 4u + 192u);
    EXPECT_EQ(At<uint32_t>(bytes, 0), 1u);
    EXPECT_EQ(At<double>(bytes, 4 + 8), cvnTripRecord::kUnset);
    EXPECT_EQ(ReadHost(kHostCumulative).size(), 192u);
}

TEST_F(TripFiles, LaterRecordsAreWrittenBackUnchanged)
{
    cvnTripRecord second = Distinct();
    second.distance = 40;
    WriteHost(kHostTrip, Count(2) + Image(Distinct()) + Image(second));
    cvnCTripComputer trip(kPath);
    ASSERT_EQ(trip.Load(), 0);
    cvnTripRecord current;
    trip.GetCurrent(current);
    EXPECT_EQ(current.distance, 4);
    trip.Destroy();
    const std::string bytes = ReadHost(kHostTrip);
    ASSERT_EQ(bytes.size(), 4u + 2 * 192u);
    EXPECT_EQ(At<double>(bytes, 4 + 192 + 32), 40);
}

TEST_F(TripFiles, FailedWriteKeepsTheOldFileAndSaysSo)
{
    cvnCTripComputer trip(kPath);
    ASSERT_EQ(trip.Load(), 0);
    ASSERT_EQ(trip.SaveActiveTrip(), 0);
    ASSERT_EQ(trip.SaveCumulative(), 0);
    const std::string oldTrip = ReadHost(kHostTrip);
    const std::string oldCumulative = ReadHost(kHostCumulative);
    trip.UpdateFromPvt(Fix(0, 47.0, 100));
    ASSERT_EQ(trip.UpdateFromPvt(Fix(1, 47.001, 100)), 0);

    cvnHost::SetFileHook([](const cvnHost::FileOperation& op) -> std::optional<cvnHost::FileFault> {
        if (op.kind == cvnHost::FileOperation::Kind::Write) {
            return cvnHost::FileFault{10, 112};
        }
        return std::nullopt;
    });
    EXPECT_EQ(trip.SaveActiveTrip(), -1);
    EXPECT_EQ(trip.SaveCumulative(), -1);
    cvnHost::SetFileHook({});
    EXPECT_EQ(ReadHost(kHostTrip), oldTrip);
    EXPECT_EQ(ReadHost(kHostCumulative), oldCumulative);
    EXPECT_FALSE(ExistsHost("Storage/trip.dat.tmp"));
    EXPECT_FALSE(ExistsHost("Storage/trip.cum.tmp"));
    // Without the fault the same save goes through.
    EXPECT_EQ(trip.SaveActiveTrip(), 0);
    EXPECT_NE(ReadHost(kHostTrip), oldTrip);
}

TEST_F(TripFiles, CumulativeAscentSurvivesARestartTheCurrentOneDoesNot)
{
    double distance = 0;
    {
        cvnCTripComputer trip(kPath);
        ASSERT_EQ(trip.Load(), 0);
        trip.UpdateFromPvt(Fix(0, 47.0, 100));
        ASSERT_EQ(trip.UpdateFromPvt(Fix(1, 47.0001, 103)), 0);
        cvnTripRecord current;
        trip.GetCurrent(current);
        ASSERT_EQ(current.totalAscent, 3);
        distance = current.distance;
        trip.Destroy();
    }
    cvnCTripComputer trip(kPath);
    ASSERT_EQ(trip.Load(), 0);
    cvnTripRecord current;
    trip.GetCurrent(current);
    cvnTripRecord cumulative;
    trip.GetCumulative(cumulative);
    EXPECT_EQ(cumulative.totalAscent, 3);
    EXPECT_EQ(cumulative.distance, distance);
    EXPECT_EQ(current.totalAscent, 0);
    EXPECT_EQ(current.distance, distance);
    EXPECT_EQ(current.netElevationChange, 3);
}

TEST_F(TripFiles, The601stCheckedFixWritesBothFiles)
{
    cvnCTripComputer trip(kPath);
    ASSERT_EQ(trip.Load(), 0);
    // Quality 10: past the validity and repeat checks, never counted.
    for (int i = 0; i < 600; ++i) {
        cvnDetailedPVTData_t fix = Fix(i, 47.0 + i * 1e-5, 100);
        fix.fixQuality = 10;
        ASSERT_EQ(trip.UpdateFromPvt(fix), -1);
    }
    // A repeat of the last accepted position does not count: there is none yet, so one at
    // the "no fix" origin with speed 0 is a repeat.
    cvnDetailedPVTData_t origin = Fix(700, 0.0, 0);
    origin.pvt.position.longitude = 0.0;
    origin.pvt.speed = 0.0f;
    EXPECT_EQ(trip.UpdateFromPvt(origin), -1);
    EXPECT_FALSE(ExistsHost(kHostTrip));
    EXPECT_FALSE(ExistsHost(kHostCumulative));
    trip.UpdateFromPvt(Fix(800, 47.5, 100));
    EXPECT_TRUE(ExistsHost(kHostTrip));
    EXPECT_TRUE(ExistsHost(kHostCumulative));
}

TEST_F(TripFiles, CumulativeRecordOfAPathWithoutExtensionSurvivesARestart)
{
    std::filesystem::create_directories(Host("Storage/old.set"));
    {
        cvnCTripComputer trip("\\Storage\\old.set\\trip");
        ASSERT_EQ(trip.Load(), 0);
        trip.UpdateFromPvt(Fix(0, 47.0, 100));
        ASSERT_EQ(trip.UpdateFromPvt(Fix(1, 47.001, 100)), 0);
        trip.Destroy();
    }
    EXPECT_EQ(ReadHost("Storage/old.cum").size(), 192u);
    EXPECT_EQ(ReadHost("Storage/old.set/trip").size(), 4u + 192u);
    cvnCTripComputer again("\\Storage\\old.set\\trip");
    ASSERT_EQ(again.Load(), 0);
    cvnTripRecord cumulative;
    again.GetCumulative(cumulative);
    EXPECT_GT(cumulative.distance, 100.0);
}

}  // namespace
