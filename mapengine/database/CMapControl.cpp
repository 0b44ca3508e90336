#include "CMapControl.h"

#include "CMapRecord.h"
#include "CScaleTable.h"
#include "CTokenizer.h"
#include "EngMemory.h"
#include "EngSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

int g_noFallback = 0;

bool Meet(const MapBox& a, const MapBox& b)
{
    return !(a.maxX < b.minX || a.minX > b.maxX || a.maxY < b.minY || a.minY > b.maxY);
}

MapBox Intersection(const MapBox& a, const MapBox& b)
{
    return {std::max(a.minX, b.minX), std::min(a.maxX, b.maxX), std::max(a.minY, b.minY), std::min(a.maxY, b.maxY)};
}

bool WithinScales(const CMapControlEntry& entry, double scale)
{
    return scale >= entry.lowestScale && scale <= entry.highestScale;
}

}  // namespace

// ---- Queries ------------------------------------------------------------------------------

void MapControlInitQuery(MapControlQuery& query, const MapBox& recordBox, const MapControlRequest& request)
{
    const MapBox& r = request.box;
    query.centre = {(r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2};
    query.noOverlap = Meet(recordBox, r) ? 0 : 1;
    query.clipped = query.noOverlap ? MapBox{0, 0, 0, 0} : Intersection(recordBox, r);
}

int MapControlCentreInside(const MapControlQuery& query, const CMapControlEntry& entry)
{
    const MapBox& b = entry.box;
    const MapPoint& c = query.centre;
    return !query.noOverlap && b.minX < c.x && c.x < b.maxX && b.minY < c.y && c.y < b.maxY ? 1 : 0;
}

int MapControlQueryInside(const MapControlQuery& query, const CMapControlEntry& entry)
{
    const MapBox& b = entry.box;
    const MapBox& q = query.clipped;
    return !query.noOverlap && q.minX >= b.minX && q.maxX <= b.maxX && q.minY >= b.minY && q.maxY <= b.maxY ? 1 : 0;
}

double MapControlOverlapArea(const MapControlQuery& query, const CMapControlEntry& entry)
{
    if (query.noOverlap || !Meet(query.clipped, entry.box)) {
        return 0.0;
    }
    const MapBox common = Intersection(query.clipped, entry.box);
    return std::fabs((common.maxX - common.minX) * (common.maxY - common.minY));
}

void MapControlLoadNoFallback()
{
    int16_t setting = 0;
    EngGetSetting(kEngSettingNoFallback, &setting);
    g_noFallback = setting != 0 ? 1 : 0;
}

int MapControlNoFallback()
{
    return g_noFallback;
}

// ---- The record ---------------------------------------------------------------------------

void* CMapControl::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CMapControl::operator delete(void* block) noexcept
{
    EngFree(block);
}

CMapControl::~CMapControl()
{
    FreeEntries();
}

void CMapControl::FreeEntries()
{
    if (!m_borrowed) {
        EngPoolFree(m_entries);
    }
    m_entries = nullptr;
    m_capacity = 0;
    m_count = 0;
    m_borrowed = 0;
}

CMapControlEntry* CMapControl::Reserve(uint16_t count)
{
    m_count = 0;
    if (count <= m_capacity && !m_borrowed) {
        return m_entries;
    }
    auto* entries = static_cast<CMapControlEntry*>(EngPoolAlloc(sizeof(CMapControlEntry) * count, 0));
    FreeEntries();
    appliedEntry = kNone;
    if (entries == nullptr) {
        return nullptr;
    }
    std::fill(entries, entries + count, CMapControlEntry{});
    m_entries = entries;
    m_capacity = count;
    return m_entries;
}

int CMapControl::ParseLine(CMapControlEntry& out, char* text, int zoomLevels, uint16_t scaleTable)
{
    out = CMapControlEntry{};
    char empty[] = "";
    CTokenizer tokens(text != nullptr ? text : empty);
    if (zoomLevels) {
        const CScaleTable* table = CScaleTable::GetInstance();
        int32_t lowest = 0;
        int32_t highest = 0;
        tokens.ReadInt(lowest);
        tokens.ReadInt(highest);
        const int lowLevel = static_cast<uint8_t>(std::max(lowest, int32_t{1}));
        const int highLevel = static_cast<uint8_t>(highest);
        const double top = CScaleTable::kTopScale;
        out.lowestScale = table != nullptr ? table->SnapToLowerLevel(scaleTable, table->GetScale(scaleTable, lowLevel)) : top;
        out.highestScale = table != nullptr ? table->GetScale(scaleTable, highLevel) : top;
    } else {
        tokens.ReadDouble(out.lowestScale);
        tokens.ReadDouble(out.highestScale);
        out.lowestScale = std::max(out.lowestScale, kMinLowestScale);
        out.highestScale = std::max(out.highestScale, 0.0);
    }
    double y1 = 0;
    double y0 = 0;
    tokens.ReadDouble(out.box.minX);
    tokens.ReadDouble(out.box.maxX);
    tokens.ReadDouble(y1);
    tokens.ReadDouble(y0);
    out.box.maxY = -y1;
    out.box.minY = -y0;
    int32_t first = 0;
    int32_t last = 0;
    tokens.ReadInt(first);
    tokens.ReadInt(last);
    out.firstLayer = static_cast<uint16_t>(first);
    out.lastLayer = static_cast<uint16_t>(last);
    return 1;
}

int CMapControl::AddEntry(const CMapControlEntry& entry)
{
    // The range must lie within the map's layers: the layer masks write by it.
    if (info == nullptr || m_count >= m_capacity || m_borrowed || entry.lastLayer < entry.firstLayer ||
        entry.lastLayer >= info->layerTable.count) {
        return 0;
    }
    m_entries[m_count] = entry;
    if (m_count == 0) {
        box = entry.box;
    } else {
        box = {std::min(box.minX, entry.box.minX), std::max(box.maxX, entry.box.maxX),
               std::min(box.minY, entry.box.minY), std::max(box.maxY, entry.box.maxY)};
    }
    ++m_count;
    if (info->kind == CMapRecord::kKindDetail) {
        const MapBox own{info->west, info->east, info->south, info->north};
        if (Meet(own, box)) {
            box = Intersection(own, box);
        }
    }
    return 1;
}

uint16_t CMapControl::FindEntry(const MapControlRequest& request, int& exact) const
{
    exact = 0;
    if (m_count == 0 || info == nullptr) {
        return kNone;
    }
    MapControlQuery query;
    MapControlInitQuery(query, box, request);
    uint16_t remembered = kNone;
    for (uint16_t i = 0; i < m_count && !exact; ++i) {
        const CMapControlEntry& e = m_entries[i];
        const int contains = screenCentre ? MapControlCentreInside(query, e) : MapControlQueryInside(query, e);
        if (contains && request.scale <= e.highestScale) {
            remembered = i;
            exact = request.scale >= e.lowestScale ? 1 : 0;
        }
    }
    if (exact || g_noFallback || remembered == kNone) {
        return remembered;
    }
    // A later entry under the view's centre that shows its scale, the one sharing most of it.
    uint16_t best = kNone;
    double bestArea = 0;
    for (uint16_t i = remembered + 1; i < m_count; ++i) {
        const CMapControlEntry& e = m_entries[i];
        if (MapControlCentreInside(query, e) && WithinScales(e, request.scale)) {
            const double area = MapControlOverlapArea(query, e);
            if (area > bestArea) {
                bestArea = area;
                best = i;
            }
        }
    }
    if (best != kNone) {
        exact = 1;
        return best;
    }
    return remembered;
}

uint16_t CMapControl::FindNearestEntry(const MapControlRequest& request, double& scale) const
{
    if (m_count == 0 || info == nullptr) {
        return kNone;
    }
    MapControlQuery query;
    MapControlInitQuery(query, box, request);
    uint16_t nearest = kNone;
    double nearestArea = 0;
    for (uint16_t i = 0; i < m_count; ++i) {
        const CMapControlEntry& e = m_entries[i];
        if (!MapControlCentreInside(query, e)) {
            continue;
        }
        const double area = MapControlOverlapArea(query, e);
        if (nearest == kNone || e.lowestScale < m_entries[nearest].lowestScale ||
            (e.lowestScale == m_entries[nearest].lowestScale && area > nearestArea)) {
            nearest = i;
            nearestArea = area;
        }
    }
    if (nearest != kNone) {
        scale = m_entries[nearest].lowestScale;
    }
    return nearest;
}

int CMapControl::CheckEntryScale(uint16_t index, const MapControlRequest& request, int& suggest, double& scale) const
{
    if (index >= m_count) {
        return 0;
    }
    const CMapControlEntry& e = m_entries[index];
    suggest = 0;
    if (request.scale < e.lowestScale && !g_noFallback) {
        suggest = 1;
        scale = e.lowestScale;
    }
    return 1;
}

void CMapControl::ApplyLayerMask(uint8_t* flags, uint32_t flagCount, uint16_t s)
{
    appliedEntry = s;
    if (flags == nullptr || info == nullptr || info->layerTable.first < 0) {
        return;
    }
    const uint32_t base = static_cast<uint32_t>(info->layerTable.first);
    const bool keeps = s < m_count;
    const uint32_t keptFirst = keeps ? base + m_entries[s].firstLayer : 1;
    const uint32_t keptLast = keeps ? base + m_entries[s].lastLayer : 0;
    for (uint16_t i = 0; i < m_count; ++i) {
        if (i == s) {
            continue;
        }
        const uint32_t last = base + m_entries[i].lastLayer;
        for (uint32_t layer = base + m_entries[i].firstLayer; layer <= last && layer < flagCount; ++layer) {
            if (layer < keptFirst || layer > keptLast) {
                flags[layer] = 0;
            }
        }
    }
}

int CMapControl::Apply(uint16_t s, uint8_t* flags, uint32_t flagCount)
{
    ApplyLayerMask(flags, flagCount, s);
    return m_count != 0 ? 1 : 0;
}

CMapControl* CMapControl::Clone() const
{
    auto* clone = new CMapControl(info);
    if (clone == nullptr) {
        return nullptr;
    }
    clone->m_entries = m_entries;
    clone->m_capacity = m_capacity;
    clone->m_count = m_count;
    clone->m_borrowed = 1;
    clone->appliedEntry = appliedEntry;
    clone->screenCentre = screenCentre;
    clone->box = box;
    return clone;
}

double CMapControl::SmallestCoveringScale(MapPoint point) const
{
    double smallest = 0;
    bool found = false;
    for (uint16_t i = 0; i < m_count; ++i) {
        const CMapControlEntry& e = m_entries[i];
        const MapBox& b = e.box;
        if (b.minX < point.x && point.x < b.maxX && b.minY < point.y && point.y < b.maxY &&
            (!found || e.lowestScale < smallest)) {
            smallest = e.lowestScale;
            found = true;
        }
    }
    return smallest;
}
