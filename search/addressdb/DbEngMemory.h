// The allocation forwarders of the address database's tables, and the sign split of the map
// engine's projections.
#pragma once

#include <cstddef>
#include <cstdint>

// Engine pool (EngPoolAlloc without zeroing) and engine memory (EngAlloc); the release
// functions ignore null.
void* DbPoolAlloc(size_t size);
void DbPoolFreeIfSet(void* block);
void* DbAlloc(size_t size);
void EngFreeIfSet(void* block);

// A value split into its sign (-1, 0, 1), whole part and fraction (times scale), both taken
// from the absolute value and truncated; tag and flag ride along unchanged.
struct CSignedSplit {
    CSignedSplit(double value, double scale, int32_t tag, uint8_t flag);

    int32_t sign;
    int32_t whole;
    int32_t fraction;
    int32_t tag;
    uint8_t flag;
};
