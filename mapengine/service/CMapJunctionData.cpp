#include "CMapJunctionData.h"

#include "CArcDecoder.h"
#include "CFeatureAttr.h"
#include "CJunctionRules.h"
#include "CRestrictionLoader.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "DetailDecoders.h"
#include "IRoadRecordAccess.h"

namespace {

constexpr uint32_t kTopLevel = 255;
constexpr uint32_t kMode0 = 0;   // the turn masks of the plain evaluation

bool Same(GeoMapPoint a, GeoMapPoint b)
{
    return a.x == b.x && a.y == b.y;
}

// The arc layer of a detail map's level; false when there is none of kind 17.
bool ArcLayer(IRoadRecordAccess& access, uint32_t mapIndex, uint32_t level, uint32_t& layer)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || mapIndex >= config->records.size())
        return false;
    const CMapRoutingRecord& r = config->records[mapIndex];
    if (r.mapType != CMapRoutingRecord::kDetail || level >= r.routingSetCount || level >= kRoutingMaxSets ||
        r.rdbLayers[level] == kRoutingNoValue)
        return false;
    uint8_t kind = 0;
    uint16_t layerId = 0;
    uint16_t map = 0;
    if (!access.GetLayerInfo(r.rdbLayers[level], &kind, &layerId, &map) || kind != CArcRecordDecoder::kKind)
        return false;
    layer = r.rdbLayers[level];
    return true;
}

}  // namespace

CMapJunctionData::CMapJunctionData(CSegmentGeometry& geometry, CJunctionRules& rules, CRestrictionLoader& signs,
                                   CSegmentAttributeReader& features, IRoadRecordAccess& access)
    : m_geometry(geometry), m_arcs(geometry.Arcs()), m_rules(rules), m_signs(signs), m_features(features),
      m_access(access)
{
}

int CMapJunctionData::GetJunctionWords(const CRoadSegment& segment, int end, uint32_t level, CJunctionWords& out)
{
    uint32_t mask = 0;
    uint8_t key = 255;
    if (!m_geometry.GetSegmentEndInfo(end == 0 ? segment.Reversed() : segment, kMode0, &mask, &key, level))
        return 0;
    out.turnMask = mask;
    out.keyByte = key;
    return 1;
}

int CMapJunctionData::GetKeyByte(const CRoadSegment& segment, uint32_t level, uint8_t& key)
{
    uint32_t mask = 0;
    uint8_t read = 255;
    if (!m_geometry.GetSegmentEndInfo(segment, kMode0, &mask, &read, level))
        return 0;
    key = read;
    return 1;
}

int CMapJunctionData::GetRestriction(const CRoadSegment& from, const CRoadSegment& to, const CDateTime* time,
                                     CRestrictionFlags& out)
{
    // The arms at the junction: from's end B, to's end A.
    uint8_t a = 255;
    uint8_t b = 255;
    if (!GetKeyByte(from, kTopLevel, a) || !GetKeyByte(to.Reversed(), kTopLevel, b))
        return 0;
    CTimeWindow moment;
    if (time != nullptr)
        moment = CTimeWindow{*time, *time};
    CTurnRestriction r;
    if (!m_rules.GetRestriction(from, to, a, b, 0, time != nullptr ? &moment : nullptr, r))
        return 0;
    out.first = r.GetTimeBlocked() != 0;
    out.second = r.GetKind0() != 0;
    out.third = r.GetKind1() != 0;
    return 1;
}

int CMapJunctionData::LoadSignTile(GeoMapPoint point, uint32_t layer)
{
    m_records.clear();
    m_texts.clear();
    m_tileLoaded = m_signs.LoadSignTile(point, layer) != 0;
    if (!m_tileLoaded)
        return 0;
    const uint32_t items = m_signs.GetCount();
    size_t texts = 0;
    for (uint32_t i = 0; i < items; ++i) {
        const CPanelItem* item = m_signs.GetEntry(i);
        texts += item->elements != nullptr ? item->elementCount : 0;
    }
    // Reserved whole first: the records point into the texts.
    m_texts.reserve(texts);
    m_records.reserve(items);
    for (uint32_t i = 0; i < items; ++i) {
        const CPanelItem* item = m_signs.GetEntry(i);
        const size_t first = m_texts.size();
        for (uint32_t e = 0; item->elements != nullptr && e < item->elementCount; ++e) {
            const CPanelElement& el = item->elements[e];
            m_texts.push_back({el.text, el.row, {el.value, el.type, el.number}, el.column});
        }
        const uint32_t keys = item->data != nullptr ? item->size : 0;
        m_records.push_back({item->data, keys, m_texts.data() + first, static_cast<uint32_t>(m_texts.size() - first)});
    }
    return 1;
}

uint32_t CMapJunctionData::GetSignRecordCount()
{
    return static_cast<uint32_t>(m_records.size());
}

const CSignRecord* CMapJunctionData::GetSignRecord(uint32_t index)
{
    return index < m_records.size() ? &m_records[index] : nullptr;
}

uint8_t CMapJunctionData::GetTileByte(uint32_t position)
{
    return m_tileLoaded ? m_signs.GetByte(position) : 0;
}

