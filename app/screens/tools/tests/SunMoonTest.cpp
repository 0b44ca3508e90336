// The sun-and-moon and fish-and-hunt tools as a person meets them from the tools menu, over a
// scripted sun-and-moon calculator, a hand-set clock and position, and the formatter double
// (local time = UTC + its zone): the day selected at the launch, a tapped day, the keys on the
// calendar, Up and Down presses kept from the whole program, and Back.
#include "ToolsFlowFixture.h"

#include "CSunMoonProvider.h"
#include "DateTimeServices.h"
#include "FakeUnitFormatter.h"
#include "FishHuntFlowCreator.h"
#include "FishHuntFlowMngr.h"
#include "FishHuntScreen.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "SunMoonFlowCreator.h"
#include "SunMoonFlowMngr.h"
#include "SunMoonScreen.h"
#include "SunMoonServices.h"
#include "cvnCalendarWidget.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDate>
#include <QDateTime>
#include <QTableView>
#include <QTextEdit>
#include <QtTest/QTest>

#include <map>
#include <tuple>
#include <vector>

namespace cvnToolsTesting {
namespace {

using SystemTime = cvnHost::SystemTime;
using DayKey = std::tuple<int, int, int>;

SystemTime Time(int year, int month, int day, int hour, int minute, int second = 0)
{
    SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
    t.second = static_cast<uint16_t>(second);
    return t;
}

// Day fractions by date (UT); the dates asked for, in order.
struct Sky {
    std::map<DayKey, SunMoonDayTimes> days;
    // Whole binary fractions of a day, so that the minutes come out exact.
    SunMoonDayTimes everyDay{0.25, 0.8125, 0.3125, 0.9375};
    double periods[8] = {0.0625, 0.125, 0.5625, 0.625, 0.3125, 0.375, 0.8125, 0.875};
    std::vector<DayKey> asked;
    std::vector<DayKey> periodDates;
};

class ScriptedCalculator : public ISunMoonCalculator {
public:
    explicit ScriptedCalculator(Sky& sky) : m_sky(sky) {}
    SunMoonDayTimes DayEvents(double, double, const cvnGPSTime_t& date, double) override
    {
        const DayKey key{date.year, date.month, date.day};
        m_sky.asked.push_back(key);
        const auto found = m_sky.days.find(key);
        return found != m_sky.days.end() ? found->second : m_sky.everyDay;
    }
    void AzimuthElevation(cvnSunMoonAzEl_t& out, double, double, const cvnGPSTime_t&, int, double) override
    {
        out = cvnSunMoonAzEl_t{0, 0, 0, 0};
    }
    void SolunarPeriods(double, double, const cvnGPSTime_t& date, double periods[8], double, int) override
    {
        m_sky.periodDates.emplace_back(date.year, date.month, date.day);
        for (int i = 0; i < 8; ++i)
            periods[i] = m_sky.periods[i];
    }

private:
    Sky& m_sky;
};

// The clock, the calculator and the position item; no time-zone file.
class SkyServices : public ISunMoonServices, public IDateTimeServices {
public:
    SkyServices()
    {
        SetSunMoonServices(this);
        SetDateTimeServices(this);
        position.longitude = 8.25;
        position.latitude = 47.5;
        position.altitude = 410.0;
    }
    ~SkyServices() override
    {
        SetSunMoonServices(nullptr);
        SetDateTimeServices(nullptr);
    }
    std::unique_ptr<ISunMoonCalculator> CreateCalculator() override
    {
        return std::make_unique<ScriptedCalculator>(sky);
    }
    SystemTime CurrentUtcTime() override { return now; }
    QString GetTimeZoneFileName() override { return QString(); }
    std::unique_ptr<ITimeZoneReader> CreateTimeZoneReader() override { return nullptr; }
    bool ReadCurrentPosition(cvnPositionData_t& out) override
    {
        out = position;
        return true;
    }

