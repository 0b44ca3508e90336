// The light shell: its command line and screen decoding, its steps over the simulated device
// (the USB checks, the switch, the card in the SD-only mode, a take-over with parts missing),
// and the program itself taking over from a stand-in shell and ending in a reset once the
// PC is gone.
#include "cvnLightShell.h"

#include "CMifTestWriter.h"
#include "cvnKestraHW.h"
#include "cvnUnitIdFile.h"

#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostDeviceState.h"
#include "cvnHostHardware.h"
#include "cvnHostShared.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using cvnHostTesting::Eventually;
using namespace cvnMifTesting;

int RecordedResets()
{
    int n = 0;
    for (const cvnHost::DeviceRequest& request : cvnHost::DeviceRequests())
        n += request.kind == cvnHost::DeviceRequest::Kind::PowerState && request.power.state == cvnHost::kPowerStateReset;
    return n;
}

std::string ScreenFile(uint16_t width, uint16_t height, bool compressed)
{
    MifFileImage image;
    image.code = kRgb16;
    image.width = width;
    image.height = height;
    image.bytesPerLine = static_cast<uint16_t>(CMifTestWriter::BytesPerLine(kRgb16, width));
    const std::string rows = CMifTestWriter::PixelRows(kRgb16, width, height, 7);
    image.payload = compressed ? CMifTestWriter::Compress(rows) : rows;
    image.flags = compressed ? 1 : 0;
    image.payloadSize = static_cast<uint32_t>(image.payload.size());
    image.crc = CMifTestWriter::Crc64(image.payload);
    return image.Build();
}

// A unique scope for the hand-over's names, so that no other run meets them.
class LightShellTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ::setenv(cvnHost::kDeviceRootVariable, root_.c_str(), 1);
        ::setenv("CVN_DEVICE_SCOPE", ("lst" + std::to_string(::getpid())).c_str(), 1);
        cvnHost::ResetSimulatedDevice();
        cvnHost::ClearDeviceRequests();
        // A PC at the cable: external power and a linked host.
        cvnHost::PowerStatus power;
        power.acLineStatus = cvnHost::kAcLineOnline;
        cvnHost::SetPowerStatus(power);
        cvnHost::SetUsbHostLinked(true);
        std::filesystem::create_directories(Host("SDMMC"));
        cvnHost::SetSdCardFolder(u"\\SDMMC");
        ::setenv(cvnHost::kSdCardFolderVariable, "\\SDMMC", 1);
        cvnLightShell::SetTraceHook([this](std::u16string_view line) { trace_.push_back(cvnHost::ToUtf8(line)); });
    }
    void TearDown() override
    {
        cvnLightShell::SetTraceHook({});
        Unlink();
        cvnHost::SetSdCardFolder(u"");
        cvnHost::ResetSimulatedDevice();
        ::unsetenv("CVN_DEVICE_SCOPE");
        ::unsetenv(cvnHost::kSdCardFolderVariable);
        ::unsetenv(cvnHost::kDeviceRootVariable);
        DeviceRootTest::TearDown();
    }
    static void Unlink()
    {
        cvnHost::SharedSegment::Unlink(cvnLightShell::kScreenData);
        cvnHost::SharedSegment::Unlink(cvnLightShell::kUnitInfo);
        cvnHost::NamedEvent::Unlink(cvnLightShell::kStartedEvent);
    }
    // The shell's side of the hand-over; parts left out on request.
    void HandOver(bool screen = true, bool unit = true)
    {
        if (screen) {
            const std::string file = ScreenFile(240, 320, true);
            screen_ = cvnHost::SharedSegment::OpenOrCreate(cvnLightShell::kScreenData, file.size());
            ASSERT_NE(screen_, nullptr);
            std::memcpy(screen_->Data(), file.data(), file.size());
        }
        if (unit) {
            cvnUnitInfo_t info;
            cvnSetUnitText(info.ModelName, "Ventrix & Co");
            cvnSetUnitText(info.SerialNumber, "015112345678");
            info.ID = 7;
            unit_ = cvnHost::SharedSegment::OpenOrCreate(cvnLightShell::kUnitInfo, sizeof info);
            ASSERT_NE(unit_, nullptr);
            std::memcpy(unit_->Data(), &info, sizeof info);
        }
        event_ = cvnHost::NamedEvent::OpenOrCreate(cvnLightShell::kStartedEvent, true, false);
        ASSERT_NE(event_, nullptr);
    }
    std::optional<std::u16string> Client() { return cvnHost::UsbFunctionClient(); }

    std::vector<std::string> trace_;
    std::unique_ptr<cvnHost::SharedSegment> screen_, unit_;
    std::unique_ptr<cvnHost::NamedEvent> event_;
};

