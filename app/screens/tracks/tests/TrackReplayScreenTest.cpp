// The replay screen over a stand-in map flow and a scripted replay manager, driven by taps:
// play and pause swapping their buttons and icons, the speed button's cycle, the speed menu of
// model kind 1 with its check marks, back and the end of the track. On the media model, over the
// fake photo pad and player: the media-point buttons, three pictures on the manual clock and the
// replay resumed, play during a memo, the player's events from its thread, videos by their
// orientation, the full-screen views and the way back, the memo hidden under pop-ups, a refused
// and a missing file, a destruction while the worker waits, the memo's progress texts. The
// worker thread alone: a file's end or a stop that comes before its wait is not lost.
#include "TrackReplayScreen.h"

#include "../../media/tests/MediaProgramsFixture.h"

#include "CPlayTrackProvider.h"
#include "ContextMenuItem.h"
#include "IMapExtraProvider.h"
#include "IMapViewProvider.h"
#include "CvnIcon.h"
#include "CvnListButton.h"
#include "CvnPopup.h"
#include "CvnTextBox.h"
#include "ManualUiClock.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "ShellManager.h"
#include "UIFlowMngr.h"
#include "UiClock.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"
#include "cvnPageSteps.h"
#include "testing/cvnHostThreadState.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace trackreplaytest {

// Signals of another thread, recorded in this one.
class QueuedCount {
public:
    template <class Sender, class... Args>
    QueuedCount(Sender* sender, void (Sender::*signal)(Args...))
    {
        QObject::connect(sender, signal, &context_, [this](Args...) { ++count; }, Qt::QueuedConnection);
    }
    int count = 0;

private:
    QObject context_;
};

// The replay manager: what the screen told it, and the media points the test sets.
class ScriptedReplay : public QObject, public IPlayTrackManager {
    Q_OBJECT
public:
    bool GetCurrentPosition(double&, double&) override { return false; }
    bool Start(const PlayTrackObject&, int) override { return true; }
    void SetSpeedFactor(double factor) override { speeds.push_back(factor); }
    void Pause() override { paused = true; }
    void Resume() override
    {
        paused = false;
        ++resumes;
    }
    bool NextMediaPoint() override
    {
        ++nextJumps;
        return true;
    }
    bool PrevMediaPoint() override
    {
        ++prevJumps;
        return true;
    }
    bool HasNextMediaPoint() override { return hasNext; }
    bool HasPrevMediaPoint() override { return hasPrev; }
    void ConnectPlayTrackMedia(QObject* receiver, const char* slot) override
    {
        connect(this, SIGNAL(SrartPlayTrackMediaSignal(QStringList&)), receiver, slot);
    }
    void ConnectEndOfTrack(QObject* receiver, const char* slot) override
    {
        connect(this, SIGNAL(EndOfTrackSignal()), receiver, slot);
    }

    void VideoWindowShown() override { videoWindow.push_back("shown"); }
    void VideoWindowHidden() override { videoWindow.push_back("hidden"); }

    void ReachMediaPoint(QStringList files) { emit SrartPlayTrackMediaSignal(files); }
    void EndTrack() { emit EndOfTrackSignal(); }

    std::vector<double> speeds;
    bool paused = false;
    int resumes = 0;
    int nextJumps = 0;
    int prevJumps = 0;
    bool hasNext = true;
    bool hasPrev = true;
    std::vector<std::string> videoWindow;

signals:
    void SrartPlayTrackMediaSignal(QStringList& files);
    void EndOfTrackSignal();
};

// The map flow as the screen uses it: the replay manager and MapCanceled().
class ReplayMapFlow : public QWidget {
    Q_OBJECT
public:
    explicit ReplayMapFlow(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }
    IPlayTrackManager* replay = nullptr;
    int cancels = 0;
    Q_INVOKABLE void QueryInterface(IPlayTrackManager** out) { *out = replay; }
    // No map view: the screen shows its layout only.
    Q_INVOKABLE void QueryInterface(IMapViewProvider** out) { *out = nullptr; }
    Q_INVOKABLE void QueryInterface(IMapExtraProvider** out) { *out = nullptr; }

signals:
    void MapCanceled();
    void MapClicked(QPoint point);
    void MapLongPress(QPoint point);

public slots:
    void OnPanScreenLongClick(QPoint) {}
};

