// The details screen and its attributes, description, hint and history sub-screens over a test
// flow and in-memory caches with real stored logs and attributes: the recent-log pairs by the
// log types met, statuses with the last-log date, the date of the time text, favourite points,
// attribute and media counts, the process-wide scroll pair, keypad and model-kind rules; the
// attribute rows and their keypad paging; rich text that reads no local file; the history
// refresh for the destination only; every button's way to the flow; one screenshot per screen.
#include "GcAttributesScreen.h"
#include "GeocacheDetailsScreen.h"
#include "GeocacheDisplayHelpers.h"
#include "GeocacheSafeText.h"
#include "GeocacheScreenFixture.h"
#include "GeocacheTextScreens.h"

#include "CGeocacheImpl.h"
#include "CvnList.h"
#include "CvnScrollArea.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "GcAttributeList.h"
#include "UgdsRecords.h"

#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace geocachescreentest {
namespace {

using cvnLayoutHostTesting::Find;
using GeocacheTesting::FakeGeocache;
using GeocacheTesting::FakeGeocachesDataManager;
using GeocacheTesting::GeocacheFields;

// The media kinds an object reports; no record behind them.
class CountedMedia : public UserDataObjects::CMediaAttachments {
public:
    QMap<int, int> counts;
    QMap<int, int> GetMediaTypeCounts() override { return counts; }
    UgdsGpxRecord* GetRecord() override { return nullptr; }
};

// A cache with stored logs (latest first), attributes, a time text, media, the history text and
// the destination mark.
class DetailedGeocache : public FakeGeocache {
public:
    using FakeGeocache::FakeGeocache;

    void PutLog(int typeBit, const QString& isoDate = QStringLiteral("2024-03-05T10:20:30Z"))
    {
        auto record = std::make_unique<GeocacheLogRecord>();
        record->SetValue(Geocaches::CGeocacheLog::kType, Geocaches::GetLogTypeText(static_cast<uint32_t>(typeBit)));
        record->SetValue(Geocaches::CGeocacheLog::kDate, isoDate);
        logs.push_back(std::move(record));
    }
    void AddAttributes(int n)
    {
        for (int i = 0; i < n; ++i)
            attributes.push_back({i % 2 == 0 ? i + 1 : -(i + 1), QStringLiteral("Attribute %1").arg(i)});
    }

    GeocacheLogList logs;
    GcAttributeList attributes;
    QString timeText;
    CountedMedia media;
    bool hasMediaObject = true;
    bool destination = false;
    int summaryRequests = 0;

    QString GetTimeText() override { return timeText; }
    Geocaches::CGeocacheLogListPtr GetLogs(int) override
    {
        return Geocaches::CGeocacheLogListPtr::create(&logs, nullptr);
    }
    int GetAttributeCount() override { return static_cast<int>(attributes.size()); }
    Geocaches::CGeocacheAttributesPtr GetAttributes() override
    {
        return Geocaches::CGeocacheAttributesPtr::create(&attributes, nullptr);
    }
    UserDataObjects::CMediaAttachments* Media() override { return hasMediaObject ? &media : nullptr; }
    bool IsRouteDestination() override { return destination; }
    QString GetSummaryHtml() override
    {
        ++summaryRequests;
        return QStringLiteral("<p><table><tr><td>Date Found:</td><td>%1</td></tr></table></p>").arg(summaryRequests);
    }
};
using DetailedGeocachePtr = QSharedPointer<DetailedGeocache>;

// The geocache flow's side: each member the screens reach, counted by name.
class TestDetailsFlow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::map<std::string, int> calls;
    Geocaches::IGeocacheInfo* lastGeocache = nullptr;
    int Calls(const char* name) const
    {
        const auto it = calls.find(name);
        return it != calls.end() ? it->second : 0;
    }

signals:
    void BackFromSubScreen();

public slots:
    void OnDetailsContextMenu(Geocaches::IGeocacheInfoPtr& g) { Count("OnDetailsContextMenu", g); }
    void OnDDEClicked(Geocaches::IGeocacheInfoPtr& g) { Count("OnDDEClicked", g); }
    void OnDescriptionClicked(Geocaches::IGeocacheInfoPtr& g) { Count("OnDescriptionClicked", g); }
    void OnLocationClicked(Geocaches::IGeocacheInfoPtr& g) { Count("OnLocationClicked", g); }
    void OnHintClicked(Geocaches::IGeocacheInfoPtr& g) { Count("OnHintClicked", g); }
    void OnStatusClicked(Geocaches::IGeocacheInfoPtr& g) { Count("OnStatusClicked", g); }
    void OnOptionsClicked(Geocaches::IGeocacheInfoPtr& g) { Count("OnOptionsClicked", g); }
    void OnLogClicked(Geocaches::IGeocacheInfoPtr& g) { Count("OnLogClicked", g); }
    void OnHistoryClicked(Geocaches::IGeocacheInfoPtr& g) { Count("OnHistoryClicked", g); }
    void OnAttributesClicked(Geocaches::IGeocacheInfoPtr& g) { Count("OnAttributesClicked", g); }
    void OnDetailsContextMenu() { ++calls["OnDetailsContextMenu()"]; }
    void OnShowOneCacheOnMap() { ++calls["OnShowOneCacheOnMap"]; }
    void OnGoClicked() { ++calls["OnGoClicked"]; }
    void OnPictureClicked() { ++calls["OnPictureClicked"]; }
    void OnEditDescription() { ++calls["OnEditDescription"]; }
    void OnEditHint() { ++calls["OnEditHint"]; }

private:
    void Count(const char* name, Geocaches::IGeocacheInfoPtr& g)
    {
        ++calls[name];
        lastGeocache = g.data();
    }
};

