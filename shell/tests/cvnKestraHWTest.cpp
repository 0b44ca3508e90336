// Hardware access over the simulated device: what each call sends to the drivers.
#include "cvnKestraHW.h"

#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostHardware.h"
#include "cvnHostProgram.h"
#include "cvnHostSerial.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using cvnHost::HardwareRequest;

class KestraHWTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        cvnHost::ResetSimulatedDevice();
        cvnHost::ClearDeviceRequests();
        cvnHW_ResetBacklightState();
        cvnHost::SetDebugSink([this](std::u16string_view text) {
            std::lock_guard lock(debugMutex_);
            debug_ += cvnHost::ToUtf8(text);
        });
    }
    void TearDown() override
    {
        cvnHost::SetDebugSink(nullptr);
        cvnHost::SetFreeSpaceHook(nullptr);
        cvnHost::SetSdCardFolder(u"");
        cvnHost::ResetSimulatedDevice();
        DeviceRootTest::TearDown();
    }

    static std::vector<HardwareRequest> Requests(HardwareRequest::Kind kind)
    {
        std::vector<HardwareRequest> out;
        for (const HardwareRequest& request : cvnHost::HardwareRequests())
            if (request.kind == kind)
                out.push_back(request);
        return out;
    }
    static std::vector<uint32_t> BacklightValues()
    {
        std::vector<uint32_t> values;
        for (const HardwareRequest& request : Requests(HardwareRequest::Kind::Backlight))
            values.push_back(request.value);
        return values;
    }
    std::string Debug()
    {
        std::lock_guard lock(debugMutex_);
        return debug_;
    }
    void InsertCard(const cvnHost::SdCardIdentity& identity)
    {
        std::filesystem::create_directories(Host("SDMMC"));
        cvnHost::SetSdCardFolder(u"\\SDMMC");
        cvnHost::SetSdCardIdentity(identity);
    }

    std::mutex debugMutex_;
    std::string debug_;
};

TEST_F(KestraHWTest, BacklightLevelsSendInvertedClampedValues)
{
    const struct {
        int level;
        uint32_t value;
    } cases[] = {{0, 32}, {4, 32}, {5, 32}, {10, 31}, {50, 23}, {100, 13}};
    for (const auto& c : cases) {
        cvnHost::ClearHardwareRequests();
        EXPECT_EQ(cvnHW_SetBacklightLevel(c.level), 1) << c.level;
        EXPECT_EQ(BacklightValues(), std::vector<uint32_t>{c.value}) << c.level;
    }
    EXPECT_EQ(cvnHW_IsBacklightOn(), 1);  // the level never touches the flag
}

TEST_F(KestraHWTest, BacklightOffAndOnKeepTheRememberedLevel)
{
    // On at level 20 from the start: switching on again does nothing.
    EXPECT_EQ(cvnHW_BacklightOn(), 0);
    EXPECT_TRUE(BacklightValues().empty());

    EXPECT_EQ(cvnHW_BacklightOff(), 1);
    EXPECT_EQ(cvnHW_BacklightOff(), 0);
    EXPECT_EQ(cvnHW_IsBacklightOn(), 0);
    EXPECT_EQ(cvnHW_BacklightOn(), 1);
    EXPECT_EQ(BacklightValues(), (std::vector<uint32_t>{32, 29}));

    // A level set while off is the one switched on.
    cvnHost::ClearHardwareRequests();
    ASSERT_EQ(cvnHW_BacklightOff(), 1);
    EXPECT_EQ(cvnHW_SetBacklightLevel(60), 1);
    EXPECT_EQ(cvnHW_IsBacklightOn(), 0);
    EXPECT_EQ(cvnHW_BacklightOn(), 1);
    EXPECT_EQ(BacklightValues(), (std::vector<uint32_t>{32, 21, 21}));
}

