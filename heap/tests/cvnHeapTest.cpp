// The library's exports on the process-wide pool (shared with everything else in this process).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cvnHeap.h"
#include "cvnTestShadowHeap.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

void ExpectPoolConsistent() {
  const char* fault = cvnHM_CheckPool();
  EXPECT_TRUE(fault == nullptr) << fault;
}

TEST(cvnHeapExports, AllocateAndRelease) {
  void* p = cvnHM_malloc(100);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(cvnHM_IsPoolAddress(p));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
  EXPECT_EQ(cvnHM_GetFreeSize(), 0u) << "no statistics";
  EXPECT_EQ(cvnHM_GetTotalSize(), 0u);
  EXPECT_EQ(cvnHM_GetUsedSize(), 0u);
  cvnHM_free(p);
  cvnHM_free(nullptr);

  EXPECT_EQ(cvnHM_calloc(0, 10), nullptr);
  EXPECT_EQ(cvnHM_calloc(SIZE_MAX / 4, 8), nullptr);
  EXPECT_EQ(cvnHM_realloc(nullptr, 0), nullptr);
  char* q = static_cast<char*>(cvnHM_realloc(nullptr, 10));
  std::memcpy(q, "0123456789", 10);
  q = static_cast<char*>(cvnHM_realloc(q, 100000));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(std::string(q, 10), "0123456789");
  EXPECT_EQ(cvnHM_realloc(q, 0), nullptr);
  EXPECT_EQ(cvnHM_malloc(std::size_t{1} << 30), nullptr) << "1 GiB exceeds every class";
  ExpectPoolConsistent();
}

TEST(cvnHeapExports, AddHeap) {
  EXPECT_EQ(cvnHM_AddHeap(4 * kMiB), 1);
  EXPECT_EQ(cvnHM_AddHeap(16), 0);
  EXPECT_EQ(cvnHM_AddHeap(std::size_t{1} << 30), 0);
  cvnHM_SetHeapChunkSize(64 * 1024);
  void* p = cvnHM_malloc(3 * kMiB);
  cvnHM_SetHeapChunkSize(0x200000);  // the process's later growth as before
  EXPECT_TRUE(cvnHM_IsPoolAddress(p));
  cvnHM_free(p);
  ExpectPoolConsistent();
}

TEST(cvnHeapExports, LargeBlocksLieOutsideThePool) {
  const std::size_t size = 3 * kMiB + 5;
  auto* p = static_cast<unsigned char*>(cvnHM_mallocLarge(size));
  ASSERT_NE(p, nullptr);
  std::memset(p, 0x5A, size);
  EXPECT_FALSE(cvnHM_IsPoolAddress(p));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % std::uintptr_t(getpagesize()), 0u);
  cvnHM_freeLarge(p);
  cvnHM_freeLarge(nullptr);
  EXPECT_EQ(cvnHM_mallocLarge(0), nullptr);
}

struct ExportedHeap {
  void* Malloc(std::size_t n) { return cvnHM_malloc(n); }
  void Free(void* p) { cvnHM_free(p); }
  void* Realloc(void* p, std::size_t n) { return cvnHM_realloc(p, n); }
  void* Calloc(std::size_t c, std::size_t s) { return cvnHM_calloc(c, s); }
  const char* Check() { return cvnHM_CheckPool(); }
};

TEST(cvnHeapExports, RandomTraffic) {
  ExportedHeap heap;
  cvnTestShadowHeap<ExportedHeap> shadow(heap, 4242);
  shadow.Run(20000, 500, 64 * 1024, 200);
}

// Each thread checks its own blocks, reallocating as it goes; the pool must stay consistent.
TEST(cvnHeapExports, EightThreads) {
  constexpr int kThreads = 8;
  constexpr int kSteps = 30000;
  std::atomic<int> damaged{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &damaged] {
      std::mt19937 random{unsigned(100 + t)};
      struct Held {
        unsigned char* p;
        std::size_t size;
      };
      std::vector<Held> held;
      const auto fill = static_cast<unsigned char>(t + 1);
      auto intact = [&](const Held& h) {
        for (std::size_t b = 0; b < h.size; ++b) {
          if (h.p[b] != fill) return false;
        }
        return true;
      };
      for (int step = 0; step < kSteps; ++step) {
        const unsigned roll = random() % 3;
        if (held.size() < 100 && roll == 0) {
          const std::size_t size = 1 + random() % 2048;
          auto* p = static_cast<unsigned char*>(cvnHM_malloc(size));
          std::memset(p, fill, size);
          held.push_back({p, size});
        } else if (!held.empty() && roll == 1) {
          Held& h = held[random() % held.size()];
          if (!intact(h)) ++damaged;
          const std::size_t size = 1 + random() % 8192;
          h.p = static_cast<unsigned char*>(cvnHM_realloc(h.p, size));
          std::memset(h.p, fill, size);
          h.size = size;
        } else if (!held.empty()) {
          const std::size_t i = random() % held.size();
          if (!intact(held[i])) ++damaged;
          cvnHM_free(held[i].p);
          held[i] = held.back();
          held.pop_back();
        }
      }
      for (const Held& h : held) cvnHM_free(h.p);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(damaged.load(), 0);
  ExpectPoolConsistent();
}

}  // namespace
