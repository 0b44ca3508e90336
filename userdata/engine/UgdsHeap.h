// The store's allocation wrapper: the system heap (the process-wide pool), with a growable
// buffer whose failure leaves the old block as it was.
#pragma once

#include <cstddef>
#include <cstdint>

class UgdsHeap {
public:
    int Init(uint32_t size);
    bool Initialised() const { return initialised_; }
    static void* Alloc(size_t bytes);
    static void Free(void* block);
    // A new block of newSize holding min(newSize, keep) bytes of the old one, which is freed;
    // null (old block untouched) when the new one cannot be had.
    static void* Grow(void* block, size_t newSize, size_t keep);

private:
    bool initialised_ = false;
};

// A buffer grown on demand and never shrunk (the store's shared output buffer).
struct UgdsGrowBuffer {
    uint8_t* data = nullptr;
    size_t used = 0;
    size_t capacity = 0;

    UgdsGrowBuffer() = default;
    ~UgdsGrowBuffer() { UgdsHeap::Free(data); }
    UgdsGrowBuffer(const UgdsGrowBuffer&) = delete;
    UgdsGrowBuffer& operator=(const UgdsGrowBuffer&) = delete;

    // At least bytes of room, the bytes in use kept; false (buffer unchanged) on failure.
    bool Grow(size_t bytes, size_t keep);
    // The buffer with bytes in use, or null.
    uint8_t* Get(size_t bytes);
};
