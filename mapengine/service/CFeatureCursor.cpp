#include "CFeatureCursor.h"

#include "CFeatureReader.h"
#include "CMapData.h"
#include "CMapSet.h"
#include "CTextRecordDecoder.h"
#include "CRoutingAttrRecord.h"
#include "CTextRecord.h"
#include "IFeatureNameSource.h"

#include <new>

CFeatureGeometry::CFeatureGeometry(CLayerData* layerData, IFeatureTables* tables)
    : m_reader(new (std::nothrow) CFeatureReader(layerData, tables))
{
}

CFeatureGeometry::~CFeatureGeometry()
{
    delete m_reader;
}

void CFeatureGeometry::Reset()
{
    if (m_reader != nullptr) {
        m_reader->Reset();
    }
    CAttrRecord::Reset();
}

int CFeatureGeometry::Load()
{
    if (!IsPositioned() || m_reader == nullptr || m_reader->State() <= CFeatureReader::kStateEmpty) {
        Reset();
        return 0;
    }
    SetValid();
    return 1;
}

CFeatureCursor::CFeatureCursor(CLayerData* layerData, IFeatureTables* tables, const CAttributeTable* mapData,
                               IFeatureNameSources* names)
    : m_layerData(layerData), m_tables(tables), m_mapData(mapData), m_names(names)
{
}

CFeatureCursor::~CFeatureCursor()
{
    delete m_attribute;
    delete m_ext;
    delete m_text;
    delete m_geometry;
    delete m_routing;
    delete m_label;
    delete m_icon;
}

template <class T, class Make>
T* CFeatureCursor::Access(T*& part, Make make)
{
    if (part == nullptr) {
        part = make();
        if (part == nullptr) {
            return nullptr;   // no memory: the next request tries again
        }
        part->Bind(this, &m_positionState);
    }
    if (!part->IsValid() && !part->Load()) {
        part->Reset();
    }
    return part->IsValid() ? part : nullptr;
}

void CFeatureCursor::Invalidate()
{
    m_positionState = 0;
    CAttrRecord* parts[] = {m_attribute, m_ext, m_text, m_geometry, m_routing, m_label, m_icon};
    for (CAttrRecord* part : parts) {
        if (part != nullptr) {
            part->Reset();
        }
    }
    m_geometryReady = 0;
}

void CFeatureCursor::ResetValidParts()
{
    CAttrRecord* parts[] = {m_attribute, m_ext, m_text, m_routing, m_label, m_icon};
    for (CAttrRecord* part : parts) {
        if (part != nullptr && part->IsValid()) {
            part->Reset();
        }
    }
}

bool CFeatureCursor::ReaderStandsOn(const CFeaturePos& pos) const
{
    const CFeatureReader* reader = m_geometry != nullptr ? m_geometry->Reader() : nullptr;
    if (reader == nullptr || reader->State() <= CFeatureReader::kStateEmpty) {
        return false;
    }
    const CFeaturePos& at = reader->Position();
    return at.mapIndex == pos.mapIndex && at.layerId == pos.layerId && at.cellNumber == pos.cellNumber &&
           at.recordIndex == pos.recordIndex;
}

CFeatureGeometry* CFeatureCursor::EnsureGeometryPart()
{
    if (m_geometry == nullptr) {
        m_geometry = new (std::nothrow) CFeatureGeometry(m_layerData, m_tables);
        if (m_geometry != nullptr) {
            m_geometry->Bind(this, &m_positionState);
        }
    }
    return m_geometry;
}

bool CFeatureCursor::ReaderStandsOnSegment(uint32_t layerIndex, const CFeatureId& segment) const
{
    const CFeatureReader* reader = m_geometry != nullptr ? m_geometry->Reader() : nullptr;
    if (reader == nullptr || reader->State() <= CFeatureReader::kStateEmpty) {
        return false;
    }
    const CFeaturePos& at = reader->Position();
    return at.cellNumber == segment.recordNumber && at.recordIndex == segment.elementIndex &&
           reader->LayerSlot() == static_cast<int32_t>(layerIndex);
}

