#include "CUShortMap.h"

#include "CMapRecord.h"
#include "EngMemory.h"
#include "EngSettings.h"

#include <cstring>

namespace {

// A copy of the array one element longer, the old elements first; null on no memory.
template <class T>
T* Longer(const T* items, uint16_t count)
{
    auto* grown = static_cast<T*>(EngPoolAlloc(sizeof(T) * (static_cast<size_t>(count) + 1), 0));
    if (grown != nullptr && count > 0) {
        std::memcpy(grown, items, sizeof(T) * count);
    }
    return grown;
}

}  // namespace

void* CUShortMap::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CUShortMap::operator delete(void* block) noexcept
{
    EngFree(block);
}

int CUShortMap::Add(uint16_t key, CMapControl* record)
{
    if (record == nullptr || m_count == kNone) {
        return 0;
    }
    CMapControl** items = Longer(m_items, m_count);
    uint16_t* keys = Longer(m_keys, m_count);
    if (items == nullptr || keys == nullptr) {
        EngPoolFree(items);
        EngPoolFree(keys);
        return 0;
    }
    items[m_count] = record;
    keys[m_count] = key;
    EngPoolFree(m_items);
    EngPoolFree(m_keys);
    m_items = items;
    m_keys = keys;
    ++m_count;
    return 1;
}

CMapControl* CUShortMap::Find(uint16_t key) const
{
    for (uint16_t i = 0; i < m_count; ++i) {
        if (m_keys[i] == key) {
            return m_items[i];
        }
    }
    return nullptr;
}

CUShortMap* CUShortMap::Clone() const
{
    auto* clone = new CUShortMap;
    if (clone == nullptr) {
        return nullptr;
    }
    for (uint16_t i = 0; i < m_count; ++i) {
        CMapControl* record = m_items[i]->Clone();
        if (record == nullptr || !clone->Add(m_keys[i], record)) {
            delete record;
            delete clone;
            return nullptr;
        }
    }
    clone->currentRecord = currentRecord;
    clone->currentEntry = currentEntry;
    return clone;
}

void CUShortMap::Clear()
{
    for (uint16_t i = 0; i < m_count; ++i) {
        delete m_items[i];
    }
    EngPoolFree(m_items);
    EngPoolFree(m_keys);
    m_items = nullptr;
    m_keys = nullptr;
    m_count = 0;
    currentRecord = kNone;
    currentEntry = kNone;
}

int SelectMapControl(CUShortMap& list, const MapControlRequest& request, int* suggest, double* suggestedScale,
                     int* noFallback)
{
    int suggesting = 0;
    double scale = 0;
    if (noFallback != nullptr) {
        *noFallback = 0;
    }
    uint8_t detail = 0;
    EngGetSetting(kEngSettingDetailIndex, &detail);

    uint16_t selectedRecord = CUShortMap::kNone;
    uint16_t selectedEntry = CUShortMap::kNone;
    bool exactFound = false;
    // Later map sets first.
    for (uint16_t r = list.Count(); r-- > 0;) {
        const CMapControl* record = list.At(r);
        if (record->info == nullptr || !record->info->IsWithinDetail(request.scale, detail)) {
            continue;
        }
        int exact = 0;
        const uint16_t entry = record->FindEntry(request, exact);
        if (exact) {
            selectedRecord = r;
            selectedEntry = entry;
            suggesting = 0;
            exactFound = true;
            break;
        }
        if (selectedRecord != CUShortMap::kNone || entry == CMapControl::kNone) {
            continue;
        }
        record->CheckEntryScale(entry, request, suggesting, scale);
        selectedRecord = r;
        selectedEntry = entry;
        if (!MapControlNoFallback()) {
            selectedEntry = record->FindNearestEntry(request, scale);
            if (selectedEntry == CMapControl::kNone) {
                selectedRecord = CUShortMap::kNone;
            }
        }
    }
    if (!exactFound) {
        if (selectedRecord == CUShortMap::kNone) {
            selectedEntry = CUShortMap::kNone;
            suggesting = 0;
        }
        if (noFallback != nullptr && MapControlNoFallback()) {
            *noFallback = 1;
        }
    }
    if (suggest != nullptr) {
        *suggest = suggesting;
    }
    if (suggestedScale != nullptr) {
        *suggestedScale = suggesting ? scale : 0.0;
    }
    const int changed =
        selectedRecord != list.currentRecord || selectedEntry != list.currentEntry || suggesting ? 1 : 0;
    list.currentRecord = selectedRecord;
    list.currentEntry = selectedEntry;
    return changed;
}

int ApplyMapControl(CUShortMap& list, uint8_t* flags, uint32_t flagCount)
{
    int all = 1;
    for (uint16_t r = 0; r < list.Count(); ++r) {
        const uint16_t entry = r == list.currentRecord ? list.currentEntry : CMapControl::kNone;
        if (!list.At(r)->Apply(entry, flags, flagCount)) {
            all = 0;
        }
    }
    return all;
}

double SmallestCoveringScale(const CUShortMap& list, MapPoint point)
{
    if (MapControlNoFallback()) {
        return 0.0;
    }
    double smallest = 0;
    for (uint16_t r = 0; r < list.Count(); ++r) {
        const double scale = list.At(r)->SmallestCoveringScale(point);
        if (scale != 0.0 && (smallest == 0.0 || scale < smallest)) {
            smallest = scale;
        }
    }
    return smallest;
}
