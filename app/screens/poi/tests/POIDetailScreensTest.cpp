// The category list and the detail, description, DDE and location pages over the recording POI
// flow: rows, counts and the remembered row of a category query, the selection connected once
// per load; the header from the placeholder, texts refreshed while the search location follows
// the receiver and not while it is fixed, the one-line description, the picture count, both
// coordinate systems with their entry widgets, keypad stops and every button's way to the flow.
#include "POICategoryListScreen.h"
#include "POIDDEScreen.h"
#include "POIDescriptionScreen.h"
#include "POIDetailScreen.h"
#include "POILocationScreen.h"
#include "PoiFlowFake.h"

#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "CvnBacking.h"
#include "CvnScrollArea.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"
#include "HeaderItems.h"
#include "ProductConfig.h"
#include "SearchLocation.h"
#include "TescaBaseScreen.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"
#include "cvnCSettingValue.h"
#include "cvnCoordEntryWidget.h"
#include "cvnFakeCommonSettings.h"
#include "cvnLayoutScreenSteps.h"
#include "cvnPlainBackground.h"
#include "cvnWidgetTesting.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace poiscreentest {
namespace {

using cvnLayoutHostTesting::Find;

// The relation texts the test sets; the coordinates are the formatter's for the object's position.
struct RelationTexts {
    QString distance = QStringLiteral("1.20 km");
    QString elevation = QStringLiteral("340 m");
    QString elevationChange = QStringLiteral("+12 m");
    QString bearing = QStringLiteral("183\u00B0");
    QString ascent = QStringLiteral("20 m");
    QString descent = QStringLiteral("-8 m");
    bool moving = false;
    int relativeSector = 2;
    int bearingSector = 4;  // "S"
};

class ScriptedPositionInfo : public UserDataObjects::CPositionInfo {
public:
    ScriptedPositionInfo(const RelationTexts& texts, double latitude, double longitude, UnitFormatter* formatter)
        : CPositionInfo(nullptr, nullptr, formatter), m_texts(texts)
    {
        SetObjectPosition({latitude, longitude, 340.0});
    }
    QString GetDistanceText() override { return m_texts.distance; }
    QString GetAltitudeText() override { return m_texts.elevation; }
    QString GetAltitudeDifferenceText() override { return m_texts.elevationChange; }
    QString GetBearingText() override { return m_texts.bearing; }
    void GetAscentDescentTexts(QString& ascent, QString& descent) override
    {
        ascent = m_texts.ascent;
        descent = m_texts.descent;
    }
    bool IsMoving() override { return m_texts.moving; }
    int GetRelativeSector() override { return m_texts.relativeSector; }
    int GetBearingSector() override { return m_texts.bearingSector; }

private:
    RelationTexts m_texts;
};

// A point of interest with the base's position refreshes; what the pages ask is counted.
class FakePlace : public ns_PlaceSearch::CMapObjectBase {
public:
    explicit FakePlace(UnitFormatter* formatter) : m_formatter(formatter) {}

    QString name = QStringLiteral("Old Mill Inn");
    QString description = QStringLiteral("Open daily");
    int pictures = 2;
    double latitude = 47.01;
    double longitude = 8.0;
    RelationTexts texts;
    int infoReads = 0;
    std::vector<std::pair<int, int>> iconSizes;
    std::vector<int> attachmentKinds;

