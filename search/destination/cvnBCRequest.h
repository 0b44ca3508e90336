// Destination requests: what one fetch of the destination selection looks for. A request is a
// plain value: its caller builds it, hands it to one fetch (or pages one list with it) and
// destroys it. The fetchers read it through the accessors and change only the kind, the fetch
// mode, the road split flag and the POI name tests while they work.
//
// The typed text holds at most kTextUnits - 1 UTF-16 units and its terminator; a longer text is
// cut at a character boundary, so a surrogate pair is never split.
#pragma once

#include "MapPoint.h"
#include "cvnBCPlace.h"
#include "cvnCGenericOutput.h"

#include <cstddef>
#include <cstdint>

// The result list every fetch appends its places to.
using cvnCDestinationOutput = cvnCPlaceOutput<cvnBCPlace>;

// Request kinds.
enum : int32_t {
    kRequestCity = 3,
    kRequestRoad = 4,
    kRequestRoadLetters = 5,
    kRequestAddressRange = 7,
    kRequestAddress = 8,
    kRequestCrossStreets = 9,
    kRequestPOICategory = 10,
    kRequestPOI = 11,
    kRequestPOIDetail = 12,
    kRequestPOIAttrData = 14,
    kRequestGroups = 15,
    kRequestGroup = 16,
    kRequestGroupDetail = 17,
    kRequestPOIsAlongRoute = 19,
    kRequestFreewayExits = 20,
    kRequestExitCategories = 21,
    kRequestExitPOIs = 22,
    kRequestCategoryGroups = 23,
};

// Source bits (kinds 3, 4, 5, 7, 8): the address searcher, or the city and street indexes.
constexpr int32_t kRequestSourceSearcher = 0x1;
constexpr int32_t kRequestSourceIndex = 0x2;

// Fetch modes.
enum : int32_t { kFetchNew = 0, kFetchNext = 1, kFetchPrevious = 2, kFetchAgain = 3 };

class cvnBCRequest {
public:
    static constexpr size_t kTextUnits = 128;

    // text may be null (empty); parent may be null and is never owned.
    cvnBCRequest(int32_t source, int32_t fetchMode, int32_t kind, int32_t count, const char16_t* text,
                 cvnBCPlace* parent);
    virtual ~cvnBCRequest() = default;
    cvnBCRequest(const cvnBCRequest&) = default;
    cvnBCRequest& operator=(const cvnBCRequest&) = default;

