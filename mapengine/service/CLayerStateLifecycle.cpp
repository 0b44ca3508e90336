// Building, cloning and destroying layer states, bringing one up to date before a view, the
// switches over groups of slots, and the engine-wide kind flags.
#include "CLayerState.h"

#include "CScaleList.h"
#include "EngMemory.h"
#include "ScaleListArrays.h"
#include "SessionPlane.h"

#include <algorithm>
#include <cstring>
#include <new>

int CLayerState::AllocArrays(uint16_t count)
{
    uint8_t** arrays[] = {&visible, &enabled, &inRange, &pending, &overrides};
    for (uint8_t** a : arrays) {
        *a = static_cast<uint8_t*>(EngPoolAlloc(count, 1));
        if (*a == nullptr)
            return 0;
    }
    std::memset(overrides, kOverrideRules, count);
    nameKeyEntries = static_cast<uint16_t*>(EngPoolAlloc(static_cast<size_t>(count) * 2, 1));
    return nameKeyEntries != nullptr ? 1 : 0;
}

void CLayerState::FreeArrays()
{
    uint8_t** arrays[] = {&visible, &enabled, &inRange, &pending, &overrides};
    for (uint8_t** a : arrays) {
        EngPoolFree(*a);
        *a = nullptr;
    }
    EngPoolFree(nameKeyEntries);
    nameKeyEntries = nullptr;
    nameKeyCount = 0;
}

int CLayerState::Init(uint16_t count)
{
    FreeArrays();
    delete filter;
    redrawA = redrawB = thresholdOn = thresholdActive = 0;
    elevationShown = detail = 0;
    elevationWanted = 1;
    slotCount = count;
    CScaleArray::Init(rowThresholds, kRows);
    filter = new (std::nothrow) CAttrFilterTable(this);
    if (filter == nullptr || AllocArrays(count) == 0) {
        FreeArrays();
        slotCount = 0;
        return 0;
    }
    return 1;
}

void CLayerState::Bind(LayerStateMapData* data, ILayerStateView* view, const void* session)
{
    m_data = data;
    m_view = view;
    m_session = session;
    m_ready = data != nullptr && view != nullptr && data->itemTypes != nullptr && data->slots != nullptr &&
              data->maps != nullptr && data->mapCount != 0 && visible != nullptr && data->slotCount >= slotCount;
    if (m_ready)
        SetDefaults(data->defaults);
}

CLayerState* CLayerState::CloneForView(const CLayerState& source)
{
    if (!source.m_ready)
        return nullptr;
    auto* clone = new (std::nothrow) CLayerState();
    if (clone == nullptr)
        return nullptr;
    clone->m_clone = true;
    clone->slotCount = source.slotCount;
    if (clone->AllocArrays(source.slotCount) == 0) {
        delete clone;
        return nullptr;
    }
    if (source.labelCache != nullptr) {
        clone->labelCache = source.labelCache->Clone();
        if (clone->labelCache == nullptr) {
            delete clone;
            return nullptr;
        }
    }
    if (source.filter != nullptr && source.filter->enabled != 0) {
        clone->filter = CAttrFilterTable::Clone(*source.filter, false, clone);
        if (clone->filter == nullptr) {
            delete clone;
            return nullptr;
        }
    } else {
        clone->filter = new (std::nothrow) CAttrFilterTable(clone);
        if (clone->filter == nullptr) {
            delete clone;
            return nullptr;
        }
    }
    clone->nameKeys = source.nameKeys;
    clone->cells = source.cells;
    clone->elevation = source.elevation;
    clone->m_data = source.m_data;
    clone->m_view = source.m_view;
    clone->m_session = source.m_session;
    if (source.m_data->defaults != nullptr) {
        std::memcpy(clone->visible, source.m_data->defaults, clone->slotCount);
        std::memcpy(clone->enabled, source.m_data->defaults, clone->slotCount);
    }
    std::copy(source.rowThresholds, source.rowThresholds + kRows, clone->rowThresholds);
    clone->m_ready = true;
    clone->MarkRedraw(1);
    return clone;
}

CLayerState::~CLayerState()
{
    delete labelCache;
    labelCache = nullptr;
    delete filter;
    filter = nullptr;
    if (!m_clone)
        delete nameKeys;
    nameKeys = nullptr;
    FreeArrays();
    slotCount = 0;
    m_session = nullptr;
    m_ready = false;
}

void CLayerState::RunViewUpdates()
{
    UpdateScaleVisibility();
    UpdateScaleEnabling();
    ReloadNameKeys();
    UpdateElevation();
}

void CLayerState::PrepareView(const IntRect& rect)
{
    if (!m_ready)
        return;
    if (NeedsFullRedraw()) {
        UpdateForBox(rect);
        RunViewUpdates();
    } else if (IsScrolled() && UpdateForBox(rect)) {
        MarkRedraw(1);
        RunViewUpdates();
    }
    std::memset(overrides, kOverrideRules, slotCount);
    MarkRedraw(0);
}

bool CLayerState::UpdateForBox(const IntRect& rect)
{
    if (!m_ready)
        return false;
    bool changed = false;
    if (labelCache != nullptr && labelCache->HasData()) {
        // The cache is the map data's, by latitude.
        const MapBox box = FlipLatitudes(m_view->ViewRectToGeoBox(rect));
        double newScale = 0.0;
        changed = labelCache->ViewChanged(box, m_view->CurrentScale(), &newScale);
        if (changed && newScale != 0.0)
            SetScale(newScale);
    }
    if (listener != nullptr)
        listener->OnViewUpdated(listenerValue);
    return changed;
}

