#include "CSegmentAttributeReader.h"

#include "CDecoderSet.h"
#include "CFeatureAttr.h"
#include "CNodeDecoder.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "IRoadRecordAccess.h"

#include <algorithm>

CSegmentAttributeReader::CSegmentAttributeReader(CLayerData* layerData, IRoadRecordAccess& access)
    : m_access(access)
{
    CRecordDecoder* d = CreateRecordDecoder(CRoadFeatureRecordDecoder::kKind);
    m_decoder = dynamic_cast<CRoadFeatureRecordDecoder*>(d);
    if (m_decoder == nullptr) {
        CRecordDecoder::Destroy(d);
        return;
    }
    m_decoder->owner = layerData;
}

CSegmentAttributeReader::~CSegmentAttributeReader()
{
    CRecordDecoder::Destroy(m_decoder);
}

bool CSegmentAttributeReader::Holds(const CFeatureKey& key) const
{
    for (uint32_t i = 0; i < m_inUse; ++i) {
        if (m_entries[i].key == key && m_entries[i].loaded) {
            return true;
        }
    }
    return false;
}

void CSegmentAttributeReader::Unlink(int i)
{
    Entry& e = m_entries[i];
    if (e.next == i) {
        m_head = -1;
    } else {
        m_entries[e.prev].next = e.next;
        m_entries[e.next].prev = e.prev;
        if (m_head == i) {
            m_head = e.next;
        }
    }
    e.prev = e.next = -1;
}

void CSegmentAttributeReader::LinkAtHead(int i)
{
    Entry& e = m_entries[i];
    if (m_head < 0) {
        e.prev = e.next = static_cast<int8_t>(i);
    } else {
        Entry& head = m_entries[m_head];
        e.next = static_cast<int8_t>(m_head);
        e.prev = head.prev;
        m_entries[head.prev].next = static_cast<int8_t>(i);
        head.prev = static_cast<int8_t>(i);
    }
    m_head = i;
}

void CSegmentAttributeReader::Release(Entry& e)
{
    e.record = CSegmentAttributeRecord{};
    e.points.clear();   // keeps its room for the next feature
    e.refs.reset();
    e.loaded = false;
}

