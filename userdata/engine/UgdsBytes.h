// Little-endian fields of the on-disk headers, read and written through one bounded view:
// a field outside the view reads as 0 and marks the view failed, it never reads past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class UgdsBytes {
public:
    UgdsBytes(uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }
    size_t Size() const { return size_; }
    uint8_t* Data() const { return data_; }

    uint32_t U32(size_t offset) { return static_cast<uint32_t>(Get(offset, 4)); }
    uint16_t U16(size_t offset) { return static_cast<uint16_t>(Get(offset, 2)); }
    void PutU32(size_t offset, uint32_t value) { Put(offset, 4, value); }
    void PutU16(size_t offset, uint16_t value) { Put(offset, 2, value); }
    bool Equal(size_t offset, const void* bytes, size_t count)
    {
        if (!Fits(offset, count))
            return false;
        return std::memcmp(data_ + offset, bytes, count) == 0;
    }
    void PutBytes(size_t offset, const void* bytes, size_t count)
    {
        if (Fits(offset, count))
            std::memcpy(data_ + offset, bytes, count);
    }

private:
    bool Fits(size_t offset, size_t count)
    {
        if (offset > size_ || count > size_ - offset) {
            ok_ = false;
            return false;
        }
        return true;
    }
    uint64_t Get(size_t offset, size_t count)
    {
        if (!Fits(offset, count))
            return 0;
        uint64_t value = 0;
        for (size_t i = 0; i < count; ++i)
            value |= static_cast<uint64_t>(data_[offset + i]) << (8 * i);
        return value;
    }
    void Put(size_t offset, size_t count, uint64_t value)
    {
        if (!Fits(offset, count))
            return;
        for (size_t i = 0; i < count; ++i)
            data_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }

    uint8_t* data_;
    size_t size_;
    bool ok_ = true;
};
