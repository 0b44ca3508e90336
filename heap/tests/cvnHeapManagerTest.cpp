// The heap manager with system memory simulated by the test: growth sizes, the 32-area table,
// refusal of system memory, large blocks, areas joining, threads sharing the pool, and the
// threads' caches in front of it.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cvnHeapManager.h"
#include "cvnTestShadowHeap.h"

namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

// System memory for a manager under test: pieces of one reserved region, next to each other
// (upward from its start, or downward from its end), so that consecutive areas touch.
struct FakeSystem {
  static constexpr std::size_t kRegionSize = 256 * kMiB;
  static constexpr std::size_t kPage = 4096;

  char* region = nullptr;
  std::size_t low = 0;   // next piece upward starts here
  std::size_t high = 0;  // next piece downward ends here
  bool downward = false;
  int allowed = -1;      // maps still granted; negative: no limit
  int attempts = 0;
  std::vector<std::size_t> maps;
  std::vector<std::pair<void*, std::size_t>> unmaps;

  void Reset() {
    if (!region) {
      void* p = mmap(nullptr, kRegionSize, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      region = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
    }
    madvise(region, kRegionSize, MADV_DONTNEED);  // fresh zero pages, no pool left behind
    low = 0;
    high = kRegionSize;
    downward = false;
    allowed = -1;
    attempts = 0;
    maps.clear();
    unmaps.clear();
  }
};

FakeSystem g_system;

void* FakeMap(std::size_t bytes) {
  ++g_system.attempts;
  const std::size_t length = (bytes + FakeSystem::kPage - 1) / FakeSystem::kPage * FakeSystem::kPage;
  if (g_system.allowed == 0 || length > g_system.high - g_system.low) return nullptr;
  if (g_system.allowed > 0) --g_system.allowed;
  g_system.maps.push_back(bytes);
  if (g_system.downward) {
    g_system.high -= length;
    return g_system.region + g_system.high;
  }
  g_system.low += length;
  return g_system.region + g_system.low - length;
}

void FakeUnmap(void* address, std::size_t bytes) { g_system.unmaps.emplace_back(address, bytes); }

class cvnHeapManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_system.Reset();
    ASSERT_NE(g_system.region, nullptr);
  }
  void TearDown() override {
    const char* fault = m_heap.CheckPool();
    EXPECT_TRUE(fault == nullptr) << fault;
  }

  // Takes every byte the pool has without letting it grow.
  void FillPool() {
    const int allowed = g_system.allowed;
    g_system.allowed = 0;
    for (std::size_t size = 4 * kMiB; size >= 16; size /= 2) {
      while (m_heap.Malloc(size)) {
      }
    }
    g_system.allowed = allowed;
  }

  cvnCHeapManager m_heap{{&FakeMap, &FakeUnmap}};
};

