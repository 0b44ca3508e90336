#include "CCellBlock.h"

#include "CBlockInflate.h"
#include "CItemBlock.h"
#include "EngFileStream.h"
#include "EngMemory.h"
#include "MapContainerServices.h"

#include <new>

namespace {

constexpr uint32_t kStoredMask = ~CBlockInflate::kCompressedFlag;

// The record block: the decoders' item block over the location, zlib for a compressed one.
class CRecordCellBlock final : public CCellBlock {
public:
    CRecordCellBlock() : CCellBlock(0) {}
    ~CRecordCellBlock() override { CItemBlock::Free(m_block); }

    int Load(const CLayerBlock& location, CEngineStream* file, CLayerData* layerData) override
    {
        if (m_block != nullptr || file == nullptr) {
            return 0;
        }
        m_block = CItemBlock::Read(file, location.offset, location.lengthWord, 0, 1, nullptr, layerData);
        if (m_block == nullptr) {
            return 0;
        }
        m_stored = location.lengthWord & kStoredMask;
        return 1;
    }
    // What the location stores, not what the block inflates to: the cache charges file bytes.
    uint32_t GetSize() const override { return m_block != nullptr ? m_stored + kOverhead : 0; }
    const CItemBlock* Records() const override { return m_block; }

private:
    CItemBlock* m_block = nullptr;
    uint32_t m_stored = 0;
};

class CInflateState final : public CCompressedBlock {
public:
    void Release() override { DropHeld(); }
};

// A side block: its bytes as stored, or inflated when the location marks it compressed.
class CDataCellBlock final : public CCellBlock {
public:
    explicit CDataCellBlock(int part) : CCellBlock(part) {}
    ~CDataCellBlock() override { EngPoolFree(m_data); }

    int Load(const CLayerBlock& location, CEngineStream* file, CLayerData* layerData) override
    {
        if (m_data != nullptr || file == nullptr) {
            return 0;
        }
        const uint32_t stored = location.lengthWord & kStoredMask;
        if (location.lengthWord & CBlockInflate::kCompressedFlag) {
            return Inflate(location.offset, stored, file, layerData);
        }
        // The length comes from the layer's index: bounded before anything is allocated.
        if (stored == 0 || stored > CBlockInflate::kBlockLimit || location.offset > 0x7FFFFFFFu) {
            return 0;
        }
        auto* bytes = static_cast<uint8_t*>(EngPoolAlloc(stored, 0));
        if (bytes == nullptr) {
            return 0;
        }
        if (EngFileReadExact(file, 0, static_cast<int32_t>(location.offset), static_cast<int32_t>(stored), bytes) !=
            static_cast<int32_t>(stored)) {
            EngPoolFree(bytes);
            return 0;
        }
        m_data = bytes;
        m_size = stored;
        return 1;
    }
    uint32_t GetSize() const override { return m_data != nullptr ? m_size + kOverhead : 0; }
    const uint8_t* Data() const override { return m_data; }
    uint32_t DataSize() const override { return m_data != nullptr ? m_size : 0; }

private:
    // The two calls: the announced size, then the bytes, which must be exactly that many.
    int Inflate(uint32_t offset, uint32_t stored, CEngineStream* file, CLayerData* layerData)
    {
        CInflateState state;
        const int32_t announced = CBlockInflate::Inflate(&state, layerData, file, offset, stored, 0, nullptr);
        if (announced <= 0) {
            return 0;   // the state frees what an empty block left held
        }
        auto* bytes = static_cast<uint8_t*>(EngPoolAlloc(static_cast<uint32_t>(announced), 0));
        if (bytes == nullptr) {
            return 0;
        }
        const int32_t made = CBlockInflate::Inflate(&state, layerData, file, offset, stored,
                                                    static_cast<uint32_t>(announced), bytes);
        if (made != announced) {
            EngPoolFree(bytes);
            return 0;
        }
        m_data = bytes;
        m_size = static_cast<uint32_t>(announced);
        return 1;
    }

    uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
};

template <typename T, typename... Args>
CCellBlock* Make(Args... args)
{
    void* memory = EngPoolAlloc(sizeof(T), 1);
    return memory != nullptr ? new (memory) T(args...) : nullptr;
}

}  // namespace

CCellBlock* CCellBlock::Create(int part)
{
    switch (part) {
    case 0:
        return Make<CRecordCellBlock>();
    case 1:
    case 2:
        return Make<CDataCellBlock>(part);
    default:
        return nullptr;
    }
}

void CCellBlock::Destroy(CCellBlock* block)
{
    if (block != nullptr) {
        block->~CCellBlock();
        EngPoolFree(block);
    }
}