class GeocacheDetailsTest : public GeocacheScreenTest {
protected:
    void SetUp() override
    {
        GeocacheScreenTest::SetUp();
        GeocacheDetailsScreen::savedScrollId = 0;
        GeocacheDetailsScreen::savedScrollValue = 0;
        manager_ = QSharedPointer<FakeGeocachesDataManager>::create(&position_);
        flow_ = new TestDetailsFlow(host_);
        flow_->setGeometry(0, 0, 240, 320);
        flow_->show();
    }
    void TearDown() override
    {
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager_.reset();
        GeocacheScreenTest::TearDown();
    }

    DetailedGeocachePtr Cache(UserDataObjects::UdoID_t id = 0x21)
    {
        GeocacheFields fields;
        fields.id = id;
        fields.name = QStringLiteral("Old Mill");
        fields.code = QStringLiteral("GC4X2Y");
        fields.status = Geocaches::Found;
        fields.shortDescription = QStringLiteral("  By the river.  ");
        return DetailedGeocachePtr::create(fields, &position_);
    }
    GeocacheDetailsScreen* Details(const DetailedGeocachePtr& cache, int focusButton = -1)
    {
        auto* screen = new GeocacheDetailsScreen(manager_, cache, flow_, flow_);
        if (focusButton >= 0)
            screen->SetFocusButton(focusButton);
        return Show(screen);
    }
    // Closing deletes a screen, as the flow's next screen does to it.
    static void Close(QWidget* screen)
    {
        QPointer<QWidget> watch(screen);
        screen->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(watch.isNull());
    }

    QSharedPointer<FakeGeocachesDataManager> manager_;
    TestDetailsFlow* flow_ = nullptr;
};

// ---- the details screen ---------------------------------------------------------------------------

