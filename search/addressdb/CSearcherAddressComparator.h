// Orders street records against one address: the record's whole name against the street text
// in its normalised (split and joined) form, then, on an equal name, the places of the record's
// zip/city record against the city, state and settlement texts in the zip/city table's order.
#pragma once

#include "AddressStreetText.h"
#include "CKeyRangeSearch.h"
#include "ZipCityTbl.h"

class CAddressSearcher;
class CDbSearchCursor;

class CSearcherAddressComparator final : public CKeyComparator {
public:
    // Texts may be null (none); the comparator keeps its own copies.
    CSearcherAddressComparator(CDbSearchCursor& cursor, const CDbCollation& collation, const CAddressSearcher& searcher,
                           const char* street, const char* city, const char* state, const char* settlement);

    // The key the bounds take: the joined street text.
    const char* Key() const { return m_street; }
    bool Compare(uint32_t record, const char* key, int* out) override;
    bool IsEmptyKey(const char* key) const override;

private:
    CDbSearchCursor& m_cursor;
    CDbCollation m_collation;
    bool m_hasStreet = false;
    bool m_hasCity = false;
    char m_street[kDbNameBuffer] = {};
    char m_city[kDbNameBuffer] = {};
    char m_state[kDbNameBuffer] = {};
    char m_settlement[kDbNameBuffer] = {};
    CZipCityRecord m_zip;
};
