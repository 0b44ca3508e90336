#include "CLayerState.h"

#include "CScale.h"
#include "CScaleList.h"
#include "EngSettings.h"

#include <algorithm>
#include <cstring>

bool ScaleListContains(const CScaleList* lists, double scale, uint16_t row)
{
    if (lists == nullptr || lists->RowCount() == 0)
        return true;
    const uint16_t r = std::min<uint16_t>(row, static_cast<uint16_t>(lists->RowCount() - 1));
    if (lists->StepCount(r) == 0)
        return true;
    return lists->FindNearest(scale, r) != 0;
}

uint8_t CLayerState::CurrentRow() const
{
    uint8_t row = 0;
    EngGetSetting(kEngSettingDetailIndex, &row);
    return row < kRows ? row : kRows - 1;
}

const LayerTypeRecord* CLayerState::Type(uint16_t index) const
{
    return m_data != nullptr && index < m_data->typeCount ? &m_data->types[index] : nullptr;
}

// ---- Redraw marks ----

void CLayerState::MarkRedraw(int flag)
{
    redrawB = flag != 0 ? 2 : 0;
    redrawA = flag != 0 ? 1 : 0;
}

// ---- Slot switches ----

void CLayerState::SetDefaults(const uint8_t* bytes)
{
    if (m_data == nullptr || m_data->dataSession == nullptr || bytes == nullptr || visible == nullptr)
        return;
    std::memcpy(visible, bytes, slotCount);
    std::memcpy(enabled, bytes, slotCount);
    std::memset(inRange, 0, slotCount);
    std::memset(pending, 1, slotCount);
}

void CLayerState::ResetRanges()
{
    if (pending != nullptr)
        std::memset(pending, 1, slotCount);
}

bool CLayerState::IsSlotVisible(uint16_t slot) const
{
    return m_ready && slot < slotCount && visible[slot] == 1;
}

int CLayerState::SetSlotVisible(uint16_t slot, int flag)
{
    if (!m_ready || m_session == nullptr || slot >= slotCount)
        return 0;
    if (m_data->hasAttributeStore && m_data->slots[slot].inAttributeStore != 0 && flag != 0 && filter != nullptr)
        filter->changed = 1;
    const uint8_t v = flag != 0 ? 1 : 0;
    if (visible[slot] == v)
        return 1;
    visible[slot] = v;
    if (enabled[slot] == 0)
        return 1;
    if (v != 0 && thresholdOn != 0 && ScaleBelowThreshold()) {
        const CScaleList* lists = m_data->visibility != nullptr ? m_data->visibility[slot] : nullptr;
        inRange[slot] = ScaleListContains(lists, m_view->CurrentScale(), CurrentRow()) ? 1 : 0;
    }
    MarkRedraw(1);
    return 1;
}

uint16_t CLayerState::FindSlotByName(const char* name, uint16_t classNumber) const
{
    if (!m_ready || name == nullptr)
        return kNone;
    for (uint16_t i = 0; i < slotCount; ++i) {
        const LayerSlotRecord& s = m_data->slots[i];
        if (s.name != nullptr && std::strcmp(s.name, name) == 0 && (classNumber == kNone || s.classNumber == classNumber))
            return i;
    }
    return kNone;
}

uint16_t CLayerState::FindTypeByName(const char* name, uint16_t classNumber) const
{
    if (!m_ready || name == nullptr)
        return kNone;
    for (uint16_t i = 0; i < m_data->typeCount; ++i) {
        const LayerTypeRecord& t = m_data->types[i];
        if (t.name != nullptr && std::strcmp(t.name, name) == 0 && (classNumber == kNone || t.classNumber == classNumber))
            return i;
    }
    return kNone;
}

bool CLayerState::IsSlotVisibleByName(const char* name, uint16_t classNumber) const
{
    const uint16_t slot = FindSlotByName(name, classNumber);
    return slot != kNone && IsSlotVisible(slot);
}

int CLayerState::SetSlotVisibleByName(const char* name, int flag, uint16_t classNumber)
{
    const uint16_t slot = FindSlotByName(name, classNumber);
    return slot != kNone ? SetSlotVisible(slot, flag) : 0;
}

