// The device's system services on a desktop: requests are recorded, never applied; free space
// and the SD card come from the host.
#include "cvnHostDevice.h"

#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

class HostDevice : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ::unsetenv(cvnHost::kSdCardFolderVariable);
        cvnHost::ClearDeviceRequests();
    }
    void TearDown() override
    {
        cvnHost::SetDeviceRequestSink(nullptr);
        cvnHost::SetSdCardFolder(u"");
        cvnHost::ClearDeviceRequests();
        DeviceRootTest::TearDown();
    }
};

TEST_F(HostDevice, RequestsAreRecordedInOrderAndHandedToTheSink)
{
    int seen = 0;
    cvnHost::SetDeviceRequestSink([&](const cvnHost::DeviceRequest& request) {
        // Already recorded when the sink hears of it.
        EXPECT_EQ(cvnHost::DeviceRequests().size(), static_cast<size_t>(seen + 1));
        EXPECT_EQ(cvnHost::DeviceRequests().back().kind, request.kind);
        ++seen;
    });
    cvnHost::SystemTime time;
    time.year = 2026;
    time.month = 12;
    time.day = 19;
    EXPECT_TRUE(cvnHost::SetSystemTime(time));
    EXPECT_TRUE(cvnHost::SetTimeZoneBias({0, 0}));
    EXPECT_TRUE(cvnHost::SetPowerState({cvnHost::kPowerStateReset, cvnHost::kPowerForce}));

    const auto requests = cvnHost::DeviceRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(requests[0].kind, cvnHost::DeviceRequest::Kind::SystemTime);
    EXPECT_EQ(requests[0].time.year, 2026);
    EXPECT_EQ(requests[0].time.day, 19);
    EXPECT_EQ(requests[1].kind, cvnHost::DeviceRequest::Kind::TimeZone);
    EXPECT_EQ(requests[2].kind, cvnHost::DeviceRequest::Kind::PowerState);
    EXPECT_EQ(requests[2].power.state, 0x00800000u);
    EXPECT_EQ(requests[2].power.flags, 0x1000u);
}

TEST_F(HostDevice, SystemTimeIsTheClocksUniversalTimeAndASetDoesNotMoveIt)
{
    cvnHost::SystemTime wanted;
    wanted.year = 1999;
    wanted.month = 1;
    wanted.day = 1;
    cvnHost::SetSystemTime(wanted);
    // Read the clock around the call: the record must lie between the two readings. The same
    // clock as the host's: time() reads a coarse clock that can still be in the last second.
    const auto wholeSeconds = [] {
        timespec clock{};
        clock_gettime(CLOCK_REALTIME, &clock);
        return static_cast<std::time_t>(clock.tv_sec);
    };
    const std::time_t before = wholeSeconds();
    const cvnHost::SystemTime now = cvnHost::GetSystemTime();
    const std::time_t after = wholeSeconds();
    std::tm fields{};
    fields.tm_year = now.year - 1900;
    fields.tm_mon = now.month - 1;
    fields.tm_mday = now.day;
    fields.tm_hour = now.hour;
    fields.tm_min = now.minute;
    fields.tm_sec = now.second;
    const std::time_t read = timegm(&fields);
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
    EXPECT_EQ(now.dayOfWeek, fields.tm_wday);  // timegm normalised the fields and set the weekday
    EXPECT_LT(now.milliseconds, 1000);
}

// Tests set the universal time through a source; without one the real clock answers again.
TEST_F(HostDevice, ASystemTimeSourceAnswersInPlaceOfTheClockUntilRemoved)
{
    cvnHost::SetSystemTimeSource([] {
        cvnHost::SystemTime set;
        set.year = 2011;
        set.month = 7;
        set.day = 14;
        set.hour = 23;
        set.minute = 59;
        return set;
    });
    const cvnHost::SystemTime set = cvnHost::GetSystemTime();
    cvnHost::SetSystemTimeSource(nullptr);
    EXPECT_EQ(set.year, 2011);
    EXPECT_EQ(set.day, 14);
    EXPECT_EQ(set.minute, 59);
    const std::time_t before = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&before, &utc);
    EXPECT_GE(cvnHost::GetSystemTime().year, utc.tm_year + 1900);
}

// A sound names its file under the device root, found without regard to case; a missing file
// or a folder plays nothing.
TEST_F(HostDevice, SoundsAreRecordedWithTheFileTheyPlay)
{
    WriteHost("hdd/App/MEDIA/ShutterSound.WAV", "RIFF");
    EXPECT_TRUE(cvnHost::PlaySoundFile(u"HDD/APP/Media/shuttersound.wav"));
    EXPECT_FALSE(cvnHost::PlaySoundFile(u"HDD/APP/Media/missing.wav"));
    EXPECT_FALSE(cvnHost::PlaySoundFile(u"HDD/APP/Media"));
    const auto requests = cvnHost::DeviceRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, cvnHost::DeviceRequest::Kind::Sound);
    EXPECT_EQ(requests[0].soundFile, Host("hdd/App/MEDIA/ShutterSound.WAV"));
}

TEST_F(HostDevice, FreeSpaceComesFromTheVolumeOrFails)
{
    WriteHost("HDD/file", "x");
    const std::optional<uint64_t> free = cvnHost::FreeBytesAvailable(u"\\HDD");
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
    EXPECT_FALSE(cvnHost::FreeBytesAvailable(u"\\NoSuchFolder").has_value());
    EXPECT_FALSE(cvnHost::FreeBytesAvailable(u"\\..\\..\\etc").has_value());

    std::string asked;
    cvnHost::SetFreeSpaceHook([&](const std::string& host) -> std::optional<uint64_t> {
        asked = host;
        return 42;
    });
    EXPECT_EQ(cvnHost::FreeBytesAvailable(u"\\hdd"), std::optional<uint64_t>(42));
    cvnHost::SetFreeSpaceHook(nullptr);
    EXPECT_EQ(asked, Host("HDD"));
}

TEST_F(HostDevice, SdCardIsPresentWhileItsFolderExists)
{
    EXPECT_FALSE(cvnHost::SdCardPresent());  // none configured
    cvnHost::SetSdCardFolder(u"\\SD Card");
    EXPECT_FALSE(cvnHost::SdCardPresent());
    WriteHost("SD Card/a", "x");
    EXPECT_TRUE(cvnHost::SdCardPresent());
    ::setenv(cvnHost::kSdCardFolderVariable, "\\Other", 1);  // the environment wins
    EXPECT_FALSE(cvnHost::SdCardPresent());
    WriteHost("Other/a", "x");
    EXPECT_TRUE(cvnHost::SdCardPresent());
    ::unsetenv(cvnHost::kSdCardFolderVariable);
}

}  // namespace
