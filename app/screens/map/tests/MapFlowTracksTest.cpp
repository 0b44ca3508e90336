// The map flow's track recording over the real settings store and the real navigation-
// information component, whose worker carries the recording commands to an active-track
// recorder double: the start and save questions and their answers, the saving and its refusals,
// pause and resume after a backtrack, the save from the area screen with its overview of the
// stored track, and the quick waypoint at the map position. The user-data store and the flows of
// other areas are doubles; the message boxes go through the fake message-box flow; the pop-ups'
// timers run on a stepped clock.
// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownViewSupport.h"

#include "PlainTown.h"

#include "ActiveTrackRecorder.h"
#include "BaseMapPopUp.h"
#include "CorvanaControls.h"
#include "CvnMapViewProvider.h"
#include "CvnTextBox.h"
#include "ISystemSettings.h"
#include "ManualUiClock.h"
#include "MapDrawInterface.h"
#include "MainMenuFlowMngr.h"
#include "MapBaseScreen.h"
#include "MapFlowMngr.h"
#include "MapObjectLinks.h"
#include "MapPreviewScreens.h"
#include "MapServiceLinks.h"
#include "MapTrackLinks.h"
#include "ObjectCreationWarnings.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "RecordingSwitches.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "SystemManager.h"
#include "TescaInfoPopup.h"
#include "TescaMainFrame.h"
#include "cvnMainFrameRoot.h"
#include "UIFlowMngr.h"
#include "UgdsObjects.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnDataIDs.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnHost.h"
#include "cvnIntValue.h"
#include "cvnActiveHostTest.h"
#include "cvnLayoutHostTest.h"
#include "cvnMapQuickInfo.h"
#include "cvnNavInfoComponent.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnTripComputer.h"
#include "cvnWidgetTesting.h"
#include "cvnSettingsStoreStart.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using mapscreentest::PlainTown;
using townviewtest::kTownLatitude;
using townviewtest::kTownLongitude;

// Lines written on the navigation-information worker and read on the test's thread.
class Journal {
public:
    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lines.push_back(line);
        m_changed.notify_all();
    }
    // What came before the marker line, once it came; the marker itself left out. Empty with a
    // failure when it never comes (a hang, not a measure).
    std::vector<std::string> TakeUntil(const std::string& marker)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        const bool came = m_changed.wait_for(hold, std::chrono::seconds(30), [&] {
            return std::find(m_lines.begin(), m_lines.end(), marker) != m_lines.end();
        });
        EXPECT_TRUE(came) << "the worker never reached " << marker;
        std::vector<std::string> taken;
        for (const std::string& line : m_lines) {
            if (line != marker)
                taken.push_back(line);
        }
        m_lines.clear();
        return taken;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

// The active-track recorder: its state changes and the trip's recording state, as lines.
class RecorderDouble final : public ActiveTrackRecorder {
public:
    explicit RecorderDouble(Journal& journal) : m_journal(journal) {}
    int AddPosition(const cvnPVTData_t&) override { return 0; }
    int SetParameters(const ActiveTrackParameters&) override { return 0; }
    void GetParameters(ActiveTrackParameters&) override {}
    int SetState(int32_t state) override
    {
        m_journal.Add("state " + std::to_string(state));
        return 0;
    }
    int Restart() override
    {
        m_journal.Add("restart");
        return 0;
    }
    // The test's marker: no switch of the recording sends it.
    int Flush() override
    {
        m_journal.Add("flush");
        return 0;
    }
    int SetRecordingState(const ActiveTrackRecordingState& state) override
    {
        m_journal.Add("recording " + std::to_string(state.state) + " " + std::to_string(state.flag));
        return 0;
    }

private:
    Journal& m_journal;
};

Journal* g_journal = nullptr;

// The trip computer: the resets it is told, into the same journal.
class TripDouble final : public cvnTripComputer {
public:
    int Load() override { return 0; }
    void Destroy() override {}
    int UpdateFromPvt(const cvnDetailedPVTData_t&) override { return 0; }
    int SetFineAltitude(uint8_t) override { return 0; }
    int ResetCurrentFields(const NavInfoTripReset& groups) override
    {
        g_journal->Add("reset trip " + std::to_string(groups.mask));
        return 0;
    }
    int ResetCumulativeFields(const NavInfoTripReset&) override { return 0; }
    int SetPaused(int) override { return 0; }
    void GetCurrent(cvnTripRecord&) const override {}
    void GetCumulative(cvnTripRecord&) const override {}
};