TEST_F(KestraHWTest, BacklightFlagFollowsCallsWhateverTheDriverAnswers)
{
    cvnHost::SetDriverPresent(u"BAK1:", false);
    EXPECT_EQ(cvnHW_SetBacklightLevel(50), 0);
    EXPECT_EQ(cvnHW_BacklightOff(), 1);
    EXPECT_EQ(cvnHW_IsBacklightOn(), 0);
    cvnHost::SetDriverPresent(u"BAK1:", true);
    EXPECT_EQ(cvnHW_BacklightOn(), 1);
    EXPECT_EQ(BacklightValues(), std::vector<uint32_t>{23});
}

TEST_F(KestraHWTest, BacklightSwitchedFromManyThreadsEndsConsistent)
{
    // Each thread switches off and on again: every successful off is matched by one on.
    std::atomic<int> offs{0};
    std::atomic<int> ons{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                offs += cvnHW_BacklightOff();
                ons += cvnHW_BacklightOn();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(offs.load(), ons.load());
    EXPECT_EQ(cvnHW_IsBacklightOn(), 1);
    for (uint32_t value : BacklightValues())
        EXPECT_TRUE(value == 32 || value == 29) << value;
}

TEST_F(KestraHWTest, BeepChoosesTheVolumeStepByLevel)
{
    const struct {
        int level;
        int step;  // -1: no beep
    } cases[] = {{-5, -1}, {0, -1}, {19, -1}, {20, 1}, {39, 1}, {40, 13}, {60, 25}, {99, 38},
                 {100, 50}, {119, 50}, {120, -1}, {1000, -1}};
    for (const auto& c : cases) {
        cvnHost::ClearHardwareRequests();
        cvnHW_Beep(c.level);
        const std::vector<HardwareRequest> calls = Requests(HardwareRequest::Kind::Beeper);
        if (c.step < 0) {
            EXPECT_TRUE(calls.empty()) << c.level;
            continue;
        }
        ASSERT_EQ(calls.size(), 4u) << c.level;
        EXPECT_EQ(calls[0].code, CVN_HW_BEEP_FIRST_PARAMETER);
        EXPECT_EQ(calls[0].value, 2000u);
        EXPECT_EQ(calls[1].code, CVN_HW_BEEP_SECOND_PARAMETER);
        EXPECT_EQ(calls[1].value, 300u);
        EXPECT_EQ(calls[2].code, CVN_HW_BEEP_VOLUME);
        EXPECT_EQ(calls[2].value, static_cast<uint32_t>(c.step)) << c.level;
        EXPECT_EQ(calls[3].code, CVN_HW_BEEP_SOUND);
        EXPECT_FALSE(calls[3].hasValue);
    }
}

TEST_F(KestraHWTest, BeepWithoutTheBeeperLogsAndSendsNothing)
{
    cvnHost::SetDriverPresent(u"Bep1:", false);
    cvnHW_Beep(50);
    EXPECT_TRUE(Requests(HardwareRequest::Kind::Beeper).empty());
    const std::string debug = Debug();
    EXPECT_NE(debug.find("ERROR: "), std::string::npos);
    EXPECT_NE(debug.find("CreateFile:  CreateFile failed for bep open, to control codec!\r\n"), std::string::npos);
}

TEST_F(KestraHWTest, VolumeScalesToTheWaveWordAndRefusesOutOfRange)
{
    const struct {
        int volume;
        int result;
        int64_t word;  // -1: no call
    } cases[] = {{0, 1, 0}, {50, 1, 32767}, {100, 1, 65535}, {101, 0, -1}, {-1, 0, -1}};
    for (const auto& c : cases) {
        cvnHost::ClearHardwareRequests();
        EXPECT_EQ(cvnHW_SetVolume(c.volume), c.result) << c.volume;
        const std::vector<HardwareRequest> calls = Requests(HardwareRequest::Kind::Volume);
        if (c.word < 0) {
            EXPECT_TRUE(calls.empty()) << c.volume;
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].value, static_cast<uint32_t>(c.word));
        }
    }
}

