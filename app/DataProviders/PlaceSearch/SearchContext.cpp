#include "SearchContext.h"

SearchContext::SearchContext(double longitude, double latitude)
    : referenceLongitude(longitude), referenceLatitude(latitude)
{
}

SearchContext::SearchContext() : followsCurrentPosition(1) {}

const QString& SearchContext::RegionTextFor(int32_t code) const
{
    switch (code) {
    case kAAA:
        return aaaRegionText;
    case kTravelAgent:
        return travelAgentRegionText;
    case kCode4000000:
        return code4000000RegionText;
    default:
        return generalRegionText;
    }
}
