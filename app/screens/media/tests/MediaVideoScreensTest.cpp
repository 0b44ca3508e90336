// The video player and video thumbnails screens over the layouts library and the main frame,
// driven as a person would, against the fake media program and, for the missing-file event, the
// stand-in media player. A stand-in of the media flow owns the apps manager, turns the
// programs' events into its signals as the flow does, and records what the screens ask of it:
// the play/pause button by the reported state, leaving and suspending with and without the
// resume flag, deleting with and without the picture browser, a failed play, the menus, the
// still picture under a pop-up, the scroll buttons by the reported number of videos, and the
// selection handed back.
#include "MediaProgramsFixture.h"
#include "MediaScreensFixture.h"

#include "CMediaAppsManager.h"
#include "CvnIcon.h"
#include "CvnListButton.h"
#include "CvnPushButton.h"
#include "FileUtils.h"
#include "MediaFileNames.h"
#include "MediaPlayVideoScreen.h"
#include "MediaVideoThumbScreen.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "ShellManager.h"
#include "TescaContextMenu.h"
#include "cvnBoxAnswersFixture.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"
#include "cvnHostFile.h"
#include "cvnPlainBackground.h"
#include "cvnSettingsStoreStart.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QStackedWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using cvnHost::LParam;
using cvnHost::WParam;
using mediaTesting::CopyLine;
using mediaTesting::HexBytes;
using mediaTesting::MenuEntry;

constexpr WParam kPlayState = 0x1000000;
const MediaAppRect kVideoArea {0, 22, 240, 356};

// The media flow as far as these screens reach it.
class FlowDouble : public QWidget {
    Q_OBJECT
public:
    explicit FlowDouble(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }
    std::vector<std::string> calls;
    std::vector<QStringList> selections;
    int notAvailable = 0;

    // The programs' events, on the client thread: on to the interface thread, as the flow does.
    static int32_t OnEvent(uint32_t message, WParam wParam, LParam lParam, void* user)
    {
        QMetaObject::invokeMethod(static_cast<FlowDouble*>(user), "Relay", Qt::QueuedConnection,
                                  Q_ARG(int, static_cast<int>(message)), Q_ARG(qlonglong, static_cast<qlonglong>(wParam)),
                                  Q_ARG(qlonglong, static_cast<qlonglong>(lParam)));
        return 0;
    }

signals:
    void OnPopupShown(bool shown);
    void onPlaynStop(int state);
    void OnSuspend();
    void onSettingChanged(int kind);
    void updateFileNum(int count);

public slots:
    void Relay(int message, qlonglong wParam, qlonglong lParam)
    {
        if (message == 1564 && wParam == static_cast<qlonglong>(kPlayState))
            emit onPlaynStop(static_cast<int>(lParam));
        else if (message == 1561)
            emit updateFileNum(static_cast<int>(wParam));
        else if (message == 1560 && wParam == 0)
            ++notAvailable;
    }
    void OnMediaPlayVideoBackClicked() { calls.emplace_back("OnMediaPlayVideoBackClicked"); }
    void OnAttachtoProc(int kind, QString& path)
    {
        calls.push_back("OnAttachtoProc " + std::to_string(kind) + " " + path.toStdString());
    }
    void OnMediaViewOnMap() { calls.emplace_back("OnMediaViewOnMap"); }
    void OnMediaDetailsClicked(int from) { calls.push_back("OnMediaDetailsClicked " + std::to_string(from)); }
    void OnMediaVideoSettings() { calls.emplace_back("OnMediaVideoSettings"); }
    void OnMediaListViewOnMap() { calls.emplace_back("OnMediaListViewOnMap"); }
    void OnMediaDeleteAll(int kind) { calls.push_back("OnMediaDeleteAll " + std::to_string(kind)); }
    void OnMediaVideoThumbSettings() { calls.emplace_back("OnMediaVideoThumbSettings"); }
    void OnMediaVideoThumbBackClicked() { calls.emplace_back("OnMediaVideoThumbBackClicked"); }
    void CloseMediaMainMenu() { calls.emplace_back("CloseMediaMainMenu"); }
    void OnSelected(QStringList& files, int kind)
    {
        selections.push_back(files);
        calls.push_back("selected kind " + std::to_string(kind));
    }
};