void CFeatureCursor::MoveToSegment(uint32_t layerIndex, const CFeatureId& segment)
{
    if (m_geometryReady == 1 && ReaderStandsOnSegment(layerIndex, segment)) {
        return;
    }
    Invalidate();
    CFeatureReader* reader = EnsureGeometryPart() != nullptr ? m_geometry->Reader() : nullptr;
    if (reader == nullptr) {
        return;
    }
    m_geometry->Reset();
    reader->SeekInLayer(layerIndex, segment.recordNumber, segment.elementIndex, nullptr);
    m_positionState = kPositioned;
    m_geometryReady = 1;
}

void CFeatureCursor::MoveToPosition(const CFeaturePlaceRecord& place, uint16_t index)
{
    const bool inRange = !place.IsEmpty() && index < place.positionCount;
    if (inRange && m_geometryReady == 1 && ReaderStandsOn(place.positions[index])) {
        return;
    }
    Invalidate();
    // A cursor that never stood on a feature has no geometry part yet: made here as MoveTo does.
    CFeatureReader* reader = inRange && EnsureGeometryPart() != nullptr ? m_geometry->Reader() : nullptr;
    if (reader == nullptr) {
        return;
    }
    m_geometry->Reset();
    reader->Seek(place.positions[index], nullptr);
    m_positionState = kPositioned;
    m_geometryReady = 1;
    if (m_text == nullptr) {
        m_text = new (std::nothrow) CTextRecord();
        if (m_text == nullptr) {
            Invalidate();
            return;
        }
        m_text->Bind(this, &m_positionState);
    }
    m_text->Load(place);
    CFeatureAttrRecord* attr = GetAttributeRecord();
    if (attr == nullptr) {
        return;
    }
    const int32_t reference = place.namesByIndex ? place.nameIndex : place.nameOffset;
    if (place.source != nullptr && place.source->HasTable()) {
        attr->Override().Fill(reference, place.namesByIndex, 255, -1, place.labelLayer, place.labelPriority);
    } else {
        const int16_t mapped = place.typeList != nullptr && place.typeByte < place.typeCount
                                   ? static_cast<int16_t>(place.typeList[place.typeByte])
                                   : static_cast<int16_t>(place.typeByte);
        attr->Override().Fill(reference, place.namesByIndex, place.typeByte, mapped, 255, 255);
    }
    m_positionState = static_cast<uint8_t>(m_positionState | kFromPlaceRecord);
}

void CFeatureCursor::MoveTo(const CFeaturePos& pos)
{
    if (m_geometryReady == 1 && ReaderStandsOn(pos)) {
        return;
    }
    Invalidate();
    CFeatureReader* reader = EnsureGeometryPart() != nullptr ? m_geometry->Reader() : nullptr;
    if (reader == nullptr) {
        return;
    }
    if (!(m_geometry->IsValid() && ReaderStandsOn(pos))) {
        m_geometry->Reset();
        reader->Seek(pos, nullptr);
    }
    m_positionState = kPositioned;
    m_geometryReady = 1;
}

CFeatureGeometry* CFeatureCursor::GetGeometry()
{
    CFeatureGeometry* geometry =
        Access(m_geometry, [this] { return new (std::nothrow) CFeatureGeometry(m_layerData, m_tables); });
    m_geometryReady = geometry != nullptr ? 1 : 0;
    return geometry;
}

CFeatureAttrRecord* CFeatureCursor::GetAttributeRecord()
{
    if (m_attribute == nullptr) {
        m_attribute = new (std::nothrow) CFeatureAttrRecord(m_mapData);
        if (m_attribute == nullptr) {
            return nullptr;
        }
        m_attribute->Bind(this, &m_positionState);
    }
    m_attribute->SetReader(m_geometry != nullptr ? m_geometry->Reader() : nullptr);
    return Access(m_attribute, [] { return static_cast<CFeatureAttrRecord*>(nullptr); });
}

CFeatureExtRecord* CFeatureCursor::GetExtRecord()
{
    return Access(m_ext, [] { return new (std::nothrow) CFeatureExtRecord(); });
}

