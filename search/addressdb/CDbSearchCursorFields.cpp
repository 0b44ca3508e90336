// The table part of a search cursor: the layout of the table its reader reads, as the map
// service and the name-list search ask for it, and beside it the reader's own field naming.
// Every index is checked against the loaded description or list; outside it the answer is the
// empty value.
#include "CDbSearchCursor.h"

#include "CNameGroupTable.h"
#include "CNameList.h"
#include "EngDbCalls.h"

#include <cstring>

namespace {

void CopyCut(char* out, size_t size, const char* text)
{
    if (out == nullptr || size == 0) {
        return;
    }
    out[0] = '\0';
    if (text != nullptr) {
        std::strncat(out, text, size - 1);
    }
}

} // namespace

const CDbFieldDesc* CDbSearchCursor::FieldAt(uint32_t field) const
{
    return m_table != nullptr ? CDbTable::GetRecordType(m_table, field) : nullptr;
}

const CDbSubFieldDesc* CDbSearchCursor::SubFieldAt(uint32_t field, uint32_t subField) const
{
    const CDbFieldDesc* desc = FieldAt(field);
    return desc != nullptr && subField < desc->subFields.size() ? &desc->subFields[subField] : nullptr;
}

uint32_t CDbSearchCursor::GetFieldCount() const
{
    if (m_table == nullptr || !m_table->EnsureLoaded() || m_table->Description() == nullptr) {
        return 0;
    }
    return static_cast<uint32_t>(m_table->Description()->fields.size());
}

uint32_t CDbSearchCursor::GetSubFieldCount(uint32_t field) const
{
    const CDbFieldDesc* desc = FieldAt(field);
    return desc != nullptr ? static_cast<uint32_t>(desc->subFields.size()) : 0;
}

uint8_t CDbSearchCursor::GetFieldType(uint32_t field) const
{
    const CDbFieldDesc* desc = FieldAt(field);
    return desc != nullptr ? desc->typeCode : 255;
}

uint8_t CDbSearchCursor::GetSubFieldType(uint32_t field, uint32_t subField) const
{
    const CDbSubFieldDesc* sub = SubFieldAt(field, subField);
    return sub != nullptr ? sub->typeCode : 255;
}

int32_t CDbSearchCursor::FieldNumberToIndex(uint32_t number) const
{
    return number >= 1 && number <= GetFieldCount() ? static_cast<int32_t>(number - 1) : -1;
}

int32_t CDbSearchCursor::SubFieldNumberToIndex(uint32_t fieldNumber, uint32_t subFieldNumber) const
{
    const int32_t field = FieldNumberToIndex(fieldNumber);
    if (field < 0 || subFieldNumber < 1 || subFieldNumber > GetSubFieldCount(static_cast<uint32_t>(field))) {
        return -1;
    }
    return static_cast<int32_t>(subFieldNumber - 1);
}

uint32_t CDbSearchCursor::GetFieldFirstRecord(uint32_t field) const
{
    const CDbFieldDesc* desc = FieldAt(field);
    return desc != nullptr ? desc->firstRow : 0;
}

uint32_t CDbSearchCursor::GetFieldLastRecord(uint32_t field) const
{
    const CDbFieldDesc* desc = FieldAt(field);
    return desc != nullptr ? desc->lastRow : 0;
}

const char* CDbSearchCursor::GetSubFieldValue(uint32_t field, int32_t subField) const
{
    if (subField < 0) {
        const CDbFieldDesc* desc = FieldAt(field);
        return desc != nullptr ? desc->name : nullptr;
    }
    const CDbSubFieldDesc* sub = SubFieldAt(field, static_cast<uint32_t>(subField));
    if (sub == nullptr || sub->values.empty() || sub->values[0] == nullptr) {
        return nullptr;
    }
    return sub->values[0]->text;
}

void CDbSearchCursor::GetFieldName(char* out, size_t size, uint32_t field, int32_t subField) const
{
    CopyCut(out, size, GetSubFieldValue(field, subField));
}

void CDbSearchCursor::GetFieldNameText(char* out, size_t size, uint32_t field, int32_t subField) const
{
    CopyCut(out, size, nullptr);
    if (subField >= 0) {
        CopyCut(out, size, GetSubFieldValue(field, subField));
        return;
    }
    const CDbFieldDesc* desc = FieldAt(field);
    if (desc == nullptr || out == nullptr || size < 2) {
        return;
    }
    if (desc->displayNameId == 0 ||
        !m_table->ReadText(desc->displayNameId, out, static_cast<uint32_t>(size), 0, 0, 1)) {
        CopyCut(out, size, desc->name);
    }
}

