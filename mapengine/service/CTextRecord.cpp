#include "CTextRecord.h"

#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CTextRecordDecoder.h"
#include "EngLocks.h"

#include <cstring>
#include <new>

namespace {

constexpr uint8_t kPlainFieldKind = 1;

char* Duplicate(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy != nullptr) {
        std::memcpy(copy, text, length + 1);
    }
    return copy;
}

// At most chars characters of text (bytes: the map's texts are read as they are stored).
void CopyCut(const char* text, char* out, size_t chars)
{
    size_t n = 0;
    while (text[n] != '\0' && n < chars) {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

}  // namespace

CTextRecord::~CTextRecord()
{
    FreeParts();
    FreeAlternatives();
}

void CTextRecord::FreeParts()
{
    for (uint16_t i = 0; m_parts != nullptr && i < m_partCount; ++i) {
        delete[] m_parts[i].raw;
        delete[] m_parts[i].text;
    }
    delete[] m_parts;
    m_parts = nullptr;
    m_partCount = 0;
    m_partFlags = 0;
}

void CTextRecord::FreeAlternatives()
{
    delete[] m_alts;
    m_alts = nullptr;
    m_altCount = 0;
    m_altLoaded = false;
}

void CTextRecord::Reset()
{
    m_flags = 0;
    m_kindIndex = -1;
    m_subkindIndex = -1;
    m_kindText.Clear();
    m_pos = CFeaturePos{};
    m_textsLoaded = false;
    m_subkindName.Clear();
    m_kindDisplay.Clear();
    m_subkindDisplay.Clear();
    m_fullNameBuilt = false;
    m_fullName.Clear();
    m_noteLoaded = false;
    m_note.Clear();
    m_hasRecord = false;
    m_nameRecord = -1;
    m_hasKey = false;
    m_nameKey = -1;
    FreeParts();
    m_groupValue1 = kNoGroupValue;
    m_groupValue2 = kNoGroupValue;
    FreeAlternatives();
    m_source = nullptr;
}

int CTextRecord::Load()
{
    if (!IsPositioned()) {
        Reset();
        return 0;
    }
    // Moved from a place record: that record filled the names already.
    if ((*m_positionState & CFeatureCursor::kFromPlaceRecord) != 0 && m_source != nullptr) {
        SetValid();
        return 1;
    }
    Reset();
    const CFeatureAttrRecord* attr = m_cursor->GetAttributeRecord();
    if (attr == nullptr) {
        return 0;
    }
    const int32_t reference = attr->NameReference();
    if (reference != -1) {
        if (attr->IsNameIndexed()) {
            m_nameKey = reference;
            m_hasKey = true;
        } else {
            m_nameRecord = reference;
            m_hasRecord = true;
        }
    }
    m_source = attr->LayerIndex() >= 0 && attr->LayerIndex() != 0xFFFF
                   ? m_cursor->NameSource(static_cast<uint32_t>(attr->LayerIndex()))
                   : nullptr;
    if (m_source != nullptr && reference != -1) {
        m_flags = static_cast<uint8_t>(m_flags | kHasName);
    }
    if (attr->RecordKind() == CFeatureAttrRecord::kTextKind && m_source != nullptr && m_source->HasTable()) {
        const uint32_t type = static_cast<uint32_t>(attr->LabelLayer()) - 1;
        if (attr->LabelLayer() != 0 && type < m_source->RecordTypeCount()) {
            m_kindIndex = static_cast<int32_t>(type);
            m_kindText.Assign(m_source->RecordTypeName(type));
            m_subkindIndex = m_source->PriorityField(type, attr->LabelPriority());
        }
        m_pos = attr->Position();
    }
    SetValid();
    return 1;
}

int CTextRecord::Load(const CFeaturePlaceRecord& place)
{
    if (IsValid() && m_source == place.source && m_hasKey && m_nameKey == place.nameIndex) {
        return 1;
    }
    Reset();
    if (place.IsEmpty()) {
        return 0;
    }
    m_flags = static_cast<uint8_t>(m_flags | kHasName);
    m_nameRecord = place.nameOffset;
    m_hasRecord = true;
    m_nameKey = place.nameIndex;
    m_hasKey = true;
    m_source = place.source;
    if (m_source != nullptr && m_source->HasTable()) {
        const uint32_t type = static_cast<uint32_t>(place.labelLayer) - 1;
        if (place.labelLayer != 0 && type < m_source->RecordTypeCount()) {
            m_kindIndex = static_cast<int32_t>(type);
            m_kindText.Assign(m_source->RecordTypeName(type));
            const uint32_t field = static_cast<uint32_t>(place.labelPriority) - 1;
            if (place.labelPriority != 0 && field < m_source->FieldCount(type)) {
                m_subkindIndex = static_cast<int32_t>(field);
            }
        }
        m_pos = place.positions[0];
    }
    SetValid();
    return 1;
}

int32_t CTextRecord::GetNameIndex()
{
    if (m_hasRecord) {
        return m_nameRecord;
    }
    if (m_source == nullptr || !m_hasKey) {
        return -1;
    }
    const int32_t record = m_source->ReadRecordById(m_nameKey);
    if (record == -1) {
        return -1;
    }
    m_nameRecord = record;
    m_hasRecord = true;
    return record;
}

int32_t CTextRecord::GetNameOffset()
{
    if (m_hasKey) {
        return m_nameKey;
    }
    if (m_source == nullptr || !m_hasRecord) {
        return -1;
    }
    // Without a decoded feature the record's own position stands for it.
    const CFeatureAttrRecord* attr = m_cursor != nullptr ? m_cursor->GetAttributeRecord() : nullptr;
    const int32_t key = attr != nullptr
                            ? m_source->NameKeyOf(m_nameRecord, attr->Position(), attr->LabelLayer(), attr->LabelPriority())
                            : m_source->NameKeyOf(m_nameRecord, m_pos, 255, 255);
    if (key == -1) {
        return -1;
    }
    m_nameKey = key;
    m_hasKey = true;
    return key;
}

bool CTextRecord::LoadTexts()
{
    if (!IsValid() || m_source == nullptr) {
        return false;
    }
    if (m_textsLoaded) {
        return true;
    }
    m_textsLoaded = true;
    if (m_kindIndex < 0 || !m_source->HasTable()) {
        return true;
    }
    const auto type = static_cast<uint32_t>(m_kindIndex);
    CEngLockGuard lock(kRecordTextLock);
    char* buffer = RecordTextBuffer();
    if (m_subkindIndex >= 0) {
        const auto field = static_cast<uint32_t>(m_subkindIndex);
        buffer[0] = '\0';
        m_subkindName.Assign(m_source->FieldName(type, field, buffer, kRecordTextBytes) ? buffer : "");
        buffer[0] = '\0';
        m_subkindDisplay.Assign(m_source->FieldText(type, field, buffer, kRecordTextBytes) ? buffer : "");
    }
    buffer[0] = '\0';
    m_kindDisplay.Assign(m_source->RecordTypeText(type, buffer, kRecordTextBytes) ? buffer : "");
    return true;
}

const char* CTextRecord::GetName()
{
    return LoadTexts() ? m_subkindName.c_str() : nullptr;
}

const char* CTextRecord::GetKindText()
{
    return LoadTexts() ? m_kindDisplay.c_str() : nullptr;
}

const char* CTextRecord::GetSubkindText()
{
    return LoadTexts() ? m_subkindDisplay.c_str() : nullptr;
}

bool CTextRecord::CopyFeatureTexts(const uint32_t* parts, uint32_t count, char** out)
{
    for (uint32_t i = 0; i < count; ++i) {
        out[i] = nullptr;
    }
    if (m_cursor == nullptr) {
        return false;
    }
    const auto* own = dynamic_cast<const CTextRecordDecoder*>(m_cursor->DecodedFeature());
    const bool noPosition = m_pos.mapIndex == CFeaturePos{}.mapIndex && m_pos.cellNumber == CFeaturePos{}.cellNumber;
    if (own != nullptr && (noPosition || (own->key.mapIndex == m_pos.mapIndex && own->key.layerId == m_pos.layerId &&
                                          own->key.cellNumber == m_pos.cellNumber &&
                                          own->key.recordIndex == m_pos.recordIndex))) {
        for (uint32_t i = 0; i < count; ++i) {
            out[i] = Duplicate(own->Part(parts[i]));
        }
        return true;
    }
    if (noPosition) {
        return false;
    }
    CTextRecordDecoder* made = CTextRecordDecoder::Create();
    if (made == nullptr) {
        return false;
    }
    made->owner = m_cursor->LayerData();
    CRecordDecoder::Load(made, m_pos, nullptr);
    const bool decoded = made->failed == 0 && made->state == CRecordDecoder::kStateParsed;
    for (uint32_t i = 0; decoded && i < count; ++i) {
        out[i] = Duplicate(made->Part(parts[i]));
    }
    CRecordDecoder::Destroy(made);
    return decoded;
}

const char* CTextRecord::GetFullName()
{
    if (m_cursor != nullptr && m_cursor->CurrentKind() == CLabelRecord::kKind) {
        const CLabelRecord* label = m_cursor->GetLabelRecord();
        return label != nullptr ? label->Text() : "";
    }
    if (!IsValid()) {
        return nullptr;
    }
    if (m_fullNameBuilt) {
        return m_fullName.c_str();
    }
    const CFeatureAttrRecord* attr = m_cursor->GetAttributeRecord();
    const CFeatureReader* reader = attr != nullptr ? attr->Reader() : nullptr;
    if (reader != nullptr && reader->HasLabelFlag()) {
        return "";
    }
    if (m_source == nullptr) {
        return nullptr;
    }
    char name[kFullNameChars + 1];
    if (m_source->TextsInFeatures()) {
        const uint32_t whole = 0;
        char* text = nullptr;
        CopyFeatureTexts(&whole, 1, &text);
        CopyCut(text != nullptr ? text : "", name, kFullNameChars);
        delete[] text;
    } else {
        const int32_t key = m_hasKey ? m_nameKey : -1;
        const int32_t record = m_hasRecord ? m_nameRecord : -1;
        if (key == -1 && record == -1) {
            return nullptr;
        }
        name[0] = '\0';
        const int read = key != -1 ? m_source->ReadNameByKey(key, name, sizeof name)
                                   : m_source->ReadNameByRecord(record, name, sizeof name);
        if (!read) {
            name[0] = '\0';
        }
        name[kFullNameChars] = '\0';
    }
    m_fullName.Assign(name);
    m_fullNameBuilt = true;
    return m_fullName.c_str();
}

const char* CTextRecord::GetNote()
{
    if (m_noteLoaded) {
        return m_note.c_str();
    }
    m_noteLoaded = true;
    m_note.Assign("");
    const int32_t record = IsValid() && m_source != nullptr ? GetNameIndex() : -1;
    if (record == -1) {
        return m_note.c_str();
    }
    CEngLockGuard lock(kRecordTextLock);
    char* buffer = RecordTextBuffer();
    buffer[0] = '\0';
    if (m_source->ReadRecordText(record, buffer, kRecordTextBytes)) {
        buffer[kRecordTextBytes - 1] = '\0';
        const char* mark = std::strchr(buffer, '\3');
        if (mark != nullptr) {
            char note[kNoteChars + 1];
            CopyCut(mark + 1, note, kNoteChars);
            m_note.Assign(note);
        }
    }
    return m_note.c_str();
}

uint16_t CTextRecord::GetAltCount()
{
    if (!m_altLoaded && IsValid() && m_source != nullptr) {
        m_altLoaded = true;
        const int32_t record = GetNameIndex();
        const uint16_t count = record != -1 ? m_source->AltCount(record) : 0;
        if (count > 0) {
            m_alts = new (std::nothrow) CAltName[count];
            uint16_t kept = 0;
            while (m_alts != nullptr && kept < count && m_source->ReadAlt(record, kept, &m_alts[kept])) {
                ++kept;
            }
            m_altCount = m_alts != nullptr ? kept : 0;
        }
    }
    return m_altCount;
}

const CAltName* CTextRecord::GetAltAt(uint16_t index)
{
    return index < GetAltCount() ? &m_alts[index] : nullptr;
}

uint16_t CTextRecord::GetGroupCount()
{
    if (!IsValid() || m_source == nullptr || !m_source->HasGroups()) {
        return 0;
    }
    return m_source->GroupCount(m_kindIndex, m_subkindIndex);
}

void CTextRecord::FirstPass()
{
    if ((m_partFlags & kFirstPassDone) != 0 || !IsValid() || m_source == nullptr) {
        return;
    }
    m_partFlags = static_cast<uint8_t>(m_partFlags | kFirstPassDone);
    if (m_kindIndex < 0 || m_subkindIndex < 0 || !m_source->HasTable()) {
        return;
    }
    const auto type = static_cast<uint32_t>(m_kindIndex);
    const auto field = static_cast<uint32_t>(m_subkindIndex);
    const uint16_t total = m_source->FieldPartTotal(type, field);
    const uint16_t count = total > 0 ? static_cast<uint16_t>(total - 1) : 0;
    if (count == 0) {
        m_partFlags = static_cast<uint8_t>(m_partFlags | kPartsComplete);
        return;
    }
    m_parts = new (std::nothrow) Part[count];
    if (m_parts == nullptr) {
        return;
    }
    m_partCount = count;
    {
        CEngLockGuard lock(kRecordTextLock);
        char* buffer = RecordTextBuffer();
        for (uint16_t i = 0; i < count; ++i) {
            const uint32_t partField = field + 1 + i;
            buffer[0] = '\0';
            if (m_source->FieldName(type, partField, buffer, kRecordTextBytes)) {
                m_parts[i].raw = Duplicate(buffer);
            }
            if (m_source->FieldKind(type, partField) != kPlainFieldKind) {
                m_parts[i].flags = static_cast<uint8_t>(m_parts[i].flags | kPartNotPlain);
            }
        }
    }
    const uint16_t groups = GetGroupCount();
    const uint16_t own = groups < count ? groups : count;
    if (own > 0) {
        // The feature's own text parts follow its name.
        auto* indexes = new (std::nothrow) uint32_t[own];
        auto* texts = new (std::nothrow) char*[own];
        if (indexes != nullptr && texts != nullptr) {
            for (uint16_t i = 0; i < own; ++i) {
                indexes[i] = i + 1u;
            }
            CopyFeatureTexts(indexes, own, texts);
            for (uint16_t i = 0; i < own; ++i) {
                m_parts[i].text = texts[i];
            }
        }
        delete[] indexes;
        delete[] texts;
    }
    if (groups >= count) {
        m_partFlags = static_cast<uint8_t>(m_partFlags | kPartsComplete);
    }
}

void CTextRecord::SecondPass()
{
    FirstPass();
    if ((m_partFlags & kSecondPassDone) != 0 || !IsValid() || m_source == nullptr) {
        return;
    }
    m_partFlags = static_cast<uint8_t>(m_partFlags | kSecondPassDone);
    const int32_t key = GetNameOffset();
    if (key == -1) {
        return;
    }
    CNamePartRecord parts;
    if ((m_partFlags & kPartsComplete) == 0 && m_source->ReadNameParts(key, &parts)) {
        if (!m_source->HasTable() && m_parts == nullptr && parts.count > 0) {
            m_parts = new (std::nothrow) Part[parts.count];
            m_partCount = m_parts != nullptr ? parts.count : 0;
            for (uint16_t i = 0; i < m_partCount; ++i) {
                m_parts[i].raw = Duplicate(parts.rawTexts != nullptr ? parts.rawTexts[i] : nullptr);
            }
        }
        for (uint16_t i = 0; i < m_partCount && i < parts.count; ++i) {
            if (m_parts[i].text == nullptr && parts.texts != nullptr) {
                m_parts[i].text = Duplicate(parts.texts[i]);
            }
        }
        m_partFlags = static_cast<uint8_t>(m_partFlags | kPartsComplete);
    }
    if (!m_source->GroupValues(key, &m_groupValue1, &m_groupValue2)) {
        m_groupValue1 = kNoGroupValue;
        m_groupValue2 = kNoGroupValue;
    }
}

uint16_t CTextRecord::GetPartCount()
{
    FirstPass();
    // Without a table only the name record knows its parts.
    if (m_partCount == 0 && m_source != nullptr && !m_source->HasTable()) {
        SecondPass();
    }
    return m_partCount;
}

const char* CTextRecord::GetPart(uint16_t index)
{
    GetPartCount();
    if (index >= m_partCount) {
        return nullptr;
    }
    if (index >= GetGroupCount()) {
        SecondPass();
    }
    return m_parts[index].text;
}

const char* CTextRecord::GetPartRaw(uint16_t index)
{
    GetPartCount();
    return index < m_partCount ? m_parts[index].raw : nullptr;
}

bool CTextRecord::IsPartSpecial(uint16_t index)
{
    GetPartCount();
    return index < m_partCount && (m_parts[index].flags & kPartNotPlain) != 0;
}

uint16_t CTextRecord::GetGroupValue1()
{
    SecondPass();
    return m_groupValue1;
}

uint16_t CTextRecord::GetGroupValue2()
{
    SecondPass();
    return m_groupValue2;
}
