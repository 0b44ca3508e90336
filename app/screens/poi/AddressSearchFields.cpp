#include "AddressSearchFields.h"

#include "CSmartCitySearch.h"
#include "CStreetNumberSearch.h"
#include "CStreetSearch.h"
#include "DegreesToMicrodegrees.h"
#include "bvCDbStringComparator.h"
#include "cvnGeodesy.h"

#include <QString>

#include <cstring>

namespace {

// The distance order's reference point, set before each distance sort (user-interface thread).
int32_t g_refLongitude = 0;
int32_t g_refLatitude = 0;

// Names encode into the map's collation form within this many bytes.
constexpr size_t kEncodedNameBytes = 260;

bool PositionOf(const cvnBCPlace& place, double* longitude, double* latitude)
{
    const auto* city = dynamic_cast<const cvnCCity*>(&place);
    if (city == nullptr) {
        return false;
    }
    const cvnPlacePoint p = city->GetPosition();
    *longitude = p.x;
    *latitude = p.y;
    return true;
}

int CompareEncoded(const IAddressCollation* collation, const char16_t* a, const char16_t* b)
{
    if (collation == nullptr || a == nullptr || b == nullptr) {
        return 0;
    }
    const bvCDbStringComparator* ca = collation->ComparatorFor(a);
    const bvCDbStringComparator* cb = collation->ComparatorFor(b);
    if (ca == nullptr || cb == nullptr) {
        return 0;
    }
    char ea[kEncodedNameBytes] = {};
    char eb[kEncodedNameBytes] = {};
    ca->EncodeText(a, std::char_traits<char16_t>::length(a), ea, sizeof ea);
    cb->EncodeText(b, std::char_traits<char16_t>::length(b), eb, sizeof eb);
    ea[sizeof ea - 1] = '\0';
    eb[sizeof eb - 1] = '\0';
    return ca->Compare(ea, eb, 1);
}

// The collation of the running name sort; null outside one.
const IAddressCollation* g_collation = nullptr;

void CopyStreet(const cvnCRoadCFS& road, cvnPlaceKind4& street)
{
    street.Reset();
    street.Assign(road);
    street.SetName(road.GetName());
    street.SetReference(road.GetSearchArea());
    street.SetRecordId(road.GetRecordId());
    street.SetRecordIdSecond(road.GetRecordIdSecond());
}

}  // namespace

// ---- Distance order ----

void SetPlaceDistanceReference(int32_t longitude, int32_t latitude)
{
    g_refLongitude = longitude;
    g_refLatitude = latitude;
}

float PlaceDistanceFromReference(const cvnBCPlace& place)
{
    double longitude = 0.0;
    double latitude = 0.0;
    if (!PositionOf(place, &longitude, &latitude)) {
        return -1.0f;
    }
    const cvnMicroDegPoint p{DegreesToMicrodegrees(longitude), DegreesToMicrodegrees(latitude)};
    if ((p.x == 0 && p.y == 0) || (g_refLongitude == 0 && g_refLatitude == 0)) {
        return -1.0f;
    }
    const cvnMicroDegPoint reference{g_refLongitude, g_refLatitude};
    return static_cast<float>(cvnGeoInverseMicroDeg(reference, p, nullptr, nullptr, 0));
}

bool PlaceDistanceLess(const cvnBCPlace* a, const cvnBCPlace* b)
{
    const double da = a != nullptr ? PlaceDistanceFromReference(*a) : -1.0;
    const double db = b != nullptr ? PlaceDistanceFromReference(*b) : -1.0;
    return da < db;
}

const char16_t* CityDisplayName(const cvnCCity& city)
{
    return city.GetSettlementFlag() != 0 ? city.GetSettlementName() : city.GetCityName();
}

// ---- Result lists ----

void CCityResultList::GetItem(int index, AddressSearchItem& out)
{
    out = AddressSearchItem();
    const auto* city = dynamic_cast<const cvnCCity*>(m_output.GetAt(index));
    if (city == nullptr) {
        return;
    }
    const cvnPlacePoint p = city->GetPosition();
    const cvnMicroDegPoint at{DegreesToMicrodegrees(p.x), DegreesToMicrodegrees(p.y)};
    if (at.x == 0 && at.y == 0) {
        out.distance = -1.0;
    } else {
        const cvnMicroDegPoint reference{m_refLongitude, m_refLatitude};
        out.distance = cvnGeoInverseMicroDeg(reference, at, nullptr, nullptr, 0);
    }
    out.name = CityDisplayName(*city);
    out.address = city->GetStateName();
    if (city->GetZipCode()[0] != 0) {
        out.address += u", ";
        out.address += city->GetZipCode();
    }
}

