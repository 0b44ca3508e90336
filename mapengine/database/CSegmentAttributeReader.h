// The map set's cache of road feature records (kind 13): the 25 most recently used features,
// each with its shape points, attribute block and type information, handed out as copies.
// A lookup tests the most recently used feature first; the least recently used one makes room.
// One query session's thread only.
#pragma once

#include "CFeatureAttributeBlock.h"
#include "CMapSet.h"
#include "CRoadSegment.h"
#include "CRoadSegmentList.h"
#include "GeoTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNodeDecoder;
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

// Lists the segments of a feature of a detail map at a level from its arcs (the segment
// geometry does).
// A feature's reference list, given back to the engine pool it came from.
struct CSegmentRefListDeleter {
    void operator()(CSegmentRefList* list) const { CSegmentRefList::Destroy(list); }
};
using CSegmentRefListPtr = std::unique_ptr<CSegmentRefList, CSegmentRefListDeleter>;

// A feature has at most one segment per shape point, and point indexes have 13 bits.
inline constexpr uint32_t kMaxFeatureSegmentRefs = 0x1FFF;

// Appends the segment's reference; false when the feature's list is full or cannot grow.
inline bool AddFeatureSegmentRef(CSegmentRefList& out, const CRoadSegment& segment)
{
    if (out.GetCount() >= kMaxFeatureSegmentRefs) {
        return false;
    }
    CSegmentRef reference;
    CSegmentRef::FromSegment(reference, segment);
    return out.Add(reference);
}

class IFeatureSegmentLister {
public:
    virtual ~IFeatureSegmentLister() = default;
    // 1 when every segment was listed.
    virtual int ListFeatureSegments(const CFeatureKey& key, const CSegmentAttributeRecord& record, uint32_t level,
                                    CSegmentRefList& out) = 0;
};

class CSegmentAttributeReader final : public CMapSetPart {
public:
    static constexpr uint32_t kEntries = 25;
    static constexpr uint8_t kNoLevel = 255;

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

    // Where reference lists come from: the lister for detail maps, the chain decoder for the
    // approximated map. Either may be null (no lists of that map type); both must outlive the
    // reader.
    void SetSegmentSources(IFeatureSegmentLister* lister, CNodeDecoder* chains)
    {
        m_lister = lister;
        m_chains = chains;
    }
    // The feature's segment references at a routing set (level), built on first request and
    // kept with the feature; null when the map or level is unknown or the list cannot be built.
    // Lists of detail maps hold for one level: asking at another drops them all. The list stays
    // valid while the feature stays in the cache and the level does not change.
    const CSegmentRefList* GetSegmentRefs(const CFeatureKey& key, uint32_t level);
    // The same for a filled segment's feature; null for a segment that is not filled.
    const CSegmentRefList* GetSegmentRefsOf(const CRoadSegment& segment, uint32_t level);
    uint8_t RefLevel() const { return m_refLevel; }

    uint32_t InUse() const { return m_inUse; }
    // Whether the key's record is in the cache, without touching the order.
    bool Holds(const CFeatureKey& key) const;

private:
    struct Entry {
        CFeatureKey key;
        CSegmentAttributeRecord record;
        std::vector<GeoMapPoint> points;
        CSegmentRefListPtr refs;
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
    // The references of a feature of the approximated map from its chain records.
    int ListChainSegments(const CFeatureKey& key, const CSegmentAttributeRecord& record, CSegmentRefList& out);

    IRoadRecordAccess& m_access;
    CRoadFeatureRecordDecoder* m_decoder = nullptr;
    Entry m_entries[kEntries];
    uint32_t m_inUse = 0;
    int m_head = -1;
    IFeatureSegmentLister* m_lister = nullptr;
    CNodeDecoder* m_chains = nullptr;
    uint8_t m_refLevel = kNoLevel;
};