// What the recording flows were asked, as "<instance> <slot>".
std::vector<std::string> g_calls;

// A flow of another area with the slots the map flow calls on it.
class RecordingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override { Note("Start"); }

public slots:
    void OnInitializeData(MapTracks::ITracksDataProvider_Ptr data, Tracks::ITrack_Ptr track,
                          Tracks::ITracksFuncProvider_Ptr functions, bool refresh)
    {
        Note(std::string("OnInitializeData") + (data && track && functions ? " complete" : " partial") +
             (refresh ? " refresh" : ""));
        initialisedWith = track;
    }
    void OnAreaCalculationClicked() { Note("OnAreaCalculationClicked"); }
    void GobackFromTracks() { Note("GobackFromTracks"); }

public:
    Tracks::ITrack_Ptr initialisedWith;

private:
    void Note(const std::string& what) { g_calls.push_back(objectName().toStdString() + " " + what); }
};

// An opaque handle of the store's: only ever compared, never dereferenced.
template <class T>
QSharedPointer<T> Handle()
{
    int* held = new int(0);
    return QSharedPointer<T>(reinterpret_cast<T*>(held), [held](T*) { delete held; });
}

class NewWaypoint final : public IMapNewWaypoint {
public:
    NewWaypoint(std::vector<std::string>& log, bool saves) : m_log(log), m_saves(saves) {}
    QString GetName() const override { return QStringLiteral("WPT 001"); }
    bool Save() override
    {
        m_log.push_back("save waypoint");
        return m_saves;
    }

private:
    std::vector<std::string>& m_log;
    bool m_saves;
};

// The user-data store: room and limits per kind, the active track and its save, the stored
// track a save made, new waypoints; and the deletion of the active track a new trip asks for.
class StoreDouble final : public IMapUserDataLink, public IMapTrackLink, public IUserDataStoreLink {
public:
    StoreDouble()
    {
        SetMapUserDataLink(this);
        SetMapTrackLink(this);
        SetUserDataStoreLink(this);
    }
    ~StoreDouble() override
    {
        SetMapUserDataLink(nullptr);
        SetMapTrackLink(nullptr);
        SetUserDataStoreLink(nullptr);
    }

    class TracksData final : public MapTracks::ITracksDataProvider {
    public:
        explicit TracksData(StoreDouble& store) : m_store(store) {}
        Tracks::ITrack_Ptr GetTrack(UserDataObjects::UdoID_t id) override
        {
            m_store.log.push_back("get track " + std::to_string(id));
            return id == UgdsIds::kActiveTrack ? m_store.activeTrack : nullptr;
        }
        bool IsActiveTrack(const Tracks::ITrack_Ptr& track) override { return track == m_store.activeTrack; }
        void UpdateActiveTrack(int) override { m_store.log.push_back("update active track"); }

    private:
        StoreDouble& m_store;
    };

    // IMapUserDataLink
    bool HasFreeSpace(int kind) override { return kind == 0x80 ? trackSpace : waypointSpace; }
    bool IsBelowLimit(int kind) override { return kind == 0x80 ? belowTrackLimit : belowWaypointLimit; }
    MapGeocaches::IGeocachePtr FindGeocache(UserDataObjects::UdoID_t) override { return nullptr; }
    UserDataObjects::UdoID_t FindGeocacheByCode(const QString&) override { return 0; }
    QString GetStatusText(int) override { return QString(); }
    MapTracks::ITracksDataProvider_Ptr CreateTracksDataProvider() override
    {
        lastData = std::make_shared<TracksData>(*this);
        return lastData;
    }
    Tracks::ITracksFuncProvider_Ptr CreateTracksFuncProvider() override
    {
        return Handle<Tracks::ITracksFuncProvider>();
    }

