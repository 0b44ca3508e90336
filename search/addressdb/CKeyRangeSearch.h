// Key ranges over a search cursor's records: the first and the last record whose key text
// starts with (or equals) a text, found by binary search over record numbers with exchangeable
// comparators, and a range cursor that remembers how its range was made so that asking again
// costs nothing.
#pragma once

#include "CDbCollation.h"
#include "DbStreetNames.h"
#include "ZipCityTbl.h"

#include <cstdint>

class CDbPlaceTableCursor;
class CDbSearchCursor;
class CDbTableHandle;
class CNamePartSet;
class IDbKeySearch;

constexpr int32_t kNoRecord = -1;

// Bound result codes.
enum EKeyBound : int {
    kBoundNothing = 0,
    kBoundExact = 1,      // the bound record matches the key
    kBoundNearest = 2,    // an empty key, or the bound record is the nearest neighbour
    kBoundPastEnd = 3,    // lower bound only: the key lies past the range
};

class CKeyComparator {
public:
    virtual ~CKeyComparator() = default;
    // out: negative when the record orders before the key, 0 a match, positive after it.
    // False when the record cannot be read.
    virtual bool Compare(uint32_t record, const char* key, int* out) = 0;
    virtual bool IsEmptyKey(const char* key) const { return key == nullptr || key[0] == '\0'; }
};

// The name text of the record's search source: whole-text compare in full mode, else a
// compare of as many characters as the key has.
class CFieldTextComparator : public CKeyComparator {
public:
    CFieldTextComparator(CDbSearchCursor& cursor, const CDbCollation& collation, bool full)
        : m_cursor(cursor), m_collation(collation), m_full(full)
    {
    }
    bool Compare(uint32_t record, const char* key, int* out) override;

protected:
    bool ReadText(uint32_t record, char* text, size_t room);

    CDbSearchCursor& m_cursor;
    CDbCollation m_collation;
    bool m_full;
};

class CFieldPrefixComparator final : public CFieldTextComparator {
public:
    CFieldPrefixComparator(CDbSearchCursor& cursor, const CDbCollation& collation)
        : CFieldTextComparator(cursor, collation, false)
    {
    }
};

// The primary city name of the zip/city record the record refers to, prefix compared under the
// zip/city table's collation.
class CLinkedNameComparator final : public CKeyComparator {
public:
    explicit CLinkedNameComparator(CDbSearchCursor& cursor) : m_cursor(cursor) {}
    bool Compare(uint32_t record, const char* key, int* out) override;

private:
    CDbSearchCursor& m_cursor;
    CZipCityRecord m_zip;
};

// The primary city name of the zip/city record of that number; one that cannot be read orders
// after the key.
class CNamePartComparator final : public CKeyComparator {
public:
    explicit CNamePartComparator(CDbSearchCursor& cursor) : m_cursor(cursor) {}
    bool Compare(uint32_t record, const char* key, int* out) override;

private:
    CDbSearchCursor& m_cursor;
    CZipCityRecord m_zip;
};

// The name text of an index record of the place index table against a key, as a prefix.
class CKeyTextComparator final : public CKeyComparator {
public:
    CKeyTextComparator(CDbPlaceTableCursor& places, const CDbCollation& collation)
        : m_places(places), m_collation(collation)
    {
    }
    bool Compare(uint32_t entry, const char* key, int* out) override;

private:
    CDbPlaceTableCursor& m_places;
    CDbCollation m_collation;
};

// The characters of a key text under the collation's code page (a UTF-8 sequence cut short by
// the terminator ends the text): the count a prefix compare of the key runs over.
size_t KeyCharCount(const CDbCollation& collation, const char* key);

// The zip/city reference values of records against bounds {low, high}; -1 leaves a side open.
struct CLinkedValueKey {
    uint32_t low = 0xFFFFFFFFu;
    uint32_t high = 0xFFFFFFFFu;
};

class CLinkedValueComparator final {
public:
    explicit CLinkedValueComparator(CDbSearchCursor& cursor) : m_cursor(cursor) {}
    // out: -1 below the low bound, 1 above the high bound, else 0; false when the value
    // cannot be read.
    bool CompareLinkedValue(uint32_t record, const CLinkedValueKey& bounds, int* out);
    static bool IsNullKey(const CLinkedValueKey& bounds) { return bounds.low == 0xFFFFFFFFu && bounds.high == 0xFFFFFFFFu; }

private:
    CDbSearchCursor& m_cursor;
};