TEST_F(LightShellTest, CommandLines)
{
    const struct {
        const char16_t* line;
        bool sdOnly;
        uint32_t shell;
    } cases[] = {
        {u"MASS_STORAGE 1234", false, 1234},
        {u"MASS_STORAGE_SD_ONLY 1234", true, 1234},
        {u"SOMETHING 99", true, 99},
        {u"", false, 0},
        {u"MASS_STORAGE", false, 0},
        {u"  MASS_STORAGE   77  more words", false, 77},
        {u"MASS_STORAGE 12x", false, 0},
        {u"MASS_STORAGE 99999999999", false, 0},
        {u"mass_storage 5", true, 5},
    };
    for (const auto& c : cases) {
        const cvnLightShell::CommandLine parsed = cvnLightShell::ParseCommandLine(c.line);
        EXPECT_EQ(parsed.sdOnly, c.sdOnly) << cvnHost::ToUtf8(c.line);
        EXPECT_EQ(parsed.shellProcessId, c.shell) << cvnHost::ToUtf8(c.line);
    }
}

TEST_F(LightShellTest, ScreenDataIsDecodedWithinItsBounds)
{
    for (const bool compressed : {false, true}) {
        const std::string file = ScreenFile(5, 3, compressed);
        const std::optional<cvnShotPixels> pixels =
            cvnLightShell::DecodeScreen(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        ASSERT_TRUE(pixels) << compressed;
        EXPECT_EQ(pixels->width, 5);
        EXPECT_EQ(pixels->height, 3);
        // Each pixel's 5:6:5 word widened to 8-bit blue, green, red.
        const std::string rows = CMifTestWriter::PixelRows(kRgb16, 5, 3, 7);
        const unsigned word = static_cast<uint8_t>(rows[2]) | (static_cast<uint8_t>(rows[3]) << 8);
        EXPECT_EQ(pixels->bgr[3] >> 3, word & 0x1F);
        EXPECT_EQ(pixels->bgr[4] >> 2, (word >> 5) & 0x3F);
        EXPECT_EQ(pixels->bgr[5] >> 3, word >> 11);
    }
    // Headers that promise more than the bytes hold, and a stream that reaches before its start.
    MifFileImage forged;
    forged.width = 240;
    forged.height = 320;
    forged.bytesPerLine = 480;
    forged.payload = std::string(100, '\0');
    forged.payloadSize = 100;
    MifFileImage longPayload = forged;
    longPayload.payloadSize = 1000000;
    MifFileImage badStream = forged;
    badStream.flags = 1;
    badStream.width = 4;
    badStream.height = 1;
    badStream.bytesPerLine = 8;
    badStream.payload = CMifTestWriter::PackItems({MifItem::Copy(40, 7)});
    badStream.payloadSize = static_cast<uint32_t>(badStream.payload.size());
    for (const MifFileImage& image : {forged, longPayload, badStream}) {
        const std::string file = image.Build();
        EXPECT_FALSE(cvnLightShell::DecodeScreen(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    }
    EXPECT_FALSE(cvnLightShell::DecodeScreen(nullptr, 0));
}

TEST_F(LightShellTest, TakeOverWritesTheFilesBeforeTheEventAndMissingPartsReset)
{
    HandOver();
    cvnHost::SetSdCardIdentity({0x03, 0x53, 0x44, 0x53, 0x55, 0x30, 0x38, 0x47, 0x80, 0x12, 0x34, 0x56, 0x78, 0, 0x9A, 1});
    {
        cvnLightShell shell;
        ASSERT_TRUE(shell.InitInstance());
        EXPECT_EQ(event_->Wait(0), 0u) << "the event is set";
        EXPECT_EQ(cvnUnitText(shell.UnitInfo().SDSerialNumber), "785634128047383055534453");
        EXPECT_EQ(ReadHost("SDMMC/Unit.xml"), cvnUnitXmlText(shell.UnitInfo()));
        EXPECT_TRUE(ExistsHost("SDMMC/USBTrans/Unit_ID.dat"));
        EXPECT_EQ(RecordedResets(), 0);
    }
    screen_.reset();
    unit_.reset();
    event_.reset();
    Unlink();

    // No card: no files, the take-over goes on.
    std::filesystem::remove_all(Host("SDMMC"));
    HandOver();
    {
        cvnLightShell shell;
        ASSERT_TRUE(shell.InitInstance());
        EXPECT_EQ(event_->Wait(0), 0u);
        EXPECT_FALSE(ExistsHost("SDMMC/Unit.xml"));
    }
    screen_.reset();
    unit_.reset();
    event_.reset();
    Unlink();

    const struct {
        const char* name;
        bool screen, unit, event;
        const char* trace;
    } broken[] = {
        {"no event", true, true, false, "Open Event failed..."},
        {"no screen data", false, true, true, "Load screen data failed..."},
        {"no unit information", true, false, true, "Load unit info failed..."},
    };
    for (const auto& b : broken) {
        cvnHost::ClearDeviceRequests();
        trace_.clear();
        HandOver(b.screen, b.unit);
        if (!b.event) {
            event_.reset();
            cvnHost::NamedEvent::Unlink(cvnLightShell::kStartedEvent);
        }
        {
            cvnLightShell shell;
            EXPECT_FALSE(shell.InitInstance()) << b.name;
            // The unit information is read only after the picture.
            EXPECT_EQ(cvnUnitText(shell.UnitInfo().SerialNumber), "") << b.name;
        }
        EXPECT_EQ(trace_, std::vector<std::string>{b.trace}) << b.name;
        EXPECT_EQ(RecordedResets(), 1) << b.name;
        if (event_) {
            EXPECT_NE(event_->Wait(0), 0u) << b.name << ": the event stays unset";
        }
        screen_.reset();
        unit_.reset();
        event_.reset();
        Unlink();
    }
}

TEST_F(LightShellTest, UsbChecksSwitchAndCardEvents)
{
    cvnLightShell shell;
    // One failed check, then a good one: the count is whole again.
    cvnHost::SetUsbHostLinked(false);
    shell.OnUsbCheckTimer();
    EXPECT_EQ(shell.UsbMisses(), 2);
    cvnHost::SetUsbHostLinked(true);
    shell.OnUsbCheckTimer();
    EXPECT_EQ(shell.UsbMisses(), 3);
    // Another timer's tick and the disconnect message while the PC is there change nothing.
    shell.WindowProc(cvnLightShell::kTimerMessage, 258, 0);
    shell.WindowProc(shell.DisconnectedMessage(), 0, 0);
    EXPECT_EQ(shell.UsbMisses(), 3);
    EXPECT_FALSE(shell.WindowDestroyed());
    EXPECT_EQ(RecordedResets(), 0);
    // Three failed in a row (unreadable counts as failed): a reset.
    cvnHost::SetDriverPresent(u"UFN1:", false);
    for (int i = 0; i < 2; ++i)
        shell.WindowProc(cvnLightShell::kTimerMessage, cvnLightShell::kUsbCheckTimer, 0);
    EXPECT_EQ(RecordedResets(), 0);
    shell.WindowProc(cvnLightShell::kTimerMessage, cvnLightShell::kUsbCheckTimer, 0);
    EXPECT_EQ(RecordedResets(), 1);
    cvnHost::SetDriverPresent(u"UFN1:", true);

    // The switch, full and SD-only.
    cvnHost::ClearDeviceRequests();
    shell.WindowProc(shell.SwitchMessage(false), 0, 0);
    EXPECT_EQ(Client(), u"Mass_Storage_Class");
    EXPECT_EQ(RecordedResets(), 0);
    cvnHost::SetUsbHostLinked(false);
    shell.SwitchToMassStorage(true);
    EXPECT_EQ(trace_, std::vector<std::string>{"switchToMassStarage: usb is not connected"});
    EXPECT_EQ(RecordedResets(), 1) << "a PC that is gone resets; the steps still run";
    EXPECT_EQ(Client(), u"Mass_Storage_Class");
    cvnHost::SetUsbHostLinked(true);
    cvnHost::ClearDeviceRequests();
    // The disconnect message once the PC is gone: a reset and the window's end.
    cvnHost::SetUsbHostLinked(false);
    shell.WindowProc(shell.DisconnectedMessage(), 0, 0);
    EXPECT_EQ(RecordedResets(), 1);
    EXPECT_TRUE(shell.WindowDestroyed());
    cvnHost::SetUsbHostLinked(true);
}

TEST_F(LightShellTest, CardEventsInBothModes)
{
    cvnHost::SetUsbFunctionClient(u"Mass_Storage_Class");
    {
        // Full mode: a removal leaves the USB function as it is.
        cvnLightShell shell;
        shell.OnDeviceChange(cvnLightShell::kDeviceRemoveComplete, cvnLightShell::kDeviceTypeVolume);
        EXPECT_EQ(shell.CardState(), 1);
        EXPECT_EQ(Client(), u"Mass_Storage_Class");
        shell.OnDeviceChange(cvnLightShell::kDeviceArrival, cvnLightShell::kDeviceTypeVolume);
        EXPECT_EQ(shell.CardState(), 2);
        EXPECT_FALSE(ExistsHost("SDMMC/Unit.xml"));
    }
    cvnLightShell shell;
    shell.SetSdOnly(true);
    // A notice of another device type, or without a header, does nothing.
    shell.OnDeviceChange(cvnLightShell::kDeviceRemoveComplete, 2);
    shell.WindowProc(cvnLightShell::kDeviceChange, cvnLightShell::kDeviceRemoveComplete, 0);
    EXPECT_EQ(shell.CardState(), 0);
    shell.WindowProc(cvnLightShell::kDeviceChange, cvnLightShell::kDeviceRemoveComplete, 3);
    EXPECT_EQ(shell.CardState(), 1);
    EXPECT_EQ(Client(), u"") << "SD only: the card's removal switches the USB function off";
    // A new card: its files, then mass storage again; a second arrival acts no more.
    cvnHost::SetSdCardIdentity({0x03, 0x53, 0x44, 0x53, 0x55, 0x30, 0x38, 0x47, 0x80, 0x65, 0x43, 0x21, 0x78, 0, 0x9A, 1});
    shell.WindowProc(cvnLightShell::kDeviceChange, cvnLightShell::kDeviceArrival, 3);
    EXPECT_EQ(shell.CardState(), 2);
    EXPECT_EQ(Client(), u"Mass_Storage_Class");
    EXPECT_NE(ReadHost("SDMMC/Unit.xml").find("<SDSerialNumber>782143658047383055534453</SDSerialNumber>"),
              std::string::npos)
        << ReadHost("SDMMC/Unit.xml");
    std::filesystem::remove(Host("SDMMC/Unit.xml"));
    shell.WindowProc(cvnLightShell::kDeviceChange, cvnLightShell::kDeviceArrival, 3);
    EXPECT_FALSE(ExistsHost("SDMMC/Unit.xml"));
}

TEST_F(LightShellTest, TheProgramTakesOverEndsTheShellAndResetsWhenThePcIsGone)
{
    cvnHost::DeviceStateFile state;
    state.ac = true;
    state.usb = true;
    ASSERT_TRUE(cvnHost::WriteDeviceStateFile(root_, state));
    std::filesystem::create_directories(Host("HDD/APP"));
    std::filesystem::copy_file(CVN_SHELL_LITE, Host("cvnShellLite"));
    HandOver();
    // The stand-in shell: it would wait a minute for an event nobody sets.
    auto counters = cvnHost::SharedSegment::OpenOrCreate(u"lst.counters", 8);
    ASSERT_NE(counters, nullptr);
    cvnHostTesting::PeerProcess shell(CVN_HOST_PEER, {"event-wait", "lst.never", "lst.counters"});
    ASSERT_TRUE(shell.Started());
    cvnHostTesting::PeerProcess lite(Host("cvnShellLite"), {"MASS_STORAGE " + std::to_string(shell.Pid())});
    ASSERT_TRUE(lite.Started());

    ASSERT_EQ(event_->Wait(60000), 0u);
    // The files were written before the event.
    EXPECT_TRUE(ExistsHost("SDMMC/Unit.xml"));
    EXPECT_TRUE(ExistsHost("SDMMC/USBTrans/Unit_ID.dat"));
    // The shell did not end by itself: it is ended.
    EXPECT_EQ(shell.Wait(std::chrono::seconds(60)), -1);
    EXPECT_TRUE(lite.Running());

    // The PC goes: three checks later the device resets, which ends the program.
    state.usb = false;
    ASSERT_TRUE(cvnHost::WriteDeviceStateFile(root_, state));
    EXPECT_EQ(lite.Wait(std::chrono::seconds(60)), 0);
    cvnHost::SharedSegment::Unlink(u"lst.counters");
    cvnHost::NamedEvent::Unlink(u"lst.never");
}

}  // namespace
