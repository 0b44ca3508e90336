// The SD card's identity on a device root of its own, in a shell application object: the
// identity text line by line, the files on the card and in the base folder, messages 7 and 8
// over the real IPC channel for the device's card notices and for the resume check.
#include "cvnCShell.h"

#include "cvnCIpcClient.h"
#include "cvnCShellApplication.h"
#include "cvnHostDevice.h"
#include "cvnHostHardware.h"
#include "cvnShellIpcTesting.h"
#include "cvnShellMsgs.h"
#include "cvnTRefPtr.h"
#include "cvnUnitIdFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cvnShellIpcTesting::Bytes;
using cvnShellIpcTesting::Recorder;
using cvnShellIpcTesting::Until;

// The lines of a text, without their line ends (a file's end in CR LF).
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(ShellUnitIdText, EighteenLinesWithBlanksEndingTheProgramVersionsOnly)
{
    cvnUnitInfo_t info;
    cvnSetUnitText(info.ModelName, "Ventrix A1");
    cvnSetUnitText(info.ModelNumber, "010-00001");
    info.ID = 7;
    cvnSetUnitText(info.SerialNumber, "015112345678");
    cvnSetUnitText(info.SDSerialNumber, "0123456789ABCDEF01234567");
    info.CodeFlashSize = 32;
    info.NandFlashSize = 1900;
    info.ProgramRAMSize = 64;
    info.Major = 1;
    info.Minor = 5;
    info.Internal = 3;
    info.Build = 42;
    info.HardwareVersion = 2;
    const cvnFileVersion_t shell{2, 10, 0, 7};
    const cvnFileVersion_t navigator{};
    const std::vector<std::string> expected = {
        "Model name=Ventrix A1",
        "Model number=010-00001",
        "ID=0007",
        "Serial number=015112345678",
        "SD Serial Number=0123456789ABCDEF01234567",
        "Code Flash size(MB)=32",
        "Nand Flash size(MB)=1900",
        "Program RAM size(MB)=64",
        "OS version=00.00.00.0000",
        "SH version=02.10.00.0007 ",
        "Navigator version=00.00.00.0000 ",
        "MP3 Player version=",
        "Picture Viewer version=",
        "BVCommander version=",
        "Keyboard version=",
        "Region=1",
        "Firmware version=01.05.03.0042",
        "Hardware version=2",
    };
    const std::string text = cvnUnitIdText(info, nullptr, shell, navigator);
    EXPECT_EQ(Lines(text), expected);
    EXPECT_EQ(text.back(), '\n');
    // A readable kernel version stands in line 9 as read, at most 13 characters of it.
    const std::vector<std::string> withKernel = Lines(cvnUnitIdText(info, "6.1.0-18-amd64-long", shell, navigator));
    ASSERT_EQ(withKernel.size(), 18u);
    EXPECT_EQ(withKernel[8], "OS version=6.1.0-18-amd6");
    // Empty fields give empty values, not garbage.
    const std::vector<std::string> blank = Lines(cvnUnitIdText(cvnUnitInfo_t{}, "5.0", {}, {}));
    ASSERT_EQ(blank.size(), 18u);
    EXPECT_EQ(blank[0], "Model name=");
    EXPECT_EQ(blank[4], "SD Serial Number=");
    EXPECT_EQ(blank[2], "ID=0000");
}

class ShellSdCardTest : public cvnShellIpcTesting::ShellAppTest {
protected:
    void SetUp() override
    {
        SetUpShellApp("cvnShellSdT");
        cvnCShellApplication::ResetSdCardEventForTest();
        // A unit of another model: no applications, the connected screen instead.
        ::setenv(cvnHost::kDeviceSerialVariable, "014812345678", 1);
        WriteHost("HDD/App/Info.xml", "<?xml version=\"1.0\"?>\n<CorvanaGPS>\n  <ModelName>Ventrix</ModelName>\n"
                                      "</CorvanaGPS>\n");
        WriteHost("HDD/App/cvnShell/StartUp.xml", "<StartUp>\n</StartUp>\n");
        std::filesystem::create_directories(Host("SDMMC"));
        cvnHost::SetSdCardFolder(u"\\SDMMC");
        cvnHost::SetSdCardIdentity(kFirstCard);
        cvnCShell::AllowNewInstanceForTest();
    }
    void TearDown() override
    {
        if (m_shell) {
            cvnCShell::Destroy();
            cvnCShell::AllowNewInstanceForTest();
            m_shell = nullptr;
        }
        m_client.UnregisterAllConsumers();
        m_client.Disconnect();
        cvnHost::SetSdCardFolder(u"");
        cvnCShellApplication::ResetSdCardEventForTest();
        TearDownShellApp();
        WindowTest::TearDown();
    }