    Sky sky;
    SystemTime now = Time(2026, 7, 10, 14, 35, 30);
    cvnPositionData_t position;
};

class SunMoonTest : public ToolsFlowTestBase {
protected:
    void SetUp() override
    {
        ToolsFlowTestBase::SetUp();
        if (HasFatalFailure())
            return;
        // A touch model: the bottom bar with its Back button shows.
        SetModelKind(1);
        CorvanaControls::SetKeypadNavigation(false);
        RegisterFlowFactory(QStringLiteral("SunMoonFlow"), CreateSunMoonFlow);
        RegisterFlowFactory(QStringLiteral("FishHuntFlow"), CreateFishHuntFlow);
        tools_ = StartMain();
        ASSERT_NE(tools_, nullptr);
        RunEvents();
    }

    SunMoonFlowMngr* OpenSunMoon()
    {
        tools_->OnSunMoonClicked();
        RunEvents();
        return qobject_cast<SunMoonFlowMngr*>(FindFlow(QString(), QStringLiteral("MainSunMoonFlow")));
    }
    FishHuntFlowMngr* OpenFishHunt()
    {
        tools_->OnFishHuntClicked();
        RunEvents();
        return qobject_cast<FishHuntFlowMngr*>(FindFlow(QString(), QStringLiteral("MainFishHuntFlow")));
    }
    void Tap(QWidget* root, const char* name)
    {
        auto* button = root != nullptr ? root->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        RunEvents();
    }
    static CSunMoonProvider* ProviderOf(QObject* flow)
    {
        ISunMoonProvider* provider = nullptr;
        InvokeBySignature(flow, "1QueryInterface(ISunMoonProvider**)", Q_ARG(ISunMoonProvider**, &provider));
        return dynamic_cast<CSunMoonProvider*>(provider);
    }
    static QString Text(QWidget* screen, const char* name)
    {
        auto* edit = screen->findChild<QTextEdit*>(QLatin1String(name));
        return edit != nullptr ? edit->toPlainText() : QStringLiteral("<missing>");
    }
    static QCalendarWidget* Grid(QWidget* screen)
    {
        return screen->findChild<QCalendarWidget*>(QStringLiteral("calendarWidget"));
    }
    // A tap on the grid's cell of that day of the month shown.
    void TapDay(QWidget* screen, int day)
    {
        auto* view = Grid(screen)->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (row > 0 && model->data(index).toInt() == day) {
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      view->visualRect(index).center());
                    RunEvents();
                    return;
                }
            }
        }
        FAIL() << "no cell for day " << day;
    }
    static void CalendarStartDay(CSunMoonProvider& provider, int32_t value)
    {
        const uint32_t id = SettingsSchema::CurrentSettingId(SettingsSchema::Key::CALENDAR_START_DAY);
        auto* item = dynamic_cast<SettingItem*>(provider.FindData(id, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->Record().SetInt(value);
        item->Unlock();
        provider.OnDataArrived(static_cast<int>(id), 0);
    }

    SkyServices services_;
    FakeUnitFormatter formatter_;
    QPointer<ToolsFlowMngr> tools_;
};

TEST_F(SunMoonTest, TheLaunchSelectsTodayOfTheLocalZoneWithItsTimesAtTheCurrentPosition)
{
    struct Case {
        SystemTime now;
        int zoneMinutes;
        QDate today;
    };
    const Case cases[] = {
        {Time(2026, 7, 10, 12, 0), 0, QDate(2026, 7, 10)},
        {Time(2026, 7, 10, 14, 30), 600, QDate(2026, 7, 11)},  // already tomorrow east of here
        {Time(2026, 7, 10, 5, 0), -600, QDate(2026, 7, 9)},    // still yesterday west of here
    };
    bool saved = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneMinutes);
        services_.now = c.now;
        formatter_.zoneMinutes = c.zoneMinutes;
        QPointer<SunMoonFlowMngr> flow = OpenSunMoon();
        ASSERT_NE(flow, nullptr);
        EXPECT_TRUE(tools_->isHidden());
        SunMoonScreen* screen = flow->Screen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->isVisible());
        EXPECT_EQ(screen->findChild<cvnCalendarWidget*>(QStringLiteral("calendarWidget"))->selectedDate(), c.today);
        double place[3] = {};
        ProviderOf(flow)->GetPosition(place);
        EXPECT_EQ(place[0], 8.25);
        EXPECT_EQ(place[1], 47.5);
        EXPECT_EQ(place[2], 410.0);
        if (c.zoneMinutes == 0) {
            EXPECT_EQ(Text(screen, "txtSunRise"), QStringLiteral("06:00"));
            EXPECT_EQ(Text(screen, "txtSunSet"), QStringLiteral("19:30"));
            EXPECT_EQ(Text(screen, "txtMoonRise"), QStringLiteral("07:30"));
            EXPECT_EQ(Text(screen, "txtMoonSet"), QStringLiteral("22:30"));
        } else {
            // The east or west zone's times, each of its own local day.
            for (const char* name : {"txtSunRise", "txtSunSet", "txtMoonRise", "txtMoonSet"})
                EXPECT_EQ(Text(screen, name).size(), 5) << name;
        }
        if (!saved) {
            SaveScreen(*screen, QStringLiteral("SunMoonScreen"));
            saved = true;
        }
        // Back: the menu closes the flow and comes back.
        Tap(screen, "btnBack");
        EXPECT_TRUE(flow == nullptr);
        EXPECT_TRUE(tools_->isVisible());
    }
}

