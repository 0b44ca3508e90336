#include "CFeatureReader.h"

#include "CDecoderSet.h"
#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerQuery.h"
#include "CLayerShared.h"
#include "CMapRecord.h"
#include "CRecordIdentity.h"
#include "CTextRecordDecoder.h"
#include "GeoLineFraction.h"

#include <limits>
#include <new>
#include <vector>

namespace {

constexpr int32_t kUnknown = std::numeric_limits<int32_t>::max();
constexpr CGeoBox kNoBox{360.0, -360.0, 360.0, -360.0};
constexpr uint8_t kFlagPresent = 0x02;
constexpr uint8_t kClassPresent = 0x04;
constexpr uint8_t kLabelFlag = 0x40;
constexpr uint8_t kValueValid = 0x20;
constexpr uint16_t kNoShield = 5;
constexpr int kNoClass = 4;

int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The referenced record's box in absolute map units.
bool RecordBox(const CCellRef& ref, CMapBox* out)
{
    const uint8_t* r = ref.Record();
    if (r == nullptr || ref.Cell() == nullptr || ref.Available() < CRecordDecoder::kHeaderSize) {
        return false;
    }
    const auto ox = static_cast<int32_t>(ref.Cell()->header[0]);
    const auto oy = static_cast<int32_t>(ref.Cell()->header[1]);
    *out = CMapBox{I32(r + 4) + ox, I32(r + 8) + oy, I32(r + 12) + ox, I32(r + 16) + oy};
    return true;
}

}  // namespace

CFeatureReader::CFeatureReader(CLayerData* layerData, IFeatureTables* tables)
    : m_layerData(layerData), m_tables(tables), m_extent{kUnknown, kUnknown, kUnknown, kUnknown}
{
}

CFeatureReader::~CFeatureReader()
{
    Reset();
    DropOwnDecoder();
}

void CFeatureReader::DropOwnDecoder()
{
    if (!m_borrowed) {
        CRecordDecoder::Destroy(m_decoder);
    }
    m_decoder = nullptr;
}

void CFeatureReader::Reset()
{
    m_extent = CMapBox{kUnknown, kUnknown, kUnknown, kUnknown};
    m_pos = CFeaturePos{0, 0, 0, 0};
    m_mapIndex = -1;
    m_layerSlot = -1;
    m_kind = 255;
    m_typeByte = 255;
    m_labelLayer = 255;
    m_labelPriority = 255;
    m_featureId = -1;
    m_externalId = -1;
    m_typeIndex = -1;
    m_plainId = 1;
    m_nameIndex = 0;
    m_trailing = 0;
    m_points = nullptr;
    m_pointCount = 0;
    m_attributes = nullptr;
    m_cellRef.Close();
    if (m_borrowed) {
        m_decoder = nullptr;   // the cursor's
    } else {
        CRecordDecoder::ResetState(m_decoder);
    }
    m_borrowed = 0;
    m_shape = kShapeNone;
    m_state = kStateEmpty;
}

void CFeatureReader::TakeLayer(const CLayerShared* layer)
{
    const bool found = layer != nullptr && layer != CLayerShared::Empty();
    m_layer = found ? layer : nullptr;
    m_layerSlot = found ? static_cast<int32_t>(layer->layerIndex) : -1;
    m_mapIndex = found ? static_cast<int32_t>(layer->mapIndex) : -1;
    m_kind = found ? layer->recordKind : 255;
    if (m_decoder != nullptr && !m_borrowed && m_decoder->kind != m_kind) {
        DropOwnDecoder();
    }
}

void CFeatureReader::TakeCellRef(CCellRef* cellRef)
{
    if (cellRef != nullptr) {
        CCellRef::Assign(&m_cellRef, cellRef);
    } else {
        m_cellRef.Close();
    }
}