int CSegmentAttributeReader::GetEntry(const CFeatureKey& key)
{
    if (m_head >= 0 && m_entries[m_head].key == key) {
        return m_head;
    }
    for (uint32_t i = 0; i < m_inUse; ++i) {
        if (m_entries[i].key == key) {
            Unlink(static_cast<int>(i));
            LinkAtHead(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    int i = 0;
    if (m_inUse < kEntries) {
        i = static_cast<int>(m_inUse++);
    } else {
        i = m_entries[m_head].prev;   // the least recently used
        if (i == m_head) {
            return -1;
        }
        Unlink(i);
        Release(m_entries[i]);
    }
    m_entries[i].key = key;
    LinkAtHead(i);
    return i;
}

void CSegmentAttributeReader::Fill(Entry& e, const CRoadFeatureRecordDecoder& d)
{
    const GeoMapPoint* points = d.points;
    const uint16_t count = points != nullptr ? d.pointCount : 0;
    e.points.assign(points, points + count);
    e.record.typeInfo = d.typeInfo;
    e.record.block = d.block;
    e.record.pointCount = count;
    e.record.recordByte = d.recordByte;
    e.record.points = e.points.data();
    e.loaded = true;
}

int CSegmentAttributeReader::LoadEntry(int index)
{
    Entry& e = m_entries[index];
    if (e.loaded) {
        return 1;
    }
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const CFeatureKey& key = e.key;
    if (m_decoder == nullptr || config == nullptr || key.mapIndex >= config->records.size() ||
        key.level >= kRoutingMaxGroups) {
        return 0;
    }
    const uint16_t layer = config->records[key.mapIndex].groupLayers[key.level];
    uint8_t kind = 0;
    uint16_t layerId = 0;
    uint16_t mapIndex = 0;
    if (layer == kRoutingNoValue || !m_access.GetLayerInfo(layer, &kind, &layerId, &mapIndex) ||
        kind != CRoadFeatureRecordDecoder::kKind) {
        return 0;
    }
    m_access.Load(m_decoder, CFeaturePos{key.mapIndex, layerId, key.recordNumber, key.value});
    if (m_decoder->failed) {
        Release(e);
        return 0;
    }
    Fill(e, *m_decoder);
    return 1;
}

int CSegmentAttributeReader::GetRecord(const CFeatureKey& key, CSegmentAttributeRecord* out)
{
    const int i = GetEntry(key);
    if (i < 0 || !LoadEntry(i)) {
        return 0;
    }
    *out = m_entries[i].record;
    return 1;
}

int CSegmentAttributeReader::GetSegmentRecord(const CRoadSegment& segment, CSegmentAttributeRecord* out)
{
    if (!segment.IsFilled()) {
        return 0;
    }
    CFeatureKey key;
    key.recordNumber = segment.featureId.recordNumber;
    key.value = segment.featureId.elementIndex;
    key.mapIndex = static_cast<uint8_t>(segment.featureId.layerWord & 0x7F);
    key.level = static_cast<uint8_t>((segment.featureId.layerWord >> 7) & 7);
    return GetRecord(key, out);
}

int CSegmentAttributeReader::Prefill(const CFeatureKey& key, const CRoadFeatureRecordDecoder& decoder)
{
    const int i = GetEntry(key);
    if (i < 0) {
        return 0;
    }
    Fill(m_entries[i], decoder);
    return 1;
}

namespace {

CFeatureKey KeyOf(const CRoadSegment& segment)
{
    CFeatureKey key;
    key.recordNumber = segment.featureId.recordNumber;
    key.value = segment.featureId.elementIndex;
    key.mapIndex = static_cast<uint8_t>(segment.featureId.layerWord & 0x7F);
    key.level = static_cast<uint8_t>((segment.featureId.layerWord >> 7) & 7);
    return key;
}

}  // namespace

const CSegmentRefList* CSegmentAttributeReader::GetSegmentRefsOf(const CRoadSegment& segment, uint32_t level)
{
    return segment.IsFilled() ? GetSegmentRefs(KeyOf(segment), level) : nullptr;
}

const CSegmentRefList* CSegmentAttributeReader::GetSegmentRefs(const CFeatureKey& key, uint32_t level)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || key.mapIndex >= config->records.size()) {
        return nullptr;
    }
    const CMapRoutingRecord& map = config->records[key.mapIndex];
    if (level >= map.routingSetCount) {
        return nullptr;
    }
    const bool detail = map.mapType == CMapRoutingRecord::kDetail;
    if (detail) {
        if (level != m_refLevel && m_refLevel != kNoLevel) {
            // Lists of detail maps are cut at one level's connections: drop them all.
            for (uint32_t i = 0; i < m_inUse; ++i) {
                const uint8_t m = m_entries[i].key.mapIndex;
                if (m < config->records.size() && config->records[m].mapType == CMapRoutingRecord::kDetail) {
                    m_entries[i].refs.reset();
                }
            }
        }
        m_refLevel = static_cast<uint8_t>(level);
    }
    int i = GetEntry(key);
    if (i < 0 || !LoadEntry(i)) {
        return nullptr;
    }
    if (m_entries[i].refs != nullptr) {
        return m_entries[i].refs.get();
    }
    // Building may read other features and so move this one out of the cache: build from a
    // copy of its points and look the entry up again afterwards.
    const std::vector<GeoMapPoint> points = m_entries[i].points;
    CSegmentAttributeRecord record = m_entries[i].record;
    record.points = points.data();
    CSegmentRefListPtr list(CSegmentRefList::Create());
    if (list == nullptr) {
        return nullptr;
    }
    int built = 0;
    if (detail) {
        built = m_lister != nullptr && m_lister->ListFeatureSegments(key, record, level, *list);
    } else if (map.mapType == CMapRoutingRecord::kApproximated) {
        built = ListChainSegments(key, record, *list);
    }
    i = GetEntry(key);
    if (i < 0) {
        return nullptr;
    }
    if (!built || !LoadEntry(i)) {
        Release(m_entries[i]);
        return nullptr;
    }
    m_entries[i].refs = std::move(list);
    return m_entries[i].refs.get();
}

int CSegmentAttributeReader::ListChainSegments(const CFeatureKey& key, const CSegmentAttributeRecord& record,
                                               CSegmentRefList& out)
{
    out.Clear();
    uint32_t index = 0;
    if (m_chains == nullptr ||
        !m_chains->LoadFeatureChain(key.mapIndex, CFeatureAttr::ExtraBytes(record.block), &index)) {
        return 0;
    }
    CSegmentKey feature;
    feature.recordNumber = key.recordNumber;
    feature.value = key.value;
    feature.mapIndex = key.mapIndex;
    feature.level = key.level;
    CSegmentKey entry;
    if (!m_chains->GetEntry(index, &entry)) {
        return 0;
    }
    // Along the feature its node numbers grow; within a chain it may run either way.
    bool forward = entry.secondNode >= entry.firstNode;
    for (;;) {
        uint16_t lastNode = 0;
        for (;;) {
            if (!m_chains->GetEntry(index, &entry) || entry.recordNumber != key.recordNumber ||
                entry.value != key.value || entry.mapIndex != key.mapIndex || entry.level != key.level) {
                return 0;   // the feature's run ends before its last point
            }
            CRoadSegment segment;
            const int reversed = entry.firstNode > entry.secondNode ? 1 : 0;
            if (!m_chains->GetEntrySegment(index, &segment, reversed, nullptr) || !segment.IsFilled() ||
                !AddFeatureSegmentRef(out, segment)) {
                return 0;
            }
            lastNode = std::max(entry.firstNode, entry.secondNode);
            if (lastNode + 1u >= record.pointCount) {
                return 1;
            }
            const uint32_t n = m_chains->GetEntryCount();
            if (forward ? index + 1 >= n : index == 0) {
                break;
            }
            index = forward ? index + 1 : index - 1;
        }
        // Each neighbour must carry the feature beyond lastNode, so the walk ends.
        if (!m_chains->FindContinuation(feature, forward ? 1 : 0, lastNode, &index)) {
            return 0;
        }
        forward = index == 0;
    }
}
