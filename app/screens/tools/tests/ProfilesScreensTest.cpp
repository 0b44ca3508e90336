// The profiles list and the profile page inside the tools flow, over the real settings store:
// taps on either side of a row's left fifth, the reset of every profile, the dashboard mode,
// the rename rule of the eight profiles and the page's own menu and rows.
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"
#include "ICommonSettings.h"
#include "IProfileSettings.h"
#include "ProductConfig.h"
#include "ProfileEditScreen.h"
#include "ProfileListItem.h"
#include "SettingsScreensFixture.h"
#include "ToolsFlowFixture.h"
#include "ToolsFlowMngr.h"
#include "ToolsListItem.h"
#include "ToolsProfilesScreen.h"
#include "cvnContextMenuRows.h"
#include "cvnMainFrameRoot.h"

#include <QImage>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QPointer>
#include <QSignalSpy>

#include <string>
#include <vector>

namespace cvnProfilesScreensTesting {
namespace {

namespace Key = SettingsSchema::Key;
using cvnUICoreTesting::MenuRowList;
using SettingsSchema::CurrentSettingId;
using SettingsSchema::ProfileSettingId;

const char* const kBuiltInNames[] = {"Hiking", "Geocaching", "Marine", "Vehicle", "Pedestrian", "Bike", "User 1",
                                     "User 2"};
constexpr int kStartActive = 2;

bool Shows(const QPixmap& shown, const char* path)
{
    return !shown.isNull() && shown.toImage() == QPixmap(QLatin1String(path)).toImage();
}

class ProfilesScreensTest
    : public cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::MainFramePopupTest> {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        // The models with profiles; kind 0 has no keypad navigation.
        cvnSettingsTesting::ApplyModelKind(0);
        CorvanaControls::SetKeypadNavigation(false);
        ASSERT_NO_FATAL_FAILURE(OpenSettingsStore(&store_));
        for (int profile = 0; profile < SettingsSchema::kProfileCount; ++profile)
            ASSERT_EQ(store_->SetValue(ProfileSettingId(profile, Key::PROFILE_NAME), cvnCSettingValue(u"")), 0);
        ASSERT_EQ(store_->SetValue(CurrentSettingId(Key::ACTIVE_PROFILE), cvnCSettingValue(int32_t {kStartActive})), 0);
        Until([] { return GetCommonSettings()->GetActiveProfile() == kStartActive; });
        // Another profile than 0 edited before, as the list finds it.
        GetCommonSettings()->SetSelectedProfile(5);

        InstallProfileScreenMakers();
        for (ToolsScreenKind kind : kStandIns) {
            SetToolsScreenMaker(kind, [this, kind](QWidget* flow) -> TescaBaseScreen* {
                return new cvnToolsTesting::StandInScreen(flow, "page " + std::to_string(static_cast<int>(kind)),
                                                          &log_);
            });
        }
        SetTextInputScreenMaker([this](QWidget* flow) { return new cvnToolsTesting::FakeTextInput(flow, &input_); });
        // The program's settings, with the resets to defaults recorded instead.
        RegisterFlowFactory(QStringLiteral("ToolsFlow"), [this] {
            ToolsFlowServices services;
            services.resetSetting = [this](uint32_t id) {
                resetIds_.push_back(id);
                return realResets_ ? store_->ResetToDefault(id) : 0;
            };
            return new ToolsFlowMngr(nullptr, services);
        });
        flow_ = qobject_cast<ToolsFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("ToolsFlow"), QStringLiteral("MainToolsFlow"), true));
        ASSERT_NE(flow_, nullptr);
        flow_->setGeometry(0, 0, 240, 320);
        RunEvents();
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        RunEvents();
        for (ToolsScreenKind kind : kStandIns)
            SetToolsScreenMaker(kind, nullptr);
        SetToolsScreenMaker(ToolsScreenKind::Profiles, nullptr);
        SetToolsScreenMaker(ToolsScreenKind::ProfileEdit, nullptr);
        SetTextInputScreenMaker(nullptr);
        ReleaseSettingsRef();
        RunEvents();
        CloseSettingsStore();
        cvnSettingsTesting::ApplyModelKind(ProductConfig::kSelectedModelKind);
        MainFramePopupTest::TearDown();
    }

    ToolsProfilesScreen* OpenList()
    {
        EXPECT_TRUE(InvokeBySignature(flow_, "1OnProfilesClicked()"));
        RunEvents();
        auto* screen = qobject_cast<ToolsProfilesScreen*>(flow_->Screen(ToolsScreenKind::Profiles));
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(screen != nullptr && screen->isVisible());
        return screen;
    }
    ProfileEditScreen* Page() const
    {
        return qobject_cast<ProfileEditScreen*>(flow_->Screen(ToolsScreenKind::ProfileEdit));
    }

    // A finger on the row, inside the list's left fifth or on the name side.
    void TapRow(CvnList* list, int row, bool leftSide)
    {
        list->scrollToItem(list->item(row));
        RunEvents();
        const QRect rect = list->visualItemRect(list->item(row));
        const int x = leftSide ? list->width() / 5 - 4 : list->width() / 5 + 4;
        TapAt(list->viewport(), QPoint(x, rect.center().y()));
        RunEvents();
    }
    static ProfileListItem* Row(CvnList* list, int row)
    {
        return dynamic_cast<ProfileListItem*>(list->itemWidget(list->item(row)));
    }
    // The rows whose radio button is on.
    static std::vector<int> RadiosOn(CvnList* list)
    {
        std::vector<int> on;
        for (int row = 0; row < list->count(); ++row) {
            auto* radio = Row(list, row) != nullptr ? Row(list, row)->findChild<CvnIcon*>(QStringLiteral("ActiveIcon"))
                                                    : nullptr;
            if (radio != nullptr && Shows(radio->property("image").value<QPixmap>(), ":/Icons/i_RadioButton_sel.mif"))
                on.push_back(row);
        }
        return on;
    }
    // Opens the screen's menu with its button and picks the entry with the text.
    void Choose(QWidget* screen, const QString& text)
    {
        TapVisibleChild(screen, "btnContextMenu");
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        CvnList* rows = menu->List();
        ASSERT_NE(rows, nullptr);
        for (int row = 0; row < rows->count(); ++row) {
            if (rows->itemWidget(rows->item(row)) == cvnUICoreTesting::MenuItem(text)) {
                TapAt(rows->viewport(), rows->visualItemRect(rows->item(row)).center());
                RunEvents();
                return;
            }
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
    }
    MenuRowList MenuOf(QWidget* screen, QObject* receiver)
    {
        TapVisibleChild(screen, "btnContextMenu");
        MenuRowList rows = cvnUICoreTesting::MenuRows(receiver);
        if (QWidget* menu = OpenContextMenu()) {
            menu->close();
            RunEvents();
        }
        return rows;
    }

    static constexpr ToolsScreenKind kStandIns[] = {ToolsScreenKind::Units, ToolsScreenKind::MapOptions,
                                                    ToolsScreenKind::Tracks, ToolsScreenKind::ProfileAlarms};
    cvnSavedSettingsComponent* store_ = nullptr;
    QPointer<ToolsFlowMngr> flow_;
    cvnToolsTesting::Log log_;
    std::vector<uint32_t> resetIds_;
    // The resets reach the store as well as the record.
    bool realResets_ = false;
    cvnToolsTesting::FakeTextInput::Script input_;
};