class MediaVideoScreensTest
    : public cvnCommonScreensTesting::BoxAnswersTest<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(0);
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        cvnUICoreTesting::InstallPlainBackground();
        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(Host("App"), &store_));
        runtime_ = cvnHost::WindowRuntimeFolder();
        ASSERT_FALSE(runtime_.empty());
        mediaTesting::InstallFakeMediaPrograms(Host("HDD/APP/Media"));
        MediaPlayVideoScreen::SetMediaPointRemover(
            [this](const QString& path) { removedPoints_.push_back(path.toStdString()); });
        flow_ = new FlowDouble(frame_);
        flow_->show();
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& screen : screens_)
            delete screen.data();
        apps_.reset();
        delete flow_.data();
        RunEvents();
        MediaPlayVideoScreen::SetMediaPointRemover({});
        CMediaAppClient::SetTimeouts(CMediaAppClient::kRequestTimeoutMs, CMediaAppClient::kProgramWindowWaitMs);
        CMediaAppClient::SetCallbacks(nullptr, nullptr, nullptr);
        SetMediaFolderSource({});
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
        cvnUICoreTesting::RemovePlainBackground();
        providertest::BusManager().Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        MainFramePopupTest::TearDown();
        ProductConfig::ResetForTest();
    }

    // The flow's manager, hearing the programs' events.
    CMediaAppsManager* Apps()
    {
        if (!apps_) {
            apps_ = std::make_unique<CMediaAppsManager>();
            apps_->SetListener(&FlowDouble::OnEvent, nullptr, flow_.data());
        }
        return apps_.get();
    }
    // Ends the programs and forgets what they logged, for the next case.
    void EndPrograms()
    {
        for (const QPointer<QWidget>& screen : screens_)
            delete screen.data();
        screens_.clear();
        apps_.reset();
        RunEvents();
        for (const char* log : {"fake/MediaApp_Player.log", "fake/MediaPhotos.log"})
            std::filesystem::remove(Host(log));
        flow_->calls.clear();
        flow_->selections.clear();
        asked_.clear();
        removedPoints_.clear();
    }

    void Script(const std::u16string& window, const std::string& text) const
    {
        WriteHost("fake/" + cvnHost::ToUtf8(window) + ".script", text);
    }
    size_t Count(const std::u16string& window, const std::string& line) const
    {
        return mediaTesting::CountLogLines(Host("fake/" + cvnHost::ToUtf8(window) + ".log"), line);
    }
    // Waits for the line while the interface thread goes on handling events.
    bool AwaitLine(const std::u16string& window, const std::string& line, size_t times = 1) const
    {
        return QTest::qWaitFor([&] { return Count(window, line) >= times; }, 20000);
    }
    // The fake takes an action now, as if on its own.
    static bool Act(const std::u16string& window, const std::string& action)
    {
        return mediaTesting::ActNow(cvnHost::FindWindow(window), action);
    }

    template <typename Screen>
    Screen* Show(Screen* screen)
    {
        return mediaTesting::ShowScreen(screens_, screen);
    }
    MediaPlayVideoScreen* OpenPlayer(bool oneShot = false)
    {
        return Show(new MediaPlayVideoScreen(flow_, flow_, Apps(), oneShot));
    }
    MediaVideoThumbScreen* OpenThumbs(CMediaAppsManager* apps)
    {
        auto* screen = Show(new MediaVideoThumbScreen(flow_, flow_, apps));
        QObject::connect(screen, SIGNAL(onMediaSelected(QStringList&, int)), flow_, SLOT(OnSelected(QStringList&, int)));
        return screen;
    }

    static void Tap(QWidget* root, const char* name) { mediaTesting::TapButton(root, name); }
    static bool Shown(QWidget* root, const char* name) { return mediaTesting::IsShown(root, name); }
    static std::string Page(QWidget* root)
    {
        auto* widget = root->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        if (widget == nullptr || widget->currentWidget() == nullptr)
            return "none";
        return widget->currentWidget()->objectName().toStdString();
    }
    // Which picture the centre button shows: "pause" while playing, else "play".
    static std::string CentreButton(QWidget* screen)
    {
        auto* button = screen->findChild<CvnPushButton*>(QStringLiteral("btnCenter"));
        if (button == nullptr)
            return "none";
        const QImage shown = button->normal().toImage();
        if (shown == QPixmap(QStringLiteral(":/Buttons/b_media_voicepause.mif")).toImage() &&
            button->pressed().toImage() == QPixmap(QStringLiteral(":/Buttons/b_media_voicepause_h.mif")).toImage())
            return "pause";
        if (shown == QPixmap(QStringLiteral(":/Buttons/b_media_voiceplay.mif")).toImage() &&
            button->pressed().toImage() == QPixmap(QStringLiteral(":/Buttons/b_media_voiceplay_h.mif")).toImage())
            return "play";
        return "other";
    }
    static bool AwaitButton(QWidget* screen, const std::string& picture)
    {
        return QTest::qWaitFor([&] { return CentreButton(screen) == picture; }, 20000);
    }

    std::vector<MenuEntry> MenuEntries(QObject* screen) const { return mediaTesting::MenuEntries(flow_, screen); }
    static void Choose(const char* text)
    {
        ASSERT_NO_FATAL_FAILURE(mediaTesting::TapMenuRow(text));
        RunEvents();
    }
    static void CloseMenu()
    {
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        menu->OnCloseClicked();
        RunEvents();
    }

    std::vector<std::string> AskedTexts() const { return mediaTesting::AskedTexts(asked_); }

    // A video file on the device, and its device path.
    QString Video(const std::string& name)
    {
        WriteHost("HDD/Video/" + name, "not really a video");
        return QStringLiteral("\\HDD\\Video\\") + QString::fromStdString(name);
    }

    // The player answers a play with 0 and reports playing; pause and resume report their state.
    static constexpr const char* kPlayingPlayer =
        "answer 74 1554 0\n"
        "on 74 1554 post 1564 16777216 1\n"
        "on 273 1555 post 1564 16777216 2\n"
        "on 273 1554 post 1564 16777216 1\n";

    cvnSavedSettingsComponent* store_ = nullptr;
    QPointer<FlowDouble> flow_;
    std::vector<QPointer<QWidget>> screens_;
    std::unique_ptr<CMediaAppsManager> apps_;
    std::vector<std::string> removedPoints_;
    std::string runtime_;
};

