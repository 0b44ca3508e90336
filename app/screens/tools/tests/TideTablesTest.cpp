// The tide and current tables as the station flow opens them and a person uses them: the day
// brought into view by the opening, the row colours by kind, the calendar and Back, today from
// the menu in a zone far from UTC just after local midnight, the sun and moon for the station,
// and the program's table objects behind the list, over a station link double.
#include "ToolsFlowFixture.h"

#include "CurrTblFlowCreator.h"
#include "CurrTblFlowMngr.h"
#include "CurrTblItem.h"
#include "CurrTblScreen.h"
#include "FakeUnitFormatter.h"
#include "StationObjectAccess.h"
#include "StationObjectDoubles.h"
#include "SunMoonServices.h"
#include "TideStationLink.h"
#include "TrackInterfaces.h"
#include "TideTblFlowCreator.h"
#include "TideTblFlowMngr.h"
#include "TideTblItem.h"
#include "TideTblScreen.h"
#include "cvnCalendarWidget.h"
#include "cvnContextMenuRows.h"

#include "CvnTextBox.h"
#include "CvnVirtualList.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <map>
#include <memory>
#include <vector>

namespace cvnToolsTesting {
namespace {

using SystemTime = cvnHost::SystemTime;

SystemTime Time(int year, int month, int day, int hour = 0, int minute = 0)
{
    SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.dayOfWeek = static_cast<uint16_t>(QDate(year, month, day).dayOfWeek() % 7);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
    return t;
}

QDate DateOf(const SystemTime& t)
{
    return QDate(t.year, t.month, t.day);
}

// The place search's tide station at Point Reyes.
QSharedPointer<cvnStationTesting::StationObjectDouble> MakeStation()
{
    QSharedPointer<cvnStationTesting::StationObjectDouble> station(new cvnStationTesting::StationObjectDouble);
    station->name = QStringLiteral("Point Reyes");
    station->latitude = 37.99;
    station->longitude = -122.98;
    station->marine.reset(new cvnStationTesting::MarineObjectDouble(TideStations::kTideStation));
    return station;
}

// A table data object that records what the flow hands it; its days are dated from the last
// table date given, and their rows come from the test.
class TableDouble : public ITideTblData {
public:
    bool SetStation(const ns_PlaceSearch::ISearchableMapObject_Ptr& s) override
    {
        station = s;
        return true;
    }
    void SetDate(const SystemTime& date) override
    {
        dates.push_back(date);
        table = date;
    }
    SystemTime GetTableDate() override { return table; }
    SystemTime GetDayDate(int offset) override
    {
        const QDate day = DateOf(table).addDays(offset);
        return Time(day.year(), day.month(), day.day());
    }
    QString GetDateText(const SystemTime& date) override
    {
        return QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day);
    }
    int GetDayRows(int offset, TideCurrDayRows& out) override
    {
        out.date = GetDayDate(offset);
        const auto found = days.find(offset);
        out.rows = found != days.end() ? found->second : QList<TideCurrRowText>();
        return static_cast<int>(out.rows.size());
    }
    QString GetStationName() override { return QStringLiteral("Point Reyes"); }
    int GetFirstDayOfWeek() override { return firstDay; }

    ns_PlaceSearch::ISearchableMapObject_Ptr station;
    std::vector<SystemTime> dates;
    SystemTime table;
    std::map<int, QList<TideCurrRowText>> days;
    int firstDay = Qt::Monday;
};

// The sun and moon tool: what it was handed.
class SunMoonDouble : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override { ++starts; }
    int starts = 0;
    cvnDGeodeticPos3D_t position;
    bool dated = true;

public slots:
    void OnSetPosDate(cvnDGeodeticPos3D_t* p, SYSTEMTIME* dateTime)
    {
        if (p != nullptr)
            position = *p;
        dated = dateTime != nullptr;
    }
};

