#include "CRecordRangePlacer.h"

#include "CDbSearchCursor.h"
#include "MainLayRecord.h"

#include <cmath>

bool CRecordRangePlacer::PlaceNumber(int32_t record, const char* number, bool middle, CHousePosition* position,
                                     int* kind, char* text, size_t room)
{
    MainLayRecord* reader = m_table.Reader();
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    if (reader == nullptr || record < 1 || !reader->ReadRecord(static_cast<uint32_t>(record), buffer, nullptr, true)) {
        return false;
    }
    double fraction = 0.5;
    int side = 2;
    if (middle) {
        if (text != nullptr && room != 0) {
            text[0] = '\0';
        }
    } else if (!reader->LocateNumber(number, &side, &fraction, text, room)) {
        return false;
    }
    *kind = side;
    *position = CHousePosition{{record, side, static_cast<int32_t>(std::lround(fraction * kFractionUnit)), 0}};
    return true;
}

bool CRecordRangePlacer::RecordCenter(int32_t record, CHousePosition* position)
{
    CSearchSource source;
    if (record < 1 || !m_table.RecordToFeature(static_cast<uint32_t>(record), &source) || source.valid == 0 ||
        source.referenceCount == 0) {
        return false;
    }
    *position = CHousePosition{{record, 2, kFractionUnit / 2, 0}};
    return true;
}
