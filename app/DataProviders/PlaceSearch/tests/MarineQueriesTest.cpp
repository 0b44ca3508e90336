// Marine chart objects as list items with their description, and the marine group and object
// queries over a scripted marine source.
#include "MarineQueries.h"

#include "CompositeLists.h"
#include "MarineFakes.h"
#include "PlaceSearchFakes.h"
#include "ProductConfig.h"
#include "QueryTestSupport.h"
#include "ResultGroups.h"
#include "SearchLocation.h"
#include "UnionPlaceList.h"

#include <QTextDocument>

#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace ns_PlaceSearch;
using placesearchtest::FakeAttributes;
using placesearchtest::FakeDetails;
using placesearchtest::FakeMarineObject;
using placesearchtest::FakeMarineSource;
using placesearchtest::FakePortInfo;
using placesearchtest::Marine;
using placesearchtest::RadiusFront;
using placesearchtest::Recorder;

namespace {

const QString kHeader = QStringLiteral("<b>Name:</b> Port A<br><b>Category:</b> Marina<br>");

QString Describe(const QSharedPointer<FakeMarineObject>& object)
{
    CMarineObjectItem item(object);
    QString text;
    item.GetDescription(text);
    return text;
}

QSharedPointer<FakeMarineObject> PortA(QSharedPointer<FakePortInfo> port, QSharedPointer<FakeAttributes> attributes)
{
    auto object = QSharedPointer<FakeMarineObject>::create(QStringLiteral("Port A"), 0.0, 0.0);
    if (port || attributes) {
        object->details = QSharedPointer<FakeDetails>::create();
        object->details->port = port;
        object->details->attributes = attributes;
    }
    return object;
}

TEST(MarineDescriptionTest, SectionsComeInTheirFixedOrder)
{
    auto port = QSharedPointer<FakePortInfo>::create();
    port->mainPort = QStringLiteral("Harbour");
    port->subports = {QStringLiteral("North"), QStringLiteral("South")};
    port->services = {{QStringLiteral("Fuel"), {QStringLiteral("Diesel"), QStringLiteral("Petrol")}},
                      {QStringLiteral("Water"), {}}};
    port->dockage = {{QStringLiteral("telnum"), QStringLiteral("555 12")}, {QStringLiteral("xyzabc"), QStringLiteral("7")}};
    auto attributes = QSharedPointer<FakeAttributes>::create();
    attributes->freeText = QStringLiteral("Open all year");
    attributes->named.insert(QStringLiteral("Information"), QStringLiteral("Call ahead"));

    const QStringList lines = {
        QString(), "<b>Main port:</b> Harbour",
        QString(), "<b>Subports:</b>", "North", "South",
        QString(), "<b>Services:</b>", "Fuel", "&nbsp;&nbsp;&nbsp;&nbsp;Diesel", "&nbsp;&nbsp;&nbsp;&nbsp;Petrol", "Water",
        // A code in the table shows its label, one outside it the code itself.
        QString(), "<b>Dockage info:</b>", "<b>Phone:</b> 555 12", "<b>xyzabc:</b> 7",
        "<br>Open all year", "<br><b>Information:&nbsp;</b>Call ahead",
    };
    EXPECT_EQ(Describe(PortA(port, attributes)), kHeader + lines.join("<br>"));
}

TEST(MarineDescriptionTest, MissingPartsOnlyDropTheirSections)
{
    struct Case {
        const char* name;
        std::function<void(FakePortInfo&)> port;   // null: no port information
        std::function<void(FakeAttributes&)> attributes;
        QString expectedTail;
    };
    const QList<Case> cases = {
        {"no details at all", nullptr, nullptr, ""},
        {"port information with nothing in it", [](FakePortInfo&) {}, nullptr, ""},
        {"attributes with neither text", nullptr, [](FakeAttributes&) {}, ""},
        {"only the main port", [](FakePortInfo& p) { p.mainPort = "Harbour"; }, nullptr, "<br><b>Main port:</b> Harbour"},
        {"only a free text", nullptr, [](FakeAttributes& a) { a.freeText = "Buoyed"; }, "<br>Buoyed"},
        {"an empty free text still counts", nullptr, [](FakeAttributes& a) { a.freeText = ""; }, "<br>"},
        {"only the information", nullptr, [](FakeAttributes& a) { a.named.insert("Information", "VHF 9"); },
         "<br><b>Information:&nbsp;</b>VHF 9"},
        {"another named attribute is not shown", nullptr, [](FakeAttributes& a) { a.named.insert("information", "x"); },
         ""},
        {"one dockage entry", [](FakePortInfo& p) { p.dockage = {{"e_mail", "a@b"}}; }, nullptr,
         "<br><b>Dockage info:</b><br><b>E-mail:</b> a@b"},
    };
    for (const Case& c : cases) {
        QSharedPointer<FakePortInfo> port;
        if (c.port) {
            port = QSharedPointer<FakePortInfo>::create();
            c.port(*port);
        }
        QSharedPointer<FakeAttributes> attributes;
        if (c.attributes) {
            attributes = QSharedPointer<FakeAttributes>::create();
            c.attributes(*attributes);
        }
        EXPECT_EQ(Describe(PortA(port, attributes)), kHeader + c.expectedTail) << c.name;
    }
}

// Chart texts are data: markup in them is shown as written, never taken as tags or images.
TEST(MarineDescriptionTest, ChartTextsReadAsWrittenInRichText)
{
    auto object = QSharedPointer<FakeMarineObject>::create(QStringLiteral("A<B & C"), 0.0, 0.0, QStringLiteral("R&D %3"));
    object->details = QSharedPointer<FakeDetails>::create();
    object->details->port = QSharedPointer<FakePortInfo>::create();
    object->details->port->mainPort = QStringLiteral("<img src=\"file:///etc/hosts\">");
    object->details->port->subports = {QStringLiteral("</b><u>x</u>")};
    object->details->port->services = {{QStringLiteral("Fuel & Oil"), {QStringLiteral("<br>")}}};
    object->details->port->dockage = {{QStringLiteral("<i>"), QStringLiteral("\"quoted\" & <b>")},
                                      {QStringLiteral("telnum"), QStringLiteral("1 < 2")}};
    object->details->attributes = QSharedPointer<FakeAttributes>::create();
    object->details->attributes->freeText = QStringLiteral("50%2 &amp; more");
    object->details->attributes->named.insert(QStringLiteral("Information"), QStringLiteral("<script>x</script>"));

    QTextDocument document;
    document.setHtml(Describe(object));
    const QString plain = document.toPlainText();
    const QStringList lines = plain.split(QLatin1Char('\n'));
    for (const QString& expected : {QStringLiteral("Name: A<B & C"), QStringLiteral("Category: R&D %3"),
                                    QStringLiteral("Main port: <img src=\"file:///etc/hosts\">"),
                                    QStringLiteral("</b><u>x</u>"), QStringLiteral("Fuel & Oil"),
                                    QStringLiteral("    <br>"), QStringLiteral("<i>: \"quoted\" & <b>"),
                                    QStringLiteral("Phone: 1 < 2"), QStringLiteral("50%2 &amp; more"),
                                    QStringLiteral("Information: <script>x</script>")})
        EXPECT_TRUE(lines.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(plain);
    EXPECT_FALSE(plain.contains(QChar::ObjectReplacementCharacter)) << "an image was made from chart data";
    // Only the description's own markup formats: the chart's <u> underlines nothing.
    EXPECT_FALSE(document.toHtml().contains(QStringLiteral("text-decoration: underline")));
}

TEST(MarineDescriptionTest, EveryAttributeCodeHasItsLabelAndNoOtherCodeHasOne)
{
    const QList<std::pair<QString, QString>> rows = {
        {"objnam", "Name"},          {"inform", "Information"},     {"persta", "Starting period"},
        {"perend", "Ending period"}, {"nation", "Country"},         {"imgfil", "Image File"},
        {"catser", "Service"},       {"catsub", "Sub service"},     {"refnam", "Ref Name"},
        {"strnam", "Street"},        {"zipcde", "Zip"},             {"citynm", "City"},
        {"county", "County"},        {"stanam", "State"},           {"telnum", "Phone"},
        {"faxnum", "Fax"},           {"celnum", "Cell"},            {"frenum", "Tool free"},
        {"e_mail", "E-mail"},        {"websit", "Web-site"},        {"open_1", "Open period 1"},
        {"close1", "Close period 1"}, {"open_2", "Open period 2"},  {"close2", "Close period 2"},
        {"brands", "Brands"},        {"prclst", "Price list"},      {"cloday", "Closing day"},
    };
    for (const auto& [code, label] : rows)
        EXPECT_EQ(MarineAttributeLabel(code), label) << qPrintable(code);
    for (const QString code : {"TELNUM", "telnu", "telnum ", "", "Name"})
        EXPECT_TRUE(MarineAttributeLabel(code).isEmpty()) << qPrintable(code);
}

class MarineItemTest : public ::testing::Test {
protected:
    void SetUp() override { ProductConfig::ResetForTest(); }
    void TearDown() override { ClearFixedSearchLocation(); }
};

TEST_F(MarineItemTest, BothFormsAnswerFromTheirObject)
{
    auto object = QSharedPointer<FakeMarineObject>::create(QStringLiteral("Port A"), 45.5, 13.25);
    const ISearchableMapObject_Ptr picked = CreatePickedMarineObjectItem(object);
    ASSERT_TRUE(picked);
    EXPECT_NE(GetSharedPositionProvider(), nullptr) << "the picked form holds the provider";
    CMarineObjectItem plain(object);

    for (ISearchableMapObject* item : {static_cast<ISearchableMapObject*>(&plain), picked.data()}) {
        EXPECT_EQ(item->GetType(), 9);
        EXPECT_EQ(item->IsMapObject(), 1);
        EXPECT_EQ(item->AsMapObject(), item);
        QString name;
        EXPECT_EQ(item->GetName(name), QStringLiteral("Port A"));
        QPixmap icon;
        EXPECT_EQ(item->GetIcon(icon, 38, 38).toImage().pixelColor(0, 0), QColor(Qt::blue));
        EXPECT_EQ(item->GetLatitude(), 45.5);
        EXPECT_EQ(item->GetLongitude(), 13.25);
        IMarineChartObject_Ptr back;
        item->GetMarineObject(back);
        EXPECT_EQ(back, object);
        QString value = QStringLiteral("stale");
        item->GetAttributeValue(value, QStringLiteral("objnam"));
        EXPECT_TRUE(value.isEmpty());
        ASSERT_NE(item->GetCategories(), nullptr);
        ObjectIconRef ref;
        ref.id = 7;
        item->GetCategories()->GetIconRef(ref);
        EXPECT_EQ(ref.id, -1);
        QList<uint32_t> codes{1};
        item->GetCategories()->GetCategoryCodes(codes);
        EXPECT_TRUE(codes.isEmpty());
    }
    EXPECT_FALSE(CreatePickedMarineObjectItem({}));

    // The address data: the name and position with the plain map object's icon kind.
    QStringList made;
    SetPOIAddressDataMaker([&made](const QString& name, const GeoPosition3D& position, int kind, int type, int specific) {
        made << QStringLiteral("%1 %2/%3 %4 %5 %6")
                    .arg(name)
                    .arg(position.latitude)
                    .arg(position.longitude)
                    .arg(kind)
                    .arg(type)
                    .arg(specific);
        return IPOIAddressData_Ptr();
    });
    IPOIAddressData_Ptr address;
    plain.GetAddressData(address);
    SetPOIAddressDataMaker({});
    EXPECT_EQ(made, QStringList{"Port A 45.5/13.25 5 0 0"});
}

TEST_F(MarineItemTest, ThePickedFormReleasesTheProviderAndTheItemKeepsItsObject)
{
    QWeakPointer<IMarineChartObject> watched;
    ISearchableMapObject_Ptr item;
    {
        const IMarineChartObject_Ptr object = Marine(QStringLiteral("Buoy"), 1.0, 2.0);
        watched = object;
        item = CreatePickedMarineObjectItem(object);
    }
    EXPECT_FALSE(watched.isNull()) << "the item keeps its object alive";
    item.reset();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(GetSharedPositionProvider(), nullptr);
}

TEST_F(MarineItemTest, TheDistanceIsComputedOnceFromTheSearchLocation)
{
    SetFixedSearchLocation(0.0, 0.0);
    CMarineObjectItem item(Marine(QStringLiteral("Tide"), 0.01, 0.0));
    // 0.01 degree of latitude on the flat approximation: 0.01 * 111120 m.
    EXPECT_NEAR(item.GetDistance(), 1.1112, 1e-6);
    SetFixedSearchLocation(0.0, 0.005);
    EXPECT_NEAR(item.GetDistance(), 1.1112, 1e-6) << "a moved location does not refresh it";
    CMarineObjectItem fresh(Marine(QStringLiteral("Tide"), 0.01, 0.0));
    EXPECT_NEAR(fresh.GetDistance(), 0.5556, 1e-6);
}

class MarineQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        context = SearchContext_Ptr::create(7.5, 43.25);
        source = QSharedPointer<FakeMarineSource>::create();
    }
    void TearDown() override { ClearFixedSearchLocation(); }

