// The alarm clock's list and editor inside the tools flow, as the user meets them: the rows and
// their taps (the state switched in place where a row has a toggle zone), the editor's spin
// boxes over every minute of the day on both clocks against a table of what a clock shows, the
// AM/PM switch, the lead time of the sun alarms, and a picture of the editor. (The on/off icons
// are named by no layout, so the test pictures have none of them: the state shows in its text.)
#include "AlarmClockDetailScreen.h"
#include "AlarmClockListItem.h"
#include "AlarmClockListScreen.h"
#include "AlarmClockSpinTable.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnList.h"
#include "CvnStringVerticalSpinBox.h"
#include "ContextMenuItem.h"
#include "CvnTextBox.h"
#include "OpenPopups.h"
#include "TescaContextMenu.h"
#include "SettingsScreensFixture.h"
#include "ToolsFlowFixture.h"

#include <QListWidgetItem>

#include <array>
#include <string>
#include <vector>

namespace {

using cvnSettingsTesting::ContentOf;
using cvnSettingsTesting::NotHidden;

constexpr int kMinutesPerDay = 1440;

// One line of the clock table.
struct ClockFace {
    QString hour24;
    QString minute;
    QString hour12;
    QString half;
};

std::vector<ClockFace> ClockTable()
{
    std::vector<ClockFace> faces;
    for (const QString& line : QString::fromLatin1(kClockMinutes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() == 4)
            faces.push_back({parts[0], parts[1], parts[2], parts[3]});
    }
    return faces;
}

// The alarm list with the chime names and time texts the screens show.
class ShownAlarms : public cvnToolsTesting::RecordingAlarms {
public:
    QStringList GetChimeNames() override { return {QStringLiteral("Chime 1"), QStringLiteral("Chime 2")}; }
    QString GetAlarmTimeText(const AlarmClockItem& alarm) override
    {
        switch (alarm.GetType()) {
        case 1: return QStringLiteral("Sunrise");
        case 2: return QStringLiteral("Sunset");
        default: return QStringLiteral("%1:%2").arg(alarm.GetMinutes() / 60).arg(alarm.GetMinutes() % 60, 2, 10, QLatin1Char('0'));
        }
    }
};

AlarmClockItem MakeAlarm(const char* name, int type, int minutes, bool on, int chime = 0)
{
    AlarmClockItem alarm(type);
    alarm.SetName(QLatin1String(name));
    alarm.SetMinutes(minutes);
    alarm.SetEnabled(on);
    alarm.SetChime(chime);
    return alarm;
}

class AlarmClockScreensTest : public cvnToolsTesting::ToolsFlowTestBase {
protected:
    void SetUp() override
    {
        ToolsFlowTestBase::SetUp();
        if (HasFatalFailure())
            return;
        SetModelKind(0);
        CorvanaControls::SetKeypadNavigation(false);
        AlarmClockListScreen::InstallMakers();
        shown_.log = &log_;
        RegisterFlowFactory(QStringLiteral("ToolsFlow"), [this] {
            ToolsFlowServices services = Services();
            services.alarmClockSettings = [this]() -> IAlarmClockSettings* { return &shown_; };
            services.use24HourClock = [this] { return use24_; };
            return new ToolsFlowMngr(nullptr, services);
        });
        flow_ = StartMain();
        ASSERT_NE(flow_, nullptr);
        RunEvents();
    }

