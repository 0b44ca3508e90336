#include "CRoutingLayers.h"

#include "CRoutingConfig.h"

namespace {

constexpr uint8_t kNotInLayout = RouteAttributeEntry::kNotInLayout;

uint32_t Bounded(uint32_t count, uint32_t limit) { return count < limit ? count : limit; }

bool InTable(const RouteAttributeEntry* table, uint32_t attribute)
{
    return attribute < kRouteAttributeCount && table[attribute].bitOffset != kNotInLayout;
}

// Attributes an approximated layer has whether its tables list them or not.
bool ApproximatedHas(uint32_t attribute)
{
    return attribute == 1 || (attribute >= 3 && attribute <= 9) || attribute == 12 || attribute == 13;
}

CRoutingSummary g_summary;

}  // namespace

const CMapRoutingRecord* CRoutingLayers::Record(uint32_t layer)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || layer >= config->records.size())
        return nullptr;
    return &config->records[layer];
}

uint32_t CRoutingLayers::GetLayerCount()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr ? 0 : static_cast<uint32_t>(config->records.size());
}

uint16_t CRoutingLayers::GetGroupCount(uint32_t layer)
{
    const CMapRoutingRecord* r = Record(layer);
    return r == nullptr ? 0 : r->groupCount;
}

uint32_t CRoutingLayers::GetLayerKind(uint32_t layer)
{
    const CMapRoutingRecord* r = Record(layer);
    return r == nullptr ? CMapRoutingRecord::kNoRouting : r->mapType;
}

uint16_t CRoutingLayers::GetLevelLayer(uint32_t layer, uint32_t level)
{
    const CMapRoutingRecord* r = Record(layer);
    return r == nullptr ? kNone : CRoutingConfig::GetGroupLayer(*r, level);
}

uint16_t CRoutingLayers::FindLevelLayer(uint32_t layer, uint16_t mapLayer)
{
    const CMapRoutingRecord* r = Record(layer);
    uint32_t level = 0;
    return r != nullptr && CRoutingConfig::FindGroupLayer(*r, mapLayer, level) ? static_cast<uint16_t>(level) : kNone;
}

uint16_t CRoutingLayers::GetSpeedCategory(uint32_t layer, uint16_t value)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr ? kNone : config->FindCategoryIndex(layer, value);
}

uint8_t CRoutingLayers::GetLevelOfValue(uint32_t layer, uint16_t value)
{
    const CMapRoutingRecord* r = Record(layer);
    if (r == nullptr || r->mapType == CMapRoutingRecord::kNoRouting)
        return kNoLevel;
    return CRoutingConfig::FindThresholdIndex(*r, value);
}

bool CRoutingLayers::IsLevelType3(uint32_t layer, uint32_t level)
{
    const CMapRoutingRecord* r = Record(layer);
    return r != nullptr && level < kRoutingMaxGroups && r->layerDirections[level] == CMapRoutingRecord::kDirBoth;
}

uint8_t CRoutingLayers::GetLevelCount(uint32_t layer)
{
    const CMapRoutingRecord* r = Record(layer);
    return r == nullptr ? 0 : static_cast<uint8_t>(Bounded(r->routingSetCount, kRoutingMaxSets));
}

uint16_t CRoutingLayers::GetLevelValue(uint32_t layer, uint32_t level)
{
    const CMapRoutingRecord* r = Record(layer);
    return r == nullptr || level >= kRoutingMaxSets ? kNone : r->routingSets[level];
}

bool CRoutingLayers::HasAuxLayer(uint32_t layer, uint32_t kind)
{
    return GetAuxLayer(layer, kind) != kNone;
}

uint16_t CRoutingLayers::GetAuxLayer(uint32_t layer, uint32_t kind)
{
    const CMapRoutingRecord* r = Record(layer);
    return r == nullptr || kind >= kAuxKindCount ? kNone : static_cast<uint16_t>(r->specialLayers[kind]);
}

const uint16_t* CRoutingLayers::GetArcLayers(uint32_t layer)
{
    const CMapRoutingRecord* r = Record(layer);
    return r == nullptr ? nullptr : r->rdbLayers;
}

