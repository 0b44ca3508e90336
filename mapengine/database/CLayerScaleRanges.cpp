#include "CLayerScaleRanges.h"

#include "EngMemory.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr uint8_t kVisible = 1;
constexpr uint8_t kLabel1 = 1;
constexpr uint8_t kLabel2 = 2;

CScaleList* MakeLists(uint16_t count)
{
    auto* lists = static_cast<CScaleList*>(EngAlloc(sizeof(CScaleList) * count));
    if (lists != nullptr) {
        for (uint16_t i = 0; i < count; ++i) {
            new (&lists[i]) CScaleList;
        }
    }
    return lists;
}

void FreeLists(CScaleList* lists, uint16_t count)
{
    if (lists != nullptr) {
        std::destroy_n(lists, count);
        EngFree(lists);
    }
}

}  // namespace

CLayerScaleRanges::CLayerScaleRanges(uint16_t layerCount)
{
    if (layerCount == 0) {
        return;
    }
    m_layerLists = MakeLists(layerCount);
    m_labelLists = MakeLists(layerCount);
    layerBytes = static_cast<uint8_t*>(EngAlloc(layerCount));
    if (m_layerLists == nullptr || m_labelLists == nullptr || layerBytes == nullptr) {
        FreeLists(m_layerLists, layerCount);
        FreeLists(m_labelLists, layerCount);
        EngFree(layerBytes);
        m_layerLists = nullptr;
        m_labelLists = nullptr;
        layerBytes = nullptr;
        return;
    }
    std::memset(layerBytes, 0, layerCount);
    m_layerCount = layerCount;
}

void* CLayerScaleRanges::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void* CLayerScaleRanges::operator new(size_t size, const std::nothrow_t&) noexcept
{
    return EngAlloc(size);
}

void CLayerScaleRanges::operator delete(void* block) noexcept
{
    EngFree(block);
}

CLayerScaleRanges::~CLayerScaleRanges()
{
    FreeLists(m_layerLists, m_layerCount);
    FreeLists(m_labelLists, m_layerCount);
    EngFree(layerBytes);
}

int CLayerScaleRanges::SetRanges(uint16_t layer, const LayerScaleRangeSet& ranges, uint16_t row)
{
    if (!enabled || layer >= m_layerCount) {
        return 0;
    }
    const ScaleRange visible{ranges.visible.from, ranges.visible.to, kVisible};
    const ScaleRange label1{ranges.label1.from, ranges.label1.to, kLabel1};
    const ScaleRange label2{ranges.label2.from, ranges.label2.to, kLabel2};
    const int layerSet = m_layerLists[layer].SetRow(row, visible, 1);
    const int labelSet = m_labelLists[layer].SetRowPair(row, label1, label2);
    return layerSet && labelSet ? 1 : 0;
}

int CLayerScaleRanges::GetRanges(uint16_t layer, LayerScaleRangeSet& out, uint16_t row) const
{
    if (layer >= m_layerCount) {
        return 0;
    }
    const CScaleList& layerList = m_layerLists[layer];
    const CScaleList& labelList = m_labelLists[layer];
    out.visible = {layerList.GetAtEx(row, kVisible), layerList.GetAt(row, kVisible), kVisible};
    out.label1 = {labelList.GetAtEx(row, kLabel1), labelList.GetAt(row, kLabel1), kLabel1};
    out.label2 = {labelList.GetAtEx(row, kLabel2), labelList.GetAt(row, kLabel2), kLabel2};
    return 1;
}

int CLayerScaleRanges::FindScaleWithLevel(uint16_t layer, double scale, uint8_t level, int upward, double& out,
                                          uint16_t row) const
{
    if (!enabled || layer >= m_layerCount) {
        return 0;
    }
    return m_layerLists[layer].FindScaleWithLevel(row, scale, level, upward, out);
}

double CLayerScaleRanges::GetVisibleEnd(uint16_t layer, uint16_t row) const
{
    if (!enabled || layer >= m_layerCount) {
        return 0.0;
    }
    return m_layerLists[layer].GetAt(row, CScaleList::kAnyLevel);
}
