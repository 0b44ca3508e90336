#include "CFeatureCursorPlace.h"

#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CFeatureRecords.h"
#include "CImageList.h"
#include "CRecordDecoder.h"

namespace {

constexpr uint8_t kPlaceKind = 16;
constexpr uint8_t kAreaKind = 12;

}  // namespace

CFeatureCursorPlace::CFeatureCursorPlace(CFeatureCursor& cursor, IPlaceRecordPositions* records)
    : m_cursor(cursor), m_records(records)
{
}

void CFeatureCursorPlace::SetNearSearchCentre(const MapPoint* centre)
{
    m_hasCentre = centre != nullptr;
    if (centre != nullptr) {
        m_centre = *centre;
    }
}

void CFeatureCursorPlace::PositionWords(uint16_t mapIndex, uint16_t layerId, uint32_t cell, uint32_t record,
                                        int32_t out[3])
{
    out[0] = static_cast<int32_t>(static_cast<uint32_t>(layerId) << 16 | mapIndex);
    out[1] = static_cast<int32_t>(cell);
    out[2] = static_cast<int32_t>(record);
}

bool CFeatureCursorPlace::Positioned() const
{
    return (m_cursor.PositionState() & CFeatureCursor::kPositioned) != 0;
}

CFeatureReader* CFeatureCursorPlace::Reader()
{
    if (!Positioned()) {
        return nullptr;
    }
    CFeatureGeometry* geometry = m_cursor.GetGeometry();
    return geometry != nullptr ? geometry->Reader() : nullptr;
}

CTextRecord* CFeatureCursorPlace::Text()
{
    return Positioned() ? m_cursor.GetTextRecord() : nullptr;
}

bool CFeatureCursorPlace::MoveToFeature(const int32_t position[3])
{
    const auto w0 = static_cast<uint32_t>(position[0]);
    CFeaturePos pos;
    pos.mapIndex = static_cast<uint16_t>(w0 & 0xFFFF);
    pos.layerId = static_cast<uint16_t>(w0 >> 16);
    pos.cellNumber = static_cast<uint32_t>(position[1]);
    pos.recordIndex = static_cast<uint32_t>(position[2]);
    m_onRecord = false;
    m_cursor.MoveTo(pos);
    return Positioned();
}

int CFeatureCursorPlace::SelectedTable()
{
    return m_records != nullptr ? m_records->Table() : -1;
}

bool CFeatureCursorPlace::ReadRecord(int32_t recordNumber)
{
    m_recordRead = false;
    m_onRecord = false;
    if (m_records == nullptr) {
        return false;
    }
    m_record = CFeaturePlaceRecord{};
    m_recordRead = m_records->Read(recordNumber, &m_record);
    return m_recordRead;
}

bool CFeatureCursorPlace::MoveToRecordPosition(uint16_t index)
{
    if (!m_recordRead || index >= m_record.positionCount || m_record.positions == nullptr) {
        return false;
    }
    m_cursor.MoveToPosition(m_record, index);
    m_onRecord = Positioned();
    return m_onRecord;
}

uint8_t CFeatureCursorPlace::GeometryKind()
{
    const CRecordDecoder* decoded = Positioned() ? m_cursor.DecodedFeature() : nullptr;
    return decoded != nullptr ? static_cast<uint8_t>(decoded->kind) : 255;
}

bool CFeatureCursorPlace::Extent(PlaceBox* out)
{
    CFeatureReader* reader = Reader();
    if (reader == nullptr || out == nullptr) {
        return false;
    }
    CGeoBox box{360.0, -360.0, 360.0, -360.0};
    reader->GetExtent(&box);
    // A feature that does not decode keeps the empty preset.
    if (box.minX > box.maxX || box.minY > box.maxY) {
        return false;
    }
    *out = PlaceBox{box.minX, box.maxX, box.minY, box.maxY};
    return true;
}

