// Little-endian fields at a decoder's read position, bounded by its record: a field that does
// not fit sets the error flag and reads nothing; once the flag is set nothing is read.
#pragma once

#include "CRecordDecoder.h"

#include <cstdint>
#include <cstring>

inline uint16_t LoadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t LoadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The next n bytes, or null.
inline const uint8_t* TakeField(CRecordDecoder* d, uint32_t n)
{
    if (d->failed || d->record == nullptr || d->Remaining() < n) {
        d->failed = 1;
        return nullptr;
    }
    const uint8_t* p = d->record + d->readOffset;
    d->readOffset = static_cast<uint16_t>(d->readOffset + n);
    return p;
}

inline uint8_t TakeU8(CRecordDecoder* d)
{
    const uint8_t* p = TakeField(d, 1);
    return p != nullptr ? p[0] : 0;
}

inline uint16_t TakeU16(CRecordDecoder* d)
{
    const uint8_t* p = TakeField(d, 2);
    return p != nullptr ? LoadU16(p) : 0;
}

inline uint32_t TakeU32(CRecordDecoder* d)
{
    const uint8_t* p = TakeField(d, 4);
    return p != nullptr ? LoadU32(p) : 0;
}

inline float TakeFloat(CRecordDecoder* d)
{
    const uint32_t bits = TakeU32(d);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
