// The query registries: their start-up order, the named look-up with the filter set before each
// query, the chart root without chart data, and the root joined with the root sources.
#include "QueryRegistries.h"

#include "CompositeLists.h"
#include "DecoratedLevel.h"
#include "ItemLists.h"
#include "PlaceSearchFakes.h"
#include "ProductConfig.h"
#include "UnionPlaceList.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ns_PlaceSearch;

namespace {

// A root level: a list factory, or a plain level when asked.
class RootLevel : public CListQuery {
public:
    explicit RootLevel(const QueryParams& params) : CListQuery(params) {}
    ~RootLevel() override { WaitForWorker(); }

    int IsObjectList() override { return 0; }
    int IsItemMapObject(int) override { return 0; }
    int GetCount() override { return 0; }
    int GetTotalCount() override { return 0; }
    void GetItemSources(QStringList& out, int) override { out.clear(); }
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    void GetCountText(QString& out) override { out = QStringLiteral("0"); }
    void GetInfoText(QString& out) override { out.clear(); }
    int DoSearch() override { return 1; }
    void AfterSearch() override {}
    void ClearResults(int) override {}
    IItemList_Ptr GetItemView(bool) override { return QSharedPointer<CObjectList>::create(); }
    IItemList_Ptr BuildItems(bool) override { return QSharedPointer<CObjectList>::create(); }
    QList<IQuery_Ptr> CreateChildQueries(int) override { return {}; }
    RegionNames_Ptr GetRegions() override { return {}; }
};

class FactoryRoot : public RootLevel, public IListFactory {
public:
    using RootLevel::RootLevel;
    CListQuery* GetOwner() override { return this; }
    CListQuery_Ptr CreateList() override { return {}; }
};

// A factory that makes what it is told and records the parameters it was given.
class ScriptedFactory : public ISearchTypeDescriptor {
public:
    ScriptedFactory(QString name, std::function<IQuery_Ptr(const SearchContext_Ptr&)> make)
        : name(std::move(name)), make(std::move(make))
    {
    }
    IQuery_Ptr CreateQuery(const SearchContext_Ptr& context) override
    {
        madeWithFilter << filter;
        return make ? make(context) : IQuery_Ptr();
    }
    QString GetTypeName() override { return name; }
    void SetParameter(const QString& key, const QString& value) override
    {
        if (key == QLatin1String(kFilterParameter))
            filter = value;
        parameters << key;
    }

    QString name;
    std::function<IQuery_Ptr(const SearchContext_Ptr&)> make;
    QString filter;
    QStringList madeWithFilter;
    QStringList parameters;
};

QStringList NamesOf(const SearchTypeRegistry& registry)
{
    QStringList names;
    for (const ISearchTypeDescriptor_Ptr& factory : registry)
        names << factory->GetTypeName();
    return names;
}

QString FilterOf(const IQuery_Ptr& query)
{
    QString text;
    if (query)
        query->GetFilterText(text);
    return text;
}

class QueryRegistriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        // No map-engine service: no chart data.
        SetMapEngineServiceLink(nullptr);
        context = SearchContext_Ptr::create(7.5, 43.25);
        context->resultLimit = 30;
    }

    SearchContext_Ptr context;
};

TEST_F(QueryRegistriesTest, StartUpFillsBothRegistriesOnceInTheirOrder)
{
    const QStringList rootNames = {"KmlMapObject_default", "Navionics_default"};
    const QStringList namedNames = {"KmlMapObject_objects", "Navionics_tides", "Navionics_currents",
                                    "Navionics_all_mapobjects"};
    SearchTypeRegistry roots;
    SearchTypeRegistry named;
    RegisterQueryFactories(roots, named);
    EXPECT_EQ(NamesOf(roots), rootNames);
    EXPECT_EQ(NamesOf(named), namedNames);
    RegisterQueryFactories(roots, named);
    EXPECT_EQ(roots.size(), 2);
    EXPECT_EQ(named.size(), 4);

    // The start-up call of the program fills the process-wide registries the same way.
    const SearchTypeRegistry savedRoots = RootSourceRegistry();
    const SearchTypeRegistry savedNamed = NamedQueryRegistry();
    RootSourceRegistry().clear();
    NamedQueryRegistry().clear();
    RegisterQueryFactories();
    EXPECT_EQ(NamesOf(RootSourceRegistry()), rootNames);
    EXPECT_EQ(NamesOf(NamedQueryRegistry()), namedNames);
    // Without chart data the named marine queries still answer, through the process registry.
    EXPECT_TRUE(CreateNavionicsTides(context, QString()));
    EXPECT_TRUE(CreateNavionicsCurrents(context, QString()));
    EXPECT_TRUE(CreateNavionicsAllObjects(context, QString()));
    EXPECT_FALSE(CreateNamedQuery(QStringLiteral("Navionics_default"), context, QString()));
    RootSourceRegistry() = savedRoots;
    NamedQueryRegistry() = savedNamed;
}

TEST_F(QueryRegistriesTest, ANameNoFactoryHasGivesNoQuery)
{
    SearchTypeRegistry roots;
    SearchTypeRegistry named;
    RegisterQueryFactories(roots, named);
    for (const char* name : {"", "navionics_tides", "Navionics_tides ", "KmlMapObject_default", "Nowhere"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CreateNamedQuery(named, QString::fromLatin1(name), context, QStringLiteral("x")));
    }
    EXPECT_FALSE(CreateNamedQuery(SearchTypeRegistry(), QStringLiteral("Navionics_tides"), context, QString()));
}