    // IMapTrackLink
    bool ActiveTrackHasPoints() override { return hasPoints; }
    QString TrackName(const Tracks::ITrack_Ptr& track) override
    {
        return track == activeTrack ? QStringLiteral("ACTIVE LOG") : QString();
    }
    void PrepareSave(const Tracks::ITrack_Ptr& track, bool flag) override
    {
        log.push_back(std::string("prepare ") + (track == activeTrack ? "active " : "other ") +
                      (flag ? "true" : "false"));
    }
    bool SaveTrack(const Tracks::ITrack_Ptr& track) override
    {
        log.push_back(track == activeTrack ? "save active" : "save other");
        return saves;
    }
    Tracks::ITrack_Ptr FindStoredTrack(const MapTracks::ITracksDataProvider_Ptr& data,
                                       const Tracks::ITrack_Ptr& track) override
    {
        log.push_back(std::string("find stored") + (data == lastData && track == activeTrack ? "" : " of another"));
        return storedFound ? storedTrack : nullptr;
    }
    std::unique_ptr<IMapNewWaypoint> CreateWaypoint(double latitude, double longitude, double elevation) override
    {
        created = {latitude, longitude, elevation};
        return makesWaypoint ? std::make_unique<NewWaypoint>(log, waypointSaves) : nullptr;
    }

    // IUserDataStoreLink
    int DeleteObjects(uint32_t kind, const uint32_t* ids, uint32_t count) override
    {
        char line[48];
        std::snprintf(line, sizeof line, "delete %X %X %u", kind, count > 0 ? ids[0] : 0u, count);
        log.emplace_back(line);
        return 1;
    }
    QPixmap GetSymbolPixmap(uint32_t, int, int, int) override { return {}; }

    // Room everywhere, a track with points that saves, the log empty.
    void Reset()
    {
        trackSpace = belowTrackLimit = waypointSpace = belowWaypointLimit = true;
        hasPoints = saves = storedFound = makesWaypoint = waypointSaves = true;
        lastData = nullptr;
        log.clear();
        created.clear();
    }

    bool trackSpace = true;
    bool belowTrackLimit = true;
    bool waypointSpace = true;
    bool belowWaypointLimit = true;
    bool hasPoints = true;
    bool saves = true;
    bool storedFound = true;
    bool makesWaypoint = true;
    bool waypointSaves = true;
    Tracks::ITrack_Ptr activeTrack = Handle<Tracks::ITrack>();
    Tracks::ITrack_Ptr storedTrack = Handle<Tracks::ITrack>();
    MapTracks::ITracksDataProvider_Ptr lastData;
    std::vector<std::string> log;
    std::vector<double> created;
};

// The pick result over the provider's view alone: nothing stored is found, every pick is the
// map point under it.
struct PlainPick {
    explicit PlainPick(CvnMapViewProvider& provider) : view(provider), info(Over(view)) {}
    static cvnMapQuickInfoServices Over(ProviderQuickInfoView& view)
    {
        cvnMapQuickInfoServices services;
        services.view = &view;
        services.showTracks = [] { return 0; };
        return services;
    }
    ProviderQuickInfoView view;
    cvnMapQuickInfo info;
};