TEST_F(cvnHeapManagerTest, FirstAllocationCreatesTheFirstArea) {
  EXPECT_EQ(m_heap.AreaCount(), 0u);
  EXPECT_EQ(g_system.attempts, 0);
  void* p = m_heap.Malloc(100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(g_system.maps, std::vector<std::size_t>{cvnCHeapManager::kFirstAreaSize});
  EXPECT_TRUE(m_heap.IsPoolAddress(p));
  EXPECT_FALSE(m_heap.IsPoolAddress(&p));
  m_heap.Free(p);
  m_heap.Free(nullptr);
}

// The area added when an allocation fails: the chunk size for requests up to it, unless the
// chunk cannot hold the rounded request plus the area's 64 bytes of structure (then that, to
// whole pages); beyond the chunk size v + v mod 4096 + 4096, v the rounded request.
TEST_F(cvnHeapManagerTest, GrowthIsBigEnoughForTheRequest) {
  const struct {
    std::size_t chunk;
    std::size_t request;
    std::size_t growth;
  } cases[] = {
      {0x200000, 100000, 0x200000},
      {0x200000, 0x200000 - 16, 0x201000},  // rounds to 0x200000: a bare chunk could not hold it
      {0x200000, 0x1F9000, 0x201000},       // rounds to 0x200000 too (classes of 32 KiB there)
      {4096, 3000, 4096},                   // 3008 + 64 fits
      {4096, 4090, 8192},                   // 4096 + 64 does not
      {4096, 5000, 10240},                  // 5120 + 1024 + 4096
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    g_system.Reset();
    cvnCHeapManager heap({&FakeMap, &FakeUnmap});
    heap.SetHeapChunkSize(c.chunk);
    const int allowed = g_system.allowed;
    g_system.allowed = 0;
    ASSERT_EQ(heap.Malloc(1), nullptr) << "no first area without system memory";
    g_system.allowed = 1;
    ASSERT_NE(heap.Malloc(1), nullptr);
    g_system.allowed = 0;
    for (std::size_t size = 4 * kMiB; size >= 16; size /= 2) {
      while (heap.Malloc(size)) {
      }
    }
    g_system.allowed = allowed;
    void* p = heap.Malloc(c.request);
    EXPECT_NE(p, nullptr) << "the retry after growing succeeds";
    ASSERT_EQ(g_system.maps.size(), 2u);
    EXPECT_EQ(g_system.maps[1], c.growth);
    EXPECT_EQ(heap.CheckPool(), nullptr);
  }
}

TEST_F(cvnHeapManagerTest, TheTableHoldsThirtyTwoAreas) {
  EXPECT_EQ(m_heap.AddHeap(64 * kKiB), 1);
  EXPECT_EQ(m_heap.AreaCount(), 2u) << "the first area comes first";
  while (m_heap.AddHeap(64 * kKiB) == 1) {
  }
  EXPECT_EQ(m_heap.AreaCount(), cvnCHeapManager::kMaxAreas);
  EXPECT_EQ(g_system.attempts, 32) << "no system memory asked for once the table is full";
  EXPECT_EQ(m_heap.Malloc(4 * kMiB), nullptr);
  EXPECT_EQ(g_system.attempts, 32);
  EXPECT_NE(m_heap.Malloc(100), nullptr) << "the areas still serve what fits";
}

TEST_F(cvnHeapManagerTest, AddHeapRefusesUnusableSizes) {
  for (std::size_t size : {std::size_t{0}, cvnTlsf::kMinAreaSize - 1, cvnTlsf::kMaxAreaSize}) {
    EXPECT_EQ(m_heap.AddHeap(size), 0) << size;
  }
  EXPECT_EQ(g_system.attempts, 1) << "only the first area was mapped";
  g_system.allowed = 0;
  EXPECT_EQ(m_heap.AddHeap(64 * kKiB), 0) << "system refuses";
}

TEST_F(cvnHeapManagerTest, RefusedSystemMemoryFailsTheRequest) {
  char* p = static_cast<char*>(m_heap.Malloc(1000));
  std::memset(p, 'r', 1000);
  g_system.allowed = 0;
  const int attempts = g_system.attempts;
  EXPECT_EQ(m_heap.Malloc(3 * kMiB), nullptr);
  EXPECT_EQ(m_heap.Calloc(3, kMiB), nullptr);
  EXPECT_EQ(m_heap.Realloc(p, 3 * kMiB), nullptr);
  EXPECT_EQ(g_system.attempts, attempts + 3) << "one growth attempt each";
  EXPECT_EQ(std::string(p, 1000), std::string(1000, 'r')) << "failed realloc keeps the block";
  EXPECT_EQ(m_heap.MallocLarge(kMiB), nullptr);
}

TEST_F(cvnHeapManagerTest, ZeroSizedAndHugeRequestsNeverGrow) {
  void* p = m_heap.Malloc(64);
  FillPool();
  const int attempts = g_system.attempts;
  EXPECT_EQ(m_heap.Calloc(0, 5), nullptr);
  EXPECT_EQ(m_heap.Calloc(5, 0), nullptr);
  EXPECT_EQ(m_heap.Realloc(nullptr, 0), nullptr);
  EXPECT_EQ(m_heap.Realloc(p, 0), nullptr);
  EXPECT_EQ(m_heap.Malloc(64), p) << "realloc to 0 released the block";
  // 1 GiB or more cannot be served by any area (24 first-level classes).
  EXPECT_EQ(m_heap.Malloc(cvnTlsf::kMaxAreaSize), nullptr);
  EXPECT_EQ(m_heap.Malloc(cvnTlsf::kMaxAreaSize - 1), nullptr);
  EXPECT_EQ(m_heap.Malloc(SIZE_MAX), nullptr);
  EXPECT_EQ(m_heap.Calloc(1 << 15, 1 << 15), nullptr);
  EXPECT_EQ(m_heap.Calloc(SIZE_MAX, 2), nullptr);
  EXPECT_EQ(m_heap.Realloc(p, cvnTlsf::kMaxAreaSize), nullptr);
  EXPECT_EQ(m_heap.AddHeap(cvnTlsf::kMaxAreaSize), 0);
  EXPECT_EQ(g_system.attempts, attempts);
}

TEST_F(cvnHeapManagerTest, NeighbouringAreasJoin) {
  for (bool downward : {false, true}) {
    SCOPED_TRACE(downward ? "each area in front of the last" : "each area behind the last");
    g_system.Reset();
    g_system.downward = downward;
    cvnCHeapManager heap({&FakeMap, &FakeUnmap});
    ASSERT_EQ(heap.AddHeap(2 * kMiB), 1);
    ASSERT_EQ(heap.AddHeap(2 * kMiB), 1);
    g_system.allowed = 0;
    // More than any single area holds.
    char* p = static_cast<char*>(heap.Malloc(3 * kMiB));
    ASSERT_NE(p, nullptr) << "one free block over both areas";
    std::memset(p, 7, 3 * kMiB);
    EXPECT_TRUE(heap.IsPoolAddress(p));
    EXPECT_TRUE(heap.IsPoolAddress(p + 3 * kMiB - 1));
    EXPECT_EQ(heap.CheckPool(), nullptr);
  }
}

TEST_F(cvnHeapManagerTest, LargeBlocksMapExactlyTheirSize) {
  const std::size_t page = std::size_t(getpagesize());
  for (std::size_t size : {std::size_t{1}, 10 * kMiB + 1}) {
    SCOPED_TRACE(size);
    g_system.Reset();
    char* p = static_cast<char*>(m_heap.MallocLarge(size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % page, 0u);
    ASSERT_EQ(g_system.maps, std::vector<std::size_t>{page + size}) << "one header page";
    p[0] = 1;
    p[size - 1] = 1;
    EXPECT_FALSE(m_heap.IsPoolAddress(p));
    m_heap.FreeLarge(p);
    ASSERT_EQ(g_system.unmaps.size(), 1u);
    EXPECT_EQ(g_system.unmaps[0].first, p - page);
    EXPECT_EQ(g_system.unmaps[0].second, page + size);
  }
  EXPECT_EQ(m_heap.MallocLarge(0), nullptr);
  EXPECT_EQ(m_heap.MallocLarge(SIZE_MAX), nullptr);
  m_heap.FreeLarge(nullptr);
  EXPECT_TRUE(g_system.unmaps.size() == 1);
}

struct ManagerHeap {
  cvnCHeapManager& heap;
  void* Malloc(std::size_t n) { return heap.Malloc(n); }
  void Free(void* p) { heap.Free(p); }
  void* Realloc(void* p, std::size_t n) { return heap.Realloc(p, n); }
  void* Calloc(std::size_t c, std::size_t s) { return heap.Calloc(c, s); }
  const char* Check() { return heap.CheckPool(); }
};

// Small chunks: the pool grows often, areas join their neighbours, and once the table is full
// requests fail without harm.
TEST_F(cvnHeapManagerTest, RandomTrafficWithGrowth) {
  m_heap.SetHeapChunkSize(128 * kKiB);
  ManagerHeap heap{m_heap};
  cvnTestShadowHeap<ManagerHeap> shadow(heap, 77);
  shadow.Run(30000, 400, 256 * kKiB, 100);
  if (HasFatalFailure()) return;
  EXPECT_GT(g_system.maps.size(), 2u) << "the pool grew";
}

TEST_F(cvnHeapManagerTest, EightThreadsShareThePool) {
  m_heap.SetHeapChunkSize(256 * kKiB);  // growth happens while the others allocate
  constexpr int kThreads = 8;
  constexpr int kSteps = 20000;
  std::vector<std::string> faults(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t, &faults] {
      std::mt19937 random{unsigned(t)};
      struct Held {
        unsigned char* p;
        std::size_t size;
        unsigned char fill;
      };
      std::vector<Held> held;
      for (int step = 0; step < kSteps && faults[t].empty(); ++step) {
        if (held.size() < 64 && random() % 2 == 0) {
          const std::size_t size = 1 + random() % 4096;
          auto* p = static_cast<unsigned char*>(m_heap.Malloc(size));
          if (!p) continue;
          const auto fill = static_cast<unsigned char>(t * 31 + step);
          std::memset(p, fill, size);
          held.push_back({p, size, fill});
        } else if (!held.empty()) {
          const std::size_t i = random() % held.size();
          for (std::size_t b = 0; b < held[i].size; ++b) {
            if (held[i].p[b] != held[i].fill) faults[t] = "block changed by another thread";
          }
          m_heap.Free(held[i].p);
          held[i] = held.back();
          held.pop_back();
        }
      }
      for (const Held& h : held) m_heap.Free(h.p);
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[t], "") << "thread " << t;
}

// Hands a thread's work over in numbered steps: each side waits for the step the other reached.
class Steps {
 public:
  void Reach(int step) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_step = step;
    m_changed.notify_all();
  }
  void WaitFor(int step) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_step >= step; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_step = 0;
};

// The blocks a thread releases wait in its cache, where they count as free; when the thread ends
// they go back to the pool, which is whole again. A block released by a later destructor of the
// ending thread, after its cache is gone, goes to the pool too.
TEST_F(cvnHeapManagerTest, ThreadCachesCountAsFreeAndGoBackWhenTheThreadEnds) {
  ASSERT_EQ(m_heap.AddHeap(64 * kKiB), 1);  // the pool, without a cache of this thread
  const std::size_t whole = m_heap.FreeSize();
  ASSERT_EQ(m_heap.CachedSize(), 0u);

  struct Late {
    static void Release(void* block) {
      auto* heap = *static_cast<cvnCHeapManager**>(block);
      heap->Free(block);
      heap->Free(heap->Malloc(48));
    }
  };
  pthread_key_t late;
  bool lateKey = false;
  std::size_t cachedGrowth = 0, freeGrowth = 0, released = 0;
  std::thread worker([&] {
    std::vector<void*> blocks;
    for (std::size_t size : {1, 16, 100, 1000, 3000}) {
      for (int i = 0; i < 10; ++i) blocks.push_back(m_heap.Malloc(size));
    }
    // Made after the heap's key: glibc runs key destructors in key order.
    lateKey = pthread_key_create(&late, &Late::Release) == 0;
    if (lateKey) {
      void* block = m_heap.Malloc(200);
      *static_cast<cvnCHeapManager**>(block) = &m_heap;
      pthread_setspecific(late, block);
    }
    const std::size_t cached = m_heap.CachedSize();
    const std::size_t free = m_heap.FreeSize();
    for (void* p : blocks) {
      released += cvnTlsf::BlockSize(p);
      m_heap.Free(p);
    }
    cachedGrowth = m_heap.CachedSize() - cached;
    freeGrowth = m_heap.FreeSize() - free;
  });
  worker.join();
  if (lateKey) pthread_key_delete(late);

  EXPECT_GT(released, 0u);
  EXPECT_EQ(cachedGrowth, released) << "the released blocks stayed in the thread's cache";
  EXPECT_EQ(freeGrowth, released) << "and count as free";
  EXPECT_EQ(m_heap.CachedSize(), 0u);
  EXPECT_EQ(m_heap.FreeSize(), whole) << "every block and the cache itself are back";
  EXPECT_TRUE(lateKey);
}

// With the pool run short, blocks cached by another thread serve the request: they go back to
// the pool before an area is added (system memory would be granted here).
TEST_F(cvnHeapManagerTest, CachedBlocksServeBeforeThePoolGrows) {
  const struct {
    const char* name;
    std::function<void*(cvnCHeapManager&, void* held)> request;
  } cases[] = {
      {"allocation", [](cvnCHeapManager& heap, void*) { return heap.Malloc(1000); }},
      {"zeroed allocation", [](cvnCHeapManager& heap, void*) { return heap.Calloc(10, 100); }},
      {"reallocation", [](cvnCHeapManager& heap, void* held) { return heap.Realloc(held, 1000); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_system.Reset();
    cvnCHeapManager heap({&FakeMap, &FakeUnmap});
    ASSERT_EQ(heap.AddHeap(64 * kKiB), 1);
    Steps steps;
    std::thread worker([&] {
      std::vector<void*> blocks;
      for (int i = 0; i < 8; ++i) blocks.push_back(heap.Malloc(1000));
      steps.Reach(1);
      steps.WaitFor(2);
      for (void* p : blocks) heap.Free(p);
      steps.Reach(3);
      steps.WaitFor(4);
    });
    steps.WaitFor(1);
    void* held = heap.Malloc(16);
    g_system.allowed = 0;
    for (std::size_t size = 4 * kMiB; size >= 16; size /= 2) {
      while (heap.Malloc(size)) {
      }
    }
    g_system.allowed = -1;
    steps.Reach(2);
    steps.WaitFor(3);
    const std::size_t areas = g_system.maps.size();
    EXPECT_GE(heap.CachedSize(), 8 * 1000u);

    void* p = c.request(heap, held);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(g_system.maps.size(), areas) << "no area added";
    steps.Reach(4);
    worker.join();
    EXPECT_EQ(heap.CheckPool(), nullptr);
  }
}

// However many blocks a thread releases, its cache keeps within its bounds (the consistency walk
// checks each list's capacity).
TEST_F(cvnHeapManagerTest, ThreadCachesStayWithinTheirBounds) {
  ASSERT_EQ(m_heap.AddHeap(16 * kMiB), 1);
  std::size_t cached = 0;
  const char* fault = nullptr;
  std::thread worker([&] {
    std::vector<void*> blocks;
    for (std::size_t size = 1; size < 4096; size += 16) {
      for (int i = 0; i < 64; ++i) blocks.push_back(m_heap.Malloc(size));
    }
    for (void* p : blocks) m_heap.Free(p);
    cached = m_heap.CachedSize();
    fault = m_heap.CheckPool();
  });
  worker.join();
  EXPECT_GT(cached, cvnCHeapThreadCache::kThreadBytes / 2);
  EXPECT_LE(cached, cvnCHeapThreadCache::kThreadBytes);
  EXPECT_TRUE(fault == nullptr) << fault;
}

// Every request up to 4 KiB is served by the thread's cache, also those just below 4 KiB that the
// pool rounds up to 4 KiB; beyond, the blocks go to the pool and back.
TEST_F(cvnHeapManagerTest, RequestsUpToFourKiBAreCached) {
  ASSERT_EQ(m_heap.AddHeap(4 * kMiB), 1);
  const struct {
    std::size_t request;
    bool cached;
  } cases[] = {
      {16, true},   {4032, true},   {4033, true}, {4090, true},
      {4096, true}, {4097, false}, {8000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    std::thread worker([&] {
      void* p = m_heap.Malloc(c.request);
      ASSERT_NE(p, nullptr);
      const std::size_t size = cvnTlsf::BlockSize(p);
      const std::size_t before = m_heap.CachedSize();
      m_heap.Free(p);
      EXPECT_EQ(m_heap.CachedSize() - before, c.cached ? size : 0);
      void* again = m_heap.Malloc(c.request);
      if (c.cached) {
        EXPECT_EQ(again, p) << "the cached block serves the same request";
      }
      m_heap.Free(again);
    });
    worker.join();
  }
}

// A thread's cache refills with blocks that lie next to each other, even while the pool holds
// blocks of the size scattered between another thread's: taken one by one, those would come first,
// and the two threads would share cache lines.
TEST_F(cvnHeapManagerTest, RefillsTakeNeighbouringBlocks) {
  ASSERT_EQ(m_heap.AddHeap(4 * kMiB), 1);
  constexpr std::size_t kSize = 48;
  std::vector<void*> kept;
  std::thread scatter([&] {
    // Every other block released: more than the cache keeps, so that holes of the size reach the
    // pool between the blocks kept.
    std::vector<void*> blocks;
    for (int i = 0; i < 1024; ++i) blocks.push_back(m_heap.Malloc(kSize));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (i % 2 == 0) {
        m_heap.Free(blocks[i]);
      } else {
        kept.push_back(blocks[i]);
      }
    }
  });
  scatter.join();
  std::vector<char*> refilled;
  std::thread worker([&] {
    void* first = m_heap.Malloc(kSize);  // from the pool; the refill comes behind it
    for (int i = 0; i < 8; ++i) refilled.push_back(static_cast<char*>(m_heap.Malloc(kSize)));
    for (char* p : refilled) m_heap.Free(p);
    m_heap.Free(first);
  });
  worker.join();
  ASSERT_EQ(refilled.size(), 8u);
  for (std::size_t i = 1; i < refilled.size(); ++i) {
    const std::size_t apart = std::size_t(std::abs(refilled[i] - refilled[i - 1]));
    EXPECT_EQ(apart, kSize + cvnTlsf::kHeaderSize) << i;
  }
  for (void* p : kept) m_heap.Free(p);
}

// Producers allocate, consumers check and release (into their own caches); blocks of every size,
// cached or not. Nothing is damaged or lost.
TEST_F(cvnHeapManagerTest, BlocksReleasedByAnotherThread) {
  m_heap.SetHeapChunkSize(256 * kKiB);
  ASSERT_EQ(m_heap.AddHeap(64 * kKiB), 1);
  const std::size_t whole = m_heap.FreeSize();
  constexpr int kPairs = 3;
  constexpr int kBlocks = 20000;
  struct Sent {
    unsigned char* p;
    std::size_t size;
    unsigned char fill;
  };
  std::mutex mutex;
  std::condition_variable sent;
  std::deque<Sent> queue;
  int producing = kPairs;
  std::vector<int> damaged(kPairs, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kPairs; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random{unsigned(t)};
      for (int i = 0; i < kBlocks; ++i) {
        const std::size_t size = 1 + random() % 6000;
        auto* p = static_cast<unsigned char*>(m_heap.Malloc(size));
        if (!p) continue;
        const auto fill = static_cast<unsigned char>(i);
        std::memset(p, fill, size);
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back({p, size, fill});
        sent.notify_one();
      }
      std::lock_guard<std::mutex> lock(mutex);
      --producing;
      sent.notify_all();
    });
    threads.emplace_back([&, t] {
      for (;;) {
        Sent s;
        {
          std::unique_lock<std::mutex> lock(mutex);
          sent.wait(lock, [&] { return !queue.empty() || producing == 0; });
          if (queue.empty()) return;
          s = queue.front();
          queue.pop_front();
        }
        for (std::size_t b = 0; b < s.size; ++b) {
          if (s.p[b] != s.fill) {
            ++damaged[t];
            break;
          }
        }
        m_heap.Free(s.p);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kPairs; ++t) EXPECT_EQ(damaged[t], 0) << "consumer " << t;
  EXPECT_EQ(m_heap.CachedSize(), 0u);
  if (g_system.maps.size() == 2) {
    EXPECT_EQ(m_heap.FreeSize(), whole) << "every block is back";
  }
}

// Blocks of one thread's cache, handed to other threads: a thread that runs and ends, and a
// thread that waits with its blocks; the owner lives or has ended.
class HandedBlocks {
 public:
  static constexpr std::size_t kSize = 100;  // 112-byte blocks

  // The owner takes `count` blocks, then waits at step 1 until told (step 2) to take more.
  HandedBlocks(cvnCHeapManager& heap, std::size_t count) : m_heap(heap) {
    m_owner = std::thread([this, count] {
      for (std::size_t i = 0; i < count; ++i) m_blocks.push_back(m_heap.Malloc(kSize));
      m_leftover = m_heap.CachedSize();
      m_steps.Reach(1);
      m_steps.WaitFor(2);
      if (m_end) return;
      // What its cache holds and what came back, and nothing from the pool.
      const std::size_t areas = g_system.maps.size();
      for (std::size_t i = 0; i < m_want; ++i) m_again.push_back(m_heap.Malloc(kSize));
      m_grew = g_system.maps.size() != areas;
      for (void* p : m_again) m_heap.Free(p);
    });
    m_steps.WaitFor(1);
  }
  ~HandedBlocks() { EndOwner(); }

  const std::vector<void*>& Blocks() const { return m_blocks; }
  // Their payload bytes (most are 112; the last block of a refill may be larger).
  std::size_t Bytes(std::size_t from, std::size_t to) const {
    std::size_t bytes = 0;
    for (std::size_t i = from; i < to; ++i) bytes += cvnTlsf::BlockSize(m_blocks[i]);
    return bytes;
  }
  std::size_t Leftover() const { return m_leftover; }  // cached bytes of the owner's refills

  // Releases the blocks on a thread of its own; it ends (first) or waits (at `parked` until
  // Continue).
  void ReleaseOnAnotherThread(std::size_t from, std::size_t to, bool ends) {
    m_releaser = std::thread([this, from, to, ends] {
      for (std::size_t i = from; i < to; ++i) m_heap.Free(m_blocks[i]);
      if (ends) return;
      m_releaserSteps.Reach(1);
      m_releaserSteps.WaitFor(2);
    });
    if (ends) {
      m_releaser.join();
    } else {
      m_releaserSteps.WaitFor(1);
    }
  }
  void EndReleaser() {
    if (!m_releaser.joinable()) return;
    m_releaserSteps.Reach(2);
    m_releaser.join();
  }
  // The owner takes `want` blocks of the size again and returns them.
  std::vector<void*> TakeAgain(std::size_t want, bool& grew) {
    m_want = want;
    m_steps.Reach(2);
    m_owner.join();
    grew = m_grew;
    return m_again;
  }
  void EndOwner() {
    EndReleaser();
    if (!m_owner.joinable()) return;
    m_end = true;
    m_steps.Reach(2);
    m_owner.join();
  }

 private:
  cvnCHeapManager& m_heap;
  std::thread m_owner, m_releaser;
  Steps m_steps, m_releaserSteps;
  std::vector<void*> m_blocks, m_again;
  std::size_t m_leftover = 0, m_want = 0;
  bool m_end = false, m_grew = false;
};

// A block released by another thread goes back to the cache it came from (counted there as
// cached) and serves that thread's next requests without the pool; once its cache has ended, it
// goes to the pool.
TEST_F(cvnHeapManagerTest, BlocksReleasedByAnotherThreadGoBackToTheirCache) {
  ASSERT_EQ(m_heap.AddHeap(4 * kMiB), 1);  // the pool, without a cache of this thread
  const std::size_t whole = m_heap.FreeSize();
  // Beyond one batch, so that both a full batch and the rest of one go back; fewer than a list
  // of the size holds.
  constexpr std::size_t kCount = cvnCHeapThreadCache::kOutboxBlocks + 8;
  for (bool ownerEnds : {false, true}) {
    SCOPED_TRACE(ownerEnds ? "owner ended" : "owner lives");
    HandedBlocks handed(m_heap, kCount);
    const std::size_t released = handed.Bytes(0, kCount);
    const std::size_t leftover = handed.Leftover();
    if (ownerEnds) handed.EndOwner();
    handed.ReleaseOnAnotherThread(0, kCount, true);
    if (ownerEnds) {
      EXPECT_EQ(m_heap.CachedSize(), 0u) << "the releasing thread ended: all in the pool";
      EXPECT_EQ(m_heap.FreeSize(), whole);
      continue;
    }
    EXPECT_EQ(m_heap.CachedSize(), leftover + released) << "all back with their owner";
    bool grew = true;
    // At least as many as its cache holds now.
    const std::vector<void*> again = handed.TakeAgain(leftover / 112 + kCount, grew);
    EXPECT_FALSE(grew);
    // Every block of the requests' size serves them again (a larger one waits in its own list).
    std::size_t missing = 0;
    for (void* p : handed.Blocks()) {
      if (cvnTlsf::BlockSize(p) != 112) continue;
      missing += std::find(again.begin(), again.end(), p) == again.end() ? 1 : 0;
    }
    EXPECT_EQ(missing, 0u) << "blocks that did not come back to their owner";
    handed.EndOwner();
    EXPECT_EQ(m_heap.CachedSize(), 0u);
    EXPECT_EQ(m_heap.FreeSize(), whole);
  }
}

// With the pool run short, the blocks on their way back to another thread's cache go to the pool
// before it grows, like the cached ones: those gathered by the releasing thread and those in the
// owner's inbox.
TEST_F(cvnHeapManagerTest, BlocksOnTheirWayBackGoToThePoolWhenItRunsShort) {
  const struct {
    const char* name;
    std::size_t released;
  } cases[] = {
      {"gathered by the releasing thread", cvnCHeapThreadCache::kOutboxBlocks - 1},
      {"in the owner's inbox", cvnCHeapThreadCache::kOutboxBlocks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_system.Reset();
    cvnCHeapManager heap({&FakeMap, &FakeUnmap});
    ASSERT_EQ(heap.AddHeap(64 * kKiB), 1);
    HandedBlocks handed(heap, c.released);
    const std::size_t leftover = handed.Leftover();
    handed.ReleaseOnAnotherThread(0, c.released, false);
    EXPECT_EQ(heap.CachedSize(), leftover + handed.Bytes(0, c.released));
    g_system.allowed = 0;
    for (std::size_t size = 4 * kMiB; size > 4 * kKiB; size /= 2) {  // not through a cache
      while (heap.Malloc(size)) {
      }
    }
    EXPECT_EQ(heap.CachedSize(), 0u) << "every cache, outbox and inbox gave its blocks back";
    g_system.allowed = -1;
    EXPECT_EQ(heap.CheckPool(), nullptr);
    handed.EndOwner();
    EXPECT_EQ(heap.CheckPool(), nullptr);
  }
}

// The child of a fork takes back the blocks on their way to or gathered by threads it does not
// have.
TEST_F(cvnHeapManagerTest, ForkChildTakesBackBlocksOnTheirWayBack) {
  ASSERT_EQ(m_heap.AddHeap(64 * kKiB), 1);
  const std::size_t whole = m_heap.FreeSize();
  constexpr std::size_t kCount = cvnCHeapThreadCache::kOutboxBlocks + 8;
  HandedBlocks handed(m_heap, kCount);
  handed.ReleaseOnAnotherThread(0, kCount, false);  // one batch delivered, the rest gathered
  const std::size_t cached = m_heap.CachedSize();
  ASSERT_GT(cached, kCount * 112);
  m_heap.PrepareFork();
  const pid_t pid = fork();
  if (pid == 0) {
    m_heap.ChildAfterFork();
    alarm(10);
    const bool taken = m_heap.CachedSize() == 0 && m_heap.FreeSize() == whole;
    void* p = m_heap.Malloc(100);
    m_heap.Free(p);
    const bool consistent = m_heap.CheckPool() == nullptr;
    _exit(taken && p && consistent ? 0 : 1);
  }
  m_heap.ParentAfterFork();
  ASSERT_GE(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(m_heap.CachedSize(), cached) << "the parent's threads keep theirs";
}

// fork with manager-held locks, as the library's fork handlers do: the child gives back the cache
// of the thread it does not have, and every lock it inherits is free.
TEST_F(cvnHeapManagerTest, ForkChildTakesBackOtherThreadsCaches) {
  ASSERT_EQ(m_heap.AddHeap(64 * kKiB), 1);
  Steps steps;
  std::thread worker([&] {
    std::vector<void*> blocks;
    for (int i = 0; i < 20; ++i) blocks.push_back(m_heap.Malloc(100 * std::size_t(i) + 1));
    for (void* p : blocks) m_heap.Free(p);
    steps.Reach(1);
    steps.WaitFor(2);
  });
  steps.WaitFor(1);
  ASSERT_GT(m_heap.CachedSize(), 0u);
  m_heap.PrepareFork();
  const pid_t pid = fork();
  if (pid == 0) {
    m_heap.ChildAfterFork();
    alarm(10);  // a lock left held would hang the child
    const bool taken = m_heap.CachedSize() == 0;
    void* p = m_heap.Malloc(1000);
    m_heap.Free(p);
    const bool consistent = m_heap.CheckPool() == nullptr;
    _exit(taken && p && consistent ? 0 : 1);
  }
  m_heap.ParentAfterFork();
  ASSERT_GE(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(m_heap.CachedSize(), 0u) << "the parent's worker still has its cache";
  steps.Reach(2);
  worker.join();
}

}  // namespace
