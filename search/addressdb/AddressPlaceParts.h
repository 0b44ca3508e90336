// The places a street lies in, as the destination search shows them: state, city, settlement
// and zip code of its zip/city record, and the alternate names of city and settlement.
#pragma once

#include "DbStreetNames.h"
#include "ZipCityTbl.h"

#include <vector>

struct CPlaceNameText {
    char text[kDbNameBuffer] = {};
};
using CPlaceNameList = std::vector<CPlaceNameText>;

// Copies the record's texts (primary names; each output may be null, 101 bytes, cut at 100
// characters) and, for each list given, replaces it with the alternates in order. False when
// a list cannot grow (what was appended stays).
bool GetAddressParts(const CZipCityRecord& record, char* state, char* city, char* settlement, char* zip,
                     CPlaceNameList* cityAlternates, CPlaceNameList* settlementAlternates);
