// The pictures page of a point of interest over the fake photo pad program, which logs what it
// is sent: written pictures shown in the normal window, attachments without data or with a
// type that is no picture, steps past both ends, the full-screen time-out and the pad's
// events, pop-ups over the page, and what the page writes and deletes on the device: only
// numbered files in a new folder of its own, whatever the object's name and the attachment's
// type say.
#include "PoiMediaScreensFixture.h"

#include "CMediaAppClient.h"
#include "CMediaAppsManager.h"
#include "CvnPopup.h"
#include "MediaFolders.h"
#include "MediaProgramClients.h"
#include "MediaProgramsFixture.h"
#include "POIPicturesScreen.h"
#include "cvnHostWindows.h"

#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

using mediaTesting::Eventually;
using poimediatest::PictureObject;

constexpr char16_t kPad[] = u"MediaApp_PhotoPad";
// The pad's messages as the fake logs them.
const std::string kPadHidden = "msg 2327 1 0";
const std::string kPadShown = "msg 2327 0 0";
const std::string kModeFull = "msg 2325 4 0";
const std::string kModeNormal = "msg 2325 3 0";
const std::string kFullViewOn = "msg 2329 1 0";
const std::string kFullViewOff = "msg 2329 0 0";
// Rectangles as the pad's rect message packs them: left and top, right and bottom.
std::string RectLine(int left, int top, int right, int bottom)
{
    return "msg 2326 " + std::to_string((left << 16) | top) + " " + std::to_string((right << 16) | bottom);
}

class POIPicturesScreenTest : public poimediatest::PoiMediaScreenTest {
protected:
    void SetUp() override
    {
        PoiMediaScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        runtime_ = cvnHost::WindowRuntimeFolder();
        ASSERT_FALSE(runtime_.empty());
        // The pad program, the media folders below "\HDD".
        mediaTesting::InstallFakeMediaPrograms(Host("HDD/APP/Media"));
        object_ = ns_PlaceSearch::ISearchableMapObject_Ptr(picture_ = new PictureObject(QStringLiteral("Old Mill")));
    }
    void TearDown() override
    {
        screen_.reset();
        object_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CMediaAppClient::SetTimeouts(CMediaAppClient::kRequestTimeoutMs, CMediaAppClient::kProgramWindowWaitMs);
        CMediaAppClient::SetCallbacks(nullptr, nullptr, nullptr);
        SetMediaFolderSource({});
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
        PoiMediaScreenTest::TearDown();
    }

