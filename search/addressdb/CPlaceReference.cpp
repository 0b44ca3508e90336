#include "CPlaceReference.h"

#include <algorithm>
#include <cstring>

bool ReadPlaceName(uint32_t reference, const CDbKeyPosition& position, IDbIndexRecordSource& zipIndex,
                   ZipCityTbl& zips, bool settlementNames, char* work, size_t workBytes, char* buffer,
                   uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate)
{
    const CPlaceReference place(reference);
    uint32_t zip = place.zipRow;
    if (position.index != 0) {
        uint32_t indexedZip = 0;
        uint32_t placeRow = 0;
        if (zipIndex.ReadIndexRecord(position.index, &indexedZip, &placeRow)) {
            zip = indexedZip;
        }
    }
    if (isCity != nullptr) {
        *isCity = place.city ? 1 : 0;
    }
    if (hasAlternate != nullptr) {
        *hasAlternate = place.HasAlternate() ? 1 : 0;
    }
    if (zipRow != nullptr) {
        *zipRow = zip;
    }
    if (size == 0) {
        return true;
    }
    if (buffer == nullptr || (!place.city && !settlementNames)) {
        return false;
    }
    CZipPlaceFields fields;
    if (!zips.ReadRawRecord(place.zipRow, fields)) {
        return false;
    }
    char* name = nullptr;
    if (!zips.ReadNameText(place.city ? fields.city : fields.settlement, work, workBytes, true, place.Alternate(),
                           &name) ||
        name == nullptr || name[0] == '\0') {
        return false;
    }
    const size_t length = std::min<size_t>(std::strlen(name), size - 1);
    std::memmove(buffer, name, length);
    buffer[length] = '\0';
    return true;
}
