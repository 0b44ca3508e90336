// The trip and geocache summaries as the user opens them from the tools menu, over statistics
// and summary doubles the flow hands out: which rows appear (average time, start and end
// places, model kind), refilling on reopening, the history reset and the favourites clear
// with each answer of their question boxes.
#include "ToolsFlowFixture.h"

#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "GcSummaryProvider.h"
#include "GcSummaryScreen.h"
#include "MapServiceLinks.h"
#include "OpenPopups.h"
#include "TescaContextMenu.h"
#include "ToolsScreen.h"
#include "ToolsUIServer.h"
#include "TrackInterfaces.h"
#include "TripSummaryScreen.h"

#include <QAbstractButton>
#include <QStackedWidget>

#include <algorithm>

#include <map>

namespace cvnToolsTesting {
namespace {

QString Content(QWidget* parent, const char* name)
{
    auto* box = parent != nullptr ? parent->findChild<CvnTextBox*>(QLatin1String(name)) : nullptr;
    return box != nullptr ? box->content() : QStringLiteral("<none>");
}

class StatisticsDouble : public Tracks::ITrailStatistics {
public:
    QString distance = QStringLiteral("12.4 km");
    QString avgTimeToFind;

    QString GetDistanceTraveled() override { return distance; }
    QString GetStraightLineDistance() override { return QStringLiteral("8.1 km"); }
    QString GetElevationChange() override { return QStringLiteral("310 m"); }
    QString GetTotalDescent() override { return QStringLiteral("420 m"); }
    QString GetTotalAscent() override { return QStringLiteral("730 m"); }
    QString GetTotalDescentAndAscent() override { return QStringLiteral("1150 m"); }
    QString GetDuration() override { return QStringLiteral("04:10:00"); }
    QString GetMovingTime() override { return QStringLiteral("03:20:00"); }
    QString GetStoppedTime() override { return QStringLiteral("00:50:00"); }
    QString GetAvgSpeed() override { return QStringLiteral("3.0 km/h"); }
    QString GetAvgMovingSpeed() override { return QStringLiteral("3.7 km/h"); }
    QString GetAvgAscentSpeed() override { return QStringLiteral("210 m/h"); }
    QString GetAvgDescentSpeed() override { return QStringLiteral("260 m/h"); }
    QString GetPointCount() override { return QStringLiteral("<points>"); }
    QString GetReservedText() override { return QStringLiteral("<reserved>"); }
    QString GetSegmentCount() override { return QStringLiteral("<segments>"); }
    QString GetMaxSpeed() override { return QStringLiteral("9.8 km/h"); }
    Tracks::StatisticsPosition GetStartPosition() override
    {
        Tracks::StatisticsPosition p;
        p.positionText = QStringLiteral("N 47.1000 E 008.5000");
        p.dateTimeText = QStringLiteral("Mar 3, 2026 08:00");
        return p;
    }
    Tracks::StatisticsPosition GetEndPosition() override
    {
        Tracks::StatisticsPosition p;
        p.positionText = QStringLiteral("N 47.2000 E 008.6000");
        p.dateTimeText = QStringLiteral("Mar 3, 2026 12:10");
        return p;
    }
    QString GetAvgTimeToFind() override { return avgTimeToFind; }
};

class SummaryDouble : public Geocaches::IGcSummaryProvider {
public:
    QString found = QStringLiteral("41");
    QString average = QStringLiteral("17 min");
    bool resetSucceeds = true;
    int cleared = 3;
    int resets = 0;
    int clears = 0;

