// The voice memo recorder as a person uses it, against the fake media program as the player in
// its recorder mode, with the tick count and the status timer stepped by hand: the memo numbers
// in a folder, the status of the first ticks, the time limits, a pause that does not count,
// where the memo lands when the card cannot take it, a save that fails everywhere and keeps the
// only recording, a recorder that will not start, giving up or keeping a memo on the way back,
// and deleting or attaching the memo saved.
#include "MediaProgramsFixture.h"
#include "MediaScreensFixture.h"

#include "CMediaAppsManager.h"
#include "ContextMenuItem.h"
#include "FileUtils.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"
#include "ICommonSettings.h"
#include "MediaFolders.h"
#include "MediaSettingsImp.h"
#include "MediaVoiceMemoRecScreen.h"
#include "MessageBoxFlow.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "SMessageBoxData.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "UIFlowMngr.h"
#include "UgdsManager.h"
#include "UgdsMediaPoints.h"
#include "UiClock.h"
#include "cvnBoxAnswersFixture.h"
#include "cvnCommonPopupFixture.h"
#include "cvnContextMenuRows.h"
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostFileHook.h"
#include "cvnPlainBackground.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using mediaTesting::CopyLine;
using mediaTesting::Boxes;
using mediaTesting::Eventually;
using mediaTesting::QueuedBoxes;

// Where the tests put the device's position: the tag the recorder names its memos with.
constexpr uint32_t kLongitude = 0x00123456;
constexpr uint32_t kLatitude = 0x00654321;
constexpr uint32_t kGpsSeconds = 0x3B9ACA00;

uint32_t g_clock = 0;
uint32_t ManualClock() { return g_clock; }

// The interface's own clock on the real time, so that the message boxes' waits pass while the
// tick count stands still.
class RealTimeUiClock : public IUiClock {
public:
    explicit RealTimeUiClock(IUiClock& timers) : timers_(timers) {}
    uint32_t TickCount() override
    {
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }
    std::unique_ptr<IUiTimer> CreateTimer(std::function<void()> timeout) override
    {
        return timers_.CreateTimer(std::move(timeout));
    }

private:
    IUiClock& timers_;
};

// The media flow as far as the recorder reaches it: what it was told, in order.
class FlowDouble : public QWidget {
    Q_OBJECT
public:
    explicit FlowDouble(QWidget* parent) : QWidget(parent)
    {
        setGeometry(0, 0, 240, 320);
        connect(this, &FlowDouble::NewMediaCreated, this, [this](const QString& path, int kind) {
            calls.push_back("NewMediaCreated " + std::to_string(kind) + " " + path.toStdString());
        });
    }
    std::vector<std::string> calls;

signals:
    void NewMediaCreated(QString path, int kind);
    void OnSuspend();

public slots:
    void OnAttachtoProc(int kind, QString& path)
    {
        calls.push_back("OnAttachtoProc " + std::to_string(kind) + " " + path.toStdString());
    }
    void OnMediaVoiceMemoBrowse() { calls.emplace_back("OnMediaVoiceMemoBrowse"); }
    void OnMediaVoiceMemoRecSettings() { calls.emplace_back("OnMediaVoiceMemoRecSettings"); }
    void OnMediaVoiceMemoRecBackClicked() { calls.emplace_back("OnMediaVoiceMemoRecBackClicked"); }
};