    // The alarm list as the tools menu's row opens it.
    AlarmClockListScreen* OpenList()
    {
        EXPECT_TRUE(InvokeBySignature(flow_, "1OnAlarmClockClicked()"));
        RunEvents();
        auto* screen = qobject_cast<AlarmClockListScreen*>(flow_->Screen(ToolsScreenKind::AlarmList));
        EXPECT_TRUE(screen != nullptr && screen->isVisible());
        return screen;
    }
    AlarmClockDetailScreen* Editor() const
    {
        return qobject_cast<AlarmClockDetailScreen*>(flow_->Screen(ToolsScreenKind::AlarmDetail));
    }
    static CvnList* Rows(QWidget* screen) { return screen->findChild<CvnList*>(QStringLiteral("listAlarmClocks")); }
    static AlarmClockListItem* Row(CvnList* list, int row)
    {
        return dynamic_cast<AlarmClockListItem*>(list->itemWidget(list->item(row)));
    }
    // A finger on the row at x of the list.
    void TapRow(CvnList* list, int row, int x)
    {
        list->scrollToItem(list->item(row));
        RunEvents();
        TapAt(list->viewport(), QPoint(x, list->visualItemRect(list->item(row)).center().y()));
        RunEvents();
    }
    // The editor opened on the first alarm by a tap on its row.
    AlarmClockDetailScreen* OpenEditor()
    {
        AlarmClockListScreen* list = OpenList();
        if (list == nullptr)
            return nullptr;
        TapRow(Rows(list), 0, 120);
        AlarmClockDetailScreen* editor = Editor();
        EXPECT_TRUE(editor != nullptr && editor->isVisible());
        return editor;
    }
    // A finger on the middle of the named child, which must be on display.
    void TapVisibleChild(QWidget* root, const char* name)
    {
        QWidget* child = root->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(child, nullptr) << name;
        ASSERT_TRUE(child->isVisible()) << name;
        TapAt(child, child->rect().center());
        RunEvents();
    }
    // The open menu's rows as text, receiver ("flow" or "editor") and slot.
    std::vector<std::string> MenuRows(QObject* editor) const
    {
        std::vector<std::string> rows;
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        CvnList* list = menu != nullptr ? menu->List() : nullptr;
        for (int row = 0; list != nullptr && row < list->count(); ++row) {
            auto* item = qobject_cast<ContextMenuItem*>(list->itemWidget(list->item(row)));
            if (item == nullptr)
                continue;
            const char* who = item->Receiver() == flow_ ? "flow" : item->Receiver() == editor ? "editor" : "other";
            rows.push_back(ContentOf(item, "txtMenu").toStdString() + " " + who + " " + (item->Slot() ? item->Slot() : ""));
        }
        return rows;
    }
    // A finger on the open menu's row with the text.
    void Choose(const char* text)
    {
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        CvnList* list = menu->List();
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->count(); ++row) {
            auto* item = list->itemWidget(list->item(row));
            if (item != nullptr && ContentOf(item, "txtMenu") == QLatin1String(text)) {
                TapAt(list->viewport(), list->visualItemRect(list->item(row)).center());
                RunEvents();
                return;
            }
        }
        ADD_FAILURE() << "no menu entry " << text;
    }
    static CvnStringVerticalSpinBox* Spin(QWidget* screen, int number)
    {
        return screen->findChild<CvnStringVerticalSpinBox*>(QStringLiteral("spinBox%1").arg(number));
    }
    // The value the spin box shows, "<hidden>" when it is not on display.
    static QString Shown(QWidget* screen, int number)
    {
        CvnStringVerticalSpinBox* spin = Spin(screen, number);
        if (spin == nullptr || spin->isHidden())
            return QStringLiteral("<hidden>");
        return spin->values().value(spin->initValue(), QStringLiteral("<out of range>"));
    }
    // The minutes the bound alarm holds after the editor was bound at start and the spin boxes
    // were turned to the table's face.
    int TurnTo(AlarmClockDetailScreen* editor, int start, const ClockFace& face, bool use24)
    {
        shown_.alarms[0].SetMinutes(start);
        editor->SetAlarm(&shown_, use24);
        const int hour = Spin(editor, 1)->values().indexOf(use24 ? face.hour24 : face.hour12);
        const int minute = Spin(editor, 2)->values().indexOf(face.minute);
        // The half of the day first, so that the hour box alone must place the hour in it.
        if (!use24)
            editor->OnSpinValueChanged_3(Spin(editor, 3)->values().indexOf(face.half));
        editor->OnSpinValueChanged_1(hour);
        editor->OnSpinValueChanged_2(minute);
        return shown_.alarms[0].GetMinutes();
    }

    ShownAlarms shown_;
    bool use24_ = false;
    ToolsFlowMngr* flow_ = nullptr;
};