// The clock; a calculator with nothing in the sky.
class ClockServices : public ISunMoonServices {
public:
    class Calculator : public ISunMoonCalculator {
    public:
        SunMoonDayTimes DayEvents(double, double, const cvnGPSTime_t&, double) override { return {2.0, 2.0, 2.0, 2.0}; }
        void AzimuthElevation(cvnSunMoonAzEl_t& out, double, double, const cvnGPSTime_t&, int, double) override
        {
            out = cvnSunMoonAzEl_t{0, 0, 0, 0};
        }
        void SolunarPeriods(double, double, const cvnGPSTime_t&, double periods[8], double, int) override
        {
            for (int i = 0; i < 8; ++i)
                periods[i] = 0.0;
        }
    };
    ClockServices() { SetSunMoonServices(this); }
    ~ClockServices() override { SetSunMoonServices(nullptr); }
    std::unique_ptr<ISunMoonCalculator> CreateCalculator() override { return std::make_unique<Calculator>(); }
    SystemTime CurrentUtcTime() override { return now; }

    SystemTime now = Time(2026, 7, 10, 12, 0);
};

enum class Kind { Tides, Currents };

class TideTablesTest : public ToolsFlowTestBase {
protected:
    void SetUp() override
    {
        ToolsFlowTestBase::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(false);
        RegisterFlowFactory(QStringLiteral("TideTblFlow"), [this] {
            auto data = std::make_unique<TableDouble>();
            data->firstDay = firstDay_;
            data_ = data.get();
            return new TideTblFlowMngr(nullptr, std::move(data));
        });
        RegisterFlowFactory(QStringLiteral("CurrTblFlow"), [this] {
            auto data = std::make_unique<TableDouble>();
            data->firstDay = firstDay_;
            data_ = data.get();
            return new CurrTblFlowMngr(nullptr, std::move(data));
        });
        RegisterFlowFactory(QStringLiteral("SunMoonFlow"), [this] {
            sunMoon_ = new SunMoonDouble;
            return sunMoon_.data();
        });
    }

    // The station flow's way in: the launcher on the stack, the dates valid during the call.
    TideTblFlowBase* Open(Kind kind, const SystemTime* tableDate, const SystemTime* day)
    {
        SystemTime table = tableDate != nullptr ? *tableDate : SystemTime();
        SystemTime shown = day != nullptr ? *day : SystemTime();
        UIFlowMngr* flow = nullptr;
        if (kind == Kind::Tides) {
            TideTblFlowCreator creator;
            flow = creator.CreateFlow(station_, tableDate != nullptr ? &table : nullptr, day != nullptr ? &shown : nullptr);
        } else {
            CurrTblFlowCreator creator;
            flow = creator.CreateFlow(station_, tableDate != nullptr ? &table : nullptr, day != nullptr ? &shown : nullptr);
        }
        RunEvents();
        auto* table_flow = dynamic_cast<TideTblFlowBase*>(flow);
        if (table_flow != nullptr)
            table_flow->setGeometry(0, 0, 240, 320);
        return table_flow;
    }
    void Tap(QWidget* root, const char* name)
    {
        auto* button = root != nullptr ? root->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        RunEvents();
    }
    void ChooseFromMenu(QWidget* screen, const char* text)
    {
        Tap(screen, "btnContextMenu");
        ContextMenuItem* item = cvnUICoreTesting::MenuItem(QString::fromLatin1(text));
        ASSERT_NE(item, nullptr) << text;
        item->itemClicked();
        RunEvents();
    }
    static QString Text(QWidget* root, const QString& name)
    {
        auto* box = root->findChild<CvnTextBox*>(name);
        return box != nullptr ? box->content() : QStringLiteral("<missing>");
    }
    // The list painted, as the screen shows it: the rows fill the item, the heading follows.
    static void Paint(TideTblScreenBase* screen) { (void)screen->grab(); }

    ClockServices clock_;
    FakeUnitFormatter formatter_;
    QSharedPointer<cvnStationTesting::StationObjectDouble> station_ = MakeStation();
    TableDouble* data_ = nullptr;
    int firstDay_ = Qt::Monday;
    QPointer<SunMoonDouble> sunMoon_;
};

constexpr Kind kKinds[] = {Kind::Tides, Kind::Currents};

