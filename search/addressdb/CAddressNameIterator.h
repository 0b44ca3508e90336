// The streets of a place, from the place index table of the searcher's street table: the
// entries of the place's range (each a run of street records), narrowed by a name text and
// filtered by the searcher's name parts, walked entry by entry or by groups of entries of one
// name, with the house numbers of a group's records.
#pragma once

#include "CHouseNumberState.h"
#include "DbStreetNames.h"

#include <cstdint>
#include <vector>

class CAddressSearcher;
class CDbPlaceTableCursor;
struct CStreetNameParts;
struct CHouseLookupResult;

// Consecutive entries of one name.
struct CNameEntryGroup {
    uint32_t first = 0xFFFFFFFFu;
    uint32_t count = 0;
};

class CAddressNameIterator {
public:
    static constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
    // Range flags: both select the zip order; the low 29 bits are the place row (all set: -1).
    static constexpr uint32_t kZipOrder = 0x60000000u;
    static constexpr uint32_t kRowMask = 0x1FFFFFFFu;
    // Searcher flag: the names are sorted so that the first miss ends the search, and lead
    // texts are skipped.
    static constexpr uint32_t kStopAtMiss = 0x100;

    explicit CAddressNameIterator(CAddressSearcher& searcher);

    bool IsValid() const;
    // kEngDone, 2 for an empty range, kEngFailed when the place or the text has no entries.
    uint32_t SelectRange(uint32_t flags, const char* text);
    // parts: the four searched parts (the base narrows the range). 2 when nothing matches.
    uint32_t Start(uint32_t rangeFlags, const CStreetNameParts& parts, uint32_t searcherFlags, uint32_t scanLimit);
    // The next entry's first record and record count; kEngEndOfSequence at the end.
    uint32_t Next(int direction, int32_t* record, uint32_t* count);
    uint32_t NextGroup(int direction, CNameEntryGroup* group, char* text, uint32_t scanLimit);
    uint32_t GetCount() const;
    uint32_t ReadEntryText(uint32_t entry, char* text);
    // The name of the entry's item from the map's code table, into a 400-byte output.
    uint32_t ReadEntryItemName(uint32_t entry, char* text);
    // 1 when the group holds more entries than the maximum, 0, or -1 when one cannot be read.
    int GetEntryRuns(const CNameEntryGroup& group, CRecordRun* runs, uint32_t maximum, uint32_t* count);
    uint32_t SumEntryCounts(const CNameEntryGroup& group);

    uint32_t GetNumberBounds(const CNameEntryGroup& group, char* smallest, char* largest);
    int HasNumber(const CNameEntryGroup& group, const char* number);
    uint32_t FindHouseNumber(const CNameEntryGroup& group, const char* number, CHousePosition* position, int32_t* record,
                             CHouseLookupResult* result);
    uint32_t ListHouseNumbers(const CNameEntryGroup& group, const char* number, uint32_t room, CHouseLocation* out,
                              uint32_t* count);
    uint32_t ListNumberRanges(const CNameEntryGroup& group, uint32_t room, CHouseLocation* out, uint32_t* count);

    uint32_t FirstEntry() const { return m_first; }
    uint32_t LastEntry() const { return m_last; }
    uint32_t CurrentEntry() const { return m_current; }
    uint32_t RunReads() const { return m_runReads; }
    CHouseNumberState& HouseNumbers() { return m_state; }

private:
    CDbPlaceTableCursor* Places() const;
    // The run's first record, -1 at the end or on a failed read.
    int32_t Advance(int direction, uint32_t* count, uint32_t scanLimit);
    bool FillRuns(const CNameEntryGroup& group);

    CAddressSearcher& m_searcher;
    uint32_t m_first = kNoEntry;
    uint32_t m_last = kNoEntry;
    char m_text[kDbNameBuffer] = {};
    uint32_t m_current = kNoEntry;
    uint32_t m_moves = 0;
    CNameEntryGroup m_cacheKey{kNoEntry, 0};
    std::vector<CRecordRun> m_runs;
    uint32_t m_runReads = 0;
    bool m_havePrevious = false;
    uint32_t m_previousEntry = kNoEntry;
    uint32_t m_previousWord0 = 0;
    uint32_t m_previousWord1 = 0;
    CHouseNumberState m_state;
};
