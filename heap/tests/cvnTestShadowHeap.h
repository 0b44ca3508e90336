// Random allocate / release / reallocate / allocate-zeroed traffic against a model of the live
// blocks: every block keeps the byte it was filled with until it is released, and no two live
// blocks overlap. The heap's own consistency walk runs every few operations.
//
// Heap provides Malloc(n), Free(p), Realloc(p, n), Calloc(count, size) and Check() (null when
// consistent). Null results are allowed (a full pool); a failed reallocation must leave the block.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <vector>

template <class Heap>
class cvnTestShadowHeap {
 public:
  cvnTestShadowHeap(Heap& heap, std::uint64_t seed) : m_heap(heap), m_random(seed) {}
  ~cvnTestShadowHeap() { ReleaseAll(); }

  // `steps` operations keeping about `target` blocks live, sizes log-uniform from 0 to maxSize.
  void Run(int steps, std::size_t target, std::size_t maxSize, int checkEvery) {
    std::uniform_real_distribution<double> logSize(0.0, std::log(double(maxSize) + 1));
    auto size = [&] { return std::size_t(std::exp(logSize(m_random))) - 1; };
    for (int step = 1; step <= steps; ++step) {
      const unsigned roll = m_random() % 100;
      const unsigned allocateShare = m_order.size() < target ? 55 : 30;
      if (m_order.empty() || roll < allocateShare) {
        Allocate(size());
      } else if (roll < allocateShare + 10) {
        Zeroed(1 + m_random() % 16, size() / 8 + 1);
      } else if (roll < allocateShare + 35) {
        Reallocate(PickLive(), size());
      } else {
        Release(PickLive());
      }
      if (::testing::Test::HasFatalFailure()) return;
      if (step % checkEvery == 0) CheckHeap();
      if (::testing::Test::HasFatalFailure()) return;
    }
  }

  void ReleaseAll() {
    while (!m_order.empty() && !::testing::Test::HasFatalFailure()) Release(m_order.size() - 1);
    CheckHeap();
  }

  std::size_t LiveCount() const { return m_order.size(); }

 private:
  struct Live {
    std::size_t size;
    unsigned char fill;
  };

  std::size_t PickLive() { return std::size_t(m_random() % m_order.size()); }

  void CheckHeap() {
    const char* fault = m_heap.Check();
    ASSERT_TRUE(fault == nullptr) << fault;
  }

  void Allocate(std::size_t size) {
    void* p = m_heap.Malloc(size);
    if (p) Place(p, size);
  }

  void Zeroed(std::size_t count, std::size_t size) {
    void* p = m_heap.Calloc(count, size);
    if (!p) return;
    ASSERT_EQ(FirstOther(p, count * size, 0), count * size) << "zeroed block not zero";
    Place(p, count * size);
  }

  void Reallocate(std::size_t index, std::size_t size) {
    void* old = m_order[index];
    const Live live = m_live.at(reinterpret_cast<std::uintptr_t>(old));
    if (size == 0) {  // releases the block
      Verify(old, live.size, live.fill);
      Forget(index);
      ASSERT_EQ(m_heap.Realloc(old, 0), nullptr);
      return;
    }
    void* p = m_heap.Realloc(old, size);
    if (!p) {
      Verify(old, live.size, live.fill);
      return;
    }
    Verify(p, std::min(size, live.size), live.fill);
    Forget(index);
    Place(p, size);
  }

  void Release(std::size_t index) {
    void* p = m_order[index];
    const Live live = m_live.at(reinterpret_cast<std::uintptr_t>(p));
    Verify(p, live.size, live.fill);
    Forget(index);
    m_heap.Free(p);
  }

  // Records a new block after checking that it overlaps no live one, and fills it.
  void Place(void* p, std::size_t size) {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    ASSERT_EQ(address % 16, 0u) << "misaligned block";
    auto next = m_live.lower_bound(address);
    if (next != m_live.end()) {
      ASSERT_NE(next->first, address) << "address handed out twice";
      ASSERT_LE(address + size, next->first) << "overlaps the next block";
    }
    if (next != m_live.begin()) {
      auto prev = std::prev(next);
      ASSERT_LE(prev->first + prev->second.size, address) << "overlaps the previous block";
    }
    const auto fill = static_cast<unsigned char>(++m_fills);
    std::memset(p, fill, size);
    m_live.emplace(address, Live{size, fill});
    m_order.push_back(p);
  }

  void Forget(std::size_t index) {
    m_live.erase(reinterpret_cast<std::uintptr_t>(m_order[index]));
    m_order[index] = m_order.back();
    m_order.pop_back();
  }

  static std::size_t FirstOther(const void* p, std::size_t size, unsigned char fill) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    std::size_t i = 0;
    while (i < size && bytes[i] == fill) ++i;
    return i;
  }

  static void Verify(const void* p, std::size_t size, unsigned char fill) {
    ASSERT_EQ(FirstOther(p, size, fill), size) << "block of " << size << " bytes changed";
  }

  Heap& m_heap;
  std::mt19937_64 m_random;
  std::map<std::uintptr_t, Live> m_live;  // by address, for the overlap test
  std::vector<void*> m_order;             // for picking a random live block
  unsigned m_fills = 0;
};