void CCityResultList::Clear()
{
    CAddressResultList::Clear();
    m_sortType = IAddressSearchSortTypes::NoSort;
}

bool CCityResultList::NameLess(const IAddressCollation* collation, const cvnBCPlace* a, const cvnBCPlace* b)
{
    const auto* ca = dynamic_cast<const cvnCCity*>(a);
    const auto* cb = dynamic_cast<const cvnCCity*>(b);
    if (ca == nullptr || cb == nullptr) {
        return false;
    }
    const int byName = CompareEncoded(collation, CityDisplayName(*ca), CityDisplayName(*cb));
    if (byName != 0) {
        return byName < 0;
    }
    return CompareEncoded(collation, ca->GetStateName(), cb->GetStateName()) < 0;
}

void CCityResultList::Sort(AddressSortType type)
{
    if (type == IAddressSearchSortTypes::SortByDistance) {
        SortPlaceOutput(m_output, PlaceDistanceLess);
    } else {
        const IAddressCollation* collation = g_collation;
        SortPlaceOutput(m_output,
                        [collation](const cvnBCPlace* a, const cvnBCPlace* b) { return NameLess(collation, a, b); });
    }
    m_sortType = type;
}

void CStreetResultList::GetItem(int index, AddressSearchItem& out)
{
    out = AddressSearchItem();
    out.distance = 0.0;
    const cvnBCPlace* place = m_output.GetAt(index);
    if (const auto* road = dynamic_cast<const cvnCRoadCFS*>(place)) {
        out.name = road->GetName();
    } else if (const auto* street = dynamic_cast<const cvnPlaceKind4*>(place)) {
        out.name = street->GetName();
    }
}

// ---- Base field ----

bool CAddressSearchField::AddChar(char16_t c)
{
    m_typed.push_back(c);
    return true;
}

void CAddressSearchField::RemoveLast()
{
    if (!m_typed.empty()) {
        m_typed.pop_back();
    }
}

void CAddressSearchField::GetResults(AddressResultPosition& begin, AddressResultPosition& end)
{
    begin = AddressResultPosition();
    end = AddressResultPosition();
}

bool CAddressSearchField::ApplySort(AddressResultPosition&, AddressResultPosition&)
{
    return false;
}

bool CAddressSearchField::GetHint(std::u16string& out)
{
    out.clear();
    return false;
}

// ---- City field ----

CCitySearchField::CCitySearchField(std::shared_ptr<IAddressSearchEngine> engine, int mode)
    : m_engine(std::move(engine)), m_mode(mode)
{
    FillNextLetters();
}

CSmartCitySearch* CCitySearchField::Search() const
{
    return m_engine != nullptr ? m_engine->GetCitySearch(m_mode != 0) : nullptr;
}

void CCitySearchField::FillNextLetters()
{
    m_nextLetters.clear();
    CSmartCitySearch* search = Search();
    if (search == nullptr) {
        return;
    }
    uint8_t tooMany = 0;
    search->GetLetterSet(&m_nextLetters, &tooMany);
    m_nextLetterResult = tooMany;
}

void CCitySearchField::FindNearestCity()
{
    CSmartCitySearch* search = Search();
    cvnCCity found;
    if (search != nullptr && search->ResolveCity(&found)) {
        m_city = found;
    } else {
        m_city = cvnCCity();
    }
}

bool CCitySearchField::AddChar(char16_t c)
{
    CAddressSearchField::AddChar(c);
    if (CSmartCitySearch* search = Search()) {
        search->AppendChar(c);
    }
    FillNextLetters();
    if (m_mode == 0) {
        FindNearestCity();
    }
    return true;
}

void CCitySearchField::RemoveLast()
{
    CAddressSearchField::RemoveLast();
    if (CSmartCitySearch* search = Search()) {
        search->Backspace();
    }
    FillNextLetters();
    if (m_mode == 0) {
        FindNearestCity();
    }
}

bool CCitySearchField::GetCompletion(std::u16string& out)
{
    out.clear();
    if (m_city.IsEmpty()) {
        return false;
    }
    if (m_mode != 0) {
        return true;
    }
    out = CityDisplayName(m_city);
    return true;
}

int CCitySearchField::GetType()
{
    return m_engine != nullptr && m_engine->HasCityNextLetters(m_mode != 0) ? 3 : 2;
}

