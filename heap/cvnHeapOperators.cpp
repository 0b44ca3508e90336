// The replaceable global operators new and delete, defined once here so that every module loaded
// with libcvnHeap.so (Qt and the C++ library included) allocates from the pool.
//
// The throwing forms throw std::bad_alloc once the pool, after its one retry, and the installed
// new-handler have failed: a compiler drops the null test after a throwing new, so returning null
// would run the constructor at address 0. The nothrow forms return null instead.
#if CVN_HEAP_REPLACE_OPERATORS

#include <cstdint>
#include <new>

#include "cvnHeap.h"
#include "cvnTlsf.h"

#define CVN_HEAP_EXPORT __attribute__((visibility("default")))

namespace {

// Alignments up to the pool's own are served directly. Larger ones over-allocate and keep the
// pool's address in the word in front of the aligned one; the aligned delete forms read it back.
void* AllocateAligned(std::size_t size, std::size_t alignment) noexcept {
  if (alignment <= cvnTlsf::kAlign) return cvnHM_malloc(size);
  if (size > SIZE_MAX - alignment) return nullptr;
  void* raw = cvnHM_malloc(size + alignment);
  if (!raw) return nullptr;
  // raw is 16-aligned, so the aligned address lies 16 to `alignment` bytes behind it.
  const std::uintptr_t aligned = (reinterpret_cast<std::uintptr_t>(raw) + alignment) & ~(alignment - 1);
  reinterpret_cast<void**>(aligned)[-1] = raw;
  return reinterpret_cast<void*>(aligned);
}

void ReleaseAligned(void* p, std::size_t alignment) noexcept {
  if (!p) return;
  cvnHM_free(alignment <= cvnTlsf::kAlign ? p : static_cast<void**>(p)[-1]);
}

// new(0) must still give a distinct address.
std::size_t NonZero(std::size_t size) noexcept { return size ? size : 1; }

void* Allocate(std::size_t size, std::size_t alignment) noexcept {
  return AllocateAligned(NonZero(size), alignment);
}

// The standard's loop: while the allocation fails, call the new-handler; without one, throw.
void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* p = Allocate(size, alignment)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  if (void* p = Allocate(size, alignment)) return p;
  try {
    return AllocateOrThrow(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

constexpr std::size_t kPlain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(kPlain <= cvnTlsf::kAlign);

}  // namespace

CVN_HEAP_EXPORT void* operator new(std::size_t size) { return AllocateOrThrow(size, kPlain); }
CVN_HEAP_EXPORT void* operator new[](std::size_t size) { return AllocateOrThrow(size, kPlain); }
CVN_HEAP_EXPORT void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, kPlain);
}
CVN_HEAP_EXPORT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, kPlain);
}
CVN_HEAP_EXPORT void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, std::size_t(alignment));
}
CVN_HEAP_EXPORT void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, std::size_t(alignment));
}
CVN_HEAP_EXPORT void* operator new(std::size_t size, std::align_val_t alignment,
                                   const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, std::size_t(alignment));
}
CVN_HEAP_EXPORT void* operator new[](std::size_t size, std::align_val_t alignment,
                                     const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, std::size_t(alignment));
}

CVN_HEAP_EXPORT void operator delete(void* p) noexcept { cvnHM_free(p); }
CVN_HEAP_EXPORT void operator delete[](void* p) noexcept { cvnHM_free(p); }
CVN_HEAP_EXPORT void operator delete(void* p, const std::nothrow_t&) noexcept { cvnHM_free(p); }
CVN_HEAP_EXPORT void operator delete[](void* p, const std::nothrow_t&) noexcept { cvnHM_free(p); }
CVN_HEAP_EXPORT void operator delete(void* p, std::size_t) noexcept { cvnHM_free(p); }
CVN_HEAP_EXPORT void operator delete[](void* p, std::size_t) noexcept { cvnHM_free(p); }
CVN_HEAP_EXPORT void operator delete(void* p, std::align_val_t alignment) noexcept {
  ReleaseAligned(p, std::size_t(alignment));
}
CVN_HEAP_EXPORT void operator delete[](void* p, std::align_val_t alignment) noexcept {
  ReleaseAligned(p, std::size_t(alignment));
}
CVN_HEAP_EXPORT void operator delete(void* p, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  ReleaseAligned(p, std::size_t(alignment));
}
CVN_HEAP_EXPORT void operator delete[](void* p, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  ReleaseAligned(p, std::size_t(alignment));
}
CVN_HEAP_EXPORT void operator delete(void* p, std::size_t, std::align_val_t alignment) noexcept {
  ReleaseAligned(p, std::size_t(alignment));
}
CVN_HEAP_EXPORT void operator delete[](void* p, std::size_t, std::align_val_t alignment) noexcept {
  ReleaseAligned(p, std::size_t(alignment));
}

#endif  // CVN_HEAP_REPLACE_OPERATORS