    POIPicturesScreen* Open()
    {
        screen_ = std::make_unique<POIPicturesScreen>(object_, flow_.get(), flow_.get());
        return Show(screen_.get(), 400);
    }

    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        std::ifstream in(Host("fake/MediaApp_PhotoPad.log"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    size_t Count(const std::string& line) const
    {
        const std::vector<std::string> lines = Log();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    // The paths the pad was asked to open, in order.
    std::vector<std::string> Opened() const
    {
        std::vector<std::string> paths;
        for (const std::string& line : Log()) {
            if (line.rfind("copy 2334 ", 0) != 0)
                continue;
            // "copy 2334 <bytes> <own> <path>"
            size_t at = 0;
            for (int field = 0; field < 4 && at != std::string::npos; ++field)
                at = line.find(' ', at + 1);
            if (at != std::string::npos)
                paths.push_back(line.substr(at + 1));
        }
        return paths;
    }
    // Waits, with this thread's events handled, until the pad logged the line that often.
    bool AwaitLine(const std::string& line, size_t times = 1) const
    {
        return Eventually([&] {
            QCoreApplication::processEvents();
            return Count(line) >= times;
        });
    }
    bool AwaitOpened(size_t count) const
    {
        return Eventually([&] {
            QCoreApplication::processEvents();
            return Opened().size() >= count;
        });
    }
    // A gesture of the pad, handed to the page on the interface thread.
    void PadEvent(int event, int arg1)
    {
        CPhotoPadClient* pad = CMediaAppsManager::PhotoPad();
        ASSERT_NE(pad, nullptr);
        const size_t before = handled_;
        ASSERT_TRUE(mediaTesting::ActNow(pad->Window(),
                                         "post " + std::to_string(event) + " " + std::to_string(arg1) + " 0"));
        ASSERT_TRUE(Eventually([&] {
            QCoreApplication::processEvents();
            return handled_ > before;
        }));
    }
    void CountEvents()
    {
        QObject::connect(screen_.get(), &POIPicturesScreen::sigServerEventNotify, screen_.get(),
                         [this](int, int, int) { ++handled_; }, Qt::QueuedConnection);
    }
    static std::string DevicePath(const QString& path) { return path.toStdString(); }
    QByteArray HostBytes(const QString& devicePath) const
    {
        std::string relative = devicePath.mid(1).toStdString();
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return QByteArray::fromStdString(ReadHost(relative));
    }
    // Every file below the device root, apart from the fake program's logs and the registry
    // (the pad's picture settings).
    std::set<std::string> FilesOnDevice() const
    {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Host(""))) {
            const std::string relative = std::filesystem::relative(entry.path(), Host("")).generic_string();
            if (entry.is_regular_file() && relative.rfind("fake/", 0) != 0 && relative.rfind("Registry/", 0) != 0)
                files.insert(relative);
        }
        return files;
    }
    QTimer* TimeoutTimer() const { return screen_->findChild<QTimer*>(); }

    PictureObject* picture_ = nullptr;
    ns_PlaceSearch::ISearchableMapObject_Ptr object_;
    std::unique_ptr<POIPicturesScreen> screen_;
    std::string runtime_;
    size_t handled_ = 0;
};

// The written pictures show in the normal window; an attachment without data writes nothing and
// is left out of the steps, while the count still shows every attachment.
TEST_F(POIPicturesScreenTest, WrittenPicturesShowInTheNormalWindowAndTheCountKeepsEveryAttachment)
{
    picture_->Add(QStringLiteral("JPG"), QByteArray("first picture"));
    picture_->Add(QStringLiteral("JPG"), QByteArray(), true);
    picture_->Add(QStringLiteral("png"), QByteArray("third picture"));
    Open();

    EXPECT_EQ(Text(screen_.get(), "txtPictNum"), QStringLiteral("(3)"));
    EXPECT_EQ(Text(screen_.get(), "txtPOIName"), QStringLiteral("Old Mill"));
    ASSERT_EQ(screen_->Files().size(), 2);
    const QString folder = screen_->Folder();
    EXPECT_EQ(folder, QStringLiteral("\\HDD\\Media\\POIPictures_0\\"));
    EXPECT_EQ(screen_->Files(),
              (QStringList {folder + QStringLiteral("picture_0.jpg"), folder + QStringLiteral("picture_2.png")}));
    EXPECT_EQ(HostBytes(screen_->Files().at(0)), QByteArray("first picture"));
    EXPECT_EQ(HostBytes(screen_->Files().at(1)), QByteArray("third picture"));

    // The pad started over the middle of the page and showing the first picture.
    ASSERT_TRUE(AwaitOpened(1));
    EXPECT_EQ(Opened().front(), DevicePath(screen_->Files().at(0)));
    EXPECT_GE(Count(RectLine(0, 108, 240, 356)), 1u);
    EXPECT_TRUE(AwaitLine(kPadShown));
    SavePage(*screen_, QStringLiteral("POIPicturesScreen"));

    // The next step is the written third attachment.
    CountEvents();
    PadEvent(POIPicturesScreen::kPadStep, 0);
    EXPECT_EQ(screen_->CurrentIndex(), 1);
    ASSERT_TRUE(AwaitOpened(2));
    EXPECT_EQ(Opened().back(), DevicePath(screen_->Files().at(1)));
}

// A file whose type is no picture is written but never handed to the pad; stepping past either
// end keeps the end picture.
TEST_F(POIPicturesScreenTest, ANonPictureIsNeverOpenedAndStepsStopAtBothEnds)
{
    picture_->Add(QStringLiteral("TXT"), QByteArray("some text"));
    picture_->Add(QStringLiteral("JPG"), QByteArray("a picture"));
    Open();
    CountEvents();
    ASSERT_EQ(screen_->Files().size(), 2);
    EXPECT_TRUE(screen_->Files().at(0).endsWith(QStringLiteral("picture_0.dat")));

    const struct {
        int arg1;  // 0 next, 1 previous
        int index;
    } steps[] = {{1, 0}, {0, 1}, {0, 1}, {0, 1}, {1, 0}, {1, 0}};
    for (const auto& step : steps) {
        PadEvent(POIPicturesScreen::kPadStep, step.arg1);
        EXPECT_EQ(screen_->CurrentIndex(), step.index) << step.arg1;
    }
    ASSERT_TRUE(AwaitOpened(1));
    // Each arrival at the picture opens it; the text file never.
    for (const std::string& path : Opened())
        EXPECT_EQ(path, DevicePath(screen_->Files().at(1)));
}

// Five seconds without a touch, or the pad's toggle, go full screen; a touch restarts the wait;
// the pad's leave, a step and the toggle again come back to the normal window.
TEST_F(POIPicturesScreenTest, TheTimeOutAndThePadsEventsSwitchFullScreen)
{
    picture_->Add(QStringLiteral("JPG"), QByteArray("a picture"));
    picture_->Add(QStringLiteral("JPG"), QByteArray("another"));
    Open();
    CountEvents();
    QTimer* timer = TimeoutTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), POIPicturesScreen::kFullScreenTimeoutMs);

    // The time-out comes: full screen, the wait stopped.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_TRUE(screen_->IsFullScreen());
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(AwaitLine(kModeFull));
    EXPECT_TRUE(AwaitLine(kFullViewOn));
    EXPECT_TRUE(AwaitLine(RectLine(0, 0, 240, 400)));

    const struct {
        const char* what;
        int event;
        int arg1;
        bool full;
    } cases[] = {
        {"leave", POIPicturesScreen::kPadLeaveFullScreen, 0, false},
        {"leave again", POIPicturesScreen::kPadLeaveFullScreen, 0, false},
        {"toggle on", POIPicturesScreen::kPadToggleFullScreen, 0, true},
        {"step", POIPicturesScreen::kPadStep, 0, false},
        {"toggle on", POIPicturesScreen::kPadToggleFullScreen, 0, true},
        {"toggle off", POIPicturesScreen::kPadToggleFullScreen, 0, false},
        {"another event", 2333, 0, false},
    };
    for (const auto& c : cases) {
        PadEvent(c.event, c.arg1);
        EXPECT_EQ(screen_->IsFullScreen(), c.full) << c.what;
        // The wait runs exactly in the normal window.
        EXPECT_EQ(timer->isActive(), !c.full) << c.what;
    }
    EXPECT_TRUE(AwaitLine(kModeNormal, 3));
    EXPECT_TRUE(AwaitLine(kFullViewOff, 3));

    // A touch on the page restarts the wait.
    timer->stop();
    Mouse(screen_.get(), QEvent::MouseButtonPress, {120, 30});
    Mouse(screen_.get(), QEvent::MouseButtonRelease, {120, 30});
    EXPECT_TRUE(timer->isActive());
}

