#include "CMapRecord.h"

#include "CLegendHandler.h"
#include "CPlainLegendPart.h"
#include "EngMemory.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kSmallObjectWords = 3;
constexpr size_t kWorkBytesPerPoint = 8;
constexpr int32_t kPathMarker = 1;

}   // namespace

CMapRecord::CMapRecord()
{
    smallObject = static_cast<uint32_t*>(EngPoolAlloc(kSmallObjectWords * sizeof(uint32_t), 1));
    parts = new (std::nothrow) PartHolder;
}

CMapRecord::~CMapRecord()
{
    FreeWorkRecords();
    EngFree(shields);
    delete customIcons;
    if (ownsPolygon) {
        EngPoolFree(const_cast<MapPoint*>(polygon));
    }
    EngPoolFree(smallObject);
    if (parts != nullptr) {
        delete parts->legend;
        delete parts->second;
        delete parts;
    }
}

void CMapRecord::CreatePart(CMapRecord& record, int kind)
{
    if (record.parts == nullptr) {
        return;
    }
    ILegendPart* part = nullptr;
    if (kind == kPartLegendHandler) {
        part = CLegendHandler::Create(record);
    } else if (kind == kPartPlain) {
        part = new (std::nothrow) CPlainLegendPart(record.layerTable.first, record.layerTable.count);
    } else {
        return;
    }
    delete record.parts->legend;
    record.parts->legend = part;
}

void CMapRecord::SearchGroupList::Clear()
{
    EngFree(groups);
    groups = nullptr;
    count = 0;
    addressGroup = -1;
}

void CMapRecord::SetShields(ShieldPair* pairs, uint16_t count)
{
    EngFree(shields);
    shields = pairs;
    shieldCount = pairs != nullptr ? count : 0;
    std::stable_sort(shields, shields + shieldCount,
                     [](const ShieldPair& a, const ShieldPair& b) { return a.number < b.number; });
}

uint16_t CMapRecord::FindShield(uint16_t number) const
{
    const ShieldPair* begin = shields;
    const ShieldPair* end = shields + shieldCount;
    const ShieldPair* found = std::lower_bound(
        begin, end, number, [](const ShieldPair& pair, uint16_t value) { return pair.number < value; });
    return found != end && found->number == number ? found->semanticType : 0;
}

void CMapRecord::SetDetailScales(const double scales[kDetailLevels])
{
    std::copy(scales, scales + kDetailLevels, detailStarts);
}

void CMapRecord::ResetDetailScales()
{
    std::fill(detailStarts, detailStarts + kDetailLevels, 0.0);
}

double CMapRecord::GetDetailScale(int detailSetting) const
{
    return detailStarts[std::clamp(detailSetting, 0, kDetailLevels - 1)];
}

bool CMapRecord::IsWithinDetail(double scale, int detailSetting) const
{
    return kind != kKindDetail || scale <= GetDetailScale(detailSetting);
}

uint8_t* CMapRecord::GetLayerRecord(uint32_t index) const
{
    if (layerRecords.first < 0 || index >= layerRecords.count || layerRecordArray.base == nullptr) {
        return nullptr;
    }
    const uint32_t position = static_cast<uint32_t>(layerRecords.first) + index;
    if (position >= layerRecordArray.count) {
        return nullptr;
    }
    return layerRecordArray.base + static_cast<size_t>(position) * layerRecordArray.recordSize;
}

// With no layer selected yet, the map's first per-layer record whose flag byte is set becomes
// the selection when the key names one (neither 0 nor -1); otherwise the selection is cleared.
void CMapRecord::SelectDefaultLayer()
{
    if (parts == nullptr || parts->selectedLayer != kNoLayer || layerRecords.count == 0) {
        return;
    }
    for (uint32_t i = 0; i < layerRecords.count; ++i) {
        const uint8_t* record = GetLayerRecord(i);
        if (record == nullptr || layerRecordArray.flagOffset >= layerRecordArray.recordSize) {
            return;
        }
        if (record[layerRecordArray.flagOffset] != 0) {
            const bool keyed = parts->selectionKey != 0 && parts->selectionKey != -1;
            parts->selectedLayer = keyed ? static_cast<uint16_t>(i) : kNoLayer;
            return;
        }
    }
}

void CMapRecord::SetCoverage(double detail, double w, double e, double s, double n, const MapPoint* points,
                             uint16_t count)
{
    detailScale = detail;
    std::fill(detailStarts, detailStarts + kDetailLevels, detail);
    west = w;
    east = e;
    south = s;
    north = n;
    if (ownsPolygon) {
        EngPoolFree(const_cast<MapPoint*>(polygon));
    }
    polygon = nullptr;
    ownsPolygon = false;
    defaultRegion = false;
    pointCount = 0;

    if (points != nullptr && count != 0) {
        polygon = points;
        pointCount = count;
    } else if (auto* corners = static_cast<MapPoint*>(EngPoolAlloc(4 * sizeof(MapPoint), 0))) {
        corners[0] = {w, s};
        corners[1] = {e, s};
        corners[2] = {e, n};
        corners[3] = {w, n};
        polygon = corners;
        ownsPolygon = true;
        defaultRegion = true;
        pointCount = 4;
    }

    if (pointCount != 0) {
        minX = maxX = polygon[0].x;
        minY = maxY = polygon[0].y;
        for (uint32_t i = 1; i < pointCount; ++i) {
            minX = std::min(minX, polygon[i].x);
            maxX = std::max(maxX, polygon[i].x);
            minY = std::min(minY, polygon[i].y);
            maxY = std::max(maxY, polygon[i].y);
        }
    }
    BuildWorkRecords();
}

void CMapRecord::FreeWorkRecords()
{
    EngPoolFree(rings);
    EngPoolFree(pointFlags);
    EngPoolFree(workPoints);
    rings = nullptr;
    pointFlags = nullptr;
    workPoints = nullptr;
    workPath = {};
    polygonPath = {};
}

void CMapRecord::BuildWorkRecords()
{
    FreeWorkRecords();
    if (pointCount == 0) {
        return;
    }
    rings = static_cast<uint16_t*>(EngPoolAlloc(2 * sizeof(uint16_t), 0));
    if (rings != nullptr) {
        rings[0] = 0;
        rings[1] = static_cast<uint16_t>(pointCount + 1);
    }
    pointFlags = static_cast<uint8_t*>(EngPoolAlloc(pointCount, 0));
    if (pointFlags != nullptr) {
        std::fill(pointFlags, pointFlags + pointCount, uint8_t{1});
    }
    workPoints = static_cast<uint8_t*>(EngPoolAlloc(kWorkBytesPerPoint * pointCount, 0));
    workPath = {pointCount, rings, pointFlags, kPathMarker, workPoints};
    polygonPath = {pointCount, rings, pointFlags, kPathMarker, polygon};
}
