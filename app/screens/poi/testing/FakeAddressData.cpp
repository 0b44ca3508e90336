#include "FakeAddressData.h"

#include "cvnCDestinationSelection.h"
#include "cvnCharCase.h"
#include "cvnNameListPlaces.h"

#include <algorithm>
#include <cstring>

namespace AddressTesting {

namespace {

const char16_t* ShownName(const cvnCCity& city, bool postalCode)
{
    if (postalCode) {
        return city.GetZipCode();
    }
    return city.GetSettlementFlag() != 0 ? city.GetSettlementName() : city.GetCityName();
}

bool StartsWith(const char16_t* name, const std::u16string& prefix)
{
    // As the map's searches: nothing typed finds nothing.
    if (prefix.empty()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (name[i] == 0 || cvnCharToUpper(name[i]) != cvnCharToUpper(prefix[i])) {
            return false;
        }
    }
    return true;
}

// The letters that follow the prefix in the names, each once, in order of appearance.
template <class Names>
std::u16string NextLetters(const Names& names, const std::u16string& prefix)
{
    std::u16string letters;
    for (const char16_t* name : names) {
        if (!prefix.empty() && !StartsWith(name, prefix)) {
            continue;
        }
        const char16_t next = cvnCharToUpper(name[prefix.size()]);
        if (next != 0 && letters.find(next) == std::u16string::npos) {
            letters.push_back(next);
        }
    }
    return letters;
}

// Puts the first `count` cities whose shown name starts with the text into the output, in
// their order; how many.
int32_t FindCities(const std::vector<cvnCCity>& cities, bool postalCode, int32_t count, const std::u16string& text,
                   cvnCDestinationOutput* output)
{
    output->DeleteAll();
    int32_t found = 0;
    for (const cvnCCity& city : cities) {
        if (found < count && StartsWith(ShownName(city, postalCode), text)) {
            output->Add(new cvnCCity(city));
            ++found;
        }
    }
    return found;
}

}  // namespace

CMapInfoEntry* FakeMapSet::FindMap(const char* name) const
{
    for (CMapInfoEntry* database : databases) {
        if (database != nullptr && name != nullptr && std::strcmp(database->GetName(), name) == 0) {
            return database;
        }
    }
    return nullptr;
}

cvnCCity MakeCity(const char16_t* name, const char16_t* region, double longitude, double latitude,
                  const char16_t* zip)
{
    cvnCCity city;
    city.SetCityName(name);
    city.SetStateName(region);
    city.SetZipCode(zip);
    city.SetSettlementFlag(0);
    city.SetPosition(longitude, latitude);
    // A record of its own, so that the city is not empty.
    static int32_t record = 0;
    city.SetPlaceRecord(++record);
    return city;
}

cvnCRoadCFS MakeStreet(const char16_t* name, int32_t recordId)
{
    cvnCRoadCFS road;
    road.SetName(name);
    road.SetRecordId(recordId);
    road.SetRecordIdSecond(0);
    road.SetSearchArea(1);
    return road;
}

CRoadSegment MakeSegment(uint32_t recordNumber)
{
    CRoadSegment segment;
    segment.attributes = CRoadSegment::kFilled;
    segment.featureId.recordNumber = recordNumber;
    return segment;
}

// ---- Search context ----

FakeAddressContext::FakeAddressContext(cvnCDestinationSelection* selection, AddressLists& lists, int* alive)
    : CAddressSelection(selection), m_lists(lists), m_alive(alive)
{
    ++*m_alive;
}

FakeAddressContext::~FakeAddressContext()
{
    --*m_alive;
}

bool FakeAddressContext::RequestNearbyCities(bool, bool postalCode, int32_t count, const std::u16string& text,
                                             double, double, int32_t* countOut, cvnCDestinationOutput* output)
{
    ++m_lists.nearestLookups;
    *countOut = FindCities(m_lists.cities, postalCode, count, text, output);
    return *countOut > 0;
}

bool FakeAddressContext::RequestCityLetters(bool, bool postalCode, const std::u16string& text, int32_t,
                                            uint8_t* tooManyOut, cvnCDestinationOutput* output)
{
    ++m_lists.letterFills;
    output->DeleteAll();
    std::vector<const char16_t*> names;
    names.reserve(m_lists.cities.size());
    for (const cvnCCity& city : m_lists.cities) {
        names.push_back(ShownName(city, postalCode));
    }
    const std::u16string letters = NextLetters(names, text);
    if (tooManyOut != nullptr) {
        *tooManyOut = 0;
    }
    output->Add(new cvnPlaceLabel(letters.c_str()));
    return true;
}

bool FakeAddressContext::RequestCities(bool, int32_t count, const std::u16string& text, bool postalCode, int32_t,
                                       bool, int32_t* countOut, cvnCDestinationOutput* output)
{
    ++m_lists.cityFetches;
    *countOut = FindCities(m_lists.cities, postalCode, count, text, output);
    return *countOut > 0;
}

int32_t FakeAddressContext::CompleteCity(bool, cvnCCity*)
{
    return 0;
}

bool FakeAddressContext::RequestRoads(cvnBCPlace*, bool, int32_t count, const std::u16string& text, int32_t,
                                      int32_t* countOut, cvnCDestinationOutput* output)
{
    ++m_lists.streetFetches;
    output->DeleteAll();
    int32_t found = 0;
    for (const cvnCRoadCFS& road : m_lists.streets) {
        if (found < count && StartsWith(road.GetName(), text)) {
            output->Add(new cvnCRoadCFS(road));
            ++found;
        }
    }
    if (countOut != nullptr) {
        *countOut = found;
    }
    return found > 0;
}

bool FakeAddressContext::RequestRoadLetters(cvnBCPlace*, bool, const std::u16string& text, int32_t,
                                            uint8_t* tooManyOut, cvnCDestinationOutput* output)
{
    ++m_lists.letterFills;
    output->DeleteAll();
    std::vector<const char16_t*> names;
    for (const cvnCRoadCFS& road : m_lists.streets) {
        names.push_back(road.GetName());
    }
    const std::u16string letters = NextLetters(names, text);
    if (tooManyOut != nullptr) {
        *tooManyOut = 0;
    }
    output->Add(new cvnPlaceLabel(letters.c_str()));
    return true;
}

int32_t FakeAddressContext::SplitStreetName(const char* name, cvnStreetTextParts* parts)
{
    if (parts != nullptr) {
        std::strncpy(parts->part[0], name, sizeof parts->part[0] - 1);
    }
    return 0;
}

bool FakeAddressContext::RequestAddressRange(cvnBCPlace*, cvnCDestinationOutput* output)
{
    output->DeleteAll();
    auto* range = new cvnPlaceKind7();
    range->SetBounds(u"1", u"99");
    output->Add(range);
    return true;
}

bool FakeAddressContext::RequestHouseNumbers(cvnBCPlace*, int32_t, const std::u16string& text, int32_t* countOut,
                                             uint8_t* exactOut, cvnCDestinationOutput* output)
{
    output->DeleteAll();
    *countOut = 0;
    *exactOut = 0;
    for (const std::u16string& house : m_lists.houses) {
        if (house == text) {
            auto* place = new cvnPlaceKind8();
            place->SetHouseNumber(house.c_str());
            place->SetCityName(u"Fake");
            place->SetPosition(1.0, 1.0);
            output->Add(place);
            *countOut = 1;
            *exactOut = 1;
            return true;
        }
    }
    return false;
}

// ---- Map access ----

namespace {

class FakeCollation final : public IAddressCollation {
public:
    explicit FakeCollation(const bvCDbStringComparator* comparator) : m_comparator(comparator) {}
    const bvCDbStringComparator* ComparatorFor(const char16_t*) const override { return m_comparator; }

private:
    const bvCDbStringComparator* m_comparator;
};

}  // namespace

FakeMapAccess::FakeMapAccess() = default;
FakeMapAccess::~FakeMapAccess() = default;

CMapHandle* FakeMapAccess::Handle() const
{
    // Never dereferenced: only passed along and compared.
    return reinterpret_cast<CMapHandle*>(const_cast<char*>(&m_handleStorage));
}

CMapEntry* FakeMapAccess::MapSetAt(int index)
{
    return index >= 0 && index < static_cast<int>(mapSets.size()) ? mapSets[static_cast<size_t>(index)] : nullptr;
}

bool FakeMapAccess::LookupDescriptor(const char* mapSetName, std::string* descriptorName, uint32_t* flags)
{
    auto it = descriptors.find(mapSetName);
    if (it == descriptors.end()) {
        return false;
    }
    *descriptorName = it->second.name;
    *flags = it->second.flags;
    return true;
}

CMapEntry* FakeMapAccess::FindMapSetOfDatabase(const char* databaseName)
{
    for (FakeMapSet* set : mapSets) {
        if (set->FindMap(databaseName) != nullptr) {
            return set;
        }
    }
    return nullptr;
}

bool FakeMapAccess::ReadMatchResult(CRoadSegment* segment, int32_t* lon, int32_t* lat)
{
    ++matchReads;
    if (!matchedSegment.has_value()) {
        return false;
    }
    *segment = *matchedSegment;
    *lon = matchedLongitude;
    *lat = matchedLatitude;
    return true;
}

bool FakeMapAccess::FindSegmentNear(CMapHandle*, double x, double y, double radius, uint32_t flags,
                                    CRoadSegment* segment)
{
    nearCalls.push_back({x, y, radius, flags});
    if (!nearSegment.has_value()) {
        return false;
    }
    *segment = *nearSegment;
    return true;
}

CMapInfoEntry* FakeMapAccess::DatabaseOfSegment(CMapHandle*, const CRoadSegment& segment)
{
    auto it = segmentDatabases.find(segment.featureId.recordNumber);
    return it != segmentDatabases.end() ? it->second : nullptr;
}

void FakeMapAccess::CurrentPosition(double* lon, double* lat)
{
    *lon = longitude;
    *lat = latitude;
}

cvnCDestinationSelection* FakeMapAccess::MakeSelection(CMapHandle* handle, CMapEntry* mapSet,
                                                       CMapInfoEntry* database, uint8_t textName,
                                                       int32_t selectionValue)
{
    selections.push_back({handle, mapSet, database, textName, selectionValue});
    // Unbound: the fake context answers every request itself.
    return new cvnCDestinationSelection();
}

CAddressSelection* FakeMapAccess::MakeSearchContext(cvnCDestinationSelection* selection)
{
    return new FakeAddressContext(selection, lists, &contextsAlive);
}

std::unique_ptr<IAddressCollation> FakeMapAccess::MakeCollation(cvnCDestinationSelection*)
{
    return std::make_unique<FakeCollation>(&m_comparator);
}

bool FakeMapAccess::ReadAddressParts(cvnCDestinationSelection*, cvnBCPlace*, char parts[4][101],
                                     const bvCDbStringComparator** comparator)
{
    if (!addressParts.has_value() || addressParts->size() != 4) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        // Copies a whole block: a part of 101 bytes arrives without its terminator.
        std::memset(parts[i], 0, kAddressPartBytes);
        std::memcpy(parts[i], (*addressParts)[i].data(), std::min((*addressParts)[i].size(), kAddressPartBytes));
    }
    *comparator = &m_comparator;
    return true;
}

}  // namespace AddressTesting