// The media flow as the replay's full-screen views use it.
class FullScreenMediaFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit FullScreenMediaFlow(std::vector<std::string>* log) : m_log(log) {}
    void Start() override {}
    Q_INVOKABLE void PlayVideoFile(QString path, bool resume)
    {
        m_log->push_back("video " + path.toStdString() + (resume ? " resume" : ""));
    }
    Q_INVOKABLE void ShowPhotoPad(QString path) { m_log->push_back("picture " + path.toStdString()); }
    Q_INVOKABLE void PlayAudioFile(QString path) { m_log->push_back("memo " + path.toStdString()); }
    Q_INVOKABLE void CloseMediaMainMenu() { m_log->push_back("close menu"); }

private:
    std::vector<std::string>* m_log;
};

class TrackReplayScreenTest : public cvnScreensTesting::PageSteps<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override { SetUpKind(ProductConfig::kSelectedModelKind); }
    void SetUpKind(int kind)
    {
        ProductConfig::ResetForTest(kind);
        ProductConfig::GetModelKind();
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        SetUiClock(&clock_);
        flow_ = new ReplayMapFlow(frame_);
        flow_->replay = &replay_;
        QObject::connect(flow_, &ReplayMapFlow::MapCanceled, flow_, [this] { ++flow_->cancels; });
        flow_->show();
    }
    void TearDown() override
    {
        delete screen_.data();
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetUiClock(nullptr);
        MainFramePopupTest::TearDown();
        ProductConfig::ResetForTest();
    }
    PlayTrackScreen* Open()
    {
        screen_ = CreatePlayTrackScreen(flow_);
        screen_->setGeometry(0, 0, 240, 320);
        screen_->SetMessageCallForTest([this](const QString& text, const QString& title, unsigned flags, int ms) {
            warnings.push_back(text.toStdString() + "|" + title.toStdString() + "|" + std::to_string(flags) + "|" +
                               std::to_string(ms));
        });
        screen_->show();
        RunEvents();
        return screen_;
    }
    void Tap(const char* name)
    {
        QWidget* widget = screen_->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_TRUE(widget->isVisibleTo(screen_)) << name;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        RunEvents();
    }
    bool Shows(const char* name) const { return Visible(screen_, name); }
    void TapMenuItem(const QString& text)
    {
        ContextMenuItem* item = cvnUICoreTesting::MenuItem(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        auto* button = item->findChild<CvnListButton*>();
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        RunEvents();
    }
    // A file below the device root; its device path.
    QString MediaFile(const std::string& name)
    {
        WriteHost("SD_CARD/Media/" + name, "data");
        return QStringLiteral("\\SD_CARD\\Media\\") + QString::fromStdString(name);
    }
    template <class Condition>
    bool Until(Condition condition)
    {
        for (int i = 0; i < 4000; ++i) {
            if (condition())
                return true;
            QTest::qWait(5);
        }
        return condition();
    }

    cvnUICoreTesting::ManualUiClock clock_;
    ScriptedReplay replay_;
    ReplayMapFlow* flow_ = nullptr;
    QPointer<PlayTrackScreen> screen_;
    std::vector<std::string> warnings;
};

// A model without the menu and without media.
class SpeedButtonModelTest : public TrackReplayScreenTest {
protected:
    void SetUp() override { SetUpKind(2); }
};

// The model with media, over the fake photo pad and player.
class MediaModelTest : public TrackReplayScreenTest {
protected:
    static constexpr char16_t kPlayer[] = u"MediaApp_Player";
    static constexpr char16_t kPad[] = u"MediaApp_PhotoPad";