void CCitySearchField::GetResults(AddressResultPosition& begin, AddressResultPosition& end)
{
    double longitude = 0.0;
    double latitude = 0.0;
    if (m_engine != nullptr) {
        m_engine->GetPosition(&longitude, &latitude);
    }
    m_results.SetReference(DegreesToMicrodegrees(longitude), DegreesToMicrodegrees(latitude));
    m_results.Clear();
    CSmartCitySearch* search = Search();
    while (search != nullptr) {
        m_results.Output().DeleteAll();
        search->SearchCities(&m_results.Output());
        if (!m_results.Output().IsEmpty() || m_typed.empty()) {
            break;
        }
        RemoveLast();
    }
    begin = {&m_results, 0};
    end = {&m_results, m_results.GetCount()};
}

bool CCitySearchField::ApplySort(AddressResultPosition& begin, AddressResultPosition& end)
{
    if (m_results.GetSortType() == m_requestedSort) {
        return false;
    }
    std::unique_ptr<IAddressCollation> collation;
    if (m_requestedSort == IAddressSearchSortTypes::SortByName) {
        if (m_engine != nullptr) {
            collation = m_engine->MakeCollation();
        }
        g_collation = collation.get();
    } else {
        SetPlaceDistanceReference(m_results.RefLongitude(), m_results.RefLatitude());
    }
    m_results.Sort(m_requestedSort);
    g_collation = nullptr;
    collation.reset();
    begin = {&m_results, 0};
    end = {&m_results, m_results.GetCount()};
    return true;
}

bool CCitySearchField::SelectItem(int index)
{
    if (index == -1) {
        m_results.Output().DeleteAll();
        return false;
    }
    const auto* city = dynamic_cast<const cvnCCity*>(m_results.Output().GetAt(index));
    if (city == nullptr) {
        return false;
    }
    m_city = *city;
    m_results.Output().DeleteAll();
    return true;
}

void CCitySearchField::ToggleSort()
{
    m_requestedSort = m_requestedSort == IAddressSearchSortTypes::SortByName ? IAddressSearchSortTypes::SortByDistance
                                                                             : IAddressSearchSortTypes::SortByName;
}

// ---- Street field ----

CStreetSearchField::CStreetSearchField(std::shared_ptr<IAddressSearchEngine> engine) : m_engine(std::move(engine)) {}

void CStreetSearchField::FillNextLetters()
{
    m_nextLetters.clear();
    CStreetSearch* search = m_engine != nullptr ? m_engine->GetStreetSearch() : nullptr;
    if (search == nullptr) {
        return;
    }
    uint8_t tooMany = 0;
    search->GetLetterSet(&m_nextLetters, &tooMany);
    m_nextLetterResult = tooMany;
}

bool CStreetSearchField::FindFirstStreet()
{
    CStreetSearch* search = m_engine != nullptr ? m_engine->GetStreetSearch() : nullptr;
    cvnCRoadCFS road;
    cvnStreetTextParts parts;
    if (search == nullptr || !search->ResolveStreet(&road, &parts)) {
        m_street.Reset();
        return false;
    }
    CopyStreet(road, m_street);
    for (int i = 0; i < 4; ++i) {
        std::memcpy(m_text[i], parts.part[i], kAddressPartBytes);
        m_text[i][kAddressPartBytes - 1] = '\0';
    }
    const QString typed = QString::fromStdU16String(m_typed);
    const QString name = QString::fromUtf16(m_street.GetName());
    return name.left(typed.size()).compare(typed, Qt::CaseInsensitive) == 0 && name.size() >= typed.size();
}

bool CStreetSearchField::AddChar(char16_t c)
{
    CAddressSearchField::AddChar(c);
    if (CStreetSearch* search = m_engine != nullptr ? m_engine->GetStreetSearch() : nullptr) {
        search->AppendChar(c);
    }
    FillNextLetters();
    return FindFirstStreet();
}

void CStreetSearchField::RemoveLast()
{
    CAddressSearchField::RemoveLast();
    if (CStreetSearch* search = m_engine != nullptr ? m_engine->GetStreetSearch() : nullptr) {
        search->Backspace();
    }
    FillNextLetters();
    FindFirstStreet();
}

bool CStreetSearchField::GetCompletion(std::u16string& out)
{
    out.clear();
    if (m_street.IsEmpty()) {
        return false;
    }
    out = m_street.GetName();
    return true;
}

int CStreetSearchField::GetType()
{
    return m_engine != nullptr && m_engine->HasStreetNextLetters() ? 3 : 2;
}

