// The successor cache's ring (lists by junction and front, oldest evicted first, nothing
// overwritten) and the generator that asks the road network only on a cache miss.
#include "GridNetwork.h"
#include "cvnRCSearchStats.h"
#include "cvnRCSuccessorCache.h"
#include "cvnRCSuccessorGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <vector>

namespace {

// A node segment whose far end is the junction (x, y); id tells segments apart.
CRoadSegment Ending(int32_t x, int32_t y, uint32_t id = 1)
{
    CRoadSegment s;
    s.featureId.recordNumber = id;
    s.attributes = CRoadSegment::kFilled;
    s.endBx = x * 2;
    s.endBy = y * 2;
    return s;
}

std::vector<cvnRCSuccessor> Records(uint32_t tag, uint32_t count)
{
    std::vector<cvnRCSuccessor> out(count);
    for (uint32_t i = 0; i < count; ++i) {
        out[i].lengthWord = tag;
        out[i].costWord = i;
        out[i].toSegment.featureId.recordNumber = tag * 100 + i;
    }
    return out;
}

// count by reference: it is read after the call that fills it.
bool Holds(const cvnRCSuccessor* records, const uint32_t& count, uint32_t tag, uint32_t expected)
{
    if (records == nullptr || count != expected) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].lengthWord != tag || records[i].costWord != i ||
            records[i].toSegment.featureId.recordNumber != tag * 100 + i) {
            return false;
        }
    }
    return true;
}

class Ring : public ::testing::Test {
protected:
    // A fixed ring of `bytes`.
    cvnRCSuccessorCache& MakeRing(uint32_t bytes)
    {
        m_buffer.assign(bytes / 8, 0);
        const auto low = reinterpret_cast<uintptr_t>(m_buffer.data());
        m_cache = std::make_unique<cvnRCSuccessorCache>(m_manager, low, low + bytes);
        return *m_cache;
    }

    SearchRegionManager m_manager{1};
    std::vector<uint64_t> m_buffer;
    std::unique_ptr<cvnRCSuccessorCache> m_cache;
};