    int GetType() override { return 4; }
    QString& GetName(QString& out) override { return out = name; }
    QPixmap& GetIcon(QPixmap& out, int width, int height) override
    {
        iconSizes.emplace_back(width, height);
        out = QPixmap(width, height);
        out.fill(Qt::darkGreen);
        return out;
    }
    void GetDescription(QString& out) override { out = description; }
    int GetAttachmentCount(int kind) override
    {
        attachmentKinds.push_back(kind);
        return kind == ns_PlaceSearch::kPictureAttachments ? pictures : 0;
    }
    double GetLatitude() override { return latitude; }
    double GetLongitude() override { return longitude; }
    ns_PlaceSearch::CPositionInfo_Ptr GetPositionInfo() override
    {
        ++infoReads;
        return ns_PlaceSearch::CPositionInfo_Ptr(new ScriptedPositionInfo(texts, latitude, longitude, m_formatter));
    }

private:
    UnitFormatter* m_formatter;
};

// A category row: its name and a plain icon; the sizes it was asked for.
class CategoryRow : public ns_PlaceSearch::ISearchableObject {
public:
    explicit CategoryRow(QString name) : name(std::move(name)) {}
    QString name;
    std::vector<std::pair<int, int>> iconSizes;
    int GetType() override { return 1; }
    QString& GetName(QString& out) override { return out = name; }
    QPixmap& GetIcon(QPixmap& out, int width, int height) override
    {
        iconSizes.emplace_back(width, height);
        out = QPixmap(width, height);
        out.fill(Qt::blue);
        return out;
    }
};

class RowList : public ns_PlaceSearch::IItemList {
public:
    std::vector<QSharedPointer<CategoryRow>> rows;
    int GetCount() override { return static_cast<int>(rows.size()); }
    void GetItem(ns_PlaceSearch::ISearchableObject_Ptr& out, int index) override
    {
        out = index >= 0 && index < GetCount() ? rows[static_cast<size_t>(index)] : nullptr;
    }
};

// A category query the flow has run: its rows, title, subtitle and remembered row; how often
// its list was taken.
class CategoryQuery : public ns_PlaceSearch::IQuery {
public:
    QSharedPointer<RowList> list = QSharedPointer<RowList>::create();
    QString title = QStringLiteral("Food & Drink");
    QString subtitle = QStringLiteral("Distance search");
    int currentIndex = -1;
    int itemReads = 0;

    int IsObjectList() override { return 0; }
    int GetKind() override { return 0; }
    int IsItemMapObject(int) override { return 0; }
    void Reset() override {}
    int Run(int, int) override { return 0; }
    void RequestAbort() override {}
    void Abort(int) override {}
    void GetItems(ns_PlaceSearch::IItemList_Ptr& out, bool) override
    {
        ++itemReads;
        out = list;
    }
    int GetCount() override { return list->GetCount(); }
    int GetTotalCount() override { return list->GetCount(); }
    void GetMapObject(ns_PlaceSearch::ISearchableMapObject_Ptr& out, int) override { out.reset(); }
    void GetItemSources(QStringList& out, int) override { out.clear(); }
    int IsItemSourceMatch(int, int) override { return 0; }
    int GetBoundingBox(int, int, GeoBoundingBox&) override { return 0; }
    bool BlockEvents(bool) override { return true; }
    int ConnectSubtitleUpdated(QObject*, const char*, int) override { return 1; }
    int ConnectListItemsUpdated(QObject*, const char*, int) override { return 1; }
    int ConnectListChanged(QObject*, const char*, int) override { return 1; }
    int ConnectQueryDone(QObject*, const char*, int) override { return 1; }
    int ConnectQueryFailed(QObject*, const char*, int) override { return 1; }
    int ConnectQueryAborted(QObject*, const char*, int) override { return 1; }
    int ConnectThreadStarted(QObject*, const char*, int) override { return 1; }
    int ConnectThreadStopped(QObject*, const char*, int) override { return 1; }
    int ConnectRequestStrFilter(QObject*, const char*, int) override { return 1; }
    void SetFilterText(const QString&) override {}
    int GetSearchMethod() override { return 1; }
    void SetSearchMethod(int) override {}
    void SetSortMode(int) override {}
    void GetRegionNames(QStringList& out) override { out.clear(); }
    void GetFilterText(QString& out) override { out.clear(); }
    void SetTitle(const QString& text) override { title = text; }
    void GetTitle(QString& out) override { out = title; }
    void GetSubtitle(QString& out) override { out = subtitle; }
    void GetCountText(QString& out) override { out = QString::number(GetCount()); }
    void GetInfoText(QString& out) override { out.clear(); }
    int GetCurrentIndex() override { return currentIndex; }
    void SetCurrentIndex(int index) override { currentIndex = index; }
};

class PoiScreensTest : public cvnScreensTesting::LayoutScreenSteps {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(1);
        LayoutHostTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        RegisterSignatureArgumentTypes();
        cvnUICoreTesting::InstallPlainBackground();
        SetUnitFormatter(&formatter_);
        UseKeypad(false);
        ns_PlaceSearch::ClearFixedSearchLocation();
        ns_PlaceSearch::GetOrCreateSharedPositionProvider(provider_);
        flow_ = new PoiFlowFake(host_);
        flow_->setGeometry(0, 0, 240, 320);
        flow_->show();
        place_ = std::make_unique<FakePlace>(&formatter_);
        flow_->object = place_.get();
        flow_->settings = &settings_;
    }
    void TearDown() override
    {
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        place_.reset();
        provider_.reset();
        ns_PlaceSearch::ClearFixedSearchLocation();
        SetUnitFormatter(nullptr);
        cvnUICoreTesting::RemovePlainBackground();
        LayoutHostTest::TearDown();
        ProductConfig::ResetForTest();
        CorvanaControls::SetKeypadNavigation(false);
    }

