// The attachment browser as a person meets it, through a fixture screen on the geocache
// pictures layout over a fixture attachment source. Pictures only (the product): order by
// creation time, stepping over other kinds, counters, full screen and back, the removal of the
// current picture, and a sort that holds with missing files. With media, against the fake
// media program: which program window shows for each kind, the voice memo's progress texts,
// and the programs' events, which are emitted on the client thread and handled on this one.
#include "CMediaAppsManager.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPopup.h"
#include "CvnPushButton.h"
#include "CvnProgressBar.h"
#include "CvnTextBox.h"
#include "MediaAttachmentBrowserBase.h"
#include "MediaFileNames.h"
#include "MediaKinds.h"
#include "MediaProgramsFixture.h"
#include "MediaSettingsImp.h"
#include "ProductConfig.h"
#include "SettingsAccessors.h"
#include "ShellManager.h"
#include "ICommonSettings.h"
#include "TescaMainFrame.h"
#include "cvnMainFrameRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QResource>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/time.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using UserDataObjects::IMediaItemList;
using UserDataObjects::IMediaItemListPtr;
using UserDataObjects::IMediaItemPtr;

// The file list of an object: paths only.
class PathList : public IMediaItemList {
public:
    explicit PathList(QStringList paths) : m_paths(std::move(paths)) {}
    int Count() override { return static_cast<int>(m_paths.size()); }
    IMediaItemPtr GetItem(int) override { return {}; }
    QStringList GetPaths() override { return m_paths; }

private:
    QStringList m_paths;
};

// An object's media: counts by kind from the extensions, and its list (none when noList).
class FixtureSource : public UserDataObjects::CMediaAttachments {
public:
    explicit FixtureSource(QStringList paths, bool noList = false) : m_paths(std::move(paths)), m_noList(noList) {}
    QMap<int, int> GetMediaTypeCounts() override
    {
        QMap<int, int> counts;
        for (const QString& path : std::as_const(m_paths))
            ++counts[GetMediaTypeOfFile(path)];
        return counts;
    }
    IMediaItemListPtr GetMediaList(int) override
    {
        return m_noList ? IMediaItemListPtr() : IMediaItemListPtr(new PathList(m_paths));
    }
    UgdsGpxRecord* GetRecord() override { return nullptr; }

private:
    QStringList m_paths;
    bool m_noList;
};

// Lists compared as text, so that a failure reads.
std::string Joined(const QStringList& list)
{
    return list.join(QStringLiteral(", ")).toStdString();
}

MediaAttachmentBrowserBase::Source SourceOf(const QStringList& paths, bool noList = false)
{
    return MediaAttachmentBrowserBase::Source(new FixtureSource(paths, noList));
}

// What a derived screen does: its layout (here the geocache pictures screen's), SetupControls
// first in the layout hook.
class PicturesScreen : public MediaAttachmentBrowserBase {
    Q_OBJECT
public:
    PicturesScreen(QObject* owner, QWidget* parent) : MediaAttachmentBrowserBase(owner, parent, true)
    {
        SetLayoutName(QStringLiteral("GeocachePicturesScreen"));
    }
    int loads = 0;

protected:
    void OnLayoutLoaded() override
    {
        SetupControls();
        ++loads;
    }
};

// The layouts library on the host, the main frame as root, and the model kind under test.
template <class Root>
class BrowserFixture : public Root {
protected:
    virtual int ModelKind() const = 0;