TEST_F(SunMoonTest, ADayWithoutMoonriseShowsDashesBesideTheSunTimes)
{
    services_.now = Time(2026, 7, 10, 12, 0);
    // Its moonrise falls on the next day, and the day before has none on this one either.
    services_.sky.days[{2026, 7, 10}] = SunMoonDayTimes{0.25, 0.8125, 1.25, 0.9375};
    SunMoonFlowMngr* flow = OpenSunMoon();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(Text(flow->Screen(), "txtSunRise"), QStringLiteral("06:00"));
    EXPECT_EQ(Text(flow->Screen(), "txtMoonRise"), QStringLiteral("-----"));
    EXPECT_EQ(Text(flow->Screen(), "txtMoonSet"), QStringLiteral("22:30"));
}

TEST_F(SunMoonTest, ATappedDayComputesForThatDayAtTheClocksTimeOfDay)
{
    services_.now = Time(2026, 7, 10, 14, 35, 30);
    SunMoonFlowMngr* flow = OpenSunMoon();
    ASSERT_NE(flow, nullptr);
    // The clock runs on while the screen is open.
    services_.now = Time(2026, 7, 10, 15, 2, 10);
    services_.sky.days[{2026, 7, 20}] = SunMoonDayTimes{0.1875, 0.875, 0.375, 0.96875};
    services_.sky.asked.clear();
    TapDay(flow->Screen(), 20);
    EXPECT_EQ(Grid(flow->Screen())->selectedDate(), QDate(2026, 7, 20));
    SystemTime date;
    ProviderOf(flow)->GetDate(&date);
    EXPECT_EQ(std::tie(date.year, date.month, date.day), std::make_tuple(uint16_t{2026}, uint16_t{7}, uint16_t{20}));
    EXPECT_EQ(std::tie(date.hour, date.minute, date.second), std::make_tuple(uint16_t{15}, uint16_t{2}, uint16_t{10}));
    ASSERT_FALSE(services_.sky.asked.empty());
    EXPECT_EQ(services_.sky.asked.front(), (DayKey{2026, 7, 20}));
    EXPECT_EQ(Text(flow->Screen(), "txtSunRise"), QStringLiteral("04:30"));
    EXPECT_EQ(Text(flow->Screen(), "txtSunSet"), QStringLiteral("21:00"));
    EXPECT_EQ(Text(flow->Screen(), "txtMoonRise"), QStringLiteral("09:00"));
    EXPECT_EQ(Text(flow->Screen(), "txtMoonSet"), QStringLiteral("23:15"));
}

TEST_F(SunMoonTest, TheWeekStartsOnSundayOnlyWhenTheSettingIsOne)
{
    for (int32_t setting : {1, 0, 2}) {
        SCOPED_TRACE(setting);
        // The flow made first, the setting arriving before the screen's layout is built.
        QPointer<UIFlowMngr> made =
            GetOrCreateFlow(QStringLiteral("SunMoonFlow"), QStringLiteral("MainSunMoonFlow"), false);
        ASSERT_NE(made, nullptr);
        CalendarStartDay(*ProviderOf(made), setting);
        SunMoonFlowMngr* flow = OpenSunMoon();
        ASSERT_EQ(flow, made.data());
        EXPECT_EQ(Grid(flow->Screen())->firstDayOfWeek(), setting == 1 ? Qt::Sunday : Qt::Monday);
        flow->close();
        RunEvents();
        ASSERT_TRUE(made == nullptr);
    }
}

