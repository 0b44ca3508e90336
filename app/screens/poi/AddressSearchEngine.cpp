#include "AddressSearchEngine.h"

#include "CAddressSelection.h"
#include "CMapList.h"
#include "CSmartCitySearch.h"
#include "CStreetNumberSearch.h"
#include "CStreetSearch.h"
#include "LanguageSortTable.h"
#include "bvCDbStringComparator.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

std::string AddressCountry::CountryName() const
{
    if (textName != 0) {
        return name;
    }
    const char* own = database != nullptr ? database->GetName() : nullptr;
    return own != nullptr ? std::string(own) : std::string();
}

cvnCDestinationSelection* IAddressMapAccess::MakeSelection(CMapHandle* handle, CMapEntry* mapSet,
                                                           CMapInfoEntry* database, uint8_t textName,
                                                           int32_t selectionValue)
{
    auto* selection = new cvnCDestinationSelection();
    selection->Init(handle, mapSet, database, 0, textName, selectionValue);
    return selection;
}

CAddressSelection* IAddressMapAccess::MakeSearchContext(cvnCDestinationSelection* selection)
{
    return new CAddressSelection(selection);
}

bool IAddressMapAccess::ReadAddressParts(cvnCDestinationSelection*, cvnBCPlace*, char[4][101],
                                         const bvCDbStringComparator**)
{
    return false;
}

CAddressSearchEngine::CAddressSearchEngine(int selectionValue)
    : CAddressSearchEngine(selectionValue, MakeRunningMapAccess())
{
}

CAddressSearchEngine::CAddressSearchEngine(int selectionValue, std::unique_ptr<IAddressMapAccess> access)
    : m_access(std::move(access)), m_selectionValue(selectionValue)
{
}

CAddressSearchEngine::~CAddressSearchEngine()
{
    // The members go in the reverse of their order: countries, buffer, the searches, the
    // search context, then the selection they were made over.
    m_countries.clear();
    FreeBuffer();
}

CSmartCitySearch* CAddressSearchEngine::GetCitySearch(bool zip)
{
    return zip ? m_zipCitySearch.get() : m_citySearch.get();
}

const AddressCountry* CAddressSearchEngine::Current() const
{
    if (m_currentCountry < 0 || m_currentCountry >= static_cast<int>(m_countries.size())) {
        return nullptr;
    }
    return &m_countries[static_cast<size_t>(m_currentCountry)];
}

bool CAddressSearchEngine::HasStreetNextLetters()
{
    const AddressCountry* country = Current();
    return country != nullptr && country->streetLetters != 0;
}

bool CAddressSearchEngine::HasCityNextLetters(bool zip)
{
    const AddressCountry* country = Current();
    return !zip && country != nullptr && country->cityLetters != 0;
}

void CAddressSearchEngine::GetPosition(double* longitude, double* latitude)
{
    if (longitude != nullptr) {
        *longitude = m_longitude;
    }
    if (latitude != nullptr) {
        *latitude = m_latitude;
    }
}

void CAddressSearchEngine::UpdatePosition()
{
    if (m_access != nullptr) {
        m_access->CurrentPosition(&m_longitude, &m_latitude);
    }
}

void CAddressSearchEngine::RecreateCitySearches()
{
    if (m_selection == nullptr || m_access == nullptr) {
        // No search may run without the selection it reads.
        DestroyCitySearches();
        return;
    }
    // The new searches are made before the old ones go: they may not share the old context.
    std::unique_ptr<CAddressSelection> context(m_access->MakeSearchContext(m_selection.get()));
    const cvnCCity* begin = m_citySearchList.data();
    const cvnCCity* end = begin + m_citySearchList.size();
    auto city = std::make_unique<CSmartCitySearch>(context.get(), m_longitude, m_latitude, begin, end, false,
                                                   kResultLimit);
    auto zip = std::make_unique<CSmartCitySearch>(context.get(), m_longitude, m_latitude, begin, end, true,
                                                  kResultLimit);
    m_zipCitySearch = std::move(zip);
    m_citySearch = std::move(city);
    m_searchContext = std::move(context);
}