    void SetUp() override
    {
        SetUpKind(0);
        if (HasFatalFailure())
            return;
        if (std::string(FAKE_MEDIA_PROGRAM).empty())
            GTEST_SKIP() << "no fake media program in this build";
        runtime_ = cvnHost::WindowRuntimeFolder();
        ASSERT_FALSE(runtime_.empty());
        mediaTesting::InstallFakeMediaPrograms(Host("HDD/APP/Media"));
    }
    void TearDown() override
    {
        // The screen and its programs before the folders they run from.
        delete screen_.data();
        CMediaAppClient::SetTimeouts(CMediaAppClient::kRequestTimeoutMs, CMediaAppClient::kProgramWindowWaitMs);
        CMediaAppClient::SetCallbacks(nullptr, nullptr, nullptr);
        SetMediaFolderSource({});
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
        TrackReplayScreenTest::TearDown();
    }
    void Script(const std::u16string& window, const std::string& text) const
    {
        WriteHost("fake/" + cvnHost::ToUtf8(window) + ".script", text);
    }
    std::vector<std::string> Log(const std::u16string& window) const
    {
        std::vector<std::string> lines;
        std::ifstream in(Host("fake/" + cvnHost::ToUtf8(window) + ".log"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Log lines of the window that start with the text.
    int Lines(const std::u16string& window, const std::string& start) const
    {
        int count = 0;
        for (const std::string& line : Log(window))
            count += line.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

    std::string runtime_;
};

TEST_F(SpeedButtonModelTest, PlayAndPauseSwapTheirButtonsAndIcons)
{
    Open();
    EXPECT_EQ(Text(screen_, "txtPlaySpeedValue").toStdString(), "1x");
    EXPECT_TRUE(Shows("btnPause"));
    EXPECT_FALSE(Shows("btnPlay"));
    EXPECT_FALSE(Shows("btnHideMedia"));
    ASSERT_FALSE(replay_.speeds.empty());
    EXPECT_EQ(replay_.speeds.front(), 1.0);
    Save(screen_, "PlayTrackScreen_playing");

    Tap("btnPause");
    EXPECT_TRUE(replay_.paused);
    EXPECT_TRUE(Shows("btnPlay"));
    EXPECT_FALSE(Shows("btnPause"));
    EXPECT_TRUE(Shows("iconPause"));
    EXPECT_FALSE(Shows("iconSpeed"));
    Save(screen_, "PlayTrackScreen_paused");

    Tap("btnPlay");
    EXPECT_FALSE(replay_.paused);
    EXPECT_EQ(replay_.resumes, 1);
    EXPECT_TRUE(Shows("btnPause"));
    EXPECT_FALSE(Shows("btnPlay"));
    EXPECT_FALSE(Shows("iconPause"));
    EXPECT_TRUE(Shows("iconSpeed"));
}

TEST_F(SpeedButtonModelTest, SpeedButtonCyclesThroughTheFourFactors)
{
    Open();
    EXPECT_TRUE(Shows("btnPlaySpeed"));
    const struct {
        const char* text;
        double factor;
    } steps[] = {{"2x", 2.0}, {"5x", 5.0}, {"10x", 10.0}, {"1x", 1.0}, {"2x", 2.0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        replay_.speeds.clear();
        Tap("btnPlaySpeed");
        EXPECT_EQ(Text(screen_, "txtPlaySpeedValue").toStdString(), step.text);
        EXPECT_EQ(replay_.speeds, std::vector<double>{step.factor});
        EXPECT_EQ(screen_->SpeedFactor(), static_cast<int>(step.factor));
    }
}

TEST_F(SpeedButtonModelTest, BackAndTheEndOfTheTrackLeaveThroughTheMapFlow)
{
    Open();
    Tap("btnBack");
    EXPECT_EQ(flow_->cancels, 1);
    replay_.EndTrack();
    RunEvents();
    EXPECT_EQ(flow_->cancels, 2);
}

TEST_F(SpeedButtonModelTest, WithoutReplayManagerTheControlsChangeOnlyTheScreen)
{
    flow_->replay = nullptr;
    Open();
    Tap("btnPause");
    EXPECT_TRUE(Shows("btnPlay"));
    Tap("btnPlaySpeed");
    EXPECT_EQ(Text(screen_, "txtPlaySpeedValue").toStdString(), "2x");
    Tap("btnPlay");
    EXPECT_TRUE(Shows("btnPause"));
    EXPECT_TRUE(replay_.speeds.empty());
    EXPECT_EQ(replay_.resumes, 0);
}

TEST_F(TrackReplayScreenTest, MenuModelChoosesSpeedAndPlayStateFromTheMenu)
{
    Open();
    EXPECT_FALSE(Shows("btnPlaySpeed"));
    EXPECT_FALSE(Shows("playMemo"));
    EXPECT_FALSE(Shows("iconPause"));
    EXPECT_EQ(Text(screen_, "txtPlaySpeedValue_2").toStdString(), "1x");

    Tap("btnContextMenu");
    const std::string toggle = "1TogglePlayPause(int,ContextMenuItem*)";
    EXPECT_EQ(cvnUICoreTesting::MenuRows(screen_),
              (cvnUICoreTesting::MenuRowList{{"Pause", toggle},
                                             {"1x", "1OnSpeedOne()"},
                                             {"2x", "1OnSpeedTwo()"},
                                             {"5x", "1OnSpeedFive()"},
                                             {"10x", "1OnSpeedTen()"}}));
    Save(OpenContextMenu(), "PlayTrackScreen_menu");
    replay_.speeds.clear();
    TapMenuItem(QStringLiteral("5x"));
    EXPECT_EQ(Text(screen_, "txtPlaySpeedValue_2").toStdString(), "5x");
    EXPECT_EQ(replay_.speeds, std::vector<double>{5.0});

    // The check mark follows the factor.
    Tap("btnContextMenu");
    const QImage check = QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Checkmark.mif")).toImage();
    const QImage cancel = QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Cancel.mif")).toImage();
    if (!check.isNull() && check != cancel) {
        for (const char* speed : {"1x", "2x", "5x", "10x"}) {
            ContextMenuItem* item = cvnUICoreTesting::MenuItem(QLatin1String(speed));
            ASSERT_NE(item, nullptr) << speed;
            auto* icon = item->findChild<CvnIcon*>(QStringLiteral("iconMenu"));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->image().toImage() == check, std::string(speed) == "5x") << speed;
        }
    }
    TapMenuItem(QStringLiteral("Pause"));
    EXPECT_TRUE(screen_->IsPaused());
    EXPECT_TRUE(replay_.paused);
    EXPECT_TRUE(Shows("btnPlay"));

    Tap("btnContextMenu");
    ASSERT_NE(cvnUICoreTesting::MenuItem(QStringLiteral("Play")), nullptr);
    TapMenuItem(QStringLiteral("Play"));
    EXPECT_FALSE(screen_->IsPaused());
    EXPECT_FALSE(replay_.paused);
    EXPECT_TRUE(Shows("btnPause"));
}

TEST_F(MediaModelTest, MediaPointButtonsFollowTheManagerAndJumpsResume)
{
    replay_.hasPrev = false;
    Open();
    EXPECT_TRUE(Shows("btnNextMediaPoint"));
    EXPECT_FALSE(Shows("btnPrevMediaPoint"));

    Tap("btnPause");
    replay_.hasNext = false;
    replay_.hasPrev = true;
    Tap("btnNextMediaPoint");
    EXPECT_EQ(replay_.nextJumps, 1);
    EXPECT_FALSE(replay_.paused);
    EXPECT_FALSE(Shows("btnNextMediaPoint"));
    EXPECT_TRUE(Shows("btnPrevMediaPoint"));

    Tap("btnPause");
    replay_.hasPrev = false;
    replay_.hasNext = true;
    Tap("btnPrevMediaPoint");
    EXPECT_EQ(replay_.prevJumps, 1);
    EXPECT_TRUE(Shows("btnNextMediaPoint"));
    EXPECT_FALSE(Shows("btnPrevMediaPoint"));
}

TEST_F(MediaModelTest, ThreePicturesShowTenSecondsEachThenTheReplayResumes)
{
    Open();
    const QStringList files{MediaFile("a.jpg"), MediaFile("b.jpg"), MediaFile("c.jpg")};
    QueuedCount loads(&screen_->Thread(), &MediaThread::LoadSingleMedia);
    QueuedCount ended(&screen_->Thread(), &MediaThread::PlayMediaEnded);
    replay_.ReachMediaPoint(files);
    EXPECT_TRUE(replay_.paused);
    EXPECT_TRUE(Shows("btnHideMedia"));
    Save(screen_, "PlayTrackScreen_media");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Until([&] { return loads.count == i + 1 && screen_->Thread().PhotoTimerActive(); }));
        EXPECT_EQ(screen_->CurrentMedia(), files[i]);
        EXPECT_EQ(screen_->MediaMode(), 0);
        EXPECT_TRUE(replay_.paused);
        clock_.Advance(MediaThread::kPhotoMs - 1);
        RunEvents();
        EXPECT_EQ(loads.count, i + 1);
        clock_.Advance(1);
    }
    ASSERT_TRUE(Until([&] { return !replay_.paused; }));
    EXPECT_EQ(ended.count, 1);
    EXPECT_EQ(loads.count, 3);
    EXPECT_FALSE(Shows("btnHideMedia"));
    EXPECT_EQ(screen_->MediaMode(), -1);
    EXPECT_TRUE(screen_->Thread().wait(20000));
    EXPECT_FALSE(screen_->Thread().PhotoTimerActive());
    EXPECT_TRUE(warnings.empty());
    // Each picture went to the photo pad.
    EXPECT_TRUE(Until([&] { return Lines(kPad, "copy 2334 ") == 3; })) << Lines(kPad, "copy 2334 ");
}

TEST_F(MediaModelTest, PlayDuringAMemoEndsItWithoutTheEndOfTheMediaPoint)
{
    Open();
    const QString memo = MediaFile("note.wav");
    QueuedCount ended(&screen_->Thread(), &MediaThread::PlayMediaEnded);
    replay_.ReachMediaPoint({memo, MediaFile("after.jpg")});
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == memo; }));
    EXPECT_EQ(screen_->MediaMode(), 2);
    EXPECT_TRUE(Shows("playMemo"));

    Tap("btnPlay");
    EXPECT_FALSE(replay_.paused);
    EXPECT_FALSE(Shows("playMemo"));
    EXPECT_FALSE(Shows("btnHideMedia"));
    EXPECT_EQ(screen_->MediaMode(), -1);
    ASSERT_TRUE(screen_->Thread().wait(20000));
    RunEvents();
    EXPECT_EQ(ended.count, 0);
    EXPECT_EQ(screen_->CurrentMedia(), memo);
}