    QString GetTotal() override { return QStringLiteral("250"); }
    QString GetFoundCount() override { return found; }
    QString GetNotFoundCount() override { return QStringLiteral("5"); }
    QString GetNotAttemptedCount() override { return QStringLiteral("204"); }
    QString GetNeedsMaintenanceCount() override { return QStringLiteral("2"); }
    QString GetAverageTimeToFind() override { return average; }
    bool ResetHistory() override
    {
        ++resets;
        if (resetSucceeds) {
            found = QStringLiteral("0");
            average = QStringLiteral("---");
        }
        return resetSucceeds;
    }
    int ClearFavorites() override
    {
        ++clears;
        return cleared;
    }
};

// The user symbol table: names to identifiers, any table.
class SymbolStore : public IUserDataStoreLink {
public:
    std::map<QByteArray, uint16_t> symbols;
    std::vector<int> tablesAsked;
    int DeleteObjects(uint32_t, const uint32_t*, uint32_t) override { return 0; }
    QPixmap GetSymbolPixmap(uint32_t, int, int, int) override { return {}; }
    uint16_t FindSymbolByName(int table, const QByteArray& name) override
    {
        tablesAsked.push_back(table);
        const auto it = symbols.find(name);
        return it != symbols.end() ? it->second : 0;
    }
};

// Each symbol a square of its own colour at the size asked.
class SymbolPictures : public IIconResourcesLink {
public:
    std::vector<std::string> asked;
    QByteArray SetName(bool, int, int) override { return {}; }
    int SetOfName(bool, int, const QByteArray&) override { return 0; }
    QPixmap SymbolIcon(int table, int identifier, int width, int height) override
    {
        asked.push_back(std::to_string(table) + ":" + std::to_string(identifier) + " " + std::to_string(width) + "x" +
                        std::to_string(height));
        QPixmap picture(width, height);
        picture.fill(identifier == kStart ? Qt::green : Qt::red);
        return picture;
    }
    static constexpr uint16_t kStart = 31;
    static constexpr uint16_t kFinish = 32;
};

// The tools flow with the doubles as its answers (found before the flow's own by signature).
class SummaryFlow : public ToolsFlowMngr {
    Q_OBJECT
public:
    SummaryFlow(ToolsFlowServices services, Tracks::ITrailStatistics_Ptr* statistics,
                Geocaches::IGcSummaryProviderPtr* summary)
        : ToolsFlowMngr(nullptr, std::move(services)), m_statistics(statistics), m_summary(summary)
    {
    }
    Q_INVOKABLE void QueryInterface(Tracks::ITrailStatistics_Ptr* out) { *out = *m_statistics; }
    Q_INVOKABLE void QueryInterface(Geocaches::IGcSummaryProviderPtr* out) { *out = *m_summary; }

private:
    Tracks::ITrailStatistics_Ptr* m_statistics;
    Geocaches::IGcSummaryProviderPtr* m_summary;
};

const std::vector<std::string> kFixedTitles = {
    "Distance Traveled", "Straight Line Distance", "Elevation Change", "Total Descent", "Total Ascent",
    "Total Descent & Ascent", "Duration", "Moving Time", "Stopped Time", "Avg Speed", "Avg Moving Speed",
    "Max Speed", "Avg. Ascent Speed", "Avg. Descent Speed"};

class SummaryScreensTest : public ToolsFlowTestBase {
protected:
    void SetUp() override
    {
        ToolsFlowTestBase::SetUp();
        if (HasFatalFailure())
            return;
        statisticsDouble_ = new StatisticsDouble;
        statistics_ = Tracks::ITrailStatistics_Ptr(statisticsDouble_);
        summaryDouble_ = new SummaryDouble;
        summary_ = Geocaches::IGcSummaryProviderPtr(summaryDouble_);
        RegisterFlowFactory(QStringLiteral("ToolsFlow"),
                            [this] { return new SummaryFlow(Services(), &statistics_, &summary_); });
        TripSummaryScreen::InstallMaker();
        GcSummaryScreen::InstallMaker();
        store_.symbols = {{"ROUTE_START", SymbolPictures::kStart}, {"ROUTE_FINISH", SymbolPictures::kFinish}};
        oldStore_ = GetUserDataStoreLink();
        oldPictures_ = GetIconResourcesLink();
        SetUserDataStoreLink(&store_);
        SetIconResourcesLink(&pictures_);
    }
    void TearDown() override
    {
        ToolsFlowTestBase::TearDown();
        SetUserDataStoreLink(oldStore_);
        SetIconResourcesLink(oldPictures_);
    }

    // A finger on the tools menu's row of that name.
    void TapMenuRow(ToolsFlowMngr* flow, const char* name)
    {
        CvnList* list = flow->Menu()->List();
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) {
            QWidget* row = list->itemWidget(list->item(i));
            if (Content(row, "txtName") != QLatin1String(name))
                continue;
            list->scrollToItem(list->item(i));
            RunEvents();
            TapAt(list->viewport(), list->visualItemRect(list->item(i)).center());
            RunEvents();
            return;
        }
        FAIL() << "no menu row " << name;
    }
    // The product's keypad: escape goes back, the menu key opens the context menu (the
    // touch-only bottom bar is hidden).
    void PressBack(QWidget* screen)
    {
        Click(screen, Qt::Key_Escape);
        RunEvents();
    }
    void PressMenu(QWidget* screen)
    {
        Click(screen, Qt::Key_F1);
        RunEvents();
    }