    int32_t GetSource() const { return m_source; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetCount() const { return m_count; }
    int32_t GetFetchMode() const { return m_fetchMode; }
    cvnBCPlace* GetParent() const { return m_parent; }
    // Always terminated.
    const char16_t* GetText() const { return m_text; }
    bool HasText() const { return m_text[0] != 0; }
    // Units before the terminator.
    size_t GetTextLength() const;

    void SetKind(int32_t kind) { m_kind = kind; }
    void SetCount(int32_t count) { m_count = count; }
    void SetFetchMode(int32_t mode) { m_fetchMode = mode; }
    // Null empties the text; beyond kTextUnits - 1 units it is cut at a character boundary.
    void SetText(const char16_t* text);

private:
    int32_t m_source;
    int32_t m_kind;
    int32_t m_count;
    int32_t m_fetchMode;
    cvnBCPlace* m_parent;
    char16_t m_text[kTextUnits] = {};
};

// A request that carries its kind's parameter record.
template <typename Params>
class cvnBCParamRequest : public cvnBCRequest {
public:
    cvnBCParamRequest(int32_t source, int32_t fetchMode, int32_t kind, int32_t count, const char16_t* text,
                      cvnBCPlace* parent, const Params& params)
        : cvnBCRequest(source, fetchMode, kind, count, text, parent), m_params(params)
    {
    }
    const Params& GetParams() const { return m_params; }

protected:
    Params m_params;
};

// Kind 3.
struct cvnCityRequestParams {
    int32_t nameMode = 0;          // 1, 2: alternative names; 2 on the searcher path: flags 24
    uint8_t includeAliases = 0;
    uint8_t countMatches = 0;
    uint8_t postalCode = 0;
    uint8_t withPosition = 0;
    uint8_t nearestOnly = 0;
    double refLongitude = 0.0;
    double refLatitude = 0.0;
};

class cvnCCityRequest : public cvnBCParamRequest<cvnCityRequestParams> {
public:
    using cvnBCParamRequest::cvnBCParamRequest;
    void SetWithPosition(uint8_t on) { m_params.withPosition = on; }
};

// Kinds 4 and 5.
struct cvnRoadRequestParams {
    static constexpr int32_t kStaged = 4;
    int32_t stagePlan = kStaged;
    uint8_t splitFlag = 0;
    uint8_t countMatches = 0;
    uint8_t altCityNames = 0;
};

class cvnCRoadRequest : public cvnBCParamRequest<cvnRoadRequestParams> {
public:
    using cvnBCParamRequest::cvnBCParamRequest;
    void SetSplitFlag(uint8_t on) { m_params.splitFlag = on; }
};

// Kind 7: the parent is the road.
class cvnCAddressRangeRequest : public cvnBCRequest {
public:
    using cvnBCRequest::cvnBCRequest;
};

// Kind 8: the parent is the road, the text the house number.
class cvnCAddressRequest : public cvnBCRequest {
public:
    using cvnBCRequest::cvnBCRequest;
};

// Kind 10.
struct cvnPOICatRequestParams {
    uint8_t allMaps = 0;
    uint8_t withCounts = 0;
};

class cvnCPOICatRequest : public cvnBCParamRequest<cvnPOICatRequestParams> {
public:
    using cvnBCParamRequest::cvnBCParamRequest;
};

// Kinds 11 and 16 share one record; the last three fields are the group request's.
struct cvnPOIRequestParams {
    static constexpr int32_t kByName = 0;
    static constexpr int32_t kAroundCentre = 1;
    int32_t searchStyle = kByName;
    MapPoint centre{};
    int32_t radius = 0;
    uint8_t allMaps = 0;
    uint8_t nameTest4 = 0;
    uint8_t nameTest1 = 0;
    uint8_t countMatches = 0;
    uint8_t nameTest2 = 0;
    uint8_t withDetails = 0;
    uint8_t forceNearest = 0;
    uint32_t groupNumber = 0;   // low 16 bits
};

class cvnCPOIRequest : public cvnBCParamRequest<cvnPOIRequestParams> {
public:
    using cvnBCParamRequest::cvnBCParamRequest;
    void SetSearchStyle(int32_t style) { m_params.searchStyle = style; }
    void SetSearchCentre(const MapPoint& centre) { m_params.centre = centre; }
    void SetRadius(int32_t radius) { m_params.radius = radius; }
    void SetNameTest4(uint8_t on) { m_params.nameTest4 = on; }
    void SetNameTest2(uint8_t on) { m_params.nameTest2 = on; }
};

class cvnCGroupRequest : public cvnBCParamRequest<cvnPOIRequestParams> {
public:
    using cvnBCParamRequest::cvnBCParamRequest;
    void SetSearchStyle(int32_t style) { m_params.searchStyle = style; }
    void SetSearchCentre(const MapPoint& centre) { m_params.centre = centre; }
    void SetRadius(int32_t radius) { m_params.radius = radius; }
    void SetWithDetails(uint8_t on) { m_params.withDetails = on; }
    uint16_t GetGroupNumber() const { return static_cast<uint16_t>(m_params.groupNumber & 0xFFFFu); }
};

// Kind 12.
struct cvnPOIDetailRequestParams {
    uint8_t allMaps = 0;
    MapPoint position{};
    int32_t textLimit = 512;
};

class cvnCPOIDetailRequest : public cvnBCParamRequest<cvnPOIDetailRequestParams> {
public:
    using cvnBCParamRequest::cvnBCParamRequest;
};

// Kind 14: the parent is the POI detail place.
struct cvnPOIAttrDataRequestParams {
    static constexpr uint16_t kAllMedia = 0xFFFF;
    uint8_t passAlong = 0;
    uint8_t allMaps = 0;
    int16_t attributeIndex = 0;
    uint16_t mediaIndex = 0;
};

class cvnCPOIAttrDataRequest : public cvnBCParamRequest<cvnPOIAttrDataRequestParams> {
public:
    using cvnBCParamRequest::cvnBCParamRequest;
};

// Kind 15.
struct cvnGroupsRequestParams {
    uint8_t allMaps = 0;
};

class cvnCGroupsRequest : public cvnBCParamRequest<cvnGroupsRequestParams> {
public:
    using cvnBCParamRequest::cvnBCParamRequest;
};

// Kind 17: the parent is the group member.
struct cvnGroupDetailRequestParams {
    uint8_t allMaps = 0;
    uint8_t withPosition = 0;
    MapPoint position{};
    int32_t entryIndex = -1;
};

class cvnCGroupDetailRequest : public cvnBCParamRequest<cvnGroupDetailRequestParams> {
public:
    using cvnBCParamRequest::cvnBCParamRequest;
    void SetWithPosition(uint8_t on) { m_params.withPosition = on; }
};