constexpr char16_t kPlayer[] = u"MediaApp_Player";
constexpr char16_t kPhotos[] = u"MediaPhotos";

// ---- The player.

// The centre button follows the state the player reports, and taps pause, resume and, once the
// video ended, play it again.
TEST_F(MediaVideoScreensTest, ThePlayButtonFollowsTheReportedStateAndPausesResumesAndReplays)
{
    Script(kPlayer, kPlayingPlayer);
    MediaPlayVideoScreen* screen = OpenPlayer();
    EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::Player), 1);
    EXPECT_EQ(CentreButton(screen), "play");
    // The player's window goes over the video area.
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 1829 " + std::to_string(22 << 16) + " " + std::to_string((356 << 16) | 240)));

    const QString path = Video("walk_T42.mp4");
    screen->PlayVideoFile(path, false);
    EXPECT_EQ(screen->GetCurrentFile(), path);
    ASSERT_TRUE(AwaitLine(kPlayer, CopyLine(1554, path.toStdString())));
    ASSERT_TRUE(AwaitButton(screen, "pause"));
    EXPECT_EQ(screen->PlayState(), MediaPlayVideoScreen::kStatePlaying);
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1837 0"));
    SaveScreen(*screen, QStringLiteral("MediaPlayVideoScreen_playing"));

    Tap(screen, "btnCenter");
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1555 0"));
    ASSERT_TRUE(AwaitButton(screen, "play"));
    EXPECT_EQ(screen->PlayState(), MediaPlayVideoScreen::kStatePaused);
    SaveScreen(*screen, QStringLiteral("MediaPlayVideoScreen_paused"));

    Tap(screen, "btnCenter");
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1554 0"));
    ASSERT_TRUE(AwaitButton(screen, "pause"));

    // Ended: the next tap plays the file from its start.
    ASSERT_TRUE(Act(kPlayer, "post 1564 16777216 3"));
    ASSERT_TRUE(AwaitButton(screen, "play"));
    EXPECT_EQ(screen->PlayState(), MediaPlayVideoScreen::kStateStopped);
    Tap(screen, "btnCenter");
    EXPECT_TRUE(AwaitLine(kPlayer, CopyLine(1554, path.toStdString()), 2));
    EXPECT_TRUE(AwaitButton(screen, "pause"));
    EXPECT_TRUE(asked_.empty());
}