TEST_F(ProfilesScreensTest, ATapLeftOfTheFifthActivatesAndElsewhereOpensTheProfile)
{
    ToolsProfilesScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    CvnList* list = screen->List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 8);
    EXPECT_EQ(cvnSettingsTesting::ContentOf(screen, "labelNumber"), QStringLiteral("8"));
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(cvnSettingsTesting::ContentOf(Row(list, row), "textName"), QLatin1String(kBuiltInNames[row])) << row;
    EXPECT_EQ(RadiosOn(list), std::vector<int> {kStartActive});
    // The fill made profile 0 the edited one.
    EXPECT_EQ(GetCommonSettings()->GetSelectedProfile(), 0);
    SaveScreen(*screen, QStringLiteral("ToolsProfilesScreen_list"));
    SaveScreen(*Row(list, kStartActive), QStringLiteral("ProfileListItem_active"));

    QSignalSpy activated(screen, &ToolsProfilesScreen::ProfileItemActivated);
    QSignalSpy selected(screen, &ToolsProfilesScreen::ProfileItemSelected);
    struct Step {
        int row;
        bool leftSide;
        int activated;  // -1: none
        int opened;     // -1: none
        int active;
        std::vector<int> radios;
    };
    const Step steps[] = {
        {4, true, 4, -1, 4, {4}},
        // The active row again: activated once more, its radio stays on.
        {4, true, 4, -1, 4, {4}},
        {1, false, -1, 1, 4, {4}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        activated.clear();
        selected.clear();
        TapRow(list, step.row, step.leftSide);
        ASSERT_EQ(activated.size(), step.activated < 0 ? 0 : 1);
        if (step.activated >= 0) {
            EXPECT_EQ(activated.at(0).at(0).toInt(), step.activated);
        }
        ASSERT_EQ(selected.size(), step.opened < 0 ? 0 : 1);
        Until([&] { return GetCommonSettings()->GetActiveProfile() == step.active; });
        EXPECT_EQ(RadiosOn(list), step.radios);
        ProfileEditScreen* page = Page();
        if (step.opened < 0) {
            EXPECT_EQ(page, nullptr);
            continue;
        }
        EXPECT_EQ(selected.at(0).at(0).toInt(), step.opened);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(screen->isHidden());
        EXPECT_EQ(GetCommonSettings()->GetSelectedProfile(), step.opened);
        EXPECT_EQ(cvnSettingsTesting::ContentOf(page, "lblProfileName"), QLatin1String(kBuiltInNames[step.opened]));
    }

    // Back from the page: the list is filled again and profile 0 is the edited one again.
    TapVisibleChild(Page(), "btnBack");
    RunEvents();
    EXPECT_EQ(Page(), nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(GetCommonSettings()->GetSelectedProfile(), 0);
    EXPECT_EQ(RadiosOn(screen->List()), std::vector<int> {4});
}

TEST_F(ProfilesScreensTest, ResetAllEmitsOneKeyListForEachOfTheEightProfiles)
{
    ToolsProfilesScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(MenuOf(screen, screen),
              (MenuRowList {{"View Details", "1OnViewDetails()"}, {"Reset All", "1OnResetAllClicked()"}}));
    const QVector<int> all = GetProfileSettings()->GetKeyGroup(6);
    ASSERT_FALSE(all.isEmpty());
    QSignalSpy resets(screen, &ToolsProfilesScreen::ResetDefaults);
    Choose(screen, QStringLiteral("Reset All"));
    ASSERT_EQ(resets.size(), 8);
    for (int profile = 0; profile < 8; ++profile) {
        EXPECT_EQ(resets.at(profile).at(0).value<QVector<int>>(), all) << profile;
        EXPECT_EQ(resets.at(profile).at(1).toInt(), profile);
    }
    // The flow reset those keys of each profile, and of the current settings for the active one.
    std::vector<uint32_t> expected;
    for (int profile = 0; profile < 8; ++profile) {
        for (int key : all) {
            expected.push_back(ProfileSettingId(profile, key));
            if (profile == kStartActive)
                expected.push_back(CurrentSettingId(key));
        }
    }
    EXPECT_EQ(resetIds_, expected);
}

TEST_F(ProfilesScreensTest, InDashboardModeBackOnlyLeavesTheScreenAndItsEndClosesTheFlow)
{
    ToolsProfilesScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(cvnSettingsTesting::NotHidden(screen, "btnToolBar"));
    screen->EnableDashboardMode();
    RunEvents();
    EXPECT_FALSE(cvnSettingsTesting::NotHidden(screen, "ScrollButtonsWidget"));
    EXPECT_TRUE(cvnSettingsTesting::NotHidden(screen, "btnToolBar"));

    QSignalSpy back(screen, &TescaBaseScreen::back);
    TapVisibleChild(screen, "btnBack");
    EXPECT_EQ(back.size(), 1);
    // The flow's own back handling did not run: the screen is still there, the menu hidden.
    EXPECT_EQ(flow_->Screen(ToolsScreenKind::Profiles), screen);
    EXPECT_TRUE(flow_->Menu()->isHidden());

    QSignalSpy dashboardMenu(screen, &ToolsProfilesScreen::dashboardMenu);
    TapVisibleChild(screen, "btnToolBar");
    EXPECT_EQ(dashboardMenu.size(), 1);

    EXPECT_EQ(MenuOf(screen, screen),
              (MenuRowList {{"Switch Dashboard", "1OnShowDashboardCarousel()"}, {"View Details", "1OnViewDetails()"},
                            {"Reset All", "1OnResetAllClicked()"}}));
    QSignalSpy carousel(screen, &ToolsProfilesScreen::ShowDashboardCarousel);
    Choose(screen, QStringLiteral("Switch Dashboard"));
    EXPECT_EQ(carousel.size(), 1);

    ASSERT_TRUE(flow_->isVisible());
    delete screen;
    RunEvents();
    EXPECT_TRUE(flow_ == nullptr || flow_->isHidden());
}

TEST_F(ProfilesScreensTest, TheRightKeyOpensOnlyTheCurrentRow)
{
    ToolsProfilesScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    QSignalSpy selected(screen, &ToolsProfilesScreen::ProfileItemSelected);
    struct Case {
        int current;  // -1: none, as after taps only
        bool repeat;
        int opened;   // -1: none
    };
    for (const Case c : {Case {-1, false, -1}, Case {3, true, -1}, Case {3, false, 3}}) {
        SCOPED_TRACE(c.current);
        selected.clear();
        screen->List()->setCurrentRow(c.current);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), c.repeat);
        QCoreApplication::sendEvent(screen, &release);
        RunEvents();
        ASSERT_EQ(selected.size(), c.opened < 0 ? 0 : 1);
        if (c.opened >= 0) {
            EXPECT_EQ(selected.at(0).at(0).toInt(), c.opened);
        }
    }
}

