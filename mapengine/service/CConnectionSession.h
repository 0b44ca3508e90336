// The per-map-set reader of every name of a road segment: its own name first, then the names
// that the attribute records attached to it carry (alternate names, route numbers, exits),
// each with its record type and attribute codes, one name at a time. The map set makes it on
// first request and keeps it.
#pragma once

#include "CMapSessions.h"
#include "GeoTypes.h"

#include <cstdint>

// One attribute record attached to a segment, as the attribute cursor gives it.
struct CAttachedRecord {
    static constexpr uint8_t kHasFlagByte = 2;       // in flags
    static constexpr uint8_t kFlagByteClass = 0x20;  // in the flag byte: the class code is in the data
    uint32_t rawCode = 0;
    uint32_t typeInfo = 0;
    uint8_t flags = 0;
    uint8_t flagByte = 0;
    const uint8_t* data = nullptr;
    uint32_t dataLength = 0;
};

// What the segment record tells the attribute cursor about the segment.
struct CSegmentRecordQuery {
    uint16_t levelTable = 0;
    uint32_t recordNumber = 0;
    uint16_t elementIndex = 0;
    uint16_t startNode = 0;   // 13 bits
    uint16_t endNode = 0;
    uint16_t tableId = 0;
    uint32_t one = 1;
    int32_t endAx = 0, endAy = 0, endBx = 0, endBy = 0;   // halved
    uint32_t shapeCount = 0;
    const GeoMapPoint* shape = nullptr;
};

// What the reader reads of the map database: the segment's attribute record and name, the
// layer's attribute tables, the cursor over the records attached to a segment and the
// decoding of their codes and texts. The map database implements it.
class IConnectionRecords {
public:
    virtual ~IConnectionRecords() = default;
    // The record kind of the layer's layer record (1: road features).
    virtual uint32_t LayerRecordKind(uint32_t layer) = 0;
    // The name offset of the segment's attribute record; 0 when it has none.
    virtual int GetSegmentRecord(const CRoadSegment& segment, uint32_t& nameOffset) = 0;
    // The name at the offset of the level's name table, at most room - 1 characters; 0 when
    // unreadable.
    virtual int ReadName(uint32_t layer, uint32_t level, uint32_t nameOffset, char* out, uint32_t room) = 0;
    // The segment's shape points; null when unreadable. Valid until the next call.
    virtual const GeoMapPoint* GetShape(const CRoadSegment& segment, uint32_t& count) = 0;
    virtual uint32_t GetTableCount(uint32_t layer) = 0;
    virtual uint16_t GetTableId(uint32_t layer, uint32_t index) = 0;
    // Positions the cursor on the records of the query's table; 0 when there are none.
    virtual int ReadRecords(const CSegmentRecordQuery& query, bool wholeRecords) = 0;
    // The next record of the last read, null after the last; valid until the next call.
    virtual const CAttachedRecord* NextRecord() = 0;
    virtual void ReleaseRecords() = 0;
    // The attribute type of a raw code of the layer's table index.
    virtual uint16_t DecodeAttributeType(uint32_t layer, uint32_t tableIndex, uint32_t rawCode) = 0;
    // Whether the layer's descriptor carries the class-override word.
    virtual bool HasClassOverride(uint32_t layer) = 0;
    // The code table of the table's attribute: the value of entry code; 0 past its size.
    virtual int TranslateCode(uint32_t layer, uint32_t tableIndex, uint32_t code, uint16_t& value) = 0;
    // The layer's class key table; 0 when the value is not in it.
    virtual int FindClass(uint32_t layer, uint16_t value, uint16_t& classCode) = 0;
    // The record's text through the level's name table, at most room - 1 characters; 0 when
    // it has none.
    virtual int DecodeText(const CAttachedRecord& record, uint32_t level, int textMode, char* out, uint32_t room) = 0;
};

class CConnectionSession final : public CNameReaderPart {
public:
    static constexpr uint16_t kDefaultClass = 5;

    // Takes records (null when it could not be made: Open then fails).
    explicit CConnectionSession(IConnectionRecords* records);
    ~CConnectionSession() override;
    CConnectionSession(const CConnectionSession&) = delete;
    CConnectionSession& operator=(const CConnectionSession&) = delete;

    void SetReadShape(bool read) override { m_skipShape = !read; }
    // 1 when the first attached record was read. Fails without records, while the routing
    // configuration's length multiplier is not above 1 and for a layer of another kind than 1.
    int Open(const CRoadSegment& segment, int textMode) override;
    int NextName(CSegmentNameEntry& out) override;
    // The next attached record's name, without the own-name handling; 0 at the end.
    int Next(CSegmentNameEntry& out);
    void Reset();

private:
    static constexpr int32_t kNoTable = -1;
    // Reads the records of the table at m_tableIndex; 0 when there is no such table.
    int ReadAtTable();
    uint16_t ClassCode(const CAttachedRecord& record) const;

    IConnectionRecords* m_records;
    int32_t m_tableIndex = kNoTable;
    CSegmentRecordQuery m_query;
    uint32_t m_layer = 0;
    uint32_t m_level = 0;
    char m_ownName[kEngNameRoom] = {};
    bool m_skipShape = true;
    bool m_hasOwnName = false;
    bool m_ownNameDone = false;
    int m_textMode = 1;
    GeoMapPoint* m_shape = nullptr;
    uint32_t m_shapeCount = 0;
};
