// The house numbers of one street: the numbered sides of its records (walked through the
// searcher's iteration, or given as runs of records), the sides a typed number lies on, and
// the smallest and largest number. Rebuilt only when the street, the runs or the flags change,
// so repeated questions about one street reuse what was read.
#pragma once

#include "CHouseNumber.h"
#include "CStreetRecordCache.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CAddressSearcher;

// A run of street records.
struct CRecordRun {
    int32_t first = -1;
    int32_t count = 0;
    bool operator==(const CRecordRun&) const = default;
};

// Where a number lies on a record, in the placer's four words.
struct CHousePosition {
    int32_t words[4] = {};
};

// How a house number is placed on a street record; the map service places it on the record's
// geometry. kind: 0 on side 1, 1 on side 2, 2 on both. middle: the record's middle, whatever
// the number. text (room bytes, may be null) gets the number as the record formats it.
class IHouseNumberPlacer {
public:
    virtual ~IHouseNumberPlacer() = default;
    virtual bool PlaceNumber(int32_t record, const char* number, bool middle, CHousePosition* position, int* kind,
                             char* text, size_t room) = 0;
    // The centre of the record's feature; false when the record has none.
    virtual bool RecordCenter(int32_t record, CHousePosition* position) = 0;
};

// A number placed on a record: the record, its zip/city reference, the position and the
// quality (2 on side 1, 1 on side 2, 3 on both, 0 not placed).
struct CHouseLocation {
    int32_t record = -1;
    int32_t zipRef = -1;
    CHousePosition position;
    int quality = 0;
};

class CHouseNumberState {
public:
    explicit CHouseNumberState(CAddressSearcher& searcher) : m_searcher(searcher) {}

    // The street of the searcher's handle operations: another street, list mode or flags
    // rebuild; else the walk only restarts. False when the street cannot be walked.
    bool Target(int32_t street);
    // The same street and flags only restart.
    bool SetStreet(int32_t street, uint32_t flags);
    // The same runs only restart; others are copied and the list rebuilt.
    bool SetRecordList(const std::vector<CRecordRun>& runs);

    bool Restart();
    bool NextRecord(CStreetRecordValues* out);
    int32_t CurrentRecord() const;
    int32_t CountRecords(uint32_t maximum);

    // True when the sides the number lies on (and can be placed on) are in more than one zip.
    bool MatchQuery(const CHouseNumber& number);
    int32_t ChooseCandidate(const char* zip) const { return m_ranges.ChooseCandidate(zip); }
    bool LocateCandidate(int32_t item, const CHouseNumber& number, CHouseLocation* out);
    // The smallest and largest number texts (101 bytes each); "0" and "0" without numbers.
    uint32_t GetRangeText(char* smallest, char* largest);
    // The quality of the first record the number can be placed on; 0 when none.
    int LocateOnAnyRange(const char* text);

    const CHouseRangeList& Ranges() const { return m_ranges; }
    int32_t Street() const { return m_street; }
    // The street record, or in list mode the first record of the first run.
    int32_t FirstRecord() const { return m_listMode ? (m_runs.empty() ? -1 : m_runs.front().first) : m_street; }
    bool InListMode() const { return m_listMode; }
    uint32_t Rebuilds() const { return m_rebuilds; }

private:
    void Rebuild();

    CAddressSearcher& m_searcher;
    CHouseRangeList m_ranges;
    int32_t m_street = -1;
    uint32_t m_flags = 0;
    std::vector<CRecordRun> m_runs;
    size_t m_position = 0;
    bool m_finished = true;
    bool m_listMode = false;
    uint32_t m_rebuilds = 0;
};