TEST_F(TideTablesTest, TheDayToShowBecomesTheCurrentRowHeldWithinTheFourteenDays)
{
    struct Case {
        SystemTime day;
        int row;
    };
    const SystemTime table = Time(2026, 7, 10, 9, 0);
    const Case cases[] = {
        {Time(2026, 7, 11, 15, 0), 8},  // 30 hours on: one whole day
        {Time(2026, 7, 11, 0, 0), 7},   // 15 hours on, past midnight: no whole day
        {Time(2026, 7, 8, 21, 0), 6},   // 36 hours back: rounded toward zero
        {Time(2026, 7, 2, 9, 0), 0},    // 8 days back
        {Time(2026, 7, 17, 9, 0), 13},  // 7 days on
        {Time(2026, 8, 30, 9, 0), 13},
    };
    for (Kind kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (kind == Kind::Tides ? "tides " : "currents ") << c.day.day << "."
                                            << c.day.month << " " << c.day.hour);
            TideTblFlowBase* flow = Open(kind, &table, &c.day);
            ASSERT_NE(flow, nullptr);
            EXPECT_EQ(flow->objectName(), kind == Kind::Tides ? "MainTideTblFlow" : "MainCurrTblFlow");
            TideTblScreenBase* screen = flow->Screen();
            ASSERT_NE(screen, nullptr);
            ASSERT_TRUE(screen->isVisible());
            EXPECT_EQ(screen->DayCount(), 14);
            EXPECT_EQ(screen->Model()->rowCount(), 14);
            EXPECT_EQ(screen->CurrentRow(), c.row);
            // The table date as handed, the station with it.
            ASSERT_FALSE(data_->dates.empty());
            EXPECT_EQ(data_->dates.back().day, 10);
            EXPECT_EQ(data_->dates.back().hour, 9);
            EXPECT_EQ(data_->station.data(), station_.data());
            EXPECT_EQ(Text(screen, "labelName"), "Point Reyes");
            // The heading names the day at the top of the list: the current row's.
            Paint(screen);
            // The last day cannot scroll up to the top: the one before it heads the list.
            EXPECT_EQ(screen->LastTopRow(), std::min(c.row, 12));
            EXPECT_EQ(Text(screen, "labelName_2"), data_->GetDateText(data_->GetDayDate(std::min(c.row, 12) - 7)));
            flow->close();
            RunEvents();
        }
    }
}

TEST_F(TideTablesTest, EachTableColoursItsOwnKindsAndPaintsTheRestBlack)
{
    const QColor blue(0, 0, 255), red(255, 0, 0), purple(196, 0, 196), black(0, 0, 0);
    struct Case {
        int kind;
        QColor tide;
        QColor current;
    };
    const Case cases[] = {
        {TideCurrRow::kHigh, blue, black},     {TideCurrRow::kLow, red, black},
        {TideCurrRow::kEbb, black, blue},      {TideCurrRow::kFlood, black, red},
        {TideCurrRow::kSlack, black, purple},  {TideCurrRow::kMoonrise, black, black},
        {TideCurrRow::kMoonset, black, black}, {TideCurrRow::kSunrise, black, black},
        {TideCurrRow::kSunset, black, black},  {TideCurrRow::kEmpty, black, black},
    };
    TideTblItem tide;
    CurrTblItem current;
    // Kinds 1 .. 8 in the current item's rows, 1 .. 8 in the tide item's; then the others.
    for (std::size_t first = 0; first < std::size(cases); first += 8) {
        QList<TideCurrRowText> rows;
        for (std::size_t i = first; i < std::min(first + 8, std::size(cases)); ++i)
            rows.append({cases[i].kind, QStringLiteral("type %1").arg(i), QStringLiteral("%1:00").arg(i),
                         QStringLiteral("comment %1").arg(i)});
        tide.Fill(Time(2026, 7, 10), QStringLiteral("Jul 10 2026, Fri"), rows);
        current.Fill(Time(2026, 7, 10), QStringLiteral("Jul 10 2026, Fri"), rows);
        for (int n = 1; n <= static_cast<int>(rows.size()); ++n) {
            const Case& c = cases[first + static_cast<std::size_t>(n) - 1];
            SCOPED_TRACE(c.kind);
            for (const char* prefix : {"txtType", "txtTime", "txtCom"}) {
                const QString name = QString::asprintf("%s_%d", prefix, n);
                using Pair = std::pair<QWidget*, QColor>;
                for (const auto& [item, colour] : {Pair{&tide, c.tide}, Pair{&current, c.current}}) {
                    auto* box = item->findChild<CvnTextBox*>(name);
                    ASSERT_NE(box, nullptr) << name.toStdString();
                    EXPECT_EQ(box->palette().color(QPalette::WindowText), colour) << name.toStdString();
                }
            }
            EXPECT_EQ(Text(&tide, QString::asprintf("txtCom_%d", n)), rows[n - 1].value);
        }
        EXPECT_EQ(Text(&current, "lblDate"), "Jul 10 2026, Fri");
    }
}

