// The merged view against a heap merge of the same sources (MergedViewOracle.py), its radius
// skip and maximum, and the item orders: distance with unknown last, for rows and for places
// alike, and the code-unit name order.
#include "MergedView.h"

#include "PlaceSearchFakes.h"
#include "ProductConfig.h"
#include "cvnMapObjectPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace ns_PlaceSearch;
using placesearchtest::CountingMapObject;
using placesearchtest::PlainObject;

namespace {

#include "MergedViewExpected.inc"

constexpr double kUnknown = -1.0;

// A source list that counts its item look-ups.
class RowList : public IItemList {
public:
    int GetCount() override { return static_cast<int>(rows.size()); }
    void GetItem(ISearchableObject_Ptr& out, int index) override
    {
        ++lookups;
        out = index >= 0 && index < rows.size() ? rows[index] : ISearchableObject_Ptr();
    }
    QVector<ISearchableObject_Ptr> rows;
    int lookups = 0;
};
using RowList_Ptr = QSharedPointer<RowList>;

ISearchableObject_Ptr At(double distance, const QString& name = QString())
{
    auto object = QSharedPointer<CountingMapObject>::create(name, 0.0, 0.0);
    object->fixedDistance = distance;
    return object;
}

RowList_Ptr Rows(const std::vector<double>& distances, int source = 0)
{
    auto list = RowList_Ptr::create();
    for (size_t i = 0; i < distances.size(); ++i)
        list->rows.append(At(distances[i], QStringLiteral("s%1r%2").arg(source).arg(i)));
    return list;
}

QString NameAt(CMergedView& view, int row)
{
    ISearchableObject_Ptr item;
    view.GetItem(item, row);
    QString name;
    if (item)
        item->GetName(name);
    return name;
}

std::vector<std::pair<int, int>> EntriesOf(const CMergedView& view)
{
    std::vector<std::pair<int, int>> out;
    for (const CMergedView::Entry& entry : view.Entries())
        out.emplace_back(entry.source, entry.row);
    return out;
}

class MergedViewTest : public ::testing::Test {
protected:
    void SetUp() override { ProductConfig::ResetForTest(); }
};

TEST_F(MergedViewTest, MergesItsSourcesAsAHeapMergeWithUnknownDistancesLastAndLooksEachRowUpOnce)
{
    struct Case {
        const char* what;
        float radius;
        const std::vector<std::pair<int, int>>* expected;
    };
    const Case cases[] = {
        {"no radius", 0.0f, &kOracleMergedAll},
        {"radius skip", static_cast<float>(kOracleRadius), &kOracleMergedWithinRadius},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMergedView view(-1);
        view.SetComparator(&ItemDistanceLess);
        std::vector<RowList_Ptr> sources;
        for (size_t s = 0; s < kOracleSources.size(); ++s) {
            sources.push_back(Rows(kOracleSources[s], static_cast<int>(s)));
            const int before = static_cast<int>(view.Entries().size());
            int lookupsBefore = 0;
            for (const RowList_Ptr& source : sources)
                lookupsBefore += source->lookups;
            view.AddSource(sources.back(), c.radius);
            int lookups = 0;
            for (const RowList_Ptr& source : sources)
                lookups += source->lookups;
            // Linear: every old entry and every new row at most once.
            EXPECT_LE(lookups - lookupsBefore, before + sources.back()->GetCount());
        }
        EXPECT_EQ(EntriesOf(view), *c.expected);
        EXPECT_EQ(view.GetCount(), static_cast<int>(c.expected->size()));
        EXPECT_EQ(view.GetSourceCount(), static_cast<int>(kOracleSources.size()));
        const auto [source, row] = c.expected->back();
        EXPECT_EQ(NameAt(view, view.GetCount() - 1), QStringLiteral("s%1r%2").arg(source).arg(row));
    }
}

TEST_F(MergedViewTest, TheMaximumCountCutsWhatIsShownNotWhatIsMerged)
{
    struct Case {
        int maximum;
        int count;
    };
    for (const Case c : {Case{50, 50}, Case{-1, 80}, Case{0, 0}, Case{100, 80}}) {
        SCOPED_TRACE(c.maximum);
        CMergedView view(c.maximum);
        view.SetComparator(&ItemDistanceLess);
        for (size_t s = 0; s < kOracleSources.size(); ++s)
            view.AddSource(Rows(kOracleSources[s], static_cast<int>(s)), 0.0f);
        ASSERT_EQ(view.Entries().size(), 80);
        EXPECT_EQ(view.GetCount(), c.count);
        if (c.count > 0) {
            const auto [source, row] = kOracleMergedAll[c.count - 1];
            EXPECT_EQ(NameAt(view, c.count - 1), QStringLiteral("s%1r%2").arg(source).arg(row));
        }
        // Past the shown rows there is nothing, even where entries remain.
        EXPECT_TRUE(NameAt(view, c.count).isEmpty());
        EXPECT_TRUE(NameAt(view, -1).isEmpty());
    }
}

TEST_F(MergedViewTest, TheRadiusSkipDropsLaterRowsOfTheNewSourceOnly)
{
    struct Case {
        const char* what;
        std::vector<double> first;   // added with radius 0
        std::vector<double> second;  // added with the radius
        float radius;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"first source copied in order", {}, {1.0, 2.0, 9.0}, 0.0f, {{1, 0}, {1, 1}, {1, 2}}},
        {"all later rows beyond: the first stays", {}, {8.0, 9.0, 10.0}, 5.0f, {{1, 0}}},
        {"the radius itself is within", {}, {1.0, 5.0, 6.0}, 5.0f, {{1, 0}, {1, 1}}},
        {"unknown distances are not beyond", {}, {1.0, 8.0, kUnknown}, 5.0f, {{1, 0}, {1, 2}}},
        {"old entries are never dropped", {7.0, 9.0}, {1.0, 8.0}, 5.0f, {{1, 0}, {0, 0}, {0, 1}}},
        {"radius 0 merges all", {2.0}, {1.0, 8.0, 9.0}, 0.0f, {{1, 0}, {0, 0}, {1, 1}, {1, 2}}},
        {"equals: the new row first", {3.0}, {3.0}, 0.0f, {{1, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMergedView view(-1);
        view.SetComparator(&ItemDistanceLess);
        view.AddSource(c.first.empty() ? IItemList_Ptr() : IItemList_Ptr(Rows(c.first)), 0.0f);
        view.AddSource(Rows(c.second, 1), c.radius);
        EXPECT_EQ(EntriesOf(view), c.expected);
    }
}

TEST_F(MergedViewTest, ARowWithoutAMapObjectIsSkippedByTheRadiusAfterTheFirst)
{
    auto list = RowList_Ptr::create();
    list->rows = {QSharedPointer<PlainObject>::create(QStringLiteral("plain")), At(1.0, QStringLiteral("near")),
                  QSharedPointer<PlainObject>::create(QStringLiteral("plain2")), At(2.0, QStringLiteral("near2"))};
    CMergedView view(-1);
    view.SetComparator(&ItemDistanceLess);
    view.AddSource(list, 5.0f);
    EXPECT_EQ(EntriesOf(view), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 3}}));
}

