// Folder sizes against find(1) on a generated tree, cancelling from another thread, size
// texts, numbered screenshots that never overwrite one another, and media kinds.
#include "FileUtils.h"
#include "MediaKinds.h"
#include "Screenshots.h"
#include "StorageUsage.h"
#include "TescaMainFrame.h"
#include "CvnTextBox.h"
#include "testing/cvnHostTestRoot.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The sum of the sizes that find prints for the regular files below the host folder.
uint64_t FindTotal(const std::string& hostFolder, const std::string& options = {})
{
    const std::string command = "find '" + hostFolder + "' " + options + " -type f -printf '%s\\n'";
    FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    uint64_t total = 0;
    unsigned long long size = 0;
    while (pipe != nullptr && std::fscanf(pipe, "%llu", &size) == 1)
        total += size;
    if (pipe != nullptr) {
        EXPECT_EQ(::pclose(pipe), 0);
    }
    return total;
}

class FolderScan : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        FolderSizeScanner::Instance().SetProgressCallback([this](uint64_t total) { reports.push_back(total); });
    }
    void TearDown() override
    {
        FolderSizeScanner::Cancel();
        FolderSizeScanner::Instance().SetProgressCallback({});
        DeviceRootTest::TearDown();
    }
    // Sizes that differ in every folder, three levels deep, with a link back to the top (a
    // loop), a link to a file and an empty folder.
    void MakeTree()
    {
        int n = 1;
        for (const char* folder : {"Data", "Data/A", "Data/A/Deep", "Data/B", "Data/B/Deeper/Deepest"}) {
            for (int i = 0; i < 3; ++i, ++n)
                WriteHost(std::string(folder) + "/f" + std::to_string(i) + ".bin", std::string(n * 137, 'x'));
        }
        WriteHost("Data/no extension", std::string(4099, 'y'));
        fs::create_directories(Host("Data/Empty"));
        fs::create_directory_symlink(Host("Data"), Host("Data/A/loop"));
        fs::create_symlink(Host("Data/f0.bin"), Host("Data/B/link.bin"));
    }

    std::vector<uint64_t> reports;
};

TEST_F(FolderScan, WithoutAllowReturnsAndReportsZero)
{
    MakeTree();
    FolderSizeScanner::Cancel();
    EXPECT_EQ(FolderSizeScanner::Instance().ScanFolderSize(QStringLiteral("\\Data"), true), 0u);
    EXPECT_EQ(reports, std::vector<uint64_t>{0});
}

TEST_F(FolderScan, TotalsEqualWhatFindCountsAndLinksAreNotFollowed)
{
    MakeTree();
    FolderSizeScanner::Allow();
    const uint64_t expected = FindTotal(Host("Data"));
    ASSERT_GT(expected, 0u);
    EXPECT_EQ(FolderSizeScanner::Instance().ScanFolderSize(QStringLiteral("\\Data"), true), expected);
    // Progress grows and ends with the total.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), expected);
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1], reports[i]);

    reports.clear();
    EXPECT_EQ(FolderSizeScanner::Instance().ScanFolderSize(QStringLiteral("\\Data\\A"), false),
              FindTotal(Host("Data/A"), "-maxdepth 1"));
    EXPECT_EQ(reports.size(), 1u);
    // A folder that is not there is empty; so is one outside the root.
    EXPECT_EQ(FolderSizeScanner::Instance().ScanFolderSize(QStringLiteral("\\Missing"), true), 0u);
    EXPECT_EQ(FolderSizeScanner::Instance().ScanFolderSize(QStringLiteral("\\..\\.."), true), 0u);
}

TEST_F(FolderScan, CancelFromAnotherThreadStopsTheRunningScan)
{
    MakeTree();
    FolderSizeScanner::Allow();
    const uint64_t whole = FindTotal(Host("Data"));
    uint64_t atCancel = 0;
    int reportsAfterCancel = -1;
    FolderSizeScanner::Instance().SetProgressCallback([&](uint64_t total) {
        if (reportsAfterCancel < 0) {
            atCancel = total;
            std::thread([] { FolderSizeScanner::Cancel(); }).join();
        }
        ++reportsAfterCancel;
    });
    const uint64_t result = FolderSizeScanner::Instance().ScanFolderSize(QStringLiteral("\\Data"), true);
    EXPECT_LT(result, whole);
    // Nothing more was summed after the cancel: the final report repeats the total at that time
    // (nested folders report on their way out, adding nothing).
    EXPECT_EQ(result, atCancel);
}