TEST_F(ProfilesScreensTest, OnlyTheUserProfilesAreRenamedAndAnEmptyNameShowsTheBuiltInOne)
{
    ToolsProfilesScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    for (int profile = 0; profile < 8; ++profile) {
        SCOPED_TRACE(profile);
        const bool user = profile >= 6;
        input_ = {};
        input_.text = QStringLiteral("Trail %1").arg(profile);
        TapRow(screen->List(), profile, false);
        ProfileEditScreen* page = Page();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(cvnSettingsTesting::ContentOf(page, "lblProfileName"), QLatin1String(kBuiltInNames[profile]));
        if (profile == 6)
            SaveScreen(*page, QStringLiteral("ProfileEditScreen_user1"));

        TapVisibleChild(page, "lblProfileName");
        const QString shown = user ? input_.text : QLatin1String(kBuiltInNames[profile]);
        EXPECT_EQ(input_.title, user ? QStringLiteral("Profile name") : QString());
        EXPECT_EQ(cvnSettingsTesting::ContentOf(page, "lblProfileName"), shown);
        // The store tells the settings objects of the new name from its own thread.
        Until([&] {
            return GetProfileSettings()->GetProfileName() == shown && GetCommonSettings()->GetProfileNames().value(profile) == shown;
        });
        EXPECT_EQ(cvnSettingsTesting::ContentOf(Row(screen->List(), profile), "textName"), shown);

        TapVisibleChild(page, "btnBack");
        ASSERT_EQ(Page(), nullptr);
        // Filled again from the stored names.
        EXPECT_EQ(cvnSettingsTesting::ContentOf(Row(screen->List(), profile), "textName"), shown);
    }
}