// Back and a suspend relayed by the flow leave the screen; without the resume flag the video
// stops, with it it is only paused, and opening it again with the flag while it plays does not
// restart it. The shell's suspend pauses a playing video in both.
TEST_F(MediaVideoScreensTest, LeavingStopsOrOnlyPausesByTheResumeFlag)
{
    const struct {
        bool resume;
        size_t stops;   // once the flow's suspend has left the screen
        size_t pauses;  // the shell's suspend, and the leaving with the flag
    } cases[] = {{false, 1, 1}, {true, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resume ? "resume" : "no resume");
        // Playing once started and whenever asked; a pause is not reported, so the leaving
        // below still sees a playing video.
        Script(kPlayer, "answer 74 1554 0\non 74 1554 post 1564 16777216 1\nanswer 273 1826 1\n");
        // Another owner's use of the player outlives the screen's.
        ASSERT_TRUE(Apps()->AcquirePlayer(1, 0, kVideoArea));
        MediaPlayVideoScreen* screen = OpenPlayer();
        EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::Player), 2);
        const QString path = Video("lake.mp4");
        screen->PlayVideoFile(path, false);
        ASSERT_TRUE(AwaitButton(screen, "pause"));
        if (c.resume) {
            screen->PlayVideoFile(path, true);
            RunEvents();
            EXPECT_EQ(Count(kPlayer, CopyLine(1554, path.toStdString())), 1u);
            EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1826 0"));
        }

        emit ShellManager::singleton_t::Instance()->SigPrepareForSuspend();
        EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1555 0"));
        emit flow_->OnSuspend();
        EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnMediaPlayVideoBackClicked"}));
        EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1837 2"));
        EXPECT_EQ(Count(kPlayer, "msg 273 1556 0"), c.stops);
        EXPECT_EQ(Count(kPlayer, "msg 273 1555 0"), c.pauses);

        // One release for the screen's one use, however its layout goes.
        screen->UnloadLayout();
        delete screen;
        EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::Player), 1);
        EXPECT_EQ(Count(kPlayer, "close"), 0u);
        Apps()->ReleasePlayer();
        EndPrograms();
    }
}

