// The map set's cache of road feature records (kind 13): the 25 most recently used features,
// each with its shape points, attribute block and type information, handed out as copies.
// A lookup tests the most recently used feature first; the least recently used one makes room.
// One query session's thread only.
#pragma once

#include "CFeatureAttributeBlock.h"
#include "CMapSet.h"
#include "CRoadSegment.h"
#include "GeoTypes.h"

#include <cstdint>
#include <vector>

class IRoadRecordAccess;
struct CRoadFeatureRecordDecoder;

struct CFeatureKey {
    uint32_t recordNumber = 0;   // the feature record's cell number
    uint16_t value = 0;          // and its record index
    uint8_t mapIndex = 255;
    uint8_t level = 255;

    bool operator==(const CFeatureKey&) const = default;
};

// A copy of a feature record. points stays valid while the feature stays in the cache.
struct CSegmentAttributeRecord {
    uint32_t typeInfo = 0xFFFFFFFFu;
    const GeoMapPoint* points = nullptr;
    CFeatureAttributeBlock block;
    uint16_t pointCount = 0;
    uint8_t recordByte = 255;
};

class CSegmentAttributeReader final : public CMapSetPart {
public:
    static constexpr uint32_t kEntries = 25;

    // The feature decoder over the layer data; access must outlive the reader.
    CSegmentAttributeReader(CLayerData* layerData, IRoadRecordAccess& access);
    ~CSegmentAttributeReader() override;
    CSegmentAttributeReader(const CSegmentAttributeReader&) = delete;
    CSegmentAttributeReader& operator=(const CSegmentAttributeReader&) = delete;

    // 1 and the copy; 0 when the feature record cannot be read (its entry is then emptied).
    int GetRecord(const CFeatureKey& key, CSegmentAttributeRecord* out);
    // The same for a filled segment's feature; 0 for a segment that is not filled.
    int GetSegmentRecord(const CRoadSegment& segment, CSegmentAttributeRecord* out);
    // Enters the key with the record of a decoder that holds it; 0 only when no entry can be had.
    int Prefill(const CFeatureKey& key, const CRoadFeatureRecordDecoder& decoder);

    uint32_t InUse() const { return m_inUse; }
    // Whether the key's record is in the cache, without touching the order.
    bool Holds(const CFeatureKey& key) const;

private:
    struct Entry {
        CFeatureKey key;
        CSegmentAttributeRecord record;
        std::vector<GeoMapPoint> points;
        bool loaded = false;
        int8_t prev = -1;
        int8_t next = -1;
    };

    int GetEntry(const CFeatureKey& key);
    int LoadEntry(int index);
    void Fill(Entry& entry, const CRoadFeatureRecordDecoder& decoder);
    void Release(Entry& entry);
    void Unlink(int index);
    void LinkAtHead(int index);

    IRoadRecordAccess& m_access;
    CRoadFeatureRecordDecoder* m_decoder = nullptr;
    Entry m_entries[kEntries];
    uint32_t m_inUse = 0;
    int m_head = -1;
};
