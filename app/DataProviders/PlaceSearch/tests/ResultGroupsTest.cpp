// Result groups: the symbol of the first place that has one, the codes per entry, the icon, and
// the query a group opens over the search front.
#include "ResultGroups.h"

#include "ListQueryFakes.h"
#include "MapServiceLinks.h"
#include "ObjectIcons.h"
#include "ProductConfig.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"

#include <gtest/gtest.h>

using namespace ns_PlaceSearch;
using placesearchtest::RecordingSearchFront;
using placesearchtest::Scripted;

namespace {

// Records what the group's icon asks the skin for; a green symbol for every request.
class RecordingIconLink final : public IIconResourcesLink {
public:
    RecordingIconLink() { SetIconResourcesLink(this); }
    ~RecordingIconLink() override { SetIconResourcesLink(nullptr); }
    QByteArray SetName(bool, int, int) override { return {}; }
    int SetOfName(bool, int, const QByteArray&) override { return 0; }
    QPixmap SymbolIcon(int table, int identifier, int width, int height) override
    {
        asked << QStringLiteral("%1/%2 %3x%4").arg(table).arg(identifier).arg(width).arg(height);
        QPixmap pixmap(width, height);
        pixmap.fill(Qt::green);
        return pixmap;
    }
    QStringList asked;
};

Place_Ptr Poi(uint16_t typeCode, uint16_t category, uint16_t subcategory)
{
    auto* poi = new cvnPlaceKind11;
    poi->SetValue(typeCode);
    poi->SetCategoryIndex(category);
    poi->SetSubIndex(subcategory);
    return Place_Ptr(poi);
}

Place_Ptr Category(int16_t category, int16_t subIndex, int32_t typeCode = 0x2F)
{
    auto* place = new cvnPlaceKind10;
    place->SetCategoryIndex(category);
    place->SetSubIndex(subIndex);
    place->SetValueType(typeCode);
    return Place_Ptr(place);
}

Place_Ptr GroupListPlace()
{
    return Place_Ptr(new cvnPlaceKind15);
}

class ResultGroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        parent = CreateQueryParams(SearchContext_Ptr::create());
        parent.filterText = "Oak";
        parent.sortMode = 1;
    }
    ResultGroupEntry Entry(const Place_Ptr& place, const QString& tag, int32_t map = 0,
                           const Place_Ptr& second = Place_Ptr())
    {
        front.tags[place.data()] = tag;
        if (second)
            front.tags.insert(second.data(), front.tags.value(second.data(), "parent"));
        return ResultGroupEntry{nullptr, map, place, second, {}};
    }
    static QString TitleOf(const IQuery_Ptr& query)
    {
        QString title;
        query->GetTitle(title);
        return title;
    }

    QueryParams parent;
    RecordingSearchFront front;
};

TEST_F(ResultGroupsTest, TheFirstPlaceThatIsNotAGroupListGivesTheSymbol)
{
    CResultGroup group("Fuel", "c:Fuel");
    EXPECT_EQ(group.GetType(), 1);
    EXPECT_EQ(group.SymbolKind(), 7);
    EXPECT_EQ(group.TypeCode(), -1);

    AddGroupEntry(group, Entry(GroupListPlace(), "list", 3));
    EXPECT_EQ(group.SymbolKind(), 7);
    AddGroupEntry(group, Entry(Poi(0x2A, 4, 9), "poi", 5));
    AddGroupEntry(group, Entry(Category(6, -1, 0x55), "later", 8));
    EXPECT_EQ(group.SymbolKind(), 5);
    EXPECT_EQ(group.TypeCode(), 0x2A);
    ASSERT_EQ(group.Entries().size(), 3);
    EXPECT_EQ(group.Entries()[1].map, 5);

    ObjectIconRef ref;
    group.GetIconRef(ref);
    EXPECT_EQ(ref.kind, 5u);
    EXPECT_EQ(ref.set, 0x2A);
    EXPECT_EQ(ref.id, -1);

    // One code record per entry, the entry's map as the value.
    const QList<PlaceCategoryCodes> expected{{-1, -1, 3}, {4, 9, 5}, {6, -1, 8}};
    EXPECT_EQ(group.GetEntryCategoryCodes(), expected);
    QList<uint32_t> codes;
    group.GetCategoryCodes(codes);
    EXPECT_EQ(codes, (QList<uint32_t>{0xFFFFFFFFu, CategoryCode(4, 9), CategoryCode(6, 0xFFFF)}));
    QString name;
    EXPECT_EQ(group.GetName(name), "Fuel");
    EXPECT_EQ(group.Key(), "c:Fuel");
}

TEST_F(ResultGroupsTest, TheIconIsTheSymbolOnceTheGroupHasOne)
{
    RecordingIconLink link;
    CResultGroup group("Fuel", "k");
    const QImage fallback = GetDefaultObjectIcon().toImage();
    EXPECT_EQ(GetResultGroupIcon(group, 20, 20).toImage(), fallback);
    EXPECT_TRUE(link.asked.isEmpty());  // no symbol: the skin is not asked

    AddGroupEntry(group, Entry(Poi(0x2A, 1, 1), "poi"));
    QPixmap icon;
    group.GetIcon(icon, 24, 20);
    EXPECT_EQ(icon.size(), QSize(24, 20));
    EXPECT_EQ(link.asked, QStringList{"5/42 24x20"});
}