    TripSummaryScreen* OpenTrip(ToolsFlowMngr* flow)
    {
        TapMenuRow(flow, "Track Summary");
        return qobject_cast<TripSummaryScreen*>(flow->Screen(ToolsScreenKind::TripSummary));
    }
    GcSummaryScreen* OpenGc(ToolsFlowMngr* flow)
    {
        TapMenuRow(flow, "Geocache Summary");
        return qobject_cast<GcSummaryScreen*>(flow->Screen(ToolsScreenKind::GeocacheSummary));
    }

    // The titles of a trip summary's rows, the place rows' own title box included.
    static std::vector<std::string> TripTitles(QWidget* screen)
    {
        std::vector<std::string> titles;
        auto* list = screen->findChild<CvnList*>(QStringLiteral("lstSummary"));
        if (list == nullptr)
            return titles;
        for (int i = 0; i < list->count(); ++i) {
            QWidget* row = list->itemWidget(list->item(i));
            auto* pages = row->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
            const bool place = pages != nullptr && pages->currentIndex() == 1;
            titles.push_back(Content(row, place ? "txtTitleCoord" : "txtTitle").toStdString());
        }
        return titles;
    }
    static QWidget* TripRow(QWidget* screen, int row)
    {
        auto* list = screen->findChild<CvnList*>(QStringLiteral("lstSummary"));
        return list != nullptr ? list->itemWidget(list->item(row)) : nullptr;
    }
    static std::vector<std::string> GcRows(QWidget* screen)
    {
        std::vector<std::string> rows;
        auto* list = screen->findChild<CvnList*>(QStringLiteral("listSummaryItems"));
        for (int i = 0; list != nullptr && i < list->count(); ++i) {
            QWidget* row = list->itemWidget(list->item(i));
            rows.push_back((Content(row, "textTitle") + QLatin1Char('=') + Content(row, "textValue")).toStdString());
        }
        return rows;
    }

    // The one question box asked for, answered as the user would.
    void Answer(int result)
    {
        auto* boxes = qobject_cast<RecordingFlow*>(FindFlow(QString(), QStringLiteral("MessageBoxFlow")));
        ASSERT_NE(boxes, nullptr);
        ASSERT_NE(boxes->lastReceiver, nullptr);
        ASSERT_TRUE(InvokeBySignature(boxes->lastReceiver, boxes->lastSlot.c_str(), Q_ARG(int, result)));
        RunEvents();
    }

    StatisticsDouble* statisticsDouble_ = nullptr;
    Tracks::ITrailStatistics_Ptr statistics_;
    SummaryDouble* summaryDouble_ = nullptr;
    Geocaches::IGcSummaryProviderPtr summary_;
    SymbolStore store_;
    SymbolPictures pictures_;
    IUserDataStoreLink* oldStore_ = nullptr;
    IIconResourcesLink* oldPictures_ = nullptr;
};

TEST_F(SummaryScreensTest, TripRowsFollowTheAverageTimeAndTheRouteSymbols)
{
    struct Case {
        const char* avgTimeToFind;
        std::map<QByteArray, uint16_t> symbols;
        bool timeRow;
        bool placeRows;
    };
    const Case cases[] = {
        {"", {{"ROUTE_START", SymbolPictures::kStart}, {"ROUTE_FINISH", SymbolPictures::kFinish}}, false, true},
        {"14 min", {{"ROUTE_START", SymbolPictures::kStart}, {"ROUTE_FINISH", SymbolPictures::kFinish}}, true, true},
        {"14 min", {{"ROUTE_FINISH", SymbolPictures::kFinish}}, true, false},
        {"", {{"ROUTE_START", SymbolPictures::kStart}}, false, false},
        {"", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.avgTimeToFind) + " " + std::to_string(c.symbols.size()));
        statisticsDouble_->avgTimeToFind = QString::fromLatin1(c.avgTimeToFind);
        store_.symbols = c.symbols;
        pictures_.asked.clear();
        ToolsFlowMngr* flow = StartMain();
        ASSERT_NE(flow, nullptr);
        TripSummaryScreen* screen = OpenTrip(flow);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isVisible());

