// The merged POI root over 10, 50 and 200 databases of 300 categories each, the same names in
// every database: the time each database adds to the root. Prints the ratio of that time at 200
// databases to it at 10, which stays near 1 while building the root is linear in the databases.
#include "CategoryGroupList.h"
#include "CategoryNameTable.h"
#include "PlaceDatabases.h"
#include "PlaceLists.h"
#include "PoiDatabaseLevels.h"
#include "SearchLocation.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"

#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <chrono>
#include <memory>
#include <vector>

using namespace ns_PlaceSearch;

namespace {

constexpr int kCategories = 300;

class BenchDatabase : public IPlaceDatabase {
public:
    explicit BenchDatabase(int n) : m_path(QByteArray("/maps/db") + QByteArray::number(n) + ".img") {}
    QByteArray GetPath() const override { return m_path; }
    int GetKind() const override { return 0; }
    int GetRegionCount() const override { return 0; }
    const IPlaceRegion* GetRegion(int) const override { return nullptr; }

private:
    QByteArray m_path;
};

// Every database answers the category request with the same names; groups it has none.
class BenchEngine : public IPoiLevelEngine {
public:
    BenchEngine()
    {
        for (int i = 0; i < kCategories; ++i)
            m_names.push_back(QStringLiteral("Category %1").arg(i, 3, 10, QLatin1Char('0')));
        SetPoiLevelEngine(this);
    }
    ~BenchEngine() override { SetPoiLevelEngine(nullptr); }

    int32_t Run(const SPlaceSource&, const SPoiLevelRequest& request, PlaceOutput& output) override
    {
        if (request.kind != kCategoryRequestKind || request.parent != nullptr)
            return 0;
        for (const QString& name : m_names) {
            auto* place = new cvnPlaceKind10();
            place->SetText(reinterpret_cast<const char16_t*>(name.utf16()));
            output.Add(place);
        }
        return 0;
    }

private:
    std::vector<QString> m_names;
};

void BM_PoiRoot(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    BenchEngine engine;
    CNameTable::Instance().Clear();
    CNameTable::Instance().SetNameMode(CNameTable::kOwnNames);
    std::vector<std::unique_ptr<BenchDatabase>> databases;
    SPlaceSources sources;
    for (int i = 0; i < count; ++i) {
        databases.push_back(std::make_unique<BenchDatabase>(i));
        sources.push_back(SPlaceSource {databases.back().get(), nullptr});
    }
    const SearchContext_Ptr details = SearchContext_Ptr::create();
    int rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto root = CCategoryGroupList_Ptr::create(details, QString());
        AddSources(*root, sources);
        rows = root->GetItemView(true)->GetCount();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Per database, so that the figures of the three sizes compare directly.
        state.SetIterationTime(took.count() / count);
        benchmark::DoNotOptimize(root);
    }
    if (rows != kCategories)
        state.SkipWithError("the root does not show one row per category name");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PoiRoot)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"POI root, time per database at 200 / at 10", "BM_PoiRoot/200", "BM_PoiRoot/10/"}});
}
