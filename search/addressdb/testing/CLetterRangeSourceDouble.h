// Stands in for the address database handle's letter-range cache: one 39-pair table for one
// key (null for any other key), or none at all.
#pragma once

#include "CDbKeyCursor.h"

#include <array>

namespace cvnAddressTesting {

class CLetterRangeSourceDouble final : public IDbLetterRangeSource {
public:
    const CDbLetterRange* GetLetterIndex(const void* key) override
    {
        ++calls;
        return hasTable && key == tableKey ? table.data() : nullptr;
    }

    std::array<CDbLetterRange, kDbLetterPositions> table{};
    const void* tableKey = nullptr;
    bool hasTable = true;
    int calls = 0;
};

}  // namespace cvnAddressTesting