// Up and Down by weeks inside the month, out to the previous-month button at either end;
// Left and Right are the calendar's.
TEST_F(SunMoonTest, TheKeysOnTheCalendar)
{
    enum Focus { OnGrid, OnPreviousMonth };
    struct Case {
        QDate from;
        int key;
        QDate to;
        Focus focus;
    };
    const Case cases[] = {
        {QDate(2026, 7, 8), Qt::Key_Up, QDate(2026, 7, 1), OnGrid},
        {QDate(2026, 7, 7), Qt::Key_Up, QDate(2026, 7, 7), OnPreviousMonth},
        {QDate(2026, 7, 24), Qt::Key_Down, QDate(2026, 7, 31), OnGrid},
        {QDate(2026, 7, 25), Qt::Key_Down, QDate(2026, 7, 25), OnPreviousMonth},
        {QDate(2026, 6, 23), Qt::Key_Down, QDate(2026, 6, 30), OnGrid},
        {QDate(2026, 6, 24), Qt::Key_Down, QDate(2026, 6, 24), OnPreviousMonth},
        {QDate(2026, 7, 15), Qt::Key_Left, QDate(2026, 7, 14), OnGrid},
        {QDate(2026, 7, 15), Qt::Key_Right, QDate(2026, 7, 16), OnGrid},
    };
    SunMoonFlowMngr* flow = OpenSunMoon();
    ASSERT_NE(flow, nullptr);
    SunMoonScreen* screen = flow->Screen();
    QCalendarWidget* grid = Grid(screen);
    auto* previous = screen->findChild<QWidget*>(QStringLiteral("btnPrevMonth"));
    auto* back = screen->findChild<QWidget*>(QStringLiteral("btnBack"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(previous, nullptr);
    ASSERT_NE(back, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " key " + std::to_string(c.key));
        grid->setSelectedDate(c.from);
        // From another control, Up and Down first bring the focus to the calendar.
        screen->SetFocusedWidget(back);
        Click(screen, Qt::Key_Down);
        ASSERT_EQ(screen->FocusedWidget(), grid);
        ASSERT_EQ(grid->selectedDate(), c.from);
        services_.sky.asked.clear();
        Click(screen, c.key);
        EXPECT_EQ(grid->selectedDate(), c.to);
        EXPECT_EQ(screen->FocusedWidget(), c.focus == OnGrid ? static_cast<QWidget*>(grid) : previous);
        // A new day computes once more.
        EXPECT_EQ(services_.sky.asked.empty(), c.to == c.from);
    }
}

TEST_F(SunMoonTest, UpAndDownPressesReachNoWidgetWhileAScreenExists)
{
    struct Counter : QWidget {
        std::vector<std::pair<QEvent::Type, int>> keys;
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
                keys.emplace_back(e->type(), static_cast<QKeyEvent*>(e)->key());
            return QWidget::event(e);
        }
    } probe;
    auto send = [&probe](QEvent::Type type, int key) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&probe, &event);
    };
    const std::vector<std::pair<QEvent::Type, int>> all = {
        {QEvent::KeyPress, Qt::Key_Up}, {QEvent::KeyPress, Qt::Key_Down}, {QEvent::KeyPress, Qt::Key_Left},
        {QEvent::KeyRelease, Qt::Key_Up}, {QEvent::KeyRelease, Qt::Key_Down}};
    auto sendAll = [&] {
        probe.keys.clear();
        for (const auto& [type, key] : all)
            send(type, key);
        return probe.keys;
    };
    QPointer<SunMoonFlowMngr> sunMoon = OpenSunMoon();
    ASSERT_NE(sunMoon, nullptr);
    const std::vector<std::pair<QEvent::Type, int>> kept = {
        {QEvent::KeyPress, Qt::Key_Left}, {QEvent::KeyRelease, Qt::Key_Up}, {QEvent::KeyRelease, Qt::Key_Down}};
    EXPECT_EQ(sendAll(), kept);
    sunMoon->close();
    RunEvents();
    ASSERT_TRUE(sunMoon == nullptr);
    EXPECT_EQ(sendAll(), all);
    QPointer<FishHuntFlowMngr> fishHunt = OpenFishHunt();
    ASSERT_NE(fishHunt, nullptr);
    EXPECT_EQ(sendAll(), kept);
    fishHunt->close();
    RunEvents();
    EXPECT_EQ(sendAll(), all);
}

