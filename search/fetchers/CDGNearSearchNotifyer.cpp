#include "CDGNearSearchNotifyer.h"

#include "PlaceDBFetcherPlaces.h"
#include "cvnCPlaceDBFetcher.h"

CDGNearSearchNotifyer::CDGNearSearchNotifyer(cvnCPlaceDBFetcher* fetcher, void* userData,
                                             cvnCDestinationOutput* prefixList, int passFlag, int tickPeriodFeatures,
                                             float ringStep)
    : m_fetcher(fetcher), m_userData(userData), m_prefixList(prefixList), m_passFlag(passFlag)
{
    tickPeriod = tickPeriodFeatures;
    ringStepKm = ringStep;
}

bool CDGNearSearchNotifyer::Ask(int found, double radius, int resultsUpdated)
{
    const cvnPlaceProgressCallback callback = m_fetcher != nullptr ? m_fetcher->GetProgressCallback() : nullptr;
    if (callback == nullptr) {
        return false;
    }
    return callback(found, radius, m_fetcher->GetPoiOutput(), m_userData, resultsUpdated, m_passFlag) == 1;
}

bool CDGNearSearchNotifyer::Continue()
{
    return Ask(0, 0.0, 0);
}

bool CDGNearSearchNotifyer::Progress(int found, double radius)
{
    if (m_fetcher == nullptr) {
        return false;
    }
    cvnCDestinationOutput* output = m_fetcher->GetPoiOutput();
    auto* request = dynamic_cast<cvnCPOIRequest*>(m_fetcher->GetPoiRequest());
    if (output != nullptr && request != nullptr) {
        output->DeleteAll();
        m_rebuilt = true;
        cvnPlaceFetch::AppendCopies(*output, m_prefixList);
        // The search reset its navigation before reporting: the hits so far from the first.
        cvnPlaceFetch::AppendPOIHits(*m_fetcher, *request, *output, m_prefixList, false, cvnCPlaceDBFetcher::kStepNext);
    }
    return Ask(found, radius, 1);
}
