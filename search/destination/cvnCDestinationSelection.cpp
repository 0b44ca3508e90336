#include "cvnCDestinationSelection.h"

#include "CMapList.h"
#include "CMapSetDescriptor.h"
#include "CMapSetDescriptorRef.h"
#include "IPlaceDBMaps.h"
#include "LookupMapSetDescriptor.h"

cvnCDestinationSelection::cvnCDestinationSelection() : m_placeFetcher(this), m_maps(cvnGetDefaultPlaceDBMaps()) {}

// The members' order gives the order they go in: the name dictionary, the place database
// fetcher, the name-list fetcher, the cache.
cvnCDestinationSelection::~cvnCDestinationSelection() = default;

void cvnCDestinationSelection::Init(CMapHandle* handle, CMapEntry* mapSet, CMapInfoEntry* addressMap,
                                    uint8_t useCache, uint8_t useMapSetIndex, int32_t threshold)
{
    SetDatabase(handle, mapSet, addressMap);
    m_placeFetcher.SetOwner(this);
    m_nltFetcher.SetOwner(this);
    if (useCache != 0) {
        m_cache.SetOwner(this);
    }
    m_useCache = useCache != 0 ? 1 : 0;
    m_useMapSetIndex = useMapSetIndex != 0 ? 1 : 0;
    m_threshold = threshold;
}

void cvnCDestinationSelection::SetDatabase(CMapHandle* handle, CMapEntry* mapSet, CMapInfoEntry* addressMap)
{
    if (handle != m_handle || mapSet != m_mapSet) {
        m_handle = handle;
        m_mapSet = mapSet;
        m_addressMap = addressMap;
        m_placeFetcher.ResetSearchers();
        ReadDescriptorFlags();
    } else if (addressMap != m_addressMap) {
        m_addressMap = addressMap;
        m_placeFetcher.ResetSearchers();
    }
}

void cvnCDestinationSelection::ReadDescriptorFlags()
{
    m_hasMapSetIndex = 0;
    m_kovaMap = 0;
    if (m_mapSet == nullptr) {
        return;
    }
    const char* name = m_mapSet->GetName();
    CMapSetDescriptorRef* ref = nullptr;
    LookupMapSetDescriptor(&ref, name != nullptr ? name : "");
    if (ref == nullptr) {
        return;
    }
    if (const CMapSetDescriptor* descriptor = ref->Get()) {
        const int bit = CMapSetDescriptor::FeatureBit(kAddressIndexFeature);
        m_hasMapSetIndex = bit >= 0 && (descriptor->GetFeatureSet() >> bit & 1u) != 0 ? 1 : 0;
        m_kovaMap = descriptor->GetCounter(CMapSetDescriptor::kIsKovaMap) != 0 ? 1 : 0;
    }
    ref->Release();
}

int32_t cvnCDestinationSelection::SetUseMapSetIndex(uint8_t on)
{
    if (on != 0 && m_hasMapSetIndex == 0) {
        m_useMapSetIndex = 0;
        return kFetchFailed;
    }
    m_useMapSetIndex = on != 0 ? 1 : 0;
    return 0;
}

void cvnCDestinationSelection::GetDatabase(CMapHandle** handle, CMapEntry** mapSet, CMapInfoEntry** addressMap) const
{
    if (handle != nullptr) {
        *handle = m_handle;
    }
    if (mapSet != nullptr) {
        *mapSet = m_mapSet;
    }
    if (addressMap != nullptr) {
        *addressMap = m_addressMap;
    }
}

int32_t cvnCDestinationSelection::Fetch(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    if (m_useCache != 0) {
        return m_cache.Fetch(request, output, count);
    }
    return m_placeFetcher.Fetch(request, output, count);
}

int32_t cvnCDestinationSelection::FetchRoads(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    return m_placeFetcher.FetchRoadsInCity(request, output, count);
}

int32_t cvnCDestinationSelection::FetchAddresses(cvnBCRequest* request, cvnCDestinationOutput* output,
                                                 int32_t* count)
{
    return m_placeFetcher.FetchHouseNumbersByIndex(request, output, count);
}

int32_t cvnCDestinationSelection::FetchAddressRanges(cvnBCRequest* request, cvnCDestinationOutput* output)
{
    return m_placeFetcher.FetchAddressRangeByIndex(request, output);
}

int32_t cvnCDestinationSelection::FetchPOICategories(cvnBCRequest* request, cvnCDestinationOutput* output,
                                                     int32_t* count)
{
    return m_placeFetcher.FetchPOICategories(request, output, count);
}

int32_t cvnCDestinationSelection::FetchPOIs(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count,
                                            cvnPlaceProgressCallback callback, void* userData)
{
    return m_placeFetcher.FetchPOIs(request, output, count, callback, userData);
}

int32_t cvnCDestinationSelection::FetchPOIDetail(cvnBCRequest* request, cvnCDestinationOutput* output)
{
    return m_placeFetcher.FetchPOIDetail(request, output);
}

int32_t cvnCDestinationSelection::FetchGroups(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    return m_placeFetcher.FetchGroups(request, output, count);
}

int32_t cvnCDestinationSelection::FetchGroup(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count,
                                             cvnPlaceProgressCallback callback, void* userData)
{
    return m_placeFetcher.FetchGroupMembers(request, output, count, callback, userData);
}

int32_t cvnCDestinationSelection::FetchGroupEntry(cvnBCRequest* request, cvnBCPlace* member, cvnIFetchCancel* cancel)
{
    return m_placeFetcher.RefineNearestEntry(request, member, cancel);
}

int32_t cvnCDestinationSelection::FetchGroupDetail(cvnBCRequest* request, cvnCDestinationOutput* output)
{
    return m_placeFetcher.FetchGroupDetail(request, output);
}

int32_t cvnCDestinationSelection::CreatePOIAttrData(cvnBCRequest* request, int32_t* count)
{
    return m_placeFetcher.FetchPOIAttrData(request, count);
}

int32_t cvnCDestinationSelection::FetchCityLetters(cvnBCRequest* request, cvnCDestinationOutput* output)
{
    return m_nltFetcher.FetchCities(request, output);
}

int32_t cvnCDestinationSelection::FetchRoadLetters(cvnBCRequest* request, cvnCDestinationOutput* output)
{
    return m_nltFetcher.FetchRoads(request, output);
}

int32_t cvnCDestinationSelection::SplitAddressText(const char* text, cvnStreetTextParts* parts)
{
    return m_placeFetcher.SplitAddressText(text, parts);
}

int32_t cvnCDestinationSelection::FillCityNames(cvnBCPlace* city)
{
    return m_placeFetcher.FillCityNames(city);
}