// Deleting asks first; without the picture browser the screen deletes the file and its media
// point itself, with it the browser deletes its current file and steps on, but only when that
// is this video: one opened from elsewhere is deleted by the screen, and the browser's own
// stays. A file that stays is reported and the screen stays on it.
TEST_F(MediaVideoScreensTest, DeletingRemovesTheFileAndItsPointOrSaysItCouldNot)
{
    const struct {
        const char* name;
        bool photos;
        const char* photosShows;  // the browser's current file, as it answers
        bool photosDeletes;
        bool held;
        bool deleted;
        bool byPhotos;
    } cases[] = {
        {"by the screen", false, "", false, false, true, false},
        {"held open", false, "", false, true, false, false},
        {"by the picture browser", true, "\\HDD\\Video\\walk.mp4", true, false, true, true},
        {"by the browser, named without the leading separator", true, "hdd\\video\\WALK.mp4", true, false, true,
         true},
        {"the picture browser could not", true, "\\HDD\\Video\\walk.mp4", false, false, false, true},
        {"the picture browser shows another video", true, "\\HDD\\Video\\other.mp4", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Video("walk.mp4");
        Video("other.mp4");
        Script(kPlayer, kPlayingPlayer);
        // The browser deletes whatever is its current file.
        Script(kPhotos, std::string("on 1537 * copy 1537 ") + c.photosShows + "\n" +
                            (c.photosDeletes ? std::string("on 1529 * delete ") + c.photosShows + "\nanswer 1529 * 1\n"
                                             : std::string()));
        if (c.photos) {
            ASSERT_TRUE(Apps()->AcquirePhotos(true, 1, kVideoArea));
        }
        MediaPlayVideoScreen* screen = OpenPlayer();
        screen->PlayVideoFile(path, false);
        ASSERT_TRUE(AwaitButton(screen, "pause"));
        {
            cvnHost::Ref<cvnHost::File> holder;
            if (c.held) {
                holder = cvnHost::OpenFile(path.toStdU16String(), cvnHost::kAccessRead,
                                           cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
                ASSERT_TRUE(holder);
            }
            AnswerBoxes({"btnYes", "btnCancel"});
            Tap(screen, "btnContextMenu");
            Choose("Delete");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !flow_->calls.empty() || asked_.size() == 2; }, 20000));
        }
        EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1556 0"));
        EXPECT_EQ(std::filesystem::exists(Host("HDD/Video/walk.mp4")), !c.deleted);
        EXPECT_TRUE(std::filesystem::exists(Host("HDD/Video/other.mp4")));
        if (c.deleted) {
            EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: Are you sure?"}));
            EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnMediaPlayVideoBackClicked"}));
            EXPECT_TRUE(screen->GetCurrentFile().isEmpty());
        } else {
            EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: Are you sure?",
                                                              "Failed: Sorry, cannot delete this media file!"}));
            EXPECT_TRUE(flow_->calls.empty());
            EXPECT_EQ(screen->GetCurrentFile(), path);
        }
        // The browser removes the point of a file it deleted; the screen only of its own.
        const bool screenRemoved = c.deleted && !c.byPhotos;
        EXPECT_EQ(removedPoints_, screenRemoved ? std::vector<std::string>{path.toStdString()}
                                                : std::vector<std::string>{});
        if (c.photos) {
            EXPECT_EQ(Count(kPhotos, "msg 1529 0 0"), c.byPhotos ? 1u : 0u);
            if (c.deleted && c.byPhotos) {
                EXPECT_TRUE(AwaitLine(kPhotos, "msg 1533 0 0"));
            } else {
                EXPECT_EQ(Count(kPhotos, "msg 1533 0 0"), 0u);
            }
            Apps()->ReleasePhotos();
        }
        EndPrograms();
    }
}

// With nothing shown there is nothing to delete: the browser is not asked to delete its own.
TEST_F(MediaVideoScreensTest, DeletingWithNothingShownLeavesTheBrowsersFile)
{
    Video("other.mp4");
    Script(kPhotos, "on 1537 * copy 1537 \\HDD\\Video\\other.mp4\non 1529 * delete \\HDD\\Video\\other.mp4\n");
    ASSERT_TRUE(Apps()->AcquirePhotos(true, 1, kVideoArea));
    MediaPlayVideoScreen* screen = OpenPlayer();
    AnswerBoxes({"btnYes"});
    Tap(screen, "btnContextMenu");
    Choose("Delete");
    RunEvents();
    EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: Are you sure?"}));
    EXPECT_TRUE(std::filesystem::exists(Host("HDD/Video/other.mp4")));
    EXPECT_EQ(Count(kPhotos, "msg 1529 0 0"), 0u);
    EXPECT_TRUE(removedPoints_.empty());
    EXPECT_TRUE(flow_->calls.empty());
    Apps()->ReleasePhotos();
}