class MediaVoiceRecScreenTest
    : public cvnCommonScreensTesting::BoxAnswersTest<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        ProductConfig::ResetForTest(0);
        cvnUICoreTesting::InstallPlainBackground();
        RegisterMessageBoxFlow();
        GetSettingsRef();
        settings_ = GetCommonSettings();
        ASSERT_NE(settings_, nullptr);
        settings_->SetMedia(0);
        runtime_ = cvnHost::WindowRuntimeFolder();
        ASSERT_FALSE(runtime_.empty());
        mediaTesting::InstallFakeMediaPrograms(Host("HDD/APP/Media"));
        g_clock = 1000000;
        uiClock_ = std::make_unique<RealTimeUiClock>(GetUiClock());
        SetUiClock(uiClock_.get());
        cvnHost::SetTickSource(&ManualClock);
        // The tests tick the status by hand: the timer's own interval never passes.
        MediaVoiceMemoRecScreen::SetWaits(24 * 60 * 60 * 1000, 0);
        MediaVoiceMemoRecScreen::SetMediaPointRemover(
            [this](const QString& path) { removed_.push_back(path.toStdString()); });
        UserDataObjects::UgdsManagerServices services;
        services.currentTrackPoint = [](uint32_t(&words)[4]) {
            words[0] = kLongitude;
            words[1] = kLatitude;
            words[2] = kGpsSeconds;
            words[3] = 0x6400 << 8;
        };
        store_ = std::make_unique<UserDataObjects::UgdsManager>(std::move(services));
        UserDataObjects::UgdsManager::SetInstance(store_.get());
        flow_ = new FlowDouble(frame_);
        flow_->show();
    }
    void TearDown() override
    {
        cvnHost::SetFileHook({});
        if (MessageBoxFlow* boxes = Boxes())
            boxes->CloseAll();
        delete screen_.data();
        delete flow_.data();
        apps_.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UserDataObjects::UgdsManager::SetInstance(nullptr);
        store_.reset();
        MediaVoiceMemoRecScreen::SetMediaPointRemover({});
        MediaVoiceMemoRecScreen::SetWaits(500, 800);
        cvnHost::SetTickSource(nullptr);
        SetUiClock(nullptr);
        CMediaAppClient::SetTimeouts(CMediaAppClient::kRequestTimeoutMs, CMediaAppClient::kProgramWindowWaitMs);
        CMediaAppClient::SetCallbacks(nullptr, nullptr, nullptr);
        SetMediaFolderSource({});
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
        if (settings_ != nullptr)
            settings_->SetMedia(0);
        ReleaseSettingsRef();
        cvnUICoreTesting::RemovePlainBackground();
        ProductConfig::ResetForTest();
        MainFramePopupTest::TearDown();
    }

    // The tag of the tests' position, as the memo names carry it.
    QString PositionTag() const
    {
        UgdsMediaTag tag;
        tag.lon = kLongitude;
        tag.lat = kLatitude;
        tag.time = kGpsSeconds;
        tag.elevation = 0x6400 << 8;
        return store_->BuildMediaPointName(tag);
    }
    std::string Memo(const char* folder, int number, int seconds) const
    {
        return std::string(folder) + "\\MEMO" + std::to_string(number) + "_T" + std::to_string(seconds) +
               PositionTag().toStdString() + ".amr";
    }
    static std::string HostOf(const std::string& device)
    {
        return HostPathOf(QString::fromStdString(device)).toStdString();
    }
    static std::string ReadHostFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The player program started afresh (it reads its script at the start).
    void RestartPlayer(const std::string& script)
    {
        delete screen_.data();
        apps_.reset();
        ASSERT_TRUE(Eventually([] { return cvnHost::FindWindow(CMediaPlayerClient::kWindowName) == 0; }));
        std::filesystem::remove(Host("fake/" + cvnHost::ToUtf8(CMediaPlayerClient::kWindowName) + ".log"));
        Script(script);
    }
    // The screen as the media flow makes it, with its apps manager, the player started.
    MediaVoiceMemoRecScreen* Open(bool oneShot = false)
    {
        if (!apps_)
            apps_ = std::make_unique<CMediaAppsManager>();
        delete screen_.data();
        screen_ = new MediaVoiceMemoRecScreen(flow_, flow_, apps_.get(), oneShot);
        screen_->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen_->IsLayoutLoaded());
        return screen_;
    }
    // What the recorder wrote into its cache by now.
    void Recorded(const std::string& bytes = "#!AMR\n sound") { WriteHost("HDD/Media/memocache.amr", bytes); }
    bool CacheExists() const { return std::filesystem::exists(Host("HDD/Media/memocache.amr")); }

    // One tick of the status timer, half a second later.
    void Tick(int times = 1)
    {
        auto* timer = screen_->findChild<QTimer*>(QStringLiteral("recTimer"));
        ASSERT_NE(timer, nullptr);
        for (int i = 0; i < times; ++i) {
            g_clock += 500;
            ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
        }
    }
    QString Status() const
    {
        auto* box = screen_->findChild<CvnTextBox*>(QStringLiteral("txtRecStatus"));
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    void Tap(const char* name) { mediaTesting::TapButton(screen_, name); }
    bool Shown(const char* name) const { return mediaTesting::IsShown(screen_, name); }
    cvnUICoreTesting::MenuRowList MenuRows()
    {
        Tap("btnContextMenu");
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        if (menu == nullptr)
            return {{"no menu", ""}};
        cvnUICoreTesting::MenuRowList rows;
        for (int row = 0; row < menu->List()->count(); ++row) {
            auto* item = qobject_cast<ContextMenuItem*>(menu->List()->itemWidget(menu->List()->item(row)));
            auto* text = item != nullptr ? item->findChild<CvnTextBox*>(QStringLiteral("txtMenu")) : nullptr;
            if (text != nullptr)
                rows.emplace_back(text->content().toStdString(), item->Slot() != nullptr ? item->Slot() : "");
        }
        return rows;
    }
    void Choose(const char* text)
    {
        ASSERT_NO_FATAL_FAILURE(mediaTesting::TapMenuRow(text));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void CloseMenu()
    {
        if (auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu()))
            menu->OnCloseClicked();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<std::string> AskedTexts() const { return mediaTesting::AskedTexts(asked_); }
    std::vector<std::string> AudioFiles(const char* root) const
    {
        std::vector<std::string> names;
        const std::string folder = Host(std::string(root) + "/Media/Audio");
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void Script(const std::string& text) const
    {
        WriteHost("fake/" + cvnHost::ToUtf8(CMediaPlayerClient::kWindowName) + ".script", text);
    }
    size_t PlayerCount(const std::string& line) const
    {
        return mediaTesting::CountLogLines(Host("fake/" + cvnHost::ToUtf8(CMediaPlayerClient::kWindowName) + ".log"),
                                           line);
    }
    bool AwaitPlayer(const std::string& line, size_t times = 1) const
    {
        return Eventually([&] { return PlayerCount(line) >= times; });
    }
    // Starts a memo and records for the ticks.
    void RecordFor(int ticks)
    {
        Tap("btnRecOPause");
        ASSERT_EQ(screen_->RecordState(), MediaVoiceMemoRecScreen::kRecording);
        Recorded();
        Tick(ticks);
    }

    ICommonSettings* settings_ = nullptr;
    std::unique_ptr<RealTimeUiClock> uiClock_;
    std::string runtime_;
    std::unique_ptr<UserDataObjects::UgdsManager> store_;
    std::unique_ptr<CMediaAppsManager> apps_;
    QPointer<FlowDouble> flow_;
    QPointer<MediaVoiceMemoRecScreen> screen_;
    std::vector<std::string> removed_;
};

// ---- The memo number.

TEST_F(MediaVoiceRecScreenTest, TheNextNumberFollowsTheLargestMemoNumberOfTheFolder)
{
    const struct {
        const char* name;
        std::vector<const char*> files;
        std::vector<const char*> folders;
        int expected;
    } cases[] = {
        {"no folder yet", {}, {}, 1},
        {"digits after MEMO, any case", {"MEMO7_T3[x].amr", "memo12x.amr", "notes.txt"}, {}, 13},
        {"no digits", {"MEMOabc.amr", "MEMO.amr"}, {}, 1},
        {"folders and other names", {"MEMO2.amr", "XMEMO90.amr"}, {"MEMO40"}, 3},
        {"a number past an int", {"MEMO99999999999999999.amr", "MEMO5.amr"}, {}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Host("HDD/Media"));
        for (const char* file : c.files)
            WriteHost(std::string("HDD/Media/Audio/") + file, "amr");
        for (const char* folder : c.folders)
            std::filesystem::create_directories(Host(std::string("HDD/Media/Audio/") + folder));
        EXPECT_EQ(MediaVoiceMemoRecScreen::NextMemoPath(false, QStringLiteral("[tag]")).toStdString(),
                  "\\HDD\\Media\\Audio\\MEMO" + std::to_string(c.expected) + "[tag].amr");
        EXPECT_TRUE(std::filesystem::is_directory(Host("HDD/Media/Audio")));
    }
    // A link named like a memo is not a memo of the folder.
    std::filesystem::remove_all(Host("HDD/Media"));
    WriteHost("HDD/elsewhere.amr", "amr");
    std::filesystem::create_directories(Host("HDD/Media/Audio"));
    std::filesystem::create_symlink(Host("HDD/elsewhere.amr"), Host("HDD/Media/Audio/MEMO30.amr"));
    EXPECT_EQ(MediaVoiceMemoRecScreen::NextMemoPath(false, QString()).toStdString(), "\\HDD\\Media\\Audio\\MEMO1.amr");
}

// ---- The status and the recorded time.

TEST_F(MediaVoiceRecScreenTest, TheStatusCountsHalfSecondsAndAPauseDoesNotCount)
{
    Open();
    const QString before = Status();
    Tap("btnRecOPause");
    ASSERT_EQ(screen_->RecordState(), MediaVoiceMemoRecScreen::kRecording);
    // The recorder records into its cache; the status waits for the first tick.
    EXPECT_TRUE(AwaitPlayer(CopyLine(1554, "\\HDD\\Media\\memocache.amr")));
    EXPECT_TRUE(AwaitPlayer("msg 273 1867 0"));
    EXPECT_EQ(Status(), before);
    EXPECT_FALSE(Shown("btnMemoFiles"));
    EXPECT_TRUE(screen_->TimerRunning());
    Tick();
    EXPECT_EQ(Status(), QStringLiteral("Recording 0:00"));
    Tick();
    EXPECT_EQ(Status(), QStringLiteral("Recording 0:01"));
    SaveScreen(*screen_, QStringLiteral("MediaVoiceMemoRecScreen_recording"));
    Tick(2);
    EXPECT_EQ(Status(), QStringLiteral("Recording 0:02"));

    // Paused 2.2 s in: the status shows the time by the tick count at the next tick, and the
    // timer stops.
    g_clock += 200;
    Tap("btnRecOPause");
    EXPECT_EQ(screen_->RecordState(), MediaVoiceMemoRecScreen::kPaused);
    EXPECT_TRUE(AwaitPlayer("msg 273 1555 0"));
    EXPECT_FALSE(Shown("btnMemoFiles"));
    Tick();
    EXPECT_EQ(Status(), QStringLiteral("Recording Paused 0:02"));
    EXPECT_FALSE(screen_->TimerRunning());

    // A minute of pause, then resumed for 1.9 s: 4.1 s recorded.
    g_clock += 60000;
    Tap("btnRecOPause");
    EXPECT_EQ(screen_->RecordState(), MediaVoiceMemoRecScreen::kRecording);
    EXPECT_TRUE(AwaitPlayer("msg 273 1554 0"));
    EXPECT_TRUE(screen_->TimerRunning());
    Tick(3);
    EXPECT_EQ(Status(), QStringLiteral("Recording 0:03"));
    g_clock += 400;
    Tap("btnRecOPause");
    Tick();
    EXPECT_EQ(Status(), QStringLiteral("Recording Paused 0:04"));
    SaveScreen(*screen_, QStringLiteral("MediaVoiceMemoRecScreen_paused"));
}

// The memo time setting: 30 s and 60 s stop by themselves at the tick that reaches them and
// save as Stop would; without a limit the recording goes on.
TEST_F(MediaVoiceRecScreenTest, ATimeLimitStopsAndSavesAtTheTickThatReachesIt)
{
    const struct {
        int setting;
        int limitTicks;  // 0: none
    } cases[] = {{0, 60}, {1, 120}, {2, 0}};
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        flow_->calls.clear();
        MediaSettingsImp().SetMemoTime(c.setting);
        RestartPlayer("answer 74 1844 " + std::to_string(c.limitTicks / 2) + "\n");
        Open();
        if (c.limitTicks == 0) {
            RecordFor(400);
            EXPECT_EQ(screen_->RecordState(), MediaVoiceMemoRecScreen::kRecording);
            EXPECT_EQ(Status(), QStringLiteral("Recording 3:20"));
            EXPECT_TRUE(flow_->calls.empty());
            continue;
        }
        RecordFor(c.limitTicks - 1);
        EXPECT_EQ(screen_->RecordState(), MediaVoiceMemoRecScreen::kRecording);
        Tick();
        ++number;
        const std::string memo = Memo("\\HDD\\Media\\Audio", number, c.limitTicks / 2);
        EXPECT_EQ(screen_->RecordState(), MediaVoiceMemoRecScreen::kStopped);
        EXPECT_EQ(Status(), QStringLiteral("Ready"));
        EXPECT_FALSE(screen_->TimerRunning());
        EXPECT_TRUE(Shown("btnMemoFiles"));
        EXPECT_EQ(screen_->SavedPath().toStdString(), memo);
        EXPECT_EQ(flow_->calls, (std::vector<std::string>{"NewMediaCreated 2 " + memo.substr(1)}));
        EXPECT_EQ(ReadHostFile(HostOf(memo)), "#!AMR\n sound");
        EXPECT_FALSE(CacheExists());
        // Stopped, then back to the audio player.
        EXPECT_TRUE(AwaitPlayer("msg 273 1556 0", 2));
        EXPECT_TRUE(AwaitPlayer("msg 273 1866 0"));
        EXPECT_TRUE(asked_.empty());
    }
}

// The player's length of the cache names the memo; without one the counted time does, after
// the person was told (the box shows its text as HTML, the two blanks after the full stop as
// one).
TEST_F(MediaVoiceRecScreenTest, TheDurationTagTakesThePlayersLengthOrTheCountedTime)
{
    const struct {
        const char* answer;
        int seconds;
        std::vector<std::string> asked;
    } cases[] = {
        {"12", 12, {}},
        {"0", 1, {}},
        {"-1", 4, {"Message: We're sorry this VoiceMemo is not available. Please try again!"}},
        {"4000000", 4, {"Message: We're sorry this VoiceMemo is not available. Please try again!"}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        asked_.clear();
        RestartPlayer(std::string("answer 74 1844 ") + c.answer + "\n");
        Open();
        RecordFor(9);
        if (!c.asked.empty())
            AnswerBoxes({"btnCancel"});
        Tap("btnStop");
        EXPECT_EQ(AskedTexts(), c.asked);
        EXPECT_EQ(screen_->SavedPath().toStdString(), Memo("\\HDD\\Media\\Audio", ++number, c.seconds));
        EXPECT_TRUE(std::filesystem::exists(HostOf(screen_->SavedPath().toStdString())));
    }
}

// ---- Where the memo lands.

TEST_F(MediaVoiceRecScreenTest, WithoutACardTheMemoLandsInTheDeviceMemorySilently)
{
    const struct {
        const char* name;
        bool blockCard;
        bool failCardWrites;
        const char* folder;
        const char* root;
    } cases[] = {
        {"card", false, false, "\\SDMMC\\Media\\Audio", "SDMMC"},
        {"no card", true, false, "\\HDD\\Media\\Audio", "HDD"},
        {"card cannot take it", false, true, "\\HDD\\Media\\Audio", "HDD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flow_->calls.clear();
        std::filesystem::remove_all(Host("SDMMC"));
        std::filesystem::remove_all(Host("HDD/Media"));
        if (c.blockCard)
            WriteHost("SDMMC", "not a folder");
        cvnHost::SetFileHook([&](const cvnHost::FileOperation& op) -> std::optional<cvnHost::FileFault> {
            if (c.failCardWrites && op.hostPath.find("/SDMMC/") != std::string::npos)
                return cvnHost::FileFault {3, 112};
            return std::nullopt;
        });
        MediaSettingsImp().SetMemoSaveTo(1);
        Open();
        RecordFor(6);
        Tap("btnStop");
        cvnHost::SetFileHook({});
        const std::string memo = Memo(c.folder, 1, 1);
        EXPECT_EQ(screen_->SavedPath().toStdString(), memo);
        EXPECT_EQ(flow_->calls, (std::vector<std::string>{"NewMediaCreated 2 " + memo.substr(1)}));
        EXPECT_EQ(AudioFiles(c.root).size(), 1u);
        // A failed copy on the card leaves nothing there.
        if (std::string(c.root) == "HDD" && !c.blockCard) {
            EXPECT_TRUE(AudioFiles("SDMMC").empty());
        }
        EXPECT_TRUE(asked_.empty());
        EXPECT_TRUE(QueuedBoxes().empty());
        EXPECT_FALSE(CacheExists());
    }
}

// The recording is only in the cache until a copy holds it: a save that fails on the card and
// in the device memory says so and leaves the cache as it was.
TEST_F(MediaVoiceRecScreenTest, ASaveThatFailsEverywhereKeepsTheCache)
{
    for (int saveTo : {0, 1}) {
        SCOPED_TRACE(saveTo);
        flow_->calls.clear();
        if (MessageBoxFlow* boxes = Boxes())
            boxes->CloseAll();
        int faults = 0;
        cvnHost::SetFileHook([&](const cvnHost::FileOperation& op) -> std::optional<cvnHost::FileFault> {
            if (op.kind != cvnHost::FileOperation::Kind::Write || op.hostPath.find("/Audio/") == std::string::npos)
                return std::nullopt;
            ++faults;
            return cvnHost::FileFault {2, 112};
        });
        MediaSettingsImp().SetMemoSaveTo(saveTo);
        Open();
        Tap("btnRecOPause");
        Recorded("#!AMR\n the only take");
        Tick(4);
        Tap("btnStop");
        cvnHost::SetFileHook({});
        EXPECT_EQ(faults, saveTo == 1 ? 2 : 1);
        EXPECT_EQ(QueuedBoxes(),
                  (std::vector<std::string>{"Failed: Cannot save Voice Memo. Please check the storage. (4096, 0)"}));
        EXPECT_TRUE(flow_->calls.empty());
        EXPECT_EQ(ReadHost("HDD/Media/memocache.amr"), "#!AMR\n the only take");
        EXPECT_TRUE(AudioFiles("HDD").empty());
        EXPECT_TRUE(AudioFiles("SDMMC").empty());
        EXPECT_EQ(screen_->RecordState(), MediaVoiceMemoRecScreen::kStopped);
        EXPECT_EQ(Status(), QStringLiteral("Ready"));
        // Nothing saved: nothing to delete or attach.
        EXPECT_TRUE(screen_->SavedPath().isEmpty());
        EXPECT_EQ(MenuRows(), (cvnUICoreTesting::MenuRowList{{"Settings", "1OnMediaVoiceMemoRecSettings()"}}));
        CloseMenu();
    }
}

// ---- A recorder that does not start.

TEST_F(MediaVoiceRecScreenTest, ARecorderThatRefusesToStartIsReportedAndNothingChanges)
{
    const struct {
        const char* name;
        bool program;
    } cases[] = {{"refused", true}, {"no program", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked_.clear();
        // The player program answers the recorder's start with a failure.
        Script("answer 74 1554 1\n");
        if (c.program) {
            Open();
        } else {
            delete screen_.data();
            screen_ = new MediaVoiceMemoRecScreen(flow_, flow_, nullptr, false);
            screen_->show();
            QCoreApplication::processEvents();
        }
        const QString before = Status();
        AnswerBoxes({"btnCancel"});
        Tap("btnRecOPause");
        EXPECT_EQ(AskedTexts(),
                  (std::vector<std::string>{"Warning: Sorry, cannot record audio now! Please try again later!"}));
        EXPECT_EQ(screen_->RecordState(), MediaVoiceMemoRecScreen::kIdle);
        EXPECT_FALSE(screen_->TimerRunning());
        EXPECT_TRUE(Shown("btnMemoFiles"));
        EXPECT_EQ(Status(), before);
        // Stop has nothing to save.
        Tap("btnStop");
        EXPECT_TRUE(flow_->calls.empty());
        EXPECT_TRUE(AudioFiles("HDD").empty());
    }
}

// ---- Leaving a memo: the ways a recording ends.

TEST_F(MediaVoiceRecScreenTest, BackGivesUpOrKeepsTheMemoAndSuspendKeepsIt)
{
    const std::string memo = Memo("\\HDD\\Media\\Audio", 1, 1);
    const struct {
        const char* name;
        const char* answer;  // to "Give up this memo?"; null: the flow's suspend
        bool paused;
        std::vector<std::string> calls;
    } cases[] = {
        {"back, kept", "btnNo", false,
         {"NewMediaCreated 2 " + memo.substr(1), "OnMediaVoiceMemoRecBackClicked"}},
        {"back while paused, kept", "btnNo", true,
         {"NewMediaCreated 2 " + memo.substr(1), "OnMediaVoiceMemoRecBackClicked"}},
        {"back, given up", "btnYes", false, {"OnMediaVoiceMemoRecBackClicked"}},
        {"suspend", nullptr, false, {"NewMediaCreated 2 " + memo.substr(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        flow_->calls.clear();
        asked_.clear();
        std::filesystem::remove_all(Host("HDD/Media"));
        Open();
        RecordFor(3);
        if (c.paused)
            Tap("btnRecOPause");
        if (c.answer != nullptr) {
            AnswerBoxes({c.answer});
            Tap("btnBack");
            EXPECT_EQ(AskedTexts(), (std::vector<std::string>{"Message: Give up this memo?"}));
        } else {
            emit flow_->OnSuspend();
        }
        EXPECT_EQ(flow_->calls, c.calls);
        EXPECT_EQ(screen_->RecordState(), MediaVoiceMemoRecScreen::kStopped);
        EXPECT_EQ(Status(), QStringLiteral("Ready"));
        const bool kept = c.calls.front() != "OnMediaVoiceMemoRecBackClicked";
        EXPECT_EQ(AudioFiles("HDD").size(), kept ? 1u : 0u);
        // A memo given up leaves the cache for the next recording to overwrite.
        EXPECT_EQ(CacheExists(), !kept);
    }
    // Back with nothing recorded asks nothing.
    flow_->calls.clear();
    asked_.clear();
    Open();
    Tap("btnBack");
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnMediaVoiceMemoRecBackClicked"}));
    Tap("btnMemoFiles");
    EXPECT_EQ(flow_->calls.back(), "OnMediaVoiceMemoBrowse");
}

// ---- The memo saved: the menu, attaching and deleting.

TEST_F(MediaVoiceRecScreenTest, TheSavedMemoCanBeAttachedOrDeletedAndOneShotOnlyDeletes)
{
    const cvnUICoreTesting::MenuRowList full = {
        {"Attach to Waypoint", "1OnAttachto(int)"}, {"Attach to Geocache", "1OnAttachto(int)"},
        {"Attach to Track", "1OnAttachto(int)"},    {"Attach to Route", "1OnAttachto(int)"},
        {"Delete", "1OnDelete()"},                  {"Settings", "1OnMediaVoiceMemoRecSettings()"},
    };
    const cvnUICoreTesting::MenuRowList settingsOnly = {{"Settings", "1OnMediaVoiceMemoRecSettings()"}};

    // While recording: only the settings.
    Open();
    RecordFor(2);
    EXPECT_EQ(MenuRows(), settingsOnly);
    CloseMenu();
    Tap("btnStop");
    const std::string memo = Memo("\\HDD\\Media\\Audio", 1, 1);
    ASSERT_EQ(screen_->SavedPath().toStdString(), memo);
    EXPECT_EQ(MenuRows(), full);
    SaveScreen(*host_, QStringLiteral("MediaVoiceMemoRecScreen_menu"));
    flow_->calls.clear();
    Choose("Attach to Track");
    EXPECT_EQ(flow_->calls, (std::vector<std::string>{"OnAttachtoProc 3 " + memo}));

    // Held open elsewhere: the delete fails, says so and keeps the path.
    {
        cvnHost::Ref<cvnHost::File> holder = cvnHost::OpenFile(QString::fromStdString(memo).toStdU16String(),
                                                               cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting,
                                                               cvnHost::Sharing::ReadWrite);
        ASSERT_TRUE(holder);
        MenuRows();
        Choose("Delete");
    }
    EXPECT_EQ(QueuedBoxes(), (std::vector<std::string>{"Failed: Sorry, cannot delete file! (4096, 0)"}));
    EXPECT_EQ(screen_->SavedPath().toStdString(), memo);
    EXPECT_TRUE(removed_.empty());
    Boxes()->CloseAll();

    MenuRows();
    Choose("Delete");
    EXPECT_FALSE(std::filesystem::exists(HostOf(memo)));
    EXPECT_EQ(removed_, (std::vector<std::string>{memo}));
    EXPECT_TRUE(screen_->SavedPath().isEmpty());
    EXPECT_EQ(MenuRows(), settingsOnly);
    Choose("Settings");
    EXPECT_EQ(flow_->calls.back(), "OnMediaVoiceMemoRecSettings");

    // One shot: the memo goes back to the other area; it may be deleted, not attached. A new
    // recording takes the next number.
    Open(true);
    RecordFor(2);
    Tap("btnStop");
    EXPECT_EQ(screen_->SavedPath().toStdString(), Memo("\\HDD\\Media\\Audio", 1, 1));
    EXPECT_EQ(MenuRows(), (cvnUICoreTesting::MenuRowList{full[4], full[5]}));
    CloseMenu();
    RecordFor(2);
    Tap("btnStop");
    EXPECT_EQ(screen_->SavedPath().toStdString(), Memo("\\HDD\\Media\\Audio", 2, 1));
}

}  // namespace

#include "MediaVoiceRecScreenTest.moc"