    QueryParams Params() const { return CreateQueryParams(context); }
    QSharedPointer<CMarineObjectQuery> ObjectQuery(const QString& group = QString())
    {
        return QSharedPointer<CMarineObjectQuery>::create(Params(), source, group, group);
    }
    static QStringList Names(const IItemList_Ptr& list)
    {
        QStringList names;
        for (int i = 0; list && i < list->GetCount(); ++i) {
            ISearchableObject_Ptr item;
            list->GetItem(item, i);
            QString name;
            names << (item ? item->GetName(name) : QStringLiteral("(null)"));
        }
        return names;
    }

    SearchContext_Ptr context;
    QSharedPointer<FakeMarineSource> source;
    RadiusFront front;
};

TEST_F(MarineQueryTest, TheGroupQueryListsTheGroupsAndOpensTheChosenOne)
{
    source->groups = {QStringLiteral("Tides"), QStringLiteral("Currents"), QStringLiteral("Marinas")};
    CMarineGroupQuery groups(Params(), source, QString());
    QString title;
    groups.GetTitle(title);
    EXPECT_EQ(title, QStringLiteral("Points of interest"));
    EXPECT_EQ(groups.GetCount(), 0) << "before the first search";
    EXPECT_EQ(groups.IsObjectList(), 0);
    EXPECT_EQ(groups.GetPreferredRunMode(), 1);

    EXPECT_EQ(groups.Run(1, 0), 1);
    IItemList_Ptr items;
    groups.GetItems(items, true);
    EXPECT_EQ(Names(items), source->groups);
    EXPECT_EQ(groups.GetTotalCount(), 3);
    QString count;
    groups.GetCountText(count);
    EXPECT_EQ(count, QStringLiteral("3"));

    ISearchableObject_Ptr entry;
    items->GetItem(entry, 1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetType(), 8);
    EXPECT_EQ(entry->IsMapObject(), 0);
    EXPECT_EQ(entry->AsMapObject(), nullptr);
    QPixmap icon;
    entry->GetIcon(icon, 20, 20);
    EXPECT_EQ(source->iconsAsked, QStringList{"Currents"});

    const QList<IQuery_Ptr> opened = groups.CreateChildQueries(1);
    ASSERT_EQ(opened.size(), 1);
    auto* currents = dynamic_cast<CMarineObjectQuery*>(opened.first().data());
    ASSERT_NE(currents, nullptr);
    currents->GetTitle(title);
    EXPECT_EQ(title, QStringLiteral("Currents"));
    EXPECT_EQ(currents->RootTitle(), QStringLiteral("Currents"));
    EXPECT_EQ(currents->Source(), groups.Source());
    front.radii = {2.0f};
    EXPECT_EQ(currents->Run(1, 0), 1);
    ASSERT_EQ(source->Calls().size(), 1);
    EXPECT_EQ(source->Calls().first().group, QStringLiteral("Currents")) << "only that group is searched";

    for (int index : {3, -1, 100})
        EXPECT_TRUE(groups.CreateChildQueries(index).isEmpty()) << index;
}