uint16_t CRoutingLayers::GetAltLayerCount(uint32_t layer)
{
    const CMapRoutingRecord* r = Record(layer);
    return r == nullptr ? 0 : r->altCount;
}

const uint16_t* CRoutingLayers::GetAltLayers(uint32_t layer)
{
    const CMapRoutingRecord* r = Record(layer);
    return r == nullptr ? nullptr : r->altLayers;
}

bool CRoutingLayers::IsNonRoutable(const CRoadSegment& segment)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr || config->IsNonRoutable(segment.LayerId()) != 0;
}

bool CRoutingLayers::HasPedestrianData(uint32_t layer)
{
    const CMapRoutingRecord* r = Record(layer);
    if (r == nullptr || r->mapType == CMapRoutingRecord::kNoRouting)
        return false;
    return InTable(r->mainByteTable, kAttrArPedest) ||
           (r->mapType == CMapRoutingRecord::kDetail && InTable(r->routeByteTable, kAttrArPedest));
}

bool CRoutingLayers::HasAttribute(uint32_t layer, uint32_t attribute)
{
    const CMapRoutingRecord* r = Record(layer);
    if (r == nullptr || r->mapType == CMapRoutingRecord::kNoRouting || attribute >= kRouteAttributeCount)
        return false;
    if (attribute == kAttrContracc && !IsUnitScaleAboveOne())
        return false;
    if (InTable(r->mainByteTable, attribute))
        return true;
    if (r->mapType == CMapRoutingRecord::kDetail)
        return InTable(r->routeByteTable, attribute);
    return ApproximatedHas(attribute);
}

bool CRoutingLayers::SupportsTravelMode(uint32_t layer, uint32_t mode)
{
    switch (mode) {
    case kModeCar: return true;
    case kModePedestrian: return HasAttribute(layer, kAttrArPedest);
    case kModeTruck: return HasAttribute(layer, kAttrArTrucks);
    default: return false;
    }
}

bool CRoutingLayers::HasAttributeOrTruckLayer(uint32_t layer, uint32_t attribute)
{
    if (attribute < kAttrArTrucks)
        return HasAttribute(layer, attribute);
    return attribute == kAttrArTrucks && GetLayerKind(layer) == CMapRoutingRecord::kDetail;
}

const int16_t* CRoutingLayers::GetSpeedTable()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr ? nullptr : config->settings.speeds;
}

uint32_t CRoutingLayers::GetSpeedTableCount()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr ? 0 : Bounded(config->settings.categoryCount, kRoutingMaxCategories);
}

uint32_t CRoutingLayers::GetSpeed(const CRoadSegment& segment)
{
    const int16_t* table = GetSpeedTable();
    const uint32_t category = segment.SpeedCategory();
    if (table == nullptr || category >= GetSpeedTableCount() || table[category] < 0)
        return 0;
    return static_cast<uint32_t>(table[category]);
}

const CCoordScale* CRoutingLayers::GetCoordScale()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr ? nullptr : &config->coordScale;
}

float CRoutingLayers::GetUnitScale()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr ? 0.0f : static_cast<float>(config->settings.multiplier);
}

bool CRoutingLayers::IsUnitScaleAboveOne() { return GetUnitScale() > 1.0f; }

bool CRoutingLayers::HasApproximatedNetwork()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr && config->approximated.set != 0;
}

uint16_t CRoutingLayers::GetApproximatedLayer()
{
    if (!HasApproximatedNetwork())
        return kNone;
    return static_cast<uint16_t>(CRoutingConfig::GetCurrent()->approximated.mapIndex);
}

uint16_t CRoutingLayers::GetSuperArcLayer()
{
    if (!HasApproximatedNetwork())
        return kNone;
    return static_cast<uint16_t>(CRoutingConfig::GetCurrent()->approximated.superArcLayer);
}

bool CRoutingLayers::HasDroppedLayers() { return GetDroppedLayerCount() != 0; }

uint32_t CRoutingLayers::GetDroppedLayerCount()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr ? 0 : config->excluded.Count();
}

uint16_t CRoutingLayers::GetDroppedLayer(uint32_t index)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config == nullptr || index >= config->excluded.Count() ? kNone : config->excluded[index];
}

