// The apps manager against the fake program: owners and their events, use counts, the four
// Acquire/Release pairs, and the player started for the common screens.
#include "CMediaAppsManager.h"
#include "testing/cvnHostThreadState.h"
#include "MediaProgramsFixture.h"
#include "ScreenLinks.h"
#include "cvnHost.h"
#include "cvnHostPrograms.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using cvnHost::FindWindow;
using mediaTesting::Heard;
using Program = CMediaAppsManager::Program;

const MediaAppRect kRect {0, 22, 240, 356};

class MediaAppsManagerTest : public mediaTesting::MediaProgramsTest {};

TEST_F(MediaAppsManagerTest, EveryOwnerHearsEveryEventAndTheClientsLiveUntilTheLastOwnerGoes)
{
    auto first = std::make_unique<CMediaAppsManager>();
    auto second = std::make_unique<CMediaAppsManager>();
    Heard heardFirst;
    Heard heardSecond;
    first->SetListener(Heard::OnEvent, Heard::OnCopy, &heardFirst);
    second->SetListener(Heard::OnEvent, Heard::OnCopy, &heardSecond);
    EXPECT_EQ(CMediaAppsManager::ListenerCount(), 2);
    CPhotosClient* photos = CMediaAppsManager::Photos();
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->ProgramPath(), QStringLiteral("\\HDD\\APP\\Media\\Photos.exe"));
    ASSERT_TRUE(first->AcquirePhotos(false, 1, kRect));

    ASSERT_TRUE(Act(photos->Window(), "post 1561 3 0"));
    ASSERT_TRUE(Act(photos->Window(), "copy 2045 \\HDD\\Media\\Images\\a.jpg"));
    EXPECT_TRUE(heardFirst.AwaitEvent(1561, 3));
    EXPECT_TRUE(heardSecond.AwaitEvent(1561, 3));
    EXPECT_TRUE(heardFirst.HasCopy(2045, u"\\HDD\\Media\\Images\\a.jpg"));
    EXPECT_TRUE(heardSecond.HasCopy(2045, u"\\HDD\\Media\\Images\\a.jpg"));

    // The first owner goes: the second still hears, the program still runs.
    first.reset();
    EXPECT_EQ(CMediaAppsManager::ListenerCount(), 1);
    EXPECT_EQ(CMediaAppsManager::Photos(), photos);
    EXPECT_TRUE(photos->IsRunning());
    ASSERT_TRUE(Act(photos->Window(), "post 1561 4 0"));
    EXPECT_TRUE(heardSecond.AwaitEvent(1561, 4));
    EXPECT_FALSE(heardFirst.HasEvent(1561, 4));

    // The last owner goes: the clients close their programs.
    second.reset();
    EXPECT_EQ(CMediaAppsManager::Photos(), nullptr);
    EXPECT_EQ(CMediaAppsManager::Player(), nullptr);
    EXPECT_TRUE(AwaitLine(kPhotos, "close"));
    EXPECT_EQ(CMediaAppClient::ClientWindow(), 0u);
    EXPECT_EQ(CMediaAppsManager::UseCount(Program::Photos), 0);
}

TEST_F(MediaAppsManagerTest, TenOwnersAtMostAndAFreedSlotIsTakenAgain)
{
    std::vector<std::unique_ptr<CMediaAppsManager>> owners;
    for (int i = 0; i < CMediaAppsManager::kMaxListeners + 1; ++i)
        owners.push_back(std::make_unique<CMediaAppsManager>());
    EXPECT_EQ(CMediaAppsManager::ListenerCount(), CMediaAppsManager::kMaxListeners);
    owners[3].reset();
    owners.push_back(std::make_unique<CMediaAppsManager>());
    EXPECT_EQ(CMediaAppsManager::ListenerCount(), CMediaAppsManager::kMaxListeners);
    owners.clear();
    EXPECT_EQ(CMediaAppsManager::ListenerCount(), 0);
    EXPECT_EQ(CMediaAppsManager::Photos(), nullptr);
}

