#include "CFeatureRecord.h"

#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CImageList.h"
#include "CMapData.h"
#include "CRoutingAttrRecord.h"
#include "CTextRecord.h"
#include "CTextRecordDecoder.h"

#include <cstring>
#include <new>

namespace {

constexpr uint8_t kPointKind = 11;
constexpr uint8_t kAreaKind = 12;
constexpr uint8_t kLineKind = 13;
constexpr uint8_t kLabelKind = 15;
constexpr uint8_t kTextKind = 16;
constexpr uint16_t kPointNoClass = 35;   // also every point class past a byte
constexpr uint16_t kAreaNoClass = 8;
constexpr uint16_t kLineNoClass = 19;

}  // namespace

uint16_t FeatureTypeCode(uint8_t kind, uint16_t classWord)
{
    const bool none = classWord == CFeatureRecord::kNoClass;
    switch (kind) {
    case kPointKind:
        return none || classWord >= 256 ? kPointNoClass : classWord;
    case kAreaKind:
        return none ? kAreaNoClass : classWord;
    case kLineKind:
        return none ? kLineNoClass : classWord;
    case kLabelKind:
        return none ? 0 : classWord;
    case kTextKind:
        return none ? 1 : classWord;
    default:
        return CFeatureRecord::kNoTypeCode;
    }
}

CFeatureRecord::~CFeatureRecord()
{
    if (m_ownsCursor != 0) {
        delete m_cursor;
    }
}

int CFeatureRecord::Bind(CFeatureCursor* cursor)
{
    if (cursor == nullptr) {
        return 1;
    }
    m_extView.Clear();
    if (m_ownsCursor == 0) {
        m_cursor = cursor;
    } else {
        if (m_cursor == nullptr || m_cursor->LayerData() != cursor->LayerData() ||
            m_cursor->Tables() != cursor->Tables()) {
            delete m_cursor;
            m_cursor = new (std::nothrow)
                CFeatureCursor(cursor->LayerData(), cursor->Tables(), cursor->MapData(), cursor->NameSources());
            if (m_cursor == nullptr) {
                return 0;
            }
            m_cursor->SetImages(cursor->Images());
            m_cursor->SetMarineTypes(cursor->MarineTypes());
            m_cursor->SetLayerRecords(cursor->LayerRecords());
        }
        // Level entries are read for the view the given cursor reads for.
        m_cursor->SetZoom(cursor->Zoom());
        CFeatureGeometry* geometry = cursor->GetGeometry();
        if (geometry != nullptr && geometry->Reader() != nullptr) {
            m_cursor->MoveTo(geometry->Reader()->Position());
        } else {
            m_cursor->Invalidate();
        }
    }
    // The comparator reads through the collation and never changes it.
    m_comparator.SetCodePage(const_cast<IDbCollation*>(m_cursor->GetNameCollation()));
    return 1;
}

bool CFeatureRecord::IsKind16() const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    return attr != nullptr && (attr->KindFlags() & CFeatureAttrRecord::kKind16Flag) != 0;
}

CTextRecord* CFeatureRecord::GetTextRecord() const
{
    return m_cursor != nullptr ? m_cursor->GetTextRecord() : nullptr;
}

const char* CFeatureRecord::GetNameRaw() const
{
    CTextRecord* text = GetTextRecord();
    const char* name = text != nullptr ? text->GetName() : nullptr;
    return name != nullptr ? name : "";
}

const char* CFeatureRecord::GetName() const
{
    CTextRecord* text = GetTextRecord();
    return text != nullptr ? text->GetSubkindText() : nullptr;
}

uint8_t CFeatureRecord::GetNameKind() const
{
    const CTextRecord* text = GetTextRecord();
    return text != nullptr ? static_cast<uint8_t>(text->KindIndex()) : 255;
}

uint8_t CFeatureRecord::GetNameFlags() const
{
    const CTextRecord* text = GetTextRecord();
    if (text == nullptr) {
        return 255;
    }
    const int valid = text->IsValid() ? CAttrRecord::kValid : 0;
    return static_cast<uint8_t>(valid | (text->HasName() ? CTextRecord::kHasName : 0));
}

uint8_t CFeatureRecord::GetGeometryKind() const
{
    return m_cursor != nullptr ? m_cursor->CurrentKind() : 255;
}

const uint16_t* CFeatureRecord::GetLayerRecord() const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    const CLayerRecordTable* table = m_cursor != nullptr ? m_cursor->LayerRecords() : nullptr;
    if (attr == nullptr || table == nullptr || table->records == nullptr || attr->LayerId() >= table->count) {
        return nullptr;
    }
    return table->records[attr->LayerId()];
}