TEST_F(FolderScan, ScanIntoWritesTheSizeTextIntoTheBox)
{
    WriteHost("Data/a.bin", std::string(512 * 1024, 'x'));
    FolderSizeScanner::Allow();
    CvnTextBox box;
    EXPECT_EQ(ScanFolderSizeInto(QStringLiteral("\\Data"), &box), 512u * 1024u);
    EXPECT_EQ(box.content(), QStringLiteral("0.50MB"));
    // A box gone before the next scan is not written to.
    auto gone = std::make_unique<CvnTextBox>();
    ScanFolderSizeInto(QStringLiteral("\\Data"), gone.get());
    gone.reset();
    FolderSizeScanner::Instance().ScanFolderSize(QStringLiteral("\\Data"), true);
}

TEST(StorageText, SizesBelowOneGibibyteShowInMegabytes)
{
    struct Case {
        uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0.00MB"},
        {512ull * 1024, "0.50MB"},
        {3ull << 20, "3.00MB"},
        {1023ull << 20, "1023.00MB"},
        {1024ull << 20, "1.00GB"},
        {2ull << 30, "2.00GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

class ScreenshotFolder : public cvnHostTesting::DeviceRootTest {
protected:
    std::string HostFolder() const { return HostPathOf(GetScreenshotFolder()).toStdString(); }
    void Put(const std::string& name, const std::string& content)
    {
        fs::create_directories(HostFolder());
        std::ofstream(HostFolder() + "/" + name, std::ios::binary) << content;
    }
    static QPixmap Picture()
    {
        QPixmap pixmap(24, 32);
        pixmap.fill(QColor(10, 200, 30));
        return pixmap;
    }
};

TEST_F(ScreenshotFolder, TheNextNumberIsAboveTheLargestAndNothingIsOverwritten)
{
    struct Case {
        const char* name;
        std::vector<std::string> existing;
        const char* expected;
    };
    const Case cases[] = {
        {"no folder yet", {}, "shot00000.png"},
        {"one before", {"shot00041.png"}, "shot00042.png"},
        {"listed in any order", {"shot00100.png", "shot00009.png", "Shot00050.PNG"}, "shot00101.png"},
        {"others ignored", {"shotx.png", "shot.png", "shot00003.png.png", "shot00007.png"}, "shot00008.png"},
        {"beyond five digits", {"shot99999.png"}, "shot100000.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(HostFolder());
        for (const std::string& name : c.existing)
            Put(name, "old " + name);
        const QString path = SaveScreenshot(Picture());
        EXPECT_EQ(path, GetScreenshotFolder() + QString::fromLatin1(c.expected));
        const QImage saved(HostPathOf(path), "PNG");
        EXPECT_EQ(saved.size(), QSize(24, 32));
        EXPECT_EQ(saved.pixelColor(3, 3), QColor(10, 200, 30));
        for (const std::string& name : c.existing)
            EXPECT_EQ(ReadHost(fs::relative(HostFolder() + "/" + name, root_).string()), "old " + name);
    }
}

TEST_F(ScreenshotFolder, ATakenNameIsPassedOverNotReplaced)
{
    // A folder under the next file's name is no screenshot the listing sees, but the name is
    // taken all the same.
    Put("shot00007.png", "old");
    fs::create_directories(HostFolder() + "/shot00008.png");
    EXPECT_EQ(SaveScreenshot(Picture()), GetScreenshotFolder() + QStringLiteral("shot00009.png"));
    EXPECT_TRUE(fs::is_directory(HostFolder() + "/shot00008.png"));
    EXPECT_EQ(ReadHost(fs::relative(HostFolder() + "/shot00007.png", root_).string()), "old");
    EXPECT_TRUE(SaveScreenshot(QPixmap()).isEmpty());
}

TEST_F(ScreenshotFolder, TheMainFrameIsGrabbedWhole)
{
    EXPECT_TRUE(TakeScreenshot().isEmpty());  // no frame yet
    TescaMainFrame* frame = TescaMainFrame::Instance();
    frame->resize(240, 320);
    const QString path = TakeScreenshot();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QImage(HostPathOf(path), "PNG").size(), QSize(240, 320));
    EXPECT_EQ(GrabWindow(frame, 10, 20, -1, 30).size(), QSize(240, 30));
    EXPECT_TRUE(GrabWindow(nullptr, 0, 0, -1, -1).isNull());
    delete frame;
}

// As a person sees the screen: what the window shows over the frame (the status bar, a sibling
// of the frame in the one window) is in the shot, and only the frame's area of the window.
TEST_F(ScreenshotFolder, TheShotHoldsWhatLiesOverTheFrame)
{
    QWidget window;
    window.resize(260, 340);
    QPalette ground;
    ground.setColor(QPalette::Window, QColor(200, 0, 0));
    window.setPalette(ground);
    window.setAutoFillBackground(true);
    TescaMainFrame* frame = TescaMainFrame::Instance();
    frame->setParent(&window);
    frame->setGeometry(10, 10, 240, 320);
    QPalette blue;
    blue.setColor(QPalette::Window, QColor(0, 0, 200));
    frame->setPalette(blue);
    frame->setAutoFillBackground(true);
    QWidget bar(&window);
    bar.setGeometry(10, 10, 240, 20);
    QPalette green;
    green.setColor(QPalette::Window, QColor(10, 200, 30));
    bar.setPalette(green);
    bar.setAutoFillBackground(true);
    bar.raise();
    const QString path = TakeScreenshot();
    ASSERT_FALSE(path.isEmpty());
    const QImage shot(HostPathOf(path), "PNG");
    EXPECT_EQ(shot.size(), QSize(240, 320));
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(10, 200, 30));
    EXPECT_EQ(shot.pixelColor(5, 100), QColor(0, 0, 200)) << "not the frame's place in the window";
    EXPECT_EQ(shot.pixelColor(239, 319), QColor(0, 0, 200)) << "not the frame's place in the window";
    frame->setParent(nullptr);
    delete frame;
}

TEST(MediaKinds, ByWholeExtensionWithoutCase)
{
    struct Case {
        const char* name;
        int kind;
    };
    const Case cases[] = {
        {"photo.JPG", kMediaPicture}, {"a.b.wbmp", kMediaPicture}, {"clip.3gp", kMediaVideo},
        {"memo.amr", kMediaSound},    {"notes.txt", kMediaUnknown}, {"x.m", kMediaUnknown},
        {"y.MP", kMediaUnknown},      {"notes.", kMediaUnknown},   {"README", kMediaUnknown},
        {"", kMediaUnknown},          {"mp3", kMediaUnknown},      {"z.jpg|png", kMediaUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMediaTypeOfFile(QString::fromLatin1(c.name)), c.kind) << c.name;
}

TEST(MediaKinds, NamesBothWays)
{
    EXPECT_EQ(MediaKindName(0), QStringLiteral("Unknown"));
    EXPECT_EQ(MediaKindName(8), QStringLiteral("Unknown"));
    EXPECT_EQ(MediaKindName(1), QStringLiteral("Picture"));
    EXPECT_EQ(MediaKindName(6), QStringLiteral("Sound"));  // the lowest bit names it
    EXPECT_EQ(MediaKindName(4), QStringLiteral("Video"));
    EXPECT_EQ(ParseMediaKind(QStringLiteral("video")), kMediaVideo);
    EXPECT_EQ(ParseMediaKind(QStringLiteral("PICTURE")), kMediaPicture);
    EXPECT_EQ(ParseMediaKind(QStringLiteral("Sound")), kMediaSound);
    EXPECT_EQ(ParseMediaKind(QStringLiteral("unknown")), kMediaUnknown);
    EXPECT_EQ(ParseMediaKind(QString()), kMediaUnknown);
    EXPECT_EQ(ParseMediaKind(QStringLiteral("Film")), kMediaUnknown);
}

}  // namespace