TEST_F(MarineQueryTest, WithoutASourceNothingIsListedAndTheGroupIsTheFallback)
{
    CMarineGroupQuery groups(Params(), {}, QStringLiteral("Charts"));
    EXPECT_EQ(groups.Run(1, 0), 0);
    IItemList_Ptr items;
    groups.GetItems(items, true);
    EXPECT_EQ(items ? items->GetCount() : 0, 0);
    EXPECT_TRUE(groups.CreateChildQueries(0).isEmpty());
    const IQuery_Ptr fallback = CreateGroupQuery(groups);
    ASSERT_TRUE(fallback) << "never null";
    auto* list = dynamic_cast<CQueryGroupList*>(fallback.data());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ChildCount(), 0);
    QString title;
    list->GetTitle(title);
    EXPECT_TRUE(title.isEmpty());

    CMarineObjectQuery objects(Params(), {}, QString(), QString());
    EXPECT_EQ(objects.Run(1, 0), 0);
    EXPECT_EQ(objects.BuildItems(true), nullptr);
    EXPECT_TRUE(front.asked.isEmpty());
}

TEST_F(MarineQueryTest, TheGroupOfAGroupQuerySearchesEveryGroupOfTheSource)
{
    CMarineGroupQuery groups(Params(), source, QString());
    const IQuery_Ptr all = CreateGroupQuery(groups);
    auto* objects = dynamic_cast<CMarineObjectQuery*>(all.data());
    ASSERT_NE(objects, nullptr);
    QString title;
    objects->GetTitle(title);
    EXPECT_EQ(title, QStringLiteral("Navionics objects"));
    EXPECT_TRUE(objects->GroupName().isEmpty());
    EXPECT_EQ(objects->Source(), groups.Source());
}