// A pop-up over the page hides the pad's window, also from full screen; its going shows the
// window again in the normal rectangle.
TEST_F(POIPicturesScreenTest, APopupHidesThePadAndItsGoingShowsItAgain)
{
    picture_->Add(QStringLiteral("JPG"), QByteArray("a picture"));
    Open();
    ASSERT_TRUE(AwaitLine(kPadShown));
    ASSERT_TRUE(QMetaObject::invokeMethod(TimeoutTimer(), "timeout"));
    ASSERT_TRUE(screen_->IsFullScreen());

    auto* popup = new CvnPopup(screen_.get());
    popup->setGeometry(20, 100, 200, 120);
    popup->show();
    Settle();
    EXPECT_FALSE(screen_->IsFullScreen());
    EXPECT_TRUE(AwaitLine(kPadHidden));
    EXPECT_FALSE(TimeoutTimer()->isActive());
    SavePage(*screen_, QStringLiteral("POIPicturesScreen_popup"));

    const size_t normalRects = Count(RectLine(0, 108, 240, 356));
    popup->close();
    Settle();
    EXPECT_TRUE(AwaitLine(kPadShown, 2));
    EXPECT_FALSE(screen_->IsFullScreen());
    EXPECT_TRUE(TimeoutTimer()->isActive());
    EXPECT_GE(Count(RectLine(0, 108, 240, 356)), normalRects);
    delete popup;
}