// The four ways a group opens: a query per subcategory or group, the category places in the
// list query, and the list query's own group query when it alone is not enough.
TEST_F(ResultGroupsTest, AGroupOpensItsCollectorItsListOrOneChild)
{
    const Place_Ptr twoPlaces = Category(3, -1);
    const Place_Ptr onePlace = Category(4, -1);
    front.categoryPlaces[twoPlaces.data()] = 2;
    front.categoryPlaces[onePlace.data()] = 1;

    {
        SCOPED_TRACE("a top-level category with two places: the list query itself");
        CResultGroup group("Fuel", "k");
        AddGroupEntry(group, Entry(twoPlaces, "fuel", 7));
        front.log.clear();
        const IQuery_Ptr query = CreateResultGroupQuery(group, parent, false);
        ASSERT_FALSE(query.isNull());
        EXPECT_EQ(front.log, (QStringList{"place list 'Fuel' []", "category fuel map 7", "add 2 places of fuel"}));
        EXPECT_EQ(query, front.placeLists.last());
        EXPECT_EQ(query->GetCount(), 2);
        // The list query belongs to the parent's context with its own parameters.
        EXPECT_EQ(Scripted(query)->Params().context, parent.context);
        EXPECT_EQ(Scripted(query)->Params().filterText, "");
        EXPECT_EQ(Scripted(query)->RootTitle(), "Fuel");
        EXPECT_EQ(Scripted(query)->SecondText(), "Fuel");
    }
    {
        SCOPED_TRACE("a top-level category with one place: the list query's group query");
        CResultGroup group("Bank", "k");
        AddGroupEntry(group, Entry(onePlace, "bank"));
        const IQuery_Ptr query = CreateResultGroupQuery(group, parent, false);
        ASSERT_FALSE(query.isNull());
        ASSERT_EQ(front.placeLists.last()->groupsMade.size(), 1);
        EXPECT_EQ(query.data(), front.placeLists.last()->groupsMade.first());
        EXPECT_EQ(Scripted(query)->RootTitle(), "Bank");
    }
    {
        SCOPED_TRACE("two subcategories: the collector with both and the group query");
        CResultGroup group("Food", "k");
        const Place_Ptr top = Category(5, -1);
        front.tags[top.data()] = "food";
        AddGroupEntry(group, Entry(Category(5, 1), "pizza", 1, top));
        AddGroupEntry(group, Entry(Category(5, 2), "sushi", 2, top));
        front.log.clear();
        const IQuery_Ptr query = CreateResultGroupQuery(group, parent, false);
        auto* collector = dynamic_cast<CQueryGroupList*>(query.data());
        ASSERT_NE(collector, nullptr);
        EXPECT_EQ(TitleOf(query), "Food");
        ASSERT_EQ(collector->ChildCount(), 3);
        EXPECT_EQ(Scripted(collector->Children()[0])->tag, "subcategory pizza of food");
        EXPECT_EQ(Scripted(collector->Children()[1])->tag, "subcategory sushi of food");
        EXPECT_EQ(collector->Children()[2].data(), front.placeLists.last()->groupsMade.first());
        // The children carry the parent's filter and sort mode.
        EXPECT_EQ(Scripted(collector->Children()[0])->Params().filterText, "Oak");
        EXPECT_EQ(Scripted(collector->Children()[0])->GetParamsSortMode(), 1);
        EXPECT_EQ(collector->RootTitle(), "Food");
        EXPECT_EQ(front.log, (QStringList{"place list 'Food' []", "subcategory pizza of food",
                                          "subcategory sushi of food"}));
    }
    {
        SCOPED_TRACE("every entry attached and skipped: nothing");
        CResultGroup group("Marked", "k");
        ResultGroupEntry entry = Entry(GroupListPlace(), "list");
        entry.attached = ISearchableObject_Ptr(new placesearchtest::PlainObject("attached"));
        AddGroupEntry(group, entry);
        entry.place = twoPlaces;
        AddGroupEntry(group, entry);
        EXPECT_TRUE(CreateResultGroupQuery(group, parent, true).isNull());
        // Not skipped, the same group opens its two queries.
        EXPECT_NE(dynamic_cast<CQueryGroupList*>(CreateResultGroupQuery(group, parent, false).data()), nullptr);
    }
}

TEST_F(ResultGroupsTest, AGroupOpensNothingWithoutPlacesOrWithoutTheSearchFront)
{
    CResultGroup group("Empty", "k");
    AddGroupEntry(group, Entry(Poi(1, 1, 1), "poi"));  // kind 11 adds nothing
    EXPECT_TRUE(CreateResultGroupQuery(group, parent, false).isNull());

    const Place_Ptr single = GroupListPlace();
    CResultGroup groups("Parks", "k");
    AddGroupEntry(groups, Entry(single, "parks"));
    const IQuery_Ptr one = CreateResultGroupQuery(groups, parent, false);
    ASSERT_FALSE(one.isNull());
    // The group query and the list query's group query.
    EXPECT_NE(dynamic_cast<CQueryGroupList*>(one.data()), nullptr);

    SetSearchFrontMaker(nullptr);
    EXPECT_TRUE(CreateResultGroupQuery(groups, parent, false).isNull());
}

}  // namespace
