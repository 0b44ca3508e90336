// A 128-bit set of five words: word 0 non-zero marks the set present; bits 0-31 are in word
// 4, 32-63 in word 3, 64-95 in word 2, 96-127 in word 1.
#pragma once

#include <cstdint>

struct CBitSet128 {
    uint32_t words[5] = {};

    // 0 for an absent set or an index of 128 or more.
    static uint32_t Test(const CBitSet128& set, uint32_t index)
    {
        if (set.words[0] == 0 || index >= 128)
            return 0;
        return (set.words[4 - index / 32] >> (index % 32)) & 1u;
    }
};