    void SetUp() override
    {
        Root::SetUp();
        if (this->HasFatalFailure())
            return;
        ProductConfig::ResetForTest(ModelKind());
        ProductConfig::GetModelKind();
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        ASSERT_TRUE(QResource::registerResource(QStringLiteral(PICTURES)));
        host_ = AppLayout::Instance();
        ASSERT_TRUE(host_->SetLayoutLibrary(QStringLiteral(LAYOUT_KESTRA), 240, 320));
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_));
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        GetSettingsRef();
        settings_ = GetCommonSettings();
        if (settings_ != nullptr)
            settings_->SetMedia(0);
    }
    void TearDown() override
    {
        delete screen_.data();
        RunEvents();
        if (settings_ != nullptr)
            settings_->SetMedia(0);
        ReleaseSettingsRef();
        SetRootFrame(nullptr);
        delete host_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QResource::unregisterResource(QStringLiteral(PICTURES));
        CorvanaControls::SetKeypadNavigation(false);
        ProductConfig::ResetForTest();
        Root::TearDown();
    }

    static void RunEvents()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PicturesScreen* MakeScreen()
    {
        screen_ = new PicturesScreen(frame_, frame_);
        screen_->setGeometry(0, 0, 240, 320);
        screen_->show();
        RunEvents();
        return screen_;
    }

    // A file below the device root, with its creation time (seconds since 1970).
    void WriteFile(const std::string& relative, int64_t created, const QImage& picture = QImage())
    {
        std::filesystem::create_directories(std::filesystem::path(this->Host(relative)).parent_path());
        if (picture.isNull())
            this->WriteHost(relative, "data");
        else
            ASSERT_TRUE(picture.save(QString::fromStdString(this->Host(relative)), "PNG"));
        const timeval times[2] = {{static_cast<time_t>(created), 0}, {static_cast<time_t>(created), 0}};
        ASSERT_EQ(::utimes(this->Host(relative).c_str(), times), 0);
    }
    static QString Device(const std::string& relative)
    {
        return QStringLiteral("\\") + QString::fromStdString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
    }

    // Keys as the device sends them, to the screen that holds the focus.
    static void Key(QWidget* target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        RunEvents();
    }

    template <typename T>
    T* Find(const char* name) const
    {
        return screen_ ? screen_->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    QString Text(const char* name) const
    {
        auto* box = Find<CvnTextBox>(name);
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    bool Shows(const char* name) const
    {
        auto* widget = Find<QWidget>(name);
        return widget != nullptr && widget->isVisibleTo(screen_);
    }

    void SaveScreen(const QString& name)
    {
        const QString folder = QStringLiteral(SCREEN_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(screen_->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG"));
    }

    AppLayout* host_ = nullptr;
    TescaMainFrame* frame_ = nullptr;
    ICommonSettings* settings_ = nullptr;
    QPointer<PicturesScreen> screen_;
};

QImage Filled(int width, int height, Qt::GlobalColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// ---- Pictures only ------------------------------------------------------------------------

class PicturesOnlyTest : public BrowserFixture<cvnHostTesting::DeviceRootTest> {
protected:
    int ModelKind() const override { return ProductConfig::kSelectedModelKind; }

    void SetUp() override
    {
        BrowserFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(ProductConfig::HasMedia());
    }

    // The colour in the middle of the shown picture; black for none.
    QColor Shown() const
    {
        auto* icon = Find<CvnIcon>("iconPicture");
        if (icon == nullptr || icon->isHidden() || icon->image().isNull())
            return Qt::black;
        const QImage image = icon->image().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    QSize ShownSize() const
    {
        auto* icon = Find<CvnIcon>("iconPicture");
        return icon != nullptr ? icon->image().size() : QSize();
    }
};

TEST_F(PicturesOnlyTest, StepsThroughThePicturesInCreationOrderOverOtherKinds)
{
    WriteFile("HDD/Media/Images/a.png", 1000, Filled(100, 80, Qt::red));
    WriteFile("HDD/Media/Audio/memo.amr", 2000);
    WriteFile("HDD/Media/Images/b.png", 3000, Filled(600, 300, Qt::blue));
    WriteFile("HDD/Media/Video/clip.mp4", 4000);
    const QString a = Device("HDD/Media/Images/a.png");
    const QString memo = Device("HDD/Media/Audio/memo.amr");
    const QString b = Device("HDD/Media/Images/b.png");
    const QString clip = Device("HDD/Media/Video/clip.mp4");
    const QString gone = Device("HDD/Media/Images/gone.jpg");

    PicturesScreen* screen = MakeScreen();
    screen->SetAttachments(SourceOf({gone, b, memo, clip, a}));
    EXPECT_EQ(Joined(screen->Attachments()), Joined({a, memo, b, clip, gone}));
    EXPECT_EQ(Text("labelPicturesCounter"), QStringLiteral("(3)"));
    EXPECT_EQ(Text("labelVideoCounter"), QStringLiteral("(1)"));
    EXPECT_EQ(Text("labelMemoCounter"), QStringLiteral("(1)"));
    // The product hides the counters of the kinds it cannot show, and the step buttons.
    EXPECT_FALSE(Shows("labelVideoCounter"));
    EXPECT_FALSE(Shows("btnNext"));

    // A picture smaller than the area at its own size.
    EXPECT_EQ(screen->GetCurrentFile(), a);
    EXPECT_EQ(Shown(), QColor(Qt::red));
    EXPECT_EQ(ShownSize(), QSize(100, 80));
    EXPECT_FALSE(Shows("backingPlaceholder"));
    SaveScreen(QStringLiteral("MediaAttachmentBrowser_picture"));

    // Over the voice memo to the larger picture, scaled into 230 x 206 keeping its shape.
    Key(screen, Qt::Key_Right);
    EXPECT_EQ(screen->GetCurrentFile(), b);
    EXPECT_EQ(screen->GetCurrentTypeName(), QStringLiteral("Picture"));
    EXPECT_EQ(Shown(), QColor(Qt::blue));
    EXPECT_EQ(ShownSize(), QSize(230, 115));

    // Over the video to the missing picture.
    Key(screen, Qt::Key_Right);
    EXPECT_EQ(screen->GetCurrentFile(), gone);
    EXPECT_EQ(screen->PlayStateNow(), MediaAttachmentBrowserBase::kNotAvailable);
    EXPECT_EQ(Text("labelPlaceholder"), QStringLiteral("Current Picture is not available!"));
    EXPECT_TRUE(Shows("backingPlaceholder"));
    EXPECT_FALSE(Shows("iconPicture"));
    SaveScreen(QStringLiteral("MediaAttachmentBrowser_missing"));

    // No further picture: nothing changes.
    Key(screen, Qt::Key_Right);
    EXPECT_EQ(screen->CurrentIndex(), 4);

    Key(screen, Qt::Key_Left);
    EXPECT_EQ(screen->GetCurrentFile(), b);
    EXPECT_TRUE(Shows("iconPicture"));
    EXPECT_FALSE(Shows("backingPlaceholder"));
    Key(screen, Qt::Key_Left);
    Key(screen, Qt::Key_Left);
    EXPECT_EQ(screen->GetCurrentFile(), a);
    EXPECT_EQ(screen->GetCurrentMediaType(), 1);
}

TEST_F(PicturesOnlyTest, ReturnPutsThePictureFullScreenAndEscapeBringsItBack)
{
    WriteFile("HDD/Media/Images/b.png", 3000, Filled(600, 300, Qt::blue));
    PicturesScreen* screen = MakeScreen();
    screen->SetAttachments(SourceOf({Device("HDD/Media/Images/b.png")}));
    auto* icon = Find<CvnIcon>("iconPicture");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(frame_->TitleBar(), nullptr);
    EXPECT_TRUE(frame_->TitleBar()->isVisible());
    EXPECT_TRUE(Shows("btnMediaAttachment"));

    Key(screen, Qt::Key_Return);
    EXPECT_EQ(icon->geometry(), QRect(0, 0, 240, 320));
    EXPECT_EQ(ShownSize(), QSize(240, 120));
    EXPECT_FALSE(Shows("btnMediaAttachment"));
    EXPECT_FALSE(Shows("GeocacheHeaderWidget"));
    EXPECT_FALSE(frame_->TitleBar()->isVisible());
    SaveScreen(QStringLiteral("MediaAttachmentBrowser_fullScreen"));

    // Escape leaves full screen only; the screen stays.
    Key(screen, Qt::Key_Escape);
    EXPECT_EQ(icon->geometry(), QRect(5, 114, 230, 206));
    EXPECT_EQ(ShownSize(), QSize(230, 115));
    EXPECT_TRUE(Shows("btnMediaAttachment"));
    EXPECT_TRUE(frame_->TitleBar()->isVisible());
    EXPECT_TRUE(screen->isVisible());

    // Again and back with Return.
    Key(screen, Qt::Key_Return);
    EXPECT_EQ(icon->geometry(), QRect(0, 0, 240, 320));
    Key(screen, Qt::Key_Return);
    EXPECT_EQ(icon->geometry(), QRect(5, 114, 230, 206));
}

TEST_F(PicturesOnlyTest, WithoutPicturesTheScreenSaysSoAndReturnStaysPut)
{
    WriteFile("HDD/Media/Audio/memo.amr", 2000);
    const struct {
        const char* name;
        QStringList paths;
        bool noList;
    } cases[] = {
        {"no list", {}, true},
        {"empty list", {}, false},
        {"a voice memo only", {Device("HDD/Media/Audio/memo.amr")}, false},
    };
    PicturesScreen* screen = MakeScreen();
    auto* icon = Find<CvnIcon>("iconPicture");
    ASSERT_NE(icon, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->SetAttachments(SourceOf(c.paths, c.noList));
        EXPECT_EQ(Text("labelPlaceholder"), QStringLiteral("No picture attached."));
        EXPECT_TRUE(Shows("backingPlaceholder"));
        EXPECT_FALSE(Shows("iconPicture"));
        EXPECT_TRUE(screen->GetCurrentFile().isNull());
        EXPECT_EQ(screen->GetCurrentTypeName(), QStringLiteral("Unknown Type"));
        Key(screen, Qt::Key_Return);
        EXPECT_EQ(icon->geometry(), QRect(5, 114, 230, 206));
    }
}

// The flow has detached the current file: the next picture shows, else the previous one, else
// the empty-list message; never the detached picture, never another kind.
TEST_F(PicturesOnlyTest, RemovingTheCurrentPictureShowsTheNextElseThePreviousElseNone)
{
    WriteFile("HDD/Media/Images/a.png", 1000, Filled(50, 50, Qt::red));
    WriteFile("HDD/Media/Images/b.png", 2000, Filled(50, 50, Qt::green));
    WriteFile("HDD/Media/Images/c.png", 3000, Filled(50, 50, Qt::blue));
    WriteFile("HDD/Media/Audio/memo.amr", 4000);
    const QString a = Device("HDD/Media/Images/a.png");
    const QString b = Device("HDD/Media/Images/b.png");
    const QString c = Device("HDD/Media/Images/c.png");
    const QString memo = Device("HDD/Media/Audio/memo.amr");

    const struct {
        const char* name;
        QStringList paths;  // in creation order
        int rights;         // steps to the picture removed
        QString after;      // null: none left
        Qt::GlobalColor shown;
        const char* pictures;
    } cases[] = {
        {"a picture follows", {a, b, c}, 1, c, Qt::blue, "(2)"},
        {"a voice memo follows", {a, b, memo}, 1, a, Qt::red, "(1)"},
        {"the last entry", {a, b}, 1, a, Qt::red, "(1)"},
        {"the first entry", {a, b}, 0, b, Qt::green, "(1)"},
        {"the only picture", {memo, a}, 0, QString(), Qt::black, "(0)"},
    };
    PicturesScreen* screen = MakeScreen();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        screen->SetAttachments(SourceOf(k.paths));
        for (int i = 0; i < k.rights; ++i)
            Key(screen, Qt::Key_Right);
        const QString removed = screen->GetCurrentFile();
        screen->RemoveCurrent();
        RunEvents();
        EXPECT_FALSE(screen->Attachments().contains(removed));
        EXPECT_EQ(screen->GetCurrentFile(), k.after);
        EXPECT_EQ(Shown(), QColor(k.shown));
        EXPECT_EQ(Text("labelPicturesCounter"), QString::fromLatin1(k.pictures));
        if (k.after.isNull()) {
            EXPECT_EQ(Text("labelPlaceholder"), QStringLiteral("No picture attached."));
            EXPECT_TRUE(Shows("backingPlaceholder"));
            EXPECT_FALSE(Shows("iconPicture"));
            SaveScreen(QStringLiteral("MediaAttachmentBrowser_noneLeft"));
        } else {
            EXPECT_FALSE(Shows("backingPlaceholder"));
        }
    }
}

// Missing files and equal times in any order of the source: one order, oldest first, ties by
// path, the missing files last by path.
TEST_F(PicturesOnlyTest, TheOrderHoldsWithMissingFilesWhateverTheSourceOrder)
{
    const std::vector<std::pair<std::string, int64_t>> present = {
        {"HDD/Media/Images/p1.png", 500},  {"HDD/Media/Images/p2.png", 1500}, {"HDD/Media/Images/p3.png", 1500},
        {"HDD/Media/Audio/m1.amr", 900},   {"HDD/Media/Video/v1.mp4", 2500},  {"HDD/Media/Images/p0.png", 100},
        {"HDD/Media/Images/p4.png", 3000},
    };
    for (const auto& [path, time] : present)
        WriteFile(path, time, path.ends_with(".png") ? Filled(10, 10, Qt::gray) : QImage());
    const QStringList expected = {
        Device("HDD/Media/Images/p0.png"), Device("HDD/Media/Images/p1.png"), Device("HDD/Media/Audio/m1.amr"),
        Device("HDD/Media/Images/p2.png"), Device("HDD/Media/Images/p3.png"), Device("HDD/Media/Video/v1.mp4"),
        Device("HDD/Media/Images/p4.png"), Device("HDD/Media/Images/gone1.jpg"),
        Device("HDD/Media/Images/gone2.jpg"), Device("HDD/Media/Images/gone3.jpg"),
    };
    PicturesScreen* screen = MakeScreen();
    std::vector<QString> paths(expected.begin(), expected.end());
    std::mt19937 random(165);
    for (int round = 0; round < 200; ++round) {
        std::shuffle(paths.begin(), paths.end(), random);
        screen->SetAttachments(SourceOf(QStringList(paths.begin(), paths.end())));
        ASSERT_EQ(Joined(screen->Attachments()), Joined(expected)) << "round " << round;
        ASSERT_EQ(screen->GetCurrentFile(), expected.first());
    }
}

// ---- Media configuration ------------------------------------------------------------------

class WithMediaTest : public BrowserFixture<mediaTesting::MediaProgramsTest> {
protected:
    int ModelKind() const override { return 0; }

    void SetUp() override
    {
        BrowserFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ProductConfig::HasMedia());
    }
    // The condition, with this thread's events handled meanwhile.
    template <class Condition>
    static bool AwaitUi(Condition condition)
    {
        return mediaTesting::Eventually([&] {
            QCoreApplication::processEvents();
            return condition();
        });
    }
    bool HasCopy(const std::u16string& window, int id, const QString& path) const
    {
        const std::string head = "copy " + std::to_string(id) + ' ';
        const std::string tail = ' ' + path.toStdString();
        for (const std::string& line : Log(window)) {
            if (line.rfind(head, 0) == 0 && line.size() > tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        }
        return false;
    }
    bool AwaitCopy(const std::u16string& window, int id, const QString& path) const
    {
        return mediaTesting::Eventually([&] { return HasCopy(window, id, path); });
    }
};

constexpr int kPadOpenFile = 2334;
constexpr int kPlayFile = 1554;

TEST_F(WithMediaTest, EachKindShowsInItsProgramWindow)
{
    WriteFile("HDD/Media/Images/pic.png", 1000, Filled(40, 40, Qt::red));
    WriteFile("HDD/Media/Audio/memo.amr", 2000);
    WriteFile("HDD/Media/Video/clip.mp4", 3000);
    const QString pic = Device("HDD/Media/Images/pic.png");
    const QString memo = Device("HDD/Media/Audio/memo.amr");
    const QString clip = Device("HDD/Media/Video/clip.mp4");

    PicturesScreen* screen = MakeScreen();
    screen->SetAttachments(SourceOf({clip, memo, pic}));
    ASSERT_EQ(Joined(screen->Attachments()), Joined({pic, memo, clip}));
    // Both programs over the media area.
    EXPECT_TRUE(mediaTesting::Eventually([&] { return Starts(kPad) == 1 && Starts(kPlayer) == 1; }));
    EXPECT_EQ(Text("labelVideoCounter"), QStringLiteral("(1)"));
    EXPECT_TRUE(Shows("labelVideoCounter"));

    // The picture in the photo pad, its window shown.
    EXPECT_TRUE(AwaitCopy(kPad, kPadOpenFile, pic));
    EXPECT_TRUE(AwaitLine(kPad, "msg 2327 0 0"));
    EXPECT_EQ(MediaAttachmentBrowserBase::ShownKind(), 1);
    EXPECT_FALSE(Shows("playMemo"));
    EXPECT_FALSE(Shows("btnPrev"));
    EXPECT_TRUE(Shows("btnNext"));

    // The voice memo: the photo pad hidden, the play area shown, the player playing it.
    Key(screen, Qt::Key_Right);
    EXPECT_TRUE(AwaitLine(kPad, "msg 2327 1 0"));
    EXPECT_TRUE(HasCopy(kPlayer, kPlayFile, memo));
    EXPECT_TRUE(Shows("playMemo"));
    EXPECT_FALSE(Shows("backingPlaceholder"));
    EXPECT_EQ(screen->PlayStateNow(), MediaAttachmentBrowserBase::kMemoPlaying);
    EXPECT_TRUE(Shows("btnPrev"));
    SaveScreen(QStringLiteral("MediaAttachmentBrowser_memo"));

    // The video: the play area hidden, the player's window shown.
    Key(screen, Qt::Key_Right);
    EXPECT_TRUE(HasCopy(kPlayer, kPlayFile, clip));
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1837 0"));
    EXPECT_FALSE(Shows("playMemo"));
    EXPECT_FALSE(Shows("btnNext"));
    EXPECT_EQ(screen->PlayStateNow(), MediaAttachmentBrowserBase::kVideoPlaying);

    // Past the last: nothing is shown again.
    Key(screen, Qt::Key_Right);
    EXPECT_EQ(screen->CurrentIndex(), 2);
    EXPECT_EQ(Count(kPlayer, "copy 1554 " + std::to_string((clip.size() + 1) * 2) + " 1 " + clip.toStdString()), 1u);

    // Hiding the screen hides the outputs and pauses the video.
    screen->hide();
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1837 2"));
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1555 0"));

    // The last browser gone, the programs close.
    delete screen;
    EXPECT_TRUE(AwaitLine(kPad, "close"));
    EXPECT_TRUE(AwaitLine(kPlayer, "close"));
}

TEST_F(WithMediaTest, ThePhotoPadGoesFullScreenForAPictureOnlyAndNotDuringAVideo)
{
    WriteFile("HDD/Media/Video/clip.mp4", 1000);
    WriteFile("HDD/Media/Images/pic.png", 2000, Filled(40, 40, Qt::red));
    PicturesScreen* screen = MakeScreen();
    std::vector<int> handled;
    QObject::connect(screen, &MediaAttachmentBrowserBase::sigServerEventNotify, screen,
                     [&](int code, int, int) { handled.push_back(code); }, Qt::QueuedConnection);
    screen->SetAttachments(SourceOf({Device("HDD/Media/Images/pic.png"), Device("HDD/Media/Video/clip.mp4")}));
    ASSERT_EQ(screen->PlayStateNow(), MediaAttachmentBrowserBase::kVideoPlaying);
    CPhotoPadClient* pad = CMediaAppsManager::PhotoPad();
    ASSERT_NE(pad, nullptr);

    ASSERT_TRUE(Act(pad->Window(), "post 2330 0 0"));
    ASSERT_TRUE(AwaitUi([&] { return handled.size() == 1; }));
    EXPECT_EQ(Count(kPad, "msg 2325 4 0"), 0u);

    Key(screen, Qt::Key_Right);
    ASSERT_EQ(screen->GetCurrentMediaType(), 1);
    ASSERT_TRUE(Act(pad->Window(), "post 2330 0 0"));
    EXPECT_TRUE(AwaitUi([&] { return Count(kPad, "msg 2325 4 0") == 1; }));
    EXPECT_TRUE(AwaitUi([&] { return Count(kPad, "msg 2329 1 0") == 1; }));
    // And back on the program's request.
    ASSERT_TRUE(Act(pad->Window(), "post 2331 0 0"));
    EXPECT_TRUE(AwaitUi([&] { return Count(kPad, "msg 2325 3 0") == 1; }));
    EXPECT_TRUE(AwaitUi([&] { return Count(kPad, "msg 2329 0 0") == 1; }));
}

// Position 61500 ms of a 90 s memo in the three progress modes. The event comes on the client
// thread; the text changes here.
TEST_F(WithMediaTest, TheMemoProgressReadsInEachMode)
{
    WriteFile("HDD/Media/Audio/memo.amr", 2000);
    Script(kPlayer, "answer 74 1844 90\n");
    const struct {
        int mode;
        const char* text;
    } cases[] = {{0, "1:01"}, {1, "- 0:29"}, {2, "68%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        MediaSettingsImp().SetMemoDisplay(c.mode);
        PicturesScreen* screen = MakeScreen();
        std::vector<QThread*> emitters;
        std::mutex mutex;
        QObject::connect(
            screen, &MediaAttachmentBrowserBase::sigServerEventNotify, screen,
            [&](int, int, int) {
                std::lock_guard lock(mutex);
                emitters.push_back(QThread::currentThread());
            },
            Qt::DirectConnection);
        screen->SetAttachments(SourceOf({Device("HDD/Media/Audio/memo.amr")}));
        ASSERT_EQ(screen->PlayStateNow(), MediaAttachmentBrowserBase::kMemoPlaying);
        auto* bar = Find<CvnProgressBar>("progressBar");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->maximum(), 90000);

        CMediaPlayerClient* player = CMediaAppsManager::Player();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(Act(player->Window(), "post 1564 16777218 61500"));
        EXPECT_TRUE(AwaitUi([&] { return Text("labelProgress") == QString::fromLatin1(c.text); }))
            << Text("labelProgress").toStdString();
        EXPECT_EQ(bar->value(), 61500);
        {
            std::lock_guard lock(mutex);
            ASSERT_FALSE(emitters.empty());
            for (QThread* thread : emitters)
                EXPECT_NE(thread, QThread::currentThread());
        }
        delete screen;
        RunEvents();
        EXPECT_TRUE(AwaitLine(kPlayer, "close", static_cast<size_t>(&c - cases + 1)));
    }
}

TEST_F(WithMediaTest, WithNothingToPlayTheScreenSaysWhy)
{
    const struct {
        const char* name;
        QStringList paths;
        const char* text;
    } cases[] = {
        {"no attachments", {}, "No media attached. Use Option menu to attach media files."},
        {"a missing video", {Device("HDD/Media/Video/gone.mp4")}, "Current Video is not available!"},
        {"a missing voice memo", {Device("HDD/Media/Audio/gone.amr")}, "Current Voice Memo is not available!"},
    };
    PicturesScreen* screen = MakeScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->SetAttachments(SourceOf(c.paths));
        EXPECT_EQ(Text("labelPlaceholder"), QString::fromLatin1(c.text));
        EXPECT_TRUE(Shows("backingPlaceholder"));
        EXPECT_FALSE(Shows("playMemo"));
        EXPECT_FALSE(Shows("btnNext"));
        EXPECT_FALSE(Shows("btnPrev"));
        // Nothing was played.
        const std::vector<std::string> lines = Log(kPlayer);
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.rfind("copy 1554 ", 0) == 0; }));
    }
    EXPECT_EQ(screen->PlayStateNow(), MediaAttachmentBrowserBase::kNotAvailable);
}