TEST_F(Ring, ListsAreKeyedByJunctionAndFront)
{
    cvnRCSuccessorCache& cache = MakeRing(4096);
    const auto forward = Records(1, 3);
    const auto backward = Records(2, 2);
    ASSERT_TRUE(cache.Store(forward.data(), 3, 0, {10, 20}));
    uint32_t count = 0;
    EXPECT_EQ(cache.Find(Ending(10, 20), 1, count), nullptr);   // never the other front's list
    ASSERT_TRUE(cache.Store(backward.data(), 2, 1, {10, 20}));
    // Two segments ending at one junction share its list.
    EXPECT_TRUE(Holds(cache.Find(Ending(10, 20, 1), 0, count), count, 1, 3));
    EXPECT_TRUE(Holds(cache.Find(Ending(10, 20, 2), 0, count), count, 1, 3));
    EXPECT_TRUE(Holds(cache.Find(Ending(10, 20, 3), 1, count), count, 2, 2));
    EXPECT_EQ(cache.Find(Ending(10, 21), 0, count), nullptr);
    EXPECT_EQ(cache.Find(Ending(11, 20), 0, count), nullptr);
    EXPECT_EQ(cache.Count(0), 1u);
    EXPECT_EQ(cache.Count(1), 1u);
    // A dead end is a list too.
    ASSERT_TRUE(cache.Store(nullptr, 0, 0, {5, 5}));
    count = 9;
    EXPECT_NE(cache.Find(Ending(5, 5), 0, count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST_F(Ring, EvictsOldestFirstAndNeverOverwritesALiveList)
{
    // Random list sizes through a small ring, wrapping many times: every list found is intact,
    // and the lists found are always the newest ones, the last stored among them.
    constexpr uint32_t kBytes = 4096;
    cvnRCSuccessorCache& cache = MakeRing(kBytes);
    std::mt19937 random(7);
    std::deque<uint32_t> stored;   // tags in order of storing
    for (uint32_t tag = 1; tag <= 600; ++tag) {
        const uint32_t count = random() % 12;
        const auto records = Records(tag, count);
        ASSERT_TRUE(cache.StoreEvicting(records.data(), count, tag & 1, {static_cast<int32_t>(tag), 0}));
        stored.push_back(tag);
        std::map<uint32_t, uint32_t> sizes;
        bool missingSeen = false;
        for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
            uint32_t found = 0;
            const cvnRCSuccessor* list = cache.Find(Ending(static_cast<int32_t>(*it), 0), *it & 1, found);
            if (list == nullptr) {
                missingSeen = true;
                continue;
            }
            ASSERT_FALSE(missingSeen) << "list " << *it << " outlived a newer one";
            if (found != 0) {
                ASSERT_EQ(list[0].lengthWord, *it);
                ASSERT_EQ(list[found - 1].costWord, found - 1);
                ASSERT_EQ(list[found - 1].toSegment.featureId.recordNumber, *it * 100 + found - 1);
            }
        }
        ASSERT_LE(cache.UsedBytes(), kBytes);
        while (!stored.empty()) {
            uint32_t found = 0;
            if (cache.Find(Ending(static_cast<int32_t>(stored.front()), 0), stored.front() & 1, found) != nullptr) {
                break;
            }
            stored.pop_front();
        }
        ASSERT_EQ(cache.Count(0) + cache.Count(1), stored.size());
    }
    EXPECT_LT(stored.size(), 600u);   // evictions did happen
}

TEST_F(Ring, ListsStoredTwiceAtAJunctionAnswerInStoreOrderAsTheOldestGo)
{
    // Three lists at one junction and front, one at another among them: Find answers the
    // earliest live one, and as small stores push the oldest out the junction's answer passes
    // to the next stored there, then to none.
    cvnRCSuccessorCache& cache = MakeRing(1024);
    const auto a = Records(1, 2);
    const auto b = Records(2, 3);
    const auto c = Records(3, 1);
    const auto other = Records(4, 2);
    ASSERT_TRUE(cache.Store(a.data(), 2, 0, {7, 7}));
    ASSERT_TRUE(cache.Store(other.data(), 2, 0, {8, 7}));
    ASSERT_TRUE(cache.Store(b.data(), 3, 0, {7, 7}));
    ASSERT_TRUE(cache.Store(c.data(), 1, 0, {7, 7}));
    EXPECT_EQ(cache.Count(0), 4u);
    std::vector<uint32_t> answers;   // each change of the junction's answer, 0 for none
    uint32_t count = 0;
    const cvnRCSuccessor* list = cache.Find(Ending(7, 7), 0, count);
    ASSERT_TRUE(Holds(list, count, 1, 2));
    answers.push_back(1);
    for (int32_t k = 0; k < 40 && answers.back() != 0; ++k) {
        ASSERT_TRUE(cache.StoreEvicting(nullptr, 0, 1, {100 + k, 0}));
        list = cache.Find(Ending(7, 7), 0, count);
        const uint32_t tag = list == nullptr ? 0 : list[0].lengthWord;
        if (list != nullptr) {
            ASSERT_TRUE(Holds(list, count, tag, tag == 1 ? 2 : tag == 2 ? 3 : 1));
        }
        if (tag != answers.back()) {
            answers.push_back(tag);
        }
        EXPECT_LE(cache.Count(0), 4u);   // the small lists are the other front's
    }
    EXPECT_EQ(answers, (std::vector<uint32_t>{1, 2, 3, 0}));
    EXPECT_EQ(cache.Count(0), 0u);
    EXPECT_EQ(cache.Find(Ending(8, 7), 0, count), nullptr);
}

TEST_F(Ring, AnswersFollowStoreOrderThroughGrowthEvictionAndRepeatedJunctions)
{
    // Small lists at a few hundred junctions (negative, shared rows and columns, many stored
    // again), both fronts, through a ring that holds a couple of hundred: after every store each
    // junction and front answers the earliest stored of its live lists, or nothing.
    cvnRCSuccessorCache& cache = MakeRing(24 * 1024);
    std::mt19937 random(11);
    struct Stored {
        uint32_t tag;
        uint32_t direction;
        GeoMapPoint point;
        uint32_t count;
    };
    std::deque<Stored> live;   // in store order; the ring drops the oldest
    std::vector<GeoMapPoint> points;
    for (int32_t x = -9; x < 9; ++x) {
        for (int32_t y = -1; y < 16; ++y) {
            points.push_back({x * 3, y * 7 - 5});
        }
    }
    uint32_t evicted = 0;
    for (uint32_t tag = 1; tag <= 2500; ++tag) {
        const uint32_t direction = random() % 2;
        const GeoMapPoint point = points[random() % points.size()];
        const Stored item{tag, direction, point, static_cast<uint32_t>(random() % 3)};
        const auto records = Records(tag, item.count);
        ASSERT_TRUE(cache.StoreEvicting(records.data(), item.count, item.direction, item.point));
        live.push_back(item);
        while (live.size() > cache.Count(0) + cache.Count(1)) {
            live.pop_front();
            ++evicted;
        }
        for (const GeoMapPoint& p : points) {
            for (uint32_t d = 0; d < 2; ++d) {
                const auto first = std::find_if(live.begin(), live.end(), [&](const Stored& e) {
                    return e.direction == d && e.point.x == p.x && e.point.y == p.y;
                });
                uint32_t count = 0;
                const cvnRCSuccessor* list = cache.Find(Ending(p.x, p.y), d, count);
                if (first == live.end()) {
                    ASSERT_EQ(list, nullptr) << "tag " << tag << " at " << p.x << "," << p.y;
                } else {
                    ASSERT_NE(list, nullptr) << "tag " << tag << " at " << p.x << "," << p.y;
                    ASSERT_EQ(count, first->count);
                    ASSERT_TRUE(count == 0 || Holds(list, count, first->tag, first->count));
                }
            }
        }
    }
    EXPECT_GT(live.size(), 100u);   // many lists at once
    EXPECT_GT(evicted, 1000u);
}

// Blocks from the pool, counted, refused while `refuse` is set.
class CountingAllocator final : public IEngAllocator {
public:
    void* Alloc(uint32_t size) override
    {
        if (refuse) {
            return nullptr;
        }
        ++live;
        return ::operator new(size);
    }
    void* Realloc(void*, uint32_t) override { return nullptr; }
    int Free(void* block) override
    {
        --live;
        ::operator delete(block);
        return 1;
    }
    uint32_t GetUsed() override { return kEngAllocatorUnknown; }
    uint32_t GetCapacity() override { return kEngAllocatorUnknown; }

    int64_t live = 0;
    bool refuse = false;
};

TEST(AllocatorCache, KeepsEveryListAndFreesThemAllAtTeardown)
{
    SearchRegionManager manager{1};
    CountingAllocator allocator;
    {
        cvnRCSuccessorCache cache(manager, allocator);
        for (int32_t i = 0; i < 500; ++i) {
            const auto records = Records(static_cast<uint32_t>(i + 1), static_cast<uint32_t>(i % 4));
            ASSERT_TRUE(cache.StoreEvicting(records.data(), static_cast<uint32_t>(i % 4), static_cast<uint32_t>(i & 1),
                                            {i % 300, -i % 7}));
        }
        EXPECT_EQ(allocator.live, 500);
        EXPECT_EQ(cache.Count(0) + cache.Count(1), 500u);
        // A junction stored twice answers its first list.
        uint32_t count = 0;
        EXPECT_TRUE(Holds(cache.Find(Ending(1, -1), 1, count), count, 2, 1));
        EXPECT_TRUE(Holds(cache.Find(Ending(299, -5), 1, count), count, 300, 3));
        // Refused memory: the store fails, nothing is evicted for it.
        allocator.refuse = true;
        const auto records = Records(9, 2);
        EXPECT_FALSE(cache.StoreEvicting(records.data(), 2, 0, {1000, 0}));
        EXPECT_EQ(cache.Find(Ending(1000, 0), 0, count), nullptr);
        EXPECT_EQ(cache.Count(0) + cache.Count(1), 500u);
        EXPECT_TRUE(Holds(cache.Find(Ending(1, -1), 1, count), count, 2, 1));
        allocator.refuse = false;
    }
    EXPECT_EQ(allocator.live, 0);
}

TEST_F(Ring, AListLargerThanTheRingEmptiesItAndFails)
{
    cvnRCSuccessorCache& cache = MakeRing(2048);
    const auto small = Records(1, 4);
    ASSERT_TRUE(cache.Store(small.data(), 4, 0, {1, 1}));
    const auto huge = Records(2, 30);   // 32 + 30 x 84 bytes
    EXPECT_FALSE(cache.StoreEvicting(huge.data(), 30, 0, {2, 2}));
    EXPECT_EQ(cache.Count(0), 0u);
    EXPECT_EQ(cache.UsedBytes(), 0u);
    EXPECT_TRUE(cache.StoreEvicting(small.data(), 4, 1, {1, 1}));   // still usable
}

class CountingSource final : public ISuccessorSource {
public:
    int EnumerateSuccessors(const CRoadSegment& node, const uint32_t (&query)[9],
                            std::vector<cvnRCSuccessor>& out) override
    {
        ++queries;
        lastQuery.assign(query, query + 9);
        if (fail) {
            return 0;
        }
        const uint32_t tag = static_cast<uint32_t>(CRoadSegment::Coordinate(node.endBx));
        const auto records = Records(tag, tag % 5 == 0 ? 0 : count);
        out.insert(out.end(), records.begin(), records.end());
        return 1;
    }
    uint32_t queries = 0;
    uint32_t count = 3;
    bool fail = false;
    std::vector<uint32_t> lastQuery;
};

class Generator : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_block.assign(8 * kRCSearchPageSize / 8, 0);
        const auto start = reinterpret_cast<uintptr_t>(m_block.data());
        m_regions.SetBlock(start, start + 8 * kRCSearchPageSize);
        m_regions.ResetForSearch(2, 0, 0, 0);
    }

    std::vector<uint64_t> m_block;
    SearchRegionManager m_regions{2};
    CountingSource m_source;
    cvnRCSearchStats m_stats;
};

