// The date and time, time zone, night mode, power and language settings screens, driven by taps:
// what each choice stores and sends to the shell, the labels that follow a change at once and
// the 5 s refresh, the manual zone's button, the exclusive night mode buttons, and the language
// question with its font, its note, its answers and a switch that fails.
#include "SettingsDateTimeScreen.h"
#include "SettingsLanguageScreen.h"
#include "SettingsNightModeScreen.h"
#include "SettingsPowerScreen.h"
#include "SettingsTimeZoneScreen.h"
#include "TimePowerScreensFixture.h"

#include "CorvanaControls.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnList.h"
#include "CvnPushCheckBox.h"
#include "CvnPushRadioButton.h"
#include "CvnTextBox.h"
#include "ISystemSettings.h"
#include "SMessageBoxData.h"
#include "TescaMainFrame.h"
#include "ToolsListItem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidgetItem>
#include <QSignalSpy>

#include <filesystem>

namespace cvnTimePowerTesting {
namespace {

using cvnLayoutHostTesting::Find;
using Log = std::vector<std::string>;

constexpr uint32_t kBatteryType = 11;
constexpr uint32_t kPowerOffTimeout = 14;
constexpr uint32_t kSuspendTimeout = 23;

std::string Text(const QWidget* root, const char* name)
{
    const auto* box = Find<CvnTextBox>(root, name);
    return box != nullptr ? box->content().toStdString() : std::string("(none)");
}

QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; combo != nullptr && i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// ---- Power

class SettingsPowerScreenTest : public TimePowerScreensTest {};

TEST_F(SettingsPowerScreenTest, EachChoiceIsStoredAndItsValueSentToTheShell)
{
    Store(Key::SUSPEND_TIMER, 1);
    Store(Key::POWEROFF_TIMER, 2);
    Store(Key::BATTERY_TYPE, 2);
    ISystemSettings* settings = GetSystemSettings();
    Until([&] { return settings->GetSuspendTimer() == 1 && settings->GetPoweroffTimer() == 2 && settings->GetBatteryType() == 2; });
    auto* screen = Show(new SettingsPowerScreen(&owner_, frame_));
    auto* suspend = Find<CvnComboBox>(screen, "comboSuspendTimer");
    auto* powerOff = Find<CvnComboBox>(screen, "comboPowerOffTimer");
    auto* battery = Find<CvnComboBox>(screen, "comboBatteryType");
    ASSERT_NE(suspend, nullptr);
    ASSERT_NE(powerOff, nullptr);
    ASSERT_NE(battery, nullptr);
    // Opened on what is stored.
    EXPECT_EQ(Items(suspend), (QStringList{"30 sec", "1 min", "2 min", "5 min", "15 min", "Never"}));
    EXPECT_EQ(Items(powerOff), (QStringList{"1 hr", "2 hrs", "3 hrs", "5 hrs", "8 hrs", "10 hrs", "Never"}));
    EXPECT_EQ(Items(battery), (QStringList{"Lithium", "Alkaline", "Rechargables"}));
    EXPECT_EQ(suspend->currentIndex(), 1);
    EXPECT_EQ(powerOff->currentIndex(), 2);
    EXPECT_EQ(battery->currentIndex(), 2);
    EXPECT_TRUE(sent_.empty()) << "opening sends nothing";

    const struct {
        const char* choice;
        CvnComboBox* combo;
        int row;
        int key;
        Sent sent;
    } cases[] = {
        {"suspend Never", suspend, 5, Key::SUSPEND_TIMER, {kSuspendTimeout, {0}}},
        {"suspend 15 min", suspend, 4, Key::SUSPEND_TIMER, {kSuspendTimeout, {900}}},
        {"suspend 30 sec", suspend, 0, Key::SUSPEND_TIMER, {kSuspendTimeout, {30}}},
        {"power off Never", powerOff, 6, Key::POWEROFF_TIMER, {kPowerOffTimeout, {0}}},
        {"power off 10 hrs", powerOff, 5, Key::POWEROFF_TIMER, {kPowerOffTimeout, {36000}}},
        {"power off 1 hr", powerOff, 0, Key::POWEROFF_TIMER, {kPowerOffTimeout, {3600}}},
        {"Alkaline", battery, 1, Key::BATTERY_TYPE, {kBatteryType, {0}}},
        {"Lithium", battery, 0, Key::BATTERY_TYPE, {kBatteryType, {1}}},
        {"Rechargables", battery, 2, Key::BATTERY_TYPE, {kBatteryType, {2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        sent_.clear();
        c.combo->setNewItem(c.row);
        RunEvents();
        EXPECT_EQ(Stored(c.key), c.row);
        EXPECT_EQ(sent_, std::vector<Sent>{c.sent});
    }
    TapChild(screen, "btnBack");
    EXPECT_EQ(owner_.log, Log{"power back"});
    SaveScreen(*screen, QStringLiteral("SettingsPowerScreen"));
}

// ---- Night mode

class SettingsNightModeScreenTest : public TimePowerScreensTest {
protected:
    SettingsNightModeScreen* Open(int stored)
    {
        Store(Key::NIGHT_MODE, stored);
        return Show(new SettingsNightModeScreen(&owner_, frame_));
    }
    static std::string Checked(const QWidget* screen)
    {
        std::string checked;
        for (const char* name : {"button_Auto", "button_ON", "button_OFF"}) {
            const auto* button = Find<CvnPushRadioButton>(screen, name);
            if (button != nullptr && button->isChecked())
                checked += (checked.empty() ? "" : " ") + std::string(name);
        }
        return checked.empty() ? "(none)" : checked;
    }
};

TEST_F(SettingsNightModeScreenTest, TheStoredValueChecksItsButton)
{
    const struct {
        int stored;
        const char* checked;
    } cases[] = {{0, "button_OFF"}, {1, "button_ON"}, {2, "button_Auto"}, {7, "button_Auto"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsNightModeScreen* screen = Open(c.stored);
        EXPECT_EQ(Checked(screen), c.checked);
        delete screen;
    }
    EXPECT_EQ(Stored(Key::NIGHT_MODE), 7) << "opening writes nothing";
}

TEST_F(SettingsNightModeScreenTest, TheButtonsAreExclusiveAndEachTapWritesItsValue)
{
    SettingsNightModeScreen* screen = Open(1);
    const struct {
        const char* tapped;
        int stored;
    } cases[] = {{"button_OFF", 0}, {"button_Auto", 2}, {"button_ON", 1}, {"button_OFF", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapped);
        TapChild(screen, c.tapped);
        EXPECT_EQ(Checked(screen), c.tapped);
        EXPECT_EQ(Stored(Key::NIGHT_MODE), c.stored);
    }
    TapChild(screen, "btnBack");
    EXPECT_EQ(owner_.log, Log{"night mode back"});
    SaveScreen(*screen, QStringLiteral("SettingsNightModeScreen"));
}

// ---- Time zone

class SettingsTimeZoneScreenTest : public TimePowerScreensTest {
protected:
    // The manual zone "(GMT) Dublin, London" without daylight saving.
    SettingsTimeZoneScreen* Open()
    {
        Store(Key::TIME_ZONE_AND_DST, 1);
        Store(Key::TIME_ZONE, 26);
        Store(Key::TIME_ZONE_SHIFT_M, 0);
        Store(Key::DAYLIGHT_SAVING, 0);
        Until([&] { return formatter_->DeviceOffsetMinutes() == 0; });
        return Show(new SettingsTimeZoneScreen(&owner_, frame_));
    }
    // No timer step: until the labels show what follows from the last choice.
    void UntilShown(const QWidget* screen, const std::string& time, const std::string& shift)
    {
        // As for the date and time: when the formatter hears the setting last, the next refresh shows it.
        Until([&] {
            const bool shown = Text(screen, "lblTime") == time && Text(screen, "lblTimeZoneShift") == shift;
            if (!shown)
                clock_.Advance(SettingsTimeZoneScreen::kRefreshMs);
            return shown;
        });
    }
};

TEST_F(SettingsTimeZoneScreenTest, ZoneAndDaylightSavingAreWrittenAndTheLabelsFollowAtOnce)
{
    SettingsTimeZoneScreen* screen = Open();
    auto* zones = Find<CvnComboBox>(screen, "comboTimeZone");
    auto* daylight = Find<CvnPushCheckBox>(screen, "chkDaylightSavings");
    ASSERT_NE(zones, nullptr);
    ASSERT_NE(daylight, nullptr);
    ASSERT_EQ(zones->count(), 80);
    EXPECT_EQ(zones->itemText(0), QStringLiteral("(-12) Eniwetok"));
    EXPECT_EQ(zones->itemText(79), QStringLiteral("(+13) Nuku'alofa"));
    EXPECT_EQ(zones->currentIndex(), 26);
    EXPECT_FALSE(daylight->isChecked()) << "the layout's checked state gives way to the stored one";
    EXPECT_EQ(Stored(Key::DAYLIGHT_SAVING), 0);
    EXPECT_EQ(Text(screen, "lblDate"), "07/04/26");
    EXPECT_EQ(Text(screen, "lblTime"), "03:07 pm");
    EXPECT_EQ(Text(screen, "lblTimeZoneShift"), "+0");

    // No timer step in between: the labels follow the settings' change.
    zones->setNewItem(14);
    UntilShown(screen, "10:37 am", "-4:30");
    EXPECT_EQ(Stored(Key::TIME_ZONE), 14);
    EXPECT_EQ(Stored(Key::TIME_ZONE_SHIFT_M), -270);

    // The shift shown is the one the clock runs at: daylight saving's hour included.
    TapChild(screen, "chkDaylightSavings");
    UntilShown(screen, "11:37 am", "-3:30");
    EXPECT_EQ(Stored(Key::DAYLIGHT_SAVING), 1);
    EXPECT_TRUE(daylight->isChecked());

    TapChild(screen, "btnBack");
    EXPECT_EQ(owner_.log, Log{"time zone back"});
    SaveScreen(*screen, QStringLiteral("SettingsTimeZoneScreen"));
}

TEST_F(SettingsTimeZoneScreenTest, TheLabelsRefreshEveryFiveSecondsAlsoWhileHidden)
{
    SettingsTimeZoneScreen* screen = Open();
    screen->hide();
    g_universalTime.minute = 9;
    clock_.Advance(SettingsTimeZoneScreen::kRefreshMs - 1);
    EXPECT_EQ(Text(screen, "lblTime"), "03:07 pm");
    clock_.Advance(1);
    EXPECT_EQ(Text(screen, "lblTime"), "03:09 pm");
}

TEST_F(SettingsTimeZoneScreenTest, ALayoutWithoutTheDateStillShowsTimeAndShift)
{
    SettingsTimeZoneScreen* screen = Open();
    delete Find<CvnTextBox>(screen, "lblDate");
    Find<CvnComboBox>(screen, "comboTimeZone")->setNewItem(56);  // "(+5:45) Kathmandu"
    UntilShown(screen, "08:52 pm", "+5:45");
    EXPECT_EQ(Text(screen, "lblDate"), "(none)");
}

// ---- Date and time

class SettingsDateTimeScreenTest : public TimePowerScreensTest {
protected:
    SettingsDateTimeScreen* Open(int zoneMode)
    {
        Store(Key::DATE_FORMAT, 0);
        Store(Key::TIME_FORMAT, 0);
        Store(Key::TIME_ZONE_AND_DST, zoneMode);
        Store(Key::CALENDAR_START_DAY, 1);
        Store(Key::TIME_ZONE_SHIFT_M, 60);
        Until([&] { return formatter_->DeviceOffsetMinutes() == (zoneMode == 1 ? 60 : 0); });
        return Show(new SettingsDateTimeScreen(&owner_, frame_));
    }
    static bool ButtonShown(const QWidget* screen)
    {
        const QWidget* button = Find<QWidget>(screen, "btnTimeZone");
        return button != nullptr && button->isVisible();
    }
};

TEST_F(SettingsDateTimeScreenTest, EachChoiceIsWrittenAndTheLabelsFollowAtOnce)
{
    SettingsDateTimeScreen* screen = Open(0);
    auto* dates = Find<CvnComboBox>(screen, "comboDateFormat");
    auto* times = Find<CvnComboBox>(screen, "comboTimeFormat");
    auto* zone = Find<CvnComboBox>(screen, "comboTimeZone");
    auto* week = Find<CvnComboBox>(screen, "comboCalendarStartDay");
    ASSERT_NE(dates, nullptr);
    ASSERT_NE(times, nullptr);
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(Items(dates), (QStringList{"MM / DD / YY", "DD-MM-YY", "YY-MM-DD"}));
    EXPECT_EQ(Items(times), (QStringList{"12 h", "24 h"}));
    EXPECT_EQ(Items(zone), (QStringList{"Auto", "Manual"}));
    EXPECT_EQ(Items(week), (QStringList{"Mon - Sun", "Sun - Sat"}));
    EXPECT_EQ(week->currentIndex(), 1);
    EXPECT_FALSE(ButtonShown(screen)) << "automatic zone";
    EXPECT_EQ(Text(screen, "lblDate"), "07/04/26");
    EXPECT_EQ(Text(screen, "lblTime"), "03:07 pm");
    EXPECT_EQ(Text(screen, "lblTimeZoneShift"), "+0");

    // Each step without a timer step: what the screen shows follows the written setting.
    const struct {
        const char* choice;
        CvnComboBox* combo;
        int row;
        int key;
        const char* date;
        const char* time;
        const char* shift;
        bool button;
    } cases[] = {
        {"24 h", times, 1, Key::TIME_FORMAT, "07/04/26", "15:07", "+0", false},
        {"DD-MM-YY", dates, 1, Key::DATE_FORMAT, "04-07-26", "15:07", "+0", false},
        {"Manual, one hour east", zone, 1, Key::TIME_ZONE_AND_DST, "04-07-26", "16:07", "+1", true},
        {"YY-MM-DD", dates, 2, Key::DATE_FORMAT, "26-07-04", "16:07", "+1", true},
        {"12 h", times, 0, Key::TIME_FORMAT, "26-07-04", "04:07 pm", "+1", true},
        {"Auto", zone, 0, Key::TIME_ZONE_AND_DST, "26-07-04", "03:07 pm", "+0", false},
        {"Mon - Sun", week, 0, Key::CALENDAR_START_DAY, "26-07-04", "03:07 pm", "+0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        c.combo->setNewItem(c.row);
        EXPECT_EQ(ButtonShown(screen), c.button);
        // The formatter hears the written setting on the bus and the screen its own signal, in
        // either order: when the formatter comes last, the next refresh shows it.
        Until([&] {
            const bool shown = Text(screen, "lblDate") == c.date && Text(screen, "lblTime") == c.time &&
                               Text(screen, "lblTimeZoneShift") == c.shift;
            if (!shown && Stored(c.key) == c.row)
                clock_.Advance(SettingsDateTimeScreen::kRefreshMs);
            return Stored(c.key) == c.row && shown;
        });
    }
    SaveScreen(*screen, QStringLiteral("SettingsDateTimeScreen"));
}

TEST_F(SettingsDateTimeScreenTest, TheManualZoneOffersItsButtonAndTheLabelsRefreshEveryFiveSeconds)
{
    SettingsDateTimeScreen* screen = Open(1);
    EXPECT_TRUE(ButtonShown(screen));
    EXPECT_EQ(Text(screen, "lblTime"), "04:07 pm");
    TapChild(screen, "btnTimeZone");
    TapChild(screen, "btnBack");
    EXPECT_EQ(owner_.log, (Log{"time zone", "date and time back"}));

    g_universalTime.hour = 16;
    clock_.Advance(SettingsDateTimeScreen::kRefreshMs - 1);
    EXPECT_EQ(Text(screen, "lblTime"), "04:07 pm");
    clock_.Advance(1);
    EXPECT_EQ(Text(screen, "lblTime"), "05:07 pm");
    // What the flow calls on the way back from the zone screen.
    g_universalTime.hour = 17;
    screen->UpdateDateTimeZone();
    EXPECT_EQ(Text(screen, "lblTime"), "06:07 pm");
    SaveScreen(*screen, QStringLiteral("SettingsDateTimeScreen_Manual"));
}

TEST_F(SettingsDateTimeScreenTest, WithTheKeypadUpAndDownStayAmongTheChoices)
{
    CorvanaControls::SetKeypadNavigation(true);
    struct TouchAgain {
        ~TouchAgain() { CorvanaControls::SetKeypadNavigation(false); }
    } touchAgain;
    SettingsDateTimeScreen* screen = Open(1);
    EXPECT_TRUE(UpDownStayInScrollArea(screen, "comboDateFormat"));
    SaveScreen(*screen, QStringLiteral("SettingsDateTimeScreen_keypad"));
}

// ---- Language

// Rows in the order of the file names.
constexpr int kEnglish = 0;
constexpr int kJapanese = 1;
constexpr int kKorean = 2;

class SettingsLanguageScreenTest : public TimePowerScreensTest {
protected:
    void SetUp() override
    {
        TimePowerScreensTest::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::create_directories(Host("App/Lang"));
        for (const QString& qm : QDir(QStringLiteral(TIME_POWER_LANGUAGES)).entryList({QStringLiteral("*.qm")}))
            ASSERT_TRUE(QFile::copy(QStringLiteral(TIME_POWER_LANGUAGES "/") + qm, LanguageFile(qm)));
        UIResourceManager::Create(QStringLiteral("\\App\\ImagesCommon.bin"), QStringLiteral("\\App\\Layouts\\"),
                                  QStringLiteral("\\App\\BT_Bold.ini"), QStringLiteral("\\App\\Backgrounds\\"),
                                  QStringLiteral("\\App\\Lang\\"), true, &screenSize_);
        ASSERT_EQ(UIResourceManager::Instance()->GetLanguages().size(), 3);
        ASSERT_TRUE(UIResourceManager::Instance()->SetLanguage(QStringLiteral("timepower_en.qm")));
        RunEvents();
        applicationFont_ = QApplication::font();
    }
    void TearDown() override
    {
        QApplication::setFont(applicationFont_);
        TimePowerScreensTest::TearDown();
    }
    QString LanguageFile(const QString& qm) { return QString::fromStdString(Host("App/Lang/" + qm.toLower().toStdString())); }

    SettingsLanguageScreen* Open(SettingsLanguageScreen::TLanguageSelectionMode mode)
    {
        auto* screen = Show(new SettingsLanguageScreen(&owner_, frame_, mode));
        backs_ = std::make_unique<QSignalSpy>(screen, &TescaBaseScreen::back);
        nexts_ = std::make_unique<QSignalSpy>(screen, &SettingsLanguageScreen::next);
        return screen;
    }
    static CvnList* List(const QWidget* screen) { return Find<CvnList>(screen, "listLanguages"); }
    static std::string RowName(const QWidget* screen, int row)
    {
        CvnList* list = List(screen);
        QWidget* widget = list != nullptr && list->item(row) != nullptr ? list->itemWidget(list->item(row)) : nullptr;
        return Text(widget, "txtName");
    }
    static QString RowFamily(const QWidget* screen, int row)
    {
        CvnList* list = List(screen);
        QWidget* widget = list != nullptr && list->item(row) != nullptr ? list->itemWidget(list->item(row)) : nullptr;
        const auto* name = Find<CvnTextBox>(widget, "txtName");
        return name != nullptr ? name->font().family() : QStringLiteral("(none)");
    }
    void TapRow(QWidget* screen, int row)
    {
        CvnList* list = List(screen);
        ASSERT_NE(list, nullptr);
        list->scrollToItem(list->item(row));
        RunEvents();
        TapAt(list->viewport(), list->visualItemRect(list->item(row)).center());
        RunEvents();
    }
    // The question's button, as the person taps it.
    void Answer(const char* button)
    {
        ASSERT_NE(messages_, nullptr);
        ASSERT_NE(messages_->box, nullptr);
        TapChild(messages_->box, button);
    }
    std::string InUse() const { return UIResourceManager::Instance()->CurrentLanguage().fileName.toStdString(); }

    QFont applicationFont_;
    std::unique_ptr<QSignalSpy> backs_;
    std::unique_ptr<QSignalSpy> nexts_;
};

TEST_F(SettingsLanguageScreenTest, EveryLanguageIsListedInItsScriptsFont)
{
    SettingsLanguageScreen* screen = Open(SettingsLanguageScreen::kFromSettings);
    ASSERT_EQ(List(screen)->count(), 3);
    const struct {
        int row;
        const char* name;
        const char* family;
    } rows[] = {{kEnglish, "English", "Arial"}, {kJapanese, "日本語", "MS UI Gothic"}, {kKorean, "한국어", "Malgun Gothic"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(RowName(screen, r.row), r.name);
        EXPECT_EQ(RowFamily(screen, r.row), QString::fromUtf8(r.family));
    }
    EXPECT_EQ(QApplication::font(), applicationFont_) << "the application's font comes back";
    EXPECT_EQ(screen->CurrentIndex(), kEnglish);
    EXPECT_TRUE(Find<QWidget>(screen, "btnBack")->isVisible());
    EXPECT_FALSE(Find<QWidget>(screen, "btnNext")->isVisible());
    EXPECT_FALSE(Find<QWidget>(screen, "iconTitleBar")->isVisible());
    ASSERT_NE(frame_->TitleBar(), nullptr);
    EXPECT_TRUE(frame_->TitleBar()->isVisible());
    SaveScreen(*screen, QStringLiteral("SettingsLanguageScreen"));

    TapChild(screen, "btnBack");
    EXPECT_EQ(owner_.log, Log{"language back"});
}

// On the keypad model the list opens on the language in use: its row is current and holds the
// screen's focus, the one row drawn marked.
TEST_F(SettingsLanguageScreenTest, TheListOpensOnTheLanguageInUse)
{
    CorvanaControls::SetKeypadNavigation(true);
    struct TouchAgain {
        ~TouchAgain() { CorvanaControls::SetKeypadNavigation(false); }
    } touchAgain;
    const struct {
        const char* file;
        int row;
    } cases[] = {{"timepower_en.qm", kEnglish}, {"timepower_ja.qm", kJapanese}, {"timepower_ko.qm", kKorean}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(UIResourceManager::Instance()->SetLanguage(QString::fromLatin1(c.file)));
        RunEvents();
        SettingsLanguageScreen* screen = Open(SettingsLanguageScreen::kFromSettings);
        RunEvents();
        CvnList* list = List(screen);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(screen->CurrentIndex(), c.row);
        EXPECT_EQ(list->currentRow(), c.row);
        EXPECT_EQ(screen->FocusedWidget(), list->itemWidget(list->item(c.row)));
        if (c.row == kKorean)
            SaveScreen(*screen, QStringLiteral("SettingsLanguageScreen_Korean"));
        delete screen;
    }
}

TEST_F(SettingsLanguageScreenTest, AConfirmedQuestionSwitchesAndLeavesByTheModesWay)
{
    const struct {
        SettingsLanguageScreen::TLanguageSelectionMode mode;
        const char* question;
        int backs;
        int nexts;
    } cases[] = {
        {SettingsLanguageScreen::kFromSettings,
         "Set Language to <font face ='MS UI Gothic'>日本語</font>?<p>Note: updating indexes will take up to few "
         "minutes",
         1, 0},
        {SettingsLanguageScreen::kFirstStart, "Set Language to <font face ='MS UI Gothic'>日本語</font>?", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(UIResourceManager::Instance()->SetLanguage(QStringLiteral("timepower_en.qm")));
        owner_.log.clear();
        SettingsLanguageScreen* screen = Open(c.mode);
        EXPECT_EQ(Find<QWidget>(screen, "btnBack")->isVisible(), c.mode == SettingsLanguageScreen::kFromSettings);
        EXPECT_EQ(frame_->TitleBar()->isVisible(), c.mode == SettingsLanguageScreen::kFromSettings);
        TapRow(screen, kJapanese);
        ASSERT_NE(messages_, nullptr);
        ASSERT_EQ(messages_->received.size(), 1);
        const SMessageBoxData& asked = messages_->received[0];
        EXPECT_EQ(asked.text, QString::fromUtf8(c.question));
        EXPECT_TRUE(asked.title.isEmpty());
        EXPECT_EQ(asked.buttons, 8204);
        EXPECT_EQ(asked.receiver, screen);
        EXPECT_STREQ(asked.resultSlot, "1OnChangeConfirmed(int)");
        EXPECT_EQ(backs_->size() + nexts_->size(), 0) << "nothing happens while it asks";

        Answer("btnYes");
        EXPECT_EQ(InUse(), "timepower_ja.qm");
        EXPECT_EQ(screen->CurrentIndex(), kJapanese);
        EXPECT_EQ(owner_.log.front(), "language 1");
        EXPECT_EQ(backs_->size(), c.backs);
        EXPECT_EQ(nexts_->size(), c.nexts);
        delete screen;
        delete messages_.data();
    }
}

TEST_F(SettingsLanguageScreenTest, DeclinedChangesNothingAndTheLanguageInUseLeavesAtOnce)
{
    SettingsLanguageScreen* screen = Open(SettingsLanguageScreen::kFromSettings);
    TapRow(screen, kKorean);
    Answer("btnNo");
    EXPECT_EQ(InUse(), "timepower_en.qm");
    EXPECT_EQ(screen->CurrentIndex(), kEnglish);
    EXPECT_EQ(screen->ChosenIndex(), -1);
    EXPECT_TRUE(owner_.log.empty());
    EXPECT_EQ(backs_->size(), 0);

    TapRow(screen, kEnglish);
    EXPECT_EQ(messages_->received.size(), 1) << "no question for the language in use";
    EXPECT_EQ(backs_->size(), 1);
    EXPECT_EQ(owner_.log, Log{"language back"});
}

TEST_F(SettingsLanguageScreenTest, AFailedSwitchKeepsTheLanguageInUseAndStillReportsTheRow)
{
    SettingsLanguageScreen* screen = Open(SettingsLanguageScreen::kFromSettings);
    // Gone since the list was read: the switch cannot load it.
    ASSERT_TRUE(QFile::remove(LanguageFile(QStringLiteral("timepower_ko.qm"))));
    TapRow(screen, kKorean);
    Answer("btnYes");
    EXPECT_EQ(screen->CurrentIndex(), kEnglish);
    EXPECT_EQ(owner_.log, (Log{"language 2", "language back"}));
    EXPECT_EQ(backs_->size(), 1);
}

}  // namespace
}  // namespace cvnTimePowerTesting