// The player's own buttons step through the list; the memo transport follows the player's
// state; a suspend pauses.
TEST_F(WithMediaTest, TheProgramsStepAndTheMemoTransportFollowsThePlayer)
{
    WriteFile("HDD/Media/Images/pic.png", 1000, Filled(40, 40, Qt::red));
    WriteFile("HDD/Media/Audio/memo.amr", 2000);
    WriteFile("HDD/Media/Video/clip.mp4", 3000);
    // The player says it is playing the sound.
    Script(kPlayer, "answer 273 1845 1\n");
    PicturesScreen* screen = MakeScreen();
    screen->SetAttachments(SourceOf(
        {Device("HDD/Media/Images/pic.png"), Device("HDD/Media/Audio/memo.amr"), Device("HDD/Media/Video/clip.mp4")}));
    CMediaPlayerClient* player = CMediaAppsManager::Player();
    CPhotoPadClient* pad = CMediaAppsManager::PhotoPad();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(pad, nullptr);

    const struct {
        const char* name;
        cvnHost::WindowHandle (*window)();
        const char* action;
        int index;
    } steps[] = {
        {"player next", [] { return CMediaAppsManager::Player()->Window(); }, "post 1564 1868 0", 1},
        {"player next again", [] { return CMediaAppsManager::Player()->Window(); }, "post 1564 1868 0", 2},
        {"player next at the end", [] { return CMediaAppsManager::Player()->Window(); }, "post 1564 1868 0", 2},
        {"player previous", [] { return CMediaAppsManager::Player()->Window(); }, "post 1564 1869 0", 1},
        {"photo pad step back", [] { return CMediaAppsManager::PhotoPad()->Window(); }, "post 2332 1 0", 0},
        {"photo pad step on", [] { return CMediaAppsManager::PhotoPad()->Window(); }, "post 2332 0 0", 1},
    };
    int handled = 0;
    QObject::connect(screen, &MediaAttachmentBrowserBase::sigServerEventNotify, screen, [&] { ++handled; },
                     Qt::QueuedConnection);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = handled;
        ASSERT_TRUE(Act(step.window(), step.action));
        ASSERT_TRUE(AwaitUi([&] { return handled == before + 1; }));
        EXPECT_EQ(screen->CurrentIndex(), step.index);
    }
    ASSERT_EQ(screen->PlayStateNow(), MediaAttachmentBrowserBase::kMemoPlaying);

    // Playing: the middle button pauses, the outer ones wind.
    auto* playPause = Find<CvnPushButton>("btnPlayPause");
    ASSERT_NE(playPause, nullptr);
    QTest::mouseClick(playPause, Qt::LeftButton);
    QTest::mouseClick(Find<QWidget>("btnREW"), Qt::LeftButton);
    QTest::mouseClick(Find<QWidget>("btnFF"), Qt::LeftButton);
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1555 0"));
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1848 0"));
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1849 0"));

    // The player reports playing: the button offers the pause.
    const QImage pause = QPixmap(QStringLiteral(":/Buttons/b_media_recordpause.mif")).toImage();
    ASSERT_FALSE(pause.isNull());
    ASSERT_TRUE(Act(player->Window(), "post 1564 16777216 1"));
    EXPECT_TRUE(AwaitUi([&] { return playPause->normal().toImage() == pause; }));

    // Before a suspend the memo pauses.
    const size_t pauses = Count(kPlayer, "msg 273 1555 0");
    emit ShellManager::singleton_t::Instance()->SigPrepareForSuspend();
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1555 0", pauses + 1));
}

