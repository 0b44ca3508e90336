// The union list's search over 10 children of 200 places each (maximum 50; the places lie so that
// the loop stops after its four whole-kilometre radii 1, 2, 4 and 7 km) against one child holding
// all 2 000 places.
// Prints the ratio of run time and of merged-view rebuilds (merges).
#include "CQuery_EventsMngrImpl.h"
#include "ItemLists.h"
#include "ProductConfig.h"
#include "UnionPlaceList.h"

#include "cvnBenchPlaceRow.h"
#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ns_PlaceSearch;

namespace {

constexpr int kChildren = 10;
constexpr int kPlaces = 200;
constexpr int kMaximum = 50;

using Row = cvnBenchPlaceRow;

// A centred child over fixed rows in distance order: each search shows those within its radius.
class Child : public CListQuery, public ISearchMethod {
public:
    Child(const QueryParams& params, const std::vector<double>& distances) : CListQuery(params)
    {
        m_rows = QSharedPointer<CObjectList>::create();
        m_rows->Reserve(static_cast<int>(distances.size()));
        int n = 0;
        for (double distance : distances)
            m_rows->Append(ISearchableObject_Ptr(new Row(QStringLiteral("P%1").arg(n++), distance)));
        m_distances = distances;
    }
    ~Child() override { WaitForWorker(); }

    int IsObjectList() override { return 1; }
    int IsItemMapObject(int) override { return 1; }
    int GetCount() override { return m_shown; }
    int GetTotalCount() override { return m_shown; }
    void GetItemSources(QStringList& out, int) override { out.clear(); }
    void SetFilterText(const QString&) override {}
    void GetCountText(QString& out) override { out.clear(); }
    void GetInfoText(QString& out) override { out.clear(); }
    int DoSearch() override
    {
        int within = 0;
        while (within < static_cast<int>(m_distances.size()) && m_distances[static_cast<size_t>(within)] <= m_radius)
            ++within;
        if (within > m_shown) {
            m_shown = within;
            emit GetEventsManager()->ListChanged(m_radius);
        }
        return 1;
    }
    void AfterSearch() override {}
    void ClearResults(int) override { m_shown = 0; }
    IItemList_Ptr GetItemView(bool) override { return m_rows; }
    IItemList_Ptr BuildItems(bool) override { return m_rows; }
    QList<IQuery_Ptr> CreateChildQueries(int) override { return {}; }
    RegionNames_Ptr GetRegions() override { return {}; }
    int HasSearchMethod() override { return 1; }
    ISearchMethod* GetSearchMethodInterface() override { return this; }

    IQuery* GetQuery() override { return this; }
    int IsLimitReached() override { return 0; }
    void SetMethod(int) override {}
    int GetMethod() override { return 1; }
    void SetRadius(int km) override { m_radius = km; }
    int GetRadius() override { return m_radius; }
    void SetReferenceDistance(double, bool) override {}
    double GetReferenceDistance() override { return 0.0; }
    int IsAreaWithinMap() override { return 1; }

private:
    QSharedPointer<CObjectList> m_rows;
    std::vector<double> m_distances;
    int m_radius = 0;
    int m_shown = 0;
};

// Child c's places: one at 1.5 km, one at 3, two at 5, five near 6.5, the rest beyond 8 km; the
// ten children reach the maximum only at the 7 km radius.
std::vector<double> ChildDistances(int c)
{
    std::vector<double> distances;
    for (int i = 0; i < kPlaces; ++i) {
        double d = 8.0 + i * 0.1 + c * 0.001;
        if (i < 1)
            d = 1.5 + c * 0.001;
        else if (i < 2)
            d = 3.0 + c * 0.001;
        else if (i < 4)
            d = 5.0 + c * 0.001;
        else if (i < 9)
            d = 6.5 + i * 0.01 + c * 0.001;
        distances.push_back(d);
    }
    return distances;
}

struct Setup {
    SearchContext_Ptr context;
    CUnionPlaceList_Ptr list;
};

Setup MakeUnion(bool single)
{
    ProductConfig::ResetForTest();
    Setup setup;
    setup.context = SearchContext_Ptr::create(7.5, 43.25);
    setup.context->resultLimit = kMaximum;
    setup.list = CUnionPlaceList_Ptr::create(CreateQueryParams(setup.context), QStringLiteral("All"));
    if (single) {
        std::vector<double> all;
        for (int c = 0; c < kChildren; ++c) {
            const std::vector<double> part = ChildDistances(c);
            all.insert(all.end(), part.begin(), part.end());
        }
        std::sort(all.begin(), all.end());
        AddChild(*setup.list, CListQuery_Ptr(new Child(CreateQueryParams(setup.context), all)));
    } else {
        for (int c = 0; c < kChildren; ++c)
            AddChild(*setup.list, CListQuery_Ptr(new Child(CreateQueryParams(setup.context), ChildDistances(c))));
    }
    setup.list->SetMethod(1);
    setup.list->ConnectListChanged(nullptr, nullptr, 0);
    return setup;
}

int RunOnce(Setup& setup)
{
    setup.list->ClearResults(0);
    const int before = setup.list->RebuildCount();
    setup.list->DoSearch();
    return setup.list->RebuildCount() - before;
}

void BM_UnionSearch(benchmark::State& state)
{
    Setup setup = MakeUnion(state.range(0) == 1);
    int merges = 0;
    for (auto _ : state) {
        merges = RunOnce(setup);
        benchmark::DoNotOptimize(setup.list->GetCount());
    }
    state.counters["merges"] = merges;
    state.counters["shown"] = setup.list->GetCount();
}
BENCHMARK(BM_UnionSearch)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv)
{
    {
        Setup tenChildren = MakeUnion(false);
        Setup oneChild = MakeUnion(true);
        const int a = RunOnce(tenChildren);
        const int b = RunOnce(oneChild);
        std::printf("merges, 10 children / 1 child: %d / %d = %.2f\n", a, b, b > 0 ? double(a) / b : 0.0);
    }
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"run time, 10 children / 1 child", "BM_UnionSearch/0", "BM_UnionSearch/1"}});
}
