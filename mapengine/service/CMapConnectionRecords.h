// What a map set's segment-name reader reads of the map database: the segment's own name as
// the session reads it (the name of its road feature in the level's name table), its shape
// through the session's road network and the layer's routing kind. The attribute store keeps
// no attribute tables of a layer, so no records are attached to any segment.
#pragma once

#include "CConnectionSession.h"
#include "IMapDbSession.h"

#include <cstdint>
#include <vector>

class CMapConnectionRecords final : public IConnectionRecords {
public:
    // session (may be null: no own names or shapes) must outlive this.
    explicit CMapConnectionRecords(IMapDbSession* session) : m_session(session) {}

    uint32_t LayerRecordKind(uint32_t layer) override;
    // The session's name record of the segment; its name id is the offset.
    int GetSegmentRecord(const CRoadSegment& segment, uint32_t& nameOffset) override;
    // The text of the record last read, when it is the one at the offset.
    int ReadName(uint32_t layer, uint32_t level, uint32_t nameOffset, char* out, uint32_t room) override;
    const GeoMapPoint* GetShape(const CRoadSegment& segment, uint32_t& count) override;
    uint32_t GetTableCount(uint32_t) override { return 0; }
    uint16_t GetTableId(uint32_t, uint32_t) override { return kNoTable; }
    int ReadRecords(const CSegmentRecordQuery&, bool) override { return 0; }
    const CAttachedRecord* NextRecord() override { return nullptr; }
    void ReleaseRecords() override {}
    uint16_t DecodeAttributeType(uint32_t, uint32_t, uint32_t) override { return kNoAttribute; }
    bool HasClassOverride(uint32_t) override { return false; }
    int TranslateCode(uint32_t, uint32_t, uint32_t, uint16_t&) override { return 0; }
    int FindClass(uint32_t, uint16_t, uint16_t&) override { return 0; }
    int DecodeText(const CAttachedRecord&, uint32_t, int, char*, uint32_t) override { return 0; }

private:
    static constexpr uint16_t kNoTable = 0xFFFF;
    static constexpr uint16_t kNoAttribute = 255;

    IMapDbSession* m_session;
    CSegmentNameRecord m_record;
    bool m_haveRecord = false;
    std::vector<GeoMapPoint> m_shape;
};
