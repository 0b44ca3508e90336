// The range cursors of the address searcher, all over its street table. Private to the
// searcher's sources.
#pragma once

#include "CAddressSearcher.h"
#include "CKeyRangeSearch.h"

// The city range of a filter: set like any range, then narrowed to the records whose zip/city
// reference lies in a run of zip/city records.
class CCityRangeCursor final : public CKeyRangeCursor {
public:
    using CKeyRangeCursor::CKeyRangeCursor;
    void Narrow(int32_t first, int32_t last)
    {
        m_first = first;
        m_last = last;
    }
};

struct CAddressSearcher::Ranges {
    explicit Ranges(CDbSearchCursor& table)
        : name(table), sameName(table), fullName(table), textWithin(table), zip(table), city(table)
    {
    }
    CKeyRangeCursor name;
    CKeyRangeCursor sameName;
    CKeyRangeCursor fullName;
    CKeyRangeCursor textWithin;
    CKeyRangeCursor zip;
    CCityRangeCursor city;
};

// SetRange types the searcher uses.
constexpr int kSearcherRangeText = 1;
constexpr int kSearcherRangeSameName = 2;
constexpr int kSearcherRangeFullName = 3;
constexpr int kSearcherRangeLinkedName = 4;
constexpr int kSearcherRangeZip = 5;
