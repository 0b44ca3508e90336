#include "CLayerScaleRefs.h"

#include "EngMemory.h"

#include <cstring>
#include <memory>
#include <new>

CLayerScaleRefs::CLayerScaleRefs(uint16_t layerCount)
{
    if (layerCount == 0) {
        return;
    }
    m_singles = static_cast<CScaleList**>(EngAlloc(sizeof(CScaleList*) * layerCount));
    m_blocks = static_cast<CScaleList**>(EngAlloc(sizeof(CScaleList*) * layerCount));
    if (m_singles == nullptr || m_blocks == nullptr) {
        EngFree(m_singles);
        EngFree(m_blocks);
        m_singles = nullptr;
        m_blocks = nullptr;
        return;
    }
    std::memset(m_singles, 0, sizeof(CScaleList*) * layerCount);
    std::memset(m_blocks, 0, sizeof(CScaleList*) * layerCount);
    m_layerCount = layerCount;
}

void* CLayerScaleRefs::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void* CLayerScaleRefs::operator new(size_t size, const std::nothrow_t&) noexcept
{
    return EngAlloc(size);
}

void CLayerScaleRefs::operator delete(void* block) noexcept
{
    EngFree(block);
}

CLayerScaleRefs::~CLayerScaleRefs()
{
    for (uint16_t i = 0; i < m_layerCount; ++i) {
        if (m_singles[i] != nullptr) {
            std::destroy_at(m_singles[i]);
            EngPoolFree(m_singles[i]);
        }
        delete[] m_blocks[i];
    }
    EngFree(m_singles);
    EngFree(m_blocks);
}

CScaleList* CLayerScaleRefs::MakeSingle(uint16_t layer)
{
    if (layer >= m_layerCount) {
        return nullptr;
    }
    if (m_singles[layer] == nullptr) {
        void* memory = EngPoolAlloc(sizeof(CScaleList), 0);
        if (memory == nullptr) {
            return nullptr;
        }
        m_singles[layer] = new (memory) CScaleList;
    }
    m_singles[layer]->Clear();
    return m_singles[layer];
}

CScaleList* CLayerScaleRefs::MakeBlock(uint16_t layer)
{
    if (layer >= m_layerCount) {
        return nullptr;
    }
    if (m_blocks[layer] == nullptr) {
        m_blocks[layer] = new (std::nothrow) CScaleList[kBlockSize];
        if (m_blocks[layer] == nullptr) {
            return nullptr;
        }
    }
    for (uint32_t i = 0; i < kBlockSize; ++i) {
        m_blocks[layer][i].Clear();
    }
    return m_blocks[layer];
}