int CFeatureReader::Seek(const CFeaturePos& pos, CCellRef* cellRef)
{
    if (m_borrowed || m_state == kStateEmpty || pos.mapIndex != m_pos.mapIndex || pos.layerId != m_pos.layerId) {
        Reset();
        CLayerCache* cache = CLayerCache::Instance();
        TakeLayer(cache != nullptr ? cache->GetCellRecord(pos.mapIndex, pos.layerId) : nullptr);
        m_pos = pos;
    } else {
        m_pos = pos;
        m_points = nullptr;
        m_pointCount = 0;
        m_shape = kShapeNone;
        m_state = kStateEmpty;
        CRecordDecoder::ResetState(m_decoder);
    }
    TakeCellRef(cellRef);
    m_state = kStatePositioned;
    if (cellRef != nullptr && RecordBox(m_cellRef, &m_extent)) {
        m_state = kStateReferenced;
    }
    return 1;
}

int CFeatureReader::SeekInLayer(uint32_t layerIndex, uint32_t cellNumber, uint32_t recordIndex, CCellRef* cellRef)
{
    CLayerCache* cache = CLayerCache::Instance();
    const CLayerShared* layer = cache != nullptr ? cache->Layer(layerIndex) : nullptr;
    if (layer == nullptr) {
        return 0;
    }
    return Seek(CFeaturePos{static_cast<uint16_t>(layer->mapIndex), static_cast<uint16_t>(layer->cellNumber),
                            cellNumber, recordIndex},
                cellRef);
}

void CFeatureReader::AttachToLayer(CLayerShared* layer)
{
    Reset();
    DropOwnDecoder();
    TakeLayer(layer);
    if (m_layer != nullptr) {
        m_pos.mapIndex = static_cast<uint16_t>(m_layer->mapIndex);
        m_pos.layerId = static_cast<uint16_t>(m_layer->cellNumber);
    }
    m_borrowed = 1;
}

int CFeatureReader::TakeCursorRecord(CLayerQuery& cursor)
{
    if (!m_borrowed) {
        return 0;
    }
    CRecordDecoder* decoder = cursor.HasPosition() ? cursor.GetDecoder() : nullptr;
    if (decoder == nullptr) {
        Reset();
        return 0;
    }
    m_pos = cursor.GetPosition();
    RecordBox(*cursor.CurrentCell(), &m_extent);
    m_decoder = decoder;
    CopyDecoded();
    return 1;
}

int CFeatureReader::AttachDecoder()
{
    if (m_state > kStateEmpty && m_decoder == nullptr) {
        m_decoder = CreateRecordDecoder(m_kind);
        if (m_decoder != nullptr) {
            m_decoder->owner = m_layerData;
        }
    }
    return m_decoder != nullptr ? 1 : 0;
}

int CFeatureReader::Decode()
{
    if (m_state <= kStateEmpty || m_decoder == nullptr) {
        return 0;
    }
    if (m_cellRef.Cell() == nullptr && !CCellRef::Make(&m_cellRef, m_layerData, m_pos)) {
        return 0;
    }
    RecordBox(m_cellRef, &m_extent);
    m_state = kStateReferenced;
    CRecordDecoder::Load(m_decoder, m_pos, &m_cellRef);
    const bool decoded = !m_decoder->failed && m_decoder->state == CRecordDecoder::kStateParsed;
    if (decoded) {
        CopyDecoded();
    }
    m_cellRef.Close();
    return decoded ? 1 : 0;
}