    static void UseKeypad(bool keypad)
    {
        ProductConfig::ResetForTest(1);
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(keypad);
    }
    template <class Screen>
    static Screen* Show(Screen* screen)
    {
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        return screen;
    }
    static bool Shown(const QWidget* root, const char* name)
    {
        const auto* widget = Find<QWidget>(root, name);
        return widget != nullptr && widget->isVisibleTo(const_cast<QWidget*>(root));
    }
    static void Key(QWidget* widget, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
        Settle();
    }
    // The receiver moved: what the shared provider tells its followers.
    void MoveReceiver()
    {
        emit provider_->PointInfoChanged();
        Settle();
    }
    void UseSystems(int primary, int secondary)
    {
        settings_.primarySystem = primary;
        settings_.secondarySystem = secondary;
        formatter_.ApplySetting(UnitFormatter::kPrimarySystem, cvnCSettingValue(int32_t(primary)));
        formatter_.ApplySetting(UnitFormatter::kSecondarySystem, cvnCSettingValue(int32_t(secondary)));
    }
    static QStringList Fields(QWidget* screen, const char* name)
    {
        QStringList texts;
        if (auto* entry = Find<cvnCoordEntryWidget>(screen, name))
            for (const CoordData& field : entry->getCoords())
                texts << field.text;
        return texts;
    }
    static QString HeaderName(QWidget* screen)
    {
        auto* header = Find<POIHeaderItem>(screen, "headerControl");
        return header != nullptr ? Text(header, "txtPOIName") : QStringLiteral("<no header>");
    }

    // The four detail pages by name, made as the detail flow makes them.
    TescaBaseScreen* OpenPage(const std::string& page, QObject* flow = nullptr)
    {
        QObject* owner = flow != nullptr ? flow : flow_;
        auto* parent = qobject_cast<QWidget*>(owner);
        if (page == "detail")
            return Show(new POIDetailScreen(owner, parent));
        if (page == "description")
            return Show(new POIDescriptionScreen(owner, parent));
        if (page == "dde")
            return Show(new POIDDEScreen(owner, parent));
        return Show(new POILocationScreen(&settings_, owner, parent));
    }

    UnitFormatter formatter_;
    cvnCommonScreensTesting::FakeCommonSettings settings_;
    ns_PlaceSearch::CSharedPositionProvider_Ptr provider_;
    PoiFlowFake* flow_ = nullptr;
    std::unique_ptr<FakePlace> place_;
};

// ---- category list -----------------------------------------------------------------------------

class CategoryListTest : public PoiScreensTest {
protected:
    void SetUp() override
    {
        PoiScreensTest::SetUp();
        query_ = QSharedPointer<CategoryQuery>::create();
    }
    void AddRows(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            query_->list->rows.push_back(QSharedPointer<CategoryRow>::create(QString::fromUtf8(name)));
    }
    POICategoryListScreen* Open() { return Show(new POICategoryListScreen(query_, flow_, flow_)); }
    static CvnVirtualList* List(QWidget* screen) { return Find<CvnVirtualList>(screen, "listPOICategory"); }
    static QPoint RowCentre(QWidget* screen, int row)
    {
        CvnVirtualList* list = List(screen);
        return list->visualRect(list->model()->index(row, 0)).center();
    }
    static void Paint(QWidget* screen) { List(screen)->viewport()->grab(); }

