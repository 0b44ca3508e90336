// The track logging, sensors and alarms pages of a profile over the layouts library and the real
// settings store, driven by taps: what each choice writes at once (and what an unchanged alarm
// does not), which lists follow, what is shown or hidden; the recording controls of model kind 3
// over a tracks double; a page the tools flow keeps hidden and shows again for another profile.
#include "CorvanaControls.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnPushCheckBox.h"
#include "ICommonSettings.h"
#include "ManualUiClock.h"
#include "ProductConfig.h"
#include "ProfileEditAlarmsScreen.h"
#include "ProfileEditSensorsScreen.h"
#include "ProfileEditTracksScreen.h"
#include "RecordingSwitches.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "SettingsScreensFixture.h"
#include "ToolsFlowMngr.h"
#include "TrackInterfaces.h"
#include "cvnCSettingValue.h"
#include "cvnCommonPopupFixture.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnPlainBackground.h"
#include "cvnSavedSettingsComponent.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

#include <string>
#include <utility>
#include <vector>

namespace cvnProfilePagesTesting {
namespace {

namespace Key = SettingsSchema::Key;
using SettingsSchema::CurrentSettingId;
using SettingsSchema::ProfileSettingId;

// Marks a current-settings key: still there afterwards, nothing was written to it.
constexpr int kSentinel = -77;
constexpr int kEdited = 0;

// The flows' side: the back slots, and the providers the pages ask for.
class OwnerDouble : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> calls;
    Tracks::ITracksDataProvider_Ptr tracks;

    Q_INVOKABLE void QueryInterface(IProfileSettings** settings)
    {
        if (settings != nullptr)
            *settings = GetProfileSettings();
    }
    Q_INVOKABLE void QueryInterface(Tracks::ITracksDataProvider_Ptr* provider)
    {
        if (provider != nullptr)
            *provider = tracks;
    }

public slots:
    void OnProfileEditTracksBackClicked() { calls.emplace_back("tracks back"); }
    void OnProfileEditSensorsBackClicked() { calls.emplace_back("sensors back"); }
    void OnProfileEditAlarmsBackClicked() { calls.emplace_back("alarms back"); }
};

// The active track as the recording controls see it.
class TracksDouble : public Tracks::ITracksDataProvider {
public:
    bool visible = true;
    int clears = 0;

    bool IsActiveTrackVisible() override { return visible; }
    void SetActiveTrackVisibility(bool on) override { visible = on; }
    bool ClearActiveTrack() override
    {
        ++clears;
        return true;
    }