TEST_F(MediaModelTest, PlayerEventsEndTheMemoAndMoveItsProgress)
{
    // The player knows the memo as 90 seconds long.
    Script(kPlayer, "answer 74 1844 90\n");
    Open();
    screen_->SetProgressDisplay(2);
    const QString memo = MediaFile("walk.m4a");
    const QString next = MediaFile("view.png");
    replay_.ReachMediaPoint({memo, next});
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == memo; }));
    EXPECT_TRUE(warnings.empty());
    const cvnHost::WindowHandle player = cvnHost::FindWindow(kPlayer);
    ASSERT_NE(player, cvnHost::WindowHandle(0));
    // The events come on the client's thread and reach the screen queued.
    ASSERT_TRUE(mediaTesting::ActNow(player, "post 1564 16777218 45000"));
    ASSERT_TRUE(Until([&] { return Text(screen_, "labelProgress") == QStringLiteral("50%"); }));
    // Another program's event and another state leave the memo playing; the end moves on.
    ASSERT_TRUE(mediaTesting::ActNow(player, "post 2330 16777216 3"));
    ASSERT_TRUE(mediaTesting::ActNow(player, "post 1564 16777216 2"));
    ASSERT_TRUE(mediaTesting::ActNow(player, "post 1564 16777216 3"));
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == next; }));
    EXPECT_EQ(screen_->MediaMode(), 0);
    EXPECT_FALSE(Shows("playMemo"));
    Save(screen_, "PlayTrackScreen_picture");
    // A position after the memo has ended moves nothing.
    auto fromClient = [this](int a, int b, int c) {
        std::thread client([&] { emit screen_->sigServerEventNotify(a, b, c); });
        client.join();
        RunEvents();
    };
    fromClient(1564, 0x1000002, 60000);
    EXPECT_EQ(Text(screen_, "labelProgress").toStdString(), "50%");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(MediaModelTest, TheMemoFullScreenHoldsTheFileUntilTheMediaFlowGoes)
{
    std::vector<std::string> mediaLog;
    QPointer<UIFlowMngr> media;
    RegisterFlowFactory(QStringLiteral("MediaFlow"), [&] {
        media = new FullScreenMediaFlow(&mediaLog);
        return media.data();
    });
    Open();
    const QString memo = MediaFile("call.amr");
    const QString next = MediaFile("shore.gif");
    replay_.ReachMediaPoint({memo, next});
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == memo; }));
    Tap("playMemo");
    ASSERT_NE(media.data(), nullptr);
    EXPECT_EQ(mediaLog, (std::vector<std::string>{"memo " + memo.toStdString(), "close menu"}));
    EXPECT_FALSE(flow_->isVisible());
    // The player's end while full screen does not move on.
    const cvnHost::WindowHandle player = cvnHost::FindWindow(kPlayer);
    QSignalSpy ended(screen_.data(), &PlayTrackScreen::OnPlayStopped);
    ASSERT_TRUE(mediaTesting::ActNow(player, "post 1564 16777216 3"));
    ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    // The replay's thread has heard the end, if it was meant to, once it sleeps again.
    ASSERT_TRUE(cvnHostTesting::EventuallyOthersBlocked());
    QCoreApplication::processEvents();
    EXPECT_EQ(screen_->CurrentMedia(), memo);
    delete media.data();
    EXPECT_TRUE(flow_->isVisible());
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == next; }));
    RegisterFlowFactory(QStringLiteral("MediaFlow"), nullptr);
}