TEST_F(SunMoonTest, FishAndHuntShowsTwoPeriodsOfEachKindAndBackClosesTheFlow)
{
    services_.now = Time(2026, 7, 10, 12, 0);
    QPointer<FishHuntFlowMngr> flow = OpenFishHunt();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(tools_->isHidden());
    FishHuntScreen* screen = flow->Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Grid(screen)->selectedDate(), QDate(2026, 7, 10));
    EXPECT_EQ(Text(screen, "txtExellent"), QStringLiteral("01:30 to 03:00\n13:30 to 15:00"));
    EXPECT_EQ(Text(screen, "txtGood"), QStringLiteral("07:30 to 09:00\n19:30 to 21:00"));
    SaveScreen(*screen, QStringLiteral("FishHuntScreen"));
    // Another day recomputes both.
    services_.sky.periodDates.clear();
    TapDay(screen, 20);
    EXPECT_EQ(services_.sky.periodDates, (std::vector<DayKey>{{2026, 7, 20}}));
    // The next day at the next launch: the flow was made anew.
    Grid(screen)->setSelectedDate(QDate(2026, 7, 3));
    Tap(screen, "btnBack");
    RunEvents();
    EXPECT_TRUE(flow == nullptr);
    EXPECT_TRUE(tools_->isVisible());
    services_.now = Time(2026, 7, 11, 9, 0);
    flow = OpenFishHunt();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(Grid(flow->Screen())->selectedDate(), QDate(2026, 7, 11));
}

// The launchers' own paths: a given date-time, and the failures that open nothing.
TEST_F(SunMoonTest, TheLaunchersTakeADateAndOpenNothingWithoutAFlowOrAPlace)
{
    cvnDGeodeticPos3D_t place{-70.0, 42.0, 3.0};
    SystemTime when = Time(2026, 3, 2, 23, 30);
    SunMoonFlowCreator sunMoon;
    FishHuntFlowCreator fishHunt;
    EXPECT_EQ(sunMoon.CreateFlow(nullptr, &when), nullptr);
    EXPECT_EQ(fishHunt.CreateFlow(nullptr, nullptr), nullptr);
    EXPECT_EQ(FindFlow(QString(), QStringLiteral("MainSunMoonFlow")), nullptr);
    UIFlowMngr* flow = sunMoon.CreateFlow(&place, &when);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(sunMoon.Flow(), flow);
    EXPECT_EQ(flow->objectName(), QStringLiteral("MainSunMoonFlow"));
    CSunMoonProvider* provider = ProviderOf(flow);
    double got[3] = {};
    provider->GetPosition(got);
    EXPECT_EQ(got[0], -70.0);
    EXPECT_EQ(got[1], 42.0);
    // The initial date-time is the one given; the working one is the screen's (the clock's time).
    QDateTime start;
    provider->GetDateTime(&start);
    EXPECT_EQ(start, QDateTime(QDate(2026, 3, 2), QTime(23, 30), Qt::UTC));
    EXPECT_EQ(Grid(qobject_cast<SunMoonFlowMngr*>(flow)->Screen())->selectedDate(), QDate(2026, 3, 2));
    UIFlowMngr* fish = fishHunt.CreateFlow(&place);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->objectName(), QStringLiteral("MainFishHuntFlow"));
    // Without factories no flow comes back.
    RegisterFlowFactory(QStringLiteral("SunMoonFlow"), nullptr);
    cvnUICoreTesting::DeleteFlows(frame_);
    RunEvents();
    EXPECT_EQ(SunMoonFlowCreator().CreateFlow(&place), nullptr);
}

}  // namespace
}  // namespace cvnToolsTesting