    void Start()
    {
        m_shell = cvnCShell::instance();
        m_shell->start();
        ASSERT_TRUE(Until([&] { return !m_shell->HasInitTask(); }));
        ASSERT_TRUE(m_client.Connect(1000, CVN_IPC_ADDR_APPLICATION));
        m_client.RegisterConsumer(CVN_SHELL_MSG_SD_CARD_INSERTED, m_recorder.Get());
        m_client.RegisterConsumer(CVN_SHELL_MSG_SD_CARD_REMOVED, m_recorder.Get());
        // The registration's own answer (the held card) is not what the cases follow.
        Recorder::Message answer;
        ASSERT_TRUE(m_recorder->Next(answer));
        ASSERT_EQ(answer.code, CVN_SHELL_MSG_SD_CARD_INSERTED);
    }
    // The device's storage notice, as the application object hears it.
    void Notice(bool arrival)
    {
        cvnHost::LResult result = 0;
        static uint64_t now = 1'000'000;
        now += 1'000'000;
        m_app->FilterWindowMessage(cvnShellWindowMessages::kDeviceChange,
                                   arrival ? cvnShellWindowMessages::kDeviceArrival
                                           : cvnShellWindowMessages::kDeviceRemoveComplete,
                                   cvnShellWindowMessages::kDeviceTypePort, now, &result);
    }
    Recorder::Message Expect(uint32_t code)
    {
        Recorder::Message message;
        EXPECT_TRUE(m_recorder->Next(message)) << "no message " << code;
        EXPECT_EQ(message.code, code);
        return message;
    }
    static Bytes SerialPayload(const std::string& serial)
    {
        Bytes payload(CVN_SHELL_SD_CARD_PAYLOAD, 0);
        std::memcpy(payload.data(), serial.data(), serial.size());
        return payload;
    }
    // Nothing reaches the endpoint while the events are pumped for a while (a change would
    // have come long before).
    bool NothingArrives()
    {
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 300) {
            QCoreApplication::processEvents();
            if (!m_recorder->Empty())
                return false;
        }
        return true;
    }
    std::string HeldSerial() { return std::string(cvnUnitText(m_shell->AppManager()->UnitInfo().SDSerialNumber)); }
    std::string Line(const std::string& file, const std::string& key)
    {
        for (const std::string& line : Lines(ReadHost(file)))
            if (line.rfind(key + "=", 0) == 0)
                return line;
        return "(no " + key + ")";
    }

    static constexpr cvnHost::SdCardIdentity kFirstCard = {0x03, 0x53, 0x44, 0x53, 0x55, 0x30, 0x38, 0x47,
                                                          0x80, 0x11, 0x22, 0x33, 0x44, 0x00, 0xA5, 0x01};
    static constexpr cvnHost::SdCardIdentity kSecondCard = {0x1B, 0x53, 0x4D, 0x45, 0x42, 0x31, 0x51, 0x54,
                                                           0x30, 0x55, 0x66, 0x77, 0x88, 0x00, 0xB7, 0x01};
    static constexpr const char* kBaseId = "HDD/Sys/USBTrans/Unit_ID.dat";
    static constexpr const char* kCardId = "SDMMC/USBTrans/Unit_ID.dat";

    cvnCShell* m_shell = nullptr;
    cvnCIpcClient m_client;
    cvnTRefPtr<Recorder> m_recorder{new Recorder};
};

TEST_F(ShellSdCardTest, RemovalThenInsertionSends8Then7AndRewritesBothIdentityFiles)
{
    Start();
    const std::string serial = HeldSerial();
    ASSERT_EQ(serial.size(), 24u);
    // The start wrote the base folder's file (the model is not listed, so only the card's
    // arrival would): the removal writes it now, without a serial.
    Notice(false);
    EXPECT_TRUE(Expect(CVN_SHELL_MSG_SD_CARD_REMOVED).payload.empty());
    EXPECT_EQ(HeldSerial(), "");
    EXPECT_EQ(m_shell->AppManager()->UnitInfo().SDCardSize, 0u);
    EXPECT_EQ(Line(kBaseId, "SD Serial Number"), "SD Serial Number=");
    EXPECT_EQ(ReadHost("HDD/App/Unit.xml").find(serial), std::string::npos);

    std::filesystem::remove(Host(kCardId));
    Notice(true);
    EXPECT_EQ(Expect(CVN_SHELL_MSG_SD_CARD_INSERTED).payload, SerialPayload(serial));
    EXPECT_EQ(HeldSerial(), serial);
    EXPECT_GT(m_shell->AppManager()->UnitInfo().SDCardSize, 0u);
    for (const char* file : {kBaseId, kCardId}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Line(file, "SD Serial Number"), "SD Serial Number=" + serial);
        EXPECT_EQ(Lines(ReadHost(file)).size(), 18u);
    }
    EXPECT_NE(ReadHost("SDMMC/Unit.xml").find(serial), std::string::npos);
    EXPECT_NE(ReadHost("HDD/App/Unit.xml").find(serial), std::string::npos);
    EXPECT_TRUE(m_recorder->Empty());
}