// A missing file is only warned about; a file the player cannot play is offered for deletion,
// and No goes back to the flow with the file kept.
TEST_F(MediaVideoScreensTest, AMissingFileWarnsAndAnUnplayableOneIsOfferedForDeletion)
{
    Script(kPlayer, "answer 74 1554 1\n");
    MediaPlayVideoScreen* screen = OpenPlayer();
    AnswerBoxes({"btnCancel"});
    screen->PlayVideoFile(QStringLiteral("\\HDD\\Video\\gone.mp4"), false);
    EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Warning: This Video file is not available!"}));
    EXPECT_TRUE(screen->GetCurrentFile().isEmpty());
    EXPECT_EQ(Count(kPlayer, CopyLine(1554, "\\HDD\\Video\\gone.mp4")), 0u);

    const struct {
        const char* answer;
        bool deleted;
    } cases[] = {{"btnNo", false}, {"btnYes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        asked_.clear();
        flow_->calls.clear();
        const QString path = Video("broken_T5.mp4");
        AnswerBoxes({c.answer});
        screen->PlayVideoFile(path, false);
        RunEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !flow_->calls.empty(); }, 20000));
        const std::string question = "Sorry, cannot load or play " + MediaNameOfPath(path).toStdString() +
                                     "! Delete it now?";
        EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: " + question}));
        EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnMediaPlayVideoBackClicked"}));
        EXPECT_EQ(std::filesystem::exists(Host("HDD/Video/broken_T5.mp4")), !c.deleted);
    }
}

// The menu: attaching only outside one-shot use, the details and settings at the flow.
TEST_F(MediaVideoScreensTest, TheMenuOffersAttachingOnlyOutsideOneShotUse)
{
    const std::vector<MenuEntry> full = {
        {"View on Map", "flow", "1OnMediaViewOnMap()", 0},
        {"Attach to Waypoint", "screen", "1OnAttachto(int)", 1},
        {"Attach to Geocache", "screen", "1OnAttachto(int)", 2},
        {"Attach to Track", "screen", "1OnAttachto(int)", 3},
        {"Attach to Route", "screen", "1OnAttachto(int)", 4},
        {"View Details...", "flow", "1OnMediaDetailsClicked(int)", 1},
        {"Delete", "screen", "1OnDelete()", 0},
        {"Settings", "flow", "1OnMediaVideoSettings()", 0},
    };
    const std::vector<MenuEntry> oneShot = {full[0], full[5], full[6], full[7]};
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "one shot" : "full");
        MediaPlayVideoScreen* screen = OpenPlayer(single);
        Tap(screen, "btnContextMenu");
        EXPECT_EQ(MenuEntries(screen), single ? oneShot : full);
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->rowCountHint, single ? 5 : 8);
        if (!single)
            SaveScreen(*host_, QStringLiteral("MediaPlayVideoScreen_menu"));
        CloseMenu();
        EndPrograms();
    }

    Script(kPlayer, kPlayingPlayer);
    MediaPlayVideoScreen* screen = OpenPlayer();
    const QString path = Video("river.mp4");
    screen->PlayVideoFile(path, false);
    Tap(screen, "btnContextMenu");
    Choose("Attach to Track");
    Tap(screen, "btnContextMenu");
    Choose("View Details...");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnAttachtoProc 3 " + path.toStdString(),
                                                       "OnMediaDetailsClicked 1"}));
}

// Under a pop-up the player's window goes and a still of the video area stands in for it;
// when the pop-up goes the window comes back over black, not over the old frame.
TEST_F(MediaVideoScreensTest, APopupHidesThePlayerBehindAStillThatTurnsBlackAfterwards)
{
    MediaPlayVideoScreen* screen = OpenPlayer();
    EXPECT_TRUE(screen->GetGrabImage().isNull());
    emit flow_->OnPopupShown(true);
    const QPixmap still = screen->GetGrabImage();
    EXPECT_EQ(still.size(), QSize(240, 334));
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1837 2"));
    const size_t shown = Count(kPlayer, "msg 273 1837 0");
    emit flow_->OnPopupShown(false);
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1837 0", shown + 1));
    const QImage after = screen->GetGrabImage().toImage();
    ASSERT_EQ(after.size(), QSize(240, 334));
    EXPECT_EQ(after.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(after.pixelColor(239, 333), QColor(Qt::black));
}

// ---- The thumbnails.

// The scroll buttons follow the number of videos the picture browser reports, and scroll it.
TEST_F(MediaVideoScreensTest, ScrollButtonsShowAboveFifteenVideosAndScrollTheBrowser)
{
    ASSERT_TRUE(Apps()->AcquirePhotos(true, 1, kVideoArea));
    MediaVideoThumbScreen* screen = OpenThumbs(Apps());
    EXPECT_EQ(Page(screen), "pageMenu");
    EXPECT_FALSE(Shown(screen, "btnUp"));
    EXPECT_FALSE(Shown(screen, "btnDown"));
    const std::pair<int, bool> counts[] = {{15, false}, {16, true}, {40, true}, {15, false}, {16, true}};
    for (const auto& [count, shown] : counts) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(Act(kPhotos, "post 1561 " + std::to_string(count) + " 0"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(screen, "btnUp") == shown; }, 20000));
        EXPECT_EQ(Shown(screen, "btnDown"), shown);
    }
    SaveScreen(*screen, QStringLiteral("MediaVideoThumbScreen_scroll"));
    Tap(screen, "btnDown");
    EXPECT_TRUE(AwaitLine(kPhotos, "msg 1557 1 0"));
    Tap(screen, "btnUp");
    EXPECT_TRUE(AwaitLine(kPhotos, "msg 1557 0 0"));

    // Only the video settings concern the browser.
    emit flow_->onSettingChanged(0);
    emit flow_->onSettingChanged(1);
    EXPECT_TRUE(AwaitLine(kPhotos, "msg 1535 0 0"));
    EXPECT_EQ(Count(kPhotos, "msg 1535 0 0"), 1u);

    Tap(screen, "btnBack");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnMediaVideoThumbBackClicked"}));
}