TEST_F(MarineQueryTest, CountsBeforeTheFirstSearchAndTheirTexts)
{
    source->groups = {"a", "b", "c", "d", "e"};
    CMarineGroupQuery groups(Params(), source, QString());
    const auto objects = ObjectQuery();
    EXPECT_EQ(groups.GetCount(), 0);
    EXPECT_EQ(objects->GetCount(), 0);
    groups.Run(1, 0);
    IItemList_Ptr items;
    groups.GetItems(items, true);
    QString text;
    groups.GetCountText(text);
    EXPECT_EQ(text, QStringLiteral("5"));
    source->batches = {{Marine("x", 0.0, 0.0)}};
    objects->Run(1, 0);
    objects->GetItems(items, true);
    EXPECT_EQ(objects->GetCount(), 1);
    text = QStringLiteral("stale");
    objects->GetCountText(text);
    EXPECT_TRUE(text.isEmpty());
}

// The radii grow until the source says it is complete or failed, the limit is reached, or the
// list of radii ends; each radius searched without such an end is announced.
TEST_F(MarineQueryTest, TheSearchGrowsItsRadiusUntilItEnds)
{
    struct Case {
        const char* name;
        QList<int> codes;
        QList<int> batchSizes;
        int limit;
        int expectedResult;
        QList<int> expectedRadiiMetres;
        QStringList expectedSignals;
    };
    const QList<Case> cases = {
        {"every radius searched", {0, 1, 0}, {1, 1, 1}, 50, 1, {1000, 5000, 25000},
         {"changed 1", "changed 5", "changed 25", "done"}},
        {"complete (2) at the second radius", {0, 2}, {1, 1}, 50, 1, {1000, 5000}, {"changed 1", "done"}},
        {"complete (3) at the first radius", {3}, {1}, 50, 1, {1000}, {"done"}},
        {"failure (4) at the first radius", {4}, {1}, 50, 0, {1000}, {}},
        {"failure (4) at the third radius", {0, 0, 4}, {1, 1, 1}, 50, 0, {1000, 5000, 25000},
         {"changed 1", "changed 5"}},
        {"the limit reached at the second radius", {0, 0, 0}, {2, 2, 2}, 3, 1, {1000, 5000},
         {"changed 1", "changed 5", "done"}},
    };
    for (const Case& c : cases) {
        source = QSharedPointer<FakeMarineSource>::create();
        source->codes = c.codes;
        for (int size : c.batchSizes) {
            QList<IMarineChartObject_Ptr> batch;
            for (int i = 0; i < size; ++i)
                batch << Marine(QStringLiteral("m"), 43.0, 7.0);
            source->batches << batch;
        }
        context->resultLimit = c.limit;
        front.asked.clear();
        const auto query = ObjectQuery(QStringLiteral("Marinas"));
        Recorder recorder;
        query->ConnectListChanged(&recorder, SLOT(OnChanged(double)), Qt::DirectConnection);
        query->ConnectQueryDone(&recorder, SLOT(OnDone()), Qt::DirectConnection);

        EXPECT_EQ(query->Run(1, 0), c.expectedResult) << c.name;
        QList<int> radii;
        for (const auto& call : source->Calls()) {
            radii << call.radiusMetres;
            EXPECT_EQ(call.group, QStringLiteral("Marinas")) << c.name;
            EXPECT_EQ(call.centreLongitude, 7.5) << c.name;
            EXPECT_EQ(call.centreLatitude, 43.25) << c.name;
        }
        EXPECT_EQ(radii, c.expectedRadiiMetres) << c.name;
        EXPECT_EQ(recorder.seen, c.expectedSignals) << c.name;
        // Method 2 searches by distance.
        EXPECT_EQ(front.asked, QStringList{"radius 0 method 1"}) << c.name;
        EXPECT_EQ(query->GetSearchMethod(), 2) << c.name;
    }
}

