#include "CKeyRangeSearch.h"

#include "AddressStreetText.h"
#include "CDbSearchCursor.h"
#include "CDbTableHandle.h"
#include "IDbKeySearch.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr size_t kNameRoom = 101;

void CopyText(char* out, size_t room, const char* text)
{
    const size_t length = text != nullptr ? std::min(std::strlen(text), room - 1) : 0;
    if (length != 0) {
        std::memcpy(out, text, length);
    }
    out[length] = '\0';
}

bool PrimaryCity(CDbSearchCursor& cursor, uint32_t zipSlot, CZipCityRecord& zip, const char** city)
{
    zip.Clear();
    if (!cursor.ReadZipCityRecord(zipSlot, zip)) {
        return false;
    }
    SplitAlternatives(zip, EZipCityText::City);
    *city = zip.GetCity(CZipCityRecord::kPrimary);
    if (*city == nullptr) {
        *city = "";
    }
    return true;
}

} // namespace

size_t KeyCharCount(const CDbCollation& collation, const char* key)
{
    if (key == nullptr) {
        return 0;
    }
    if (!collation.IsUtf8()) {
        return std::strlen(key);
    }
    size_t count = 0;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(key); DbNextKeyChar(p) != 0;) {
        ++count;
    }
    return count;
}

// ---- Comparators ----

bool CFieldTextComparator::ReadText(uint32_t record, char* text, size_t room)
{
    CSearchSource source;
    return m_cursor.RecordToFeature(record, &source) && m_cursor.ReadFieldText(source.nameId, text, room, 0);
}

bool CFieldTextComparator::Compare(uint32_t record, const char* key, int* out)
{
    char text[kNameRoom] = {};
    if (out == nullptr || !ReadText(record, text, sizeof text)) {
        return false;
    }
    const char* k = key != nullptr ? key : "";
    // A prefix bound weighs base letters only: within a run equal on them the table's
    // secondary order is not the typed text's, and a binary search on it loses the run.
    *out = m_full ? m_collation.Compare(text, k, false) : m_collation.CompareN(text, k, KeyCharCount(m_collation, k), true);
    return true;
}

bool CKeyTextComparator::Compare(uint32_t entry, const char* key, int* out)
{
    char text[kNameRoom] = {};
    if (out == nullptr || !m_places.GetIndexName(entry, text, sizeof text)) {
        return false;
    }
    const char* k = key != nullptr ? key : "";
    *out = m_collation.CompareN(text, k, KeyCharCount(m_collation, k), true);
    return true;
}

bool CLinkedNameComparator::Compare(uint32_t record, const char* key, int* out)
{
    uint32_t zipSlot = 0;
    uint32_t rangePlace = 0;
    int flag = 0;
    const char* city = nullptr;
    if (out == nullptr || !m_cursor.GetZipLinkValue(record, &zipSlot, &rangePlace, &flag) ||
        !PrimaryCity(m_cursor, zipSlot, m_zip, &city)) {
        return false;
    }
    const char* k = key != nullptr ? key : "";
    const CDbCollation places = m_cursor.GetZipCollation();
    *out = places.CompareN(city, k, KeyCharCount(places, k), true);
    return true;
}

bool CNamePartComparator::Compare(uint32_t record, const char* key, int* out)
{
    if (out == nullptr) {
        return false;
    }
    const char* city = nullptr;
    if (!PrimaryCity(m_cursor, record, m_zip, &city)) {
        *out = 1;
        return true;
    }
    const char* k = key != nullptr ? key : "";
    const CDbCollation places = m_cursor.GetZipCollation();
    *out = places.CompareN(city, k, KeyCharCount(places, k), true);
    return true;
}

// ---- Bound searches ----