TEST_F(MediaModelTest, VideosPlayInAWindowByTheirOrientation)
{
    Open();
    const struct {
        const char* file;
        int bottom;
    } cases[] = {{"clip_O2.mp4", 215}, {"clip_O3.mp4", 145}, {"clip.3gp", 145}, {"clip_O1.avi", 215}};
    QStringList files;
    for (const auto& c : cases)
        files << MediaFile(c.file);
    replay_.ReachMediaPoint(files);
    const cvnHost::WindowHandle player = cvnHost::FindWindow(kPlayer);
    ASSERT_NE(player, cvnHost::WindowHandle(0));
    const std::string rect = "msg 1829 ";
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].file);
        ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == files[static_cast<int>(i)]; }));
        EXPECT_EQ(screen_->MediaMode(), 1);
        const std::string last = " " + std::to_string(PackPlayerSecond(120, cases[i].bottom));
        ASSERT_TRUE(Until([&] { return Lines(kPlayer, rect) == static_cast<int>(i) + 1; }));
        std::string line;
        for (const std::string& l : Log(kPlayer))
            if (l.rfind(rect, 0) == 0)
                line = l;
        EXPECT_TRUE(line.size() > last.size() && line.compare(line.size() - last.size(), last.size(), last) == 0)
            << line;
        ASSERT_TRUE(mediaTesting::ActNow(player, "post 1564 16777216 3"));
    }
    ASSERT_TRUE(Until([&] { return !replay_.paused; }));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(MediaModelTest, TheManagerHearsWhenTheVideoWindowComesAndGoes)
{
    Open();
    const QStringList files{MediaFile("one.mp4"), MediaFile("two.mp4"), MediaFile("pic.jpg"),
                            MediaFile("three.mp4"), MediaFile("memo.wav")};
    QueuedCount loads(&screen_->Thread(), &MediaThread::LoadSingleMedia);
    replay_.ReachMediaPoint(files);
    const cvnHost::WindowHandle player = cvnHost::FindWindow(kPlayer);
    ASSERT_NE(player, cvnHost::WindowHandle(0));
    using Notices = std::vector<std::string>;
    // What the manager has heard once each file is up.
    const Notices heard[] = {{"shown"},
                             {"shown", "hidden", "shown"},
                             {"shown", "hidden", "shown", "hidden"},
                             {"shown", "hidden", "shown", "hidden", "shown"},
                             {"shown", "hidden", "shown", "hidden", "shown", "hidden"}};
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == files[i] && loads.count == i + 1; }));
        EXPECT_EQ(replay_.videoWindow, heard[i]);
        if (screen_->MediaMode() == 1)
            ASSERT_TRUE(mediaTesting::ActNow(player, "post 1564 16777216 3"));
        else if (screen_->MediaMode() == 0) {
            ASSERT_TRUE(Until([&] { return screen_->Thread().PhotoTimerActive(); }));
            clock_.Advance(MediaThread::kPhotoMs);
        }
    }
    // Play during the memo: no video window left to end.
    Tap("btnPlay");
    ASSERT_TRUE(screen_->Thread().wait(20000));
    RunEvents();
    EXPECT_EQ(replay_.videoWindow.size(), 6u);

    // Play during a video ends its window; so does a media point that ends on a video.
    replay_.videoWindow.clear();
    const QString clip = MediaFile("four.mp4");
    replay_.ReachMediaPoint({clip});
    ASSERT_TRUE(Until([&] { return replay_.videoWindow.size() == 1; }));
    Tap("btnPlay");
    EXPECT_EQ(replay_.videoWindow, (Notices{"shown", "hidden"}));
    ASSERT_TRUE(screen_->Thread().wait(20000));

    replay_.videoWindow.clear();
    replay_.ReachMediaPoint({MediaFile("five.mp4")});
    ASSERT_TRUE(Until([&] { return replay_.videoWindow.size() == 1; }));
    ASSERT_TRUE(mediaTesting::ActNow(player, "post 1564 16777216 3"));
    ASSERT_TRUE(Until([&] { return !replay_.paused; }));
    EXPECT_EQ(replay_.videoWindow, (Notices{"shown", "hidden"}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(MediaModelTest, TheMemoHidesWhilePopUpsAreOpen)
{
    Open();
    const QString memo = MediaFile("song.mp3");
    replay_.ReachMediaPoint({memo});
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == memo; }));
    ASSERT_TRUE(Shows("playMemo"));
    auto* first = new CvnPopup(frame_);
    auto* second = new CvnPopup(frame_);
    first->show();
    second->show();
    RunEvents();
    EXPECT_FALSE(Shows("playMemo"));
    first->close();
    RunEvents();
    EXPECT_FALSE(Shows("playMemo"));
    second->close();
    RunEvents();
    EXPECT_TRUE(Shows("playMemo"));
    delete first;
    delete second;
}