    QSharedPointer<UserDataObjects::IUdoList> CreateList(const QString&) override { return {}; }
    Tracks::ITrackInfo_Ptr GetObject(Tracks::UdoID_t) override { return {}; }
    Tracks::ITrack_Ptr EditObject(Tracks::ITrackInfo_Ptr) override { return {}; }
    Tracks::ITrack_Ptr CreateObject() override { return {}; }
    bool DeleteAll() override { return false; }
    bool GetBoundingBox(QSharedPointer<UserDataObjects::IUdoList>, int, int, double*, double*, double*,
                        double*) override
    {
        return false;
    }
    bool HasFreeSpace() override { return true; }
    bool IsBelowLimit() override { return true; }
    void ConnectActiveTrackUpdated(const QObject*, const char*) override {}
    void DisconnectActiveTrackUpdated(const QObject*, const char*) override {}
    Tracks::ITrack_Ptr CreateNewTrack() override { return {}; }
    Tracks::ITrack_Ptr CreateTrackCopy(Tracks::UdoID_t) override { return {}; }
    Tracks::ITrackStatistics* CreateTrackStatistics(Tracks::ITrackInfo_Ptr) override { return nullptr; }
    bool ActiveTrackHasPoints() override { return true; }
    Tracks::ITrackInfo_Ptr GetActiveTrack() override { return {}; }
    bool DeleteTrack(Tracks::UdoID_t) override { return false; }
    Tracks::ITrackInfoList_Ptr CreateTrackList(const QString&) override { return {}; }
    UserDataObjects::ISymbolListPtr GetSymbolList() override { return {}; }
    bool GetTrackBounds(Tracks::UdoID_t, double&, double&, double&, double&) override { return false; }
    Tracks::ITracksDataProvider* GetSelf() override { return this; }
    QObject* GetQObject() override { return nullptr; }
};

class ProfilePagesTest : public cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        // The profile pages belong to the models with profiles; kind 0 has no keypad navigation.
        cvnSettingsTesting::ApplyModelKind(0);
        CorvanaControls::SetKeypadNavigation(false);
        ASSERT_NO_FATAL_FAILURE(OpenSettingsStore(&store_));
        cvnUICoreTesting::InstallPlainBackground();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            messages_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return messages_.data();
        });
        // The edited profile is the active one, in kilometres and km/h; every key holds 0 but the
        // interval (the third), the compass, the barometer and the alarm volume (on).
        ASSERT_NO_FATAL_FAILURE(StoreInt(CurrentSettingId(Key::ACTIVE_PROFILE), kEdited));
        for (int profile = 0; profile < SettingsSchema::kProfileCount; ++profile) {
            for (int key = Key::DISTANCE_UNITS; key <= Key::ALARM_GEOFENCING; ++key) {
                if (key != Key::CURRENCY_VALUE && key != Key::POI_VISIBILITY) {
                    ASSERT_NO_FATAL_FAILURE(StoreInt(ProfileSettingId(profile, key), 0));
                }
            }
        }
        ASSERT_NO_FATAL_FAILURE(StoreInt(ProfileSettingId(kEdited, Key::TRACK_LOGGING_MODE_DETAILED), 2));
        ASSERT_NO_FATAL_FAILURE(StoreInt(ProfileSettingId(kEdited, Key::ELECTRONIC_COMPASS), 1));
        ASSERT_NO_FATAL_FAILURE(StoreInt(ProfileSettingId(kEdited, Key::BAROMETER), 1));
        ASSERT_NO_FATAL_FAILURE(StoreInt(ProfileSettingId(kEdited, Key::ALARM_VOLUME), 1));
        ASSERT_NO_FATAL_FAILURE(StoreInt(RecordingIds::kTrackRecordingPaused, 0));
        GetCommonSettings()->SetSelectedProfile(kEdited);
    }
    void TearDown() override
    {
        DeleteOwned();
        delete messages_.data();
        RunEvents();
        for (ToolsScreenKind kind : {ToolsScreenKind::Tracks, ToolsScreenKind::Sensors, ToolsScreenKind::ProfileAlarms})
            SetToolsScreenMaker(kind, nullptr);
        ReleaseSettingsRef();
        RunEvents();
        CloseSettingsStore();
        cvnUICoreTesting::RemovePlainBackground();
        cvnSettingsTesting::ApplyModelKind(ProductConfig::kSelectedModelKind);
        MainFramePopupTest::TearDown();
    }

    void StoreInt(uint32_t id, int value) { ASSERT_EQ(store_->SetValue(id, cvnCSettingValue(value)), 0); }
    int StoredInt(uint32_t id) { return store_->GetValue(id).GetInt(); }

    template <typename T>
    T* Open(T* screen)
    {
        return ShowFullSize(Own(screen));
    }

    // Opens the list and taps the row with the text, as a finger would.
    void Choose(QWidget* root, const char* combo, const char* text)
    {
        auto* box = root->findChild<CvnComboBox*>(QLatin1String(combo));
        ASSERT_NE(box, nullptr) << combo;
        ASSERT_TRUE(box->isVisibleTo(root)) << combo;
        const int row = box->findText(QLatin1String(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(row, 0) << combo << " lacks " << text;
        box->showPopup();
        CvnComboBoxListView* list = box->popupList();
        ASSERT_NE(list, nullptr) << combo;
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index, QAbstractItemView::PositionAtCenter);
        RunEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        RunEvents();
        ASSERT_EQ(box->currentIndex(), row) << combo;
    }
    static QStringList Rows(const QWidget* root, const char* combo)
    {
        QStringList rows;
        if (auto* box = root->findChild<QComboBox*>(QLatin1String(combo))) {
            for (int row = 0; row < box->count(); ++row)
                rows.append(box->itemText(row));
        }
        return rows;
    }
    // Texts as gtest can print them.
    static std::string Current(const QWidget* root, const char* combo)
    {
        auto* box = root->findChild<QComboBox*>(QLatin1String(combo));
        return box != nullptr ? box->currentText().toStdString() : std::string("<none>");
    }
    static std::string Text(const QStringList& rows) { return rows.join(QLatin1Char('|')).toStdString(); }
    static bool Shown(const QWidget* root, const char* name) { return cvnSettingsTesting::VisibleIn(root, name); }

    // Installed first, so that it outlives every timer made from it.
    cvnUICoreTesting::ManualUiClock clock_;
    cvnSavedSettingsComponent* store_ = nullptr;
    OwnerDouble owner_;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> messages_;
};