        std::vector<std::string> expected = kFixedTitles;
        if (c.timeRow)
            expected.push_back("Avg. Time to Find");
        if (c.placeRows) {
            expected.push_back("Start");
            expected.push_back("End");
        }
        EXPECT_EQ(TripTitles(screen), expected);
        EXPECT_EQ(Content(screen, "txtNumOfCaches"), QString::number(expected.size()));
        EXPECT_EQ(Content(TripRow(screen, 0), "txtValue"), QStringLiteral("12.4 km"));
        EXPECT_EQ(Content(TripRow(screen, 11), "txtValue"), QStringLiteral("9.8 km/h"));
        if (c.timeRow) {
            EXPECT_EQ(Content(TripRow(screen, 14), "txtValue"), QStringLiteral("14 min"));
        }
        if (c.placeRows) {
            const int start = static_cast<int>(expected.size()) - 2;
            EXPECT_EQ(Content(TripRow(screen, start), "txtCoords"), QStringLiteral("N 47.1000 E 008.5000"));
            EXPECT_EQ(Content(TripRow(screen, start), "txtDate"), QStringLiteral("Mar 3, 2026 08:00"));
            EXPECT_EQ(Content(TripRow(screen, start + 1), "txtCoords"), QStringLiteral("N 47.2000 E 008.6000"));
            EXPECT_EQ(Content(TripRow(screen, start + 1), "txtDate"), QStringLiteral("Mar 3, 2026 12:10"));
            auto* startIcon = TripRow(screen, start)->findChild<CvnIcon*>(QStringLiteral("icon2"));
            ASSERT_NE(startIcon, nullptr);
            EXPECT_EQ(startIcon->size(), QSize(38, 38));
            EXPECT_EQ(startIcon->image().toImage().pixelColor(5, 5), QColor(Qt::green));
            EXPECT_EQ(pictures_.asked, (std::vector<std::string> {"5:31 38x38", "5:32 38x38"}));
            SaveScreen(*screen, QStringLiteral("TripSummaryScreen_rows"));
            // The last rows, after scrolling down.
            auto* list = screen->findChild<CvnList*>(QStringLiteral("lstSummary"));
            list->scrollToBottom();
            RunEvents();
            SaveScreen(*screen, QStringLiteral("TripSummaryScreen_places"));
        } else {
            EXPECT_TRUE(pictures_.asked.empty());
        }
        // The symbols are looked for in the route symbol table only.
        for (int table : store_.tablesAsked)
            EXPECT_EQ(table, 5);
        store_.tablesAsked.clear();

        PressBack(screen);
        EXPECT_TRUE(flow->Menu()->isVisible());
        delete flow;
        RunEvents();
    }
}

TEST_F(SummaryScreensTest, TripRowsFollowTheModelKind)
{
    statisticsDouble_->avgTimeToFind = QStringLiteral("9 min");
    std::vector<std::string> all = kFixedTitles;
    all.insert(all.end(), {"Avg. Time to Find", "Start", "End"});
    const auto without = [&all](std::vector<std::string> gone) {
        std::vector<std::string> titles;
        for (const std::string& title : all) {
            if (std::find(gone.begin(), gone.end(), title) == gone.end())
                titles.push_back(title);
        }
        return titles;
    };
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, all},
        {1, all},
        {2, without({"Elevation Change", "Total Descent", "Total Ascent", "Total Descent & Ascent"})},
        {3, without({"Straight Line Distance", "Start", "End"})},
    };
    for (const auto& [kind, titles] : cases) {
        SCOPED_TRACE(kind);
        SetModelKind(kind);
        ToolsFlowMngr* flow = StartMain();
        ASSERT_NE(flow, nullptr);
        TripSummaryScreen* screen = OpenTrip(flow);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(TripTitles(screen), titles);
        delete flow;
        RunEvents();
    }
}