// A name with ".." and separators and a type text with ".." lead nowhere: the one file lies in
// the page's new folder under a numbered name, a user's file of the old name stays as it was,
// nothing else on the device changes, and leaving takes the file and the folder away.
TEST_F(POIPicturesScreenTest, NamesAndTypesFromTheDataNeverLeadAWriteOutOfThePagesFolder)
{
    WriteHost("HDD/Media/x_0.jpg", "the user's own picture");
    WriteHost("HDD/x_0.jpg", "another file");
    // A folder of the user's with the page's first name is not taken.
    WriteHost("HDD/Media/POIPictures_0/mine.jpg", "kept");
    picture_->name = QStringLiteral("..\\..\\x");
    picture_->Add(QStringLiteral("jpg\\..\\.."), QByteArray("from the map"));
    picture_->Add(QStringLiteral("../../../x"), QByteArray("from the map too"));
    const std::set<std::string> before = FilesOnDevice();

    Open();
    ASSERT_EQ(screen_->Files().size(), 2);
    const QString folder = screen_->Folder();
    EXPECT_EQ(folder, QStringLiteral("\\HDD\\Media\\POIPictures_1\\"));
    EXPECT_EQ(screen_->Files(),
              (QStringList {folder + QStringLiteral("picture_0.dat"), folder + QStringLiteral("picture_1.dat")}));
    std::set<std::string> during = FilesOnDevice();
    for (const char* written : {"HDD/Media/POIPictures_1/picture_0.dat", "HDD/Media/POIPictures_1/picture_1.dat"})
        EXPECT_EQ(during.erase(written), 1u) << written;
    EXPECT_EQ(during, before);

    screen_.reset();
    EXPECT_EQ(FilesOnDevice(), before);
    EXPECT_FALSE(ExistsHost("HDD/Media/POIPictures_1"));
    EXPECT_EQ(ReadHost("HDD/Media/x_0.jpg"), "the user's own picture");
    EXPECT_EQ(ReadHost("HDD/x_0.jpg"), "another file");
    EXPECT_EQ(ReadHost("HDD/Media/POIPictures_0/mine.jpg"), "kept");
}

// Leaving deletes what the page wrote and nothing else: a file that came into its folder
// meanwhile stays, and with it the folder. Two pages open at once write to two folders.
TEST_F(POIPicturesScreenTest, LeavingDeletesOnlyTheWrittenFiles)
{
    picture_->Add(QStringLiteral("JPG"), QByteArray("a picture"));
    Open();
    const QString firstFolder = screen_->Folder();
    auto second = std::make_unique<POIPicturesScreen>(object_, flow_.get(), flow_.get());
    EXPECT_NE(second->Folder(), firstFolder);
    ASSERT_EQ(second->Files().size(), 1);
    EXPECT_TRUE(ExistsHost("HDD/Media/POIPictures_0/picture_0.jpg"));
    EXPECT_TRUE(ExistsHost("HDD/Media/POIPictures_1/picture_0.jpg"));

    WriteHost("HDD/Media/POIPictures_0/other.jpg", "not the page's");
    screen_.reset();
    EXPECT_FALSE(ExistsHost("HDD/Media/POIPictures_0/picture_0.jpg"));
    EXPECT_EQ(ReadHost("HDD/Media/POIPictures_0/other.jpg"), "not the page's");
    EXPECT_TRUE(ExistsHost("HDD/Media/POIPictures_1/picture_0.jpg"));

    second.reset();
    EXPECT_FALSE(ExistsHost("HDD/Media/POIPictures_1"));
}

// The extension comes from the fixed list of picture types; everything else is "dat".
TEST(POIPicturesFileExtension, OnlyPictureTypesKeepTheirExtension)
{
    const struct {
        const char* type;
        const char* extension;
    } cases[] = {
        {"JPG", "jpg"}, {"jpeg", "jpeg"}, {" Png ", "png"}, {"GIF", "gif"}, {"bmp", "bmp"},
        {"TXT", "dat"}, {"", "dat"},     {"jpg\\..\\..", "dat"}, {"../x", "dat"}, {"jpg.exe", "dat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(POIPicturesScreen::FileExtensionFor(QString::fromUtf8(c.type)), QString::fromUtf8(c.extension))
            << c.type;
}

}  // namespace