void CFeatureReader::CopyDecoded()
{
    CRecordDecoder* d = m_decoder;
    m_attributes = &d->attributes;
    int32_t id = -1;
    switch (d->kind) {
    case 11:
    case 16: {
        const auto* p = static_cast<const CPointRecordDecoder*>(d);
        m_point = p->point;
        id = p->identifier;
        m_shape = kShapePoint;
        m_typeByte = p->typeBytes[0];
        if (d->kind == 16) {
            const auto* t = static_cast<const CTextRecordDecoder*>(d);
            m_nameIndex = t->nameIndex;
            m_trailing = t->trailingValue;
            // A text feature's two type bytes are its label layer and label priority.
            m_labelLayer = t->typeBytes[0];
            m_labelPriority = t->typeBytes[1];
        }
        break;
    }
    case 12:
    case 13: {
        const auto* s = static_cast<const CShapeRecordDecoder*>(d);
        m_points = s->points;
        m_pointCount = s->pointCount;
        m_typeByte = s->typeByte;
        id = s->identifier;
        m_shape = d->kind == 13 ? kShapeLine : kShapeArea;
        break;
    }
    default:
        break;
    }
    m_typeIndex = m_typeByte != 255
                      ? (m_tables != nullptr ? m_tables->TypeIndex(static_cast<uint32_t>(m_layerSlot), m_typeByte)
                                             : m_typeByte)
                      : -1;
    int plain = 1;
    int32_t external = -1;
    if (id == -1) {
        m_featureId = -1;
        m_externalId = -1;
        m_plainId = 1;
    } else {
        const auto word = static_cast<uint32_t>(id);
        const bool reference = word >= CRecordIdentity::kReferenceFirst && word <= CRecordIdentity::kReferenceLast;
        plain = reference ? 0 : 1;
        external = reference ? static_cast<int32_t>((word & 0x00FFFFFFu) + 1) : id;
        m_featureId = reference ? id + 1 : id;
        m_externalId = external;
        m_plainId = plain;
    }
    m_state = kStateDecoded;
}

bool CFeatureReader::EnsureDecoded()
{
    if (m_state == kStateDecoded) {
        return true;
    }
    if (m_state <= kStateEmpty) {
        return false;
    }
    if (m_decoder == nullptr && !AttachDecoder()) {
        return false;
    }
    return Decode() != 0;
}

int CFeatureReader::HasLabelFlag() const
{
    const auto* a = static_cast<const CRecordDecoder::Attributes*>(m_attributes);
    return a != nullptr && (a->mask & kFlagPresent) ? (a->flags & kLabelFlag ? 1 : 0) : 0;
}

int CFeatureReader::GetLineClass()
{
    if (m_kind != 13 || !EnsureDecoded()) {
        return kNoClass;
    }
    const auto* a = static_cast<const CRecordDecoder::Attributes*>(m_attributes);
    return a != nullptr && (a->mask & kClassPresent) ? a->classByte & 0x03 : kNoClass;
}

uint16_t CFeatureReader::GetShieldType()
{
    if (m_kind != 13 || !EnsureDecoded()) {
        return kNoShield;
    }
    const CMapRecord* map = m_tables != nullptr ? m_tables->MapRecord(static_cast<uint16_t>(m_mapIndex)) : nullptr;
    if (map == nullptr || map->shieldsInGeometry == 0) {
        if (m_shieldsMap != m_mapIndex || m_shields.Count() == 0) {
            // The map's shield pairs, by feature type.
            std::vector<CKeyTable::Entry> pairs;
            for (uint16_t i = 0; map != nullptr && i < map->shieldCount; ++i) {
                pairs.push_back({map->shields[i].semanticType, map->shields[i].number});
            }
            m_shields.Build(map, pairs.data(), static_cast<uint16_t>(pairs.size()));
            m_shieldsMap = m_mapIndex;
        }
        return m_shields.Find(static_cast<uint16_t>(m_typeIndex));
    }
    const auto* a = static_cast<const CRecordDecoder::Attributes*>(m_attributes);
    if (a != nullptr && (a->mask & kFlagPresent) && (a->flags & kValueValid)) {
        const uint8_t at = a->flags & 0x1F;
        if (at + 1 < CRecordDecoder::kAttributeBytes) {
            return static_cast<uint16_t>(a->area[at] | a->area[at + 1] << 8);
        }
    }
    return kNoShield;
}