const char* CFeatureRecord::GetLayerName() const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    if (attr == nullptr || attr->MapData() == nullptr || attr->LayerIndex() < 0) {
        return nullptr;
    }
    return attr->MapData()->GetLayerName(static_cast<uint32_t>(attr->LayerIndex()), nullptr);
}

const char* CFeatureRecord::GetCategoryName() const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    return attr != nullptr ? attr->GetCategoryName() : nullptr;
}

uint8_t CFeatureRecord::GetLabelLayer() const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    return attr != nullptr ? attr->LabelLayer() : 255;
}

uint8_t CFeatureRecord::GetLabelPriority() const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    return attr != nullptr ? attr->LabelPriority() : 255;
}

void CFeatureRecord::GetLabelInfo(uint16_t& layer, uint8_t& labelLayer, uint8_t& labelPriority) const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    if (attr == nullptr) {
        layer = 0xFFFF;
        labelLayer = 255;
        labelPriority = 255;
        return;
    }
    attr->GetLabelInfo(layer, labelLayer, labelPriority);
}

CFeatureReader* CFeatureRecord::GetGeometryReader()
{
    CFeatureGeometry* geometry = m_cursor != nullptr ? m_cursor->GetGeometry() : nullptr;
    return geometry != nullptr ? geometry->Reader() : nullptr;
}

const char* CFeatureRecord::GetFullName() const
{
    CTextRecord* text = GetTextRecord();
    return text != nullptr ? text->GetFullName() : nullptr;
}

namespace {

const CTextRecordDecoder* TextDecoderOf(CFeatureCursor* cursor)
{
    if (cursor == nullptr || cursor->CurrentKind() != CTextRecordDecoder::kKind) {
        return nullptr;
    }
    return dynamic_cast<const CTextRecordDecoder*>(cursor->DecodedFeature());
}

}  // namespace

uint16_t CFeatureRecord::GetTextCount() const
{
    const CTextRecordDecoder* decoder = TextDecoderOf(m_cursor);
    return decoder != nullptr ? static_cast<uint16_t>(decoder->PartCount()) : 0;
}

const char* CFeatureRecord::GetTextAt(uint16_t index) const
{
    const CTextRecordDecoder* decoder = TextDecoderOf(m_cursor);
    return decoder != nullptr && index < decoder->PartCount() ? decoder->Part(index) : nullptr;
}

const CExtValueView* CFeatureRecord::GetExtValueView()
{
    if (m_cursor == nullptr || m_cursor->GetExtRecord() == nullptr) {
        m_extView.Clear();
        return nullptr;
    }
    m_extView.Attach(m_cursor);
    return &m_extView;
}

uint16_t CFeatureRecord::GetTypeCode() const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    if (attr == nullptr) {
        return kNoTypeCode;
    }
    return FeatureTypeCode(attr->RecordKind(), static_cast<uint16_t>(attr->ClassWord()));
}

uint16_t CFeatureRecord::GetAttributeCount() const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    return attr != nullptr ? attr->GetTextTotal() : 0;
}

int32_t CFeatureRecord::GetAttributeValue() const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    return attr != nullptr ? static_cast<int32_t>(attr->GetTextValue()) : 0;
}

CRoutingAttrRecord* CFeatureRecord::GetRoutingRecord() const
{
    return m_cursor != nullptr ? m_cursor->GetRoutingRecord() : nullptr;
}

int32_t CFeatureRecord::GetNameRef() const
{
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    return attr != nullptr ? attr->NameReference() : -1;
}

void CFeatureRecord::GetId(FeatureIdRecord* out) const
{
    if (out == nullptr) {
        return;
    }
    *out = FeatureIdRecord{};
    CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    if (attr == nullptr) {
        return;
    }
    const CFeatureReader* reader = attr->Reader();
    if (reader != nullptr) {
        out->recordNumber = static_cast<int32_t>(attr->Position().recordIndex);
        out->idValue = reader->FeatureId();
        out->idWord = reader->ExternalId();
    }
    out->geometryClass = static_cast<uint16_t>(attr->GetSubKind());
}

std::unique_ptr<CMediaEntryHandle> CFeatureRecord::GetMediaHandle() const
{
    CTextRecord* text = GetTextRecord();
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    if (text == nullptr || attr == nullptr || m_images == nullptr) {
        return nullptr;
    }
    const uint16_t count = text->GetPartCount();
    for (uint16_t i = 0; i < count; ++i) {
        const char* raw = text->GetPartRaw(i);
        if (raw == nullptr || std::strcmp(raw, kMediaTag) != 0) {
            continue;
        }
        // Only the first media part names the feature's image.
        const char* name = text->GetPart(i);
        if (name == nullptr || name[0] == '\0') {
            return nullptr;
        }
        return m_images->FindImage(attr->LayerId(), name);
    }
    return nullptr;
}
