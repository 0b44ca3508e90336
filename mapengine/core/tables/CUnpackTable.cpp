#include "CUnpackTable.h"

#include <algorithm>
#include <cstring>

#include "UnpackTableRoutines.h"

CUnpackTable::CUnpackTable()
{
    UnpackTableInit(this);
}

CUnpackTable::~CUnpackTable()
{
    UnpackTableFree(this);
}

int CUnpackTable::Load(const char* path)
{
    return UnpackTableLoad(path, this);
}

void CUnpackTable::AllocArrays()
{
    UnpackTableAlloc(this);
}

bool CUnpackTable::IsComplete() const
{
    return codeLengths != nullptr && limits != nullptr && offsets != nullptr && symbols != nullptr &&
           dictionaryIndex != nullptr && dictionary != nullptr;
}

int32_t CUnpackTable::Decode(const uint8_t* packed, uint32_t packedLength, uint8_t* output, uint32_t outputSize,
                             int needEnd) const
{
    if (!IsComplete() || (packed == nullptr && packedLength > 0) || (output == nullptr && outputSize > 0)) {
        return kDecodeFailed;
    }
    const uint32_t room = std::min<uint32_t>(outputSize, INT32_MAX);   // the count must fit the result
    const uint32_t lengthOffset = header[kLengthOffset];
    const uint32_t limitCount = header[kLimitCount];
    const int64_t firstLimit = header[kFirstLimit];
    const int64_t longCodeLimit = 9 - int64_t{lengthOffset};
    // Refilling at this many consumed bits keeps the longest code (A + K - 1 bits) in the window.
    const uint32_t refillAt = 34 - lengthOffset - limitCount;
    const uint64_t packedBits = uint64_t{packedLength} * 8;

    // Bytes past the packed ones read as 0; a code that needs them is never taken.
    uint64_t next = 0;
    auto nextByte = [&]() -> uint32_t {
        const uint32_t byte = next < packedLength ? packed[next] : 0;
        ++next;
        return byte;
    };
    uint32_t reg = 0;
    for (int i = 0; i < 4; ++i) {
        reg = (reg << 8) | nextByte();
    }
    uint32_t used = 0;       // bits of reg consumed
    uint64_t consumed = 0;   // bits of the packed block consumed
    uint32_t window = reg;
    uint32_t written = 0;
    bool ended = false;
    for (;;) {
        const uint8_t value = lookup[window >> 24];
        uint32_t length;
        if (value < kEscapeFirstLimit) {
            length = codeLengths[value];
            if (written == room || consumed + length > packedBits) {
                break;
            }
            output[written++] = static_cast<uint8_t>(symbols[value]);
        } else {
            const int64_t start = value == kEscapeFirstLimit ? firstLimit : longCodeLimit;
            if (start < 0 || start > limitCount) {
                break;
            }
            auto i = static_cast<uint32_t>(start);
            while (i < limitCount && window >= limits[i]) {
                ++i;
            }
            // A window below the limit the search ended at matches no code.
            if (i == 0 || window < limits[i - 1]) {
                break;
            }
            const uint32_t k = i - 1;
            length = lengthOffset + k;
            if (consumed + length > packedBits) {
                break;
            }
            const int symbol = symbols[offsets[k] + ((window - limits[k]) >> (32 - length))];
            if (symbol == kEndSymbol) {
                ended = true;
                break;
            }
            if (written == room) {
                break;
            }
            if (symbol < kEndSymbol) {
                output[written++] = static_cast<uint8_t>(symbol);
            } else {
                const uint32_t s = static_cast<uint32_t>(symbol) - (kEndSymbol + 1);
                const uint32_t from = dictionaryIndex[s];
                const uint32_t count = std::min<uint32_t>(dictionaryIndex[s + 1] - from, room - written);
                std::memcpy(output + written, dictionary + from, count);
                written += count;
            }
        }
        consumed += length;
        used += length;
        if (used >= refillAt && used > 7) {
            while (used > 7) {
                used -= 8;
                reg = (reg << 8) | nextByte();
            }
        }
        window = used >= 32 ? 0 : reg << used;
    }
    if (!ended && needEnd != 0) {
        return kDecodeFailed;
    }
    return static_cast<int32_t>(written);
}
