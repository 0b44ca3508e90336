#include "CStreetSearch.h"

#include "CAddressSelection.h"
#include "bvCDbStringComparator.h"

#include <cstring>

CStreetSearch::CStreetSearch(CAddressSelection* selection, const cvnCCity& city, bool altCityNames, int32_t count)
    : m_selection(selection), m_count(count), m_altCityNames(altCityNames)
{
    m_city = city;
}

bool CStreetSearch::SearchStreets(cvnCDestinationOutput* output)
{
    return m_selection != nullptr &&
           m_selection->RequestRoads(&m_city, m_altCityNames, m_count, m_typed, kFetchNew, nullptr, output);
}

bool CStreetSearch::EncodeStreetName(const bvCDbStringComparator* comparator, const char16_t* name, size_t length,
                                     char* buffer)
{
    std::memset(buffer, 0, kStreetBytes);
    if (comparator == nullptr || name == nullptr || length >= kStreetBytes) {
        return false;
    }
    // The searcher splits the bytes in the map's code page (1252 or UTF-8), so the name must
    // cross in that code page, whatever the process locale is.
    comparator->EncodeText(name, length, buffer, kStreetBytes);
    buffer[kStreetBytes - 1] = '\0';
    return buffer[0] != '\0';
}

bool CStreetSearch::ResolveStreet(cvnCRoadCFS* roadOut, cvnStreetTextParts* partsOut)
{
    if (m_selection == nullptr) {
        return false;
    }
    cvnCDestinationOutput output(false, true);
    if (!m_selection->RequestRoads(&m_city, m_altCityNames, m_count, m_typed, kFetchNew, nullptr, &output) ||
        output.IsEmpty()) {
        return false;
    }
    const auto* road = dynamic_cast<const cvnCRoadCFS*>(output.GetAt(0));
    if (road == nullptr) {
        return false;
    }
    if (roadOut != nullptr) {
        *roadOut = *road;
    }
    const char16_t* name = road->GetName();
    const size_t length = std::char_traits<char16_t>::length(name);
    if (length == 0) {
        return false;
    }
    char buffer[kStreetBytes];
    const bool converted = EncodeStreetName(m_selection->StreetComparator(), name, length, buffer);
    m_selection->SplitStreetName(buffer, partsOut);
    return converted;
}

bool CStreetSearch::GetLetterSet(std::u16string* letters, uint8_t* tooMany)
{
    if (letters != nullptr) {
        letters->clear();
    }
    if (m_selection == nullptr) {
        return false;
    }
    cvnCDestinationOutput output(false, true);
    const bool answer = m_selection->RequestRoadLetters(&m_city, m_altCityNames, m_typed,
                                                        m_typed.empty() ? kFetchNew : kFetchNext, tooMany, &output);
    if (letters != nullptr) {
        letters->clear();
    }
    return answer && ReadLetterEntry(output, letters);
}
