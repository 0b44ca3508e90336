// The search-type descriptors: their registration, their queries with and without a marine
// source, and the filter parameter that stays with the one descriptor object.
#include "SearchTypeDescriptors.h"

#include "CustomCategoryQuery.h"
#include "CustomMapObjectsQuery.h"
#include "MarineFakes.h"
#include "ProductConfig.h"
#include "SearchLocation.h"

#include <gtest/gtest.h>

using namespace ns_PlaceSearch;
using placesearchtest::FakeMapEngineService;

namespace {

class SearchTypeDescriptorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        context = SearchContext_Ptr::create(7.5, 43.25);
        context->resultLimit = 30;
        RegisterSearchTypeDescriptors(roots, named);
    }

    ISearchTypeDescriptor_Ptr Named(const char* name) const { return FindDescriptor(named, QString::fromLatin1(name)); }
    ISearchTypeDescriptor_Ptr Root(const char* name) const { return FindDescriptor(roots, QString::fromLatin1(name)); }
    static QString Filter(const IQuery_Ptr& query)
    {
        QString text;
        query->GetFilterText(text);
        return text;
    }
    static QString Title(const IQuery_Ptr& query)
    {
        QString text;
        query->GetTitle(text);
        return text;
    }
    static bool IsFallback(const IQuery_Ptr& query)
    {
        auto* list = dynamic_cast<CQueryGroupList*>(query.data());
        return list != nullptr && list->ChildCount() == 0 && Title(query).isEmpty();
    }

    SearchContext_Ptr context;
    SearchTypeRegistry roots;
    SearchTypeRegistry named;
};

TEST_F(SearchTypeDescriptorsTest, TheSixAreRegisteredInOrderEachInItsRegistry)
{
    auto names = [](const SearchTypeRegistry& registry) {
        QStringList out;
        for (const auto& descriptor : registry)
            out << descriptor->GetTypeName();
        return out;
    };
    EXPECT_EQ(names(roots), (QStringList{"KmlMapObject_default", "Navionics_default"}));
    EXPECT_EQ(names(named), (QStringList{"KmlMapObject_objects", "Navionics_tides", "Navionics_currents",
                                         "Navionics_all_mapobjects"}));
    // The process-wide registries are made empty; start-up code fills them.
    EXPECT_TRUE(RootSourceRegistry().isEmpty());
    EXPECT_TRUE(NamedQueryRegistry().isEmpty());
    EXPECT_EQ(&RootSourceRegistry(), &RootSourceRegistry());
    EXPECT_NE(static_cast<void*>(&RootSourceRegistry()), static_cast<void*>(&NamedQueryRegistry()));
}

TEST_F(SearchTypeDescriptorsTest, TypeNamesAreFoundExactly)
{
    EXPECT_EQ(Named("Navionics_tides"), named[1]);
    for (const char* name : {"navionics_tides", "Navionics_tides ", "Navionics", "", "KmlMapObject_default"})
        EXPECT_FALSE(Named(name)) << name;
}

TEST_F(SearchTypeDescriptorsTest, WithoutAMarineSourceTheMarineFourGiveTheFallback)
{
    const QList<ISearchTypeDescriptor_Ptr> marine = {Root("Navionics_default"), Named("Navionics_tides"),
                                                     Named("Navionics_currents"), Named("Navionics_all_mapobjects")};
    for (const auto& descriptor : marine) {
        ASSERT_TRUE(descriptor);
        const IQuery_Ptr query = descriptor->CreateQuery(context);
        ASSERT_TRUE(query) << qPrintable(descriptor->GetTypeName());
        EXPECT_TRUE(IsFallback(query)) << qPrintable(descriptor->GetTypeName());
    }

    // A service that offers no source, and a source without tide or current stations.
    FakeMapEngineService service;
    service.source.reset();
    for (const auto& descriptor : marine)
        EXPECT_TRUE(IsFallback(descriptor->CreateQuery(context))) << qPrintable(descriptor->GetTypeName());
    EXPECT_EQ(service.limitsAsked, (QList<int>{30, 30, 30, 30})) << "the context's result limit";
    service.source = QSharedPointer<placesearchtest::FakeMarineSource>::create();
    EXPECT_TRUE(IsFallback(Named("Navionics_tides")->CreateQuery(context)));
    EXPECT_TRUE(IsFallback(Named("Navionics_currents")->CreateQuery(context)));
}