class MapFlowTracksTest : public cvnUICoreTesting::ActiveHostTest {
protected:
    void SetUp() override
    {
        ActiveHostTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMapObjectTypes();
        WidgetsTransitionSettings::SetAnimationsEnabled(false);
        CorvanaControls::SetKeypadNavigation(false);
        g_calls.clear();

        // The settings store on the bus, which the switches write and read.
        ASSERT_NO_FATAL_FAILURE(cvnUICoreTesting::StartSettingsStore(Host("App"), &store_));

        // The navigation-information component over the doubles.
        g_journal = &journal_;
        cvnTrip_SetFactory([]() -> cvnTripComputer* { return new TripDouble; });
        SetActiveTrackRecorder(&recorder_);
        navInfo_ = new cvnNavInfoComponent;
        ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_NAVINFO, navInfo_), 0);
        ASSERT_EQ(navInfo_->Init(), 0);
        ASSERT_TRUE(Worked().empty());

        // The map over the town.
        townviewtest::Ticks() = 1000;
        cvnHost::SetTickSource(&townviewtest::SteppedTicks);
        town_ = std::make_unique<town::TownMapView>(scene_, root_, false);
        ASSERT_TRUE(town_->IsOpen()) << town_->Failure();
        provider_ =
            std::make_unique<CvnMapViewProvider>(QRect(0, 0, 240, 320), townviewtest::QuietTownServices(*town_));
        ASSERT_NE(provider_->MapDraw(), nullptr);
        plain_.Dress(*provider_->MapDraw(), scene_);
        ASSERT_TRUE(townviewtest::Deliver(*provider_, townviewtest::kFixId,
                                          townviewtest::Fix(kTownLongitude, kTownLatitude)));

        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        for (const char* type : {"TrackDetailsFlow", "MainMenuFlow"})
            RegisterFlowFactory(QString::fromLatin1(type), [] { return new RecordingFlow; });
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            boxes_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return boxes_.data();
        });

        MapFlowServices services;
        services.mapView = [this] { return provider_.get(); };
        services.pickResult = [](CvnMapViewProvider& view) {
            auto holder = std::make_shared<PlainPick>(view);
            return std::shared_ptr<cvnMapQuickInfo>(holder, &holder->info);
        };
        map_ = new MapFlowMngr(std::move(services));
        map_->setObjectName(QStringLiteral("MainMapFlow"));
        map_->Start();
        map_->show();
        RunEvents();
    }

    void TearDown() override
    {
        // The flows go before the map view and the bus their providers use.
        cvnUICoreTesting::DeleteFlows(frame_, {map_});
        RunEvents();
        SetRootFrame(nullptr);
        provider_.reset();
        town_.reset();
        cvnHost::SetTickSource(nullptr);
        providertest::BusManager().Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        SetActiveTrackRecorder(nullptr);
        cvnTrip_SetFactory(nullptr);
        g_journal = nullptr;
        CorvanaControls::SetKeypadNavigation(false);
        SystemManager::Destroy();
        LayoutHostTest::TearDown();
    }

    // What the worker did since the last call, once it has carried out everything sent before.
    std::vector<std::string> Worked()
    {
        cvnCDataItem<cvnIntValue_t> item(cvnNavInfoComponent::kRecorderFlush, true);
        EXPECT_EQ(cvnCManager::SendDataTo(cvnNavInfoComponent::kRecorderFlush, &item), 0);
        return journal_.TakeUntil("flush");
    }
    // The four switches' settings as "started paused trip backtrack".
    static std::string Flags()
    {
        return std::to_string(IsTrackRecordingStarted()) + std::to_string(IsTrackRecordingPaused()) +
               std::to_string(IsTripRecordingStarted()) + std::to_string(IsBacktrackMode());
    }
    // A trip running, as a confirmed start leaves it; the worker's and the store's part dropped.
    void Record()
    {
        ASSERT_EQ(StartTripRecording(true), 0);
        Worked();
        store_double_.log.clear();
        ASSERT_EQ(Flags(), "1011");
    }

    // Runs a real event loop until what is posted now has been handled, deferred deletions too.
    static void RunEvents()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
    // The newest request the message-box flow got; an empty one for none.
    SMessageBoxData LastBox() const
    {
        return boxes_.isNull() || boxes_->received.isEmpty() ? SMessageBoxData() : boxes_->received.last();
    }
    void Answer(const char* button)
    {
        ASSERT_FALSE(boxes_.isNull());
        ASSERT_NE(boxes_->box, nullptr);
        auto* widget = boxes_->box->findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(widget, nullptr) << button;
        QTest::mouseClick(widget, Qt::LeftButton);
        RunEvents();
    }
    // Every box there is answered and gone, the requests forgotten.
    void DropBoxes()
    {
        while (!boxes_.isNull() && boxes_->box != nullptr)
            Answer("btnClose");
        if (!boxes_.isNull())
            boxes_->received.clear();
    }
    // The text of the map flow's information pop-up; empty for none.
    QString InfoPopupText() const
    {
        for (TescaInfoPopup* popup : map_->findChildren<TescaInfoPopup*>()) {
            if (auto* text = popup->findChild<CvnTextBox*>(QStringLiteral("txtMessage")))
                return text->content();
        }
        return QString();
    }
    // The information pop-ups have gone after their display time.
    void LetInfoPopupsGo(int ms)
    {
        clock_.Advance(ms);
        RunEvents();
    }
    void SaveScreen(const QString& name)
    {
        RunEvents();
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR)));
        EXPECT_TRUE(host_->grab().save(QStringLiteral(SCREEN_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"),
                                       "PNG"))
            << name.toStdString();
    }

    cvnUICoreTesting::ManualUiClock clock_;
    cvnSavedSettingsComponent* store_ = nullptr;
    Journal journal_;
    RecorderDouble recorder_{journal_};
    cvnNavInfoComponent* navInfo_ = nullptr;
    StoreDouble store_double_;
    town::Scene scene_ = town::MakeScene(35);
    std::unique_ptr<town::TownMapView> town_;
    std::unique_ptr<CvnMapViewProvider> provider_;
    PlainTown plain_;
    TescaMainFrame* frame_ = nullptr;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> boxes_;
    MapFlowMngr* map_ = nullptr;
};