void CLayerState::UpdateScaleEnabling()
{
    if (!m_ready)
        return;
    const double scale = m_view->CurrentScale();
    const uint8_t row = CurrentRow();
    const LayerItemTypeTable* types = m_data->itemTypes;
    for (uint16_t i = 0; i < slotCount; ++i) {
        const CScaleList* lists = m_data->visibility != nullptr ? m_data->visibility[i] : nullptr;
        uint8_t on = ScaleListContains(lists, scale, row) ? 1 : 0;
        const uint16_t type = m_data->slots[i].itemType;
        if (on != 0 && type < types->count && types->types[type].kind == LayerItemType::kKindLimited &&
            types->types[type].limits[row] < scale)
            on = 0;
        on = on & overrides[i];
        if (overrides[i] == kOverrideOn)
            on = 1;
        enabled[i] = on != 0 ? 1 : 0;
    }
    HideKind15();
    if (labelCache != nullptr && labelCache->HasData())
        labelCache->TakeEnabled(enabled, slotCount, m_data->dataSession);
}

void CLayerState::HideItemTypeRanges()
{
    if (!m_ready)
        return;
    const LayerItemTypeTable* types = m_data->itemTypes;
    bool wasOn = false;
    for (const LayerSlotRun& run : types->runs)
        for (uint32_t i = 0; i < run.count; ++i) {
            const uint32_t at = run.first + i;
            if (types->slotMap == nullptr || at >= types->slotMapCount)
                break;
            const uint16_t slot = types->slotMap[at];
            if (slot >= slotCount)
                continue;
            wasOn = wasOn || visible[slot] != 0;
            visible[slot] = 0;
        }
    if (wasOn)
        ReloadNameKeys();
}

int CLayerState::GetGroupVisibility(const char* name, int all, uint16_t classNumber) const
{
    if (!m_ready || m_session == nullptr)
        return 0;
    const LayerTypeRecord* type = Type(FindTypeByName(name, classNumber));
    if (type == nullptr)
        return 0;
    uint32_t shown = 0;
    for (uint16_t i = 0; i < type->slotCount; ++i) {
        const uint16_t slot = type->slots[i];
        if (slot < slotCount && visible[slot] == 1 && (all != 0 || enabled[slot] != 0))
            ++shown;
    }
    if (shown == 0)
        return 0;
    return shown == type->slotCount ? 1 : 2;
}

int CLayerState::SetGroupVisible(const char* name, int flag, uint16_t classNumber)
{
    const LayerTypeRecord* type = Type(FindTypeByName(name, classNumber));
    if (type == nullptr)
        return 0;
    int result = 1;
    for (uint16_t i = 0; i < type->slotCount; ++i)
        if (SetSlotVisible(type->slots[i], flag) == 0)
            result = 0;
    return result;
}

int CLayerState::IsGroupVisible(const char* name, uint16_t classNumber) const
{
    if (!m_ready || m_session == nullptr)
        return 0;
    return GetGroupVisibility(name, 1, classNumber);
}

int CLayerState::SetGroupVisibleChecked(const char* name, int flag, uint16_t classNumber)
{
    if (!m_ready || m_session == nullptr)
        return 0;
    return SetGroupVisible(name, flag, classNumber);
}

int CLayerState::IsTextFeatureAllowed(const CLayerState* owner, const LayerTextFeature& feature)
{
    if (feature.kind != 16)
        return 1;
    if (owner == nullptr || owner->filter == nullptr)
        return 0;
    return owner->filter->IsValueAllowedAt(owner->cells, feature.layer, feature.cell, feature.labelLayer,
                                           feature.labelPriority)
               ? 1
               : 0;
}

// ---- Kind flags ----

namespace {

int KindIndex(uint8_t kind)
{
    return kind >= 11 && kind <= 13 ? kind - 11 : -1;
}

KindFlagTable* g_kindFlags = nullptr;

}  // namespace

void KindFlagsClear(LayerKindFlags& set)
{
    std::memset(set.kinds, 0, sizeof set.kinds);
}

bool KindFlagsIsFree(const LayerKindFlags& set, uint8_t kind, uint32_t position)
{
    const int k = KindIndex(kind);
    return !(k >= 0 && position < LayerKindFlags::kPositions && set.kinds[k][position] != 0);
}

void KindFlagsMark(LayerKindFlags& set, uint8_t kind, uint32_t position)
{
    const int k = KindIndex(kind);
    if (k >= 0 && position < LayerKindFlags::kPositions)
        set.kinds[k][position] = 1;
}

void KindFlagTable::Mark(KindFlagTable* table, uint32_t set, uint8_t kind, uint32_t position)
{
    if (table != nullptr && set < table->count)
        KindFlagsMark(table->sets[set], kind, position);
}

int EngCreateKindFlagTable(uint32_t count)
{
    if (g_kindFlags != nullptr)
        return 1;
    auto* table = static_cast<KindFlagTable*>(EngPoolAlloc(sizeof(KindFlagTable), 1));
    if (table == nullptr)
        return 0;
    table->sets = static_cast<LayerKindFlags*>(EngPoolAlloc(sizeof(LayerKindFlags) * std::max<uint32_t>(count, 1), 1));
    if (table->sets == nullptr) {
        EngPoolFree(table);
        return 0;
    }
    table->count = count;
    g_kindFlags = table;
    return 1;
}

void EngFreeKindFlagTable()
{
    if (g_kindFlags == nullptr)
        return;
    EngPoolFree(g_kindFlags->sets);
    EngPoolFree(g_kindFlags);
    g_kindFlags = nullptr;
}

KindFlagTable* EngGetKindFlagTable()
{
    return g_kindFlags;
}