TEST_F(AlarmClockScreensTest, TheListShowsEachAlarmAndATapOpensItsEditor)
{
    shown_.alarms = {MakeAlarm("  Wake up ", 0, 7 * 60 + 5, true), MakeAlarm("Dawn", 1, 20, false),
                     MakeAlarm("Dusk", 2, 0, true)};
    AlarmClockListScreen* list = OpenList();
    ASSERT_NE(list, nullptr);
    CvnList* rows = Rows(list);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count(), 3);
    const std::array<std::array<const char*, 3>, 3> expected{{{"ON", "Wake up", "7:05"},
                                                              {"OFF", "Dawn", "Sunrise"},
                                                              {"ON", "Dusk", "Sunset"}}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        AlarmClockListItem* item = Row(rows, row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ContentOf(item, "textBoxState"), QLatin1String(expected[row][0]));
        EXPECT_EQ(ContentOf(item, "textBoxName"), QLatin1String(expected[row][1]));
        EXPECT_EQ(ContentOf(item, "textBoxTypeTime"), QLatin1String(expected[row][2]));
    }
    EXPECT_EQ(ContentOf(list, "labelPage"), QStringLiteral("1/1"));

    // The row layout has no toggle zone: even a tap on the state icon opens the editor.
    auto* stateIcon = Row(rows, 1)->findChild<QWidget*>(QStringLiteral("iconState"));
    ASSERT_NE(stateIcon, nullptr);
    const int iconX = stateIcon->mapTo(rows->viewport(), QPoint(4, 4)).x();
    TapRow(rows, 1, iconX);
    AlarmClockDetailScreen* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(editor->Alarm(), &shown_.alarms[1]);
    EXPECT_EQ(ContentOf(editor, "labelName"), QStringLiteral("Sunrise Alarm"));
    EXPECT_EQ(ContentOf(editor, "textBoxName"), QStringLiteral("Dawn"));
    EXPECT_EQ(ContentOf(editor, "textBoxState"), QStringLiteral("OFF"));
    EXPECT_FALSE(shown_.alarms[1].GetEnabled());
}

TEST_F(AlarmClockScreensTest, ARowWithAToggleZoneSwitchesTheAlarmInPlaceAndSavesAtOnce)
{
    shown_.alarms = {MakeAlarm("Wake up", 0, 420, false), MakeAlarm("Tea", 0, 960, true)};
    AlarmClockListScreen* list = OpenList();
    ASSERT_NE(list, nullptr);
    CvnList* rows = Rows(list);
    AlarmClockListItem* row = Row(rows, 0);
    ASSERT_NE(row, nullptr);
    // A row layout with the zone's right end beside the state icon.
    auto* icon = row->findChild<QWidget*>(QStringLiteral("iconState"));
    ASSERT_NE(icon, nullptr);
    auto* splitter = new QWidget(icon->parentWidget());
    splitter->setObjectName(QStringLiteral("iconSplitter"));
    splitter->setGeometry(icon->geometry().left() + 40, 0, 2, 30);
    const int zoneX = icon->geometry().left() + 20;
    log_.clear();

    TapRow(rows, 0, zoneX);
    EXPECT_TRUE(shown_.alarms[0].GetEnabled());
    EXPECT_EQ(ContentOf(row, "textBoxState"), QStringLiteral("ON"));
    EXPECT_EQ(Lines("alarms: save"), (cvnToolsTesting::Log{"alarms: save"}));
    EXPECT_EQ(Editor(), nullptr);

    TapRow(rows, 0, zoneX);
    EXPECT_FALSE(shown_.alarms[0].GetEnabled());
    EXPECT_EQ(ContentOf(row, "textBoxState"), QStringLiteral("OFF"));
    EXPECT_EQ(Lines("alarms: save").size(), 2U);
    EXPECT_EQ(Editor(), nullptr);

    // On the zone's edge and beyond it the row opens the editor and changes nothing.
    TapRow(rows, 0, splitter->geometry().left() + 60);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->isVisible());
    EXPECT_FALSE(shown_.alarms[0].GetEnabled());
    EXPECT_EQ(Lines("alarms: save").size(), 2U);
}