namespace {

// compare(record, out) and empty stand for the two operations of a comparator on one key.
template <class Compare>
bool LowerBoundOf(bool empty, int32_t first, int32_t last, Compare compare, int* code, int32_t* outFirst)
{
    *outFirst = kNoRecord;
    *code = kBoundNothing;
    if (empty) {
        *outFirst = first;
        *code = kBoundNearest;
        return true;
    }
    if (first == kNoRecord) {
        first = 1;
    }
    if (last < first) {
        return false;
    }
    int result = 0;
    if (!compare(static_cast<uint32_t>(first), &result)) {
        return false;
    }
    if (result >= 0) {
        *outFirst = first;
        *code = result == 0 ? kBoundExact : kBoundNearest;
        return true;
    }
    if (!compare(static_cast<uint32_t>(last), &result)) {
        return false;
    }
    if (result < 0) {
        *outFirst = last + 1;
        *code = kBoundPastEnd;
        return true;
    }
    // first orders before the key, last does not.
    int32_t low = first + 1;
    int32_t count = last - first;
    while (count > 0) {
        const int32_t half = count / 2;
        const int32_t middle = low + half;
        if (!compare(static_cast<uint32_t>(middle), &result)) {
            return false;
        }
        if (result < 0) {
            low = middle + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    if (!compare(static_cast<uint32_t>(low), &result) || result < 0) {
        return false;
    }
    *outFirst = low;
    *code = result == 0 ? kBoundExact : kBoundNearest;
    return true;
}

template <class Compare>
bool UpperBoundOf(bool empty, int32_t first, int32_t last, Compare compare, int* code, int32_t* outLast)
{
    *outLast = kNoRecord;
    *code = kBoundNothing;
    if (empty) {
        *outLast = last;
        *code = kBoundNearest;
        return true;
    }
    if (first == kNoRecord) {
        first = 1;
    }
    if (last < first) {
        return false;
    }
    int result = 0;
    int32_t low = first;
    int32_t count = last - first + 1;
    while (count > 0) {
        const int32_t half = count / 2;
        const int32_t middle = low + half;
        if (!compare(static_cast<uint32_t>(middle), &result)) {
            return false;
        }
        if (result <= 0) {
            low = middle + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    int32_t position = low > last ? last : low;
    if (!compare(static_cast<uint32_t>(position), &result) || result < 0) {
        return false;
    }
    if (result > 0) {
        if (position - 1 < first) {
            return false;
        }
        --position;
        *code = kBoundNearest;
    } else {
        *code = kBoundExact;
    }
    *outLast = position;
    return true;
}

} // namespace

bool LowerBound(const char* key, int32_t first, int32_t last, CKeyComparator& comparator, int* code,
                int32_t* outFirst)
{
    return LowerBoundOf(
        comparator.IsEmptyKey(key), first, last,
        [&](uint32_t record, int* out) { return comparator.Compare(record, key, out); }, code, outFirst);
}

bool UpperBound(const char* key, int32_t first, int32_t last, CKeyComparator& comparator, int* code,
                int32_t* outLast)
{
    return UpperBoundOf(
        comparator.IsEmptyKey(key), first, last,
        [&](uint32_t record, int* out) { return comparator.Compare(record, key, out); }, code, outLast);
}

bool LowerBound(const CLinkedValueKey& key, int32_t first, int32_t last, CLinkedValueComparator& comparator,
                int* code, int32_t* outFirst)
{
    return LowerBoundOf(
        CLinkedValueComparator::IsNullKey(key), first, last,
        [&](uint32_t record, int* out) { return comparator.CompareLinkedValue(record, key, out); }, code, outFirst);
}

bool UpperBound(const CLinkedValueKey& key, int32_t first, int32_t last, CLinkedValueComparator& comparator,
                int* code, int32_t* outLast)
{
    return UpperBoundOf(
        CLinkedValueComparator::IsNullKey(key), first, last,
        [&](uint32_t record, int* out) { return comparator.CompareLinkedValue(record, key, out); }, code, outLast);
}

bool CLinkedValueComparator::CompareLinkedValue(uint32_t record, const CLinkedValueKey& bounds, int* out)
{
    uint32_t value = 0;
    uint32_t rangePlace = 0;
    int flag = 0;
    if (out == nullptr || !m_cursor.GetZipLinkValue(record, &value, &rangePlace, &flag)) {
        return false;
    }
    if (bounds.low != 0xFFFFFFFFu && bounds.low > value) {
        *out = -1;
    } else if (bounds.high != 0xFFFFFFFFu && bounds.high < value) {
        *out = 1;
    } else {
        *out = 0;
    }
    return true;
}

// ---- Address names ----

CAddressNameComparator::CAddressNameComparator(CDbSearchCursor& cursor, const CDbCollation& collation,
                                               CNamePartSet* parts, const char* street)
    : m_cursor(cursor), m_collation(collation)
{
    CStreetNameParts split;
    SplitTypedStreetName(parts, collation, street, &split);
    JoinNameParts(split, m_joined);
}

bool CAddressNameComparator::Compare(uint32_t record, const CAddressNameKey& key, int* out)
{
    if (out == nullptr) {
        return false;
    }
    char name[kNameRoom] = {};
    CSearchSource source;
    if (!m_cursor.RecordToFeature(record, &source) || !m_cursor.ReadFieldText(source.nameId, name, sizeof name, 0)) {
        return false;
    }
    *out = m_collation.Compare(name, m_joined, false);
    if (*out != 0) {
        return true;
    }
    uint32_t zipSlot = 0;
    uint32_t rangePlace = 0;
    int flag = 0;
    m_zip.Clear();
    if (!m_cursor.GetZipLinkValue(record, &zipSlot, &rangePlace, &flag) ||
        !m_cursor.ReadZipCityRecord(zipSlot, m_zip)) {
        return false;
    }
    const CDbCollation places = m_cursor.GetZipCollation();
    const auto compare = [&](const char* stored, const char* typed) {
        return places.Compare(stored != nullptr ? stored : "", typed != nullptr ? typed : "", false);
    };
    const bool settlementGiven = key.settlement != nullptr && key.settlement[0] != '\0';
    *out = compare(m_zip.GetCity(CZipCityRecord::kPrimary), key.city);
    if (*out != 0) {
        return true;
    }
    if (m_cursor.GetZipSortOrder() == 2) {
        *out = compare(m_zip.GetState(), key.state);
        if (*out == 0 && settlementGiven) {
            *out = compare(m_zip.GetSettlement(CZipCityRecord::kPrimary), key.settlement);
        }
        return true;
    }
    if (settlementGiven) {
        *out = compare(m_zip.GetSettlement(CZipCityRecord::kPrimary), key.settlement);
        if (*out != 0) {
            return true;
        }
    }
    *out = compare(m_zip.GetState(), key.state);
    return true;
}

bool LowerBound(const CAddressNameKey& key, int32_t first, int32_t last, CAddressNameComparator& comparator,
                int* code, int32_t* outFirst)
{
    return LowerBoundOf(
        CAddressNameComparator::IsEmptyKey(key), first, last,
        [&](uint32_t record, int* out) { return comparator.Compare(record, key, out); }, code, outFirst);
}

bool UpperBound(const CAddressNameKey& key, int32_t first, int32_t last, CAddressNameComparator& comparator,
                int* code, int32_t* outLast)
{
    return UpperBoundOf(
        CAddressNameComparator::IsEmptyKey(key), first, last,
        [&](uint32_t record, int* out) { return comparator.Compare(record, key, out); }, code, outLast);
}

// ---- Range cursor ----

void CKeyRangeCursor::Reset()
{
    m_type = 0;
    m_text[0] = '\0';
    m_first = kNoRecord;
    m_last = kNoRecord;
}

bool CKeyRangeCursor::ContainsRecord(int32_t record) const
{
    return HasRange() && m_first <= record && record <= m_last;
}

namespace {

// Low 24 bits first, then the top byte.
uint32_t IdOrder(uint32_t id)
{
    return (id << 8) | (id >> 24);
}

} // namespace

bool CKeyRangeCursor::IsInRange(uint32_t nameId) const
{
    if (!HasRange()) {
        return false;
    }
    const uint32_t id = IdOrder(nameId);
    return IdOrder(m_firstId) <= id && id <= IdOrder(m_lastId);
}

bool CKeyRangeCursor::NameOf(int32_t record, uint32_t* nameId, char* text, size_t room)
{
    CSearchSource source;
    if (record < 1 || !m_cursor.RecordToFeature(static_cast<uint32_t>(record), &source)) {
        return false;
    }
    if (nameId != nullptr) {
        *nameId = source.nameId;
    }
    return text == nullptr || m_cursor.ReadFieldText(source.nameId, text, room, 0);
}

bool CKeyRangeCursor::SetRange(int32_t first, int32_t last, int type, const char* text)
{
    if (last == kNoRecord) {
        last = static_cast<int32_t>(m_cursor.GetRecordCount());
    }
    const bool hasText = text != nullptr && text[0] != '\0';
    if (type == m_type && HasRange() && first == m_first) {
        const bool sameText = hasText && m_cursor.GetKeyCollation(-1).Compare(text, m_text, false) == 0;
        if (type == 3 || (type == 2 && !hasText && m_text[0] == '\0') || sameText) {
            return true;
        }
    }
    const CDbCollation collation = m_cursor.GetKeyCollation(-1);
    int code = 0;
    switch (type) {
    case 1: {
        m_firstId = 0;
        m_lastId = 0xFFFFFFFFu;
        if (!hasText) {
            m_first = first;
            m_last = last;
            break;
        }
        MainLayRecord* reader = m_cursor.Reader();
        int status = 0;
        uint32_t record = 0;
        uint32_t word = 0;
        const bool found = reader != nullptr && reader->FindKey(text, &status, 0) && reader->GetPosition(&record, &word);
        if (reader != nullptr) {
            reader->ClearFound();
        }
        if (!found || !NameOf(static_cast<int32_t>(record), &m_firstId, nullptr, 0)) {
            return false;
        }
        m_first = static_cast<int32_t>(record);
        CFieldTextComparator prefix(m_cursor, collation, false);
        if (UpperBound(text, m_first, last, prefix, &code, &m_last)) {
            if (!NameOf(m_last, &m_lastId, nullptr, 0)) {
                return false;
            }
        } else {
            m_last = kNoRecord;
        }
        break;
    }
    case 2: {
        if (first == kNoRecord && text == nullptr) {
            return false;
        }
        m_first = first;
        m_last = last;
        CFieldPrefixComparator prefix(m_cursor, collation);
        if (hasText && !LowerBound(text, first, last, prefix, &code, &m_first)) {
            return false;
        }
        if (m_first == kNoRecord) {
            m_first = 1;
        }
        char name[kNameRoom] = {};
        char base[kNameRoom] = {};
        char kind[kNameRoom] = {};
        char pre[kNameRoom] = {};
        char post[kNameRoom] = {};
        const char* key = text;
        if (!hasText) {
            if (!NameOf(m_first, nullptr, name, sizeof name)) {
                return false;
            }
            if (!m_cursor.SplitNameToParts(name, base, kind, pre, post)) {
                CopyText(base, sizeof base, name);
            }
            key = base;
        }
        if (!UpperBound(key, m_first, last, prefix, &code, &m_last)) {
            m_last = kNoRecord;
        }
        break;
    }
    case 3: {
        if (first == kNoRecord) {
            return false;
        }
        char name[kNameRoom] = {};
        if (!NameOf(first, nullptr, name, sizeof name)) {
            return false;
        }
        m_first = first;
        CFieldTextComparator whole(m_cursor, collation, true);
        if (!UpperBound(name, first, last, whole, &code, &m_last)) {
            m_last = kNoRecord;
        }
        break;
    }
    case 4: {
        if (first == kNoRecord) {
            return false;
        }
        CLinkedNameComparator linked(m_cursor);
        if (!LowerBound(text, first, last, linked, &code, &m_first) || code == kBoundPastEnd ||
            !UpperBound(text, m_first, last, linked, &code, &m_last)) {
            m_last = kNoRecord;
        }
        break;
    }
    case 5: {
        m_first = first;
        m_last = last;
        if (hasText) {
            CNamePartComparator parts(m_cursor);
            if (!LowerBound(text, first, last, parts, &code, &m_first) || code == kBoundPastEnd ||
                !UpperBound(text, m_first, last, parts, &code, &m_last)) {
                m_last = kNoRecord;
            }
        }
        break;
    }
    default:
        return false;
    }
    m_type = type;
    CopyText(m_text, sizeof m_text, text);
    if (m_last == kNoRecord || m_first == kNoRecord || m_last < m_first) {
        Reset();
        return false;
    }
    return true;
}

// ---- Identifier texts of a phoneme table ----

namespace {

class CIdTextComparator final : public CKeyComparator {
public:
    explicit CIdTextComparator(CDbTableHandle& handle) : m_handle(handle), m_collation(kCollationNoCase) {}
    bool Compare(uint32_t record, const char* key, int* out) override
    {
        char id[kIdTextRoom];
        if (out == nullptr || !m_handle.GetIdText(record, id, sizeof id)) {
            return false;
        }
        *out = m_collation.Compare(id, key, false);
        return true;
    }

private:
    static constexpr size_t kIdTextRoom = 9;   // eight hexadecimal digits

    CDbTableHandle& m_handle;
    CDbCollation m_collation;
};

class CIdKeySearch final : public IDbKeySearch {
public:
    explicit CIdKeySearch(CDbTableHandle& handle) : m_comparator(handle) {}

    void SetRange(uint32_t first, uint32_t last) override
    {
        // Slots are 1-based; a range the record numbers cannot hold is empty.
        m_first = first != 0 && first <= kMaxSlot ? static_cast<int32_t>(first) : 1;
        m_last = last <= kMaxSlot ? static_cast<int32_t>(last) : 0;
        m_position = 0;
    }
    int Find(const char* text, int& status) override
    {
        status = 0;
        m_position = 0;
        if (text == nullptr || text[0] == '\0' || m_last < m_first) {
            return 1;
        }
        int code = kBoundNothing;
        int32_t found = kNoRecord;
        if (!LowerBound(text, m_first, m_last, m_comparator, &code, &found)) {
            return 0;
        }
        if (code != kBoundExact) {
            return 1;
        }
        // The texts are in order: a second match would follow the first.
        int next = 1;
        if (found < m_last && !m_comparator.Compare(static_cast<uint32_t>(found + 1), text, &next)) {
            return 0;
        }
        status = next == 0 ? 2 : 1;
        m_position = static_cast<uint32_t>(found);
        return 1;
    }
    uint32_t Position() const override { return m_position; }

private:
    static constexpr uint32_t kMaxSlot = 0x7FFFFFFF;

    CIdTextComparator m_comparator;
    int32_t m_first = 1;
    int32_t m_last = 0;
    uint32_t m_position = 0;
};

}  // namespace

IDbKeySearch* DbMakeIdKeySearch(CDbTableHandle& handle)
{
    return new (std::nothrow) CIdKeySearch(handle);
}

void DbInstallIdKeySearch()
{
    if (EngGetKeySearchMaker() == nullptr) {
        EngSetKeySearchMaker(&DbMakeIdKeySearch);
    }
}
