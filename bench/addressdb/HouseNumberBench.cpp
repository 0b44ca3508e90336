// The numbered sides of a 500-segment street: filling the range list from the segments'
// addresses, and matching a typed number against it (a new text each time, so the candidates
// are made again).
#include "CHouseNumber.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSegments = 500;

// Segment k numbers 10k..10k+8 on its even side and 10k+1..10k+9 on its odd side, in one of
// five zip codes.
std::vector<CSegmentAddress> Street()
{
    std::vector<CSegmentAddress> street(kSegments);
    for (int k = 0; k < kSegments; ++k) {
        CSegmentAddress& address = street[k];
        std::snprintf(address.sides[0].from, sizeof address.sides[0].from, "%d", 10 * k);
        std::snprintf(address.sides[0].to, sizeof address.sides[0].to, "%d", 10 * k + 8);
        std::snprintf(address.sides[1].from, sizeof address.sides[1].from, "%d", 10 * k + 1);
        std::snprintf(address.sides[1].to, sizeof address.sides[1].to, "%d", 10 * k + 9);
        for (CSegmentAddress::Side& side : address.sides) {
            std::snprintf(side.zip, sizeof side.zip, "4401%d", k % 5);
        }
        address.sides[0].parity = 0;
        address.sides[1].parity = 1;
    }
    return street;
}

void BM_FillRangeList(benchmark::State& state)
{
    const std::vector<CSegmentAddress> street = Street();
    size_t bytes = 0;
    for (auto _ : state) {
        CHouseRangeList list;
        for (int k = 0; k < kSegments; ++k) {
            list.AddRecord(k + 1, street[k]);
        }
        bytes = list.Sides().capacity() * sizeof(CHouseRangeSide);
        benchmark::DoNotOptimize(list.Sides().data());
    }
    state.counters["listBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FillRangeList)->Unit(benchmark::kMicrosecond);

void BM_MatchQuery(benchmark::State& state)
{
    const std::vector<CSegmentAddress> street = Street();
    CHouseRangeList list;
    for (int k = 0; k < kSegments; ++k) {
        list.AddRecord(k + 1, street[k]);
    }
    const CHouseRangeList::Locator everywhere = [](int32_t, const CHouseNumber&) { return true; };
    CHouseNumber numbers[2];
    numbers[0].Set("2503");
    numbers[1].Set("2504");
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.MatchQuery(numbers[i ^= 1], everywhere));
        benchmark::DoNotOptimize(list.ChooseCandidate(nullptr));
    }
}
BENCHMARK(BM_MatchQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