// Kind 0 keeps the hidden screen and refills it; kind 1 builds it anew. Either way the rows are
// those of the statistics at that moment, and a flow without statistics leaves them as they are.
TEST_F(SummaryScreensTest, ReopenedTripSummaryShowsTheStatisticsOfThatMoment)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        SetModelKind(kind);
        statisticsDouble_->distance = QStringLiteral("12.4 km");
        statisticsDouble_->avgTimeToFind.clear();
        Tracks::ITrailStatistics_Ptr held = statistics_;
        statistics_.reset();
        ToolsFlowMngr* flow = StartMain();
        ASSERT_NE(flow, nullptr);
        // No statistics: no rows.
        TripSummaryScreen* screen = OpenTrip(flow);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(TripTitles(screen).empty());
        PressBack(screen);

        statistics_ = held;
        screen = OpenTrip(flow);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(TripTitles(screen).size(), 16u);
        PressBack(screen);
        RunEvents();

        QPointer<TripSummaryScreen> kept = qobject_cast<TripSummaryScreen*>(flow->Screen(ToolsScreenKind::TripSummary));
        EXPECT_EQ(kept != nullptr, kind == 0);
        statisticsDouble_->distance = QStringLiteral("15.0 km");
        statisticsDouble_->avgTimeToFind = QStringLiteral("6 min");
        screen = OpenTrip(flow);
        ASSERT_NE(screen, nullptr);
        if (kind == 0) {
            EXPECT_EQ(screen, kept.data());
        }
        EXPECT_EQ(TripTitles(screen).size(), 17u);
        EXPECT_EQ(Content(TripRow(screen, 0), "txtValue"), QStringLiteral("15.0 km"));
        EXPECT_EQ(Content(screen, "txtNumOfCaches"), QStringLiteral("17"));
        PressBack(screen);

        if (kind == 0) {
            // Reopened while the flow answers nothing: the rows stay.
            statistics_.reset();
            screen = OpenTrip(flow);
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(TripTitles(screen).size(), 17u);
            statistics_ = held;
        }
        delete flow;
        RunEvents();
    }
}

TEST_F(SummaryScreensTest, GeocacheSummaryShowsTheSixCounters)
{
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    GcSummaryScreen* screen = OpenGc(flow);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(GcRows(screen), (std::vector<std::string> {"Total on Unit=250", "Lifetime Found=41",
                                                          "Lifetime not Found=5", "Not Attempted=204",
                                                          "Need Maintenance=2", "Avg. Time to Find=17 min"}));
    EXPECT_EQ(Content(screen, "labelNumber"), QStringLiteral("6"));
    auto* list = screen->findChild<CvnList*>(QStringLiteral("listSummaryItems"));
    ASSERT_NE(list, nullptr);
    int page = 0;
    int pages = 0;
    list->GetListPageInfo(page, pages);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(Content(screen, "labelPage"), QStringLiteral("1 / %1").arg(pages));
    auto* icon = list->itemWidget(list->item(1))->findChild<CvnIcon*>(QStringLiteral("iconPicture"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->image().isNull());
    SaveScreen(*screen, QStringLiteral("GcSummaryScreen_counters"));
    if (pages > 1) {
        list->scrollToBottom();
        RunEvents();
        EXPECT_EQ(Content(screen, "labelPage"), QStringLiteral("%1 / %1").arg(pages));
    }

    PressBack(screen);
    EXPECT_TRUE(flow->Menu()->isVisible());
}

TEST_F(SummaryScreensTest, HistoryIsResetOnlyOnYes)
{
    struct Case {
        int answer;
        bool resetSucceeds;
        int resets;
        const char* found;
        const char* average;
    };
    const Case cases[] = {
        {8, true, 0, "41", "17 min"},    // No
        {2, true, 0, "41", "17 min"},    // the box closed
        {4, false, 1, "41", "17 min"},   // Yes, but the reset failed
        {4, true, 1, "0", "---"},        // Yes: rebuilt at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        summaryDouble_ = new SummaryDouble;
        summaryDouble_->resetSucceeds = c.resetSucceeds;
        summary_ = Geocaches::IGcSummaryProviderPtr(summaryDouble_);
        log_.clear();
        ToolsFlowMngr* flow = StartMain();
        ASSERT_NE(flow, nullptr);
        GcSummaryScreen* screen = OpenGc(flow);
        ASSERT_NE(screen, nullptr);

        PressMenu(screen);
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->List(), nullptr);
        ASSERT_EQ(menu->List()->count(), 1);
        CvnList* rows = menu->List();
        TapAt(rows->viewport(), rows->visualItemRect(rows->item(0)).center());
        RunEvents();
        EXPECT_EQ(Lines("box"), Log {"box 'Erase all Lifetime counts?' 'Erase' 8204 0 to 1ProcessResetGcHistory(int)"});

        Answer(c.answer);
        EXPECT_EQ(summaryDouble_->resets, c.resets);
        const std::vector<std::string> shown = GcRows(screen);
        ASSERT_EQ(shown.size(), 6u);
        EXPECT_EQ(shown[1], std::string("Lifetime Found=") + c.found);
        EXPECT_EQ(shown[5], std::string("Avg. Time to Find=") + c.average);
        delete flow;
        RunEvents();
    }
}