TEST_F(TideTablesTest, WhileTheCalendarIsOpenChangeDateDoesNothingAndBackTakesItsDate)
{
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kind == Kind::Tides ? "tides" : "currents");
        // The weeks start where the table's data says.
        const Qt::DayOfWeek firstDay = kind == Kind::Tides ? Qt::Sunday : Qt::Monday;
        firstDay_ = firstDay;
        const SystemTime table = Time(2026, 7, 10, 9, 0);
        TideTblFlowBase* flow = Open(kind, &table, &table);
        ASSERT_NE(flow, nullptr);
        TideTblScreenBase* screen = flow->Screen();
        cvnCalendarWidget* calendar = screen->Calendar();
        ASSERT_NE(calendar, nullptr);
        EXPECT_FALSE(calendar->isVisible());
        auto* grid = calendar->findChild<QCalendarWidget*>(QStringLiteral("calendarWidget"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->firstDayOfWeek(), firstDay);
        QSignalSpy changes(flow, SIGNAL(sigChangeDate(QDate)));
        QSignalSpy backs(flow, &UIFlowMngr::BackEvent);

        ChooseFromMenu(screen, "Change Date");
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_FALSE(screen->List()->isVisible());
        EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("icon_2"))->isVisible());
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 7, 10));
        calendar->setSelectedDate(QDate(2026, 7, 21));
        // Again with the calendar open: the picked day stays.
        ChooseFromMenu(screen, "Change Date");
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 7, 21));

        const std::size_t before = data_->dates.size();
        Tap(screen, "btnBack");
        EXPECT_EQ(backs.count(), 0);
        ASSERT_EQ(data_->dates.size(), before + 1);
        const SystemTime& picked = data_->dates.back();
        EXPECT_EQ(DateOf(picked), QDate(2026, 7, 21));
        EXPECT_EQ(picked.hour + picked.minute + picked.second, 0);
        EXPECT_EQ(flow->TableDate().day, 21);
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.front().front().toDate(), QDate(2026, 7, 21));
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_TRUE(screen->List()->isVisible());
        EXPECT_EQ(screen->CurrentRow(), 7);
        Paint(screen);
        EXPECT_EQ(Text(screen, "labelName_2"), "2026-07-21");

        // With the list shown Back leaves the table.
        Tap(screen, "btnBack");
        EXPECT_EQ(backs.count(), 1);
        flow->close();
        RunEvents();
    }
}

// Local time = UTC + the zone: just after local midnight the local and the UTC dates, or at
// least their times of day, differ by ten hours.
TEST_F(TideTablesTest, TheTableDateIsTheLocalDateTimeAtTheOpeningAndForToday)
{
    struct Case {
        int zoneMinutes;
        SystemTime utc;
        SystemTime local;
    };
    const Case cases[] = {
        {600, Time(2026, 7, 10, 14, 5), Time(2026, 7, 11, 0, 5)},
        {-600, Time(2026, 7, 10, 10, 5), Time(2026, 7, 10, 0, 5)},
    };
    for (Kind kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (kind == Kind::Tides ? "tides " : "currents ") << c.zoneMinutes);
            formatter_.zoneMinutes = c.zoneMinutes;
            clock_.now = c.utc;
            // Opened without a table date: the flow's own, from its construction.
            TideTblFlowBase* flow = Open(kind, nullptr, nullptr);
            ASSERT_NE(flow, nullptr);
            ASSERT_EQ(data_->dates.size(), 1u);
            EXPECT_EQ(DateOf(data_->dates[0]), DateOf(c.local));
            EXPECT_EQ(data_->dates[0].hour, c.local.hour);
            EXPECT_EQ(data_->dates[0].minute, c.local.minute);
            EXPECT_EQ(flow->Screen()->CurrentRow(), 7);

            // A day later, in the same minute of the local night.
            SystemTime later = c.utc;
            AddDaysToSystemTime(later, 1.0);
            clock_.now = later;
            QSignalSpy changes(flow, SIGNAL(sigChangeDate(QDate)));
            ChooseFromMenu(flow->Screen(), "Go to Current Date");
            ASSERT_EQ(data_->dates.size(), 2u);
            EXPECT_EQ(DateOf(data_->dates[1]), DateOf(c.local).addDays(1));
            EXPECT_EQ(data_->dates[1].hour, c.local.hour);
            EXPECT_EQ(data_->dates[1].minute, c.local.minute);
            ASSERT_EQ(changes.count(), 1);
            EXPECT_EQ(changes.front().front().toDate(), DateOf(c.local).addDays(1));
            // The flow's own table date stays.
            EXPECT_EQ(DateOf(flow->TableDate()), DateOf(c.local));
            flow->close();
            RunEvents();
        }
    }
    formatter_.zoneMinutes = 0;
}