TEST_F(KestraHWTest, BatteryThresholdsWriteTheKindsRowThenSetTheEvent)
{
    cvnHost::Ref<cvnHost::Event> changed = cvnHost::CreateEvent(u"BAT_SHRESHOLD_CHANGE", false, false);
    ASSERT_TRUE(changed);
    cvnHost::Waitable* const wait[] = {changed.Get()};
    const struct {
        int kind;
        std::vector<uint32_t> row;
    } cases[] = {{0, {528, 492, 450, 436, 380}},  {1, {590, 570, 556, 540, 484}},
                 {2, {512, 508, 486, 476, 452}},  {1000, {512, 508, 486, 476, 452}},
                 {-1, {512, 508, 486, 476, 452}}};
    for (const auto& c : cases) {
        cvnHost::WaitAny(wait, 0);  // an earlier test's signal
        cvnHW_SetBatteryThresholds(c.kind);
        std::vector<uint8_t> expected;
        for (uint32_t value : c.row)
            for (int b = 0; b < 4; ++b)
                expected.push_back(static_cast<uint8_t>(value >> (8 * b)));
        EXPECT_EQ(cvnHost::RegistryReadBinary(u"QX20B", u"BATTERY"), expected) << c.kind;
        EXPECT_EQ(cvnHost::WaitAny(wait, 0), 0u) << c.kind;
    }

    // A refused write keeps the thresholds in force and leaves the driver unwarned.
    cvnHost::SetRegistryRefused(true);
    cvnHW_SetBatteryThresholds(0);
    EXPECT_EQ(cvnHost::RegistryReadBinary(u"QX20B", u"BATTERY")->at(0), 512 & 0xFF);
    EXPECT_EQ(cvnHost::WaitAny(wait, 0), cvnHost::kWaitTimeout);
    EXPECT_NE(Debug().find("RegSetValueEx failed!\r\n"), std::string::npos);
}

TEST_F(KestraHWTest, SdSerialNumberIsBytesTwelveDownToOne)
{
    cvnHost::SdCardIdentity identity;
    for (int i = 0; i < 16; ++i)
        identity[i] = static_cast<uint8_t>(i);
    char text[CVN_HW_SD_SERIAL_BYTES];
    EXPECT_EQ(cvnHW_FormatSdSerialNumber(identity.data(), text), 1);
    EXPECT_STREQ(text, "0C0B0A090807060504030201");
    EXPECT_EQ(cvnHW_FormatSdSerialNumber(nullptr, text), 0);

    uint8_t bytes[] = {0x00, 0x9F, 0xA0, 0xFF};
    char hex[9];
    EXPECT_EQ(cvnHW_BytesToHex(bytes, 4, hex), 1);
    EXPECT_STREQ(hex, "009FA0FF");
}

TEST_F(KestraHWTest, SdSerialNumberWithoutACardFailsButAllZerosIsACard)
{
    char text[CVN_HW_SD_SERIAL_BYTES] = {};
    // No card: the host answers the no-card pattern.
    uint8_t cid[16];
    ASSERT_EQ(cvnHW_ReadSdCid(cid), 1);
    EXPECT_EQ(cid[15], 0x01);
    EXPECT_EQ(cvnHW_GetSdSerialNumber(text), 0);

    InsertCard(cvnHost::SdCardIdentity{});
    EXPECT_EQ(cvnHW_GetSdSerialNumber(text), 1);
    EXPECT_EQ(std::string(text), std::string(24, '0'));

    cvnHost::SetDriverPresent(u"SDH1:", false);
    EXPECT_EQ(cvnHW_ReadSdCid(cid), 0);
    EXPECT_EQ(cvnHW_GetSdSerialNumber(text), 0);
}

TEST_F(KestraHWTest, SdCardFolderNeedsACardAndRoomForItsName)
{
    char buffer[16];
    EXPECT_EQ(cvnHW_GetSdCardFolder(buffer, sizeof buffer), 0);
    InsertCard(cvnHost::SdCardIdentity{});
    EXPECT_EQ(cvnHW_GetSdCardFolder(buffer, 7), 1);
    EXPECT_STREQ(buffer, "\\SDMMC");
    // A buffer no longer than the name is left alone.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(cvnHW_GetSdCardFolder(buffer, 6), 0);
    EXPECT_EQ(buffer[0], 'x');
}