void CAddressSearchEngine::DestroyCitySearches()
{
    m_citySearch.reset();
    m_zipCitySearch.reset();
    m_searchContext.reset();
}

void CAddressSearchEngine::CreateStreetSearch(const cvnCCity& city, bool option)
{
    m_streetSearch = std::make_unique<CStreetSearch>(m_searchContext.get(), city, option, kResultLimit);
}

void CAddressSearchEngine::DestroyStreetSearch()
{
    m_streetSearch.reset();
}

void CAddressSearchEngine::CreateStreetNumberSearch(const cvnPlaceKind4& street)
{
    // The house-number search keeps its street as a road with both record words.
    cvnCRoadCFS road;
    road.Assign(street);
    road.SetName(street.GetName());
    road.SetSearchArea(street.GetReference());
    road.SetRecordId(street.GetRecordId());
    road.SetRecordIdSecond(street.GetRecordIdSecond());
    m_numberSearch = std::make_unique<CStreetNumberSearch>(m_searchContext.get(), road);
}

void CAddressSearchEngine::DestroyStreetNumberSearch()
{
    m_numberSearch.reset();
}

void CAddressSearchEngine::FreeBuffer()
{
    std::free(m_buffer);
    m_buffer = nullptr;
}

int CAddressSearchEngine::FindText(const char16_t* text, const char16_t* typed, int start)
{
    if (text == nullptr || typed == nullptr) {
        return -1;
    }
    const size_t textLength = std::char_traits<char16_t>::length(text);
    const size_t typedLength = std::char_traits<char16_t>::length(typed);
    const uint16_t* table = LanguageSortTable::Default();
    for (size_t p = start > 0 ? static_cast<size_t>(start) : 0; p + typedLength <= textLength; ++p) {
        if (LanguageSortTable::CompareText(table, text + p, typed) == 0) {
            return static_cast<int>(p);
        }
    }
    return -1;
}

void CAddressSearchEngine::GetAddressParts(cvnBCPlace* place, std::u16string& out1, std::u16string& out2,
                                           std::u16string& out3, std::u16string& out4)
{
    std::u16string* outs[4] = {&out1, &out2, &out3, &out4};
    for (std::u16string* out : outs) {
        out->clear();
    }
    char parts[4][kAddressPartBytes] = {};
    const bvCDbStringComparator* comparator = nullptr;
    if (m_access == nullptr || place == nullptr ||
        !m_access->ReadAddressParts(m_selection.get(), place, parts, &comparator) || comparator == nullptr) {
        return;
    }
    for (size_t i = 0; i < 4; ++i) {
        // The searcher's blocks are outside input: never read past the block.
        parts[i][kAddressPartBytes - 1] = '\0';
        char16_t wide[kAddressPartUnits + 1] = {};
        comparator->DecodeText(parts[i], std::strlen(parts[i]), wide, kAddressPartUnits + 1);
        wide[kAddressPartUnits] = 0;
        *outs[i] = wide;
    }
}

bool CAddressSearchEngine::OpenCountry(int index)
{
    UpdatePosition();
    const int formerCountry = m_currentCountry;
    std::vector<AddressCountry> formerCountries = m_countries;
    std::unique_ptr<cvnCDestinationSelection> selection(OpenCountryList(index));
    if (selection == nullptr) {
        // The former selection and its searches stay together, so no search runs over a
        // deleted selection.
        if (m_selection != nullptr) {
            m_countries = std::move(formerCountries);
            m_currentCountry = formerCountry;
        }
        return false;
    }
    // The searches made over the former selection go before it does.
    DestroyCitySearches();
    m_streetSearch.reset();
    m_numberSearch.reset();
    m_selection = std::move(selection);
    RecreateCitySearches();
    return true;
}

