// Leg results, route entries and the registry of route requests: stops that share a key, legs
// that outlive a refill, and four threads at once (meaningful under ThreadSanitizer, preset
// tsan, and under AddressSanitizer, which sees a freed leg being read).
#include "cvnCRefCountedData.h"
#include "cvnRCRouteRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// The third list's item has no type of its own in the product; the tests give it one.
class cvnRCThirdListData_t : public cvnCRefCountedData {
public:
    explicit cvnRCThirdListData_t(std::atomic<int>& alive) : cvnCRefCountedData(0x03000016, 64, true), m_alive(alive)
    {
        ++m_alive;
    }
    ~cvnRCThirdListData_t() override { --m_alive; }

private:
    std::atomic<int>& m_alive;
};

namespace {

cvnRouteRequest Request(uint32_t routeKey, std::vector<int32_t> stopKeys)
{
    cvnRouteRequest r;
    r.words[0] = routeKey;
    r.words[1] = 5;
    r.options.valueCount = static_cast<uint16_t>(stopKeys.size());
    for (size_t i = 0; i < stopKeys.size() && i < 6; ++i)
        r.options.values[i] = stopKeys[i];
    return r;
}

TEST(RouteRegistry, ListKeysOfAnEmptyRegistry)
{
    cvnRCRouteRegistry registry;
    std::vector<int32_t> keys = {4, 5};
    EXPECT_EQ(registry.ListKeys(keys), -1);
    EXPECT_TRUE(keys.empty());
    cvnRCRouteEntry* entry = nullptr;
    EXPECT_EQ(registry.Find(3, entry), -1);
    EXPECT_EQ(entry, nullptr) << "a lookup creates nothing";
    EXPECT_EQ(registry.FindLeg(3, 1), nullptr);
    EXPECT_EQ(registry.ListKeys(keys), -1);

    for (int32_t key : {9, -2, 4, 9})
        ASSERT_EQ(registry.Ensure(key), 0);
    ASSERT_EQ(registry.ListKeys(keys), 0);
    EXPECT_EQ(keys, (std::vector<int32_t>{-2, 4, 9}));
    ASSERT_EQ(registry.Find(4, entry), 0);
    EXPECT_EQ(entry->GetLegCount(), 0u);
}

TEST(RouteEntry, StopsSharingAKeyShareOneSlot)
{
    cvnRCRouteRegistry registry;
    ASSERT_EQ(registry.Ensure(7), 0);
    cvnRCRouteEntry* entry = nullptr;
    ASSERT_EQ(registry.Find(7, entry), 0);
    // Keys 3 and 1 repeat.
    cvnRouteRequest request = Request(7, {1, 3, 3, 2, 1, 6});
    entry->Fill(request, 44);
    EXPECT_EQ(entry->GetLegCount(), 4u);
    EXPECT_EQ(entry->GetRouteKey(), 7);
    const cvnRouteRequest held = entry->GetRequest();
    ASSERT_EQ(held.options.integers.GetCount(), 1u);
    EXPECT_EQ(held.options.integers.GetValues()[0], 44) << "extra appended to the copy";
    EXPECT_EQ(request.options.integers.GetCount(), 0u) << "not to the request";
    for (int32_t key : {1, 2, 3, 6}) {
        const auto leg = registry.FindLeg(7, key);
        ASSERT_NE(leg, nullptr) << key;
        EXPECT_EQ(leg->GetKey(), key);
    }
    EXPECT_EQ(registry.FindLeg(7, 4), nullptr);
    EXPECT_EQ(registry.FindLeg(8, 1), nullptr);

    cvnRouteRequest many = Request(7, {1, 2, 3, 4, 5, 6});
    many.options.valueCount = 9;  // more stops than keys
    entry->Fill(many, 0);
    EXPECT_EQ(entry->GetLegCount(), 6u);
}

TEST(RouteEntry, HeldLegOutlivesRefillAndReplacedLegsAreFreed)
{
    std::atomic<int> alive{0};
    cvnRCRouteEntry entry;
    entry.Fill(Request(1, {5}), 0);
    std::shared_ptr<cvnRCLegResults> held = entry.FindLeg(5);
    ASSERT_NE(held, nullptr);
    cvnRCLegResults::ThirdListPtr item(new cvnRCThirdListData_t(alive));
    held->SetThirdList(item);
    std::weak_ptr<cvnRCLegResults> watch = held;

    entry.Fill(Request(1, {5, 5}), 0);
    EXPECT_NE(entry.FindLeg(5), held) << "a new leg in the slot";
    cvnRCLegResults::ThirdListPtr out;
    held->GetThirdList(out);
    EXPECT_EQ(out.Get(), item.Get()) << "the held leg still reads";
    held.reset();
    EXPECT_TRUE(watch.expired()) << "freed once let go";

    // The leg that a repeated key replaces within one fill is freed at once.
    entry.Fill(Request(1, {8}), 0);
    std::weak_ptr<cvnRCLegResults> first = entry.FindLeg(8);
    entry.Fill(Request(1, {8, 8}), 0);
    EXPECT_TRUE(first.expired());
    entry.ClearLegs();
    EXPECT_EQ(entry.GetLegCount(), 0u);

    cvnRCLegResults a(3), b(0);
    a.SetThirdList(item);
    b.Assign(a);
    EXPECT_EQ(b.GetKey(), 3);
    b.GetThirdList(out);
    EXPECT_EQ(out.Get(), item.Get());
    item.Reset();
    out.Reset();
    EXPECT_EQ(alive.load(), 1) << "a and b still share it";
}

TEST(RouteRegistry, FourThreadsEnsureFindFillAndList)
{
    std::atomic<int> alive{0};
    auto owned = std::make_unique<cvnRCRouteRegistry>();
    cvnRCRouteRegistry& registry = *owned;
    constexpr int kRounds = 400;
    std::atomic<bool> go{false};
    std::atomic<int> found{0};
    std::atomic<bool> written{false};
    std::vector<std::thread> threads;
    // The bus thread makes and refills entries.
    threads.emplace_back([&] {
        while (!go.load()) {
        }
        for (int i = 0; i < kRounds; ++i) {
            const int32_t key = i % 5;
            registry.Ensure(key);
            cvnRCRouteEntry* entry = nullptr;
            if (registry.Find(key, entry) == 0)
                entry->Fill(Request(static_cast<uint32_t>(key), {1, 2, 3}), i);
        }
        written.store(true);
    });
    // Two readers hold legs and read their items while the entries are refilled.
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&] {
            while (!go.load()) {
            }
            // On until the writer is done, and a round beyond it.
            for (int i = 0; !written.load() || i < kRounds; ++i) {
                if (auto leg = registry.FindLeg(i % 5, 1 + i % 3)) {
                    cvnRCLegResults::ThirdListPtr item(new cvnRCThirdListData_t(alive));
                    leg->SetThirdList(item);
                    cvnRCLegResults::ThirdListPtr out;
                    leg->GetThirdList(out);
                    if (leg->GetKey() == 1 + i % 3)
                        found.fetch_add(1);
                }
            }
        });
    }
    // The interface lists the routes and clears one entry's legs.
    threads.emplace_back([&] {
        while (!go.load()) {
        }
        std::vector<int32_t> keys;
        for (int i = 0; !written.load() || i < kRounds; ++i) {
            if (registry.ListKeys(keys) == 0) {
                for (size_t k = 1; k < keys.size(); ++k)
                    ASSERT_LT(keys[k - 1], keys[k]);
                cvnRCRouteEntry* entry = nullptr;
                if (registry.Find(keys.back(), entry) == 0 && i % 7 == 0)
                    entry->ClearLegs();
            }
        }
    });
    go.store(true);
    for (std::thread& t : threads)
        t.join();
    std::vector<int32_t> keys;
    ASSERT_EQ(registry.ListKeys(keys), 0);
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_GT(found.load(), 0);
    owned.reset();
    EXPECT_EQ(alive.load(), 0) << "every item released with its legs";
}

}  // namespace
