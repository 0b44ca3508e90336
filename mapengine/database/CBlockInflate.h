// The two-call inflate of a compressed cell block, and the work area that a layer data lends
// to it. On file a compressed block is a deflate stream followed by the inflated length as an
// unsigned 32-bit little-endian number; its location stores the length with the high bit set.
//
// The record block's load calls Inflate twice: first with size 0, which reads the stored bytes
// and answers the announced inflated size; then, with an output buffer of that size, which
// inflates and frees the held bytes. The block counts as loaded only when the second call
// returns exactly the size. A call with size > 0 on a state holding nothing does both at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

struct CEngineStream;
struct CLayerData;
class CCompressedBlock;

// Bump memory for zlib's inflate state and window, taken by one inflate at a time; an inflate
// that finds it taken (another thread on the same layer data) or too small uses the engine pool.
struct CInflateWorkArea {
    static constexpr uint32_t kDefaultSize = 48 * 1024;   // inflate state and a 32 KB window

    // From the engine pool; null when memory runs out.
    static CInflateWorkArea* Create(uint32_t size = kDefaultSize);
    static void Destroy(CInflateWorkArea* area);

    uint8_t* memory = nullptr;
    uint32_t size = 0;
    uint32_t used = 0;
    std::atomic<bool> taken{false};
};

class CBlockInflate {
public:
    // Flag of a compressed block in the stored length of its location.
    static constexpr uint32_t kCompressedFlag = 0x80000000u;
    // Neither a stored nor an inflated block may be larger: sizes come from the files.
    static constexpr uint32_t kBlockLimit = 16u * 1024 * 1024;
    static constexpr uint32_t kTrailerSize = 4;

    // size 0: the inflated size the block announces; size > 0: the bytes produced. -1 on every
    // failure (short read, no memory, a stream that does not end, a size above the limit).
    // Nothing is held after a failure or after a call that inflated.
    static int32_t Inflate(CCompressedBlock* state, CLayerData* layerData, CEngineStream* file, uint32_t offset,
                           uint32_t storedLength, uint32_t size, uint8_t* out);
};