TEST_F(SummaryScreensTest, FavouritesAreClearedOnlyOnYesAndTheCountIsShown)
{
    struct Case {
        int answer;
        int cleared;
        int clears;
        Log infoBoxes;
    };
    const Case cases[] = {
        {8, 3, 0, {}},
        {4, 3, 1, {"box '3 favorite(s) cleared.' 'Info' 16400 1700"}},
        {4, 0, 1, {"box '0 favorite(s) cleared.' 'Info' 16400 1700"}},
        // No user-data manager: no box.
        {4, -1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + " " + std::to_string(c.cleared));
        summaryDouble_ = new SummaryDouble;
        summaryDouble_->cleared = c.cleared;
        summary_ = Geocaches::IGcSummaryProviderPtr(summaryDouble_);
        log_.clear();
        ToolsFlowMngr* flow = StartMain();
        ASSERT_NE(flow, nullptr);
        GcSummaryScreen* screen = OpenGc(flow);
        ASSERT_NE(screen, nullptr);
        // Other screens offer the clear; this one's menu does not.
        screen->OnClearAllFavoritesClicked();
        EXPECT_EQ(Lines("box"),
                  Log {"box 'Remove all Geocaches from Favorites?' 'Remove' 12 0 to 1ProcessClearAllFavorites(int)"});
        log_.clear();
        Answer(c.answer);
        EXPECT_EQ(summaryDouble_->clears, c.clears);
        EXPECT_EQ(Lines("box"), c.infoBoxes);
        delete flow;
        RunEvents();
    }
}

TEST_F(SummaryScreensTest, WithoutAProviderTheCountersAndActionsDoNothing)
{
    summary_.reset();
    ToolsFlowMngr* flow = StartMain();
    ASSERT_NE(flow, nullptr);
    GcSummaryScreen* screen = OpenGc(flow);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->FillSummary());
    EXPECT_TRUE(GcRows(screen).empty());
    screen->OnResetGcHistoryClicked();
    Answer(4);
    screen->OnClearAllFavoritesClicked();
    log_.clear();
    Answer(4);
    EXPECT_TRUE(Lines("box").empty());
    EXPECT_TRUE(GcRows(screen).empty());
}

// The program's tools flow brings the real summary screens.
TEST_F(SummaryScreensTest, TheProgramsFlowMakesBothSummaries)
{
    for (ToolsScreenKind kind : {ToolsScreenKind::TripSummary, ToolsScreenKind::GeocacheSummary})
        SetToolsScreenMaker(kind, nullptr);
    RegisterFlowFactory(QStringLiteral("ToolsFlow"), CreateToolsFlow);
    UIFlowMngr* made = InvokeToolsUIServer("1ShowGeocacheSummary()");
    auto* flow = qobject_cast<ToolsFlowMngr*>(made);
    ASSERT_NE(flow, nullptr);
    EXPECT_NE(qobject_cast<GcSummaryScreen*>(flow->Screen(ToolsScreenKind::GeocacheSummary)), nullptr);
    // The trip summary's maker is in place too (the screen itself is not opened here: its
    // statistics are the program's).
    delete flow;
    RunEvents();
    SummaryFlow probe(Services(), &statistics_, &summary_);
    probe.setGeometry(0, 0, 240, 320);
    ASSERT_TRUE(InvokeBySignature(&probe, "1ShowTripSummary()"));
    EXPECT_NE(qobject_cast<TripSummaryScreen*>(probe.Screen(ToolsScreenKind::TripSummary)), nullptr);
    RunEvents();
}

}  // namespace
}  // namespace cvnToolsTesting

#include "SummaryScreensTest.moc"