void CAddressSearchEngine::RebuildCountries()
{
    m_countries.clear();
    const int sets = m_access->MapSetCount();
    for (int s = 0; s < sets; ++s) {
        CMapEntry* mapSet = m_access->MapSetAt(s);
        const char* setName = mapSet != nullptr ? mapSet->GetName() : nullptr;
        std::string descriptorName;
        uint32_t flags = 0;
        if (setName == nullptr || !m_access->LookupDescriptor(setName, &descriptorName, &flags)) {
            continue;
        }
        if ((flags & (kAddressListedFlag | kAddressTextNameFlag)) == 0) {
            continue;
        }
        AddressCountry record;
        record.name = descriptorName;
        record.listed = (flags & kAddressListedFlag) != 0 ? 1 : 0;
        record.textName = (flags & kAddressTextNameFlag) != 0 ? 1 : 0;
        record.cityLetters = (flags & kAddressCityLettersFlag) != 0 ? 1 : 0;
        record.streetLetters = (flags & kAddressStreetLettersFlag) != 0 ? 1 : 0;
        const uint16_t count = mapSet->GetMapCount();
        for (uint16_t d = 0; d < count; ++d) {
            CMapInfoEntry* database = mapSet->GetMapAt(d);
            if (database == nullptr || database->GetMapKind() != kAddressDatabaseKind) {
                continue;
            }
            record.database = database;
            m_countries.push_back(record);
            if (record.textName != 0) {
                break;
            }
        }
    }
}

int CAddressSearchEngine::CountryUnderPosition(CMapHandle* handle)
{
    CRoadSegment segment;
    int32_t longitude = 0;
    int32_t latitude = 0;
    if (!m_access->ReadMatchResult(&segment, &longitude, &latitude)) {
        segment = CRoadSegment();
        longitude = 0;
        latitude = 0;
    }
    if (handle == nullptr) {
        return 0;
    }
    if (!segment.IsFilled()) {
        CRoadSegment near;
        const double x = longitude * 1e-6;
        const double y = -(latitude * 1e-6);
        if (m_access->FindSegmentNear(handle, x, y, kRoadRadius, kRoadFlags, &near)) {
            segment = near;
        } else {
            segment = CRoadSegment();
        }
    }
    if (!segment.IsFilled()) {
        return 0;
    }
    CMapInfoEntry* database = m_access->DatabaseOfSegment(handle, segment);
    if (database == nullptr) {
        return 0;
    }
    for (size_t i = 0; i < m_countries.size(); ++i) {
        if (m_countries[i].database == database) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

cvnCDestinationSelection* CAddressSearchEngine::OpenCountryList(int index)
{
    if (m_access == nullptr) {
        m_currentCountry = -1;
        return nullptr;
    }
    CMapHandle* handle = m_access->ObtainDbHandle();
    m_currentCountry = -1;
    if (index >= 0 && index < static_cast<int>(m_countries.size()) &&
        m_countries[static_cast<size_t>(index)].database != nullptr) {
        m_currentCountry = index;
    } else {
        RebuildCountries();
        if (!m_countries.empty()) {
            std::sort(m_countries.begin(), m_countries.end(), [](const AddressCountry& a, const AddressCountry& b) {
                return std::strcmp(a.CountryName().c_str(), b.CountryName().c_str()) < 0;
            });
            m_currentCountry = 0;
        }
        if (m_countries.size() >= 2) {
            m_currentCountry = CountryUnderPosition(handle);
        }
    }
    const AddressCountry* country = Current();
    if (country == nullptr) {
        return nullptr;
    }
    const char* databaseName = country->database->GetName();
    CMapEntry* mapSet = m_access->FindMapSetOfDatabase(databaseName != nullptr ? databaseName : "");
    return m_access->MakeSelection(handle, mapSet, country->database, country->textName, m_selectionValue);
}

std::unique_ptr<IAddressCollation> CAddressSearchEngine::MakeCollation()
{
    if (m_access == nullptr || m_selection == nullptr) {
        return nullptr;
    }
    return m_access->MakeCollation(m_selection.get());
}