// An owner leaving on another thread while an event is being handed out waits for that
// dispatch; once it has left, its callbacks are never called (its owner is freed then, so a
// late call would touch freed memory).
TEST_F(MediaAppsManagerTest, AnOwnerLeavingWaitsForARunningDispatchAndIsNeverCalledAfterwards)
{
    struct Blocking {
        std::mutex mutex;
        std::condition_variable changed;
        bool inside = false;
        bool release = false;
        static int32_t OnEvent(uint32_t message, cvnHost::WParam, cvnHost::LParam, void* user)
        {
            auto* self = static_cast<Blocking*>(user);
            if (message != kMarkerEvent)
                return 0;
            std::unique_lock lock(self->mutex);
            self->inside = true;
            self->changed.notify_all();
            self->changed.wait_for(lock, std::chrono::seconds(20), [self] { return self->release; });
            return 0;
        }
    };
    Blocking blocking;
    CMediaAppsManager stays;
    stays.SetListener(Blocking::OnEvent, nullptr, &blocking);
    auto leaving = std::make_unique<CMediaAppsManager>();
    auto leavingHeard = std::make_unique<Heard>();
    leaving->SetListener(Heard::OnEvent, Heard::OnCopy, leavingHeard.get());
    ASSERT_TRUE(stays.AcquirePlayer(1, 0, kRect));
    const cvnHost::WindowHandle player = CMediaAppsManager::Player()->Window();

    ASSERT_TRUE(Act(player, "post " + std::to_string(kMarkerEvent) + " 0 0"));
    {
        std::unique_lock lock(blocking.mutex);
        ASSERT_TRUE(blocking.changed.wait_for(lock, std::chrono::seconds(20), [&] { return blocking.inside; }));
    }
    std::atomic<bool> left {false};
    std::atomic<pid_t> leaverId {0};
    std::thread leaver([&] {
        leaverId = cvnHostTesting::CurrentThreadId();
        leaving.reset();
        left = true;
    });
    while (leaverId.load() == 0)
        std::this_thread::yield();
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(leaverId.load()));
    EXPECT_FALSE(left.load());  // still inside the dispatch
    {
        std::lock_guard lock(blocking.mutex);
        blocking.release = true;
    }
    blocking.changed.notify_all();
    leaver.join();
    EXPECT_TRUE(left.load());
    leavingHeard.reset();

    // A flood of events after the owner left reaches only the one that stays.
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(Act(player, "post 1561 " + std::to_string(i) + " 0"));
    Heard stayHeard;
    stays.SetListener(Heard::OnEvent, nullptr, &stayHeard);
    ASSERT_TRUE(Act(player, "post 1561 51 0"));
    EXPECT_TRUE(stayHeard.AwaitEvent(1561, 51));
    stays.ReleasePlayer();
}

TEST_F(MediaAppsManagerTest, AProgramStaysOpenWhileAnyUseIsHeld)
{
    CMediaAppsManager manager;
    ASSERT_TRUE(manager.AcquirePhotos(true, 1, kRect));
    ASSERT_TRUE(manager.AcquirePhotos(true, 1, kRect));
    EXPECT_EQ(Starts(kPhotos), 1u);
    EXPECT_NE(Log(kPhotos)[0].find(" 4,1,0,22,240,356"), std::string::npos);
    EXPECT_EQ(CMediaAppsManager::UseCount(Program::Photos), 2);
    manager.ReleasePhotos();
    EXPECT_EQ(CMediaAppsManager::UseCount(Program::Photos), 1);
    EXPECT_TRUE(CMediaAppsManager::Photos()->IsRunning());
    manager.ReleasePhotos();
    EXPECT_EQ(CMediaAppsManager::UseCount(Program::Photos), 0);
    EXPECT_FALSE(CMediaAppsManager::Photos()->IsRunning());
    EXPECT_TRUE(AwaitLine(kPhotos, "close"));
    // More releases than uses leave the count at 0.
    manager.ReleasePhotos();
    EXPECT_EQ(CMediaAppsManager::UseCount(Program::Photos), 0);

    // A start that fails adds no use.
    std::filesystem::remove(Host("HDD/APP/Media/camera.exe"));
    EXPECT_FALSE(manager.AcquireCamera(true, kRect));
    EXPECT_EQ(CMediaAppsManager::UseCount(Program::Camera), 0);
}

// Each use of the player starts its kind and sets its mode (WM_COMMAND 1865 + mode; the
// full-screen use sends the video mode's 1865).
TEST_F(MediaAppsManagerTest, ThePlayersUsesStartTheirKindsAndModes)
{
    const struct {
        int use;
        int kind;
        const char* mode;  // null: none is sent
        bool video;
    } uses[] = {
        {0, 1, "msg 273 1865 0", true}, {1, 0, "msg 273 1866 0", false}, {2, 2, "msg 273 1867 0", false},
        {3, 7, "msg 273 1865 0", true}, {9, 1, nullptr, true},
    };
    CMediaAppsManager manager;
    size_t starts = 0;
    for (const auto& u : uses) {
        ASSERT_TRUE(manager.AcquirePlayer(u.use, 0, kRect)) << u.use;
        ++starts;
        const std::vector<std::string> log = Log(kPlayer);
        std::string start;
        for (const std::string& line : log)
            if (line.rfind("start ", 0) == 0)
                start = line;
        EXPECT_NE(start.find(' ' + std::to_string(u.kind) + ",0,0,22,240,356"), std::string::npos) << start;
        if (u.mode != nullptr) {
            EXPECT_TRUE(AwaitLine(kPlayer, u.mode, u.use == 3 ? 2 : 1)) << u.use;
        }
        EXPECT_EQ(CMediaAppsManager::Player()->VideoMode(), u.video) << u.use;
        manager.ReleasePlayer();
        EXPECT_TRUE(AwaitLine(kPlayer, "close", starts));
    }
    EXPECT_EQ(Starts(kPlayer), starts);
}

