// The places of a zip code: the zip/city records of a zip range, one per place. Records that
// repeat the place just delivered (same city and state, and settlement and zip number unless
// asked to ignore them) are stepped over, so a place with several zip numbers or settlements
// can be listed once.
#pragma once

#include <cstdint>

class ZipCityTbl;

// A zip/city record's place; a name id read as 0 stands for -1 (none).
struct CZipPlace {
    int32_t record = -1;
    int32_t city = -1;
    int32_t settlement = -1;
    int32_t state = -1;
    int32_t zip = 0;
};

class CZipPlaceIterator {
public:
    explicit CZipPlaceIterator(ZipCityTbl& table) : m_table(table) {}

    // Over zip/city records first..last (the table's records for a zip text). kEngDone, or
    // kEngFailed for an empty or reversed range or an unreadable first record.
    uint32_t Start(int32_t first, int32_t last);
    // kEngDone with the next place, kEngEndOfSequence past the range, kEngFailed when a record
    // cannot be read.
    uint32_t Next(CZipPlace* out, bool ignoreZip, bool ignoreSettlement);
    // Makes the record current (outside any range); kEngFailed when it cannot be read.
    uint32_t SetPlace(int32_t record);

    uint32_t Steps() const { return m_steps; }

private:
    bool Read(int32_t record, CZipPlace& out);

    ZipCityTbl& m_table;
    int32_t m_first = -1;
    int32_t m_last = -1;
    CZipPlace m_current;
    CZipPlace m_previous;
    uint32_t m_steps = 0;
};
