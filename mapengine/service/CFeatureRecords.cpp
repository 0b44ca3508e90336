#include "CFeatureRecords.h"

#include "CFeatureCursor.h"
#include "CMapData.h"
#include "CFeatureReader.h"
#include "DetailDecoders.h"
#include "EngLocks.h"
#include "LineAreaDecoders.h"
#include "PackedCodes.h"
#include "PointLayers.h"
#include "BoxLinkDecoders.h"
#include "CMarineTypeMap.h"
#include "CRoadRecordDecoders.h"
#include "IFeatureImages.h"
#include "CTextRecordDecoder.h"
#include "IFeatureNameSource.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr int kTextBufferLock = kRecordTextLock;
char g_sharedText[kRecordTextBytes];
static_assert(2 * CAttributeBlock::kTextBytes < kRecordTextBytes, "a block's hex text fits the shared buffer");

// The attribute block of the kinds that carry one; a decoder of another make (a kind
// registered by someone else) has none.
const CAttributeBlock* BlockOf(const CRecordDecoder* decoder)
{
    if (const auto* point = dynamic_cast<const CPointFeatureDecoder*>(decoder)) {
        return &point->block;
    }
    if (const auto* area = dynamic_cast<const CAreaRecordDecoder*>(decoder)) {
        return &area->attributeBlock;
    }
    if (const auto* line = dynamic_cast<const CLineRecordDecoder*>(decoder)) {
        return &line->attributeBlock;
    }
    return nullptr;
}

const char* MarkerOf(uint8_t type)
{
    static const char* const kMarkers[] = {"?!?", "!", "*", "#", "?", "$"};
    return type < sizeof kMarkers / sizeof kMarkers[0] ? kMarkers[type] : "";
}

}  // namespace

char* RecordTextBuffer()
{
    return g_sharedText;
}

CTextBuffer::~CTextBuffer()
{
    delete[] m_text;
}

int CTextBuffer::Assign(const char* text)
{
    if (text == nullptr) {
        Clear();
        return 1;
    }
    const size_t length = std::strlen(text);
    if (length < m_capacity) {
        std::memmove(m_text, text, length + 1);
        return 1;
    }
    char* fresh = new (std::nothrow) char[length + 1];
    if (fresh == nullptr) {
        Clear();
        return 0;
    }
    std::memcpy(fresh, text, length + 1);
    delete[] m_text;
    m_text = fresh;
    m_capacity = static_cast<uint32_t>(length + 1);
    return 1;
}

void CTextBuffer::Clear()
{
    if (m_text != nullptr) {
        m_text[0] = '\0';
    }
}

CByteBuffer::~CByteBuffer()
{
    Free();
}

int CByteBuffer::Reserve(uint32_t n)
{
    if (m_capacity >= n) {
        return 1;
    }
    auto* fresh = new (std::nothrow) uint8_t[n];
    if (fresh == nullptr) {
        return 0;
    }
    if (m_count != 0) {
        std::memcpy(fresh, m_data, m_count);
    }
    delete[] m_data;
    m_data = fresh;
    m_capacity = n;
    return 1;
}

int CByteBuffer::Append(uint8_t byte)
{
    if (m_count >= m_capacity && !Reserve(m_capacity + kGrowthStep)) {
        return 0;
    }
    if (!Reserve(m_count + 1)) {
        return 0;
    }
    m_data[m_count++] = byte;
    return 1;
}

void CByteBuffer::Free()
{
    delete[] m_data;
    m_data = nullptr;
    m_capacity = 0;
    m_count = 0;
}

void CAttrRecord::Bind(CFeatureCursor* cursor, const uint8_t* positionState)
{
    m_cursor = cursor;
    m_positionState = positionState;
}

void CPositionOverride::Reset()
{
    CAttrRecord::Reset();
    m_nameReference = -1;
    m_nameIsIndex = false;
    m_typeByte = 255;
    m_mappedType = -1;
    m_labelLayer = 255;
    m_labelPriority = 255;
}