TEST_F(MediaAppsManagerTest, CameraAndPhotoPadAreSetUpAfterTheirStart)
{
    // The camera reads its folders at its start: they were written before.
    Script(kCamera, "registry Software\\Media\\Camera ImgDevice\n");
    CMediaAppsManager manager;
    ASSERT_TRUE(manager.AcquireCamera(false, {0, 0, 240, 400}));
    EXPECT_NE(Log(kCamera)[0].find(" 6,1,0,0,240,400"), std::string::npos);
    EXPECT_TRUE(AwaitLine(kCamera, "registry Software\\Media\\Camera ImgDevice \"\\HDD\\Media\\Images\""));
    EXPECT_TRUE(AwaitLine(kCamera, "msg 2040 1 0"));

    ASSERT_TRUE(manager.AcquirePhotoPad(3, 1, kRect));
    EXPECT_NE(Log(kPad)[0].find(" 8,1,0,22,240,356"), std::string::npos);
    EXPECT_TRUE(AwaitLine(kPad, "msg 2325 3 1"));
    EXPECT_TRUE(AwaitLine(kPad, "msg 2326 22 15728996"));
    manager.ReleasePhotoPad();
    manager.ReleaseCamera();
    EXPECT_TRUE(AwaitLine(kPad, "close"));
    EXPECT_TRUE(AwaitLine(kCamera, "close"));
}

TEST_F(MediaAppsManagerTest, TheBackgroundReloadsOnlyForAcquiredPhotosAndThePlayerTurnsByTheNameTag)
{
    CMediaAppsManager manager;
    manager.OnBackgroundChanged();  // nothing runs: nothing to tell
    ASSERT_TRUE(manager.AcquirePhotos(false, 1, kRect));
    manager.OnBackgroundChanged();
    EXPECT_TRUE(AwaitLine(kPhotos, "msg 1566 0 0"));

    ASSERT_TRUE(manager.AcquirePlayer(0, 1, kRect));
    const struct {
        const char* path;
        int angle;
    } tags[] = {{"\\HDD\\Media\\Video\\V_O0.mp4", 270}, {"\\HDD\\Media\\Video\\V_O1.mp4", 270},
                {"\\HDD\\Media\\Video\\V__O2[Home].mp4", 90}, {"\\HDD\\Media\\Video\\V_O3.mp4", 180},
                {"\\HDD\\Media\\Video\\V_O7.mp4", 0}, {"\\HDD\\Media\\Video\\V.mp4", 0}};
    for (const auto& t : tags)
        EXPECT_EQ(manager.SetPlayerRotation(QString::fromUtf8(t.path)), t.angle) << t.path;
    EXPECT_EQ(manager.SetPlayerRotation(QString()), -1);
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1824 270", 2));
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1824 90"));
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1824 180"));
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1824 0", 2));
    manager.ReleasePlayer();
    manager.ReleasePhotos();
}

// The common screens' entry: the player started from the application directory, the file
// handed over, and false whenever that did not happen.
TEST_F(MediaAppsManagerTest, PlayFileInMediaPlayerStartsThePlayerAndAnswersFalseOnFailure)
{
    const QString video = QStringLiteral("\\HDD\\APP\\DEMO.MP4");
    EXPECT_FALSE(PlayFileInMediaPlayer(video));  // not installed yet
    InstallMediaScreenLinks();
    EXPECT_FALSE(PlayFileInMediaPlayer(QString()));

    ASSERT_TRUE(PlayFileInMediaPlayer(video));
    EXPECT_NE(Log(kPlayer)[0].find(" 7,3,0,0,240,400"), std::string::npos);
    EXPECT_TRUE(AwaitLine(kPlayer, "msg 273 1865 0"));
    EXPECT_TRUE(AwaitLine(kPlayer, "copy 1554 36 1 \\HDD\\APP\\DEMO.MP4"));
    // While the player is open nothing more is started.
    EXPECT_FALSE(PlayFileInMediaPlayer(video));
    EXPECT_EQ(Starts(kPlayer), 1u);
    ASSERT_TRUE(Act(FindWindow(kPlayer), "exit"));
    ASSERT_TRUE(mediaTesting::Eventually([] { return FindWindow(kPlayer) == 0; }));

    // Without the player program nothing starts: false, not true.
    std::filesystem::remove(Host("HDD/APP/Media/MediaPlayer.exe"));
    EXPECT_FALSE(PlayFileInMediaPlayer(video));
    SetPlayFileInMediaPlayer(nullptr);
}

}  // namespace
