// The device's system services on a desktop: requests are recorded, never applied; free space
// and the SD card come from the host.
#include "cvnHostDevice.h"

#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    EXPECT_TRUE(cvnHost::PlaySoundAsync(u"\\HDD\\APP\\Media\\click.wav"));

    const auto requests = cvnHost::DeviceRequests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(requests[0].kind, cvnHost::DeviceRequest::Kind::SystemTime);
    EXPECT_EQ(requests[0].time.year, 2026);
    EXPECT_EQ(requests[0].time.day, 19);
    EXPECT_EQ(requests[1].kind, cvnHost::DeviceRequest::Kind::TimeZone);
    EXPECT_EQ(requests[2].kind, cvnHost::DeviceRequest::Kind::PowerState);
    EXPECT_EQ(requests[2].power.state, 0x00800000u);
    EXPECT_EQ(requests[2].power.flags, 0x1000u);
    EXPECT_EQ(requests[3].kind, cvnHost::DeviceRequest::Kind::Sound);
    EXPECT_EQ(requests[3].sound, u"\\HDD\\APP\\Media\\click.wav");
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
