// The typed street text for one chosen city: matching streets, the letters that may follow and
// the chosen street with its name split into parts.
#pragma once

#include "CSmartCitySearch.h"
#include "cvnAddressPlaces.h"
#include "cvnCPlaceDBFetcher.h"

#include <cstddef>
#include <string>

class CAddressSelection;
class bvCDbStringComparator;

class CStreetSearch : public CAddressSearchIterator {
public:
    // The 8-bit street-name buffer: 259 characters and the terminator.
    static constexpr size_t kStreetBytes = 260;

    CStreetSearch(CAddressSelection* selection, const cvnCCity& city, bool altCityNames, int32_t count);
    virtual ~CStreetSearch() = default;

    bool SearchStreets(cvnCDestinationOutput* output);
    bool ResolveStreet(cvnCRoadCFS* roadOut, cvnStreetTextParts* partsOut);
    bool GetLetterSet(std::u16string* letters, uint8_t* tooMany);

    // The name in the map's own code page into a zeroed buffer of kStreetBytes; false (and the
    // buffer empty) for a name of kStreetBytes units or more, or without a comparator.
    static bool EncodeStreetName(const bvCDbStringComparator* comparator, const char16_t* name, size_t length,
                                 char* buffer);

private:
    cvnCCity m_city;
    CAddressSelection* m_selection;
    int32_t m_count;
    bool m_altCityNames;
};