bool CFeatureCursorPlace::Centre(MapPoint* out)
{
    PlaceBox box;
    if (out == nullptr || !Extent(&box)) {
        return false;
    }
    GeoPoint centre{0.0, 0.0};
    Reader()->GetCenter(&centre);
    *out = MapPoint{centre.x, centre.y};
    return true;
}

bool CFeatureCursorPlace::ContainsPoint(const MapPoint& p)
{
    // Only the area decoder answers a visit with containment; other kinds answer 1 to any visit.
    CFeatureReader* reader = Reader();
    if (reader == nullptr || GeometryKind() != kAreaKind) {
        return false;
    }
    GeoPoint point{p.x, p.y};
    return reader->Visit(0, 0, &point, 0) != 0;
}

bool CFeatureCursorPlace::NearestPoint(const MapPoint& p, MapPoint* out)
{
    CFeatureReader* reader = Reader();
    if (reader == nullptr || out == nullptr) {
        return false;
    }
    GeoPoint nearest{0.0, 0.0};
    if (reader->GetNearestPoint(GeoPoint{p.x, p.y}, 1.0, &nearest, nullptr) == 0) {
        return false;
    }
    *out = MapPoint{nearest.x, nearest.y};
    return true;
}

int32_t CFeatureCursorPlace::NameOffset()
{
    CTextRecord* text = Text();
    return text != nullptr ? text->GetNameOffset() : -1;
}

int32_t CFeatureCursorPlace::NameIndex()
{
    CTextRecord* text = Text();
    return text != nullptr ? text->GetNameIndex() : -1;
}

const char* CFeatureCursorPlace::ShapeText()
{
    return Positioned() ? m_cursor.GetShapeText() : nullptr;
}

// A record read without a name source has no position entries in its text record: its own
// positions stand in, those the output place moves through.
bool CFeatureCursorPlace::RecordGivesPositions()
{
    if (!m_onRecord || !m_recordRead || m_record.positions == nullptr || m_record.positionCount == 0) {
        return false;
    }
    CTextRecord* text = Text();
    return text == nullptr || text->GetAltCount() == 0;
}

uint16_t CFeatureCursorPlace::PositionCount()
{
    if (RecordGivesPositions()) {
        return m_record.positionCount;
    }
    CTextRecord* text = Text();
    return text != nullptr ? text->GetAltCount() : 0;
}

bool CFeatureCursorPlace::PositionAt(uint16_t index, uint32_t words[3])
{
    if (RecordGivesPositions()) {
        if (index >= m_record.positionCount) {
            return false;
        }
        const CFeaturePos& pos = m_record.positions[index];
        int32_t signedWords[3] = {};
        PositionWords(pos.mapIndex, pos.layerId, pos.cellNumber, pos.recordIndex, signedWords);
        for (int i = 0; i < 3; ++i) {
            words[i] = static_cast<uint32_t>(signedWords[i]);
        }
        return true;
    }
    CTextRecord* text = Text();
    const CAltName* alt = text != nullptr && index < text->GetAltCount() ? text->GetAltAt(index) : nullptr;
    if (alt == nullptr) {
        return false;
    }
    // Three little-endian words as stored.
    for (int i = 0; i < 3; ++i) {
        const uint8_t* b = alt->bytes + 4 * i;
        words[i] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
                   static_cast<uint32_t>(b[3]) << 24;
    }
    return true;
}

uint16_t CFeatureCursorPlace::TextPartCount()
{
    CTextRecord* text = Text();
    return text != nullptr ? text->GetPartCount() : 0;
}

const char* CFeatureCursorPlace::TextPartKey(uint16_t index)
{
    CTextRecord* text = Text();
    return text != nullptr ? text->GetPartRaw(index) : nullptr;
}

const char* CFeatureCursorPlace::TextPartValue(uint16_t index)
{
    CTextRecord* text = Text();
    return text != nullptr ? text->GetPart(index) : nullptr;
}

