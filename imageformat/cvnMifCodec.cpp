#include "cvnMifCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr size_t kHashSize = 4096;
constexpr size_t kEmpty = SIZE_MAX;
constexpr size_t kGroupItems = 16;
constexpr size_t kMaxOffset = 4095;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 16;
// The compressed form may grow this far beyond the input before the coder gives up.
constexpr size_t kAllowedGrowth = 4;
// Below this many input bytes left, the growth check is made before every item, not only
// before every group.
constexpr size_t kTailCheck = 256;
// Stream bytes and output bytes one group can take at most: the decoder's checked path runs
// only where fewer remain.
constexpr size_t kGroupInput = 2 * kGroupItems;
constexpr size_t kGroupOutput = kGroupItems * kMaxMatch;

uint32_t Hash(const uint8_t* p)
{
    const uint32_t key = ((((static_cast<uint32_t>(p[0]) << 4) ^ p[1]) << 4) ^ p[2]);
    return ((40543u * key) >> 4) & 0xFFF;
}

void PutControl(uint8_t* at, uint32_t control)
{
    at[0] = static_cast<uint8_t>(control & 0xFF);
    at[1] = static_cast<uint8_t>(control >> 8);
}

}  // namespace

bool cvnMifCompress(const uint8_t* in, size_t n, uint8_t* out, size_t room, size_t* written)
{
    if (n > SIZE_MAX - kMifCompressSlack || room < n + kMifCompressSlack) {
        return false;
    }
    const std::unique_ptr<size_t[]> table(new (std::nothrow) size_t[kHashSize]);
    if (table == nullptr) {
        return false;
    }
    std::fill_n(table.get(), kHashSize, kEmpty);

    const size_t limit = n + kAllowedGrowth;
    uint8_t* control = out;
    uint8_t* dst = out + 2;
    size_t items = 0;
    uint32_t bits = 0;
    size_t p = 0;
    while (p < n) {
        if ((items == 0 || n - p < kTailCheck) && static_cast<size_t>(dst - out) > limit) {
            return false;
        }
        size_t length = 0;
        size_t offset = 0;
        if (p + kMaxMatch <= n) {
            const uint8_t* s = in + p;
            const uint32_t h = Hash(s);
            const size_t q = table[h];
            table[h] = p;
            if (q != kEmpty && q < p && p - q <= kMaxOffset && s[0] == in[q] && s[1] == in[q + 1] &&
                s[2] == in[q + 2]) {
                offset = p - q;
                length = kMinMatch;
                while (length < kMaxMatch && s[length] == in[q + length]) {
                    ++length;
                }
            }
        }
        if (length == 0) {
            *dst++ = in[p++];
            bits >>= 1;
        } else {
            *dst++ = static_cast<uint8_t>(((offset >> 8) << 4) | (length - 1));
            *dst++ = static_cast<uint8_t>(offset & 0xFF);
            p += length;
            bits = (bits >> 1) | 0x8000;
        }
        if (++items == kGroupItems) {
            PutControl(control, bits);
            control = dst;
            dst += 2;
            items = 0;
            bits = 0;
        }
    }
    if (items == 0) {
        dst -= 2;   // a control word with no item after it is not written
    } else {
        PutControl(control, bits >> (kGroupItems - items));
    }
    *written = static_cast<size_t>(dst - out);
    return true;
}

ptrdiff_t cvnMifDecompress(const uint8_t* in, size_t n, uint8_t* out, size_t room)
{
    const uint8_t* src = in;
    const uint8_t* const srcEnd = in + n;
    uint8_t* dst = out;
    uint8_t* const dstEnd = out + room;
    while (src != srcEnd) {
        if (srcEnd - src < 2) {
            return -1;
        }
        uint32_t control = src[0] | (static_cast<uint32_t>(src[1]) << 8);
        src += 2;
        if (static_cast<size_t>(srcEnd - src) >= kGroupInput && static_cast<size_t>(dstEnd - dst) >= kGroupOutput) {
            // A whole group fits both buffers: only the offsets need checking.
            for (size_t k = 0; k < kGroupItems; ++k, control >>= 1) {
                if ((control & 1) == 0) {
                    *dst++ = *src++;
                    continue;
                }
                const size_t offset = (static_cast<size_t>(src[0] & 0xF0) << 4) | src[1];
                const size_t length = (src[0] & 0x0F) + 1u;
                src += 2;
                if (offset == 0 || offset > static_cast<size_t>(dst - out)) {
                    return -1;
                }
                const uint8_t* from = dst - offset;
                if (offset >= kMaxMatch) {
                    // No overlap within 16 bytes; the bytes past length are overwritten later.
                    std::memcpy(dst, from, kMaxMatch);
                    dst += length;
                } else {
                    for (size_t i = 0; i < length; ++i) {
                        *dst++ = *from++;
                    }
                }
            }
            continue;
        }
        for (size_t k = 0; k < kGroupItems && src != srcEnd; ++k, control >>= 1) {
            if ((control & 1) == 0) {
                if (dst == dstEnd) {
                    return -1;
                }
                *dst++ = *src++;
                continue;
            }
            if (srcEnd - src < 2) {
                return -1;
            }
            const size_t offset = (static_cast<size_t>(src[0] & 0xF0) << 4) | src[1];
            const size_t length = (src[0] & 0x0F) + 1u;
            src += 2;
            if (offset == 0 || offset > static_cast<size_t>(dst - out) || length > static_cast<size_t>(dstEnd - dst)) {
                return -1;
            }
            const uint8_t* from = dst - offset;
            for (size_t i = 0; i < length; ++i) {
                *dst++ = *from++;
            }
        }
    }
    return dst - out;
}