void CStreetSearchField::GetResults(AddressResultPosition& begin, AddressResultPosition& end)
{
    m_results.Clear();
    CStreetSearch* search = m_engine != nullptr ? m_engine->GetStreetSearch() : nullptr;
    while (search != nullptr) {
        m_results.Output().DeleteAll();
        search->SearchStreets(&m_results.Output());
        if (!m_results.Output().IsEmpty() || m_typed.empty()) {
            break;
        }
        RemoveLast();
        // The search may have been replaced while the text shrank.
        search = m_engine->GetStreetSearch();
    }
    begin = {&m_results, 0};
    end = {&m_results, m_results.GetCount()};
}

bool CStreetSearchField::SelectItem(int index)
{
    if (index == -1) {
        m_results.Clear();
        return false;
    }
    const cvnBCPlace* place = m_results.Output().GetAt(index);
    if (const auto* road = dynamic_cast<const cvnCRoadCFS*>(place)) {
        CopyStreet(*road, m_street);
    } else if (const auto* street = dynamic_cast<const cvnPlaceKind4*>(place)) {
        m_street.Reset();
        m_street.Assign(*street);
        m_street.SetName(street->GetName());
        m_street.SetReference(street->GetReference());
        m_street.SetRecordId(street->GetRecordId());
        m_street.SetRecordIdSecond(street->GetRecordIdSecond());
    } else {
        return false;
    }
    m_results.Clear();
    return true;
}

void CStreetSearchField::Open(const cvnCCity& city, bool clearStreet, bool option)
{
    if (m_engine == nullptr) {
        return;
    }
    m_engine->CreateStreetSearch(city, option);
    FillNextLetters();
    if (clearStreet) {
        m_street.Reset();
    }
    m_typed.clear();
}

void CStreetSearchField::Close()
{
    if (m_engine != nullptr) {
        m_engine->DestroyStreetSearch();
    }
}

const char* CStreetSearchField::GetTextPart(int index) const
{
    return index >= 0 && index < 4 ? m_text[index] : "";
}

// ---- Number field ----

CStreetNumberSearchField::CStreetNumberSearchField(std::shared_ptr<IAddressSearchEngine> engine)
    : m_engine(std::move(engine))
{
}

void CStreetNumberSearchField::FillNextLetters()
{
    m_nextLetters.clear();
    if (CStreetNumberSearch* search = m_engine != nullptr ? m_engine->GetStreetNumberSearch() : nullptr) {
        search->GetAllowedChars(&m_nextLetters);
    }
}

bool CStreetNumberSearchField::AddChar(char16_t c)
{
    CAddressSearchField::AddChar(c);
    if (CStreetNumberSearch* search = m_engine != nullptr ? m_engine->GetStreetNumberSearch() : nullptr) {
        search->AppendChar(c);
    }
    FillNextLetters();
    return true;
}

void CStreetNumberSearchField::RemoveLast()
{
    CAddressSearchField::RemoveLast();
    if (CStreetNumberSearch* search = m_engine != nullptr ? m_engine->GetStreetNumberSearch() : nullptr) {
        search->Backspace();
    }
    FillNextLetters();
}

int CStreetNumberSearchField::GetType()
{
    return m_engine != nullptr && m_engine->HasStreetNextLetters() ? 5 : 4;
}

bool CStreetNumberSearchField::Resolve()
{
    CStreetNumberSearch* search = m_engine != nullptr ? m_engine->GetStreetNumberSearch() : nullptr;
    if (search == nullptr) {
        return false;
    }
    PlaceOutput found;
    uint8_t word = 0;
    bool resolved = search->CheckHouseNumber(&found, &word);
    m_resolveWord = word;
    const auto* house = dynamic_cast<const cvnPlaceKind8*>(found.GetAt(0));
    if (resolved && house != nullptr) {
        m_house.CopyFrom(*house);
    }
    resolved = resolved && house != nullptr;
    found.DeleteAll();
    return resolved;
}

bool CStreetNumberSearchField::GetHint(std::u16string& out)
{
    out = u"<Enter number>";
    return true;
}

void CStreetNumberSearchField::Open(const cvnPlaceKind4& street)
{
    if (m_engine == nullptr) {
        return;
    }
    m_engine->CreateStreetNumberSearch(street);
    m_typed.clear();
    FillNextLetters();
    m_house.Reset();
}

void CStreetNumberSearchField::Close()
{
    if (m_engine != nullptr) {
        m_engine->DestroyStreetNumberSearch();
    }
}
