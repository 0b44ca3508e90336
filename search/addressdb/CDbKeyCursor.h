// The key cursor of a sorted table: one contiguous range of record numbers is sorted by a
// text; the cursor finds a key in it by binary search, narrowed first to the rows of the
// key's first letter, and walks the range through its (owned, replaceable) iterator.
#pragma once

#include "CDbCollation.h"
#include "CDbRangeIterator.h"

#include <cstddef>
#include <cstdint>

// Reads the text of a record: NUL-terminated, at most size - 1 characters; non-zero on
// success. The cursor passes size 100, flag 0 and its provider mode.
class IDbTextProvider {
public:
    virtual ~IDbTextProvider() = default;
    virtual int GetText(uint32_t record, char* buffer, uint32_t size, int flag, int mode) = 0;
};

// Rows of each letter position of a table: 39 pairs; usable when first is not 0 and
// first <= last.
struct CDbLetterRange {
    uint32_t first;
    uint32_t last;
};
constexpr size_t kDbLetterPositions = 39;

// Decodes a letter index (word k: the first record whose name starts in bucket k, 0 none)
// of the records lowest..highest into 39 ranges; an index whose words do not rise within
// that range gives every bucket the whole range.
void DbReadLetterRanges(const uint32_t words[kDbLetterPositions], uint32_t lowest, uint32_t highest,
                        CDbLetterRange out[kDbLetterPositions]);

// Where a cursor takes its letter ranges (the address database handle's cache): the 39
// pairs of a key, or null when it has none.
class IDbLetterRangeSource {
public:
    virtual ~IDbLetterRangeSource() = default;
    virtual const CDbLetterRange* GetLetterIndex(const void* key) = 0;
};

// Find statuses.
constexpr int kDbFindExact = 1;
constexpr int kDbFindAfter = 2;      // forward, not exact: the first row above the key
constexpr int kDbFindPastEnd = 3;    // forward, the key is above every row: at the last row
constexpr int kDbFindBefore = 4;     // backward, not exact: the last row below the key
constexpr int kDbFindPastStart = 5;  // backward, the key is below every row: at the first row

class CDbKeyCursor {
public:
    // Cursors live in the engine pool; operator new answers null when it runs out.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    CDbKeyCursor() = default;
    ~CDbKeyCursor();
    CDbKeyCursor(const CDbKeyCursor&) = delete;
    CDbKeyCursor& operator=(const CDbKeyCursor&) = delete;

    void SetProvider(IDbTextProvider* provider, int mode = 0)
    {
        m_provider = provider;
        m_mode = mode;
    }
    void SetLetterRanges(IDbLetterRangeSource* source, const void* key)
    {
        m_letters = source;
        m_letterKey = key;
    }
    void SetCollation(const CDbCollation& collation) { m_collation = collation; }
    const CDbCollation& Collation() const { return m_collation; }
    void SetPrimaryOnly(bool primaryOnly) { m_primaryOnly = primaryOnly ? 1 : 0; }
    int PrimaryOnly() const { return m_primaryOnly; }

    // Takes the iterator (null: none), destroying the old one; a set range is handed on.
    void SetIterator(CDbRangeIterator* iterator);
    CDbRangeIterator* Iterator() const { return m_iterator; }
    void SetRange(uint32_t first, uint32_t last);
    uint32_t FirstRecord() const { return m_first; }
    uint32_t LastRecord() const { return m_last; }
    // The old flag. Non-zero: searches end on the last row not above the key.
    int SetBackward(int backward);

    CDbKeyPosition GetPosition() const;
    int GoTo(const CDbKeyPosition& position);
    int Next();
    int Prev();
    int First();
    int Last();

    // Finds the key (status as above) and moves the iterator there; non-zero on success.
    int Find(const char* key, int* status);
    // Moves to the first row at or after lowest whose text equals the key; 0 when none.
    int FindExact(const char* key, uint32_t lowest);

private:
    static constexpr uint32_t kTextRoom = 100;

    struct Bound {
        uint32_t position;
        bool exact;
    };
    bool CompareAt(uint32_t record, const char* key, int* sign) const;
    bool LetterRange(uint8_t c, uint32_t* lo, uint32_t* hi) const;
    bool NextBucketStart(uint8_t c, uint32_t* result) const;
    bool PrevBucketEnd(uint8_t c, uint32_t* result) const;
    bool LowerBound(uint32_t lo, uint32_t hi, const char* key, Bound* bound) const;
    bool UpperBound(uint32_t lo, uint32_t hi, const char* key, Bound* bound) const;
    bool HasRange() const { return m_first != 0 && m_first <= m_last; }

    IDbTextProvider* m_provider = nullptr;
    CDbRangeIterator* m_iterator = nullptr;
    uint32_t m_first = 0;
    uint32_t m_last = 0;
    IDbLetterRangeSource* m_letters = nullptr;
    const void* m_letterKey = nullptr;
    CDbCollation m_collation{kCollationNoCase};
    int m_primaryOnly = 1;
    int m_mode = 0;
    int m_backward = 0;
};
