// The merged view's AddSource over 20 sources of 50 rows (maximum 50), by distance (sort mode
// 0) and by name (sort mode 1), against std::merge of the same (source, row) references with
// the same comparator. Prints the ratio of each to its baseline.
#include "MergedView.h"

#include "cvnBenchPlaceRow.h"
#include "cvnBenchRatios.h"

#include <algorithm>
#include <iterator>
#include <vector>

using namespace ns_PlaceSearch;

namespace {

constexpr int kSources = 20;
constexpr int kRows = 50;
constexpr int kMaximum = 50;

using Row = cvnBenchPlaceRow;

class Rows : public IItemList {
public:
    int GetCount() override { return static_cast<int>(rows.size()); }
    void GetItem(ISearchableObject_Ptr& out, int index) override
    {
        out = index >= 0 && index < rows.size() ? rows[index] : ISearchableObject_Ptr();
    }
    QVector<ISearchableObject_Ptr> rows;
};

// Each source sorted by the comparator, the sources interleaved.
std::vector<IItemList_Ptr> MakeSources(ItemLess less)
{
    std::vector<IItemList_Ptr> sources;
    for (int s = 0; s < kSources; ++s) {
        auto list = QSharedPointer<Rows>::create();
        for (int r = 0; r < kRows; ++r) {
            const int n = r * kSources + (s * 7) % kSources;
            const double distance = (n % 97 == 0) ? -1.0 : 0.05 * n;
            list->rows.append(QSharedPointer<Row>::create(QStringLiteral("Place %1").arg(n, 4, 10, QChar(u'0')), distance));
        }
        std::stable_sort(list->rows.begin(), list->rows.end(), less);
        sources.push_back(list);
    }
    return sources;
}

ItemLess ModeComparator(int mode)
{
    return mode == 0 ? &ItemDistanceLess : &ItemNameCodeLess;
}

void BM_MergedViewAddSource(benchmark::State& state)
{
    const ItemLess less = ModeComparator(static_cast<int>(state.range(0)));
    const std::vector<IItemList_Ptr> sources = MakeSources(less);
    for (auto _ : state) {
        CMergedView view(kMaximum);
        view.SetComparator(less);
        for (const IItemList_Ptr& source : sources)
            view.AddSource(source, 0.0f);
        benchmark::DoNotOptimize(view.GetCount());
    }
}
BENCHMARK(BM_MergedViewAddSource)->Arg(0)->Arg(1);

// The same merges with std::merge over the references, looking both items up per comparison.
void BM_StdMerge(benchmark::State& state)
{
    const ItemLess less = ModeComparator(static_cast<int>(state.range(0)));
    const std::vector<IItemList_Ptr> sources = MakeSources(less);
    using Ref = std::pair<int, int>;
    auto item = [&sources](const Ref& ref) {
        ISearchableObject_Ptr out;
        sources[static_cast<size_t>(ref.first)]->GetItem(out, ref.second);
        return out;
    };
    for (auto _ : state) {
        std::vector<Ref> entries;
        for (int s = 0; s < kSources; ++s) {
            std::vector<Ref> added;
            for (int r = 0; r < sources[static_cast<size_t>(s)]->GetCount(); ++r)
                added.emplace_back(s, r);
            std::vector<Ref> merged;
            merged.reserve(entries.size() + added.size());
            // The new rows first among equals, as the view takes them.
            std::merge(added.begin(), added.end(), entries.begin(), entries.end(), std::back_inserter(merged),
                       [&](const Ref& a, const Ref& b) { return less(item(a), item(b)); });
            entries = std::move(merged);
        }
        benchmark::DoNotOptimize(std::min<size_t>(entries.size(), kMaximum));
    }
}
BENCHMARK(BM_StdMerge)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    cvnBenchRatioReporter reporter({{"AddSource / std::merge, by distance", "BM_MergedViewAddSource/0", "BM_StdMerge/0"},
                                    {"AddSource / std::merge, by name", "BM_MergedViewAddSource/1", "BM_StdMerge/1"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