TEST_F(KestraHWTest, UsbHostStateAsksTheControllerOnlyOnExternalPower)
{
    int state = -1;
    // On battery: no host, whether or not there is a controller.
    cvnHost::SetDriverPresent(u"UFN1:", false);
    EXPECT_EQ(cvnHW_GetUsbHostState(&state), 1);
    EXPECT_EQ(state, 0);

    cvnHost::PowerStatus power;
    power.acLineStatus = cvnHost::kAcLineOnline;
    cvnHost::SetPowerStatus(power);
    EXPECT_EQ(cvnHW_GetUsbHostState(&state), 0);

    cvnHost::SetDriverPresent(u"UFN1:", true);
    cvnHost::SetUsbHostLinked(true);
    EXPECT_EQ(cvnHW_GetUsbHostState(&state), 1);
    EXPECT_EQ(state, 1);
    cvnHost::SetUsbHostLinked(false);
    EXPECT_EQ(cvnHW_GetUsbHostState(&state), 1);
    EXPECT_EQ(state, 0);
}

TEST_F(KestraHWTest, UsbFunctionClientSwitchesThroughNoFunction)
{
    const struct {
        int code;
        const char16_t* name;
        int readBack;
    } cases[] = {{1, u"Mass_Storage_Class", 1}, {2, u"Serial_Class", 2}, {3, u"USBSER_Class", 3},
                 {4, u"Mass_Storage_Class", 1}, {0, u"", 5},                {5, u"", 5}};
    for (const auto& c : cases) {
        cvnHost::ClearHardwareRequests();
        EXPECT_EQ(cvnHW_SetUsbFunctionClient(c.code), 1) << c.code;
        const std::vector<HardwareRequest> switches = Requests(HardwareRequest::Kind::UsbClient);
        ASSERT_EQ(switches.size(), 2u);
        EXPECT_EQ(switches[0].name, u"");
        EXPECT_EQ(switches[1].name, c.name);
        int code = 0;
        EXPECT_EQ(cvnHW_GetUsbFunctionClient(&code), 1);
        EXPECT_EQ(code, c.readBack) << c.code;
    }
    EXPECT_NE(Debug().find("DeviceIoControl succeeded to change client USBSER_Class\r\n"), std::string::npos);

    cvnHost::SetDriverPresent(u"UFN1:", false);
    int code = 0;
    EXPECT_EQ(cvnHW_SetUsbFunctionClient(1), 0);
    EXPECT_EQ(cvnHW_GetUsbFunctionClient(&code), 0);
    EXPECT_NE(Debug().find("FindFirstDevice failed, dwError is"), std::string::npos);
}

TEST_F(KestraHWTest, PowerStatesAreRecordedWithTheirPreludes)
{
    EXPECT_EQ(cvnHW_Suspend(), 1);
    std::vector<HardwareRequest> controls = Requests(HardwareRequest::Kind::KernelControl);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].code, CVN_HW_IOCTL_BEFORE_SUSPEND);
    EXPECT_EQ(controls[0].value, 66000000u);

    // The power-off goes on only when its prelude succeeds.
    cvnHost::SetKernelControlFails(CVN_HW_IOCTL_BEFORE_POWER_OFF, true);
    EXPECT_EQ(cvnHW_PowerOff(), 0);
    cvnHost::SetKernelControlFails(CVN_HW_IOCTL_BEFORE_POWER_OFF, false);
    EXPECT_EQ(cvnHW_PowerOff(), 1);
    EXPECT_EQ(cvnHW_ForceSuspend(), 1);
    EXPECT_EQ(cvnHW_ForceReset(), 1);

    std::vector<uint32_t> states;
    for (const cvnHost::DeviceRequest& request : cvnHost::DeviceRequests()) {
        ASSERT_EQ(request.kind, cvnHost::DeviceRequest::Kind::PowerState);
        EXPECT_EQ(request.power.flags, cvnHost::kPowerForce);
        states.push_back(request.power.state);
    }
    EXPECT_EQ(states, (std::vector<uint32_t>{0x200000, 0x20000, 0x200000, 0x800000}));
    EXPECT_NE(Debug().find("suspend (recorded)"), std::string::npos);
}

