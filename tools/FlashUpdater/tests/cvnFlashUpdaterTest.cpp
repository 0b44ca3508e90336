// The firmware updater over the recording backend, driven as the device runs it: images in
// the storage's root, the dialog shown, the worker's calls in order, the files gone afterwards
// and the failure text when the update failed. Each case's screen is written as a PNG.
#include "cvnFlashLibraries.h"
#include "cvnFlashUpdaterDialog.h"

#include "cvnHost.h"
#include "cvnHostPrograms.h"
#include "testing/cvnHostTestRoot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

using Call = cvnRecordingFlashLibraries::Call;

std::string Image(const std::string& body)
{
    std::string bytes = body;
    const uint32_t sum = cvnFlashImageSum(body);
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((sum >> (8 * i)) & 0xFF);
    return bytes;
}

class FlashUpdaterTest : public cvnHostTesting::DeviceRootTest {};

TEST_F(FlashUpdaterTest, ChecksFlashesAndDeletesInOrder)
{
    const std::string good = Image("kernel image bytes");
    std::string bad = good;
    bad[0] ^= 1;
    const Call gps{"UpdateGPSFw", "\\HDD\\gps.bin"};
    const Call sumEboot{"FileChecksum", "\\HDD\\Eboot.nb0"}, sumNboot{"FileChecksum", "\\HDD\\Block0.nb0"},
        sumNk{"FileChecksum", "\\HDD\\nk.nb0"};
    const Call eboot{"WriteEboot", "\\HDD\\Eboot.nb0"}, nboot{"WriteNboot", "\\HDD\\Block0.nb0"},
        nk{"WriteNK", "\\HDD\\nk.nb0"};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // host path below the root, bytes
        std::optional<uint32_t> gpsAnswer;
        std::vector<Call> calls;
        bool failed;
    };
    const Case cases[] = {
        {"only the receiver's firmware, accepted", {{"HDD/gps.bin", "fw"}}, std::nullopt, {gps}, false},
        {"all four, all good",
         {{"HDD/gps.bin", "fw"}, {"HDD/Eboot.nb0", good}, {"HDD/Block0.nb0", good}, {"HDD/nk.nb0", good}},
         std::nullopt,
         {sumEboot, sumNboot, sumNk, gps, eboot, nboot, nk},
         false},
        {"the boot block's checksum is bad",
         {{"HDD/gps.bin", "fw"}, {"HDD/Eboot.nb0", good}, {"HDD/Block0.nb0", bad}, {"HDD/nk.nb0", good}},
         std::nullopt,
         {sumEboot, sumNboot, sumNk},
         true},
        {"the receiver answers 0x100", {{"HDD/gps.bin", "fw"}, {"HDD/nk.nb0", good}}, 0x100, {sumNk, gps}, true},
        {"the receiver answers 0x101", {{"HDD/gps.bin", "fw"}, {"HDD/nk.nb0", good}}, 0x101, {sumNk, gps, nk}, false},
        {"names in another case", {{"HDD/GPS.BIN", "fw"}, {"HDD/EBOOT.NB0", good}}, std::nullopt, {sumEboot, gps, eboot},
         false},
        {"no image at all", {}, std::nullopt, {}, false},
    };
    int shot = 0;
    for (const Case& c : cases) {
        std::filesystem::remove_all(Host("HDD"));
        std::filesystem::create_directories(Host("HDD"));
        cvnHost::FlushPathCache();
        for (const auto& [path, bytes] : c.files)
            WriteHost(path, bytes);
        cvnRecordingFlashLibraries libraries;
        libraries.SetGpsAnswer(c.gpsAnswer);
        std::atomic<bool> ended{false};
        {
            FlashUpdaterDialog dialog(libraries, [&] { ended = true; }, 0);
            dialog.show();
            EXPECT_EQ(dialog.Message()->text(), "Updating please wait ....") << c.name;
            QElapsedTimer bound;
            bound.start();
            while (!ended && bound.elapsed() < 30000)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            ASSERT_TRUE(ended) << c.name;
            QApplication::processEvents();
            EXPECT_EQ(dialog.Message()->text(), c.failed ? "Update Fail..." : "Updating please wait ....") << c.name;
            EXPECT_EQ(dialog.geometry(), QRect(0, 0, 241, 321));
            if (shot < 2 && (c.failed == (shot == 1))) {
                dialog.grab().save(QStringLiteral(SCREENSHOT_DIR "/flashupdater_%1.png")
                                       .arg(c.failed ? QStringLiteral("failed") : QStringLiteral("updating")));
                ++shot;
            }
        }
        EXPECT_EQ(libraries.Calls(), c.calls) << c.name;
        for (const auto& [path, bytes] : c.files)
            EXPECT_FALSE(ExistsHost(path)) << c.name << ": " << path;
    }
}

// The program as the device starts it after the reset the navigation application prepared:
// "\HDD\FlashUpdater.exe" without arguments; it flashes, deletes and ends by itself.
TEST_F(FlashUpdaterTest, TheProgramUpdatesAndEndsByItself)
{
    std::filesystem::create_directories(Host("HDD"));
    std::filesystem::copy_file(CVN_FLASH_UPDATER, Host("HDD/FlashUpdater"));
    WriteHost("HDD/gps.bin", "receiver firmware");
    WriteHost("HDD/nk.nb0", Image("kernel"));
    std::shared_ptr<cvnHost::Program> updater = cvnHost::StartProgram(u"\\HDD\\FlashUpdater.exe", u"");
    ASSERT_NE(updater, nullptr);
    ASSERT_TRUE(updater->Wait(60000));
    EXPECT_EQ(updater->ExitCode(), 0);
    EXPECT_FALSE(ExistsHost("HDD/gps.bin"));
    EXPECT_FALSE(ExistsHost("HDD/nk.nb0"));
}

}  // namespace

int main(int argc, char** argv)
{
    // Listing the tests runs this main too, without the test run's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
