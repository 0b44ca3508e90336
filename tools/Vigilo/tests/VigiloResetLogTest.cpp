#include "VigiloResetLog.h"

#include "cvnHost.h"
#include "cvnScreenService.h"
#include "testing/cvnHostTestRoot.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const ResetLogPaths kPaths {"\\HDD\\APP\\System\\", "\\HDD\\App\\System\\FLTCause.log"};
constexpr char kLog[] = "HDD/APP/System/ResetLog.bin";
constexpr char kCause[] = "HDD/App/System/FLTCause.log";

class ResetLog : public cvnHostTesting::DeviceRootTest {
public:
    using DeviceRootTest::WriteHost;

protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        WriteHost("HDD/APP/System/.keep", "");
    }
    void TearDown() override
    {
        CloseResetLog(0, {});
        DeviceRootTest::TearDown();
    }
    std::string Report()
    {
        EXPECT_TRUE(CreateSystemReportText("\\HDD\\VGReport.txt"));
        return ReadHost("HDD/VGReport.txt");
    }
};

std::function<std::u16string(uint32_t)> Names(std::vector<std::u16string> names)
{
    return [names](uint32_t slot) { return slot < names.size() ? names[slot] : std::u16string(); };
}

TEST_F(ResetLog, HistoriesTellHowSessionsEnded)
{
    struct Case {
        const char* what;
        std::function<void(ResetLog&)> previous;  // the first session, up to where it stops
        std::string history;
        std::string counter;
    };
    const Case cases[] = {
        {"running, no cause file", [](ResetLog&) {}, ">>> ABNORMAL >>> UNDETECTED RESET\r\n", " - Undetected Resets:         1"},
        {"cause byte 1", [](ResetLog& t) { t.WriteHost(kCause, std::string(1, '\1')); },
         ">>> ABNORMAL >>> APPLICATION EXCEPTION\r\n", " - Application Exceptions:    1"},
        {"cause byte 0", [](ResetLog& t) { t.WriteHost(kCause, std::string(1, '\0')); },
         ">>> ABNORMAL >>> FATAL APPLICATION ERROR\r\n", " - Fatal Application Errors:  1"},
        {"empty cause file", [](ResetLog& t) { t.WriteHost(kCause, ""); }, ">>> ABNORMAL >>> UNDETECTED RESET\r\n",
         " - Undetected Resets:         1"},
        {"paused", [](ResetLog&) { MarkResetLogPaused(); }, ">>> ABNORMAL >>> NOT_WAKEUP\r\n", " - Not WakeUps:               1"},
        {"pause, wake, close",
         [](ResetLog&) {
             MarkResetLogPaused();
             MarkResetLogRunning();
             CloseResetLog(0, {});
         },
         "Cause of Restart:       User Request\r\n", "Abnormal Terminations:        0"},
        {"watchdog 1", [](ResetLog&) { CloseResetLog(0xC0BACA00, Names({u"WatchDog1"})); },
         ">>> ABNORMAL >>> SW WATCHDOG \"WatchDog1\"\r\n", " - SW WatchDog Resets:        1"},
        {"watchdog 10 of slot 2", [](ResetLog&) { CloseResetLog(0xC0BACA02, Names({u"a", u"b", u"WatchDog10"})); },
         ">>> ABNORMAL >>> SW WATCHDOG \"WatchDog10\"\r\n", " - SW WatchDog Resets:        1"},
        {"watchdog without a name", [](ResetLog&) { CloseResetLog(0xC0BACA05, Names({})); },
         ">>> ABNORMAL >>> SW WATCHDOG \"<no name>\"\r\n", " - SW WatchDog Resets:        1"},
        {"start-up code -15", [](ResetLog&) { CloseResetLog(uint32_t(-15), {}); },
         "??? UNKNOWN ??? Vigilo dies before.  Error code: -15 \"<unsupported error format>\"\r\n",
         " - Vigilo start fails:        1"},
        {"lost watchdog", [](ResetLog&) { CloseResetLog(0xABA00001, {}); },
         "Error code: -1415577599 \"<unsupported error format>\"", " - Vigilo start fails:        1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Host(kLog));
        ASSERT_EQ(ResetLogPrepareToWork(kPaths), 0);
        c.previous(*this);
        // The next start without a close: the log as a reset leaves it.
        ASSERT_EQ(ResetLogPrepareToWork(kPaths), 0);
        const std::string report = Report();
        EXPECT_NE(report.find(c.history), std::string::npos) << report;
        EXPECT_NE(report.find(c.counter), std::string::npos) << report;
        EXPECT_NE(report.find("Total Starts:                 2"), std::string::npos);
        EXPECT_FALSE(ExistsHost(kCause));
        CloseResetLog(0, {});
    }
}

TEST_F(ResetLog, ExtraBytesOfWatchDogNamesAndCodes)
{
    ASSERT_EQ(ResetLogPrepareToWork(kPaths), 0);
    CloseResetLog(0xC0BACA00, Names({u"WatchDog1"}));
    ASSERT_EQ(ResetLogPrepareToWork(kPaths), 0);
    CloseResetLog(0xC0BACA00, Names({u"WatchDog10"}));
    ASSERT_EQ(ResetLogPrepareToWork(kPaths), 0);
    CloseResetLog(uint32_t(-15), {});
    const std::string bytes = ReadHost(kLog);
    std::size_t at = kResetLogHeaderBytes;
    const struct {
        int32_t cause;
        uint32_t extra;
        std::string tail;
    } expected[] = {{4, 20, std::string("W\0a\0t\0c\0h\0D\0o\0g\0" "1\0\0\0", 20)},
                    {4, 20, std::string("W\0a\0t\0c\0h\0D\0o\0g\0" "1\0" "0\0", 20)},
                    {10, 4, std::string("\xF1\xFF\xFF\xFF", 4)}};
    for (const auto& e : expected) {
        ASSERT_LE(at + kSessionRecordBytes, bytes.size());
        const SessionRecord record = DecodeSessionRecord(reinterpret_cast<const uint8_t*>(bytes.data() + at));
        EXPECT_EQ(record.cause, e.cause);
        EXPECT_EQ(record.extraLength, e.extra);
        EXPECT_EQ(bytes.substr(at + kSessionRecordBytes, e.extra), e.tail);
        at += kSessionRecordBytes + e.extra;
    }
    EXPECT_EQ(at, bytes.size());
    EXPECT_EQ(bytes.substr(12, 4), std::string(4, '\0'));  // closed
}

TEST_F(ResetLog, ForeignOrOldLogStartsOver)
{
    ASSERT_EQ(ResetLogPrepareToWork(kPaths), 0);
    CloseResetLog(0, {});
    ASSERT_EQ(ResetLogPrepareToWork(kPaths), 0);
    CloseResetLog(0, {});
    std::string bytes = ReadHost(kLog);
    bytes[10] = 3;  // minor version 3
    WriteHost(kLog, bytes);
    ASSERT_EQ(ResetLogPrepareToWork(kPaths), 0);
    const std::string report = Report();
    EXPECT_NE(report.find("Total Starts:                 1"), std::string::npos);
    EXPECT_EQ(report.find("Cause of Restart"), std::string::npos);
    EXPECT_EQ(ReadHost(kLog).size(), kResetLogHeaderBytes);
}

TEST_F(ResetLog, SummaryRowsDurationsAndRotation)
{
    ASSERT_EQ(ResetLogPrepareToWork(kPaths), 0);
    CloseResetLog(0, {});
    ASSERT_EQ(ResetLogPrepareToWork(kPaths), 0);
    WriteHost("HDD/VGReport.txt", "newest");
    WriteHost("HDD/VGReport0.txt", "older");
    const std::string report = Report();
    EXPECT_EQ(ReadHost("HDD/VGReport1.txt"), "newest");
    EXPECT_EQ(ReadHost("HDD/VGReport0.txt"), "older");

    const std::string underline = "Reset Log:\r\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\r\n";
    const std::size_t block = report.find(underline) + underline.size();
    ASSERT_NE(report.find(underline), std::string::npos);
    EXPECT_EQ(report.substr(block + 1040, 12), "\r\n\r\nHistory:");
    for (std::size_t row = 0; row < 13; ++row)
        EXPECT_EQ(report.substr(block + row * 80 + 78, 2), "\r\n") << row;
    EXPECT_EQ(report.substr(block, 30), std::string("Total Starts:") + std::string(17, ' '));
    EXPECT_EQ(report.substr(block + 5 * 80, 21), " - HW WatchDog Resets");
    // The report ends with the running session's line, without a line end.
    EXPECT_EQ(report.substr(report.size() - 5), " sec)");

    EXPECT_EQ(DurationText(125), "125 sec (0 days 0 hr 02 min 05 sec)");
    EXPECT_EQ(DurationText(90061), "90061 sec (1 days 1 hr 01 min 01 sec)");
    EXPECT_EQ(DurationText(-61), "-61 sec (0 days 0 hr -1 min -1 sec)");
}

TEST_F(ResetLog, ShotIsTheScreenAsQtCapturesIt)
{
    ASSERT_TRUE(cvnScreenService::Open());
    // A background over the whole shot: the offscreen screen leaves what no window covers undefined.
    cvnShotPixels background {241, 320, {}};
    for (int i = 0; i < 241 * 320; ++i)
        background.bgr.insert(background.bgr.end(), {uint8_t(i / 241), uint8_t(i % 241), 90});
    const auto under = cvnScreenService::ShowPicture(0, 0, background);
    ASSERT_NE(under, 0u);
    cvnShotPixels square {30, 20, {}};
    for (int i = 0; i < 600; ++i)
        square.bgr.insert(square.bgr.end(), {uint8_t(i), 200, 40});
    const auto window = cvnScreenService::ShowPicture(11, 13, square);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(CreateScreenShot("\\HDD\\ScreenShot.bmp", 241, 320));
    const std::string bytes = ReadHost("HDD/ScreenShot.bmp");
    EXPECT_EQ(bytes.size(), 54u + 724u * 320u);
    const QImage shot(QString::fromStdString(Host("HDD/ScreenShot.bmp")));
    const QImage grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(0, 0, 241, 320);
    ASSERT_EQ(shot.size(), QSize(241, 320));
    for (int y = 0; y < 320; y += 7)
        for (int x = 0; x < 241; x += 5)
            ASSERT_EQ(shot.pixel(x, y), grab.pixel(x, y) | 0xFF000000u) << x << "," << y;
    EXPECT_EQ(shot.pixel(12, 14), qRgb(40, 200, 31));
    EXPECT_EQ(shot.pixel(240, 319), qRgb(90, 240, 319 & 0xFF));
    cvnScreenService::Close(window);
    cvnScreenService::Close(under);
    cvnScreenService::Shutdown();
}

}  // namespace