TEST_F(AlarmClockScreensTest, TheSpinBoxesShowEveryMinuteOfTheDayOnBothClocksAndTurnBackToIt)
{
    const std::vector<ClockFace> table = ClockTable();
    ASSERT_EQ(table.size(), static_cast<size_t>(kMinutesPerDay));
    shown_.alarms = {MakeAlarm("Wake up", 0, 0, true)};
    AlarmClockDetailScreen* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(shown_.SelectAlarm(0));
    for (bool use24 : {false, true}) {
        SCOPED_TRACE(use24 ? "24-hour" : "12-hour");
        shown_.alarms[0].SetMinutes(0);
        editor->SetAlarm(&shown_, use24);
        EXPECT_EQ(Spin(editor, 1)->values().size(), use24 ? 24 : 12);
        EXPECT_EQ(Spin(editor, 2)->values().size(), 60);
        EXPECT_FALSE(NotHidden(editor, "textBoxPrior"));
        int wrong = 0;
        for (int minutes = 0; minutes < kMinutesPerDay && wrong < 5; ++minutes) {
            const ClockFace& face = table[static_cast<size_t>(minutes)];
            shown_.alarms[0].SetMinutes(minutes);
            editor->SetAlarm(&shown_, use24);
            const std::array<QString, 3> shown{Shown(editor, 1), Shown(editor, 2), Shown(editor, 3)};
            const std::array<QString, 3> expected{use24 ? face.hour24 : face.hour12, face.minute,
                                                  use24 ? QStringLiteral("<hidden>") : face.half};
            // From another hour, minute and half of the day the boxes turned to the face give
            // the minute back.
            const int start = (minutes + 12 * 60 + 7 * 60 + 31) % kMinutesPerDay;
            const int back = TurnTo(editor, start, face, use24);
            if (shown != expected || back != minutes) {
                ++wrong;
                ADD_FAILURE() << "minute " << minutes << " shows " << shown[0].toStdString() << " "
                              << shown[1].toStdString() << " " << shown[2].toStdString() << ", turned back gives "
                              << back;
            }
        }
    }
}

TEST_F(AlarmClockScreensTest, TheHalfOfTheDaySwitchesBothWaysAndTwelveKeepsItsHalf)
{
    shown_.alarms = {MakeAlarm("Lunch", 0, 12 * 60 + 30, true)};
    AlarmClockDetailScreen* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Shown(editor, 1), QStringLiteral("12"));
    EXPECT_EQ(Shown(editor, 3), QStringLiteral("PM"));

    // Each step a tap on one arrow of one box: the minutes the alarm holds afterwards.
    struct Step {
        int box;
        bool up;
        int minutes;
        const char* shows;
    };
    const Step steps[] = {
        {3, false, 30, "AM"},          // 12:30 to "AM": 00:30
        {3, true, 12 * 60 + 30, "PM"},  // and back to 12:30
        {3, true, 30, "AM"},           // the box wraps round
        {1, true, 60 + 30, "1"},       // "12" AM to "1": 01:30
        {1, false, 30, "12"},          // "12" with "AM" is hour 0
        {3, true, 12 * 60 + 30, "PM"},
        {1, true, 13 * 60 + 30, "1"},  // "1" PM: 13:30
        {1, false, 12 * 60 + 30, "12"},  // "12" with "PM" is hour 12
        {2, false, 12 * 60 + 29, "29"},
        {2, true, 12 * 60 + 30, "30"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.box) + (step.up ? " up" : " down"));
        CvnStringVerticalSpinBox* spin = Spin(editor, step.box);
        ASSERT_NE(spin, nullptr);
        step.up ? spin->OnUpArrow() : spin->OnDownArrow();
        RunEvents();
        EXPECT_EQ(shown_.alarms[0].GetMinutes(), step.minutes);
        EXPECT_EQ(Shown(editor, step.box), QLatin1String(step.shows));
    }
}

TEST_F(AlarmClockScreensTest, SunAlarmsOfferALeadOfZeroToNinetyNineMinutes)
{
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        use24_ = type == 2;
        shown_.alarms = {MakeAlarm(type == 1 ? "Dawn" : "Dusk", type, 0, true)};
        AlarmClockDetailScreen* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(shown_.SelectAlarm(0));
        const QString caption = QStringLiteral("Minutes prior to ") + QLatin1String(type == 1 ? "Sunrise" : "Sunset");
        EXPECT_EQ(ContentOf(editor, "labelName"), type == 1 ? QStringLiteral("Sunrise Alarm") : QStringLiteral("Sunset Alarm"));
        EXPECT_EQ(Spin(editor, 1)->values(), [] {
            QStringList values;
            for (int i = 0; i < 100; ++i)
                values << QString::number(i);
            return values;
        }());
        for (int lead = 0; lead < 100; ++lead) {
            SCOPED_TRACE(lead);
            shown_.alarms[0].SetMinutes(lead);
            editor->SetAlarm(&shown_, use24_);
            ASSERT_EQ(Shown(editor, 1), QString::number(lead));
            ASSERT_EQ(Shown(editor, 2), QStringLiteral("<hidden>"));
            ASSERT_EQ(Shown(editor, 3), QStringLiteral("<hidden>"));
            ASSERT_TRUE(NotHidden(editor, "textBoxPrior"));
            ASSERT_EQ(ContentOf(editor, "textBoxPrior"), caption);
            // One tap up: the next lead, 99 wrapping round to 0.
            Spin(editor, 1)->OnUpArrow();
            ASSERT_EQ(shown_.alarms[0].GetMinutes(), (lead + 1) % 100);
        }
        InvokeBySignature(flow_, "1OnAlarmClockSaveClicked()");
        InvokeBySignature(flow_, "1OnAlarmClockBackClicked()");
        RunEvents();
    }
}