void CPositionOverride::Fill(int32_t nameReference, bool nameIsIndex, uint8_t typeByte, int16_t mappedType,
                             uint8_t labelLayer, uint8_t labelPriority)
{
    m_nameReference = nameReference;
    m_nameIsIndex = nameIsIndex;
    m_typeByte = typeByte;
    m_mappedType = mappedType;
    m_labelLayer = labelLayer;
    m_labelPriority = labelPriority;
    SetValid();
}

void CFeatureAttrRecord::Bind(CFeatureCursor* cursor, const uint8_t* positionState)
{
    CAttrRecord::Bind(cursor, positionState);
    m_override.Bind(cursor, positionState);
}

void CFeatureAttrRecord::Reset()
{
    CAttrRecord::Reset();
    m_override.Reset();
    m_pos = CFeaturePos{};
    m_kind = kNotLoadedKind;
    m_kindFlags = 0;
    m_classWord = -1;
    m_secondWord = -1;
    m_layerId = 0xFFFF;
    m_layerIndex = -1;
    m_layerNameIndex = 0xFFFF;
    m_displayValueA = 0xFFFF;
    m_displayValueB = 0xFFFF;
    m_nameReference = -1;
    m_nameIsOffset = 1;
    m_typeByte = 255;
    m_labelLayer = 255;
    m_labelPriority = 255;
    m_textTotal = 0;
    m_textValue = 0;
}

int CFeatureAttrRecord::Load()
{
    Reset();
    if (!IsPositioned() || m_reader == nullptr || m_cursor->GetGeometry() == nullptr) {
        return 0;
    }
    const CRecordDecoder* decoder = m_cursor->DecodedFeature();
    if (decoder == nullptr) {
        return 0;
    }
    m_pos = m_reader->Position();
    m_layerId = m_pos.layerId;
    if (const CLayerRecordTable* records = m_cursor->LayerRecords();
        records != nullptr && records->records != nullptr && m_layerId < records->count) {
        m_displayValueA = records->records[m_layerId][CLayerRecordTable::kDisplayValueA];
        m_displayValueB = records->records[m_layerId][CLayerRecordTable::kDisplayValueB];
    }
    m_kind = decoder->kind;
    m_kindFlags = m_kind == kTextKind ? kKind16Flag : 0;
    m_layerIndex = m_reader->LayerSlot();
    m_typeByte = m_reader->TypeByte();
    // A reference id names the feature's name by index, a plain id by offset.
    m_nameReference = m_reader->ExternalId();
    m_nameIsOffset = static_cast<uint8_t>(m_reader->PlainId() != 0 ? 1 : 0);
    uint8_t code = m_typeByte;
    uint8_t priority = kNoLabelPriority;
    // A text feature's two type bytes are its label layer and label priority.
    if (const auto* text = dynamic_cast<const CTextRecordDecoder*>(decoder); text != nullptr && m_kind == kTextKind) {
        m_labelLayer = text->typeBytes[0];
        m_labelPriority = text->typeBytes[1];
        m_textTotal = text->nameIndex;
        m_textValue = text->trailingValue;
        code = m_labelLayer;
        priority = m_labelPriority;
    }
    if (m_mapData != nullptr && m_layerIndex >= 0) {
        CAttributeLayerInfo info;
        m_mapData->GetLayerInfo(static_cast<uint32_t>(m_layerIndex), info);
        m_layerNameIndex = static_cast<uint16_t>(info.nameGroup);
        // The decoded value is the feature's class (its layer's name group maps the code to
        // it); the type out is the layer's attribute type, one for all of its features.
        int32_t type = -1;
        int16_t second = -1;
        const CAttributeValue decoded =
            m_mapData->DecodeValue(&type, &second, static_cast<uint16_t>(m_layerIndex), code, priority, false);
        m_classWord = decoded.ok ? static_cast<int16_t>(decoded.value) : int16_t{-1};
        m_secondWord = second;
    }
    SetValid();
    return 1;
}

int32_t CFeatureAttrRecord::NameReference() const
{
    return m_override.IsValid() ? m_override.NameReference() : m_nameReference;
}

