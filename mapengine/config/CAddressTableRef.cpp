#include "CAddressTableRef.h"

#include "INameGroupTable.h"
#include "CTokenizer.h"
#include "EngMemory.h"
#include "IMapSearchGroups.h"
#include "MapConfigValues.h"

#include <cstdint>
#include <cstring>

namespace {

// The tokenizer cuts in place: values are split in a copy.
char* CopyText(const char* text)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    auto* copy = static_cast<char*>(EngAlloc(length + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text != nullptr ? text : "", length);
        copy[length] = '\0';
    }
    return copy;
}

// A count from the text, cut to the groups of size values left and to the limit.
uint32_t BoundedCount(CTokenizer& tokens, uint32_t size, uint32_t limit)
{
    const int32_t count = MapConfigReadInt(tokens);
    if (count <= 0) {
        return 0;
    }
    const uint32_t available = tokens.CountRemaining() / size;
    uint32_t n = static_cast<uint32_t>(count);
    n = n < available ? n : available;
    return n < limit ? n : limit;
}

}   // namespace

CAddressTableRef::~CAddressTableRef()
{
    Clear();
}

void CAddressTableRef::Clear()
{
    EngFree(pairs);
    pairs = nullptr;
    count = 0;
    table = kNoTable;
}

int CAddressTableRef::Parse(const char* text)
{
    Clear();
    char* copy = CopyText(text);
    if (copy == nullptr) {
        return 0;
    }
    CTokenizer tokens(copy);
    const int32_t number = MapConfigReadInt(tokens);
    int result = 1;
    if (number != kNoTable && number >= INT16_MIN && number <= INT16_MAX) {
        table = static_cast<int16_t>(number);
        const uint32_t n = BoundedCount(tokens, 2, kMaxPairs);
        if (n != 0) {
            pairs = static_cast<uint16_t(*)[2]>(EngAlloc(sizeof *pairs * n));
            if (pairs == nullptr) {
                table = kNoTable;
                result = 0;
            } else {
                for (uint32_t i = 0; i < n; ++i) {
                    pairs[i][0] = static_cast<uint16_t>(MapConfigReadInt(tokens));
                    pairs[i][1] = static_cast<uint16_t>(MapConfigReadInt(tokens));
                }
                count = static_cast<uint16_t>(n);
            }
        }
    }
    EngFree(copy);
    return result;
}

CSimpleAddressInfo::~CSimpleAddressInfo()
{
    Clear();
}

void CSimpleAddressInfo::Clear()
{
    EngFree(triples);
    triples = nullptr;
    count = 0;
}

int CSimpleAddressInfo::Parse(const char* text)
{
    Clear();
    char* copy = CopyText(text);
    if (copy == nullptr) {
        return 0;
    }
    CTokenizer tokens(copy);
    const uint32_t n = BoundedCount(tokens, 3, kMaxTriples);
    int result = 1;
    if (n != 0) {
        triples = static_cast<int16_t(*)[3]>(EngAlloc(sizeof *triples * n));
        if (triples == nullptr) {
            result = 0;
        } else {
            for (uint32_t i = 0; i < n; ++i) {
                for (int16_t& value : triples[i]) {
                    value = static_cast<int16_t>(MapConfigReadInt(tokens));
                }
            }
            count = n;
        }
    }
    EngFree(copy);
    return result;
}

void CSimpleAddressInfo::Resolve(IMapSearchGroups& groups)
{
    for (uint32_t i = 0; i < count; ++i) {
        const int16_t group = triples[i][0];
        const INameGroupTable* table = group >= 0 ? groups.GetGroup(static_cast<uint32_t>(firstGroup) + group) : nullptr;
        triples[i][0] = table != nullptr ? table->GetDbTable() : int16_t{-1};
    }
}
