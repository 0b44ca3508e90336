// The global operators new and delete defined by the library: every form takes its memory from
// the pool, Qt's and the C++ library's own allocations included, and failure follows the
// standard (throwing forms throw std::bad_alloc after the new-handler, nothrow forms give null).
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <QObject>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "cvnHeap.h"
#include "cvnTlsf.h"

namespace {

// Reaches the private data that Qt allocates inside QtCore for every object.
class ProbeObject : public QObject {
 public:
  using QObject::QObject;
  const void* PrivateData() const { return d_ptr.data(); }
};

TEST(cvnHeapOperators, QtAndTheStandardLibraryAllocateFromThePool) {
  auto* parent = new ProbeObject;
  auto* child = new QObject(parent);
  child->setObjectName(QStringLiteral("child"));
  EXPECT_TRUE(cvnHM_IsPoolAddress(parent));
  EXPECT_TRUE(cvnHM_IsPoolAddress(parent->PrivateData())) << "allocated inside QtCore";
  EXPECT_TRUE(cvnHM_IsPoolAddress(child));
  delete parent;

  std::vector<int> numbers(1000, 7);
  EXPECT_TRUE(cvnHM_IsPoolAddress(numbers.data()));

  // The string buffer of a string stream grows inside libstdc++.so.
  std::ostringstream text;
  text << std::string(500, 'x') << 12345;
  const std::string moved = std::move(text).str();
  EXPECT_TRUE(cvnHM_IsPoolAddress(moved.data()));

  const char* fault = cvnHM_CheckPool();
  EXPECT_TRUE(fault == nullptr) << fault;
}

TEST(cvnHeapOperators, EveryFormUsesThePool) {
  constexpr std::size_t kSize = 200;
  using Allocate = std::function<void*()>;
  using Release = std::function<void(void*)>;
  const std::align_val_t a64{64}, a4096{4096}, a8{8};
  const struct {
    const char* name;
    std::size_t alignment;
    Allocate allocate;
    Release release;
  } cases[] = {
      {"new, delete", 16, [] { return ::operator new(kSize); }, [](void* p) { ::operator delete(p); }},
      {"new, sized delete", 16, [] { return ::operator new(kSize); },
       [](void* p) { ::operator delete(p, kSize); }},
      {"nothrow new, nothrow delete", 16, [] { return ::operator new(kSize, std::nothrow); },
       [](void* p) { ::operator delete(p, std::nothrow); }},
      {"new[], delete[]", 16, [] { return ::operator new[](kSize); },
       [](void* p) { ::operator delete[](p); }},
      {"new[], sized delete[]", 16, [] { return ::operator new[](kSize); },
       [](void* p) { ::operator delete[](p, kSize); }},
      {"nothrow new[], nothrow delete[]", 16, [] { return ::operator new[](kSize, std::nothrow); },
       [](void* p) { ::operator delete[](p, std::nothrow); }},
      {"aligned new, aligned delete", 64, [=] { return ::operator new(kSize, a64); },
       [=](void* p) { ::operator delete(p, a64); }},
      {"aligned new, sized aligned delete", 4096, [=] { return ::operator new(kSize, a4096); },
       [=](void* p) { ::operator delete(p, kSize, a4096); }},
      {"aligned nothrow new, aligned nothrow delete", 64,
       [=] { return ::operator new(kSize, a64, std::nothrow); },
       [=](void* p) { ::operator delete(p, a64, std::nothrow); }},
      {"aligned new[], aligned delete[]", 64, [=] { return ::operator new[](kSize, a64); },
       [=](void* p) { ::operator delete[](p, a64); }},
      {"aligned new[], sized aligned delete[]", 64, [=] { return ::operator new[](kSize, a64); },
       [=](void* p) { ::operator delete[](p, kSize, a64); }},
      {"aligned nothrow new[], aligned nothrow delete[]", 4096,
       [=] { return ::operator new[](kSize, a4096, std::nothrow); },
       [=](void* p) { ::operator delete[](p, a4096, std::nothrow); }},
      {"new aligned below the pool's alignment", 8, [=] { return ::operator new(kSize, a8); },
       [=](void* p) { ::operator delete(p, a8); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* p = c.allocate();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(cvnHM_IsPoolAddress(p));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % c.alignment, 0u);
    std::memset(p, 0xEE, kSize);
    c.release(p);
    const char* fault = cvnHM_CheckPool();
    ASSERT_TRUE(fault == nullptr) << fault;
  }

  void* first = ::operator new(0);
  void* second = ::operator new(0);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(first, second) << "new(0) gives distinct addresses";
  ::operator delete(first);
  ::operator delete(second);
}

void* RefuseMemory(std::size_t) { return nullptr; }
void Unmap(void* address, std::size_t bytes) { munmap(address, bytes); }

int g_handlerCalls = 0;

// A new-handler that gives up: the next failure throws.
void GiveUp() {
  ++g_handlerCalls;
  std::set_new_handler(nullptr);
}

// A new-handler that makes memory available again: the retry succeeds.
void RestoreMemory() {
  ++g_handlerCalls;
  cvnHM_SetSystemMemory(nullptr, nullptr);
  std::set_new_handler(nullptr);
}

class cvnHeapOperatorFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    g_handlerCalls = 0;
    cvnHM_SetSystemMemory(&RefuseMemory, &Unmap);
    m_beyondThePool = BeyondThePool();
    ASSERT_NE(m_beyondThePool, 0u);
  }
  void TearDown() override {
    std::set_new_handler(nullptr);
    cvnHM_SetSystemMemory(nullptr, nullptr);
  }