uint8_t CFeatureAttrRecord::TypeByte() const
{
    return m_override.IsValid() ? m_override.TypeByte() : m_typeByte;
}

uint8_t CFeatureAttrRecord::LabelLayer() const
{
    return m_override.IsValid() ? m_override.LabelLayer() : m_labelLayer;
}

uint8_t CFeatureAttrRecord::LabelPriority() const
{
    return m_override.IsValid() ? m_override.LabelPriority() : m_labelPriority;
}

void CFeatureAttrRecord::GetLabelInfo(uint16_t& layer, uint8_t& labelLayer, uint8_t& labelPriority) const
{
    layer = m_layerId;
    labelLayer = LabelLayer();
    labelPriority = LabelPriority();
}

const char* CFeatureAttrRecord::GetCategoryName() const
{
    return (m_kindFlags & kKind16Flag) != 0 ? "POI" : nullptr;
}

int CFeatureAttrRecord::IsNameIndexed() const
{
    if (m_override.IsValid()) {
        return m_override.NameIsIndex() ? 1 : 0;
    }
    if (!IsValid()) {
        return 1;
    }
    return m_nameIsOffset != 0 ? 0 : 1;
}

int CFeatureAttrRecord::GetKind() const
{
    return m_kind == kLineKind && m_reader != nullptr ? m_reader->GetLineClass() : kNoKind;
}

int CFeatureAttrRecord::GetSubKind()
{
    if (m_kind == kLineKind) {
        // A line's sub-kind is its shield type.
        return m_reader != nullptr ? m_reader->GetShieldType() : kNoSubKind;
    }
    if (m_kind == CLabelRecord::kKind && m_cursor != nullptr) {
        const CLabelRecord* label = m_cursor->GetLabelRecord();
        return label != nullptr ? label->Level() : kNoSubKind;
    }
    return kNoSubKind;
}

CFeatureExtRecord::~CFeatureExtRecord()
{
    delete[] m_raw;
}

void CFeatureExtRecord::Reset()
{
    m_flags = 0;
    m_hex.Clear();
    m_marineName.Clear();
    m_marineText.Clear();
    delete[] m_raw;
    m_raw = nullptr;
    m_rawCount = 0;
    m_first = 255;
    m_second = 255;
    m_marineType = kNoMarineType;
}

int CFeatureExtRecord::Load()
{
    Reset();
    if (!IsPositioned() || m_cursor->GetAttributeRecord() == nullptr) {
        return 0;
    }
    const CRecordDecoder* decoder = m_cursor->DecodedFeature();
    const CAttributeBlock* block = decoder != nullptr ? BlockOf(decoder) : nullptr;
    if (block == nullptr || !Fill(*block)) {
        return 0;
    }
    if (CMarineTypeMap* marine = m_cursor->MarineTypes(); marine != nullptr) {
        const CFeatureAttrRecord* attr = m_cursor->GetAttributeRecord();
        const int32_t type = attr->Reader() != nullptr ? attr->Reader()->TypeIndex() : -1;
        Classify(*marine, attr->Position(), attr->RecordKind(), attr->LayerIndex(), type, decoder, *block);
    }
    SetValid();
    return 1;
}

