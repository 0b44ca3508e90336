#include "CSearcherAddressComparator.h"

#include "CAddressSearcher.h"
#include "CDbSearchCursor.h"

#include <cstring>

namespace {

void CopyName(char* out, const char* text)
{
    const size_t n = text == nullptr ? 0 : ::strnlen(text, kDbNameChars);
    if (n != 0) {
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

CSearcherAddressComparator::CSearcherAddressComparator(CDbSearchCursor& cursor, const CDbCollation& collation,
                                               const CAddressSearcher& searcher, const char* street, const char* city,
                                               const char* state, const char* settlement)
    : m_cursor(cursor), m_collation(collation), m_hasStreet(street != nullptr), m_hasCity(city != nullptr)
{
    CStreetNameParts parts;
    searcher.SplitName(street, &parts);
    JoinNameParts(parts, m_street);
    CopyName(m_city, city);
    CopyName(m_state, state);
    CopyName(m_settlement, settlement);
}

bool CSearcherAddressComparator::IsEmptyKey(const char*) const
{
    return !m_hasStreet || !m_hasCity;
}

bool CSearcherAddressComparator::Compare(uint32_t record, const char* key, int* out)
{
    CSearchSource source;
    char name[kDbNameBuffer] = {};
    if (out == nullptr || !m_cursor.RecordToFeature(record, &source) ||
        !m_cursor.ReadFieldText(source.nameId, name, sizeof name, 0)) {
        return false;
    }
    *out = m_collation.Compare(name, key != nullptr ? key : m_street, false);
    if (*out != 0) {
        return true;
    }
    uint32_t zipSlot = 0;
    uint32_t rangePlace = 0;
    int flag = 0;
    m_zip.Clear();
    if (!m_cursor.GetZipLinkValue(record, &zipSlot, &rangePlace, &flag) || !m_cursor.ReadZipCityRecord(zipSlot, m_zip)) {
        return false;
    }
    const CDbCollation zipCollation = m_cursor.GetZipCollation();
    const auto compare = [&](const char* stored, const char* wanted) {
        return zipCollation.Compare(OrEmpty(stored), wanted, false);
    };
    *out = compare(m_zip.GetCity(CZipCityRecord::kPrimary), m_city);
    if (*out != 0) {
        return true;
    }
    const char* settlement = m_zip.GetSettlement(CZipCityRecord::kPrimary);
    if (m_cursor.GetZipSortOrder() == 2) {
        *out = compare(m_zip.GetState(), m_state);
        if (*out == 0 && m_settlement[0] != '\0') {
            *out = compare(settlement, m_settlement);
        }
        return true;
    }
    if (m_settlement[0] != '\0') {
        *out = compare(settlement, m_settlement);
        if (*out != 0) {
            return true;
        }
    }
    *out = compare(m_zip.GetState(), m_state);
    return true;
}