  // A request only growth could serve: the pool keeps every area an earlier test of this process
  // added (the retry below adds one), so the size is measured against the pool as it is now.
  // With system memory refused the probes cannot grow the pool.
  static std::size_t BeyondThePool() {
    for (std::size_t size = 64u << 20; size < cvnTlsf::kMaxAreaSize; size *= 2) {
      void* p = cvnHM_malloc(size);
      if (!p) return size;
      cvnHM_free(p);
    }
    return 0;
  }

  std::size_t m_beyondThePool = 0;
};

TEST_F(cvnHeapOperatorFailure, ThrowingFormsThrowAfterTheNewHandler) {
  std::set_new_handler(&GiveUp);
  EXPECT_THROW((void)::operator new(m_beyondThePool), std::bad_alloc);
  EXPECT_EQ(g_handlerCalls, 1);
  EXPECT_THROW((void)::operator new[](m_beyondThePool), std::bad_alloc);
  EXPECT_THROW((void)::operator new(m_beyondThePool, std::align_val_t{64}), std::bad_alloc);
  EXPECT_THROW((void)::operator new[](m_beyondThePool, std::align_val_t{64}), std::bad_alloc);
  EXPECT_THROW((void)::operator new(SIZE_MAX, std::align_val_t{64}), std::bad_alloc);
}

TEST_F(cvnHeapOperatorFailure, TheRetryAfterTheNewHandlerCanSucceed) {
  std::set_new_handler(&RestoreMemory);
  void* p = ::operator new(m_beyondThePool);
  EXPECT_EQ(g_handlerCalls, 1);
  EXPECT_TRUE(cvnHM_IsPoolAddress(p));
  ::operator delete(p);
}

TEST_F(cvnHeapOperatorFailure, NothrowFormsReturnNull) {
  EXPECT_EQ(::operator new(m_beyondThePool, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](m_beyondThePool, std::nothrow), nullptr);
  EXPECT_EQ(::operator new(m_beyondThePool, std::align_val_t{64}, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](m_beyondThePool, std::align_val_t{64}, std::nothrow), nullptr);
  std::set_new_handler(&GiveUp);
  EXPECT_EQ(::operator new(m_beyondThePool, std::nothrow), nullptr);
  EXPECT_EQ(g_handlerCalls, 1) << "the nothrow forms call the new-handler too";
}

TEST_F(cvnHeapOperatorFailure, OneGibiByteIsRefusedEvenWithMemory) {
  cvnHM_SetSystemMemory(nullptr, nullptr);
  EXPECT_THROW((void)::operator new(std::size_t{1} << 30), std::bad_alloc);
  EXPECT_EQ(::operator new(std::size_t{1} << 30, std::nothrow), nullptr);
}

}  // namespace