const CFieldDiversityTable* CDbSearchCursor::Diversity() const
{
    if (m_table == nullptr || m_reader == nullptr || m_reader->NameGroup() == nullptr || m_set == nullptr ||
        m_set->DiversitySource() == nullptr) {
        return nullptr;
    }
    return m_set->DiversitySource()->DiversityTable(m_reader->NameGroup()->mapNumber);
}

uint16_t CDbSearchCursor::GetFieldValueType(uint32_t field, int32_t subField) const
{
    const CFieldDiversityTable* diversity = Diversity();
    const CDbFieldDesc* desc = FieldAt(field);
    if (diversity == nullptr || desc == nullptr) {
        return CFieldDiversityTable::kNone;
    }
    uint8_t subType = 255;
    if (subField >= 0) {
        const CDbSubFieldDesc* sub = SubFieldAt(field, static_cast<uint32_t>(subField));
        if (sub == nullptr) {
            return CFieldDiversityTable::kNone;
        }
        subType = sub->typeCode;
    }
    return diversity->GetSemanticCode(desc->typeCode, subType);
}

void CDbSearchCursor::FindFieldsOfSemanticCode(uint16_t code, std::vector<CFieldDiversityEntry>& out) const
{
    if (const CFieldDiversityTable* diversity = Diversity(); diversity != nullptr) {
        diversity->FindFieldsOfSemanticCode(code, out);
    }
}

int CDbSearchCursor::GetTableState() const
{
    if (m_table == nullptr || m_reader == nullptr || m_reader->NameGroup() == nullptr) {
        return 3;
    }
    if (GetRecordCount() == 0) {
        return 2;
    }
    return m_reader->NameGroup()->noNames != 0 ? 1 : 0;
}

bool CDbSearchCursor::CollectSubFieldValues(uint32_t field, uint32_t subField, std::vector<CSubFieldValue>& out)
{
    out.clear();
    const CDbSubFieldDesc* sub = SubFieldAt(field, subField);
    if (sub == nullptr) {
        return false;
    }
    const CDbCollation collation = GetKeyCollation(-1);
    for (size_t e = 1; e < sub->values.size(); ++e) {
        out.push_back(CSubFieldValue{sub->values[e] != nullptr ? sub->values[e]->text : nullptr,
                                     static_cast<uint32_t>(e - 1), collation});
    }
    return sub->values.size() >= 2;
}

// ---- The reader's field naming ----

uint32_t MainLayRecord::GetReaderFieldCount() const
{
    if (m_table != nullptr) {
        return m_table->EnsureLoaded() != 0 && m_table->Description() != nullptr
                   ? static_cast<uint32_t>(m_table->Description()->fields.size())
                   : 0;
    }
    return GetViewCount();
}

bool MainLayRecord::MapExtraFieldIndex(uint32_t* position) const
{
    if (position == nullptr || m_addFields == nullptr || m_addField == kNoIndex) {
        return false;
    }
    const uint32_t a = GetTextsBeforeAddFields() + m_addField;
    const uint32_t items = m_addFields->ItemCount();
    if (*position < a) {
        return false;
    }
    if (*position - a < items) {
        *position -= a;
        return true;
    }
    *position = *position - items + 1;
    return false;
}

const char* MainLayRecord::GetReaderFieldName(uint32_t position) const
{
    if (m_table != nullptr) {
        const CDbFieldDesc* field = CDbTable::GetRecordType(m_table.get(), position);
        return field != nullptr ? field->name : nullptr;
    }
    uint32_t slot = position;
    if (m_addFields != nullptr && MapExtraFieldIndex(&slot)) {
        return m_addFields->ItemLabel(slot);
    }
    if (m_group == nullptr || m_handle == nullptr || m_handle->fieldNames == nullptr) {
        return nullptr;
    }
    const std::vector<uint16_t>& codes = m_group->AdditionalFields();
    return slot < codes.size() ? m_handle->fieldNames->At(codes[slot]) : nullptr;
}

bool MainLayRecord::ReadTableName(CDbTable* table, uint32_t nameId, char* out, uint32_t length) const
{
    if (out == nullptr || length == 0) {
        return false;
    }
    out[0] = '\0';
    return table != nullptr && table->ReadText(nameId, out, length, 0, 0, 1) != 0;
}

bool MainLayRecord::MakeSlotCurrent(uint32_t slot) const
{
    if (m_database < 0 || m_file < 0 || !SlotInRange(slot)) {
        return false;
    }
    IEngDbCalls& db = EngDbCalls();
    if (db.BeginRecordAt(m_database, static_cast<uint32_t>(m_file), slot, Task()) != 0) {
        return false;
    }
    // The record stays current after the task is left.
    return db.End(Task()) == 0;
}

uint32_t MainLayRecord::ReadIdField()
{
    uint32_t id = 0;
    if (m_table != nullptr || m_count == 0 || !ReadNameIdAt(m_groupPosition, &id)) {
        return 0;
    }
    return id;
}