const QString kNotSaved = QStringLiteral("Track is not saved. No active track is available.");

// ---- Recording.

TEST_F(MapFlowTracksTest, TheStartQuestionAnsweredYesStartsANewTripWithTheActiveTrackCleared)
{
    struct Case {
        const char* button;
        std::vector<std::string> worker;
        std::vector<std::string> store;
        std::string flags;
    };
    const Case cases[] = {
        {"btnNo", {}, {}, "0000"},
        // The trip switched on, its values reset, the recording started on a cleared track.
        {"btnYes", {"recording 1 1", "reset trip 15", "state 1"}, {"delete 80 17 1"}, "1011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        store_double_.log.clear();
        ASSERT_TRUE(InvokeBySignature(map_, "1OnStartTrip()"));
        const SMessageBoxData box = LastBox();
        EXPECT_EQ(box.text, QStringLiteral("Clear Active Track & Start New Track?"));
        EXPECT_EQ(box.title, QStringLiteral("Start New Track"));
        EXPECT_EQ(box.buttons, 8204);
        EXPECT_EQ(box.timeoutMs, 0u);
        EXPECT_EQ(box.receiver, map_);
        if (std::string(c.button) == "btnYes")
            SaveScreen(QStringLiteral("MapFlowMngr_startTrackQuestion"));
        // Nothing happens before the answer.
        EXPECT_TRUE(Worked().empty());
        Answer(c.button);
        EXPECT_EQ(Worked(), c.worker);
        EXPECT_EQ(store_double_.log, c.store);
        EXPECT_EQ(Flags(), c.flags);
    }
}

TEST_F(MapFlowTracksTest, DecliningTheSaveQuestionKeepsRecording)
{
    Record();
    ASSERT_TRUE(InvokeBySignature(map_, "1OnStopTrip()"));
    const SMessageBoxData box = LastBox();
    EXPECT_EQ(box.text, QStringLiteral("Save Active Track?"));
    EXPECT_EQ(box.title, QStringLiteral("Save Track"));
    EXPECT_EQ(box.buttons, 8204);
    EXPECT_EQ(box.timeoutMs, 0u);
    SaveScreen(QStringLiteral("MapFlowMngr_saveTrackQuestion"));
    Answer("btnNo");
    EXPECT_TRUE(Worked().empty());
    EXPECT_TRUE(store_double_.log.empty());
    EXPECT_EQ(Flags(), "1011");
    EXPECT_EQ(InfoPopupText(), QString());
}

TEST_F(MapFlowTracksTest, SavingFromTheMapEndsTheTripWhetherOrNotATrackWasStored)
{
    struct Case {
        const char* name;
        int answer;
        bool trackSpace;
        bool belowLimit;
        bool hasPoints;
        bool saves;
        std::vector<std::string> store;
        QString message;  // the box afterwards; empty for none
        bool stops;
    };
    const std::string prepare = ProductConfig::GetFlag10() ? "" : "prepare active false";
    auto withPrepare = [&](std::vector<std::string> log) {
        if (!prepare.empty())
            log.insert(log.begin() + 1, prepare);
        return log;
    };
    const Case cases[] = {
        {"saved", 4, true, true, true, true, withPrepare({"get track 23", "save active"}), QString(), true},
        {"saved on the keyboard's OK", 16, true, true, true, true, withPrepare({"get track 23", "save active"}),
         QString(), true},
        {"an empty track", 1, true, true, false, true, {}, kNotSaved, true},
        {"the save fails", 4, true, true, true, false, withPrepare({"get track 23", "save active"}), kNotSaved,
         true},
        // A full store keeps the recording running.
        {"no free space", 4, false, true, true, true, {}, TrackCreateErrorText(0), false},
        {"no free space and at the limit", 4, false, false, true, true, {}, TrackCreateErrorText(0), false},
        {"at the limit", 4, true, false, true, true, {}, TrackCreateErrorText(1), false},
        {"cancelled", 2, true, true, true, true, {}, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record();
        store_double_.trackSpace = c.trackSpace;
        store_double_.belowTrackLimit = c.belowLimit;
        store_double_.hasPoints = c.hasPoints;
        store_double_.saves = c.saves;
        ASSERT_TRUE(InvokeBySignature(map_, "1OnStopMboxConfirm(int)", Q_ARG(int, c.answer)));
        EXPECT_EQ(store_double_.log, c.store);
        const bool tried = std::find(c.store.begin(), c.store.end(), "save active") != c.store.end();
        EXPECT_EQ(InfoPopupText(), tried ? QStringLiteral("Saving ACTIVE LOG...") : QString());
        if (c.answer == 4 && c.saves && c.hasPoints && c.trackSpace && c.belowLimit)
            SaveScreen(QStringLiteral("MapFlowMngr_savingTrack"));
        const SMessageBoxData box = LastBox();
        EXPECT_EQ(box.text, c.message);
        if (c.message == kNotSaved) {
            EXPECT_EQ(box.buttons, 4112);
        }
        // The trip switched off and the track recording resumed on its own.
        const std::vector<std::string> stopped = {"recording 1 0", "state 1"};
        EXPECT_EQ(Worked(), c.stops ? stopped : std::vector<std::string>());
        EXPECT_EQ(Flags(), c.stops ? "1000" : "1011");
        LetInfoPopupsGo(2000);
        EXPECT_EQ(InfoPopupText(), QString());
        DropBoxes();
        store_double_.Reset();
    }
}

TEST_F(MapFlowTracksTest, ResumingAfterABacktrackClearsTheBacktrackMode)
{
    Record();
    ASSERT_TRUE(InvokeBySignature(map_, "1OnPauseTrip()"));
    EXPECT_EQ(Worked(), std::vector<std::string>{"state 2"});
    EXPECT_EQ(Flags(), "1111");
    ASSERT_TRUE(InvokeBySignature(map_, "1OnResumeTrip()"));
    EXPECT_EQ(Worked(), std::vector<std::string>{"state 1"});
    EXPECT_EQ(Flags(), "1010");
}

// ---- Saving from the area screen.

TEST_F(MapFlowTracksTest, AnAreaSaveOpensTheOverviewOfTheStoredTrackOnlyOnceThePopUpHasGone)
{
    Record();
    QPointer<MapAreaScreen> area = new MapAreaScreen(map_, map_);
    area->show();
    ASSERT_TRUE(InvokeBySignature(map_, "1OnSaveTrackFromAreaCalc()"));
    EXPECT_EQ(store_double_.log, (std::vector<std::string>{"get track 23", "save active"}));
    EXPECT_EQ(InfoPopupText(), QStringLiteral("Saving ACTIVE LOG..."));
    EXPECT_EQ(Worked(), (std::vector<std::string>{"recording 1 0", "state 1"}));
    EXPECT_EQ(LastBox().text, QString());

    // The overview waits for the pop-up.
    LetInfoPopupsGo(1999);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(map_->isVisible());
    LetInfoPopupsGo(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"TrackDetails OnInitializeData complete", "TrackDetails Start",
                                                 "TrackDetails OnAreaCalculationClicked"}));
    auto* details = qobject_cast<RecordingFlow*>(FindFlow(QString(), QStringLiteral("TrackDetails")));
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->initialisedWith, store_double_.storedTrack);
    EXPECT_TRUE(std::find(store_double_.log.begin(), store_double_.log.end(), "find stored") != store_double_.log.end());
    EXPECT_TRUE(details->isVisible());
    EXPECT_TRUE(area.isNull() || area->IsClosed());
    EXPECT_FALSE(map_->isVisible());

    // Its back leads to the main menu's tracks, the overview closed.
    g_calls.clear();
    QPointer<RecordingFlow> closing(details);
    emit details->BackEvent(details);
    RunEvents();
    EXPECT_TRUE(closing.isNull() || !closing->isVisible());
    EXPECT_EQ(g_calls, std::vector<std::string>{"Main_MainMenuFlow GobackFromTracks"});
    UIFlowMngr* menu = FindFlow(QString(), QStringLiteral("Main_MainMenuFlow"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
}

// The overview was connected whatever the save's result and opened a track that was never
// stored; it now opens only for a track the save stored.
TEST_F(MapFlowTracksTest, AnAreaSaveThatStoredNothingOpensNoOverview)
{
    struct Case {
        const char* name;
        bool trackSpace;
        bool belowLimit;
        bool hasPoints;
        bool saves;
        bool storedFound;
        QString message;
        bool stops;
    };
    const Case cases[] = {
        {"the save fails", true, true, true, false, true, kNotSaved, true},
        {"an empty track", true, true, false, true, true, kNotSaved, true},
        {"no stored track found", true, true, true, true, false, QString(), true},
        // A store without room warns as the save from the menu does; the recording goes on.
        {"no free space", false, true, true, true, true, TrackCreateErrorText(0), false},
        {"at the limit", true, false, true, true, true, TrackCreateErrorText(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record();
        g_calls.clear();
        store_double_.trackSpace = c.trackSpace;
        store_double_.belowTrackLimit = c.belowLimit;
        store_double_.hasPoints = c.hasPoints;
        store_double_.saves = c.saves;
        store_double_.storedFound = c.storedFound;
        map_->show();
        QPointer<MapAreaScreen> area = new MapAreaScreen(map_, map_);
        area->show();
        ASSERT_TRUE(InvokeBySignature(map_, "1OnSaveTrackFromAreaCalc()"));
        EXPECT_EQ(LastBox().text, c.message);
        const std::vector<std::string> stopped = {"recording 1 0", "state 1"};
        EXPECT_EQ(Worked(), c.stops ? stopped : std::vector<std::string>());
        EXPECT_EQ(Flags(), c.stops ? "1000" : "1011");
        LetInfoPopupsGo(2000);
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(FindFlow(QString(), QStringLiteral("TrackDetails")), nullptr);
        EXPECT_TRUE(map_->isVisible());
        ASSERT_FALSE(area.isNull());
        EXPECT_FALSE(area->IsClosed());
        area->close();
        DropBoxes();
        store_double_.Reset();
    }
}

// ---- The quick waypoint.

// Return held on the map: the quick waypoint with JOYSTICK_MODE 0, the dashboard otherwise.
TEST_F(MapFlowTracksTest, TheQuickWaypointSavesTheMapPositionAndSaysSo)
{
    struct Case {
        const char* name;
        bool space;
        bool belowLimit;
        bool saves;
        int error;  // -1: saved
        int joystickMode;
    };
    const Case cases[] = {
        {"saved", true, true, true, -1, 0},
        {"no free space", false, true, true, 0, 0},
        {"no free space and at the limit", false, false, true, 0, 0},
        {"at the limit", true, false, true, 1, 0},
        // A waypoint the store did not keep is not reported as saved.
        {"the save fails", true, true, false, 2, 0},
        {"JOYSTICK_MODE 1 opens the dashboard", true, true, true, -1, 1},
        {"JOYSTICK_MODE 2 opens the dashboard", true, true, true, -1, 2},
    };
    ISystemSettings* system = GetSystemSettings();
    ASSERT_NE(system, nullptr);
    RegisterFlowFactory(QStringLiteral("DashboardFlow"), [] { return new RecordingFlow; });
    struct Restore {
        ISystemSettings* system;
        ~Restore()
        {
            RegisterFlowFactory(QStringLiteral("DashboardFlow"), nullptr);
            system->SetJoystickMode(0);
        }
    } restore{system};
    EnginePoint anchor;
    provider_->MapDraw()->GetAnchor(&anchor);
    double expected[2] = {0.0, 0.0};
    provider_->MapDraw()->ScreenToGeo(expected, anchor.x, anchor.y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_double_.waypointSpace = c.space;
        store_double_.belowWaypointLimit = c.belowLimit;
        store_double_.waypointSaves = c.saves;
        store_double_.created.clear();
        g_calls.clear();
        system->SetJoystickMode(c.joystickMode);
        ASSERT_TRUE(InvokeBySignature(map_, "1OnLongPressKey()"));
        if (c.joystickMode != 0) {
            EXPECT_EQ(g_calls, std::vector<std::string>{"MainDashboardFlow Start"});
            UIFlowMngr* dashboard = FindFlow(QString(), QStringLiteral("MainDashboardFlow"));
            ASSERT_NE(dashboard, nullptr);
            EXPECT_TRUE(dashboard->isVisible());
            for (const MapBaseScreen* screen : map_->findChildren<MapBaseScreen*>())
                EXPECT_FALSE(screen->isVisible()) << screen->metaObject()->className();
            EXPECT_TRUE(store_double_.created.empty());
            EXPECT_EQ(InfoPopupText(), QString());
            EXPECT_EQ(LastBox().text, QString());
            // Its back event brings the map back and closes it.
            QPointer<UIFlowMngr> gone(dashboard);
            emit dashboard->BackEvent(dashboard);
            RunEvents();
            EXPECT_TRUE(gone.isNull());
            EXPECT_TRUE(map_->isVisible());
            continue;
        }
        ASSERT_NE(map_->PickResult(), nullptr);
        EXPECT_EQ(map_->PickResult()->GetScreenPoint(), QPoint(anchor.x, anchor.y));
        if (c.error < 0) {
            EXPECT_EQ(InfoPopupText(), QStringLiteral("Waypoint \"WPT 001\" Saved"));
            ASSERT_EQ(store_double_.created.size(), 3u);
            EXPECT_NEAR(store_double_.created[0], expected[1], 1e-9);
            EXPECT_NEAR(store_double_.created[1], expected[0], 1e-9);
            EXPECT_EQ(store_double_.created[2], map_->PickResult()->GetElevation());
            // The new waypoint picked again and shown with its pop-up.
            bool popUpShown = false;
            for (const BaseMapPopUp* popUp : map_->findChildren<BaseMapPopUp*>())
                popUpShown = popUpShown || popUp->isVisible();
            EXPECT_TRUE(popUpShown);
            EXPECT_EQ(LastBox().text, QString());
        } else {
            EXPECT_EQ(InfoPopupText(), QString());
            EXPECT_EQ(LastBox().text, WaypointCreateErrorText(c.error));
            EXPECT_EQ(store_double_.created.empty(), c.error != 2);
        }
        LetInfoPopupsGo(1500);
        EXPECT_EQ(InfoPopupText(), QString());
        InvokeBySignature(map_, "1OnHidePopups()");
        DropBoxes();
    }
}

TEST_F(MapFlowTracksTest, WithKeypadNavigationTheQuickWaypointTakesTheCursorsPoint)
{
    CorvanaControls::SetKeypadNavigation(true);
    provider_->OnCursorMoved();
    ASSERT_TRUE(provider_->IsPanned());
    double cursor[2] = {0.0, 0.0};
    provider_->MapDraw()->ScreenToGeo(cursor, 60, 100);
    provider_->SetCursorAnchor(60, 100, cursor[0], cursor[1]);
    ASSERT_TRUE(InvokeBySignature(map_, "1OnLongPressKey()"));
    ASSERT_EQ(store_double_.created.size(), 3u);
    EXPECT_NEAR(store_double_.created[0], cursor[1], 1e-9);
    EXPECT_NEAR(store_double_.created[1], cursor[0], 1e-9);
    EXPECT_EQ(InfoPopupText(), QStringLiteral("Waypoint \"WPT 001\" Saved"));
}

// The texts the context menu and the other areas reach these slots by, and the main menu's
// return from the tracks that the back from the overview calls.
TEST(MapFlowTracksSignatureTest, TheTrackSlotsResolveByTheirTexts)
{
    const std::vector<std::pair<const QMetaObject*, const char*>> signatures = {
        {&MapFlowMngr::staticMetaObject, "1OnStartTrip()"},
        {&MapFlowMngr::staticMetaObject, "1OnStopTrip()"},
        {&MapFlowMngr::staticMetaObject, "1OnPauseTrip()"},
        {&MapFlowMngr::staticMetaObject, "1OnResumeTrip()"},
        {&MapFlowMngr::staticMetaObject, "1OnStartMboxConfirm(int)"},
        {&MapFlowMngr::staticMetaObject, "1OnStopMboxConfirm(int)"},
        {&MapFlowMngr::staticMetaObject, "1OnSaveTrackFromAreaCalc()"},
        {&MapFlowMngr::staticMetaObject, "1ShowAreaOverView()"},
        {&MapFlowMngr::staticMetaObject, "1OnBackFromAreaOverViewClicked()"},
        {&MapFlowMngr::staticMetaObject, "1OnWptCreateSave()"},
        {&MainMenuFlowMngr::staticMetaObject, "1GobackFromTracks()"},
    };
    for (const auto& [meta, signature] : signatures) {
        const QByteArray normalised = QMetaObject::normalizedSignature(signature + 1);
        EXPECT_GE(meta->indexOfMethod(normalised.constData()), 0) << meta->className() << "::" << signature;
    }
}

}  // namespace

#include "MapFlowTracksTest.moc"