// The details go over a grab of the media area with the program windows hidden; a pop-up takes
// them down, and when it goes the picture's window comes back.
TEST_F(WithMediaTest, DetailsLieOverTheGrabUntilAPopUpComes)
{
    WriteFile("HDD/Media/Images/pic.png", 1000, Filled(40, 40, Qt::red));
    const QString pic = Device("HDD/Media/Images/pic.png");
    PicturesScreen* screen = MakeScreen();
    screen->SetAttachments(SourceOf({pic}));
    ASSERT_TRUE(AwaitLine(kPad, "msg 2327 0 0"));

    screen->OnMenuPopup();
    screen->ShowCurrentMediaDetails();
    RunEvents();
    EXPECT_TRUE(Shows("showDetails"));
    auto* grab = Find<CvnIcon>("icoGrabScr");
    ASSERT_NE(grab, nullptr);
    EXPECT_TRUE(grab->isVisibleTo(screen));
    EXPECT_EQ(grab->image().size(), QSize(240, 241));
    EXPECT_EQ(Text("txtFile"), MediaFileDetails(pic).value(kDetailTitle));
    EXPECT_FALSE(Text("txtFile").isEmpty());
    // A picture has no duration and no size rows.
    EXPECT_FALSE(Shows("txtDuration"));
    EXPECT_FALSE(Shows("fixtxtSize"));
    EXPECT_TRUE(AwaitLine(kPad, "msg 2327 1 0"));
    SaveScreen(QStringLiteral("MediaAttachmentBrowser_details"));

    auto* popup = new CvnPopup(frame_);
    popup->show();
    RunEvents();
    EXPECT_FALSE(Shows("showDetails"));
    EXPECT_FALSE(Shows("icoGrabScr"));
    popup->hide();
    RunEvents();
    EXPECT_TRUE(AwaitLine(kPad, "msg 2327 0 0", 2));
    delete popup;
}