TEST_F(GeocacheDetailsTest, RecentLogPairsFollowTheTypesMetAndTheLabelOnlyForTwoAtMost)
{
    struct Case {
        const char* what;
        std::vector<int> types;
        // Texts of txtLog1 ... txtLog5, "" for a hidden pair.
        std::vector<std::string> pairs;
        bool label;
    };
    const std::vector<Case> cases = {
        {"three Found and one Needs Maintenance", {2, 32, 2, 2}, {"1", "3", "", "", ""}, true},
        {"a third type", {2, 32, 4}, {"1", "1", "1", "", ""}, false},
        {"five types with Other: Other takes pair 5", {1024, 2, 4, 32, 512, 1024}, {"1", "1", "1", "1", "2"}, false},
        {"Unknown over Publish Listing", {1, 256, 256}, {"", "", "", "", "1"}, true},
        {"Other over Unknown", {1, 1024, 1024}, {"", "", "", "", "2"}, true},
        {"six types with Other: Publish Listing keeps pair 5", {2, 4, 32, 512, 256, 1024, 256},
         {"1", "1", "1", "1", "2"}, false},
        {"six types with Other and no Publish Listing", {2, 4, 32, 512, 1, 1024}, {"1", "1", "1", "1", ""}, false},
        {"none", {}, {"", "", "", "", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DetailedGeocachePtr cache = Cache();
        for (int type : c.types)
            cache->PutLog(type);
        GeocacheDetailsScreen* screen = Details(cache);
        for (int pair = 1; pair <= 5; ++pair) {
            const std::string text = "txtLog" + std::to_string(pair);
            const std::string icon = "iconLog" + std::to_string(pair);
            const std::string& want = c.pairs[static_cast<size_t>(pair - 1)];
            EXPECT_EQ(Shown(screen, text.c_str()), !want.empty()) << text;
            EXPECT_EQ(Shown(screen, icon.c_str()), !want.empty()) << icon;
            if (!want.empty()) {
                EXPECT_EQ(Text(screen, text.c_str()).toStdString(), want) << text;
            }
        }
        EXPECT_EQ(Shown(screen, "labelRecentLogs"), c.label);
        EXPECT_FALSE(Shown(screen, "statGeocacheLogStatus"));
        Close(screen);
    }
}

TEST_F(GeocacheDetailsTest, StatusTextPictureAndTheLastLogDateOnlyWhenTheLatestLogMatches)
{
    const QString date = FormatGeocacheLogDateText(QStringLiteral("2024-03-05T10:20:30Z"));
    ASSERT_FALSE(date.isEmpty());
    struct Case {
        const char* what;
        Geocaches::GeocacheStatus status;
        std::vector<int> logs;  // latest first
        const char* text;
        int picture;  // 0: the indicator hidden
        bool dateShown;
        bool dated;
    };
    const Case cases[] = {
        {"found, latest Found it", Geocaches::Found, {2, 512}, "Found", 2, true, true},
        {"found, latest Write Note over an older Found it", Geocaches::Found, {512, 2}, "Found", 2, true, false},
        {"not found, latest Didn't find it", Geocaches::NotFound, {4}, "Not Found", 1, true, true},
        {"not found, latest Found it", Geocaches::NotFound, {2}, "Not Found", 1, true, false},
        {"needs maintenance, short text", Geocaches::NeedsMaintenance, {32}, "Needs Maint.", 3, true, true},
        {"not attempted hides the date", Geocaches::NotAttempted, {2}, "Not Attempted", 4, false, false},
        {"found without logs", Geocaches::Found, {}, "Found", 2, true, false},
        // The enumeration holds 0 ... 15 only; 0 stands for every status without a picture.
        {"no status", static_cast<Geocaches::GeocacheStatus>(0), {2}, "", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DetailedGeocachePtr cache = Cache();
        cache->fields.status = c.status;
        for (int type : c.logs)
            cache->PutLog(type);
        GeocacheDetailsScreen* screen = Details(cache);
        EXPECT_EQ(Text(screen, "txtStatus"), QString::fromUtf8(c.text));
        auto* indicator = Find<CvnStatusIndicator>(screen, "statGeocacheStatus");
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->isVisibleTo(screen), c.picture != 0);
        if (c.picture != 0) {
            EXPECT_EQ(indicator->status(), c.picture);
        }
        EXPECT_EQ(Shown(screen, "txtLastLogDate"), c.dateShown);
        EXPECT_EQ(Text(screen, "txtLastLogDate"), c.dated ? date : QString());
        Close(screen);
    }
}

TEST_F(GeocacheDetailsTest, DateCodeFavouritePointsAndAttributeCount)
{
    struct Case {
        QString timeText;
        QString date;
        int points;
        int attributes;
    };
    // The date is what comes before the formatter's two blanks, however long it is.
    const Case cases[] = {
        {QStringLiteral("12/31/2009  10:20:30"), QStringLiteral("12/31/2009"), 0, 0},
        {QStringLiteral("9.May.2009  --:--"), QStringLiteral("9.May.2009"), 12, 5},
        {QStringLiteral("31 Dec 2009  10:20"), QStringLiteral("31 Dec 2009"), 1, 1},
        {QStringLiteral("2009-12-31"), QStringLiteral("2009-12-31"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeText.toStdString());
        const DetailedGeocachePtr cache = Cache();
        cache->timeText = c.timeText;
        cache->fields.favoritePoints = c.points;
        cache->AddAttributes(c.attributes);
        GeocacheDetailsScreen* screen = Details(cache);
        EXPECT_EQ(Text(screen, "txtDate"), c.date);
        EXPECT_EQ(Text(screen, "txtID"), QStringLiteral("GC4X2Y"));
        EXPECT_EQ(Text(screen, "labelDescription"), QStringLiteral("By the river."));
        // The flow refreshes the screen by signature after an edit of the description.
        cache->fields.shortDescription = QStringLiteral("Edited ");
        EXPECT_TRUE(InvokeBySignature(screen, "1Update()"));
        EXPECT_EQ(Text(screen, "labelDescription"), QStringLiteral("Edited"));
        EXPECT_EQ(Shown(screen, "iFavoriteRibbon"), c.points != 0);
        EXPECT_EQ(Shown(screen, "txtFavorite"), c.points != 0);
        if (c.points != 0) {
            EXPECT_EQ(Text(screen, "txtFavorite"), QString::number(c.points));
        }
        EXPECT_EQ(Shown(screen, "buttonAttributes"), c.attributes != 0);
        if (c.attributes != 0) {
            EXPECT_EQ(Text(screen, "labelAttributesCount"), QStringLiteral("(%1)").arg(c.attributes));
        }
        Close(screen);
    }
}

TEST_F(GeocacheDetailsTest, MediaCountersShowOnlyWithAttachmentsAndKeypadHidesVideoMemoAndOptions)
{
    {
        const DetailedGeocachePtr cache = Cache();
        cache->media.counts = {{1, 1}};
        GeocacheDetailsScreen* screen = Details(cache);
        EXPECT_TRUE(Shown(screen, "buttonPictures"));
        EXPECT_EQ(Text(screen, "labelPicturesCounter"), QStringLiteral("(1)"));
        EXPECT_EQ(Text(screen, "labelVideoCounter"), QStringLiteral("(0)"));
        EXPECT_EQ(Text(screen, "labelMemoCounter"), QStringLiteral("(0)"));
        EXPECT_TRUE(Shown(screen, "labelVideoCounter"));
        EXPECT_TRUE(Shown(screen, "buttonOption"));
        Close(screen);
    }
    {
        const DetailedGeocachePtr cache = Cache();
        GeocacheDetailsScreen* screen = Details(cache);
        EXPECT_FALSE(Shown(screen, "buttonPictures"));
        Close(screen);
    }
    {
        // Under keypad navigation, even with videos and memos.
        UseModel(1, true);
        const DetailedGeocachePtr cache = Cache();
        cache->media.counts = {{1, 2}, {4, 1}, {2, 3}};
        GeocacheDetailsScreen* screen = Details(cache);
        EXPECT_TRUE(Shown(screen, "buttonPictures"));
        EXPECT_EQ(Text(screen, "labelMemoCounter"), QStringLiteral("(3)"));
        for (const char* name : {"iconVideo", "labelVideoCounter", "iconMemo", "labelMemoCounter", "buttonOption"})
            EXPECT_FALSE(Shown(screen, name)) << name;
        EXPECT_TRUE(Shown(screen, "iconPhoto"));
        Close(screen);
    }
}

TEST_F(GeocacheDetailsTest, TheScrollPositionComesBackForTheSameGeocacheOnlyAndIsZeroUnderKeypad)
{
    const DetailedGeocachePtr cache = Cache(0x21);
    cache->AddAttributes(3);
    cache->media.counts = {{1, 1}};
    GeocacheDetailsScreen* first = Details(cache);
    auto* area = Find<CvnScrollArea>(first, "scrollArea");
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 40);
    bar->setValue(40);
    Close(first);
    EXPECT_EQ(GeocacheDetailsScreen::savedScrollId, 0x21u);
    EXPECT_EQ(GeocacheDetailsScreen::savedScrollValue, 40);

    GeocacheDetailsScreen* again = Details(cache);
    EXPECT_EQ(Find<CvnScrollArea>(again, "scrollArea")->verticalScrollBar()->value(), 40);
    Close(again);

    const DetailedGeocachePtr other = Cache(0x22);
    other->AddAttributes(3);
    other->media.counts = {{1, 1}};
    GeocacheDetailsScreen* another = Details(other);
    EXPECT_EQ(Find<CvnScrollArea>(another, "scrollArea")->verticalScrollBar()->value(), 0);
    Close(another);
    EXPECT_EQ(GeocacheDetailsScreen::savedScrollId, 0x22u);

    UseModel(1, true);
    GeocacheDetailsScreen* keypad = Details(other);
    Find<CvnScrollArea>(keypad, "scrollArea")->verticalScrollBar()->setValue(40);
    Close(keypad);
    EXPECT_EQ(GeocacheDetailsScreen::savedScrollValue, 0);
}

TEST_F(GeocacheDetailsTest, EveryButtonReachesTheFlowWithTheGeocacheAndKindTwoLeavesOptionsUnconnected)
{
    const DetailedGeocachePtr cache = Cache();
    cache->AddAttributes(2);
    cache->media.counts = {{1, 1}};
    GeocacheDetailsScreen* screen = Details(cache);
    QSignalSpy back(screen, &GeocacheDetailsScreen::Back);
    const std::pair<const char*, const char*> buttons[] = {
        {"buttonDDE", "OnDDEClicked"},
        {"buttonDescription", "OnDescriptionClicked"},
        {"buttonLogs", "OnLogClicked"},
        {"buttonHint", "OnHintClicked"},
        {"buttonStatus", "OnStatusClicked"},
        {"buttonLocation", "OnLocationClicked"},
        {"buttonAttributes", "OnAttributesClicked"},
        {"buttonStats", "OnHistoryClicked"},
        {"buttonOption", "OnOptionsClicked"},
        {"btnContextMenu", "OnDetailsContextMenu"},
        {"buttonPictures", "OnPictureClicked"},
        {"btnMap", "OnShowOneCacheOnMap"},
        {"btnGo", "OnGoClicked"},
    };
    for (const auto& [button, slot] : buttons) {
        SCOPED_TRACE(button);
        flow_->calls.clear();
        flow_->lastGeocache = nullptr;
        QWidget* widget = Find<QWidget>(screen, button);
        ASSERT_NE(widget, nullptr);
        // The buttons down the column are scrolled into view first, as a finger would.
        Find<CvnScrollArea>(screen, "scrollArea")->ensureWidgetVisible(widget);
        Click(screen, button);
        EXPECT_EQ(flow_->Calls(slot), 1);
        EXPECT_EQ(flow_->calls.size(), 1u);
        if (std::string(slot).find("Picture") == std::string::npos && std::string(button).rfind("btnM", 0) != 0 &&
            std::string(button) != "btnGo") {
            EXPECT_EQ(flow_->lastGeocache, cache.data());
        }
    }
    EXPECT_EQ(back.count(), 0);
    flow_->calls.clear();
    Click(screen, "btnBack");
    EXPECT_EQ(back.count(), 1);
    EXPECT_TRUE(flow_->calls.empty());
    Close(screen);

    // Model kind 2: Options leads nowhere; the rest still does.
    UseModel(2, false);
    GeocacheDetailsScreen* kindTwo = Details(cache);
    flow_->calls.clear();
    int options = 0;
    QObject::connect(kindTwo, &GeocacheDetailsScreen::OptionsClicked, [&options](auto&) { ++options; });
    Click(kindTwo, "buttonOption");
    EXPECT_EQ(options, 0);
    EXPECT_TRUE(flow_->calls.empty());
    Click(kindTwo, "buttonDDE");
    EXPECT_EQ(flow_->Calls("OnDDEClicked"), 1);
    Close(kindTwo);
}

TEST_F(GeocacheDetailsTest, TheFocusButtonWaitsForTheLayoutAndPositionNoticesRefreshTheDistance)
{
    UseModel(1, true);
    const DetailedGeocachePtr cache = Cache();
    GeocacheDetailsScreen* screen = Details(cache, 3);
    EXPECT_EQ(screen->FocusedWidget(), Find<QWidget>(screen, "buttonHint"));
    screen->SetFocusButton(9);
    EXPECT_EQ(screen->FocusedWidget(), Find<QWidget>(screen, "buttonHint"));
    screen->SetFocusButton(0);
    EXPECT_EQ(screen->FocusedWidget(), Find<QWidget>(screen, "buttonDDE"));

    const QString before = Text(screen, "labelDistance");
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(manager_->positionConnections, 1);
    // The user walks 5 km south; the notice refreshes the open screen.
    cache->MarkPositionStale();
    manager_->MoveTo(46.955, 8.0);
    Settle();
    EXPECT_NE(Text(screen, "labelDistance"), before);
    Close(screen);
    EXPECT_EQ(manager_->positionConnections, 0);
}

TEST_F(GeocacheDetailsTest, ScreenshotOfTheDetails)
{
    const DetailedGeocachePtr cache = Cache();
    cache->timeText = QStringLiteral("12/31/2009  10:20:30");
    cache->fields.favoritePoints = 12;
    for (int type : {2, 2, 2, 32})
        cache->PutLog(type);
    cache->AddAttributes(5);
    cache->media.counts = {{1, 1}};
    GeocacheDetailsScreen* screen = Details(cache);
    SaveScreen(*screen, QStringLiteral("GeocacheDetailsScreen_found"));
    Close(screen);
}

// ---- attributes -----------------------------------------------------------------------------------

class GcAttributesTest : public GeocacheDetailsTest {
protected:
    GcAttributesScreen* Attributes(int n)
    {
        cache_ = Cache();
        cache_->AddAttributes(n);
        return Show(new GcAttributesScreen(cache_, flow_, flow_));
    }
    static CvnList* List(GcAttributesScreen* screen) { return Find<CvnList>(screen, "listDataFields"); }
    static int TopRow(CvnList* list) { return list->indexAt(QPoint(5, 5)).row(); }

    DetailedGeocachePtr cache_;
};

TEST_F(GcAttributesTest, RowsInTheListOrderAndBackAndTitleLeadBack)
{
    GcAttributesScreen* screen = Attributes(5);
    CvnList* list = List(screen);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 5);
    for (int i = 0; i < 5; ++i) {
        QWidget* row = list->itemWidget(list->item(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Text(row, "textBox"), QStringLiteral("Attribute %1").arg(i));
    }
    SaveScreen(*screen, QStringLiteral("GcAttributesScreen_five"));

    QSignalSpy back(flow_, &TestDetailsFlow::BackFromSubScreen);
    Click(screen, "btnBack");
    Click(screen, "subTitle");
    EXPECT_EQ(back.count(), 2);
    Click(screen, "btnContextMenu");
    Click(screen, "btnGo");
    Click(screen, "btnMap");
    EXPECT_EQ(flow_->Calls("OnDetailsContextMenu()"), 1);
    EXPECT_EQ(flow_->Calls("OnGoClicked"), 1);
    EXPECT_EQ(flow_->Calls("OnShowOneCacheOnMap"), 1);
    Close(screen);
}

TEST_F(GcAttributesTest, KeypadPagesWithUpDownAndMinusAndWrapsToTheTitle)
{
    UseModel(1, true);
    GcAttributesScreen* screen = Attributes(10);
    CvnList* list = List(screen);
    QWidget* title = Find<QWidget>(screen, "subTitle");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(screen->FocusedWidget(), title);
    const int rowHeight = list->visualItemRect(list->item(0)).height();
    ASSERT_GT(rowHeight, 0);
    const int e = 10 - list->height() / rowHeight + 1;
    ASSERT_GT(e, 1);

    // '-': the last page, its first row at the top.
    Key(screen, Qt::Key_Minus);
    EXPECT_EQ(list->currentRow(), e - 1);
    EXPECT_EQ(TopRow(list), e - 1);
    EXPECT_EQ(screen->FocusedWidget(), list);

    // Down at or past row e wraps to row 0 and the title.
    list->setCurrentRow(e);
    Key(screen, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(TopRow(list), 0);
    EXPECT_EQ(screen->FocusedWidget(), title);

    // Up from the title: the last page.
    Key(screen, Qt::Key_Up);
    EXPECT_EQ(TopRow(list), e - 1);

    // Up at row 0 needs two presses to reach the title ('+' arms the first).
    Key(screen, Qt::Key_Plus);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(screen->FocusedWidget(), list);
    Key(screen, Qt::Key_Up);
    EXPECT_EQ(screen->FocusedWidget(), title);
    Close(screen);

    // Fewer rows than fit, and none: Up and Down change nothing.
    for (int n : {0, 3}) {
        SCOPED_TRACE(n);
        GcAttributesScreen* small = Attributes(n);
        QWidget* smallTitle = Find<QWidget>(small, "subTitle");
        for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
            Key(small, key);
            EXPECT_EQ(small->FocusedWidget(), smallTitle);
        }
        Close(small);
    }
}

// ---- description, hint and history ---------------------------------------------------------------------

class GeocacheTextScreensTest : public GeocacheDetailsTest {
protected:
    static CvnTextArea* Area(QWidget* screen) { return Find<CvnTextArea>(screen, "txtDescription"); }
    static void TapText(QWidget* screen)
    {
        CvnTextArea* area = Area(screen);
        ASSERT_NE(area, nullptr);
        Tap(area->viewport(), area->viewport()->rect().center());
    }
    static int RedPixels(const QImage& image)
    {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(255, 0, 0))
                    ++red;
        return red;
    }
};

TEST_F(GeocacheTextScreensTest, DescriptionAndHintRenderMarkupFollowEditsAndLeadToTheFlow)
{
    const DetailedGeocachePtr cache = Cache();
    cache->fields.shortDescription = QStringLiteral("<b>A&amp;B</b>");
    cache->fields.longDescription = QStringLiteral("&lt;3 m from the <i>tree</i>");
    cache->fields.hint = QStringLiteral("Under a <u>stone</u>");
    auto* description = Show(new GeocacheDescriptionScreen(cache, flow_, flow_));
    EXPECT_EQ(Area(description)->toPlainText(), QStringLiteral("A&B\n\n<3 m from the tree"));
    SaveScreen(*description, QStringLiteral("GeocacheDescriptionScreen_markup"));

    // Both empty: the two line breaks alone.
    const DetailedGeocachePtr empty = Cache();
    empty->fields.shortDescription.clear();
    description->Update(empty.data());
    EXPECT_EQ(Area(description)->toPlainText(), QStringLiteral("\n\n"));

    auto* hint = Show(new GeocacheHintScreen(cache, flow_, flow_));
    EXPECT_EQ(Area(hint)->toPlainText(), QStringLiteral("Under a stone"));
    // The flow's call after an edit, by signature.
    cache->fields.hint = QStringLiteral("Behind the door");
    const Geocaches::IGeocacheInfo* edited = cache.data();
    EXPECT_TRUE(InvokeBySignature(hint, "1Update(const Geocaches::IGeocacheInfo*)",
                                  QGenericArgument("const Geocaches::IGeocacheInfo*", &edited)));
    EXPECT_EQ(Area(hint)->toPlainText(), QStringLiteral("Behind the door"));
    // Taken while it holds a hint, not after the cleared page and the taps below.
    SaveScreen(*hint, QStringLiteral("GeocacheHintScreen_hint"));
    hint->Update(nullptr);
    EXPECT_EQ(Area(hint)->toPlainText(), QString());

    struct Screen {
        QWidget* screen;
        const char* edit;
    };
    for (const Screen& s : {Screen{description, "OnEditDescription"}, Screen{hint, "OnEditHint"}}) {
        SCOPED_TRACE(s.edit);
        s.screen->raise();
        flow_->calls.clear();
        QSignalSpy back(flow_, &TestDetailsFlow::BackFromSubScreen);
        Click(s.screen, "btnBack");
        Click(s.screen, "subTitle");
        EXPECT_EQ(back.count(), 2);
        Click(s.screen, "btnGo");
        Click(s.screen, "btnMap");
        Click(s.screen, "btnContextMenu");
        TapText(s.screen);
        EXPECT_EQ(flow_->Calls("OnGoClicked"), 1);
        EXPECT_EQ(flow_->Calls("OnShowOneCacheOnMap"), 1);
        EXPECT_EQ(flow_->Calls("OnDetailsContextMenu()"), 1);
        EXPECT_EQ(flow_->Calls(s.edit), 1);
    }
    Close(hint);
    Close(description);
}

TEST_F(GeocacheTextScreensTest, AnImportedImageOfALocalFileLoadsNothingWhileProgramPicturesDo)
{
    // A red picture on disk, which a plain text edit does read.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("red.png"));
    QImage red(60, 60, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(path));
    const QString fileUrl = QUrl::fromLocalFile(path).toString();
    const QString html = QStringLiteral("<p>x<img src=\"%1\"><img src=\"%2\"></p>").arg(fileUrl, path);

    QTextEdit plain;
    plain.resize(200, 200);
    plain.setHtml(html);
    ASSERT_GT(RedPixels(plain.grab().toImage()), 1000) << "the fixture should show the fault";

    const DetailedGeocachePtr cache = Cache();
    cache->fields.shortDescription = html;
    cache->fields.hint = html;
    auto* description = Show(new GeocacheDescriptionScreen(cache, flow_, flow_));
    auto* hint = Show(new GeocacheHintScreen(cache, flow_, flow_));
    for (QWidget* screen : {static_cast<QWidget*>(description), static_cast<QWidget*>(hint)}) {
        CvnTextArea* area = Area(screen);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(RedPixels(area->grab().toImage()), 0);
        QTextDocument* document = area->document();
        for (const QString& name : {fileUrl, path})
            EXPECT_EQ(document->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().size(), QSize(1, 1))
                << name.toStdString();
        EXPECT_EQ(document->resource(QTextDocument::StyleSheetResource, QUrl(fileUrl)).toByteArray(), QByteArray());
        EXPECT_GT(document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("qrc:/Icons/i_PaneBtn_Hint.mif")))
                      .value<QImage>()
                      .width(),
                  1);
    }
    Close(hint);
    Close(description);
}