TEST_F(MediaModelTest, ProgramTapsOpenPictureAndVideoFullScreenAndComeBack)
{
    std::vector<std::string> mediaLog;
    QPointer<UIFlowMngr> media;
    RegisterFlowFactory(QStringLiteral("MediaFlow"), [&] {
        media = new FullScreenMediaFlow(&mediaLog);
        return media.data();
    });
    // The video still plays when it comes back.
    Script(kPlayer, "answer 273 1826 1\n");
    Open();
    const QString picture = MediaFile("bay.bmp");
    const QString video = MediaFile("surf_O2.wmv");
    const QString last = MediaFile("end.jpeg");
    replay_.ReachMediaPoint({picture, video, last});
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == picture && screen_->Thread().PhotoTimerActive(); }));

    // The photo pad's tap: the picture full screen, its ten seconds stopped.
    const cvnHost::WindowHandle pad = cvnHost::FindWindow(kPad);
    ASSERT_NE(pad, cvnHost::WindowHandle(0));
    ASSERT_TRUE(mediaTesting::ActNow(pad, "post 2330 0 0"));
    ASSERT_TRUE(Until([&] { return media != nullptr; }));
    EXPECT_EQ(mediaLog, (std::vector<std::string>{"picture " + picture.toStdString(), "close menu"}));
    EXPECT_FALSE(screen_->Thread().PhotoTimerActive());
    EXPECT_FALSE(flow_->isVisible());
    const int padRects = Lines(kPad, "msg 2326 ");
    delete media.data();
    EXPECT_TRUE(flow_->isVisible());
    // Back in the small window, and on to the video.
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == video; }));
    EXPECT_TRUE(Until([&] { return Lines(kPad, "msg 2326 ") == padRects + 1; }));

    mediaLog.clear();
    const cvnHost::WindowHandle player = cvnHost::FindWindow(kPlayer);
    ASSERT_TRUE(mediaTesting::ActNow(player, "post 1564 1 0"));
    ASSERT_TRUE(Until([&] { return media != nullptr; }));
    EXPECT_EQ(mediaLog, (std::vector<std::string>{"video " + video.toStdString() + " resume", "close menu"}));
    // The player's end while full screen does not move on.
    QSignalSpy ended(screen_.data(), &PlayTrackScreen::OnPlayStopped);
    ASSERT_TRUE(mediaTesting::ActNow(player, "post 1564 16777216 3"));
    ASSERT_TRUE(ended.count() > 0 || ended.wait(20000));
    // The replay's thread has heard the end, if it was meant to, once it sleeps again.
    ASSERT_TRUE(cvnHostTesting::EventuallyOthersBlocked());
    QCoreApplication::processEvents();
    EXPECT_EQ(screen_->CurrentMedia(), video);
    const int videoRects = Lines(kPlayer, "msg 1829 ");
    delete media.data();
    // Playing on in the small window.
    EXPECT_TRUE(Until([&] { return Lines(kPlayer, "msg 1829 ") == videoRects + 1; }));
    EXPECT_EQ(screen_->CurrentMedia(), video);
    ASSERT_TRUE(mediaTesting::ActNow(player, "post 1564 16777216 3"));
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == last; }));
    EXPECT_TRUE(warnings.empty());
    RegisterFlowFactory(QStringLiteral("MediaFlow"), nullptr);
}

