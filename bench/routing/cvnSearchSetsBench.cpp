// A search-like trace: keys rise as the front grows, one step in ten lowers the key of a node
// already open, and for every two nodes pushed one is settled. The open set updates in place;
// the priority queue pushes a duplicate and skips stale entries when they surface. The work
// set inserts each reached node and looks it up once more, as the expansion does.
#include "cvnBenchRatios.h"
#include "cvnRCOpenSet.h"
#include "cvnRCWorkSet.h"

#include <functional>
#include <queue>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kNodes = 50000;

struct Step {
    uint32_t node;
    uint32_t key;
    bool update;
};

const std::vector<Step>& Trace()
{
    static const std::vector<Step> trace = [] {
        std::vector<Step> t;
        std::mt19937 rng(5);
        uint32_t base = 0;
        uint32_t next = 0;
        while (next < kNodes) {
            base += rng() % 4;
            if (rng() % 10 == 0 && next > 0) {
                t.push_back({static_cast<uint32_t>(rng() % next), base, true});
            } else {
                t.push_back({next++, base + static_cast<uint32_t>(rng() % 1000), false});
            }
        }
        return t;
    }();
    return trace;
}

cvnRCNode NodeAt(uint32_t i)
{
    cvnRCNode n;
    n.segment.endBx = static_cast<int32_t>((i * 2654435761u) % 100000) * 2;
    n.segment.endBy = static_cast<int32_t>(i % 977) * 2;
    n.exitKey = static_cast<uint8_t>(i % 7);
    return n;
}

void BM_OpenSet(benchmark::State& state)
{
    cvnRCWorkSet work({}, {});
    for (uint32_t i = 0; i < kNodes; ++i) {
        work.Insert(NodeAt(i));
    }
    for (auto _ : state) {
        OpenSet heap(nullptr);
        heap.Bind(&work);
        std::vector<uint8_t> open(kNodes, 0);
        uint32_t pushes = 0;
        cvnRCOpenEntry out;
        for (const Step& s : Trace()) {
            if (s.update) {
                if (open[s.node] != 0) {
                    heap.Update(heap.SlotOf(s.node), {s.node, s.key, 0, 0});
                }
                continue;
            }
            heap.Push(s.node, s.key, 0, 0);
            open[s.node] = 1;
            if (++pushes % 2 == 0 && heap.Pop(out) != 0) {
                open[out.node] = 0;
            }
        }
        while (heap.Pop(out) != 0) {
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Trace().size()));
}

void BM_PriorityQueue(benchmark::State& state)
{
    using Item = std::pair<uint32_t, uint32_t>;
    for (auto _ : state) {
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
        std::vector<uint32_t> key(kNodes, 0xFFFFFFFFu);
        std::vector<uint8_t> open(kNodes, 0);
        uint32_t pushes = 0;
        auto pop = [&] {
            while (!queue.empty()) {
                const Item top = queue.top();
                queue.pop();
                if (open[top.second] != 0 && key[top.second] == top.first) {
                    open[top.second] = 0;
                    return;
                }
            }
        };
        for (const Step& s : Trace()) {
            if (s.update) {
                if (open[s.node] != 0) {
                    key[s.node] = s.key;
                    queue.push({s.key, s.node});
                }
                continue;
            }
            key[s.node] = s.key;
            open[s.node] = 1;
            queue.push({s.key, s.node});
            if (++pushes % 2 == 0) {
                pop();
            }
        }
        while (!queue.empty()) {
            pop();
        }
        benchmark::DoNotOptimize(queue);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Trace().size()));
}

void BM_WorkSet(benchmark::State& state)
{
    const cvnRCNodeOrder order{2, 0, 0};
    std::vector<cvnRCNode> nodes;
    for (uint32_t i = 0; i < kNodes; ++i) {
        nodes.push_back(NodeAt(i));
    }
    for (auto _ : state) {
        cvnRCWorkSet set(order, {});
        int64_t found = 0;
        for (const cvnRCNode& n : nodes) {
            found += set.Find(n) >= 0 ? 1 : 0;
            set.Insert(n);
        }
        for (const cvnRCNode& n : nodes) {
            found += set.Find(n) >= 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNodes * 3));
}

void BM_Multiset(benchmark::State& state)
{
    const cvnRCNodeOrder order{2, 0, 0};
    std::vector<cvnRCNode> nodes;
    for (uint32_t i = 0; i < kNodes; ++i) {
        nodes.push_back(NodeAt(i));
    }
    auto less = [&](const cvnRCNode& a, const cvnRCNode& b) { return order.Compare(a, b) < 0; };
    for (auto _ : state) {
        std::multiset<cvnRCNode, decltype(less)> set(less);
        int64_t found = 0;
        for (const cvnRCNode& n : nodes) {
            found += set.find(n) != set.end() ? 1 : 0;
            set.insert(n);
        }
        for (const cvnRCNode& n : nodes) {
            found += set.find(n) != set.end() ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kNodes * 3));
}

BENCHMARK(BM_OpenSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriorityQueue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiset)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"open set / priority_queue", "BM_OpenSet", "BM_PriorityQueue"},
                                       {"work set / multiset", "BM_WorkSet", "BM_Multiset"}});
}