CTextRecord* CFeatureCursor::GetTextRecord()
{
    return Access(m_text, [] { return new (std::nothrow) CTextRecord(); });
}

CLabelRecord* CFeatureCursor::GetLabelRecord()
{
    return Access(m_label, [] { return new (std::nothrow) CLabelRecord(); });
}

uint8_t CFeatureCursor::CurrentKind()
{
    const CFeatureAttrRecord* attr = GetAttributeRecord();
    return attr != nullptr ? attr->RecordKind() : 255;
}

IFeatureNameSource* CFeatureCursor::NameSource(uint32_t layerIndex) const
{
    return m_names != nullptr ? m_names->Source(layerIndex) : nullptr;
}

CIconRefRecord* CFeatureCursor::GetIconRecord()
{
    return Access(m_icon, [] { return new (std::nothrow) CIconRefRecord(); });
}

CRoutingAttrRecord* CFeatureCursor::GetRoutingRecord()
{
    return Access(m_routing, [] { return new (std::nothrow) CRoutingAttrRecord(); });
}

CTextPanelRecord* CFeatureCursor::GetPanelRecord()
{
    CRoutingAttrRecord* routing = GetRoutingRecord();
    return routing != nullptr ? routing->GetTextPanel() : nullptr;
}

const CRecordDecoder* CFeatureCursor::DecodedFeature()
{
    CFeatureGeometry* geometry = m_geometryReady == 1 ? m_geometry : GetGeometry();
    CFeatureReader* reader = geometry != nullptr ? geometry->Reader() : nullptr;
    if (reader == nullptr || reader->State() <= CFeatureReader::kStateEmpty) {
        return nullptr;
    }
    if (reader->State() == CFeatureReader::kStateDecoded) {
        return reader->Decoder();
    }
    if (reader->Decoder() == nullptr && !reader->AttachDecoder()) {
        return nullptr;
    }
    return reader->Decode() != 0 ? reader->Decoder() : nullptr;
}

const char* CFeatureCursor::GetFeatureText()
{
    const CRecordDecoder* decoder = DecodedFeature();
    if (decoder == nullptr) {
        return nullptr;
    }
    if (decoder->kind == CTextRecordDecoder::kKind) {
        const auto* text = dynamic_cast<const CTextRecordDecoder*>(decoder);
        return text != nullptr ? text->Part(0) : nullptr;
    }
    return m_geometry->Reader()->HasLabelFlag() ? "" : nullptr;
}

const char* CFeatureCursor::GetShapeText()
{
    if (m_geometry != nullptr) {
        if (const char* text = GetFeatureText()) {
            return text;
        }
    }
    if (m_text != nullptr) {
        if (const char* text = m_text->GetFullName()) {
            return text;
        }
    }
    if (GetGeometry() != nullptr) {
        if (const char* text = GetFeatureText()) {
            return text;
        }
    }
    CTextRecord* record = GetTextRecord();
    return record != nullptr ? record->GetFullName() : nullptr;
}

const IDbCollation* CFeatureCursor::GetNameCollation()
{
    const CFeatureAttrRecord* attr = GetAttributeRecord();
    if (attr == nullptr || m_names == nullptr) {
        return nullptr;
    }
    int32_t layer = attr->LayerIndex();
    if (attr->RecordKind() == CLabelRecord::kKind) {
        const CLabelRecord* label = GetLabelRecord();
        layer = label != nullptr ? label->LayerIndex() : -1;
    }
    IFeatureNameSource* source = layer >= 0 ? m_names->Source(static_cast<uint32_t>(layer)) : nullptr;
    return source != nullptr ? source->KeyCollation() : nullptr;
}

const CAttrRecord* CFeatureCursor::PeekTextRecord() const
{
    return m_text;
}

CFeatureCursor* CreateFeatureCursor(CMapSet* set, IFeatureTables* tables, IFeatureNameSources* names)
{
    if (set == nullptr) {
        return nullptr;
    }
    return new (std::nothrow) CFeatureCursor(set->GetLayerData(), tables, CAttributeTable::Current(), names);
}