    QSharedPointer<CategoryQuery> query_;
};

// Names and 38 x 38 icons in the rows, the count, title, subtitle and page; a tapped row and the
// two bar buttons reach the flow.
TEST_F(CategoryListTest, ShowsTheCategoriesAndReportsTheTappedRow)
{
    AddRows({"Restaurants", "Fuel", "Lodging"});
    POICategoryListScreen* screen = Open();
    EXPECT_EQ(query_->itemReads, 1);
    EXPECT_FALSE(Shown(screen, "backingNoObjects"));
    EXPECT_EQ(Text(screen, "txtNumOfPOI"), QStringLiteral("3"));
    EXPECT_EQ(Text(screen, "txtTitle"), QStringLiteral("Food & Drink"));
    EXPECT_EQ(Text(screen, "txtSubtitle"), QStringLiteral("Distance search"));
    EXPECT_EQ(Text(screen, "txtCurPage"), QStringLiteral("1/1"));

    Paint(screen);
    for (const auto& row : query_->list->rows) {
        ASSERT_FALSE(row->iconSizes.empty()) << row->name.toStdString();
        EXPECT_EQ(row->iconSizes.back(), std::make_pair(38, 38));
    }
    // The prototype holds the row painted last.
    EXPECT_EQ(Text(screen->m_pItemCtrl, "ItemText"), QStringLiteral("Lodging"));
    SaveScreen(*screen, QStringLiteral("POICategoryListScreen_rows"));

    Tap(List(screen)->viewport(), RowCentre(screen, 1));
    EXPECT_EQ(flow_->log, std::vector<std::string>{"OnItemSelected 1"});
    flow_->Clear();
    Click(screen, "btnBack");
    Click(screen, "btnContextMenu");
    EXPECT_EQ(flow_->log, (std::vector<std::string>{"OnBackClicked", "OnCategoryContextMenuClicked"}));
    delete screen;
}

TEST_F(CategoryListTest, EmptyQueryShowsTheNoObjectsBacking)
{
    POICategoryListScreen* screen = Open();
    EXPECT_TRUE(Shown(screen, "backingNoObjects"));
    EXPECT_EQ(Text(screen, "txtNumOfPOI"), QStringLiteral("0"));
    SaveScreen(*screen, QStringLiteral("POICategoryListScreen_empty"));
    delete screen;
}

// The remembered row is current when the screen opens again; without one, or with one past the
// end, the list keeps its own first row.
TEST_F(CategoryListTest, ReopenedScreenPutsTheRememberedRowUnderTheCursor)
{
    AddRows({"A", "B", "C", "D"});
    struct Case {
        int remembered;
        int current;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{4, 0}}) {
        SCOPED_TRACE(c.remembered);
        query_->currentIndex = c.remembered;
        POICategoryListScreen* screen = Open();
        EXPECT_EQ(List(screen)->currentIndex().row(), c.current);
        delete screen;
    }
}

// Unloading drops the selection's way to the flow; every load makes it exactly once.
TEST_F(CategoryListTest, SelectionIsConnectedOncePerLoad)
{
    AddRows({"Restaurants", "Fuel"});
    POICategoryListScreen* screen = Open();
    screen->UnloadLayout();
    emit screen->sigItemSelected(1);
    EXPECT_TRUE(flow_->log.empty());
    screen->LoadLayout();
    screen->UnloadLayout();
    screen->LoadLayout();
    Settle();
    Tap(List(screen)->viewport(), RowCentre(screen, 0));
    EXPECT_EQ(flow_->log, std::vector<std::string>{"OnItemSelected 0"});
    delete screen;
}

// ---- detail pages --------------------------------------------------------------------------------

using DetailPagesTest = PoiScreensTest;