// A street and its place: the street text, then the city, state and settlement texts.
struct CAddressNameKey {
    const char* street = nullptr;
    const char* city = nullptr;
    const char* state = nullptr;
    const char* settlement = nullptr;
};

// Records by their whole name against a typed street, then by the place of their zip/city
// record: city, then state and settlement in the order the zip/city table sorts them (state
// first under sort order 2). The typed street is split into its name parts and joined back in
// the stored form once, when the comparator is made.
class CAddressNameComparator final {
public:
    // parts: the map's name-part set the searcher splits with (null: the text is the base).
    CAddressNameComparator(CDbSearchCursor& cursor, const CDbCollation& collation, CNamePartSet* parts,
                           const char* street);
    // False when the record's name, or for a matching name its zip/city record, cannot be read.
    bool Compare(uint32_t record, const CAddressNameKey& key, int* out);
    static bool IsEmptyKey(const CAddressNameKey& key) { return key.street == nullptr || key.city == nullptr; }
    const char* JoinedText() const { return m_joined; }

private:
    CDbSearchCursor& m_cursor;
    CDbCollation m_collation;
    char m_joined[kDbNameBuffer] = {};
    CZipCityRecord m_zip;
};

// The first record in [first, last] (-1: record 1) that does not order before the key.
bool LowerBound(const char* key, int32_t first, int32_t last, CKeyComparator& comparator, int* code,
                int32_t* outFirst);
// The last record in [first, last] that does not order after the key; fails when the range
// orders wholly before or after it.
bool UpperBound(const char* key, int32_t first, int32_t last, CKeyComparator& comparator, int* code,
                int32_t* outLast);
bool LowerBound(const CLinkedValueKey& key, int32_t first, int32_t last, CLinkedValueComparator& comparator,
                int* code, int32_t* outFirst);
bool UpperBound(const CLinkedValueKey& key, int32_t first, int32_t last, CLinkedValueComparator& comparator,
                int* code, int32_t* outLast);
bool LowerBound(const CAddressNameKey& key, int32_t first, int32_t last, CAddressNameComparator& comparator,
                int* code, int32_t* outFirst);
bool UpperBound(const CAddressNameKey& key, int32_t first, int32_t last, CAddressNameComparator& comparator,
                int* code, int32_t* outLast);

class CKeyRangeCursor {
public:
    static constexpr size_t kTextChars = 100;

    explicit CKeyRangeCursor(CDbSearchCursor& cursor) : m_cursor(cursor) {}
    virtual ~CKeyRangeCursor() = default;

    // Type 0, empty text, no range; the name ids stay.
    virtual void Reset();
    virtual bool ContainsRecord(int32_t record) const;
    // Name ids order by their low 24 bits, then by their top byte.
    virtual bool IsInRange(uint32_t nameId) const;

    // Types: 1 text in the reader's key order, 2 text as a prefix within the range, 3 records
    // equal to the first, 4 linked city names, 5 name parts. A last of -1 is the record count.
    // True when a non-empty range is held.
    bool SetRange(int32_t first, int32_t last, int type, const char* text);

    int Type() const { return m_type; }
    int32_t First() const { return m_first; }
    int32_t Last() const { return m_last; }
    uint32_t FirstNameId() const { return m_firstId; }
    uint32_t LastNameId() const { return m_lastId; }
    const char* Text() const { return m_text; }

protected:
    bool HasRange() const { return m_first != kNoRecord && m_last != kNoRecord; }
    bool NameOf(int32_t record, uint32_t* nameId, char* text, size_t room);

    CDbSearchCursor& m_cursor;
    int m_type = 0;
    char m_text[kTextChars + 1] = {};
    int32_t m_first = kNoRecord;
    int32_t m_last = kNoRecord;
    uint32_t m_firstId = 0;
    uint32_t m_lastId = 0xFFFFFFFFu;
};

// The key search of a phoneme table handle: its identifier texts, in slot order, searched
// without case for one exact match.
IDbKeySearch* DbMakeIdKeySearch(CDbTableHandle& handle);
// Makes the phoneme table handles search their identifiers with it, unless a search is set.
void DbInstallIdKeySearch();