const QStringList kIntervals{"1 second", "5 seconds", "10 seconds", "20 seconds", "60 seconds"};
const QStringList kDistances{"15 m", "30 m", "75 m", "150 m", "300 m", "0.8 km", "1.6 km", "3.2 km"};

TEST_F(ProfilePagesTest, EachChoiceIsWrittenAtOnceAndTheListsAndControlsFollow)
{
    QWidget* pages[] = {Open(new ProfileEditTracksScreen(&owner_, frame_)),
                        Open(new ProfileEditSensorsScreen(&owner_, frame_)),
                        Open(new ProfileEditAlarmsScreen(&owner_, frame_))};
    pages[1]->hide();
    pages[2]->hide();
    // As filled from the store.
    EXPECT_EQ(Current(pages[0], "comboLogMode"), "Auto (Coarse)");
    EXPECT_FALSE(Shown(pages[0], "comboLogModeDetail"));
    EXPECT_EQ(Current(pages[1], "comboCompass"), "On");
    EXPECT_TRUE(Shown(pages[1], "comboSpeedThresh"));
    EXPECT_EQ(Text(Rows(pages[1], "comboSpeedThresh")), "3.0 Kph|4.0 Kph|5.0 Kph|6.0 Kph");
    EXPECT_EQ(Current(pages[2], "comboArrival"), "Off");
    EXPECT_EQ(Current(pages[2], "comboAlarmVolume"), "On");
    EXPECT_EQ(Rows(pages[2], "comboArrivalDistance").value(0).toStdString(), "6 m");

    using Writes = std::vector<std::pair<int, int>>;  // key, value in the profile and the current settings
    using Views = std::vector<std::pair<const char*, bool>>;  // child, shown
    const struct Case {
        int page;
        const char* combo;
        const char* choice;
        int key;
        Writes writes;  // empty: the key is left alone
        const char* refreshed = nullptr;
        QStringList rows = {};
        Views views = {};
    } cases[] = {
        {0, "comboLogMode", "By Time", Key::TRACK_LOGGING_MODE, {{Key::TRACK_LOGGING_MODE, 2}}, "comboLogModeDetail",
         kIntervals, {{"comboLogModeDetail", true}}},
        {0, "comboLogModeDetail", "20 seconds", Key::TRACK_LOGGING_MODE_DETAILED,
         {{Key::TRACK_LOGGING_MODE_DETAILED, 3}}},
        {0, "comboLogMode", "By Distance", Key::TRACK_LOGGING_MODE, {{Key::TRACK_LOGGING_MODE, 3}},
         "comboLogModeDetail", kDistances, {{"comboLogModeDetail", true}}},
        {0, "comboLogMode", "Auto (Continuous)", Key::TRACK_LOGGING_MODE, {{Key::TRACK_LOGGING_MODE, 1}},
         "comboLogModeDetail", {}, {{"comboLogModeDetail", false}}},
        {1, "comboCompass", "Off", Key::ELECTRONIC_COMPASS, {{Key::ELECTRONIC_COMPASS, 0}}, nullptr, {},
         {{"comboSpeedThresh", false}, {"lblSpeedThresh", false}}},
        {1, "comboCompass", "On", Key::ELECTRONIC_COMPASS, {{Key::ELECTRONIC_COMPASS, 1}}, nullptr, {},
         {{"comboSpeedThresh", true}, {"lblSpeedThresh", true}}},
        // The entry and its speed in millimetres per second.
        {1, "comboSpeedThresh", "5.0 Kph", Key::COMPASS_SPEED_THRESH_INDEX,
         {{Key::COMPASS_SPEED_THRESH_INDEX, 2}, {Key::COMPASS_SPEED_THRESH, 1388}}},
        {1, "comboBarometer", "Off", Key::BAROMETER, {{Key::BAROMETER, 0}}},
        {2, "comboOffCourse", "Off", Key::ALARM_OFF_COURSE, {}},
        {2, "comboOffCourse", "0.8 km", Key::ALARM_OFF_COURSE, {{Key::ALARM_OFF_COURSE, 6}}},
        {2, "comboOffCourse", "0.8 km", Key::ALARM_OFF_COURSE, {}},
        {2, "comboArrival", "Off", Key::ALARM_ARRIVAL, {}},
        {2, "comboGPSFixLost", "On", Key::ALARM_GPS_FIX_LOST, {{Key::ALARM_GPS_FIX_LOST, 1}}},
        {2, "comboGPSFixLost", "On", Key::ALARM_GPS_FIX_LOST, {}},
        {2, "comboAnchor", "Off", Key::ALARM_ANCHOR, {}},
        // The tone and the volume are written even unchanged.
        {2, "comboAlarmTone", "Beep", Key::ALARM_TONE, {{Key::ALARM_TONE, 0}}},
        {2, "comboAlarmVolume", "On", Key::ALARM_VOLUME, {{Key::ALARM_VOLUME, 1}}},
        {2, "comboAlarmTone", "Ring", Key::ALARM_TONE, {{Key::ALARM_TONE, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.combo) + " " + c.choice);
        QWidget* page = pages[c.page];
        for (QWidget* other : pages)
            other->setVisible(other == page);
        RunEvents();
        const int profileBefore = StoredInt(ProfileSettingId(kEdited, c.key));
        ASSERT_NO_FATAL_FAILURE(StoreInt(CurrentSettingId(c.key), kSentinel));
        for (const auto& [key, value] : c.writes)
            ASSERT_NO_FATAL_FAILURE(StoreInt(CurrentSettingId(key), kSentinel));
        ASSERT_NO_FATAL_FAILURE(Choose(page, c.combo, c.choice));
        if (c.refreshed != nullptr) {
            ASSERT_NO_FATAL_FAILURE(Until([&] { return Rows(page, c.refreshed) == c.rows; }))
                << Text(Rows(page, c.refreshed));
        }
        for (const auto& [key, value] : c.writes) {
            EXPECT_EQ(StoredInt(ProfileSettingId(kEdited, key)), value) << "key " << key;
            EXPECT_EQ(StoredInt(CurrentSettingId(key)), value) << "key " << key;
        }
        if (c.writes.empty()) {
            EXPECT_EQ(StoredInt(ProfileSettingId(kEdited, c.key)), profileBefore);
            EXPECT_EQ(StoredInt(CurrentSettingId(c.key)), kSentinel);
        }
        for (const auto& [child, shown] : c.views)
            EXPECT_EQ(Shown(page, child), shown) << child;
    }
    // No other profile took any of it.
    EXPECT_EQ(StoredInt(ProfileSettingId(1, Key::TRACK_LOGGING_MODE)), 0);
    EXPECT_EQ(StoredInt(ProfileSettingId(1, Key::ALARM_OFF_COURSE)), 0);
    EXPECT_TRUE(owner_.calls.empty());
}

TEST_F(ProfilePagesTest, ApplyToAllCopiesThePagesKeysToTheOtherProfilesAndBackTellsTheFlow)
{
    const struct Case {
        const char* name;
        std::function<QWidget*()> open;
        int key;
        int value;
        const char* back;
    } cases[] = {
        {"tracks", [&] { return Open(new ProfileEditTracksScreen(&owner_, frame_)); }, Key::TRACK_LOGGING_MODE_DETAILED,
         2, "tracks back"},
        {"sensors", [&] { return Open(new ProfileEditSensorsScreen(&owner_, frame_)); }, Key::BAROMETER, 1,
         "sensors back"},
        {"alarms", [&] { return Open(new ProfileEditAlarmsScreen(&owner_, frame_)); }, Key::ALARM_VOLUME, 1,
         "alarms back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner_.calls.clear();
        QWidget* page = c.open();
        ASSERT_NO_FATAL_FAILURE(TapVisibleChild(page, "btnApplyToAll"));
        for (int profile = 1; profile < SettingsSchema::kProfileCount; ++profile)
            EXPECT_EQ(StoredInt(ProfileSettingId(profile, c.key)), c.value) << "profile " << profile;
        ASSERT_NO_FATAL_FAILURE(TapVisibleChild(page, "btnBack"));
        EXPECT_EQ(owner_.calls, std::vector<std::string>{c.back});
        page->hide();
    }
}

TEST_F(ProfilePagesTest, ModelKindThreeRecordsPausesShowsAndClearsTheActiveTrack)
{
    cvnSettingsTesting::ApplyModelKind(3);
    auto tracks = QSharedPointer<TracksDouble>::create();
    owner_.tracks = tracks;
    ASSERT_NO_FATAL_FAILURE(StoreInt(RecordingIds::kTrackRecordingPaused, 1));
    ASSERT_NO_FATAL_FAILURE(StoreInt(RecordingIds::kBacktrackMode, 1));
    auto* page = Open(new ProfileEditTracksScreen(&owner_, frame_));
    for (const char* name : {"comboLogMode", "comboLogModeDetail", "lblLogMode", "btnApplyToAll"})
        EXPECT_FALSE(Shown(page, name)) << name;
    auto* tracking = page->findChild<CvnPushCheckBox*>(QStringLiteral("cbTrackingOn"));
    auto* display = page->findChild<CvnPushCheckBox*>(QStringLiteral("cbDisplayOnMap"));
    ASSERT_NE(tracking, nullptr);
    ASSERT_NE(display, nullptr);
    // Paused at the start.
    EXPECT_FALSE(tracking->isChecked());
    EXPECT_TRUE(display->isChecked());

    // Resumed, which ends the backtrack too; paused again.
    ASSERT_NO_FATAL_FAILURE(TapVisibleChild(page, "cbTrackingOn"));
    EXPECT_TRUE(tracking->isChecked());
    EXPECT_FALSE(IsTrackRecordingPaused());
    EXPECT_FALSE(IsBacktrackMode());
    ASSERT_NO_FATAL_FAILURE(TapVisibleChild(page, "cbTrackingOn"));
    EXPECT_FALSE(tracking->isChecked());
    EXPECT_TRUE(IsTrackRecordingPaused());

    ASSERT_NO_FATAL_FAILURE(TapVisibleChild(page, "cbDisplayOnMap"));
    EXPECT_FALSE(tracks->visible);
    ASSERT_NO_FATAL_FAILURE(TapVisibleChild(page, "cbDisplayOnMap"));
    EXPECT_TRUE(tracks->visible);

    const struct {
        const char* answer;
        int clears;
    } answers[] = {{"btnNo", 0}, {"btnYes", 1}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        ASSERT_NO_FATAL_FAILURE(TapVisibleChild(page, "btnClearTrack"));
        ASSERT_NE(messages_, nullptr);
        ASSERT_FALSE(messages_->received.isEmpty());
        const SMessageBoxData& asked = messages_->received.last();
        EXPECT_EQ(asked.text.toStdString(), "Clear All Tracks?");
        EXPECT_EQ(asked.title.toStdString(), "Please Confirm");
        EXPECT_EQ(asked.buttons, 4108);
        ASSERT_NE(messages_->box, nullptr);
        ASSERT_NO_FATAL_FAILURE(TapVisibleChild(messages_->box, a.answer));
        EXPECT_EQ(tracks->clears, a.clears);
    }
    SaveScreen(*page, QStringLiteral("ProfileEditTracksScreen_recording"));

    // Running at the start: checked; without a provider the controls stay off.
    ASSERT_NO_FATAL_FAILURE(StoreInt(RecordingIds::kTrackRecordingPaused, 0));
    auto* running = Open(new ProfileEditTracksScreen(&owner_, frame_));
    EXPECT_TRUE(running->findChild<CvnPushCheckBox*>(QStringLiteral("cbTrackingOn"))->isChecked());
    owner_.tracks.reset();
    auto* without = Open(new ProfileEditTracksScreen(&owner_, frame_));
    for (const char* name : {"cbTrackingOn", "cbDisplayOnMap", "btnClearTrack"})
        EXPECT_FALSE(without->findChild<QWidget*>(QLatin1String(name))->isEnabled()) << name;
}

// On model kind 0 the tools flow hides a page and shows it again; meanwhile the edited profile,
// and with it the settings object, changed.
TEST_F(ProfilePagesTest, AKeptTrackPageShowsAndWritesTheProfileItIsOpenedFor)
{
    ASSERT_NO_FATAL_FAILURE(StoreInt(ProfileSettingId(kEdited, Key::TRACK_LOGGING_MODE), 2));
    ASSERT_NO_FATAL_FAILURE(StoreInt(ProfileSettingId(4, Key::TRACK_LOGGING_MODE), 3));
    InstallProfileTracksAlarmsMakers();
    ToolsFlowServices services;
    services.commonSettings = [] { return GetCommonSettings(); };
    services.profileSettings = [] { return GetProfileSettings(); };
    services.saveSettings = [] { return 0; };
    auto* flow = Own(new ToolsFlowMngr(frame_, services));
    flow->setGeometry(0, 0, 240, 320);
    flow->show();

    flow->OnProfileEditTracksClicked();
    RunEvents();
    QPointer<TescaBaseScreen> page = flow->Screen(ToolsScreenKind::Tracks);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Current(page, "comboLogMode"), "By Time");
    flow->OnProfileEditTracksBackClicked();
    RunEvents();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isHidden());

    GetCommonSettings()->SetSelectedProfile(4);
    flow->OnProfileEditTracksClicked();
    RunEvents();
    ASSERT_EQ(flow->Screen(ToolsScreenKind::Tracks), page.data());
    EXPECT_EQ(Current(page, "comboLogMode"), "By Distance");
    EXPECT_EQ(Text(Rows(page, "comboLogModeDetail")), Text(kDistances));
    ASSERT_NO_FATAL_FAILURE(Choose(page, "comboLogMode", "By Time"));
    EXPECT_EQ(StoredInt(ProfileSettingId(4, Key::TRACK_LOGGING_MODE)), 2);
    ASSERT_NO_FATAL_FAILURE(Until([&] { return Rows(page, "comboLogModeDetail") == kIntervals; }));
    ASSERT_NO_FATAL_FAILURE(Choose(page, "comboLogMode", "Auto (Continuous)"));
    EXPECT_EQ(StoredInt(ProfileSettingId(4, Key::TRACK_LOGGING_MODE)), 1);
    EXPECT_EQ(StoredInt(ProfileSettingId(kEdited, Key::TRACK_LOGGING_MODE)), 2);
}

TEST_F(ProfilePagesTest, EachPageAsShown)
{
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } pages[] = {
        {"ProfileEditTracksScreen", [&] { return Open(new ProfileEditTracksScreen(&owner_, frame_)); }},
        {"ProfileEditSensorsScreen", [&] { return Open(new ProfileEditSensorsScreen(&owner_, frame_)); }},
        {"ProfileEditAlarmsScreen", [&] { return Open(new ProfileEditAlarmsScreen(&owner_, frame_)); }},
    };
    for (const auto& p : pages) {
        QWidget* page = p.open();
        SaveScreen(*page, QLatin1String(p.name));
        page->hide();
    }
}

}  // namespace
}  // namespace cvnProfilePagesTesting

#include "ProfileTracksAlarmsTest.moc"