TEST_F(KestraHWTest, StoreSpaceGrowsTheStoreByTheMissingPages)
{
    cvnHost::SetFreeSpaceHook([](const std::string&) { return std::optional<uint64_t>(10000); });
    EXPECT_EQ(cvnHW_EnsureStoreSpace(0, 0), 1);
    EXPECT_EQ(cvnHW_EnsureStoreSpace(10000, 0), 1);
    EXPECT_TRUE(Requests(HardwareRequest::Kind::MemoryDivision).empty());

    // 8193 bytes short with 4096-byte pages: 3 pages more than the 2048 there are.
    EXPECT_EQ(cvnHW_EnsureStoreSpace(10000 + 8193, 0), 1);
    std::vector<HardwareRequest> divisions = Requests(HardwareRequest::Kind::MemoryDivision);
    ASSERT_EQ(divisions.size(), 1u);
    EXPECT_EQ(divisions[0].value, 2051u);

    for (uint32_t answer : {cvnHost::kMemoryDivisionMustReboot, cvnHost::kMemoryDivisionRebootPending,
                            cvnHost::kMemoryDivisionFailed, 7u}) {
        cvnHost::SetMemoryDivisionAnswer(answer);
        EXPECT_EQ(cvnHW_EnsureStoreSpace(20000, 0), 0) << answer;
    }
}

TEST_F(KestraHWTest, SizesComeFromTheSystem)
{
    uint32_t bytes = 0;
    EXPECT_EQ(cvnHW_GetTotalMemory(&bytes), 1);
    EXPECT_GT(bytes, 0u);

    uint32_t total = 0;
    uint32_t free = 0;
    EXPECT_EQ(cvnHW_GetDiskSpace(nullptr, &total, &free), 0);
    cvnHost::SetFreeSpaceHook([](const std::string&) { return std::optional<uint64_t>((5ull << 20) + 12345); });
    EXPECT_EQ(cvnHW_GetDiskSpace("\\", &total, &free), 1);
    EXPECT_EQ(free, 5u);
    EXPECT_GT(total, 0u);
    const std::string longPath(300, 'a');
    EXPECT_EQ(cvnHW_GetDiskSpace(longPath.c_str(), &total, &free), 0);
}

TEST_F(KestraHWTest, KernelVersionAndSerialNumberAreCutToTheirBuffers)
{
    struct utsname name {};
    ASSERT_EQ(::uname(&name), 0);
    char version[CVN_HW_KERNEL_VERSION_BYTES];
    std::memset(version, 'x', sizeof version);
    EXPECT_EQ(cvnHW_GetKernelVersion(version), 1);
    EXPECT_EQ(std::string(version), std::string(name.release).substr(0, 13));
    // The light shell's buffer of 5 bytes holds 4 characters.
    char small[5];
    EXPECT_EQ(cvnHW_GetKernelVersion(small, sizeof small), 1);
    EXPECT_EQ(std::string(small), std::string(name.release).substr(0, 4));

    char serial[CVN_HW_SERIAL_NUMBER_BYTES];
    ::unsetenv(cvnHost::kDeviceSerialVariable);
    EXPECT_EQ(cvnHW_GetSerialNumber(serial), 0);
    EXPECT_EQ(serial[0], '\0');
    ::setenv(cvnHost::kDeviceSerialVariable, "0151234567890123456", 1);
    EXPECT_EQ(cvnHW_GetSerialNumber(serial), 1);
    EXPECT_STREQ(serial, "01512345678901");
    ::unsetenv(cvnHost::kDeviceSerialVariable);
}

