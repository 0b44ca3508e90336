#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cvnBCRefObject.h"

namespace {

class Probe final : public cvnBCRefObject {
public:
    explicit Probe(std::atomic<int>& destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++m_destroyed; }

private:
    std::atomic<int>& m_destroyed;
};

TEST(cvnBCRefObject, LastReleaseDestroysOnce)
{
    std::atomic<int> destroyed{0};
    Probe* const probe = new Probe(destroyed);
    ASSERT_NE(nullptr, probe);
    probe->AddRef();
    probe->AddRef();
    probe->Release();
    EXPECT_EQ(0, destroyed.load());
    probe->Release();
    EXPECT_EQ(1, destroyed.load());
}

TEST(cvnBCRefObject, CountHoldsUnderConcurrentOwners)
{
    constexpr int kPairs = 100000;
    std::atomic<int> destroyed{0};
    Probe* const probe = new Probe(destroyed);
    ASSERT_NE(nullptr, probe);
    probe->AddRef();  // the test's own reference
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([probe] {
            for (int n = 0; n < kPairs; ++n) {
                probe->AddRef();
                probe->Release();
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(0, destroyed.load());
    probe->Release();
    EXPECT_EQ(1, destroyed.load());
}

}  // namespace