void CFeatureExtRecord::Classify(CMarineTypeMap& marine, const CFeaturePos& pos, uint8_t kind, int32_t layerIndex,
                                 int32_t typeIndex, const CRecordDecoder* decoder, const CAttributeBlock& block)
{
    m_marineType = kNoMarineType;
    // The map remembers the record it classified last: its handler still holds that record's
    // values, so the same record is not decoded again. Record numbers past its 16 bits are
    // never taken for a remembered one.
    const bool cacheable = pos.recordIndex <= 0x7FFF && pos.cellNumber <= 0x7FFFFFFF;
    CMarineHandler* handler = nullptr;
    if (cacheable && marine.lastMap == pos.mapIndex && marine.lastLayer == static_cast<int16_t>(pos.layerId) &&
        marine.lastCell == static_cast<int32_t>(pos.cellNumber) &&
        marine.lastRecord == static_cast<int16_t>(pos.recordIndex)) {
        handler = marine.current;
    } else {
        const auto layer = static_cast<uint32_t>(layerIndex);
        CMarineHandler* candidate = nullptr;
        if (layerIndex >= 0) {
            if (block.textPresent != 0 && marine.Context().IsComplete() && kind >= 11 && kind <= 13) {
                candidate = marine.FindHandler(
                    kind, typeIndex >= 0 ? static_cast<uint32_t>(typeIndex) : CMarineTypeMap::kCodes, layer);
            } else {
                const int16_t type = marine.GetLayerType(layer);
                candidate = type >= 0 ? marine.GetHandler(static_cast<uint8_t>(type)) : nullptr;
            }
        }
        if (candidate != nullptr) {
            MarineRecord record;
            record.kind = kind;
            record.payload = m_raw;
            record.length = m_rawCount;
            record.itemListMode = static_cast<uint8_t>(block.pairMode);
            record.header[0] = block.first;
            record.header[1] = block.second;
            if (const auto* point = dynamic_cast<const CPointRecordDecoder*>(decoder)) {
                record.x = point->point.x;
                record.y = point->point.y;
            }
            if (const auto* road = dynamic_cast<const CRoadFeatureRecordDecoder*>(decoder)) {
                record.typeInfo = static_cast<int32_t>(road->typeInfo);
            }
            handler = candidate->Decode(record) ? candidate : nullptr;
        }
        if (cacheable) {
            marine.lastMap = pos.mapIndex;
            marine.lastLayer = static_cast<int16_t>(pos.layerId);
            marine.lastCell = static_cast<int32_t>(pos.cellNumber);
            marine.lastRecord = static_cast<int16_t>(pos.recordIndex);
            marine.current = handler;
        }
    }
    const char* name = handler != nullptr ? MarineObjectTypeName(*handler) : nullptr;
    if (name == nullptr) {
        return;
    }
    m_marineType = MarineObjectTypeFromName(name);
    m_marineName.Assign(name);
    m_flags = static_cast<uint8_t>(m_flags | kMarineTypeFound);
    CEngLockGuard lock(kTextBufferLock);
    char* text = g_sharedText;
    text[0] = '\0';
    if (handler->FormatValue(text, kMarineTextChars + 1) != 0) {
        text[kMarineTextChars] = '\0';
        m_marineText.Assign(text);
        m_flags = static_cast<uint8_t>(m_flags | kMarineTextFound);
    }
}

int CFeatureExtRecord::Fill(const CAttributeBlock& block)
{
    Reset();
    if (block.textPresent != 0) {
        // The stored length is a byte; the block holds at most its text area of them.
        const uint16_t count =
            block.textLength < CAttributeBlock::kTextBytes ? block.textLength : CAttributeBlock::kTextBytes;
        m_raw = new (std::nothrow) uint8_t[count > 0 ? count : 1];
        if (m_raw == nullptr) {
            return 0;
        }
        std::memcpy(m_raw, block.text, count);
        m_rawCount = count;
        CEngLockGuard lock(kTextBufferLock);
        char* out = g_sharedText;
        for (uint16_t i = 0; i < count; ++i) {
            std::snprintf(out + 2 * i, 3, "%02X", m_raw[i]);
        }
        out[2 * count] = '\0';
        if (!m_hex.Assign(out)) {
            return 0;
        }
        m_flags = static_cast<uint8_t>(m_flags | kHasText);
    }
    if (block.pairMode == CAttributeBlock::kPairOrdinary) {
        m_flags = static_cast<uint8_t>(m_flags | kPairOrdinary);
    }
    if ((block.pairMode & CAttributeBlock::kPairExtended) != 0) {
        m_flags = static_cast<uint8_t>(m_flags | kPairExtendedBit);
    }
    if ((m_flags & (kPairOrdinary | kPairExtendedBit)) != 0) {
        m_first = block.first;
        m_second = block.second;
    }
    return 1;
}