TEST_F(GeocacheTextScreensTest, HistoryRefreshesEverySecondOnlyForTheDestinationAndStopsWithItsScreen)
{
    const DetailedGeocachePtr elsewhere = Cache(0x31);
    auto* still = Show(new GeocacheHistoryScreen(elsewhere, flow_, flow_));
    EXPECT_FALSE(still->IsRefreshing());
    EXPECT_EQ(elsewhere->summaryRequests, 1);
    EXPECT_TRUE(Area(still)->toPlainText().contains(QStringLiteral("Date Found:")));

    const DetailedGeocachePtr destination = Cache(0x32);
    destination->destination = true;
    auto* refreshing = Show(new GeocacheHistoryScreen(destination, flow_, flow_));
    EXPECT_TRUE(refreshing->IsRefreshing());
    // A geocache that becomes the destination later gets no timer.
    elsewhere->destination = true;
    QTRY_VERIFY_WITH_TIMEOUT(destination->summaryRequests >= 3, 10000);
    EXPECT_TRUE(Area(refreshing)->toPlainText().contains(QString::number(destination->summaryRequests)));
    EXPECT_EQ(elsewhere->summaryRequests, 1);

    QSignalSpy back(flow_, &TestDetailsFlow::BackFromSubScreen);
    Click(refreshing, "subTitle");
    Click(refreshing, "btnBack");
    EXPECT_EQ(back.count(), 2);
    Click(refreshing, "btnGo");
    Click(refreshing, "btnMap");
    Click(refreshing, "btnContextMenu");
    EXPECT_EQ(flow_->Calls("OnGoClicked"), 1);
    EXPECT_EQ(flow_->Calls("OnShowOneCacheOnMap"), 1);
    EXPECT_EQ(flow_->Calls("OnDetailsContextMenu()"), 1);
    SaveScreen(*refreshing, QStringLiteral("GeocacheHistoryScreen_destination"));

    // Closed, it asks no more, while another destination screen keeps ticking.
    Close(refreshing);
    const int asked = destination->summaryRequests;
    const DetailedGeocachePtr next = Cache(0x33);
    next->destination = true;
    auto* witness = Show(new GeocacheHistoryScreen(next, flow_, flow_));
    QTRY_VERIFY_WITH_TIMEOUT(next->summaryRequests >= 3, 10000);
    EXPECT_EQ(destination->summaryRequests, asked);
    EXPECT_EQ(elsewhere->summaryRequests, 1);
    Close(witness);
    Close(still);
}

}  // namespace
}  // namespace geocachescreentest

#include "GeocacheDetailsTest.moc"
