// Counts heap allocations by standing in front of the allocator: malloc, calloc and realloc go
// on to glibc's own entry points, and the global operator new forms go on to whichever
// definition the program would have bound without this file (the pool's replacement, or the
// C++ library's), found with dlsym(RTLD_NEXT). A new that reaches malloc is counted once.
#include "cvnBenchAllocations.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <new>

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* p, size_t size) noexcept;
void __libc_free(void* p) noexcept;
}

namespace {

std::atomic<int64_t> g_allocations{0};
thread_local int t_insideNew = 0;

void Count() {
    if (t_insideNew == 0) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

template <class Fn>
Fn Next(const char* name) {
    void* next = dlsym(RTLD_NEXT, name);
    if (!next) std::abort();
    return reinterpret_cast<Fn>(next);
}

// One new form: counted, then handed on with malloc's counting held off.
template <class Fn, class... Args>
void* Forward(Fn fn, Args... args) {
    Count();
    ++t_insideNew;
    struct Leave {
        ~Leave() { --t_insideNew; }
    } leave;
    return fn(args...);
}

using Plain = void* (*)(std::size_t);
using PlainNothrow = void* (*)(std::size_t, const std::nothrow_t&);
using Aligned = void* (*)(std::size_t, std::align_val_t);
using AlignedNothrow = void* (*)(std::size_t, std::align_val_t, const std::nothrow_t&);

}  // namespace

int64_t cvnBenchAllocations() { return g_allocations.load(std::memory_order_relaxed); }

extern "C" {

void* malloc(size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) noexcept {
    Count();
    return __libc_realloc(p, size);
}

void free(void* p) noexcept { __libc_free(p); }

}  // extern "C"

void* operator new(std::size_t size) {
    static const Plain next = Next<Plain>("_Znwm");
    return Forward(next, size);
}

void* operator new[](std::size_t size) {
    static const Plain next = Next<Plain>("_Znam");
    return Forward(next, size);
}

void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
    static const PlainNothrow next = Next<PlainNothrow>("_ZnwmRKSt9nothrow_t");
    return Forward(next, size, tag);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    static const PlainNothrow next = Next<PlainNothrow>("_ZnamRKSt9nothrow_t");
    return Forward(next, size, tag);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    static const Aligned next = Next<Aligned>("_ZnwmSt11align_val_t");
    return Forward(next, size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    static const Aligned next = Next<Aligned>("_ZnamSt11align_val_t");
    return Forward(next, size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    static const AlignedNothrow next = Next<AlignedNothrow>("_ZnwmSt11align_val_tRKSt9nothrow_t");
    return Forward(next, size, alignment, tag);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    static const AlignedNothrow next = Next<AlignedNothrow>("_ZnamSt11align_val_tRKSt9nothrow_t");
    return Forward(next, size, alignment, tag);
}