TEST_F(MarineQueryTest, RadiiOutsideTheIntegerRangeAreBounded)
{
    front.radii = {0.0015f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 1e12f};
    const auto query = ObjectQuery();
    EXPECT_EQ(query->Run(1, 0), 1);
    QList<int> radii;
    for (const auto& call : source->Calls())
        radii << call.radiusMetres;
    EXPECT_EQ(radii, (QList<int>{1, 0, 0, INT_MAX}));
}

TEST_F(MarineQueryTest, AnAbortReachesTheSourceWhileItSearches)
{
    placesearchtest::WorkerDouble worker;
    SetQueryWorker(&worker);
    source->holdSearches = true;
    {
        const auto query = ObjectQuery();
        // What the query's flag was as the source heard the abort: its search may return at once.
        int flagAtSourceAbort = -1;
        source->whenAborted = [&] { flagAtSourceAbort = query->IsAbortRequested(); };
        EXPECT_EQ(query->GetPreferredRunMode(), 2);
        query->Run(0, 0);
        source->WaitUntilSearching();
        query->RequestAbort();
        EXPECT_EQ(query->IsAbortRequested(), 1);
        worker.WaitUntilIdle();
        EXPECT_TRUE(source->abortedWhileSearching);
        EXPECT_EQ(flagAtSourceAbort, 1) << "the flag is up before the source lets its search go";
        EXPECT_EQ(source->Calls().size(), 1) << "the loop stops after the aborted radius";
        source->whenAborted = nullptr;
    }
    SetQueryWorker(nullptr);
}

