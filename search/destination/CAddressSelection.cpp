#include "CAddressSelection.h"

#include "CAddressSearcher.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"

namespace {

void ClearOutput(cvnCDestinationOutput* output)
{
    if (output != nullptr) {
        output->DeleteAll();
    }
}

bool HasPlaces(const cvnCDestinationOutput* output)
{
    return output != nullptr && !output->IsEmpty();
}

// The city's flag of having been found through the map set's own index.
bool FoundThroughIndex(const cvnBCPlace* city)
{
    const auto* c = dynamic_cast<const cvnCCity*>(city);
    return c != nullptr && c->GetSourceFlag() != 0;
}

}  // namespace

void CAddressSelection::UseIndex(bool on)
{
    // A map set without an index of its own leaves the switch off; that is no failure here.
    m_selection->SetUseMapSetIndex(on ? 1 : 0);
}

int32_t CAddressSelection::RunFetch(FetchOp op, cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    if (m_selection == nullptr) {
        return kFetchFailed;
    }
    switch (op) {
    case FetchOp::Generic:
        return m_selection->Fetch(request, output, count);
    case FetchOp::Roads:
        return m_selection->FetchRoads(request, output, count);
    case FetchOp::Addresses:
        return m_selection->FetchAddresses(request, output, count);
    case FetchOp::AddressRanges:
        return m_selection->FetchAddressRanges(request, output);
    case FetchOp::CityLetters:
        return m_selection->FetchCityLetters(request, output);
    case FetchOp::RoadLetters:
        return m_selection->FetchRoadLetters(request, output);
    }
    return kFetchBadRequest;
}

int32_t CAddressSelection::SplitStreetName(const char* name, cvnStreetTextParts* parts)
{
    if (m_selection == nullptr) {
        return 0;
    }
    UseIndex(true);
    return m_selection->SplitAddressText(name, parts);
}

bool CAddressSelection::RequestAddressRange(cvnBCPlace* road, cvnCDestinationOutput* output)
{
    ClearOutput(output);
    cvnCAddressRangeRequest request(kRequestSourceIndex, kFetchNew, kRequestAddressRange, 1, u"", road);
    if (m_selection != nullptr) {
        UseIndex(true);
    }
    const int32_t rc = RunFetch(FetchOp::AddressRanges, &request, output, nullptr);
    return !IsFetchFailure(rc) && HasPlaces(output);
}

bool CAddressSelection::RequestHouseNumbers(cvnBCPlace* road, int32_t count, const std::u16string& text,
                                            int32_t* countOut, uint8_t* exactOut, cvnCDestinationOutput* output)
{
    if (exactOut != nullptr) {
        *exactOut = 0;
    }
    ClearOutput(output);
    cvnCAddressRequest request(kRequestSourceIndex, kFetchNew, kRequestAddress, count, text.c_str(), road);
    const int32_t rc = RunFetch(FetchOp::Addresses, &request, output, countOut);
    if (rc == kFetchExactAddress) {
        if (exactOut != nullptr) {
            *exactOut = 1;
        }
        return true;
    }
    if (IsFetchFailure(rc)) {
        return false;
    }
    // An interpolated number is one position on the road: no count to look at.
    return !(rc != kFetchInterpolated && countOut != nullptr && *countOut == 0);
}

bool CAddressSelection::RequestNearbyCities(bool useIndex, bool postalCode, int32_t count, const std::u16string& text,
                                            double refLongitude, double refLatitude, int32_t* countOut,
                                            cvnCDestinationOutput* output)
{
    if (m_selection == nullptr) {
        ClearOutput(output);
        return false;
    }
    UseIndex(useIndex);
    ClearOutput(output);
    cvnCityRequestParams params;
    params.nameMode = 0;
    params.includeAliases = 1;
    params.countMatches = 0;
    params.postalCode = postalCode ? 1 : 0;
    params.withPosition = m_selection->PlaceDBFetcher().CanGiveCityPositions() != 0 ? 1 : 0;
    params.nearestOnly = 0;
    params.refLongitude = refLongitude;
    params.refLatitude = refLatitude;
    cvnCCityRequest request(kRequestSourceIndex, kFetchNew, kRequestCity, count, text.c_str(), nullptr, params);
    cvnCPlaceDBFetcher& fetcher = m_selection->PlaceDBFetcher();
    fetcher.SetFillNames(false);
    const int32_t rc = RunFetch(FetchOp::Generic, &request, output, countOut);
    fetcher.SetFillNames(true);
    return !(IsFetchFailure(rc) || (countOut != nullptr && *countOut == 0));
}