int CLayerState::SetMapVisible(uint16_t map, int flag)
{
    if (!m_ready || map >= m_data->mapCount)
        return 0;
    const LayerMapRecord& record = m_data->maps[map];
    for (uint32_t i = 0; i < record.slotCount; ++i)
        if (SetSlotVisible(static_cast<uint16_t>(record.firstSlot + i), flag) == 0)
            return 0;
    return 1;
}

bool CLayerState::IsCellVisible(uint32_t layer, uint32_t cell) const
{
    if (!m_ready || cells == nullptr)
        return false;
    const int slot = cells->FindSlot(layer, cell);
    return slot >= 0 && slot < slotCount && visible[slot] != 0 && enabled[slot] != 0;
}

void CLayerState::HideKind15()
{
    if (!m_ready || thresholdActive == 0)
        return;
    for (uint16_t i = 0; i < slotCount; ++i)
        if (m_data->slots[i].kind == 15)
            enabled[i] = 0;
}

// ---- Scale thresholds and visibility ----

void CLayerState::LoadRowThresholds(const CScaleList& source)
{
    // The list's rows carry one threshold each, the start of their first shown step.
    for (int r = 0; r < kRows; ++r)
        rowThresholds[r] = source.GetAtEx(static_cast<uint16_t>(r), CScaleList::kAnyLevel);
}

void CLayerState::SetRowThresholds(const double values[kRows])
{
    std::copy(values, values + kRows, rowThresholds);
}

void CLayerState::SetAllRowThresholds(double value)
{
    std::fill(rowThresholds, rowThresholds + kRows, value);
}

const double* CLayerState::GetRowThreshold() const
{
    return &rowThresholds[CurrentRow()];
}

bool CLayerState::ScaleBelowThreshold() const
{
    return m_view->CurrentScale() <= *GetRowThreshold();
}

void CLayerState::SetThresholdOn(int flag)
{
    if (!m_ready) {
        thresholdOn = flag;
        return;
    }
    if (flag == thresholdOn)
        return;
    const bool below = ScaleBelowThreshold();
    const int32_t previous = below ? thresholdOn : 0;
    thresholdActive = below ? flag : 0;
    thresholdOn = flag;
    if (previous != thresholdActive)
        MarkRedraw(1);
}

int CLayerState::UpdateScaleVisibility()
{
    thresholdActive = 0;
    if (!m_ready || thresholdOn == 0)
        return 0;
    if (!ScaleBelowThreshold())
        return 0;
    thresholdActive = 1;
    const double scale = m_view->CurrentScale();
    const uint8_t row = CurrentRow();
    for (uint16_t i = 0; i < slotCount; ++i) {
        const CScaleList* lists = m_data->visibility != nullptr ? m_data->visibility[i] : nullptr;
        inRange[i] = ScaleListContains(lists, scale, row) ? 1 : 0;
    }
    return 1;
}

void CLayerState::SetScale(double scale)
{
    if (!m_ready || !(scale > 0.0))
        return;
    const double current = m_view->CurrentScale();
    if (current > 0.0)
        m_view->ZoomAboutCentre(current / scale);
}

void CLayerState::ComputeMapScaleLimits()
{
    if (!m_ready || m_data->levels == nullptr)
        return;
    for (uint16_t m = 1; m < m_data->mapCount; ++m) {
        LayerMapRecord& map = m_data->maps[m];
        for (int r = 0; r < kRows; ++r) {
            double largest = 0.0;
            for (uint32_t i = 0; i < map.slotCount; ++i) {
                const uint32_t slot = map.firstSlot + i;
                if (slot >= slotCount)
                    break;
                const LayerSlotRecord& s = m_data->slots[slot];
                if ((s.flags & LayerSlotRecord::kFlagNoLimit) != 0 || s.kind == 11 || s.kind == 16)
                    continue;
                if (m_data->levels[slot] != nullptr)
                    largest = std::max(largest,
                                       m_data->levels[slot]->GetAt(static_cast<uint16_t>(r), CScaleList::kAnyLevel));
            }
            if (largest != 0.0)
                map.limits[r] = largest;
        }
    }
}