TEST_F(MarineQueryTest, SortModesRebuildTheItemsAndRememberTheFarthest)
{
    SetFixedSearchLocation(0.0, 0.0);
    source->batches = {{Marine("Cove", 0.03, 0.0), Marine("Anchorage", 0.01, 0.0), Marine("Bay", 0.02, 0.0)}};
    const auto query = ObjectQuery();
    Recorder recorder;
    query->ConnectListChanged(&recorder, SLOT(OnChanged(double)), Qt::DirectConnection);
    query->Run(1, 0);
    recorder.seen.clear();
    IItemList_Ptr items;
    query->GetItems(items, true);
    EXPECT_EQ(Names(items), (QStringList{"Cove", "Anchorage", "Bay"})) << "mode 2: the source's order";
    const IItemList_Ptr kept = query->BuildItems(false);
    EXPECT_EQ(query->BuildItems(false), kept) << "not stale: the stored list";

    query->SetSortMode(0);
    EXPECT_EQ(recorder.seen, QStringList{"changed 0"});
    EXPECT_TRUE(query->IsListDirty());
    query->GetItems(items, true);
    EXPECT_EQ(Names(items), (QStringList{"Anchorage", "Bay", "Cove"}));
    ISearchableObject_Ptr last;
    items->GetItem(last, 2);
    EXPECT_EQ(query->ListChangedValue(), last->AsMapObject()->GetDistance());
    EXPECT_NEAR(query->ListChangedValue(), 3.3336, 1e-6);

    query->SetSortMode(0);
    EXPECT_EQ(recorder.seen.size(), 1) << "the same mode announces nothing";

    query->SetSortMode(1);
    ASSERT_EQ(recorder.seen.size(), 2);
    EXPECT_TRUE(recorder.seen.last().startsWith("changed 3.33")) << qPrintable(recorder.seen.last());
    query->GetItems(items, true);
    EXPECT_EQ(Names(items), (QStringList{"Anchorage", "Bay", "Cove"}));
    EXPECT_EQ(query->ListChangedValue(), 0.0);
}