TEST_F(MediaModelTest, SuspendPausesAPlayingMemoOnly)
{
    Open();
    const QString picture = MediaFile("dune.jpg");
    const QString memo = MediaFile("wind.aac");
    replay_.ReachMediaPoint({picture, memo});
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == picture && screen_->Thread().PhotoTimerActive(); }));
    const std::string pause = "msg 273 1555 ";
    emit ShellManager::singleton_t::Instance()->SigPrepareForSuspend();
    RunEvents();
    clock_.Advance(MediaThread::kPhotoMs);
    // The memo's own messages come after anything posted before them.
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == memo && Lines(kPlayer, "copy 1554 ") == 1; }));
    EXPECT_EQ(Lines(kPlayer, pause), 0);
    emit ShellManager::singleton_t::Instance()->SigPrepareForSuspend();
    EXPECT_TRUE(Until([&] { return Lines(kPlayer, pause) == 1; }));
}

TEST_F(MediaModelTest, APlayerThatRefusesTheMemoIsReported)
{
    // A non-zero answer to the file is a refusal.
    Script(kPlayer, "answer 74 1554 1\n");
    Open();
    const QString memo = MediaFile("Memo_T42.wav");
    replay_.ReachMediaPoint({memo});
    ASSERT_TRUE(Until([&] { return !warnings.empty(); }));
    EXPECT_EQ(warnings.front(), "Sorry, cannot load or play Memo.wav|Warning|4096|2000");
}

