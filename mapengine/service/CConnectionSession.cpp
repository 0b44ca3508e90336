#include "CConnectionSession.h"

#include "CRoutingLayers.h"

#include <cstring>
#include <new>

CConnectionSession::CConnectionSession(IConnectionRecords* records) : m_records(records) {}

CConnectionSession::~CConnectionSession()
{
    Reset();
    delete m_records;
    delete[] m_shape;
}

void CConnectionSession::Reset()
{
    if (m_records != nullptr)
        m_records->ReleaseRecords();
    m_tableIndex = kNoTable;
}

int CConnectionSession::Open(const CRoadSegment& segment, int textMode)
{
    m_textMode = textMode;
    Reset();
    m_hasOwnName = false;
    m_ownNameDone = false;
    m_ownName[0] = '\0';
    const uint32_t layer = segment.LayerId();
    if (m_records == nullptr || !CRoutingLayers::IsUnitScaleAboveOne() || m_records->LayerRecordKind(layer) != 1)
        return 0;

    uint32_t nameOffset = 0;
    if (!m_records->GetSegmentRecord(segment, nameOffset))
        return 0;
    m_layer = layer;
    m_level = segment.Level();
    m_hasOwnName = m_records->ReadName(layer, m_level, nameOffset, m_ownName, sizeof m_ownName) != 0;
    m_ownName[kEngNameRoom - 1] = '\0';
    m_hasOwnName = m_hasOwnName && m_ownName[0] != '\0';

    m_tableIndex = 0;
    m_query = CSegmentRecordQuery{};
    m_query.levelTable = static_cast<uint16_t>(m_level);
    m_query.recordNumber = segment.featureId.recordNumber;
    m_query.elementIndex = segment.featureId.elementIndex;
    m_query.startNode = static_cast<uint16_t>(segment.PointIndexA());
    m_query.endNode = static_cast<uint16_t>(segment.PointIndexB());
    m_query.endAx = CRoadSegment::Coordinate(segment.endAx);
    m_query.endAy = CRoadSegment::Coordinate(segment.endAy);
    m_query.endBx = CRoadSegment::Coordinate(segment.endBx);
    m_query.endBy = CRoadSegment::Coordinate(segment.endBy);
    if (!m_skipShape) {
        uint32_t count = 0;
        const GeoMapPoint* shape = m_records->GetShape(segment, count);
        delete[] m_shape;
        m_shape = nullptr;
        m_shapeCount = 0;
        if (shape != nullptr && count > 0) {
            m_shape = new (std::nothrow) GeoMapPoint[count];
            if (m_shape != nullptr) {
                std::memcpy(m_shape, shape, count * sizeof(GeoMapPoint));
                m_shapeCount = count;
            }
        }
        m_query.shapeCount = m_shapeCount;
        m_query.shape = m_shape;
    }
    return ReadAtTable();
}

int CConnectionSession::ReadAtTable()
{
    if (m_tableIndex == kNoTable || static_cast<uint32_t>(m_tableIndex) >= m_records->GetTableCount(m_layer))
        return 0;
    m_query.tableId = m_records->GetTableId(m_layer, static_cast<uint32_t>(m_tableIndex));
    return m_records->ReadRecords(m_query, !m_skipShape);
}

uint16_t CConnectionSession::ClassCode(const CAttachedRecord& record) const
{
    const uint32_t table = static_cast<uint32_t>(m_tableIndex);
    if (!m_records->HasClassOverride(m_layer)) {
        uint16_t value = 0;
        uint16_t classCode = kDefaultClass;
        if (m_records->TranslateCode(m_layer, table, record.rawCode, value) &&
            m_records->FindClass(m_layer, value, classCode))
            return classCode;
        return kDefaultClass;
    }
    if ((record.flags & CAttachedRecord::kHasFlagByte) == 0 || (record.flagByte & CAttachedRecord::kFlagByteClass) == 0)
        return kDefaultClass;
    // Two bytes, low first, at the index the flag byte's low five bits give; a record too
    // short for them keeps the default.
    const uint32_t at = record.flagByte & 0x1Fu;
    if (record.data == nullptr || at + 2 > record.dataLength)
        return kDefaultClass;
    return static_cast<uint16_t>(record.data[at] | record.data[at + 1] << 8);
}

int CConnectionSession::Next(CSegmentNameEntry& out)
{
    if (m_records == nullptr || m_tableIndex == kNoTable)
        return 0;
    const CAttachedRecord* record = m_records->NextRecord();
    while (record == nullptr) {
        m_records->ReleaseRecords();
        ++m_tableIndex;
        if (static_cast<uint32_t>(m_tableIndex) >= m_records->GetTableCount(m_layer)) {
            m_tableIndex = kNoTable;
            return 0;
        }
        if (ReadAtTable())
            record = m_records->NextRecord();
    }
    out.attributeType = m_records->DecodeAttributeType(m_layer, static_cast<uint32_t>(m_tableIndex), record->rawCode);
    out.classCode = ClassCode(*record);
    out.recordType = static_cast<int32_t>(record->typeInfo);
    out.name[0] = '\0';
    const int named = m_records->DecodeText(*record, m_level, m_textMode, out.name, sizeof out.name);
    out.name[kEngNameRoom - 1] = '\0';
    if (named)
        return 1;
    Reset();
    return 0;
}

int CConnectionSession::NextName(CSegmentNameEntry& out)
{
    if (m_hasOwnName && !m_ownNameDone) {
        std::memcpy(out.name, m_ownName, sizeof out.name);
        out.recordType = -1;
        out.attributeType = 255;
        out.classCode = 255;
        m_ownNameDone = true;
        return 1;
    }
    while (Next(out)) {
        if (!m_hasOwnName || std::strcmp(out.name, m_ownName) != 0)
            return 1;
    }
    return 0;
}