// A filter text (a search by name) keeps the objects whose names begin with it, folded as the
// places' names are; without one every object found is listed.
TEST_F(MarineQueryTest, AFilterTextKeepsTheObjectsWhoseNamesBeginWithIt)
{
    struct Case {
        const char* filter;
        QStringList listed;
    };
    for (const Case& c : {Case{"", {"Marina Gauge", "Harbour Mouth", "marina channel", "Mär Point"}},
                          Case{"mar", {"Marina Gauge", "marina channel", "Mär Point"}},
                          Case{"MARINA", {"Marina Gauge", "marina channel"}},
                          Case{"har", {"Harbour Mouth"}}, Case{"riv", {}}, Case{"Gauge", {}}}) {
        SCOPED_TRACE(c.filter);
        // The same objects for the pass by name and for the pass by distance after it.
        const QList<IMarineChartObject_Ptr> found{Marine("Marina Gauge", 0.01, 0.0), Marine("Harbour Mouth", 0.02, 0.0),
                                                  Marine("marina channel", 0.03, 0.0), Marine("Mär Point", 0.04, 0.0)};
        source = QSharedPointer<FakeMarineSource>::create();
        source->batches = {found, found};
        front.radii = {2.0f};
        const auto query = ObjectQuery();
        query->SetFilterText(QString::fromUtf8(c.filter));
        ASSERT_EQ(query->Run(1, 0), 1);
        IItemList_Ptr items;
        query->GetItems(items, true);
        EXPECT_EQ(Names(items), c.listed);
        EXPECT_EQ(query->GetCount(), c.listed.size());
    }
}

// The list a search by name looks through below a root that joins the chart's station groups
// holds the stations of every group, so that the name finds the stations of that name and not
// the groups whatever was typed; the list of all places (nearby, nearest) keeps the groups. A
// group list whose group is no list of objects stays as it is.
TEST_F(MarineQueryTest, AllPlacesBelowStationGroupsAreTheirStationsFoundByName)
{
    SetFixedSearchLocation(0.0, 0.0);
    source->groups = {QStringLiteral("Tide Stations"), QStringLiteral("Current Stations")};
    const QList<IMarineChartObject_Ptr> found{Marine("Marina Gauge", 0.01, 0.0), Marine("Harbour Mouth", 0.02, 0.0)};
    source->batches = {found, found};
    const auto stations = QSharedPointer<CMarineGroupQuery>::create(Params(), source, QString());
    const auto noCharts = QSharedPointer<CMarineGroupQuery>::create(Params(), MarineObjectSource_Ptr(), QString());
    auto root = CJoinedList_Ptr::create(Params(), QString());
    AddChild(*root, stations);
    AddChild(*root, noCharts);

    const CListQuery_Ptr plain = root->CreateList();
    auto* groups = dynamic_cast<CUnionPlaceList*>(plain.data());
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->Children().size(), 2u);
    EXPECT_EQ(groups->Children()[0], stations) << "the list of all places keeps its groups";

    const CListQuery_Ptr all = root->CreateListForName();
    auto* places = dynamic_cast<CUnionPlaceList*>(all.data());
    ASSERT_NE(places, nullptr);
    ASSERT_EQ(places->Children().size(), 2u);
    auto* objects = dynamic_cast<CMarineObjectQuery*>(places->Children()[0].data());
    ASSERT_NE(objects, nullptr) << "the stations, not their groups";
    EXPECT_TRUE(objects->GroupName().isEmpty()) << "every group";
    EXPECT_EQ(places->Children()[1], noCharts);

    all->SetFilterText(QStringLiteral("mar"));
    front.radii = {2.0f};
    ASSERT_EQ(objects->Run(1, 0), 1);
    IItemList_Ptr items;
    objects->GetItems(items, true);
    EXPECT_EQ(Names(items), QStringList{"Marina Gauge"});
}