void CIconRefRecord::Reset()
{
    CAttrRecord::Reset();
    m_iconId = 0xFFFFFFFFu;
}

bool CIconRefRecord::IdFromBytes(const uint8_t* bytes, uint16_t count, uint32_t* id)
{
    if (bytes == nullptr || count != kIconBytes) {
        return false;
    }
    std::memcpy(id, bytes, kIconBytes);
    return true;
}

int CIconRefRecord::Load()
{
    Reset();
    if (!IsPositioned()) {
        return 0;
    }
    const CFeatureAttrRecord* attr = m_cursor->GetAttributeRecord();
    if (attr == nullptr || attr->RecordKind() != kIconKind || attr->ClassWord() != kIconClass) {
        return 0;
    }
    const CFeatureExtRecord* ext = m_cursor->GetExtRecord();
    if (ext == nullptr || !IdFromBytes(ext->RawBytes(), ext->RawCount(), &m_iconId)) {
        return 0;
    }
    SetValid();
    return 1;
}

void CLabelRecord::Reset()
{
    CAttrRecord::Reset();
    m_boxValue = 0xFFFF;
    m_layerIndex = -1;
    m_box = CMapBox{0, 0, 0, 0};
    m_text.Clear();
    m_recordValue = 0xFFFF;
    m_classWord = -1;
    m_layerByte = 255;
    m_level = -1;
}

int CLabelRecord::Load()
{
    Reset();
    if (!IsPositioned()) {
        return 0;
    }
    const CFeatureAttrRecord* attr = m_cursor->GetAttributeRecord();
    const auto* box = dynamic_cast<const CBoxRecordDecoder*>(m_cursor->DecodedFeature());
    if (attr == nullptr || attr->RecordKind() != kKind || box == nullptr || attr->LayerIndex() < 0 ||
        box->boxId == -1) {
        return 0;
    }
    const auto layer = static_cast<uint32_t>(attr->LayerIndex());
    IFeatureNameSources* sources = m_cursor->NameSources();
    IFeatureNameSource* source = sources != nullptr ? sources->Source(layer) : nullptr;
    if (source == nullptr) {
        return 0;
    }
    m_boxValue = box->boxValue;
    m_layerIndex = attr->LayerIndex();
    attr->Reader()->GetBoundsRaw(&m_box);
    char text[kTextBytes];
    text[0] = '\0';
    if (!source->ReadLabelRecord(box->boxId + 1, layer, text, sizeof text, &m_recordValue, &m_layerByte)) {
        Reset();
        return 0;
    }
    text[kTextBytes - 1] = '\0';
    if (!m_text.Assign(text)) {
        Reset();
        return 0;
    }
    m_level = sources->LabelLevel(layer, m_recordValue, box->level);
    if (const CAttributeTable* mapData = m_cursor->MapData(); mapData != nullptr) {
        int32_t type = -1;
        const CAttributeValue decoded = mapData->DecodeValue(&type, nullptr, static_cast<uint16_t>(layer),
                                                             m_recordValue, CFeatureAttrRecord::kNoLabelPriority, true);
        m_classWord = decoded.ok ? static_cast<int16_t>(decoded.value) : int16_t{-1};
    }
    SetValid();
    return 1;
}

CMediaEntry* CIconRefRecord::FindIcon(IFeatureImages* images, uint32_t layerIndex, uint16_t layerId, uint32_t iconId)
{
    if (images == nullptr) {
        return nullptr;
    }
    uint8_t entry[2] = {255, 255};
    const unsigned map = images->CustomIconEntry(layerIndex, entry) ? entry[0] : 255u;
    char reference[24];
    std::snprintf(reference, sizeof reference, "%u:%u", map, static_cast<unsigned>(iconId));
    return images->FindImage(layerId, reference);
}

CMediaEntry* CIconRefRecord::GetIcon()
{
    if (!IsValid() || m_cursor == nullptr) {
        return nullptr;
    }
    const CFeatureAttrRecord* attr = m_cursor->GetAttributeRecord();
    if (attr == nullptr || attr->LayerIndex() < 0) {
        return nullptr;
    }
    return FindIcon(m_cursor->Images(), static_cast<uint32_t>(attr->LayerIndex()), attr->LayerId(), m_iconId);
}