TEST_F(MediaModelTest, MissingFilesWarnAndTheMediaPointEnds)
{
    Open();
    // The end of a missing file comes at once, before the worker may reach its wait.
    replay_.ReachMediaPoint({QStringLiteral("\\SD_CARD\\gone.mp4"), QString(), QStringLiteral("SD_CARD\\gone.wav")});
    ASSERT_TRUE(Until([&] { return !replay_.paused; }));
    EXPECT_EQ(warnings, (std::vector<std::string>{"This Video file is not available!|Warning|4096|2000",
                                                  "This Video file is not available!|Warning|4096|2000"}));
    EXPECT_TRUE(screen_->Thread().wait(20000));
    EXPECT_FALSE(Shows("btnHideMedia"));
}

TEST_F(MediaModelTest, DestructionWhileTheWorkerWaitsReturns)
{
    Open();
    const QString memo = MediaFile("long.mp3");
    replay_.ReachMediaPoint({memo});
    ASSERT_TRUE(Until([&] { return screen_->CurrentMedia() == memo; }));
    ASSERT_TRUE(screen_->Thread().isRunning());
    delete screen_.data();
    EXPECT_TRUE(screen_.isNull());
}

TEST_F(MediaModelTest, MemoProgressTextsByDisplay)
{
    Open();
    screen_->SetMemoDuration(90);
    const struct {
        int display;
        int ms;
        const char* text;
    } cases[] = {
        {2, 45000, "50%"}, {2, 89999, "99%"}, {0, 30000, "0:30"}, {0, 75500, "1:15"},
        {1, 30000, "- 1:00"}, {1, 95000, "- 0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        screen_->SetProgressDisplay(c.display);
        screen_->updateProgressLabel(c.ms);
        EXPECT_EQ(Text(screen_, "labelProgress").toStdString(), c.text);
    }
    // Position 0 and a memo of no length leave the text.
    screen_->updateProgressLabel(0);
    EXPECT_EQ(Text(screen_, "labelProgress").toStdString(), "- 0:00");
    screen_->SetMemoDuration(0);
    screen_->SetProgressDisplay(2);
    screen_->updateProgressLabel(1000);
    EXPECT_EQ(Text(screen_, "labelProgress").toStdString(), "- 0:00");
}

// ---- The worker alone ----

class MediaThreadTest : public cvnCommonScreensTesting::MainFramePopupTest {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(0);
        MainFramePopupTest::SetUp();
        SetUiClock(&clock_);
    }
    void TearDown() override
    {
        SetUiClock(nullptr);
        MainFramePopupTest::TearDown();
        ProductConfig::ResetForTest();
    }
    cvnUICoreTesting::ManualUiClock clock_;
};

TEST_F(MediaThreadTest, AnEndBeforeTheWaitIsNotLost)
{
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        auto thread = std::make_unique<MediaThread>();
        // Ended at once, from the worker itself, before it reaches its wait.
        QObject::connect(thread.get(), &MediaThread::LoadSingleMedia, thread.get(), &MediaThread::PlayStopped,
                         Qt::DirectConnection);
        QueuedCount ended(thread.get(), &MediaThread::PlayMediaEnded);
        thread->Begin({QStringLiteral("\\a.wav"), QStringLiteral("b.mp4")});
        ASSERT_TRUE(thread->wait(20000));
        RunEvents();
        EXPECT_EQ(ended.count, 1);
    }
}

TEST_F(MediaThreadTest, StopBeforeTheWaitEndsWithoutTheEndSignal)
{
    auto thread = std::make_unique<MediaThread>();
    MediaThread* raw = thread.get();
    QObject::connect(raw, &MediaThread::LoadSingleMedia, raw, [raw] { raw->Stop(); }, Qt::DirectConnection);
    QueuedCount loads(raw, &MediaThread::LoadSingleMedia);
    QueuedCount ended(raw, &MediaThread::PlayMediaEnded);
    thread->Begin({QStringLiteral("\\a.wav"), QStringLiteral("\\b.wav")});
    ASSERT_TRUE(thread->wait(20000));
    RunEvents();
    EXPECT_EQ(loads.count, 1);
    EXPECT_EQ(ended.count, 0);
    // A new media point clears the stop flag.
    thread->Begin({});
    ASSERT_TRUE(thread->wait(20000));
    RunEvents();
    EXPECT_EQ(ended.count, 1);
}

}  // namespace trackreplaytest

#include "TrackReplayScreenTest.moc"
