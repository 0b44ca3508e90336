// The tagged byte blob that overlay part records and feature geometries carry. Kind 1 holds a
// sequence of parts: kind (int32), length n (int32), n bytes, filler to a multiple of 4.
#pragma once

#include <cstdint>

struct AttributeBlob {
    static constexpr int32_t kMultiPart = 1;

    int32_t kind = 0;
    uint8_t* data = nullptr;  // owned, array new
    int32_t length = 0;

    AttributeBlob() = default;
    ~AttributeBlob() { Free(); }
    AttributeBlob(const AttributeBlob&) = delete;
    AttributeBlob& operator=(const AttributeBlob&) = delete;

    void Init();
    // Takes length bytes from data (which may lie in the blob's own buffer); a length of 0 or
    // less empties the blob. Answers the blob's data, none when empty or out of memory.
    uint8_t* Assign(int32_t newKind, const void* source, int32_t newLength);
    void Free();
    uint8_t* CopyFrom(const AttributeBlob& other);
    // Parts of kind above 1 with a positive length and data, in array order.
    uint8_t* BuildMultiPart(int32_t count, const int32_t* kinds, const int32_t* lengths,
                            const void* const* datas);
    // The blob itself when its kind matches, else the first matching part of a multi-part blob.
    const uint8_t* Find(int32_t wanted, int32_t* outLength) const;
};