TEST_F(MergedViewTest, NullAndEmptySourcesTakeASourceNumberButNoEntries)
{
    CMergedView view(-1);
    view.SetComparator(&ItemDistanceLess);
    view.AddSource(IItemList_Ptr(), 0.0f);
    view.AddSource(RowList_Ptr::create(), 3.0f);
    view.AddSource(Rows({4.0}, 2), 3.0f);
    EXPECT_EQ(view.GetSourceCount(), 3);
    EXPECT_EQ(EntriesOf(view), (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(NameAt(view, 0), QStringLiteral("s2r0"));

    ISearchableObject_Ptr item;
    view.EntryItem(item, 0, 0);
    EXPECT_FALSE(item);
    view.EntryItem(item, 7, 0);
    EXPECT_FALSE(item);
}

TEST_F(MergedViewTest, TheDistanceOrderPutsUnknownLastForRowsAndPlacesAlike)
{
    struct Case {
        double a;
        double b;
        bool less;
    };
    const Case cases[] = {
        {3.0, kUnknown, true}, {kUnknown, 3.0, false}, {kUnknown, kUnknown, false},
        {2.0, 3.0, true},      {3.0, 3.0, false},      {0.0, kUnknown, true},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " < " << c.b);
        EXPECT_EQ(ItemDistanceLess(At(c.a), At(c.b)), c.less);
        cvnPlaceKind11 a;
        cvnPlaceKind11 b;
        a.SetDistance(static_cast<float>(c.a));
        b.SetDistance(static_cast<float>(c.b));
        EXPECT_EQ(PlaceDistanceLess(&a, &b), c.less);
    }
    const ISearchableObject_Ptr plain = QSharedPointer<PlainObject>::create(QStringLiteral("p"));
    EXPECT_FALSE(ItemDistanceLess(plain, At(1.0)));
    EXPECT_FALSE(ItemDistanceLess(At(1.0), plain));
    EXPECT_FALSE(PlaceDistanceLess(nullptr, nullptr));
}

// Lists sorted by the place order merge into a view that is sorted by the row order: the
// orders agree on unknown distances.
TEST_F(MergedViewTest, ListsSortedByThePlaceOrderMergeIntoASortedView)
{
    const std::vector<std::vector<double>> lists = {{kUnknown, 4.0, 1.0, kUnknown, 2.5}, {6.0, kUnknown, 0.5}};
    CMergedView view(-1);
    view.SetComparator(&ItemDistanceLess);
    for (size_t s = 0; s < lists.size(); ++s) {
        std::vector<std::unique_ptr<cvnPlaceKind11>> places;
        for (double d : lists[s]) {
            places.push_back(std::make_unique<cvnPlaceKind11>());
            places.back()->SetDistance(static_cast<float>(d));
        }
        std::stable_sort(places.begin(), places.end(),
                         [](const auto& a, const auto& b) { return PlaceDistanceLess(a.get(), b.get()); });
        std::vector<double> sorted;
        for (const auto& place : places)
            sorted.push_back(place->GetDistance());
        view.AddSource(Rows(sorted, static_cast<int>(s)), 0.0f);
    }
    std::vector<double> shown;
    for (int row = 0; row < view.GetCount(); ++row) {
        ISearchableObject_Ptr item;
        view.GetItem(item, row);
        shown.push_back(item->AsMapObject()->GetDistance());
    }
    EXPECT_EQ(shown, (std::vector<double>{0.5, 1.0, 2.5, 4.0, 6.0, kUnknown, kUnknown, kUnknown}));
}

TEST_F(MergedViewTest, NamesSortByTheirUtf16CodeUnits)
{
    std::vector<ISearchableObject_Ptr> items;
    for (const char16_t* name : kOracleNames)
        items.push_back(QSharedPointer<PlainObject>::create(QString::fromUtf16(name)));
    std::stable_sort(items.begin(), items.end(), &ItemNameCodeLess);
    std::vector<QString> names;
    std::vector<QString> expected;
    for (const auto& item : items) {
        QString name;
        names.push_back(item->GetName(name));
    }
    for (const char16_t* name : kOracleNamesSorted)
        expected.push_back(QString::fromUtf16(name));
    EXPECT_EQ(names, expected);

    const ISearchableObject_Ptr upper = QSharedPointer<PlainObject>::create(QStringLiteral("Zulu"));
    const ISearchableObject_Ptr lower = QSharedPointer<PlainObject>::create(QStringLiteral("alpha"));
    EXPECT_TRUE(ItemNameCodeLess(upper, lower));
    EXPECT_FALSE(ItemNameCodeLess(lower, upper));
    EXPECT_FALSE(ItemNameCodeLess(upper, upper));
}

}  // namespace
