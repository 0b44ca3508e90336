// The shared, use-counted holder of a map-set descriptor. Map entries keep one use for their
// lifetime and each descriptor lookup hands its caller one more; the release that ends the
// last use frees the descriptor and the holder, whatever thread it runs on.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class CMapSetDescriptor;

class CMapSetDescriptorRef {
public:
    // A holder of one use over the descriptor read from containerPath; the holder carries no
    // descriptor when memory for it ran out. Null when the holder itself cannot be made.
    static CMapSetDescriptorRef* Create(const char* containerPath);

    // The descriptor; null when there is none.
    const CMapSetDescriptor* Get() const { return m_descriptor; }

    // Adds a use.
    void AddRef();
    // Drops a use; the one that ends the last frees the descriptor and this holder. The uses
    // left (the holder is gone at 0).
    int32_t Release();
    int32_t GetUseCount() const { return m_uses.load(std::memory_order_acquire); }

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

private:
    explicit CMapSetDescriptorRef(CMapSetDescriptor* descriptor) : m_descriptor(descriptor) {}
    ~CMapSetDescriptorRef();
    CMapSetDescriptorRef(const CMapSetDescriptorRef&) = delete;
    CMapSetDescriptorRef& operator=(const CMapSetDescriptorRef&) = delete;

    CMapSetDescriptor* m_descriptor;
    std::atomic<int32_t> m_uses{1};
};