TEST_F(Generator, AsksTheNetworkOncePerJunctionAndFront)
{
    cvnRCSuccessorGenerator generator(m_source, &m_regions, 1, true, 0, true, 2, &m_stats);
    uint32_t count = 0;
    EXPECT_TRUE(Holds(generator.GetSuccessors(Ending(7, 3), 0, count, 42), count, 7, 3));
    EXPECT_EQ(m_source.lastQuery, (std::vector<uint32_t>{1, 0, 1, 1, 3, 2, 1, 0, 42}));
    EXPECT_TRUE(Holds(generator.GetSuccessors(Ending(7, 3, 9), 0, count, 42), count, 7, 3));
    EXPECT_EQ(m_source.queries, 1u);
    EXPECT_TRUE(Holds(generator.GetSuccessors(Ending(7, 3), 1, count, 5), count, 7, 3));
    EXPECT_EQ(m_source.queries, 2u);
    EXPECT_EQ(m_source.lastQuery[cvnRCSuccessorGenerator::kDirection], 0u);
    // A dead end: an empty list, cached.
    EXPECT_NE(generator.GetSuccessors(Ending(10, 0), 0, count, 0), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_NE(generator.GetSuccessors(Ending(10, 0), 0, count, 0), nullptr);
    EXPECT_EQ(m_source.queries, 3u);
    EXPECT_EQ(m_stats.Get(cvnRCSearchStats::kSuccessorQueries), 3u);
    ASSERT_NE(generator.Cache(), nullptr);
    EXPECT_EQ(generator.Cache()->Count(0), 2u);

    // Many junctions: the ring takes more pages, then evicts, and answers stay right.
    for (int32_t x = 11; x < 3000; ++x) {
        ASSERT_TRUE(Holds(generator.GetSuccessors(Ending(x, 0), 0, count, 0), count, static_cast<uint32_t>(x),
                          x % 5 == 0 ? 0 : 3));
    }
    EXPECT_GT(generator.Cache()->PageCount(), 1u);
    EXPECT_TRUE(generator.Cache()->Full());
}

TEST_F(Generator, FailuresAndTheDistanceProfiles)
{
    cvnRCSuccessorGenerator generator(m_source, &m_regions, 0, true, 0, true, 8, nullptr);
    uint32_t count = 7;
    m_source.fail = true;
    EXPECT_EQ(generator.GetSuccessors(Ending(1, 1), 0, count, 0), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(m_source.lastQuery[cvnRCSuccessorGenerator::kTimeMode], 0u);   // pedestrian: distance
    m_source.fail = false;
    // A list larger than the whole ring: not kept, and no answer.
    std::vector<uint64_t> small(256);
    const auto low = reinterpret_cast<uintptr_t>(small.data());
    cvnRCSuccessorCache tiny(m_regions, low, low + 2048);
    cvnRCSuccessorGenerator seeding(m_source, &tiny, 0, 2, nullptr);
    m_source.count = 30;
    EXPECT_EQ(seeding.GetSuccessors(Ending(1, 1), 0, count, 0), nullptr);
    EXPECT_EQ(m_source.lastQuery[cvnRCSuccessorGenerator::kMode], 1u);
    // Without a cache the list is the generator's own.
    cvnRCSuccessorGenerator uncached(m_source, nullptr, 0, false, 0, true, 2, nullptr);
    EXPECT_TRUE(Holds(uncached.GetSuccessors(Ending(1, 1), 0, count, 0), count, 1, 30));
    const cvnRCSuccessor* copy = uncached.CopySuccessors(uncached.GetSuccessors(Ending(2, 1), 0, count, 0), count);
    EXPECT_TRUE(Holds(copy, count, 2, 30));
}

bool SameSegment(const CRoadSegment& a, const CRoadSegment& b)
{
    return a.featureId.recordNumber == b.featureId.recordNumber && a.featureId.layerWord == b.featureId.layerWord &&
           a.endWordA == b.endWordA && a.endWordB == b.endWordB && a.endAx == b.endAx && a.endAy == b.endAy &&
           a.endBx == b.endBx && a.endBy == b.endBy && a.attributes == b.attributes;
}

// Road r's place in the junction's list of roads.
uint8_t PlaceAt(const GridNetwork& net, uint32_t r, uint32_t j)
{
    const auto& roads = net.Incident(j);
    const auto it = std::find(roads.begin(), roads.end(), r);
    return it == roads.end() ? 255 : static_cast<uint8_t>(it - roads.begin());
}

// Every junction of the grid network, through a caching generator: its moves are its roads in
// their order, each leaving the junction with its keys at both ends; after a road's direction
// changes a fresh cache sees the change; a point beside a junction is none.
TEST_F(Generator, TheGridNetworksMovesAreItsRoadsInOrder)
{
    GridNetwork net(23, 19, 5, 7);
    const auto check = [&](cvnRCSuccessorGenerator& generator) {
        for (uint32_t j = 0; j < net.JunctionCount(); ++j) {
            for (uint32_t pass = 0; pass < 2; ++pass) {   // asked, then cached
                CRoadSegment node;
                node.endBx = net.Point(j).x * 2;
                node.endBy = net.Point(j).y * 2;
                uint32_t count = 0;
                const cvnRCSuccessor* moves = generator.GetSuccessors(node, 0, count, 0);
                ASSERT_NE(moves, nullptr);
                const auto& roads = net.Incident(j);
                ASSERT_EQ(count, roads.size());
                for (uint32_t k = 0; k < count; ++k) {
                    const uint32_t r = roads[k];
                    const GridNetwork::Road& road = net.RoadAt(r);
                    const uint32_t far = road.a == j ? road.b : road.a;
                    const cvnRCSuccessor& m = moves[k];
                    EXPECT_TRUE(SameSegment(m.toSegment, net.Away(r, j))) << j << " " << k;
                    EXPECT_TRUE(SameSegment(m.nodeSegment, net.Away(r, j))) << j << " " << k;
                    EXPECT_EQ(m.toSegment.DirectionCode(), road.a == j ? road.code : road.code ^ (road.code < 2));
                    EXPECT_EQ(m.entryKey, k);
                    EXPECT_EQ(m.exitKey, PlaceAt(net, r, far));
                    EXPECT_EQ(m.Length(), road.cost);
                    EXPECT_EQ((m.lengthWord & cvnRCSuccessor::kTrafficStretch) != 0, road.traffic);
                    EXPECT_EQ(m.costWord, road.cost);
                    EXPECT_EQ(m.restrictionMask, 0u);
                    EXPECT_EQ(m.trafficReference, 0u);
                }
            }
        }
    };
    {
        cvnRCSuccessorGenerator generator(net, &m_regions, 0, true, 0, true, 2, nullptr);
        check(generator);
    }
    for (uint32_t r = 0; r < net.RoadCount(); r += 3) {
        net.SetCode(r, (net.RoadAt(r).code + 1) % 3);
    }
    m_regions.ResetForSearch(2, 0, 0, 0);
    cvnRCSuccessorGenerator generator(net, &m_regions, 1, true, 0, true, 2, nullptr);
    check(generator);

    const GeoMapPoint p = net.Point(40);
    for (const auto& [x, y] : {std::pair{p.x + 1, p.y}, {p.x, p.y - 1}, {p.x + 1000, p.y}, {-p.x, p.y},
                               {p.x, 19 * 1000 + p.y % 1000}, {23 * 1000 + p.x % 1000, p.y}}) {
        CRoadSegment node;
        node.endBx = x * 2;
        node.endBy = y * 2;
        uint32_t count = 7;
        EXPECT_EQ(generator.GetSuccessors(node, 0, count, 0), nullptr) << x << "," << y;
    }
}

}  // namespace
