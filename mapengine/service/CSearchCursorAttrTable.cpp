#include "CSearchCursorAttrTable.h"

#include "CDbSearchCursor.h"

bool CSearchCursorAttrTable::IsUsable()
{
    return m_cursor != nullptr && m_cursor->HasTable();
}

IDbCollation* CSearchCursorAttrTable::KeyCollation()
{
    if (m_cursor == nullptr) {
        return nullptr;
    }
    m_collation = CDbCollationCodePage(m_cursor->GetKeyCollation(-1));
    return &m_collation;
}

uint32_t CSearchCursorAttrTable::GetFieldCount()
{
    return m_cursor != nullptr ? m_cursor->GetFieldCount() : 0;
}

uint32_t CSearchCursorAttrTable::GetSubFieldCount(uint32_t field)
{
    return m_cursor != nullptr ? m_cursor->GetSubFieldCount(field) : 0;
}

void CSearchCursorAttrTable::GetFieldName(char* out, size_t size, uint32_t field, int32_t subField)
{
    if (out == nullptr || size == 0) {
        return;
    }
    out[0] = '\0';
    if (m_cursor != nullptr) {
        m_cursor->GetFieldName(out, size, field, subField);
    }
}

uint8_t CSearchCursorAttrTable::GetFieldType(uint32_t field)
{
    return m_cursor != nullptr ? m_cursor->GetFieldType(field) : 255;
}

uint8_t CSearchCursorAttrTable::GetSubFieldType(uint32_t field, uint32_t subField)
{
    return m_cursor != nullptr ? m_cursor->GetSubFieldType(field, subField) : 255;
}

uint16_t CSearchCursorAttrTable::GetFieldValueType(uint32_t field, int32_t subField)
{
    return m_cursor != nullptr ? m_cursor->GetFieldValueType(field, subField) : 0xFFFF;
}
