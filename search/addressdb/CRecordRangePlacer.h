// The address searcher's own house-number placer: along the number range of the street
// record, without the map's geometry. Position words: {record, kind, fraction along the
// record x 65536, 0}.
#pragma once

#include "CHouseNumberState.h"

class CDbSearchCursor;

class CRecordRangePlacer final : public IHouseNumberPlacer {
public:
    static constexpr int32_t kFractionUnit = 0x10000;

    explicit CRecordRangePlacer(CDbSearchCursor& table) : m_table(table) {}
    virtual ~CRecordRangePlacer() = default;

    bool PlaceNumber(int32_t record, const char* number, bool middle, CHousePosition* position, int* kind, char* text,
                     size_t room) override;
    // The middle of a record with at least one feature reference.
    bool RecordCenter(int32_t record, CHousePosition* position) override;

private:
    CDbSearchCursor& m_table;
};
