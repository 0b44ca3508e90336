// The name-list fetcher beside the place database fetcher: for a typed city or road name, one
// result carrying the letters that may follow it and the number of names that match, from the
// map's name-list files (or its address data when they cannot answer). Its code 1 means the
// match count is below the threshold: few enough names to list (the reverse of the database
// fetches' 1).
#pragma once

#include "CNameListSearch.h"
#include "cvnCPlaceDBFetcher.h"

#include <memory>

class cvnCNLTFetcher {
public:
    // The keyboard's letters when a map has no postal-code list.
    static constexpr const char16_t* kKeyboardAlphabet = u"QWERTYUIOPASDFGHJKLZXCVBNM1234567890-";

    cvnCNLTFetcher();
    virtual ~cvnCNLTFetcher();
    cvnCNLTFetcher(const cvnCNLTFetcher&) = delete;
    cvnCNLTFetcher& operator=(const cvnCNLTFetcher&) = delete;

    void SetOwner(cvnCDestinationSelection* owner) { m_owner = owner; }
    cvnCDestinationSelection* GetOwner() const { return m_owner; }

    // Kind 3; count receives the match count.
    int32_t FetchCities(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count = nullptr);
    // Kinds 4 and 5 under a city.
    int32_t FetchRoads(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count = nullptr);

    bool RoadListFlag() const { return m_roadListFlag != 0; }
    bool CityListOpen() const { return m_cityListOpen != 0; }

private:
    int32_t MatchText(CNameListSearch& search, cvnBCRequest* request, cvnCDestinationOutput* output,
                      int32_t* count, int32_t* matches);

    cvnCDestinationSelection* m_owner = nullptr;
    std::unique_ptr<CNameListSearch> m_citySearch;
    std::unique_ptr<CNameListSearch> m_roadSearch;
    uint8_t m_roadListFlag = 1;
    uint8_t m_cityListOpen = 0;
};