void CFeatureReader::GetExtent(CGeoBox* out)
{
    if (out == nullptr) {
        return;
    }
    if (!EnsureDecoded()) {
        *out = kNoBox;
        return;
    }
    CRecordDecoder::GetBoundsGeo(m_decoder, out);
}

void CFeatureReader::GetBoundsRaw(CMapBox* out)
{
    if (out == nullptr) {
        return;
    }
    if (!EnsureDecoded()) {
        *out = CMapBox{kUnknown, kUnknown, kUnknown, kUnknown};
        return;
    }
    *out = CMapBox{m_decoder->box[0], m_decoder->box[1], m_decoder->box[2], m_decoder->box[3]};
}

void CFeatureReader::GetLayerBox(CGeoBox* out) const
{
    if (out == nullptr) {
        return;
    }
    *out = m_layer != nullptr && m_state > kStateEmpty
               ? CGeoBox{m_layer->bounds[0], m_layer->bounds[1], m_layer->bounds[2], m_layer->bounds[3]}
               : kNoBox;
}

void CFeatureReader::GetCenter(GeoPoint* out)
{
    CGeoBox box{};
    GetExtent(&box);
    if (out != nullptr) {
        *out = GeoPoint{(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5};
    }
}

int CFeatureReader::GetNearestPoint(GeoPoint point, double value, GeoPoint* out, uint16_t* part)
{
    if (!EnsureDecoded()) {
        return 0;
    }
    CRecordDecoder::GetNearestPoint(m_decoder, point, value, out, part);
    return 1;
}

int CFeatureReader::GetAnchorPoint(GeoPoint* centre, GeoPoint* anchor)
{
    GeoPoint c{};
    GetCenter(&c);
    if (centre != nullptr) {
        *centre = c;
    }
    if (anchor != nullptr) {
        *anchor = c;
    }
    uint16_t part = 0;
    return GetNearestPoint(c, 0.0, anchor, &part);
}

int CFeatureReader::GetPoints(GeoPoint** out, uint16_t* count)
{
    if (out == nullptr || count == nullptr || m_kind != 13 || !EnsureDecoded() || m_points == nullptr) {
        return 0;
    }
    auto* points = new (std::nothrow) GeoPoint[m_pointCount];
    if (points == nullptr) {
        return 0;
    }
    for (uint16_t i = 0; i < m_pointCount; ++i) {
        points[i] = m_decoder->coords.ToDegrees(m_points[i]);
    }
    *out = points;
    *count = m_pointCount;
    return 1;
}

int CFeatureReader::GetAreaOutline(GeoPoint** out, uint16_t* count)
{
    return GetPoints(out, count);
}

uint8_t CFeatureReader::GetLabelLayer()
{
    return m_kind == 16 && EnsureDecoded() ? m_labelLayer : 255;
}

uint8_t CFeatureReader::GetLabelPriority()
{
    return m_kind == 16 && EnsureDecoded() ? m_labelPriority : 255;
}

uint16_t CFeatureReader::GetGroupNumber()
{
    return m_kind == 16 && EnsureDecoded() ? m_nameIndex : 0;
}

uint32_t CFeatureReader::GetUniqueNumber()
{
    return m_kind == 16 && EnsureDecoded() ? m_trailing : 0;
}

const char* CFeatureReader::GetPlaceName()
{
    if (m_kind != 16 || !EnsureDecoded() || m_decoder == nullptr || m_decoder->kind != CTextRecordDecoder::kKind) {
        return nullptr;
    }
    return static_cast<const CTextRecordDecoder*>(m_decoder)->Part(0);
}

uint32_t CFeatureReader::GetTextCount()
{
    if (m_kind != 16 || !EnsureDecoded() || m_decoder == nullptr || m_decoder->kind != CTextRecordDecoder::kKind) {
        return 0;
    }
    const uint32_t parts = static_cast<const CTextRecordDecoder*>(m_decoder)->PartCount();
    return parts > 0 ? parts - 1 : 0;
}

const char* CFeatureReader::GetTextAt(uint32_t index)
{
    if (index >= GetTextCount()) {
        return nullptr;
    }
    return static_cast<const CTextRecordDecoder*>(m_decoder)->Part(index + 1);
}

uint8_t CFeatureReader::GetTypeByte()
{
    return EnsureDecoded() ? m_typeByte : 255;
}

int32_t CFeatureReader::GetRecordNumber()
{
    return EnsureDecoded() ? static_cast<int32_t>(m_pos.recordIndex) : -1;
}

const CPointRecordDecoder* CFeatureReader::GetPointShape()
{
    return EnsureDecoded() && m_shape == kShapePoint ? static_cast<const CPointRecordDecoder*>(m_decoder) : nullptr;
}

const CShapeRecordDecoder* CFeatureReader::GetLineShape()
{
    return EnsureDecoded() && m_shape == kShapeLine ? static_cast<const CShapeRecordDecoder*>(m_decoder) : nullptr;
}

const CShapeRecordDecoder* CFeatureReader::GetAreaShape()
{
    return EnsureDecoded() && m_shape == kShapeArea ? static_cast<const CShapeRecordDecoder*>(m_decoder) : nullptr;
}

uint16_t CFeatureReader::GetClassWord()
{
    return EnsureDecoded() && m_typeIndex >= 0 && m_typeIndex < 0xFFFF ? static_cast<uint16_t>(m_typeIndex) : 0xFFFF;
}

double CFeatureReader::DistanceTo(GeoPoint point)
{
    return EnsureDecoded() ? CRecordDecoder::Distance(m_decoder, point) : 0.0;
}

int CFeatureReader::Visit(uintptr_t a, uintptr_t b, void* data, uintptr_t c)
{
    return EnsureDecoded() ? CRecordDecoder::Callback(m_decoder, a, b, data, c) : 0;
}

const char* CFeatureReader::GetName()
{
    if (m_tables == nullptr || m_layerSlot < 0) {
        return nullptr;
    }
    const bool text = m_kind == CTextRecordDecoder::kKind && EnsureDecoded();
    return m_tables->NameText(static_cast<uint32_t>(m_layerSlot), text ? m_nameIndex : 0);
}

int CFeatureReader::GetPointAtFraction(GeoPoint* out, double fraction, int16_t* outIndex, int16_t first, int16_t last,
                                       GeoPoint* outStart, GeoPoint* outEnd, int keepAway)
{
    if (!EnsureDecoded() || m_shape != kShapeLine || m_points == nullptr) {
        return 0;
    }
    GeoLineFraction result;
    if (!GeoPointAtFraction(m_decoder->coords, m_points, m_pointCount, fraction, first, last, keepAway != 0,
                            &result)) {
        return 0;
    }
    if (out != nullptr) {
        *out = result.point;
    }
    if (outIndex != nullptr) {
        *outIndex = result.segment;
    }
    if (outStart != nullptr) {
        *outStart = result.start;
    }
    if (outEnd != nullptr) {
        *outEnd = result.end;
    }
    return 1;
}

int CFeatureReader::KeepAwayFromVertices(GeoPoint point, int32_t segment, GeoPoint* out)
{
    if (out != nullptr) {
        *out = point;
    }
    if (!EnsureDecoded() || m_shape != kShapeLine || m_points == nullptr) {
        return 0;
    }
    return GeoKeepAwayFromVertices(m_decoder->coords, m_points, m_pointCount, point, segment, out);
}

int FeatureGetPointAtFraction(const CFeaturePos& pos, CLayerData* layerData, IFeatureTables* tables, GeoPoint* out,
                              double fraction, int16_t* outIndex)
{
    auto* reader = new (std::nothrow) CFeatureReader(layerData, tables);
    if (reader == nullptr) {
        return 0;
    }
    reader->Seek(pos, nullptr);
    const int result = reader->GetPointAtFraction(out, fraction, outIndex, -1, -1, nullptr, nullptr, 0);
    delete reader;
    return result;
}
