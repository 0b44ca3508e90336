// A search cursor of the address and place database as the attribute table a layer reference
// reads: its fields, sub-fields and key collation.
#pragma once

#include "CDbCollationCodePage.h"
#include "CLayerAccess.h"

class CDbSearchCursor;

class CSearchCursorAttrTable final : public ILayerAttrTable {
public:
    // The cursor (may be null: not usable) stays the caller's and must outlive the table.
    explicit CSearchCursorAttrTable(CDbSearchCursor* cursor) : m_cursor(cursor), m_collation(kCollationNoCase) {}

    bool IsUsable() override;
    // Valid until the next call; the comparator that takes it reads it in place.
    IDbCollation* KeyCollation() override;
    uint32_t GetFieldCount() override;
    uint32_t GetSubFieldCount(uint32_t field) override;
    void GetFieldName(char* out, size_t size, uint32_t field, int32_t subField) override;
    uint8_t GetFieldType(uint32_t field) override;
    uint8_t GetSubFieldType(uint32_t field, uint32_t subField) override;
    uint16_t GetFieldValueType(uint32_t field, int32_t subField) override;

private:
    CDbSearchCursor* m_cursor;
    CDbCollationCodePage m_collation;
};
