#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cvnHost.h"
#include "cvnRecorder.h"
#include "testing/cvnHostTestRoot.h"

namespace {

// A clock that moves only when the recorder sleeps, so pacing shows as sleeps, not time.
struct FakeClock {
    uint32_t now = 5000;
    std::vector<uint32_t> sleeps;
    cvnRecorder::Hooks Hooks()
    {
        cvnRecorder::Hooks hooks;
        hooks.tick = [this] { return now; };
        hooks.sleep = [this](uint32_t ms) {
            sleeps.push_back(ms);
            now += ms;
        };
        return hooks;
    }
    uint32_t Slept() const
    {
        uint32_t total = 0;
        for (uint32_t ms : sleeps) {
            total += ms;
        }
        return total;
    }
};

std::string Record(uint32_t timestamp, const std::string& sentence)
{
    std::string bytes(8, '\0');
    const uint32_t words[2] = {timestamp, static_cast<uint32_t>(sentence.size())};
    std::memcpy(bytes.data(), words, 8);
    return bytes + sentence;
}

uint32_t Word(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

class RecorderTest : public cvnHostTesting::DeviceRootTest {
protected:
    FakeClock clock;
};

TEST_F(RecorderTest, NumberedRecordingTakesTheFirstFreeNameAndRefusesWhenAllAreTaken)
{
    WriteHost("SDMMC/PVT_file_000.bin", "old0");
    WriteHost("SDMMC/PVT_file_001.bin", "old1");
    {
        cvnRecorder recorder(clock.Hooks());
        ASSERT_TRUE(recorder.StartPvtRecording(u"\\SDMMC\\PVT_file.bin"));
        EXPECT_FALSE(recorder.StartPvtRecording(u"\\SDMMC\\PVT_file.bin"));  // already recording
    }
    EXPECT_TRUE(ExistsHost("SDMMC/PVT_file_002.bin"));
    EXPECT_EQ(ReadHost("SDMMC/PVT_file_001.bin"), "old1");

    for (int n = 0; n < cvnRecorder::kMaxNumberedFiles; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "SDMMC/full_%03d.bin", n);
        WriteHost(name, "kept");
    }
    cvnRecorder recorder(clock.Hooks());
    EXPECT_FALSE(recorder.StartPvtRecording(u"\\SDMMC\\full.bin"));
    EXPECT_FALSE(recorder.IsPvtRecording());
    EXPECT_EQ(ReadHost("SDMMC/full_199.bin"), "kept");
}

TEST(RecorderNames, ExtensionIsTakenOnlyFromTheLastSixCharacters)
{
    const struct {
        std::u16string path;
        std::u16string name;
    } cases[] = {
        {u"\\SDMMC\\PVT_file.bin", u"\\SDMMC\\PVT_file_003.bin"},
        {u"\\SDMMC\\trace", u"\\SDMMC\\trace_003.bin"},
        {u"\\SDMMC\\a.longr", u"\\SDMMC\\a_003.longr"},
        {u"\\SDMMC\\a.toolong", u"\\SDMMC\\a.toolong_003.bin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cvnRecorder::NumberedName(c.path, 3), c.name) << cvnHost::ToUtf8(c.path);
    }
}

TEST_F(RecorderTest, RecordOfSixtyCharactersTakesSixtyEightBytes)
{
    cvnRecorder recorder(clock.Hooks());
    ASSERT_TRUE(recorder.StartPvtRecordingNamed(u"\\rec.bin"));
    clock.now += 1234;
    const std::string sentence = "$GPGGA," + std::string(50, '1') + "*00";
    ASSERT_EQ(sentence.size(), 60u);
    ASSERT_TRUE(recorder.WriteRecord(60, sentence.c_str()));
    recorder.StopPvtRecording();
    const std::string bytes = ReadHost("rec.bin");
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(Word(bytes, 0), 1234u);
    EXPECT_EQ(Word(bytes, 4), 60u);
    EXPECT_EQ(bytes.substr(8), sentence);
}

// Every write of the record can fail, also half way; the file must then read as if the
// record had never been tried.
TEST_F(RecorderTest, FailedWriteLeavesNoPartOfTheRecord)
{
    for (int failAt = 0; failAt < 3; ++failAt) {
        SCOPED_TRACE(failAt);
        int call = 0;
        int failOn = -1;
        cvnRecorder::Hooks hooks = clock.Hooks();
        hooks.write = [&](cvnHANDLE file, const void* bytes, uint32_t count) -> int32_t {
            const bool fail = call++ == failOn;
            // A short data write still puts some bytes into the file.
            const uint32_t put = fail ? count / 2 : count;
            const int32_t written = cvnOS_WriteFile(file, bytes, put);
            return fail ? (put == 0 ? -1 : written) : written;
        };
        const std::u16string path = u"\\fail" + std::u16string(1, static_cast<char16_t>(u'0' + failAt)) + u".bin";
        cvnRecorder recorder(hooks);
        ASSERT_TRUE(recorder.StartPvtRecordingNamed(path));
        ASSERT_TRUE(recorder.WriteRecord(6, "$GPAAA"));
        failOn = call + failAt;
        EXPECT_FALSE(recorder.WriteRecord(10, "$GPBBBBBBB"));
        ASSERT_TRUE(recorder.WriteRecord(6, "$GPCCC"));
        recorder.StopPvtRecording();

        const std::string bytes = ReadHost(cvnHost::ToUtf8(path.substr(1)));
        EXPECT_EQ(bytes, Record(0, "$GPAAA") + Record(0, "$GPCCC"));
    }
}

TEST_F(RecorderTest, ReplayKeepsTheRecordedSpacing)
{
    WriteHost("play.bin", Record(7000, "$GPGGA,1") + Record(8000, "$GPGGA,2") + Record(9000, "$GPGGA,3"));
    cvnRecorder recorder(clock.Hooks());
    ASSERT_TRUE(recorder.OpenPvtReplay(u"\\play.bin", 0));
    char buffer[100];
    uint32_t length = 0;
    std::vector<uint32_t> deliveredAt;
    while (recorder.ReadRecord(length, buffer, sizeof buffer)) {
        deliveredAt.push_back(clock.now);
    }
    ASSERT_EQ(deliveredAt.size(), 3u);
    EXPECT_EQ(deliveredAt[1] - deliveredAt[0], 1000u);
    EXPECT_EQ(deliveredAt[2] - deliveredAt[1], 1000u);
    EXPECT_STREQ(buffer, "$GPGGA,3");
    for (uint32_t ms : clock.sleeps) {
        EXPECT_LE(ms, cvnRecorder::kSleepSliceMs);
    }
}

TEST_F(RecorderTest, DamagedTimestampsReBaseInsteadOfStalling)
{
    const uint32_t weeks = 3u * 7 * 24 * 3600 * 1000;
    WriteHost("bad.bin", Record(1000, "$GPA") + Record(weeks, "$GPB") + Record(weeks + 1000, "$GPC") +
                             Record(500, "$GPD") + Record(1500, "$GPE"));
    cvnRecorder recorder(clock.Hooks());
    ASSERT_TRUE(recorder.OpenPvtReplay(u"\\bad.bin", 0));
    char buffer[100];
    uint32_t length = 0;
    int records = 0;
    while (recorder.ReadRecord(length, buffer, sizeof buffer)) {
        ++records;
    }
    EXPECT_EQ(records, 5);
    // Only the two genuine one-second gaps are waited for.
    EXPECT_EQ(clock.Slept(), 2000u);
}

TEST_F(RecorderTest, PacedWaitEndsWhenTheReaderStops)
{
    WriteHost("stop.bin", Record(0, "$GPA") + Record(5000, "$GPB"));
    cvnRecorder recorder(clock.Hooks());
    int asked = 0;
    recorder.SetKeepWaiting([&] { return ++asked < 3; });
    ASSERT_TRUE(recorder.OpenPvtReplay(u"\\stop.bin", 0));
    char buffer[100];
    uint32_t length = 0;
    ASSERT_TRUE(recorder.ReadRecord(length, buffer, sizeof buffer));
    ASSERT_TRUE(recorder.ReadRecord(length, buffer, sizeof buffer));
    EXPECT_EQ(clock.Slept(), 2 * cvnRecorder::kSleepSliceMs);
}

// A text log of epochs (GGA and five other sentences) replayed into a named recording gets
// the synthetic clock: 900 for the first GGA, then 50 ms per sentence, 900 ms per epoch.
TEST_F(RecorderTest, TextLogConvertsToStampedRecords)
{
    std::string log;
    for (int epoch = 0; epoch < 2; ++epoch) {
        log += "$GPGGA,1\r\n$GPGSA,1\r\n$GPGSV,1\r\n$GPGSV,2\r\n$GPRMC,1\r\n$GPVTG,1\r\n";
    }
    WriteHost("trip.log", log);
    cvnRecorder recorder(clock.Hooks());
    ASSERT_TRUE(recorder.OpenLogReplay(u"\\trip.log", 0));
    ASSERT_TRUE(recorder.StartPvtRecordingNamed(u"\\trip.bin"));
    char line[200];
    uint32_t length = 0;
    while (recorder.ReadLine(true, length, line, sizeof line)) {
        ASSERT_TRUE(recorder.WriteRecord(length, line));
    }
    recorder.StopPvtRecording();
    const std::string bytes = ReadHost("trip.bin");
    std::vector<uint32_t> stamps;
    for (size_t at = 0; at + 8 <= bytes.size(); at += 8 + Word(bytes, at + 4)) {
        stamps.push_back(Word(bytes, at));
    }
    EXPECT_EQ(stamps, (std::vector<uint32_t>{900, 950, 1000, 1050, 1100, 1150, 1800, 1850, 1900, 1950, 2000, 2050}));
}

TEST_F(RecorderTest, TextReplayIsPacedPerEpochAndNeverWaitsLong)
{
    // Forty lines between two GGA sentences already take 800 ms at 20 ms per line, more than
    // the first epoch: the second wait is what is left of 900 ms, never a wrapped count.
    std::string log = "$GPGGA,1\r\n";
    for (int i = 0; i < 60; ++i) {
        log += "$GPGSV,1\r\n";
    }
    log += "$GPGGA,2\r\n";
    WriteHost("pace.log", log);
    cvnRecorder recorder(clock.Hooks());
    ASSERT_TRUE(recorder.OpenLogReplay(u"\\pace.log", 0));
    char line[200];
    uint32_t length = 0;
    const uint32_t before = clock.now;
    ASSERT_TRUE(recorder.ReadLine(false, length, line, sizeof line));
    EXPECT_EQ(clock.now - before, 900u);
    while (recorder.ReadLine(false, length, line, sizeof line)) {
    }
    EXPECT_EQ(clock.now - before, 900u + 61 * cvnRecorder::kLineMs + cvnRecorder::kLineMs);
}

TEST_F(RecorderTest, SkipBackNearTheStartStaysAtTheStartAndReopenFollowsTheName)
{
    WriteHost("a.log", "$GPGGA,1\r\n$GPRMC,1\r\n");
    cvnRecorder recorder(clock.Hooks());
    ASSERT_TRUE(recorder.OpenLogReplay(u"\\a.log", 0));
    char line[200];
    uint32_t length = 0;
    ASSERT_TRUE(recorder.ReadLine(true, length, line, sizeof line));
    recorder.SkipLogReplay(-3);
    ASSERT_TRUE(recorder.ReadLine(true, length, line, sizeof line));
    EXPECT_STREQ(line, "$GPGGA,1");
    recorder.CloseLogReplay();
    EXPECT_EQ(recorder.ReopenLastReplay(), 1);
    EXPECT_TRUE(recorder.IsLogReplaying());
    recorder.CloseLogReplay();
    EXPECT_FALSE(recorder.OpenLogReplay(u"\\missing.log", 0));
    EXPECT_EQ(recorder.ReopenLastReplay(), -1);
}

}  // namespace