bool CAddressSelection::RequestCityLetters(bool useIndex, bool postalCode, const std::u16string& text, int32_t fetchMode,
                                           uint8_t* tooManyOut, cvnCDestinationOutput* output)
{
    if (tooManyOut != nullptr) {
        *tooManyOut = 0;
    }
    ClearOutput(output);
    cvnCityRequestParams params;
    params.includeAliases = 1;
    params.postalCode = postalCode ? 1 : 0;
    cvnCCityRequest request(kRequestSourceIndex, fetchMode, kRequestCity, 0, text.c_str(), nullptr, params);
    if (m_selection != nullptr) {
        UseIndex(useIndex);
    }
    const int32_t rc = RunFetch(FetchOp::CityLetters, &request, output, nullptr);
    if (IsFetchFailure(rc)) {
        return false;
    }
    if (rc == kFetchOverThreshold) {
        if (tooManyOut != nullptr) {
            *tooManyOut = 1;
        }
        return true;
    }
    return HasPlaces(output);
}

bool CAddressSelection::RequestCities(bool useIndex, int32_t count, const std::u16string& text, bool postalCode,
                                      int32_t fetchMode, bool withPosition, int32_t* countOut,
                                      cvnCDestinationOutput* output)
{
    ClearOutput(output);
    const bool positionWanted =
        withPosition && m_selection != nullptr && m_selection->PlaceDBFetcher().CanGiveCityPositions() != 0;
    cvnCityRequestParams params;
    params.nameMode = postalCode ? 1 : 0;
    params.includeAliases = 1;
    params.postalCode = postalCode ? 1 : 0;
    params.withPosition = positionWanted ? 1 : 0;
    cvnCCityRequest request(kRequestSourceIndex, fetchMode, kRequestCity, count, text.c_str(), nullptr, params);
    if (m_selection != nullptr) {
        UseIndex(useIndex);
    }
    const int32_t rc = RunFetch(FetchOp::Generic, &request, output, countOut);
    return !(IsFetchFailure(rc) || (countOut != nullptr && *countOut == 0));
}

bool CAddressSelection::RequestRoads(cvnBCPlace* city, bool altCityNames, int32_t count, const std::u16string& text,
                                     int32_t fetchMode, int32_t* countOut, cvnCDestinationOutput* output)
{
    ClearOutput(output);
    cvnRoadRequestParams params;
    params.stagePlan = cvnRoadRequestParams::kStaged;
    params.splitFlag = 0;
    params.countMatches = countOut != nullptr ? 1 : 0;
    params.altCityNames = altCityNames ? 1 : 0;
    cvnCRoadRequest request(kRequestSourceIndex, fetchMode, kRequestRoad, count, text.c_str(), city, params);
    if (m_selection != nullptr) {
        UseIndex(FoundThroughIndex(city));
    }
    const int32_t rc = RunFetch(FetchOp::Roads, &request, output, countOut);
    return !IsFetchFailure(rc) && HasPlaces(output);
}

bool CAddressSelection::RequestRoadLetters(cvnBCPlace* city, bool altCityNames, const std::u16string& text,
                                           int32_t fetchMode, uint8_t* tooManyOut, cvnCDestinationOutput* output)
{
    if (tooManyOut != nullptr) {
        *tooManyOut = 0;
    }
    ClearOutput(output);
    cvnRoadRequestParams params;
    params.stagePlan = cvnRoadRequestParams::kStaged;
    params.splitFlag = 1;
    params.countMatches = 0;
    params.altCityNames = altCityNames ? 1 : 0;
    cvnCRoadRequest request(kRequestSourceIndex, fetchMode, kRequestRoadLetters, 1, text.c_str(), city, params);
    if (m_selection != nullptr) {
        UseIndex(FoundThroughIndex(city));
    }
    const int32_t rc = RunFetch(FetchOp::RoadLetters, &request, output, nullptr);
    if (tooManyOut != nullptr) {
        *tooManyOut = rc == kFetchOverThreshold ? 1 : 0;
    }
    return rc >= 0;
}

int32_t CAddressSelection::CompleteCity(bool useIndex, cvnCCity* city)
{
    if (m_selection == nullptr) {
        return kFetchFailed;
    }
    UseIndex(useIndex);
    m_selection->PlaceDBFetcher().SetFillNames(true);
    return m_selection->FillCityNames(city);
}

const bvCDbStringComparator* CAddressSelection::StreetComparator()
{
    if (m_selection == nullptr) {
        return nullptr;
    }
    cvnCPlaceDBFetcher& fetcher = m_selection->PlaceDBFetcher();
    if (const CAddressSearcher* region = fetcher.GetRegionSearcher(); region != nullptr) {
        return region->Comparator();
    }
    if (fetcher.GetAddressSearcher() == nullptr && fetcher.EnsureAddressSearcher() != 0) {
        return nullptr;
    }
    const CAddressSearcher* searcher = fetcher.GetAddressSearcher();
    return searcher != nullptr ? searcher->Comparator() : nullptr;
}
