// The requests of the fetch kinds that have no request class of the destination requests:
// cross streets (9), POIs along the route (19), freeway exits (20), the categories (21) and POIs
// (22) at one exit, and the groups of a category (23, the base request with its parent).
#pragma once

#include "CRoadSegment.h"
#include "cvnBCRequest.h"

class cvnRCPath;

#include <cstdint>
#include <memory>
#include <vector>

class cvnCCrossStreetRequest : public cvnBCRequest {
public:
    // The parent is a road (kind 4 or 5), a city (3) or a cross street (9).
    cvnCCrossStreetRequest(int32_t fetchMode, int32_t count, cvnBCPlace* parent, bool countFlag, bool aliasNames)
        : cvnBCRequest(0, fetchMode, kRequestCrossStreets, count, nullptr, parent), countFlag(countFlag),
          aliasNames(aliasNames)
    {
    }
    uint8_t countFlag;
    uint8_t aliasNames;
};

// One category entry of the along-route search.
struct cvnRoutePOIEntry {
    const int16_t* categoryId = nullptr;
    const int16_t* subcategoryId = nullptr;
    const int16_t* group = nullptr;
    const char16_t* name = nullptr;
    int32_t value = 0;
};

class cvnCRoutePOIRequest : public cvnBCRequest {
public:
    cvnCRoutePOIRequest(int32_t fetchMode, int32_t count)
        : cvnBCRequest(0, fetchMode, kRequestPOIsAlongRoute, count, nullptr, nullptr)
    {
    }
    const cvnRCPath* route = nullptr;  // not owned
    uint32_t routePositionIndex = 0;
    MapPoint reference{0.0, 0.0};     // degrees
    int32_t maximumHits = 0;
    float values[2] = {0.0f, 0.0f};
    std::vector<cvnRoutePOIEntry> entries;
};

class cvnCFreewayExitRequest : public cvnBCRequest {
public:
    cvnCFreewayExitRequest(int32_t count, const std::vector<CRoadSegment>* route, const CRoadSegment& current,
                           const MapPoint& reference)
        : cvnBCRequest(0, kFetchNew, kRequestFreewayExits, count, nullptr, nullptr), route(route), current(current),
          reference(reference)
    {
    }
    const std::vector<CRoadSegment>* route;  // not owned; null: no route
    CRoadSegment current;
    MapPoint reference;  // degrees
};

class cvnCExitCategoryRequest : public cvnBCRequest {
public:
    explicit cvnCExitCategoryRequest(int16_t exitIndex)
        : cvnBCRequest(0, kFetchNew, kRequestExitCategories, -1, nullptr, nullptr), exitIndex(exitIndex)
    {
    }
    int16_t exitIndex;
};

class cvnCExitPOIRequest : public cvnBCRequest {
public:
    cvnCExitPOIRequest(int16_t exitIndex, int16_t categoryId, const MapPoint& reference)
        : cvnBCRequest(0, kFetchNew, kRequestExitPOIs, -1, nullptr, nullptr), exitIndex(exitIndex),
          categoryId(categoryId), reference(reference)
    {
    }
    int16_t exitIndex;
    int16_t categoryId;
    MapPoint reference;  // degrees
};

// A freeway exit as the exit fetch lists it (place kind 0).
class cvnFreewayExitPlace : public cvnCFreewayExit {
public:
    void SetName(const char16_t* name) { CopyPlaceText(m_name, name); }
    void SetPosition(double x, double y) { m_position = {x, y}; }
    void SetExitValue(int32_t value) { m_exitValue = value; }
    void SetDistanceMetres(int32_t metres) { m_distanceMetres = metres; }
    const char16_t* GetName() const { return m_name; }
    MapPoint GetPosition() const { return m_position; }
    int32_t GetExitValue() const { return m_exitValue; }
    int32_t GetDistanceMetres() const { return m_distanceMetres; }

private:
    char16_t m_name[kPlaceNameUnits] = {};
    MapPoint m_position{0.0, 0.0};
    int32_t m_exitValue = -1;
    int32_t m_distanceMetres = 0;
};

// Pages a search into the output: at most the request's maximum places, every one for -1.
// next(stepMode) makes the place of the next hit (step 3 first, then 1) or gives null at the
// end. The number appended.
template <class Next>
int32_t cvnAppendUpToMaximum(const cvnBCRequest& request, cvnCDestinationOutput* output, Next next)
{
    int32_t delivered = 0;
    int how = 3;
    while (output != nullptr && (request.GetCount() == -1 || delivered < request.GetCount())) {
        std::unique_ptr<cvnBCPlace> place(next(how));
        how = 1;
        if (place == nullptr || !output->Add(place.get()))
            break;
        place.release();
        ++delivered;
    }
    return delivered;
}