TEST_F(ProfilesScreensTest, ThePageRowsOpenTheGroupPagesAndItsMenuActivatesOrResetsTheProfile)
{
    ToolsProfilesScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    TapRow(screen->List(), 5, false);
    ProfileEditScreen* page = Page();
    ASSERT_NE(page, nullptr);
    auto* list = page->findChild<CvnList*>(QStringLiteral("listSettings"));
    ASSERT_NE(list, nullptr);

    struct Group {
        const char* text;
        ToolsScreenKind kind;
        const char* backSlot;
    };
    const Group groups[] = {
        {"Units", ToolsScreenKind::Units, "1OnProfileEditUnitsBackClicked()"},
        {"Map Options", ToolsScreenKind::MapOptions, "1OnProfileEditMapOptionsBackClicked()"},
        {"Track Logging", ToolsScreenKind::Tracks, "1OnProfileEditTracksBackClicked()"},
        {"Alarms", ToolsScreenKind::ProfileAlarms, "1OnProfileEditAlarmsBackClicked()"},
    };
    ASSERT_EQ(list->count(), static_cast<int>(std::size(groups)));
    for (int row = 0; row < list->count(); ++row) {
        const Group& group = groups[row];
        SCOPED_TRACE(group.text);
        auto* item = qobject_cast<ToolsListItem*>(list->itemWidget(list->item(row)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(cvnSettingsTesting::ContentOf(item, "txtName"), QLatin1String(group.text));
        ASSERT_NE(item->ListButton(), nullptr);
        TapAt(item->ListButton(), item->ListButton()->rect().center());
        RunEvents();
        TescaBaseScreen* opened = flow_->Screen(group.kind);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        EXPECT_TRUE(page->isHidden());
        ASSERT_TRUE(InvokeBySignature(flow_, group.backSlot));
        RunEvents();
        EXPECT_TRUE(page->isVisible());
    }

    EXPECT_EQ(MenuOf(page, page),
              (MenuRowList {{"Activate", "1OnActivateClicked()"}, {"Reset All", "1OnResetAllClicked()"}}));
    Choose(page, QStringLiteral("Activate"));
    Until([] { return GetCommonSettings()->GetActiveProfile() == 5; });

    QSignalSpy resets(page, &ProfileEditScreen::ResetDefaults);
    Choose(page, QStringLiteral("Reset All"));
    ASSERT_EQ(resets.size(), 1);
    EXPECT_EQ(resets.at(0).at(0).value<QVector<int>>(), GetProfileSettings()->GetKeyGroup(6));
    EXPECT_EQ(resets.at(0).at(1).toInt(), -1);
    // The edited profile, now the active one too.
    std::vector<uint32_t> expected;
    for (int key : GetProfileSettings()->GetKeyGroup(6)) {
        expected.push_back(ProfileSettingId(5, key));
        expected.push_back(CurrentSettingId(key));
    }
    EXPECT_EQ(resetIds_, expected);
}

// The active profile put back to its defaults from its page: the alarm component's and the
// track logic's own settings follow the working copy, as after any other change of those keys.
TEST_F(ProfilesScreensTest, ResetAllOfTheActiveProfileReachesTheAlarmsAndTheTrackLog)
{
    constexpr uint32_t kFixLostAlarm = 0x1B000526;  // the alarm component's fix-lost switch
    constexpr uint32_t kCollectMode = 0x1B000641;   // the track logic's collect mode
    constexpr int kStale = -77;
    realResets_ = true;
    ToolsProfilesScreen* screen = OpenList();
    ASSERT_NE(screen, nullptr);
    TapRow(screen->List(), kStartActive, false);
    ProfileEditScreen* page = Page();
    ASSERT_NE(page, nullptr);
    for (uint32_t id : {kFixLostAlarm, kCollectMode})
        ASSERT_EQ(store_->SetValue(id, cvnCSettingValue(int32_t {kStale})), 0);

    Choose(page, QStringLiteral("Reset All"));
    ASSERT_FALSE(resetIds_.empty());
    EXPECT_EQ(store_->GetValue(kFixLostAlarm).GetInt(),
              cvnSettingsTesting::StoredCurrent(store_, Key::ALARM_GPS_FIX_LOST));
    EXPECT_EQ(store_->GetValue(kCollectMode).GetInt(),
              cvnSettingsTesting::StoredCurrent(store_, Key::TRACK_LOGGING_MODE));
}

}  // namespace
}  // namespace cvnProfilesScreensTesting