TEST_F(SearchTypeDescriptorsTest, WithASourceTheMarineDescriptorsMakeTheirQueries)
{
    FakeMapEngineService service;
    service.source->tideGroup = QStringLiteral("Tide stations");
    service.source->currentGroup = QStringLiteral("Current stations");

    const IQuery_Ptr groups = Root("Navionics_default")->CreateQuery(context);
    auto* groupQuery = dynamic_cast<CMarineGroupQuery*>(groups.data());
    ASSERT_NE(groupQuery, nullptr);
    EXPECT_EQ(Title(groups), QStringLiteral("Points of interest"));
    EXPECT_EQ(groupQuery->Source(), service.source);

    struct Case {
        const char* typeName;
        QString group;
        QString title;
    };
    for (const Case& c : {Case{"Navionics_tides", "Tide stations", "Tide stations"},
                          Case{"Navionics_currents", "Current stations", "Current stations"},
                          Case{"Navionics_all_mapobjects", "", ""}}) {
        const IQuery_Ptr query = Named(c.typeName)->CreateQuery(context);
        auto* objects = dynamic_cast<CMarineObjectQuery*>(query.data());
        ASSERT_NE(objects, nullptr) << c.typeName;
        EXPECT_EQ(objects->GroupName(), c.group) << c.typeName;
        EXPECT_EQ(Title(query), c.title) << c.typeName;
        EXPECT_EQ(objects->Context(), context) << c.typeName;
        EXPECT_EQ(objects->Source(), service.source) << c.typeName;
    }
}

TEST_F(SearchTypeDescriptorsTest, TheStoreDescriptorsOpenTheRootCategoryAndAllMapObjects)
{
    const IQuery_Ptr categories = Root("KmlMapObject_default")->CreateQuery(context);
    auto* categoryQuery = dynamic_cast<CCustomCategoryQuery*>(categories.data());
    ASSERT_NE(categoryQuery, nullptr);
    EXPECT_EQ(categoryQuery->ParentCategory(), 26u);
    EXPECT_EQ(Title(categories), QStringLiteral("Points of interest")) << "the default title stays";

    const IQuery_Ptr objects = Named("KmlMapObject_objects")->CreateQuery(context);
    auto* objectsQuery = dynamic_cast<CCustomMapObjectsQuery*>(objects.data());
    ASSERT_NE(objectsQuery, nullptr);
    EXPECT_EQ(objectsQuery->Category(), 0u);
    EXPECT_EQ(objectsQuery->ObjectKind(), CCustomMapObjectsQuery::kStoreDefaultKind);
    EXPECT_TRUE(Title(objects).isEmpty());
}

// The filter is exact ("Filter"), stays with the descriptor for every later query and reaches
// only the descriptors that have one.
TEST_F(SearchTypeDescriptorsTest, TheFilterIsExactAndSticky)
{
    FakeMapEngineService service;
    service.source->tideGroup = QStringLiteral("Tide stations");
    service.source->currentGroup = QStringLiteral("Current stations");

    for (const char* name : {"KmlMapObject_objects", "Navionics_tides", "Navionics_currents", "Navionics_all_mapobjects"}) {
        const ISearchTypeDescriptor_Ptr descriptor = Named(name);
        descriptor->SetParameter(QStringLiteral("filter"), QStringLiteral("lower"));
        descriptor->SetParameter(QStringLiteral("FILTER"), QStringLiteral("upper"));
        EXPECT_TRUE(Filter(descriptor->CreateQuery(context)).isEmpty()) << name;

        descriptor->SetParameter(QStringLiteral("Filter"), QStringLiteral("Lake"));
        descriptor->SetParameter(QStringLiteral("Radius"), QStringLiteral("5"));
        EXPECT_EQ(Filter(descriptor->CreateQuery(context)), QStringLiteral("Lake")) << name;
        EXPECT_EQ(Filter(descriptor->CreateQuery(context)), QStringLiteral("Lake")) << name << ": still set";

        descriptor->SetParameter(QStringLiteral("Filter"), QString());
        EXPECT_TRUE(Filter(descriptor->CreateQuery(context)).isEmpty()) << name;
    }
    // The other descriptors of the same kind keep their own filter.
    Named("Navionics_tides")->SetParameter(QStringLiteral("Filter"), QStringLiteral("Pier"));
    EXPECT_TRUE(Filter(Named("Navionics_currents")->CreateQuery(context)).isEmpty());

    for (const char* name : {"KmlMapObject_default", "Navionics_default"}) {
        const ISearchTypeDescriptor_Ptr descriptor = Root(name);
        descriptor->SetParameter(QStringLiteral("Filter"), QStringLiteral("Lake"));
        EXPECT_TRUE(Filter(descriptor->CreateQuery(context)).isEmpty()) << name;
    }
}

}  // namespace
