// The loaded parts of a layer cell, as the layer cache (re)loads them from a block location:
// part 0 the record block (the decoders' item block), parts 1 and 2 the bytes of the cell's
// side blocks, plain or inflated. The cache destroys a part whose Load failed.
#pragma once

#include <cstdint>

struct CEngineStream;
struct CLayerBlock;
struct CLayerData;
class CItemBlock;

class CCellBlock {
public:
    static constexpr int kParts = 3;
    // Charged on top of a part's bytes for the part object itself.
    static constexpr uint32_t kOverhead = 32;

    // From the engine pool; null for a part other than 0, 1, 2 or when memory runs out.
    static CCellBlock* Create(int part);
    // Null does nothing.
    static void Destroy(CCellBlock* block);

    CCellBlock(const CCellBlock&) = delete;
    CCellBlock& operator=(const CCellBlock&) = delete;

    // Reads the part's block at the location from file; 1 on success. A part loads once: a
    // second Load fails and keeps what the first one loaded.
    virtual int Load(const CLayerBlock& location, CEngineStream* file, CLayerData* layerData) = 0;
    // Memory the loaded part occupies, for the cache's accounting; 0 while nothing is loaded.
    virtual uint32_t GetSize() const = 0;

    int Part() const { return m_part; }
    // The item block of cell part 0; null for the other parts or while nothing is loaded.
    virtual const CItemBlock* Records() const { return nullptr; }
    // Parts 1 and 2: the block's bytes; null for part 0 or while nothing is loaded.
    virtual const uint8_t* Data() const { return nullptr; }
    virtual uint32_t DataSize() const { return 0; }

protected:
    explicit CCellBlock(int part) : m_part(part) {}
    virtual ~CCellBlock() = default;

private:
    int m_part;
};