TEST_F(QueryRegistriesTest, TheFilterIsSetBeforeEachQueryAndNeverStale)
{
    auto first = QSharedPointer<ScriptedFactory>::create(QStringLiteral("Same"), nullptr);
    auto second = QSharedPointer<ScriptedFactory>::create(QStringLiteral("Same"), nullptr);
    SearchTypeRegistry registry = {first, second};
    for (const char* filter : {"Oak", "", "Bay"})
        CreateNamedQuery(registry, QStringLiteral("Same"), context, QString::fromLatin1(filter));
    // The first factory of the name makes each query, with that request's filter.
    EXPECT_EQ(first->madeWithFilter, (QStringList{"Oak", "", "Bay"}));
    EXPECT_EQ(first->parameters, (QStringList{"Filter", "Filter", "Filter"}));
    EXPECT_TRUE(second->madeWithFilter.isEmpty());

    // The registered KML object list takes the filter, and a later empty one clears it.
    SearchTypeRegistry roots;
    SearchTypeRegistry named;
    RegisterQueryFactories(roots, named);
    const QString name = QStringLiteral("KmlMapObject_objects");
    EXPECT_EQ(FilterOf(CreateNamedQuery(named, name, context, QStringLiteral("Oak"))), QStringLiteral("Oak"));
    EXPECT_EQ(FilterOf(CreateNamedQuery(named, name, context, QString())), QString());
}

TEST_F(QueryRegistriesTest, WithoutKmlMapsOrChartDataTheRootJoinsTheCategoryRootAndAnEmptyUnion)
{
    SearchTypeRegistry roots;
    SearchTypeRegistry named;
    RegisterQueryFactories(roots, named);
    // The KML root makes no query while no KML map is loaded.
    roots[0] = ISearchTypeDescriptor_Ptr(new ScriptedFactory(QStringLiteral("KmlMapObject_default"), nullptr));
    const auto category = QSharedPointer<FactoryRoot>::create(CreateQueryParams(context));
    CListQuery_Ptr root = category;

    AddExtraSources(root, roots);
    auto* joined = dynamic_cast<CJoinedList*>(root.data());
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(joined->ChildCount(), 2);
    EXPECT_EQ(joined->Children()[0], CListQuery_Ptr(category));
    auto* chartRoot = dynamic_cast<CUnionPlaceList*>(joined->Children()[1].data());
    ASSERT_NE(chartRoot, nullptr);
    EXPECT_EQ(chartRoot->ChildCount(), 0);
    // Its empty name leaves the default title.
    QString title;
    chartRoot->GetTitle(title);
    QString defaultTitle;
    category->GetTitle(defaultTitle);
    EXPECT_EQ(title, defaultTitle);
    EXPECT_EQ(chartRoot->Context(), context);
}

TEST_F(QueryRegistriesTest, TheRootTakesTheRootSourcesAsItsShapeAllows)
{
    auto plainQuery = [this](const SearchContext_Ptr&) {
        return IQuery_Ptr(new RootLevel(CreateQueryParams(context)));
    };
    const SearchTypeRegistry twoSources = {
        ISearchTypeDescriptor_Ptr(new ScriptedFactory(QStringLiteral("none"), nullptr)),
        ISearchTypeDescriptor_Ptr(new ScriptedFactory(QStringLiteral("one"), plainQuery)),
        ISearchTypeDescriptor_Ptr(new ScriptedFactory(QStringLiteral("two"), plainQuery)),
    };
    const SearchTypeRegistry noQuery = {ISearchTypeDescriptor_Ptr(new ScriptedFactory(QStringLiteral("none"), nullptr))};

    // No root: nothing.
    CListQuery_Ptr none;
    AddExtraSources(none, twoSources);
    EXPECT_FALSE(none);

    // A level that is no list factory stays alone.
    const CListQuery_Ptr plain(new RootLevel(CreateQueryParams(context)));
    CListQuery_Ptr root = plain;
    AddExtraSources(root, twoSources);
    EXPECT_EQ(root, plain);

    // A list factory that no source joins stays the root.
    const CListQuery_Ptr factory(new FactoryRoot(CreateQueryParams(context)));
    root = factory;
    AddExtraSources(root, noQuery);
    EXPECT_EQ(root, factory);

    // A decorated list factory: the joined list holds the level it wraps, then the two queries.
    const CListQuery_Ptr decorated(new CDecoratedLevel(factory));
    root = decorated;
    AddExtraSources(root, twoSources);
    auto* joined = dynamic_cast<CJoinedList*>(root.data());
    ASSERT_NE(joined, nullptr);
    ASSERT_EQ(joined->ChildCount(), 3);
    EXPECT_EQ(joined->Children()[0], factory);

    // A composite root takes the queries as children itself and stays the root.
    const auto composite = QSharedPointer<CJoinedList>::create(CreateQueryParams(context), QStringLiteral("Root"));
    AddChild(*composite, factory);
    root = composite;
    AddExtraSources(root, twoSources);
    EXPECT_EQ(root, CListQuery_Ptr(composite));
    EXPECT_EQ(composite->ChildCount(), 3);
}

}  // namespace