// A layout built again hears the programs again, each event once.
TEST_F(WithMediaTest, ARebuiltLayoutHearsEachProgramEventOnce)
{
    WriteFile("HDD/Media/Images/p1.png", 1000, Filled(40, 40, Qt::red));
    WriteFile("HDD/Media/Images/p2.png", 2000, Filled(40, 40, Qt::green));
    WriteFile("HDD/Media/Images/p3.png", 3000, Filled(40, 40, Qt::blue));
    const MediaAttachmentBrowserBase::Source source = SourceOf(
        {Device("HDD/Media/Images/p1.png"), Device("HDD/Media/Images/p2.png"), Device("HDD/Media/Images/p3.png")});
    PicturesScreen* screen = MakeScreen();
    screen->SetAttachments(source);
    screen->UnloadLayout();
    screen->LoadLayout();
    screen->SetAttachments(source);
    RunEvents();
    EXPECT_EQ(screen->loads, 2);
    ASSERT_EQ(screen->CurrentIndex(), 0);
    EXPECT_EQ(Text("labelPicturesCounter"), QStringLiteral("(3)"));

    int handled = 0;
    QObject::connect(screen, &MediaAttachmentBrowserBase::sigServerEventNotify, screen, [&] { ++handled; },
                     Qt::QueuedConnection);
    ASSERT_TRUE(Act(CMediaAppsManager::Player()->Window(), "post 1564 1868 0"));
    ASSERT_TRUE(AwaitUi([&] { return handled == 1; }));
    RunEvents();
    EXPECT_EQ(screen->CurrentIndex(), 1);
}

}  // namespace

#include "MediaBrowserTest.moc"