TEST_F(AlarmClockScreensTest, TheEditorSwitchesTheStateAndChimeAndIsPictured)
{
    shown_.alarms = {MakeAlarm("Morning walk", 0, 19 * 60 + 45, false, 1)};
    AlarmClockDetailScreen* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    auto* combo = editor->findChild<CvnComboBox*>(QStringLiteral("comboBoxChime"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Chime 2"));
    EXPECT_EQ(ContentOf(editor, "labelName"), QStringLiteral("Time Alarm"));
    EXPECT_EQ(Shown(editor, 1), QStringLiteral("7"));
    EXPECT_EQ(Shown(editor, 2), QStringLiteral("45"));
    EXPECT_EQ(Shown(editor, 3), QStringLiteral("PM"));

    TapVisibleChild(editor, "btnState");
    EXPECT_TRUE(shown_.alarms[0].GetEnabled());
    EXPECT_EQ(ContentOf(editor, "textBoxState"), QStringLiteral("ON"));
    SaveScreen(*editor, QStringLiteral("AlarmClockDetailScreen_time12"));
    TapVisibleChild(editor, "btnState");
    EXPECT_FALSE(shown_.alarms[0].GetEnabled());
    EXPECT_EQ(ContentOf(editor, "textBoxState"), QStringLiteral("OFF"));

    editor->OnAlarmClockChimeChanged(0);
    EXPECT_EQ(shown_.alarms[0].GetChime(), 0);

    // Save goes to the flow, which commits and shows the list again.
    log_.clear();
    TapVisibleChild(editor, "btnSave");
    EXPECT_EQ(Lines("alarms: "), (cvnToolsTesting::Log{"alarms: save committed"}));
    auto* list = flow_->Screen(ToolsScreenKind::AlarmList);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
}

TEST_F(AlarmClockScreensTest, TheEditorsMenuSavesSwitchesAndDeletes)
{
    shown_.alarms = {MakeAlarm("Wake up", 0, 420, true), MakeAlarm("Tea", 0, 960, false)};
    AlarmClockDetailScreen* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TapVisibleChild(editor, "btnContextMenu");
    EXPECT_EQ(MenuRows(editor), (std::vector<std::string>{"Save flow 1OnAlarmClockSaveClicked()",
                                                          "OFF editor 1OnAlarmClockStateChanged()",
                                                          "Delete flow 1OnAlarmClockDeleteItem()"}));
    Choose("OFF");
    EXPECT_FALSE(shown_.alarms[0].GetEnabled());
    EXPECT_EQ(ContentOf(editor, "textBoxState"), QStringLiteral("OFF"));

    TapVisibleChild(editor, "btnContextMenu");
    ASSERT_EQ(MenuRows(editor).size(), 3U);
    EXPECT_EQ(MenuRows(editor)[1], "On editor 1OnAlarmClockStateChanged()");
    log_.clear();
    Choose("Delete");
    EXPECT_EQ(Lines("alarms: "), (cvnToolsTesting::Log{"alarms: remove 0", "alarms: save"}));
    ASSERT_EQ(shown_.alarms.size(), 1U);
    AlarmClockListScreen* list = qobject_cast<AlarmClockListScreen*>(flow_->Screen(ToolsScreenKind::AlarmList));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(Rows(list)->count(), 1);
    EXPECT_EQ(ContentOf(Row(Rows(list), 0), "textBoxName"), QStringLiteral("Tea"));
}

}  // namespace
