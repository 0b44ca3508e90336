#include "AddressPlaceParts.h"

#include <cstring>
#include <new>

namespace {

void CopyName(const char* text, char* out)
{
    if (out == nullptr) {
        return;
    }
    const size_t n = text == nullptr ? 0 : ::strnlen(text, kDbNameChars);
    if (n > 0) {
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

// The record holds at most its room of alternates whatever its count says.
bool FillAlternates(const CZipCityRecord& record, bool cities, CPlaceNameList* list)
{
    if (list == nullptr) {
        return true;
    }
    list->clear();
    const uint32_t stored = cities ? record.cityAlternateCount : record.settlementAlternateCount;
    const uint32_t count = stored < CZipCityRecord::kMaxAlternates ? stored : CZipCityRecord::kMaxAlternates;
    for (uint16_t i = 0; i < count; ++i) {
        const char* name = cities ? record.GetCity(i) : record.GetSettlement(i);
        CPlaceNameText entry;
        CopyName(name, entry.text);
        try {
            list->push_back(entry);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool GetAddressParts(const CZipCityRecord& record, char* state, char* city, char* settlement, char* zip,
                     CPlaceNameList* cityAlternates, CPlaceNameList* settlementAlternates)
{
    CopyName(record.GetState(), state);
    CopyName(record.GetCity(CZipCityRecord::kPrimary), city);
    CopyName(record.GetSettlement(CZipCityRecord::kPrimary), settlement);
    CopyName(record.zip.c_str(), zip);
    const bool cities = FillAlternates(record, true, cityAlternates);
    const bool settlements = FillAlternates(record, false, settlementAlternates);
    return cities && settlements;
}