const CRoutingSummary& CRoutingSummary::Get() { return g_summary; }

void CRoutingSummary::Refresh()
{
    CRoutingSummary s;
    const uint32_t layers = CRoutingLayers::GetLayerCount();
    if (layers != 0) {
        s.networkKind = CRoutingLayers::HasDroppedLayers() ? 2 : 1;
        for (uint32_t layer = 0; layer < layers; ++layer) {
            const uint32_t kind = CRoutingLayers::GetLayerKind(layer);
            if (kind != CMapRoutingRecord::kDetail && kind != CMapRoutingRecord::kApproximated)
                continue;
            ++s.routableLayers;
            const uint8_t levels = CRoutingLayers::GetLevelCount(layer);
            if (levels > s.levelCount)
                s.levelCount = levels;
            if (kind == CMapRoutingRecord::kDetail)
                s.hasDetailedLayers = 1;
            if (CRoutingConfig::GetCurrent()->records[layer].todDataPresent != 0)
                s.hasTimeOfDayData = 1;
            for (uint32_t aux = 0; aux < CRoutingLayers::kAuxKindCount; ++aux) {
                if (CRoutingLayers::HasAuxLayer(layer, aux))
                    s.hasAuxLayer[aux] = 1;
            }
        }
        for (uint32_t layer = 0; layer < layers && s.hasPedestrianData == 0; ++layer)
            s.hasPedestrianData = CRoutingLayers::HasPedestrianData(layer) ? 1 : 0;
    }
    g_summary = s;
}

int GetSegmentEnds(const CRoadSegment& segment, CSegmentFields& out)
{
    if (!segment.IsFilled())
        return 0;
    const uint32_t word = segment.featureId.layerWord;
    const uint32_t a = segment.endWordA;
    const uint32_t b = segment.endWordB;
    const uint32_t attributes = segment.attributes;
    out.endAx = CRoadSegment::Coordinate(segment.endAx);
    out.endAy = CRoadSegment::Coordinate(segment.endAy);
    out.endBx = CRoadSegment::Coordinate(segment.endBx);
    out.endBy = CRoadSegment::Coordinate(segment.endBy);
    out.recordNumber = segment.featureId.recordNumber;
    out.elementIndex = segment.featureId.elementIndex;
    out.layerId = static_cast<uint16_t>(segment.LayerId());
    out.level = static_cast<uint16_t>(segment.Level());
    out.pointIndexA = static_cast<uint16_t>(segment.PointIndexA());
    out.pointIndexB = static_cast<uint16_t>(segment.PointIndexB());
    out.directionCode = segment.DirectionCode();
    out.levelSlot = static_cast<uint16_t>(segment.LevelSlot());
    out.layerBit13 = (word >> 13) & 1;
    out.layerBit14 = (word >> 14) & 1;
    out.layerBit15 = (word >> 15) & 1;
    out.endABit13 = (a >> 13) & 1;
    out.endABit14 = (a >> 14) & 1;
    out.endBBit13 = (b >> 13) & 1;
    out.endBBit14 = (b >> 14) & 1;
    out.endBBit15 = (b >> 15) & 1;
    if (CRoutingLayers::IsUnitScaleAboveOne())
        out.levelFlag = out.endABit13;
    else
        out.levelFlag = CRoutingLayers::GetLevelValue(out.layerId, 0) > out.level ? 1 : 0;
    out.endABit15 = (a >> 15) & 1;
    out.timeDay = (attributes >> 19) & 1;
    out.ferry = (attributes >> 20) & 1;
    out.pedestrian = (attributes >> 21) & 1;
    out.ghost = (attributes >> 24) & 1;
    out.speedCategory = static_cast<uint16_t>(segment.SpeedCategory());
    out.hasRestrictionRecord = segment.HasRestrictionRecord() ? 1 : 0;
    out.notRoutable = CRoutingLayers::IsNonRoutable(segment) ? 1 : 0;
    out.noHeadings = (attributes >> 18) & 1;
    out.headingCodeA = segment.HeadingCodeA();
    out.headingCodeB = segment.HeadingCodeB();
    return 1;
}