TEST_F(TideTablesTest, TheMenuOffersTodayTheCalendarTheSkyAndTheWayBackToTheStation)
{
    struct Case {
        Kind kind;
        const char* today;
        const char* last;
        const char* lastSlot;
    };
    const Case cases[] = {
        {Kind::Tides, "1OnTideentDate()", "View Tides", "1OnViewTideents()"},
        {Kind::Currents, "1OnCurrentDate()", "View Currents", "1OnViewCurrents()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        const SystemTime table = Time(2026, 7, 10, 9, 0);
        TideTblFlowBase* flow = Open(c.kind, &table, &table);
        ASSERT_NE(flow, nullptr);
        Tap(flow->Screen(), "btnContextMenu");
        EXPECT_EQ(cvnUICoreTesting::MenuRows(flow),
                  (cvnUICoreTesting::MenuRowList{{"Go to Current Date", c.today},
                                                 {"Change Date", "1OnChangeDate()"},
                                                 {"View Sun/Moon", "1OnViewSunMoon()"},
                                                 {c.last, c.lastSlot}}));
        ContextMenuItem* item = cvnUICoreTesting::MenuItem(QStringLiteral("View Sun/Moon"));
        ASSERT_NE(item, nullptr);
        item->itemClicked();
        RunEvents();
        // The station's place at sea level, no date: the tool's own clock.
        ASSERT_NE(sunMoon_, nullptr);
        EXPECT_EQ(sunMoon_->starts, 1);
        EXPECT_EQ(sunMoon_->position.longitude, -122.98);
        EXPECT_EQ(sunMoon_->position.latitude, 37.99);
        EXPECT_EQ(sunMoon_->position.altitude, 0.0);
        EXPECT_FALSE(sunMoon_->dated);
        EXPECT_TRUE(flow->isHidden());
        // Its Back closes it and brings the table again.
        QPointer<SunMoonDouble> sky = sunMoon_;
        sky->SendBackEvent();
        RunEvents();
        EXPECT_TRUE(sky == nullptr);
        EXPECT_TRUE(flow->isVisible());

        QSignalSpy backs(flow, &UIFlowMngr::BackEvent);
        ChooseFromMenu(flow->Screen(), c.last);
        EXPECT_EQ(backs.count(), 1);
        flow->close();
        RunEvents();
    }
}

TEST_F(TideTablesTest, ALayoutReloadLeavesTheListWorkingAndTheScreenDrawsItsDays)
{
    const SystemTime table = Time(2026, 7, 10, 9, 0);
    TideTblFlowBase* flow = Open(Kind::Currents, &table, &table);
    ASSERT_NE(flow, nullptr);
    data_->days[0] = {{TideCurrRow::kSlack, "Slack", "03:12", " "},
                      {TideCurrRow::kFlood, "Flood", "06:40", "1.2 kn 85\u00B0"},
                      {TideCurrRow::kSunrise, "Sunrise", "06:02", " "},
                      {TideCurrRow::kEbb, "Ebb", "12:51", "2.1 kn 262\u00B0"},
                      {TideCurrRow::kMoonrise, "Moonrise", "19:30", "Full"}};
    data_->days[1] = {{TideCurrRow::kFlood, "Flood", "07:31", "1.4 kn 83\u00B0"}};
    TideTblScreenBase* screen = flow->Screen();
    screen->UnloadLayout();
    EXPECT_EQ(screen->Model(), nullptr);
    EXPECT_EQ(screen->Prototype(), nullptr);
    screen->EnsureLayout();
    RunEvents();
    ASSERT_NE(screen->Model(), nullptr);
    // The next opening pushes the day again into the new list.
    flow = Open(Kind::Currents, &table, &table);
    ASSERT_EQ(flow->Screen(), screen);
    EXPECT_EQ(screen->CurrentRow(), 7);
    Paint(screen);
    EXPECT_EQ(Text(screen, "labelName_2"), "2026-07-10");
    EXPECT_EQ(Text(screen, "txtNumOfCurrs").isEmpty(), false);
    SaveScreen(*flow, QStringLiteral("CurrTblScreen_day"));
}

// ---- The program's table objects behind the list.

class HighWaterEachDay : public ITideStationEvents {
public:
    // One high water a day at 06:00, its height the day of the month.
    void GetEvents(const cvnHost::SystemTime& date, std::vector<TideEvent>& lows,
                   std::vector<TideEvent>& highs) override
    {
        lows.clear();
        highs.assign(1, TideEvent{static_cast<double>(date.day), 360});
    }
};

class StationLink : public ITideStationLink {
public:
    StationLink() { SetTideStationLink(this); }
    ~StationLink() override { SetTideStationLink(nullptr); }
    bool GetStationInfo(const ns_PlaceSearch::ISearchableMapObject_Ptr& station, TideCurrentStationInfo& info) override
    {
        asked = station.get();
        info.name = QStringLiteral("Drakes Bay");
        info.latitude = 37.99;
        info.longitude = -122.98;
        info.tides = std::make_shared<HighWaterEachDay>();
        return true;
    }

    const ns_PlaceSearch::ISearchableMapObject* asked = nullptr;
};

TEST_F(TideTablesTest, TheProgramsTideTableGivesEachRowTheEventsOfItsOwnDay)
{
    StationLink link;
    formatter_.zoneMinutes = 600;
    std::unique_ptr<ITideTblData> data = MakeTideTableData();
    ASSERT_TRUE(data->SetStation(station_));
    EXPECT_EQ(link.asked, station_.data()) << "the link is asked for the place search's own object";
    EXPECT_EQ(data->GetStationName(), "Drakes Bay");
    data->SetDate(Time(2026, 7, 11, 0, 5));
    // Back in local time, though the table keeps it in UTC for the sun and moon.
    const SystemTime kept = data->GetTableDate();
    EXPECT_EQ(DateOf(kept), QDate(2026, 7, 11));
    EXPECT_EQ(kept.hour, 0);
    EXPECT_EQ(kept.minute, 5);
    for (int offset = -7; offset <= 6; ++offset) {
        SCOPED_TRACE(offset);
        const SystemTime day = data->GetDayDate(offset);
        EXPECT_EQ(DateOf(day), QDate(2026, 7, 11).addDays(offset));
        TideCurrDayRows rows;
        ASSERT_GT(data->GetDayRows(offset, rows), 0);
        int highs = 0;
        for (const TideCurrRowText& row : rows.rows) {
            if (row.type != TideCurrRow::kHigh)
                continue;
            ++highs;
            EXPECT_EQ(row.value, formatter_.FormatElevation(day.day, false));
            EXPECT_EQ(row.time, "06:00");
        }
        EXPECT_EQ(highs, 1);
    }
    formatter_.zoneMinutes = 0;
}

// The table holds its station through the link's own kind of pointer: the place search's
// object must live while the table does, and go with it.
TEST_F(TideTablesTest, TheProgramsTableKeepsTheStationAliveWhileItHoldsIt)
{
    StationLink link;
    std::unique_ptr<ITideTblData> data = MakeTideTableData();
    QSharedPointer<cvnStationTesting::StationObjectDouble> station = MakeStation();
    const QWeakPointer<cvnStationTesting::StationObjectDouble> watch = station;
    ASSERT_TRUE(data->SetStation(station));
    station.reset();
    EXPECT_FALSE(watch.isNull()) << "kept by the table";
    data.reset();
    EXPECT_TRUE(watch.isNull()) << "released with the table";
}

}  // namespace
}  // namespace cvnToolsTesting

#include "TideTablesTest.moc"