TEST_F(ShellSdCardTest, ResumeActsOnlyOnAChangedCard)
{
    Start();
    const std::string first = HeldSerial();
    ASSERT_FALSE(first.empty());

    // The same card: nothing written, nothing sent.
    std::filesystem::remove(Host(kBaseId));
    m_shell->OnResume();
    EXPECT_FALSE(ExistsHost(kBaseId));
    EXPECT_EQ(HeldSerial(), first);

    // Swapped while the unit slept.
    cvnHost::SetSdCardIdentity(kSecondCard);
    m_shell->OnResume();
    const std::string second = HeldSerial();
    EXPECT_NE(second, first);
    EXPECT_EQ(Expect(CVN_SHELL_MSG_SD_CARD_INSERTED).payload, SerialPayload(second));
    EXPECT_EQ(Line(kCardId, "SD Serial Number"), "SD Serial Number=" + second);
    EXPECT_EQ(Line(kBaseId, "SD Serial Number"), "SD Serial Number=" + second);

    // Taken out while it slept: as a removal; a second resume without a card does nothing.
    std::filesystem::rename(Host("SDMMC"), Host("SDMMC.away"));
    m_shell->OnResume();
    EXPECT_TRUE(Expect(CVN_SHELL_MSG_SD_CARD_REMOVED).payload.empty());
    EXPECT_EQ(HeldSerial(), "");
    EXPECT_EQ(Line(kBaseId, "SD Serial Number"), "SD Serial Number=");
    m_shell->OnResume();
    EXPECT_TRUE(NothingArrives());
}

TEST_F(ShellSdCardTest, ACardWithoutRoomForUSBTransIsRecordedButNotAnnounced)
{
    Start();
    // A file where the folder should be.
    WriteHost("SDMMC/USBTrans", "in the way");
    std::filesystem::remove(Host(kBaseId));
    Notice(false);
    Expect(CVN_SHELL_MSG_SD_CARD_REMOVED);
    Notice(true);
    // Recorded, with the base folder's file and the card's Unit.xml written first.
    EXPECT_FALSE(HeldSerial().empty());
    EXPECT_EQ(Line(kBaseId, "SD Serial Number"), "SD Serial Number=" + HeldSerial());
    EXPECT_TRUE(ExistsHost("SDMMC/Unit.xml"));
    EXPECT_TRUE(NothingArrives());

    // The direct call reports it; a missing serial or folder records nothing.
    EXPECT_FALSE(m_shell->HandleSdCardChanged(HeldSerial().c_str(), "\\SDMMC", 100));
    EXPECT_FALSE(m_shell->HandleSdCardChanged(nullptr, "\\SDMMC", 100));
    EXPECT_FALSE(m_shell->HandleSdCardChanged("ABC", "", 100));
    EXPECT_NE(HeldSerial(), "ABC");
}

TEST_F(ShellSdCardTest, AReadOnlyIdentityFileIsOverwrittenAndAMissingPathRefused)
{
    Start();
    WriteHost("HDD/Sys/USBTrans/Unit_ID.dat", "old and locked\n");
    ASSERT_EQ(::chmod(Host(kBaseId).c_str(), 0444), 0);
    EXPECT_TRUE(m_shell->AppManager()->WriteUnitId("\\HDD\\Sys\\USBTrans\\Unit_ID.dat"));
    const std::string written = ReadHost(kBaseId);
    EXPECT_EQ(Lines(written).size(), 18u);
    EXPECT_EQ(Line(kBaseId, "Region"), "Region=1");
    // Each line ends in CR LF, as the device's text mode writes it.
    std::size_t lineEnds = 0;
    for (std::size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at + 1))
        lineEnds += at > 0 && written[at - 1] == '\r' ? 1 : 0;
    EXPECT_EQ(lineEnds, 18u);
    // No longer read-only (a privileged test run could write it anyway).
    struct stat after {};
    ASSERT_EQ(::stat(Host(kBaseId).c_str(), &after), 0);
    EXPECT_NE(after.st_mode & S_IWUSR, 0u);
    EXPECT_FALSE(m_shell->AppManager()->WriteUnitId(nullptr));
    EXPECT_FALSE(m_shell->AppManager()->WriteUnitId(""));
    EXPECT_FALSE(m_shell->AppManager()->WriteUnitId("\\NoSuchFolder\\Unit_ID.dat"));
}

}  // namespace
