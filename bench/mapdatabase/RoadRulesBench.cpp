// NearestSet: the bounded nearest-candidate set over 1000 candidates (N = 4, 8, 20), offering
// each and copying out the nearest, against std::partial_sort of the same candidates.
// MatchesAt / MatchesDuring: one time rule question per call, over a mix of rule kinds.
#include "CNearestSet.h"
#include "CTimeRule.h"
#include "cvnBenchRatios.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Candidate {
    CNearestKey key;
    uint32_t distance;
};

const std::vector<Candidate>& Candidates()
{
    static const std::vector<Candidate> all = [] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> coord(-100000, 100000);
        std::uniform_int_distribution<uint32_t> dist(0, 1000000);
        std::vector<Candidate> c(1000);
        for (Candidate& x : c) {
            x = Candidate{{coord(random), coord(random)}, dist(random)};
        }
        return c;
    }();
    return all;
}

void BM_NearestSet(benchmark::State& state)
{
    const auto n = static_cast<uint32_t>(state.range(0));
    std::vector<CNearestEntry> out(n);
    for (auto _ : state) {
        CNearestSet set(n);
        CNearestCandidate c;
        for (const Candidate& x : Candidates()) {
            c.distance = x.distance;
            set.Offer(c, x.key);
        }
        benchmark::DoNotOptimize(set.CopyNearest(out.data(), n));
    }
}

void BM_PartialSort(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<Candidate> work;
    for (auto _ : state) {
        work = Candidates();
        std::partial_sort(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(n), work.end(),
                          [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        benchmark::DoNotOptimize(work.data());
    }
}

const CTimeRule kRules[] = {
    CTimeRule("1YNNYNNNYNN0000000008001730"), CTimeRule("ANN200906012009063008001800"),
    CTimeRule("BNN003200000060000008001800"), CTimeRule("DNY000200010000000000002359"),
    CTimeRule("ENN000300040005001006001200"), CTimeRule("HNN000300000005000008001800"),
    CTimeRule("INN001500120010000100002359"),
};

void BM_MatchesAt(benchmark::State& state)
{
    CDateTime t(2009, 6, 1, 12, 30);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kRules[i % 7].MatchesAt(t));
        ++i;
    }
}

void BM_MatchesDuring(benchmark::State& state)
{
    const CDateTime a(2009, 6, 1, 12, 30);
    const CDateTime b(2009, 6, 3, 9, 0);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kRules[i % 7].MatchesDuring(a, b));
        ++i;
    }
}

}  // namespace

BENCHMARK(BM_NearestSet)->Arg(4)->Arg(8)->Arg(20);
BENCHMARK(BM_PartialSort)->Arg(4)->Arg(8)->Arg(20);
BENCHMARK(BM_MatchesAt);
BENCHMARK(BM_MatchesDuring);

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"NearestSet/4 : partial_sort/4", "BM_NearestSet/4", "BM_PartialSort/4"},
                                       {"NearestSet/8 : partial_sort/8", "BM_NearestSet/8", "BM_PartialSort/8"},
                                       {"NearestSet/20 : partial_sort/20", "BM_NearestSet/20", "BM_PartialSort/20"}});
}
