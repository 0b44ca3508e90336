#include "CSegmentAttributeReader.h"

#include "CDecoderSet.h"
#include "CRoadRecordDecoders.h"
#include "CRoutingConfig.h"
#include "IRoadRecordAccess.h"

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