int BuildPanelPattern(const CPanelElementCopy* elements, uint16_t count, CRefStrStd* out)
{
    *out = "";
    char number[16];
    for (uint16_t i = 0; i < count; ++i) {
        const CPanelElementCopy& e = elements[i];
        out->Append(MarkerOf(e.type));
        out->AppendStr(e.text);
        if (e.number != 5) {
            std::snprintf(number, sizeof number, "@%d", static_cast<int>(e.number));
            out->Append(number);
        }
        if (e.value != -1) {
            out->Append("%NRef");
        }
        if (i + 1 < count) {
            const CPanelElementCopy& next = elements[i + 1];
            if (next.row != e.row) {
                out->Append("^");
            } else if (next.column != e.column) {
                out->Append("|");
            }
        }
    }
    return 1;
}

CTextPanelRecord::~CTextPanelRecord()
{
    FreeItems();
}

void CTextPanelRecord::FreeItems()
{
    delete[] m_items;
    m_items = nullptr;
    m_itemCount = 0;
    delete[] m_nibbles;
    m_nibbles = nullptr;
    m_nibbleCount = 0;
}

void CTextPanelRecord::Reset()
{
    CAttrRecord::Reset();
    FreeItems();
}

int CTextPanelRecord::Load()
{
    Reset();
    if (!IsPositioned()) {
        return 0;
    }
    const CFeatureAttrRecord* attr = m_cursor->GetAttributeRecord();
    const CRecordDecoder* decoder = m_cursor->DecodedFeature();
    const auto* panel = dynamic_cast<const CPanelDecoder*>(decoder);
    if (attr == nullptr || attr->RecordKind() != kKind || panel == nullptr) {
        return 0;
    }
    if (!Fill(panel->items, panel->itemCount, panel->nibbles, panel->nibbleCount)) {
        Reset();
        return 0;
    }
    SetValid();
    return 1;
}

int CTextPanelRecord::Fill(const CPanelItem* items, uint16_t itemCount, const uint8_t* nibbles, uint16_t nibbleCount)
{
    FreeItems();
    if (itemCount > 0 && items == nullptr) {
        return 0;
    }
    m_items = new (std::nothrow) CPanelItemCopy[itemCount > 0 ? itemCount : 1];
    if (m_items == nullptr) {
        return 0;
    }
    m_itemCount = itemCount;
    for (uint16_t i = 0; i < itemCount; ++i) {
        const CPanelItem& from = items[i];
        CPanelItemCopy& to = m_items[i];
        if (from.size > 0 && (from.data == nullptr || !to.data.Reserve(from.size))) {
            return 0;
        }
        for (uint16_t b = 0; b < from.size; ++b) {
            if (!to.data.Append(from.data[b])) {
                return 0;
            }
        }
        if (from.elementCount > 0) {
            if (from.elements == nullptr) {
                return 0;
            }
            to.elements = new (std::nothrow) CPanelElementCopy[from.elementCount];
            if (to.elements == nullptr) {
                return 0;
            }
            to.elementCapacity = from.elementCount;
        }
        for (uint16_t k = 0; k < from.elementCount; ++k) {
            const CPanelElement& e = from.elements[k];
            CPanelElementCopy& c = to.elements[k];
            c.text = e.text;
            c.value = e.value;
            c.type = e.type;
            c.number = e.number;
            c.column = e.column;
            c.row = e.row;
        }
        to.elementCount = from.elementCount;
        BuildPanelPattern(to.elements, to.elementCount, &to.pattern);
    }
    if (nibbleCount > 0 && nibbles != nullptr) {
        m_nibbles = new (std::nothrow) uint8_t[nibbleCount];
        if (m_nibbles == nullptr) {
            return 0;
        }
        std::memcpy(m_nibbles, nibbles, nibbleCount);
        m_nibbleCount = nibbleCount;
    }
    return 1;
}