int CMapJunctionData::FindArcLeaving(GeoMapPoint point, uint32_t layer, uint8_t key, uint32_t level,
                                     CRoadSegment& out)
{
    if (!m_arcs.FindByEndArm(point, layer, level, key))
        return 0;
    const CArcRecordDecoder& a = *m_arcs.Decoder();
    // A key of 255 also takes an arc that only passes the point: it leaves from neither end.
    if (!Same(a.endA, point) && !Same(a.endB, point))
        return 0;
    m_arcs.DecodeSegment(level, Same(a.endA, point) ? 0 : 1, &out);
    return 1;
}

int CMapJunctionData::GetKeyPairs(GeoMapPoint junction, uint32_t layer, uint8_t (*pairs)[2], uint32_t room,
                                  uint32_t& count)
{
    count = 0;
    if (!m_rules.LoadRange(junction, layer))
        return 0;
    CRulePairList rules;
    m_rules.ListKind2Rules(junction, layer, rules);
    count = rules.Count();
    for (uint32_t i = 0; i < count && i < room; ++i) {
        pairs[i][0] = rules.At(i).fromArm;
        pairs[i][1] = rules.At(i).toArm;
    }
    return 1;
}

int CMapJunctionData::BeginArcsAt(GeoMapPoint junction, uint32_t layer, uint32_t level)
{
    m_arcsAt.clear();
    m_nextArc = 0;
    uint32_t arcLayer = 0;
    std::vector<CFeaturePos> found;
    if (!ArcLayer(m_access, layer, level, arcLayer) || !m_access.FindAtPoint(arcLayer, junction, found))
        return 0;
    for (const CFeaturePos& pos : found) {
        if (!m_arcs.LoadRange(pos))
            return 0;
        const CArcRecordDecoder& a = *m_arcs.Decoder();
        // Each decoded to end at the junction, with its key byte there.
        ArcAt at{};
        if (Same(a.endB, junction)) {
            m_arcs.DecodeSegment(level, 0, &at.arc);
            at.key = a.armB;
        } else if (Same(a.endA, junction)) {
            m_arcs.DecodeSegment(level, 1, &at.arc);
            at.key = a.armA;
        } else {
            continue;
        }
        m_arcsAt.push_back(at);
    }
    return 1;
}

int CMapJunctionData::NextArcAt(CRoadSegment& arc, uint8_t& key)
{
    if (m_nextArc >= m_arcsAt.size())
        return 0;
    arc = m_arcsAt[m_nextArc].arc;
    key = m_arcsAt[m_nextArc].key;
    ++m_nextArc;
    return 1;
}

void CMapJunctionData::FillBlocks(CArcSignBlocks& out) const
{
    const CArcRecordDecoder& a = *m_arcs.Decoder();
    for (int i = 0; i < 2; ++i) {
        const CArcLink& link = a.links[i];
        CSignBlock& b = out.blocks[i];
        b.words[0] = link.present;
        b.words[1] = link.cellNumber;
        b.words[2] = link.recordIndex;
        b.words[3] = link.length;
        b.words[4] = link.cost;
        b.words[5] = link.flag;
        b.node = i == 0 ? a.nodeA : a.nodeB;
        b.point = link.present
                      ? GeoMapPoint{static_cast<int32_t>(link.cellNumber), static_cast<int32_t>(link.recordIndex)}
                      : GeoMapPoint{0, 0};
    }
    out.reference = {static_cast<int32_t>(a.key.cellNumber), static_cast<int32_t>(a.key.recordIndex)};
}

int CMapJunctionData::GetSignBlocks(const CRoadSegment& segment, CArcSignBlocks& out)
{
    if (!m_arcs.FindSegment(segment, CArcDecoder::kMatchBoth, segment.LevelSlot()))
        return 0;
    FillBlocks(out);
    return 1;
}

int CMapJunctionData::LoadSignArc(const CSignBlock& block, uint32_t layer, uint32_t levelSlot, CArcSignBlocks& out)
{
    m_signArc = block.words[0] != 0 && m_arcs.LoadByAddress(layer, levelSlot, block.words[1], block.words[2]) != 0;
    if (!m_signArc)
        return 0;
    m_signArcLevel = levelSlot;
    m_signArcAt = m_arcs.Decoder()->key;
    FillBlocks(out);
    return 1;
}

int CMapJunctionData::DecodeSignArc(bool directionFlag, CRoadSegment& out)
{
    // The decoder is shared: another read since the load has replaced the sign arc.
    const CFeaturePos* at = m_arcs.IsValid() ? &m_arcs.Decoder()->key : nullptr;
    if (!m_signArc || at == nullptr || at->mapIndex != m_signArcAt.mapIndex || at->layerId != m_signArcAt.layerId ||
        at->cellNumber != m_signArcAt.cellNumber || at->recordIndex != m_signArcAt.recordIndex)
        return 0;
    m_arcs.DecodeSegment(m_signArcLevel, directionFlag ? 1 : 0, &out);
    return 1;
}

int CMapJunctionData::GetSymbolByte(const CRoadSegment& segment, uint8_t& symbol)
{
    CSegmentAttributeRecord record;
    uint8_t read = 0;
    if (!m_features.GetSegmentRecord(segment, &record) || !CFeatureAttr::GetSymbolChar(record.block, &read))
        return 0;
    symbol = read;
    return 1;
}
