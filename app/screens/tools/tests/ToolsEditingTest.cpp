// The tools flow's editing handlers with recording settings: profile names (trimmed, an empty
// one refused), owner texts stored as typed, a cancelled edit, the profile resets, profile
// activation, the custom POI choice and the alarm clock's add, cancel, save and delete.
#include "ToolsFlowFixture.h"

#include "OpenPopups.h"
#include "TescaContextMenu.h"
#include "ToolsOwnerInfoScreen.h"

namespace cvnToolsTesting {
namespace {

class ToolsEditingTest : public ToolsFlowTestBase {
protected:
    void SetUp() override
    {
        ToolsFlowTestBase::SetUp();
        if (HasFatalFailure())
            return;
        flow_ = StartMain();
        ASSERT_NE(flow_, nullptr);
    }
    ToolsFlowMngr* flow_ = nullptr;
};

TEST_F(ToolsEditingTest, ProfileNamesAreTrimmedAndAnEmptyOneIsRefused)
{
    common_.selected = 3;
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnProfilesClicked()"));
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnProfileEditClicked(int)", Q_ARG(int, 1)));
    StandInScreen* page = Made(flow_, ToolsScreenKind::ProfileEdit);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(common_.selected, 1);
    EXPECT_EQ(Lines("screen 1"), Log {"screen 1: SetTitleIcon :/Icons/i_Geocaching.mif"});
    EXPECT_TRUE(Made(flow_, ToolsScreenKind::Profiles)->isHidden());

    struct Case {
        const char* typed;
        QString stored;
        bool refused;
    };
    const Case cases[] = {
        {"   ", QStringLiteral("Marine"), true},
        {"", QStringLiteral("Marine"), true},
        {"  Coast trail ", QStringLiteral("Coast trail"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        log_.clear();
        input_.text = QString::fromUtf8(c.typed);
        input_.returnScreen = page;
        ASSERT_TRUE(InvokeBySignature(flow_, "1OnProfileNameEdit()"));
        EXPECT_EQ(input_.title, QStringLiteral("Profile name"));
        EXPECT_EQ(input_.page, QStringLiteral("Alpha"));
        EXPECT_EQ(input_.maxLength, 0);
        // The page hid behind the keyboard and came back.
        EXPECT_TRUE(input_.returnScreenHidden);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(profile_.name, c.stored);
        if (c.refused) {
            EXPECT_EQ(Lines("box"), Log {"box 'A name cannot be empty.' 'Warning' 16 0"});
            EXPECT_TRUE(Lines("screen").empty());
        } else {
            EXPECT_TRUE(Lines("box").empty());
            EXPECT_EQ(Lines("screen"),
                      (Log {"screen 1: SetProfileName Coast trail", "screen 0: SetRowName 1 Coast trail"}));
        }
        RunEvents();
        EXPECT_EQ(flow_->TextInput(), nullptr);
    }
    EXPECT_EQ(profile_.names, 1);
}

TEST_F(ToolsEditingTest, OwnerTextsAreStoredAsTypedAndACancelChangesNothing)
{
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnOwnerInfoClicked()"));
    ToolsOwnerInfoScreen* owner = flow_->OwnerInfoScreen();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->FullName(), QStringLiteral("Ann Walker"));
    struct Case {
        const char* slot;
        const char* title;
        const char* page;
        QString typed;
        const char* logged;
    };
    const Case cases[] = {
        {"1OnOwnerFullNameClicked()", "Owner Full Name", "Alpha", QStringLiteral(" Ann  Walker "),
         "set full name ' Ann  Walker '"},
        {"1OnOwnerAddressClicked()", "Owner Address", "Alpha", QStringLiteral("1 Hill Road"),
         "set address '1 Hill Road'"},
        // An empty number is a value like any other.
        {"1OnOwnerPhoneClicked()", "Owner Phone", "Numeric", QString(), "set phone ''"},
        {"1OnOwnerEmailClicked()", "Owner Email", "Alpha", QStringLiteral("ann@example.org"),
         "set email 'ann@example.org'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        log_.clear();
        input_.accept = true;
        input_.text = c.typed;
        ASSERT_TRUE(InvokeBySignature(flow_, c.slot));
        EXPECT_EQ(input_.title, QLatin1String(c.title));
        EXPECT_EQ(input_.page, QLatin1String(c.page));
        EXPECT_EQ(log_, Log {c.logged});
        RunEvents();
    }
    EXPECT_EQ(owner->FullName(), QStringLiteral(" Ann  Walker "));
    EXPECT_EQ(owner->Phone(), QString());
    EXPECT_EQ(common_.phone, QString());

    // Cancelled: the stored value and the screen stay.
    log_.clear();
    input_.accept = false;
    input_.text = QStringLiteral("Bob");
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnOwnerFullNameClicked()"));
    EXPECT_EQ(input_.initial, QStringLiteral(" Ann  Walker "));
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(owner->FullName(), QStringLiteral(" Ann  Walker "));

    // Leaving saves the settings.
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnOwnerInfoBackClicked()"));
    EXPECT_EQ(Lines("save"), Log {"save"});
}

TEST_F(ToolsEditingTest, ResetsTheProfileKeysAndTheCurrentOnesForTheActiveProfile)
{
    common_.active = 2;
    common_.selected = 6;
    struct Case {
        int profile;
        std::vector<uint32_t> ids;
    };
    const Case cases[] = {
        // Active: each key in the profile's section and in CURRENT_SETTINGS.
        {2, {0x1B000B00, 0x1B001100, 0x1B000B1C, 0x1B00111C, 0x1B000B3B, 0x1B00113B}},
        {0, {0x1B000900, 0x1B00091C, 0x1B00093B}},
        // The edited profile.
        {-1, {0x1B000F00, 0x1B000F1C, 0x1B000F3B}},
        // No such profile.
        {8, {}},
        {-2, {0x1B000F00, 0x1B000F1C, 0x1B000F3B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        resets_.clear();
        ASSERT_TRUE(InvokeBySignature(flow_, "1OnResetDefaults(QVector<int>,int)",
                                      Q_ARG(QVector<int>, (QVector<int> {0, 28, 59, 60, -1})), Q_ARG(int, c.profile)));
        EXPECT_EQ(resets_, c.ids);
    }
}

TEST_F(ToolsEditingTest, ActivatesTheChosenOrTheEditedProfile)
{
    common_.selected = 5;
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnProfileSelected(int)", Q_ARG(int, 3)));
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnProfileSelected(int)", Q_ARG(int, -1)));
    EXPECT_EQ(log_, (Log {"activate 3", "activate 5"}));
}

TEST_F(ToolsEditingTest, PoiSelectionOpensOnlyForTheCustomChoice)
{
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnProfileEditClicked(int)", Q_ARG(int, 0)));
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnProfileEditMapOptionsClicked()"));
    StandInScreen* options = Made(flow_, ToolsScreenKind::MapOptions);
    ASSERT_NE(options, nullptr);
    for (int option : {0, 2, 7, -1}) {
        SCOPED_TRACE(option);
        ASSERT_TRUE(InvokeBySignature(flow_, "1OnSelectedPOI(int)", Q_ARG(int, option)));
        EXPECT_EQ(flow_->Screen(ToolsScreenKind::PoiSelection), nullptr);
        EXPECT_TRUE(options->isVisible());
    }
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnSelectedPOI(int)", Q_ARG(int, 1)));
    ASSERT_NE(flow_->Screen(ToolsScreenKind::PoiSelection), nullptr);
    EXPECT_TRUE(flow_->Screen(ToolsScreenKind::PoiSelection)->isVisible());
    EXPECT_TRUE(options->isHidden());
    IPOIVisibility* visibility = nullptr;
    ASSERT_TRUE(InvokeBySignature(flow_, "1QueryInterface(IPOIVisibility**)", Q_ARG(IPOIVisibility**, &visibility)));
    EXPECT_NE(visibility, nullptr);
    log_.clear();
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnPOISelectionBack()"));
    EXPECT_TRUE(options->isVisible());
    EXPECT_EQ(Lines("save"), Log {"save"});
}

TEST_F(ToolsEditingTest, AlarmClockAddCancelSaveAndDelete)
{
    // No alarm yet: the add menu comes at once.
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnAlarmClockClicked()"));
    StandInScreen* list = Made(flow_, ToolsScreenKind::AlarmList);
    ASSERT_NE(list, nullptr);
    auto* addMenu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
    ASSERT_NE(addMenu, nullptr);
    EXPECT_TRUE(addMenu->isVisible());
    EXPECT_EQ(Lines("screen 9"), Log {"screen 9: Fill(alarms)"});

    log_.clear();
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnNewSunriseAlarm()"));
    StandInScreen* detail = Made(flow_, ToolsScreenKind::AlarmDetail);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(log_, (Log {"alarms: add 1", "screen 10: SetAlarm Alarm 1 24h"}));
    EXPECT_TRUE(list->isHidden());

    // Renamed, then "No" to saving: the edit is cancelled and the list comes back.
    log_.clear();
    input_.text = QStringLiteral("Dawn");
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnAlarmClockNameClicked()"));
    EXPECT_EQ(input_.title, QStringLiteral("Enter Alarm Name"));
    EXPECT_EQ(input_.initial, QStringLiteral("Alarm 1"));
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnAlarmClockDetailBackClicked()"));
    ASSERT_TRUE(InvokeBySignature(flow_, "1DoSaveAlarmClockData(int)", Q_ARG(int, 8)));
    EXPECT_EQ(log_, (Log {"screen 10: SetAlarm Dawn 24h",
                          "box 'Save changes?' 'Save' 8204 0 to 1DoSaveAlarmClockData(int)", "alarms: cancel",
                          "screen 9: Fill(alarms)", "save"}));
    EXPECT_TRUE(list->isVisible());
    RunEvents();
    EXPECT_EQ(flow_->Screen(ToolsScreenKind::AlarmDetail), nullptr);

    // Yes saves with the edit committed; delete removes the selected one.
    for (int answer : {4, 1, 16}) {
        SCOPED_TRACE(answer);
        log_.clear();
        ASSERT_TRUE(InvokeBySignature(flow_, "1OnAlarmClockItemSelected(int)", Q_ARG(int, 0)));
        ASSERT_TRUE(InvokeBySignature(flow_, "1DoSaveAlarmClockData(int)", Q_ARG(int, answer)));
        EXPECT_EQ(Lines("alarms"), Log {"alarms: save committed"});
    }
    log_.clear();
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnAlarmClockItemSelected(int)", Q_ARG(int, 0)));
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnAlarmClockDeleteItem()"));
    EXPECT_EQ(Lines("alarms"), (Log {"alarms: remove 0", "alarms: save"}));
    EXPECT_EQ(alarms_.GetAlarmCount(), 0);
    // An index outside the list opens nothing.
    log_.clear();
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnAlarmClockItemSelected(int)", Q_ARG(int, 0)));
    ASSERT_TRUE(InvokeBySignature(flow_, "1OnAlarmClockItemSelected(int)", Q_ARG(int, -1)));
    EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace cvnToolsTesting