TEST(MarineSortTest, ADistanceThatIsNotANumberSortsLast)
{
    QList<ISearchableMapObject_Ptr> items;
    for (const double distance : {3.0, std::nan(""), 1.0, 2.0}) {
        auto* item = new placesearchtest::CountingMapObject(QString::number(distance), 0.0, 0.0);
        item->fixedDistance = distance;
        items << ISearchableMapObject_Ptr(item);
    }
    double farthest = 0.0;
    SortMarineItems(items, 0, farthest);
    QStringList names;
    for (const auto& item : items) {
        QString name;
        names << item->GetName(name);
    }
    EXPECT_EQ(names, (QStringList{"1", "2", "3", "nan"}));
    EXPECT_TRUE(std::isnan(farthest));

    farthest = 7.0;
    SortMarineItems(items, 2, farthest);
    EXPECT_EQ(farthest, 7.0) << "another mode keeps the order and the value";
}

TEST_F(MarineQueryTest, AMapObjectIsTheItemAtThePositionAndBecomesCurrent)
{
    SetFixedSearchLocation(0.0, 0.0);
    source->batches = {{Marine("Far", 0.03, 0.0), Marine("Near", 0.01, 0.0)}};
    const auto query = ObjectQuery();
    query->SetSortMode(0);
    query->Run(1, 0);
    IItemList_Ptr items;
    query->GetItems(items, true);
    ISearchableMapObject_Ptr object;
    query->GetMapObject(object, 1);
    ASSERT_TRUE(object);
    QString name;
    EXPECT_EQ(object->GetName(name), QStringLiteral("Far"));
    EXPECT_EQ(query->GetCurrentIndex(), 1);
    IMarineChartObject_Ptr marine;
    object->GetMarineObject(marine);
    EXPECT_TRUE(marine);
    for (int index : {2, -1}) {
        query->GetMapObject(object, index);
        EXPECT_FALSE(object) << index;
    }
}

TEST_F(MarineQueryTest, ResultsStayInTheSourceUntilClearedOrTheQueryGoes)
{
    source->batches = {{Marine("a", 1.0, 1.0), Marine("b", 1.0, 1.0)}};
    auto query = ObjectQuery();
    query->Run(1, 0);
    const int clearsAfterRun = source->clears;
    EXPECT_EQ(clearsAfterRun, 1) << "the run starts from cleared results";
    IItemList_Ptr items;
    query->GetItems(items, true);
    EXPECT_EQ(items->GetCount(), 2);
    EXPECT_EQ(query->GetTotalCount(), 2);
    EXPECT_EQ(query->GetSearchMethodInterface()->IsLimitReached(), 0);
    context->resultLimit = 2;
    EXPECT_EQ(query->GetSearchMethodInterface()->IsLimitReached(), 1);

    query->Reset();
    EXPECT_EQ(source->clears, clearsAfterRun + 1);
    EXPECT_EQ(query->GetCount(), 0);
    EXPECT_EQ(items->GetCount(), 2) << "a held view keeps its snapshot";
    query.reset();
    EXPECT_EQ(source->clears, clearsAfterRun + 2) << "the query ends the source's search when it goes";
}

}  // namespace