uint16_t CFeatureCursorPlace::AttributeWord()
{
    CFeatureAttrRecord* attr = Positioned() ? m_cursor.GetAttributeRecord() : nullptr;
    return attr != nullptr ? attr->DisplayValueA() : 0xFFFF;
}

uint8_t CFeatureCursorPlace::AttributeByte()
{
    CFeatureAttrRecord* attr = Positioned() ? m_cursor.GetAttributeRecord() : nullptr;
    return attr != nullptr ? attr->RecordKind() : CFeatureAttrRecord::kNotLoadedKind;
}

std::unique_ptr<CMediaEntryHandle> CFeatureCursorPlace::FindMediaImage(const char*)
{
    // The image lists are the derived engine's; the base finds none.
    return nullptr;
}

bool CFeatureCursorPlace::NearSearchCentre(MapPoint* centre)
{
    if (!m_hasCentre || centre == nullptr) {
        return false;
    }
    *centre = m_centre;
    return true;
}

bool CFeatureCursorPlace::IsPlace()
{
    CFeatureReader* reader = Reader();
    return reader != nullptr && GeometryKind() == kPlaceKind && reader->GetLabelLayer() != 255;
}

int32_t CFeatureCursorPlace::Identifier()
{
    // The cursor gives its reader a decoder when it has none: a scan that reads the identifier
    // first, on a cursor nothing has decoded with yet, still gets it.
    CFeatureReader* reader = Reader();
    if (reader == nullptr || m_cursor.DecodedFeature() == nullptr) {
        return -1;
    }
    // A reference counts its record from 1; the place identifier keeps the stored number.
    const int32_t id = reader->FeatureId();
    return reader->PlainId() == 0 ? static_cast<int32_t>(0xF8000000u | (static_cast<uint32_t>(id - 1) & 0xFFFFFFu))
                                  : id;
}

uint8_t CFeatureCursorPlace::Category()
{
    CFeatureReader* reader = Reader();
    return reader != nullptr ? reader->GetLabelLayer() : 255;
}

uint8_t CFeatureCursorPlace::Subcategory()
{
    CFeatureReader* reader = Reader();
    return reader != nullptr ? reader->GetLabelPriority() : 255;
}

uint32_t CFeatureCursorPlace::UniqueNumber()
{
    CFeatureReader* reader = Reader();
    return reader != nullptr ? reader->GetUniqueNumber() : 0;
}

void CFeatureCursorPlace::Position(int32_t out[3])
{
    CFeatureReader* reader = Reader();
    if (reader == nullptr) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    const CFeaturePos& pos = reader->Position();
    PositionWords(pos.mapIndex, pos.layerId, pos.cellNumber, pos.recordIndex, out);
}

bool CFeatureCursorPlace::BoxCorner(double* minX, double* minY)
{
    PlaceBox box;
    if (!Extent(&box)) {
        return false;
    }
    *minX = box.minX;
    *minY = box.minY;
    return true;
}

const char* CFeatureCursorPlace::Name()
{
    CFeatureReader* reader = Reader();
    return reader != nullptr ? reader->GetPlaceName() : nullptr;
}

uint32_t CFeatureCursorPlace::TextCount()
{
    CFeatureReader* reader = Reader();
    return reader != nullptr ? reader->GetTextCount() : 0;
}

const char* CFeatureCursorPlace::TextAt(uint32_t index)
{
    CFeatureReader* reader = Reader();
    return reader != nullptr ? reader->GetTextAt(index) : nullptr;
}

bool CFeatureCursorPlace::AttributeCategory(uint8_t* category, uint8_t* subcategory)
{
    CFeatureAttrRecord* attr = Positioned() ? m_cursor.GetAttributeRecord() : nullptr;
    if (attr == nullptr || (attr->KindFlags() & CFeatureAttrRecord::kKind16Flag) == 0) {
        return false;
    }
    *category = attr->LabelLayer();
    *subcategory = attr->LabelPriority();
    return true;
}