// Picking videos for another area: only videos are offered, and the confirmed ones go back as
// kind 4; without an answer, or without the browser, the picking stays.
TEST_F(MediaVideoScreensTest, ConfirmingHandsOnThePickedVideosOrSaysTheListCouldNotBeHad)
{
    const struct {
        const char* name;
        bool browser;
        bool answers;
        QStringList expected;
    } cases[] = {
        {"two", true, true, {QStringLiteral("\\HDD\\Video\\a.mp4"), QStringLiteral("\\SDMMC\\Video\\b.avi")}},
        {"no answer", true, false, {}},
        {"no browser", false, false, {}},
        // Its window gone: the request is refused as a bad argument, which is no selection.
        {"browser not running", true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string wide = u";\\HDD\\Video\\a.mp4;;\\SDMMC\\Video\\b.avi;";
        wide.push_back(u'\0');
        Script(kPhotos, c.answers ? "on 1554 * bytes 1554 " +
                                        HexBytes(wide.data(), wide.size() * sizeof(char16_t)) + "\n"
                                  : "");
        CMediaAppClient::SetTimeouts(c.answers ? 20000 : 200, 20000);
        const bool running = c.browser && std::string(c.name) != "browser not running";
        CMediaAppsManager* apps = c.browser ? Apps() : nullptr;
        if (running) {
            ASSERT_TRUE(apps->AcquirePhotos(true, 1, kVideoArea));
        }
        MediaVideoThumbScreen* screen = OpenThumbs(apps);
        QStringList offered = {QStringLiteral("\\HDD\\Video\\a.mp4"), QStringLiteral("\\HDD\\Images\\tree.jpg"),
                               QStringLiteral("\\HDD\\Audio\\memo.amr"), QStringLiteral("\\SDMMC\\Video\\b.avi")};
        screen->onEnterSelectMode(offered);
        EXPECT_TRUE(screen->InSelectMode());
        EXPECT_EQ(Page(screen), "pageConfirm");
        if (running) {
            EXPECT_TRUE(AwaitLine(kPhotos, CopyLine(1565, "\\HDD\\Video\\a.mp4;\\SDMMC\\Video\\b.avi")));
        }
        if (c.answers)
            SaveScreen(*screen, QStringLiteral("MediaVideoThumbScreen_select"));
        if (!c.answers)
            AnswerBoxes({"btnCancel"});
        Tap(screen, "btnConfirm");
        if (c.answers) {
            ASSERT_EQ(flow_->selections.size(), 1u);
            EXPECT_EQ(flow_->selections.front(), c.expected);
            EXPECT_EQ(flow_->calls, (std::vector<std::string>{"selected kind 4", "CloseMediaMainMenu",
                                                               "OnMediaVideoThumbBackClicked"}));
            EXPECT_TRUE(asked_.empty());
        } else {
            EXPECT_TRUE(flow_->selections.empty());
            EXPECT_TRUE(flow_->calls.empty());
            EXPECT_EQ(AskedTexts(),
                      (std::vector<std::string>{"Message: Sorry, cannot get file list. Please try again!"}));
            EXPECT_TRUE(screen->InSelectMode());
        }
        if (running)
            apps->ReleasePhotos();
        EndPrograms();
    }
}

// The thumbnails' menu, and a pop-up hiding the browser behind a still of it.
TEST_F(MediaVideoScreensTest, TheThumbnailMenuAndAPopupOverTheBrowser)
{
    ASSERT_TRUE(Apps()->AcquirePhotos(true, 1, kVideoArea));
    MediaVideoThumbScreen* screen = OpenThumbs(Apps());
    Tap(screen, "btnContextMenu");
    EXPECT_EQ(MenuEntries(screen), (std::vector<MenuEntry>{
                                       {"View on Map", "flow", "1OnMediaListViewOnMap()", 0},
                                       {"Delete All", "flow", "1OnMediaDeleteAll(int)", 1},
                                       {"Settings", "flow", "1OnMediaVideoThumbSettings()", 0},
                                   }));
    Choose("Delete All");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnMediaDeleteAll 1"}));

    EXPECT_TRUE(screen->GrabbedImage().isNull());
    emit flow_->OnPopupShown(true);
    EXPECT_EQ(screen->GrabbedImage().size(), QSize(240, 334));
    EXPECT_TRUE(AwaitLine(kPhotos, "msg 1532 6 0"));
    const size_t shown = Count(kPhotos, "msg 1532 5 0");
    emit flow_->OnPopupShown(false);
    EXPECT_TRUE(AwaitLine(kPhotos, "msg 1532 5 0", shown + 1));
    Apps()->ReleasePhotos();
}

// ---- The stand-in media player.

// The real player program in place of the fake: it refuses the recorder, and a file it cannot
// open or find comes back as the event "the file is not available", once for each file, with
// the play state back at stopped.
TEST_F(MediaVideoScreensTest, TheStandInPlayerReportsAFileItCannotFind)
{
    const std::filesystem::path program = Host("HDD/APP/Media/MediaPlayer.exe");
    std::filesystem::remove(program);
    std::filesystem::copy_file(STANDIN_MEDIA_PLAYER, program);
    // The recorder is refused: the program ends before its window opens, so the start fails
    // and no use is counted.
    EXPECT_FALSE(Apps()->AcquirePlayer(2, 0, kVideoArea));
    EXPECT_EQ(CMediaAppsManager::UseCount(CMediaAppsManager::Program::Player), 0);
    EXPECT_FALSE(CMediaAppsManager::Player()->IsRunning());

    MediaPlayVideoScreen* screen = OpenPlayer();
    ASSERT_TRUE(CMediaAppsManager::Player()->IsRunning());
    // There when the screen looks, gone when the player does (a card taken out between).
    const QString path = Video("card.mp4");
    std::filesystem::remove(Host("HDD/Video/card.mp4"));
    std::ofstream(Host("HDD/Video/card.mp4")) << "";
    screen->PlayVideoFile(path, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow_->notAvailable >= 1; }, 30000));
    // Nothing plays after the failure: the button offers to play again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->PlayState() == MediaPlayVideoScreen::kStateStopped; }, 30000));
    EXPECT_EQ(CentreButton(screen), "play");

    std::filesystem::remove(Host("HDD/Video/card.mp4"));
    const int before = flow_->notAvailable;
    Tap(screen, "btnCenter");
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow_->notAvailable > before; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->PlayState() == MediaPlayVideoScreen::kStateStopped; }, 30000));
    EXPECT_EQ(CentreButton(screen), "play");
    // Its answers: nothing plays, and a file it cannot find has no length.
    EXPECT_EQ(CMediaAppsManager::Player()->GetState(), 0);
    EXPECT_EQ(CMediaAppsManager::Player()->GetDuration(path), -1);
    // One report for each file the player could not open.
    RunEvents();
    EXPECT_EQ(flow_->notAvailable, 2);
    EXPECT_TRUE(asked_.empty());
}

}  // namespace

#include "MediaVideoScreensTest.moc"
