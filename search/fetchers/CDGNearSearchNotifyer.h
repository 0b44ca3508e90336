// The notifier a POI or group search around a position hands the near search: at each progress
// report it rebuilds the caller's result list from the hits found so far (the prefix places
// first, then the hits that none of them repeats) and asks the caller's progress callback,
// held by the fetcher, whether the search goes on. It lives on the stack of the fetch that
// starts the search and is used only during that search call, on its thread.
#pragma once

#include "bvCDbNearSearchNotifyer.h"
#include "cvnBCRequest.h"

class cvnCPlaceDBFetcher;

class CDGNearSearchNotifyer final : public bvCDbNearSearchNotifyer {
public:
    // prefixList may be null; passFlag goes to the callback unchanged.
    CDGNearSearchNotifyer(cvnCPlaceDBFetcher* fetcher, void* userData, cvnCDestinationOutput* prefixList,
                          int passFlag, int tickPeriodFeatures, float ringStep);

    // The callback's answer to a mere continue question (the list as it is); true for 1.
    bool Continue() override;
    // Rebuilds the list when the fetcher holds a running request and an output, then asks the
    // callback; false without a fetcher or when the callback does not answer 1.
    bool Progress(int found, double radius) override;
    bool Tick(int) override { return true; }

    // Whether a progress report rebuilt the fetcher's output.
    bool Rebuilt() const { return m_rebuilt; }

private:
    bool Ask(int found, double radius, int resultsUpdated);

    cvnCPlaceDBFetcher* m_fetcher;
    void* m_userData;
    cvnCDestinationOutput* m_prefixList;
    int m_passFlag;
    bool m_rebuilt = false;
};