// The header replaces the placeholder at its place, under its name, with the 39 x 39 icon.
TEST_F(DetailPagesTest, EveryPageMakesItsHeaderFromThePlaceholder)
{
    for (const std::string page : {"detail", "description", "dde", "location"}) {
        SCOPED_TRACE(page);
        place_->iconSizes.clear();
        TescaBaseScreen* screen = OpenPage(page);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto headers = screen->findChildren<QWidget*>(QStringLiteral("headerControl"));
        ASSERT_EQ(headers.size(), 1);
        EXPECT_NE(qobject_cast<POIHeaderItem*>(headers[0]), nullptr);
        EXPECT_EQ(headers[0]->geometry(), QRect(0, 22, 241, 48));
        EXPECT_EQ(HeaderName(screen), QStringLiteral("Old Mill Inn"));
        ASSERT_FALSE(place_->iconSizes.empty());
        EXPECT_EQ(place_->iconSizes.back(), std::make_pair(39, 39));
        delete screen;
    }
}

// Each page's buttons reach the slot of the flow the page gives them, once each.
TEST_F(DetailPagesTest, ButtonsReachTheFlow)
{
    struct Case {
        const char* page;
        const char* button;
        const char* slot;
    };
    const Case cases[] = {
        {"detail", "btnBack", "OnBackClicked"},
        {"detail", "btnDDE", "OnDDEClicked"},
        {"detail", "btnDescription", "OnDescriptionClicked"},
        {"detail", "btnLocation", "OnLocationClicked"},
        {"detail", "btnOptions", "OnOptionsClicked"},
        {"detail", "btnPictures", "OnPicturesClicked"},
        {"detail", "btnContextMenu", "OnContextMenuClicked"},
        {"detail", "btnGo", "OnGoClicked"},
        {"detail", "btnMap", "OnPreviewOnMapClicked"},
        {"description", "btnSubtitle", "OnBackClicked"},
        {"description", "btnBack", "OnBackClicked"},
        {"description", "btnGo", "OnGoClicked"},
        {"description", "btnContextMenu", "OnContextMenuClicked"},
        {"description", "btnMap", "OnPreviewOnMapClicked"},
        {"dde", "btnTitle", "OnBackClicked"},
        {"dde", "btnBack", "OnBackClicked"},
        {"dde", "btnGo", "OnGoClicked"},
        {"dde", "btnContextMenu", "OnContextMenuClicked"},
        {"dde", "btnMap", "OnPreviewOnMapClicked"},
        {"location", "btnSubtitle", "OnBackClicked"},
        {"location", "btnBack", "OnBackClicked"},
        {"location", "btnGo", "OnGoClicked"},
        {"location", "btnContextMenu", "OnContextMenuClicked"},
        {"location", "btnMap", "OnPreviewOnMapClicked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.button);
        TescaBaseScreen* screen = OpenPage(c.page);
        flow_->Clear();
        Click(screen, c.button);
        EXPECT_EQ(flow_->log, std::vector<std::string>{c.slot});
        delete screen;
    }
}

// The detail page's texts; the description on one line, breaks as two blanks ("<br>" only in
// lower case), and the picture count of kind 1.
TEST_F(DetailPagesTest, DetailShowsTheObjectWithTheDescriptionOnOneLine)
{
    struct Case {
        const char* description;
        int pictures;
        const char* shown;
        const char* count;
    };
    const Case cases[] = {
        {"", 0, "", "(0)"},
        {"Open daily\n9-17", 1, "Open daily  9-17", "(1)"},
        {"Beer<br>Food<BR>Rooms", 3, "Beer  Food<BR>Rooms", "(3)"},
        {"a\n<br>b", 12, "a    b", "(12)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        place_->description = QString::fromUtf8(c.description);
        place_->pictures = c.pictures;
        place_->attachmentKinds.clear();
        TescaBaseScreen* screen = OpenPage("detail");
        EXPECT_EQ(Text(screen, "txtDescription"), QString::fromUtf8(c.shown));
        EXPECT_EQ(Text(screen, "txtPictNum"), QString::fromUtf8(c.count));
        EXPECT_EQ(place_->attachmentKinds, std::vector<int>{1});
        EXPECT_EQ(Text(screen, "txtDistance"), QStringLiteral("1.20 km"));
        EXPECT_EQ(Text(screen, "txtElevation"), QStringLiteral("340 m"));
        EXPECT_EQ(Text(screen, "txtCoord1"), place_->GetPositionInfo()->GetCoordinatesText(true));
        EXPECT_FALSE(Text(screen, "txtCoord1").isEmpty());
        if (c.pictures == 1)
            SaveScreen(*screen, QStringLiteral("POIDetailScreen"));
        delete screen;
    }
}

// The direction: an arrow of the relative sector while moving, else the compass text, on the
// detail page and on the DDE page (whose layout has no title direction text: skipped; its
// arrows are the tool bar's and the bearing row's).
TEST_F(DetailPagesTest, DirectionIsAnArrowWhileMovingElseTheCompassText)
{
    const std::map<std::string, std::vector<const char*>> arrows = {
        {"detail", {"iconDirection"}}, {"dde", {"statDirectionToolBar", "statDirection"}}};
    for (const auto& [page, names] : arrows) {
        for (const bool moving : {true, false}) {
            SCOPED_TRACE(page + (moving ? " moving" : " standing"));
            place_->texts.moving = moving;
            place_->texts.relativeSector = 5;
            TescaBaseScreen* screen = OpenPage(page);
            for (const char* name : names) {
                SCOPED_TRACE(name);
                auto* arrow = Find<CvnStatusIndicator>(screen, name);
                ASSERT_NE(arrow, nullptr);
                EXPECT_EQ(arrow->isVisibleTo(screen), moving);
                if (moving) {
                    EXPECT_EQ(arrow->status(), 6);
                }
            }
            if (page == "dde") {
                EXPECT_EQ(Find<CvnStatusIndicator>(screen, "iconDirection"), nullptr);
            }
            delete screen;
        }
    }
}

// A flow without the object (one that answers null, one without QueryInterface at all): the
// layout's texts stay as designed, the buttons still reach the flow.
TEST_F(DetailPagesTest, WithoutAnObjectTheDesignedTextsStay)
{
    flow_->object = nullptr;
    TescaBaseScreen* screen = OpenPage("detail");
    EXPECT_EQ(Text(screen, "txtDistance"), QStringLiteral("10 Km"));
    EXPECT_EQ(Text(screen, "txtDescription"), QStringLiteral("Blah-blah-blah"));
    EXPECT_EQ(Text(screen, "txtPictNum"), QStringLiteral("0"));
    EXPECT_EQ(flow_->Calls("QueryInterface(object)"), 1);
    Click(screen, "btnGo");
    EXPECT_EQ(flow_->Calls("OnGoClicked"), 1);
    delete screen;

    QWidget mute(host_);
    mute.setGeometry(0, 0, 240, 320);
    mute.show();
    for (const std::string page : {"detail", "description", "dde", "location"}) {
        SCOPED_TRACE(page);
        TescaBaseScreen* other = OpenPage(page, &mute);
        EXPECT_NE(HeaderName(other), QStringLiteral("Old Mill Inn"));
        delete other;
    }
    EXPECT_TRUE(place_->iconSizes.empty());
}

// While the search location follows the receiver the pages redraw when it moves; from a fixed
// location nothing is connected and the first texts stay.
TEST_F(DetailPagesTest, TextsFollowTheReceiverButNotAFixedLocation)
{
    struct Case {
        const char* page;
        const char* box;
        bool fixed;
    };
    const Case cases[] = {
        {"detail", "txtDistance", false}, {"detail", "txtDistance", true},     {"dde", "txtDistance", false},
        {"dde", "txtDistance", true},     {"location", "Elevation", false},    {"location", "Elevation", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + (c.fixed ? " fixed" : " following"));
        if (c.fixed)
            ns_PlaceSearch::SetFixedSearchLocation(8.0, 47.0);
        else
            ns_PlaceSearch::ClearFixedSearchLocation();
        place_->texts = RelationTexts();
        TescaBaseScreen* screen = OpenPage(c.page);
        const QString first = Text(screen, c.box);
        place_->texts.distance = QStringLiteral("2.50 km");
        place_->texts.elevation = QStringLiteral("355 m");
        MoveReceiver();
        const QString after = Text(screen, c.box);
        if (c.fixed)
            EXPECT_EQ(after, first);
        else
            EXPECT_NE(after, first);
        delete screen;
    }
}

TEST_F(DetailPagesTest, DescriptionPageShowsTheRichText)
{
    place_->description = QStringLiteral("<b>Open</b> daily<br>9-17 <u>except</u> Monday");
    TescaBaseScreen* screen = OpenPage("description");
    auto* area = Find<CvnTextArea>(screen, "txtDescription");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->toPlainText(), QStringLiteral("Open daily\n9-17 except Monday"));
    EXPECT_TRUE(area->toHtml().contains(QLatin1String("font-weight")));
    SaveScreen(*screen, QStringLiteral("POIDescriptionScreen"));
    delete screen;
}

TEST_F(DetailPagesTest, DDEPageShowsDistanceBearingAndElevations)
{
    TescaBaseScreen* screen = OpenPage("dde");
    EXPECT_EQ(Text(screen, "txtDistance"), QStringLiteral("1.20 km"));
    EXPECT_EQ(Text(screen, "txtElevationChange"), QStringLiteral("+12 m"));
    EXPECT_EQ(Text(screen, "txtBearing"), QStringLiteral("S 183\u00B0"));
    EXPECT_EQ(Text(screen, "txtTotalAscent"), QStringLiteral("20 m"));
    EXPECT_EQ(Text(screen, "txtTotalDescent"), QStringLiteral("-8 m"));
    // The title block: no designer text is left there.
    EXPECT_EQ(Text(screen, "txtDistanceToolBar"), QStringLiteral("1.20 km"));
    EXPECT_EQ(Text(screen, "txtElevation"), QStringLiteral("340 m"));
    SaveScreen(*screen, QStringLiteral("POIDDEScreen"));
    delete screen;
}

// Both systems with their datums and entry widgets; the same system on both sides shows the
// same position twice.
TEST_F(DetailPagesTest, LocationShowsBothCoordinateSystems)
{
    UseSystems(1, 1);
    TescaBaseScreen* screen = OpenPage("location");
    EXPECT_EQ(Text(screen, "PrimaryCoord"), QStringLiteral("UTM"));
    EXPECT_EQ(Text(screen, "SecondaryCoord"), Text(screen, "PrimaryCoord"));
    EXPECT_EQ(Text(screen, "SecondaryDatum"), Text(screen, "PrimaryDatum"));
    EXPECT_FALSE(Text(screen, "PrimaryDatum").isEmpty());
    const QStringList primary = Fields(screen, "PrimaryCoordEW");
    EXPECT_FALSE(primary.isEmpty());
    EXPECT_TRUE(primary.join(QLatin1Char('|')).contains(QLatin1String("32T"))) << primary.join('|').toStdString();
    EXPECT_EQ(Fields(screen, "SecondaryCoordEW"), primary);
    EXPECT_FALSE(Text(screen, "Location").isEmpty());
    EXPECT_EQ(Text(screen, "Elevation"), QStringLiteral("340 m"));
    SaveScreen(*screen, QStringLiteral("POILocationScreen_utm"));
    delete screen;

    // Another secondary system: the halves differ.
    UseSystems(1, 0);
    screen = OpenPage("location");
    EXPECT_NE(Fields(screen, "SecondaryCoordEW"), Fields(screen, "PrimaryCoordEW"));
    delete screen;
}

// Lat/Lon with no zone set: the formatter writes degrees, minutes and seconds, and both entry
// widgets split the position in that form, every figure of it in a field.
TEST_F(DetailPagesTest, LocationLatLonEntryHoldsEveryFigure)
{
    UseSystems(0, 0);
    TescaBaseScreen* screen = OpenPage("location");
    ScriptedPositionInfo info(place_->texts, place_->latitude, place_->longitude, &formatter_);
    QString line, system, datum, first, second, zone;
    int zoneIndex = -1;
    info.FormatForEntry(line, system, datum, first, second, zone, zoneIndex, true);
    const auto figures = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("[^0-9]"))); };
    ASSERT_FALSE(figures(first + second).isEmpty()) << line.toStdString();
    for (const char* name : {"PrimaryCoordEW", "SecondaryCoordEW"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(figures(Fields(screen, name).join(QString())), figures(zone + first + second)) << line.toStdString();
    }
    SaveScreen(*screen, QStringLiteral("POILocationScreen_latlon"));
    delete screen;
}