void CLayerState::ComputeKind15Limits()
{
    if (!m_ready || m_data->mapCount == 0)
        return;
    const LayerMapRecord& first = m_data->maps[0];
    CScale top;
    const double largest = CScale::RowMaximum(&top, 0);
    for (int r = 0; r < kRows; ++r) {
        double result = largest;
        for (uint32_t i = 0; i < first.slotCount; ++i) {
            const uint32_t slot = first.firstSlot + i;
            if (slot >= slotCount)
                break;
            const CScaleList* list = m_data->levels != nullptr ? m_data->levels[slot] : nullptr;
            if (m_data->slots[slot].kind != 15 || list == nullptr)
                continue;
            if (list->GetAt(static_cast<uint16_t>(r), CScaleList::kAnyLevel) != 0.0)
                result = std::min(result, list->GetAtEx(static_cast<uint16_t>(r), CScaleList::kAnyLevel));
        }
        if (rowThresholds[r] < result && result != largest)
            rowThresholds[r] = result;
    }
}

// ---- Elevation and detail ----

bool CLayerState::ComputeElevationShown() const
{
    return elevation != nullptr && elevationWanted != 0 &&
           elevation->HasLevelForScale(m_view->ViewRect(), m_view->CurrentScale());
}

void CLayerState::SetElevationWanted(int value)
{
    if (!m_ready || elevation == nullptr)
        return;
    elevationWanted = value;
    const int32_t before = elevationShown;
    UpdateElevation();
    if (before != elevationShown)
        MarkRedraw(1);
}

int CLayerState::UpdateElevation()
{
    if (!m_ready)
        return 0;
    elevationShown = ComputeElevationShown() ? 1 : 0;
    return elevationShown;
}

bool CLayerState::ElevationChanged() const
{
    if (!m_ready)
        return false;
    return (ComputeElevationShown() ? 1 : 0) != elevationShown;
}

void CLayerState::SetDetail(int value)
{
    if (m_ready && elevation != nullptr)
        detail = value;
}

// ---- Keyed items and name keys ----

const LayerKeyedEntry* CLayerState::FindKeyedEntry(uint16_t key) const
{
    if (!m_ready || m_data->keyedItems == nullptr)
        return nullptr;
    const LayerKeyedTable& table = *m_data->keyedItems;
    for (uint16_t i = 0; i < table.entryCount; ++i)
        if (table.entries[i].key == key)
            return &table.entries[i];
    return nullptr;
}

uint16_t CLayerState::GetKeyedItemCount(uint16_t key) const
{
    const LayerKeyedEntry* entry = FindKeyedEntry(key);
    return entry != nullptr ? entry->count : 0;
}

int CLayerState::GetKeyedItem(uint16_t key, uint16_t index, LayerKeyedItem* out) const
{
    const LayerKeyedEntry* entry = FindKeyedEntry(key);
    if (entry == nullptr || out == nullptr || index >= entry->count)
        return 0;
    const LayerKeyedItem& item = entry->items[index];
    std::copy(item.words, item.words + 8, out->words);
    out->values[0] = item.values[0];
    out->values[1] = item.values[1];
    out->trailing[0] = item.trailing[1];
    out->trailing[1] = item.trailing[0];
    return 1;
}

void CLayerState::GetCurrentKeyedPair(int32_t* index, int32_t* value) const
{
    int32_t a = -1;
    int32_t b = -1;
    const LayerKeyedTable* table = m_ready ? m_data->keyedItems : nullptr;
    if (table != nullptr && !(table->currentIndex == LayerKeyedTable::kNoIndex && table->currentValue == -1)) {
        if (table->currentIndex != LayerKeyedTable::kNoIndex && table->currentIndex < table->valueCount)
            a = table->values[table->currentIndex];
        b = table->currentValue;
    }
    if (index != nullptr)
        *index = a;
    if (value != nullptr)
        *value = b;
}

int CLayerState::ReloadNameKeys()
{
    nameKeyCount = 0;
    if (!m_ready || nameKeys == nullptr || nameKeyEntries == nullptr)
        return 0;
    // The keys are the map data's, by latitude.
    const MapPoint centre = m_view->Centre();
    const uint16_t key = nameKeys->Find(centre.x, -centre.y);
    uint16_t count = 0;
    const int result = nameKeys->Read(key, visible, enabled, nameKeyEntries, slotCount, &count);
    nameKeyCount = std::min(count, slotCount);
    return result;
}