TEST_F(KestraHWTest, LightShellIsCopiedToTheRoot)
{
    EXPECT_EQ(cvnHW_InstallLightShell(), 0);
    WriteHost("HDD/APP/cvnShellLite", "");  // a name without ".exe" is not the file asked for
    EXPECT_EQ(cvnHW_InstallLightShell(), 0);
    WriteHost("HDD/APP/cvnShellLite.exe", "light shell");
    WriteHost("cvnShellLite.exe", "old");
    EXPECT_EQ(cvnHW_InstallLightShell(), 1);
    EXPECT_EQ(ReadHost("cvnShellLite.exe"), "light shell");

    // No room that can be made: no copy.
    cvnHost::SetFreeSpaceHook([](const std::string&) { return std::optional<uint64_t>(0); });
    cvnHost::SetMemoryDivisionAnswer(cvnHost::kMemoryDivisionFailed);
    EXPECT_EQ(cvnHW_InstallLightShell(), 0);
    EXPECT_FALSE(ExistsHost("cvnShellLite.exe"));
}

TEST_F(KestraHWTest, GpsMessageChecksumIsTheSumOfThePayload)
{
    uint8_t init[CVN_HW_GPS_INIT_FRAME_BYTES] = {0xA0, 0xA2, 0x00, 0x19, 0x80};
    init[28] = 0x04;
    uint32_t total = 0;
    cvnHW_CompleteGpsMessage(init, sizeof init, &total);
    EXPECT_EQ(total, 33u);
    EXPECT_EQ(init[29], 0x00);
    EXPECT_EQ(init[30], 0x84);

    // The top bit of the sum is cleared.
    uint8_t big[8 + 300] = {0xA0, 0xA2, 0x01, 0x2C};
    std::memset(big + 4, 0xFF, 300);
    cvnHW_CompleteGpsMessage(big, sizeof big, &total);
    EXPECT_EQ(total, 308u);
    EXPECT_EQ(big[304], (300 * 0xFF >> 8) & 0x7F);
    EXPECT_EQ(big[305], (300 * 0xFF) & 0xFF);

    // A length field beyond the buffer writes nothing.
    uint8_t shortFrame[10] = {0xA0, 0xA2, 0x00, 0x19, 0x80};
    cvnHW_CompleteGpsMessage(shortFrame, sizeof shortFrame, &total);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(shortFrame[9], 0);
}

std::string ToHex(const std::vector<uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

TEST_F(KestraHWTest, ReceiverResetWritesTheTwoFramesTheLexerReads)
{
    int master = -1;
    int slave = -1;
    char slaveName[256];
    ASSERT_EQ(::openpty(&master, &slave, slaveName, nullptr, nullptr), 0);
    cvnHost::SetSerialDevice(u"COM7:", slaveName);

    int result = -1;
    std::thread reset([&] { result = cvnHW_ResetGpsReceiver(); });
    std::vector<uint8_t> written;
    while (written.size() < 43) {
        // Bounded, so a reset that never writes cannot hang the test.
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 20000) <= 0)
            break;
        uint8_t buffer[64];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        written.insert(written.end(), buffer, buffer + n);
    }
    reset.join();
    cvnHost::SetSerialDevice(u"COM7:", "");
    ::close(slave);
    ::close(master);
    EXPECT_EQ(result, 1);

    // The stored reference: gpsd's lexer splits the stream into two SiRF packets.
    std::ifstream reference(CVN_SHELL_TEST_DATA "/gpsColdStart.lexed");
    ASSERT_TRUE(reference);
    std::size_t offset = 0;
    int packets = 0;
    for (std::string line; std::getline(reference, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int type = 0;
        std::size_t length = 0;
        std::string hex;
        fields >> type >> length >> hex;
        EXPECT_EQ(type, 4);
        ASSERT_LE(offset + length, written.size());
        EXPECT_EQ(ToHex({written.begin() + offset, written.begin() + offset + length}), hex);
        offset += length;
        ++packets;
    }
    EXPECT_EQ(packets, 2);
    EXPECT_EQ(offset, written.size());
}

TEST_F(KestraHWTest, ReceiverResetWithoutThePortFails)
{
    cvnHost::SetSerialDevice(u"COM7:", "");
    EXPECT_EQ(cvnHW_ResetGpsReceiver(), 0);
}

}  // namespace