// Without its "Location" box the page still draws the primary coordinates and entry widget.
TEST_F(DetailPagesTest, LocationWithoutTheLocationBoxDrawsTheRest)
{
    UseSystems(1, 1);
    TescaBaseScreen* screen = OpenPage("location");
    delete Find<CvnTextBox>(screen, "Location");
    const QStringList before = Fields(screen, "PrimaryCoordEW");
    place_->latitude = -33.8568;
    place_->longitude = 151.2153;
    MoveReceiver();
    const QStringList after = Fields(screen, "PrimaryCoordEW");
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.join(QLatin1Char('|')).contains(QLatin1String("56H"))) << after.join('|').toStdString();
    EXPECT_EQ(Text(screen, "PrimaryCoord"), QStringLiteral("UTM"));
    delete screen;
}

// Keypad: Up and Down step among the subtitle, the primary coordinates and the elevation,
// wrapping; the primary scrolls to the top, the elevation to the bottom, the subtitle nothing;
// a focus elsewhere goes to the subtitle.
TEST_F(DetailPagesTest, LocationKeypadStopsWrapAndScroll)
{
    UseKeypad(true);
    TescaBaseScreen* screen = OpenPage("location");
    QScrollBar* bar = Find<CvnScrollArea>(screen, "scrollArea")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2);
    const int middle = bar->maximum() / 2;
    enum Scroll { kTop, kBottom, kStays };
    struct Case {
        const char* from;
        int key;
        const char* to;
        Scroll scroll;
    };
    const Case cases[] = {
        {"btnSubtitle", Qt::Key_Down, "btnPrimary", kTop},    {"btnPrimary", Qt::Key_Down, "btnElevation", kBottom},
        {"btnElevation", Qt::Key_Down, "btnSubtitle", kStays}, {"btnSubtitle", Qt::Key_Up, "btnElevation", kBottom},
        {"btnElevation", Qt::Key_Up, "btnPrimary", kTop},     {"btnPrimary", Qt::Key_Up, "btnSubtitle", kStays},
        {"btnSecondary", Qt::Key_Down, "btnSubtitle", kStays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.key == Qt::Key_Down ? " down" : " up"));
        screen->SetFocusedWidget(Find<QWidget>(screen, c.from));
        bar->setValue(middle);
        Key(screen, c.key);
        ASSERT_NE(screen->FocusedWidget(), nullptr);
        EXPECT_EQ(screen->FocusedWidget()->objectName(), QLatin1String(c.to));
        EXPECT_EQ(bar->value(), c.scroll == kTop ? 0 : c.scroll == kBottom ? bar->maximum() : middle);
    }
    delete screen;
}

// Keypad: the detail page hides its pictures and options panes; on every page Left previews on
// the map and Right goes.
TEST_F(DetailPagesTest, KeypadLeftPreviewsRightGoes)
{
    UseKeypad(true);
    for (const std::string page : {"detail", "description", "dde", "location"}) {
        SCOPED_TRACE(page);
        TescaBaseScreen* screen = OpenPage(page);
        if (page == "detail") {
            EXPECT_FALSE(Shown(screen, "btnPictures"));
            EXPECT_FALSE(Shown(screen, "btnOptions"));
        }
        flow_->Clear();
        Key(screen, Qt::Key_Left);
        Key(screen, Qt::Key_Right);
        EXPECT_EQ(flow_->log, (std::vector<std::string>{"OnPreviewOnMapClicked", "OnGoClicked"}));
        delete screen;
    }
    UseKeypad(false);
    TescaBaseScreen* screen = OpenPage("detail");
    EXPECT_TRUE(Shown(screen, "btnPictures"));
    EXPECT_TRUE(Shown(screen, "btnOptions"));
    delete screen;
}

}  // namespace
}  // namespace poiscreentest

