#include "CSmartCitySearch.h"

#include "CAddressSelection.h"
#include "MapPoint.h"
#include "PlaceSearchDistance.h"
#include "cvnCharCase.h"
#include "cvnNameListPlaces.h"

#include <limits>

namespace {

size_t TextLength(const char16_t* text)
{
    return std::char_traits<char16_t>::length(text);
}

bool SameLower(const char16_t* a, const char16_t* b)
{
    for (;; ++a, ++b) {
        if (cvnCharToLower(*a) != cvnCharToLower(*b)) {
            return false;
        }
        if (*a == 0) {
            return true;
        }
    }
}

const char16_t* NameBlock(const cvnCCity& city)
{
    return city.GetSettlementFlag() != 0 ? city.GetSettlementName() : city.GetCityName();
}

uint32_t Hundredths(double km)
{
    if (!(km > 0.0)) {
        return 0;
    }
    const double h = km * 100.0;
    return h >= 4294967295.0 ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(h);
}

}  // namespace

bool ReadLetterEntry(const cvnCDestinationOutput& output, std::u16string* letters)
{
    if (output.IsEmpty()) {
        return false;
    }
    const auto* entry = dynamic_cast<const cvnPlaceLabel*>(output.GetAt(0));
    if (letters != nullptr && entry != nullptr) {
        *letters = entry->GetText();
    }
    return true;
}

CSmartCitySearch::CSmartCitySearch(CAddressSelection* selection, double refLongitude, double refLatitude,
                                   const cvnCCity* candidatesBegin, const cvnCCity* candidatesEnd, bool postalCode,
                                   int32_t countLimit)
    : m_refLongitude(refLongitude),
      m_refLatitude(refLatitude),
      m_selection(selection),
      m_countLimit(countLimit),
      m_postalCode(postalCode ? 1 : 0)
{
    for (const cvnCCity* c = candidatesBegin; c != nullptr && c != candidatesEnd; ++c) {
        m_candidates.push_back(*c);
    }
}

void CSmartCitySearch::Clear()
{
    CAddressSearchIterator::Clear();
    m_steps.clear();
}

void CSmartCitySearch::AppendChar(char16_t unit)
{
    CAddressSearchIterator::AppendChar(unit);
    m_steps.emplace_back();
}

void CSmartCitySearch::Backspace()
{
    CAddressSearchIterator::Backspace();
    if (!m_steps.empty()) {
        m_steps.pop_back();
    }
}

const char16_t* CSmartCitySearch::DisplayedName(const cvnCCity& city) const
{
    return m_postalCode != 0 ? city.GetZipCode() : NameBlock(city);
}

bool CSmartCitySearch::SearchCities(cvnCDestinationOutput* output)
{
    if (m_selection == nullptr) {
        return false;
    }
    int32_t countLimit = m_countLimit;
    const size_t typed = m_typed.size();
    bool useIndex = typed > 2;
    if (!m_steps.empty() && m_steps.back().HoldsCity()) {
        const CitySearchStep& last = m_steps.back();
        const size_t nameLength = TextLength(DisplayedName(last.city));
        if (typed < 4) {
            useIndex = useIndex || last.fromCandidates != 0;
        } else {
            useIndex = typed >= nameLength || last.fromCandidates != 0 || useIndex;
            if (typed >= nameLength) {
                countLimit = kFullNameCountLimit;
            }
        }
    }
    int32_t count = 0;
    bool found = m_selection->RequestCities(useIndex, countLimit, m_typed, m_postalCode != 0,
                                            m_searchPaging != 0 ? kFetchNext : kFetchNew, true, &count, output);
    if (!found && count == 0 && !useIndex) {
        found = m_selection->RequestCities(true, countLimit, m_typed, m_postalCode != 0, kFetchNew, true, &count,
                                           output);
    }
    return found;
}

bool CSmartCitySearch::GetLetterSet(std::u16string* letters, uint8_t* tooMany)
{
    if (letters != nullptr) {
        letters->clear();
    }
    if (m_selection == nullptr) {
        return false;
    }
    cvnCDestinationOutput output(false, true);
    const bool typed = !m_typed.empty();
    const bool fromIndex = m_lettersFromIndex == 1;
    bool answer = m_selection->RequestCityLetters(fromIndex, m_postalCode != 0, m_typed,
                                                  typed ? kFetchNext : kFetchNew, tooMany, &output);
    if (!answer || (output.IsEmpty() && typed)) {
        answer = m_selection->RequestCityLetters(fromIndex, m_postalCode != 0, m_typed, kFetchNew, tooMany, &output);
    }
    return answer && ReadLetterEntry(output, letters);
}

cvnCCity* CSmartCitySearch::NearestBeyond(const cvnCDestinationOutput& list, double refLongitude, double refLatitude,
                                          float minimumKm, float* distanceOut)
{
    const uint32_t threshold = Hundredths(minimumKm);
    uint32_t best = std::numeric_limits<uint32_t>::max();
    cvnCCity* nearest = nullptr;
    const MapPoint reference{refLongitude, -refLatitude};
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* city = dynamic_cast<cvnCCity*>(list.GetAt(i));
        if (city == nullptr) {
            continue;
        }
        const cvnPlacePoint p = city->GetPosition();
        if (p.x == 0.0 && p.y == 0.0) {
            continue;
        }
        const float d = PlaceDistanceKm(reference, MapPoint{p.x, -p.y});
        const uint32_t h = Hundredths(d);
        if (h < best && h > threshold) {
            best = h;
            nearest = city;
            if (distanceOut != nullptr) {
                *distanceOut = d;
            }
        }
    }
    return nearest;
}

const cvnCCity* CSmartCitySearch::FindCandidate() const
{
    if (m_typed.empty()) {
        return nullptr;
    }
    for (const cvnCCity& candidate : m_candidates) {
        const char16_t* name = NameBlock(candidate);
        bool matches = TextLength(name) >= m_typed.size();
        for (size_t i = 0; matches && i < m_typed.size(); ++i) {
            matches = cvnCharToUpper(name[i]) == cvnCharToUpper(m_typed[i]);
        }
        if (!matches) {
            continue;
        }
        bool used = false;
        for (const CitySearchStep& step : m_steps) {
            used = used || SameCity(step.city, candidate);
        }
        if (!used) {
            return &candidate;
        }
    }
    return nullptr;
}

CitySearchStep* CSmartCitySearch::FindUsedStep(const cvnCCity& city)
{
    for (CitySearchStep& step : m_steps) {
        if (SameCity(step.city, city)) {
            return &step;
        }
    }
    return nullptr;
}

bool CSmartCitySearch::SameCity(const cvnCCity& a, const cvnCCity& b)
{
    return SameLower(a.GetCityName(), b.GetCityName()) && SameLower(a.GetStateName(), b.GetStateName()) &&
           SameLower(a.GetSettlementName(), b.GetSettlementName());
}

bool CSmartCitySearch::ResolveCity(cvnCCity* cityOut)
{
    if (m_steps.empty() || cityOut == nullptr) {
        return false;
    }
    if (m_steps.back().HoldsCity()) {
        *cityOut = m_steps.back().city;
        return true;
    }
    if (m_selection == nullptr) {
        return false;
    }
    bool useIndex = m_typed.size() > 2;
    float distance = 0.0f;
    bool answer = false;
    bool fromCandidates = false;
    if (const cvnCCity* candidate = FindCandidate(); candidate != nullptr) {
        *cityOut = *candidate;
        answer = true;
        fromCandidates = true;
    } else {
        cvnCDestinationOutput list(false, true);
        int32_t count = 0;
        answer = m_selection->RequestNearbyCities(useIndex, m_postalCode != 0, m_countLimit, m_typed, m_refLongitude,
                                                  m_refLatitude, &count, &list);
        if (!answer && count < 6 && !useIndex) {
            useIndex = true;
            answer = m_selection->RequestNearbyCities(useIndex, m_postalCode != 0, m_countLimit, m_typed,
                                                      m_refLongitude, m_refLatitude, &count, &list);
        } else if (answer && count > 299 && useIndex) {
            useIndex = false;
            answer = m_selection->RequestNearbyCities(useIndex, m_postalCode != 0, m_countLimit, m_typed,
                                                      m_refLongitude, m_refLatitude, &count, &list);
        }
        if (answer) {
            answer = false;
            float minimum = 0.0f;
            for (int i = 0;;) {
                bool skip = false;
                cvnCCity* c = NearestBeyond(list, m_refLongitude, m_refLatitude, minimum, &distance);
                if (c == nullptr && i < list.GetCount()) {
                    c = dynamic_cast<cvnCCity*>(list.GetAt(i));
                }
                if (c != nullptr && !IsFetchFailure(m_selection->CompleteCity(useIndex, c))) {
                    CitySearchStep* used = FindUsedStep(*c);
                    if (used == nullptr) {
                        *cityOut = *c;
                        answer = true;
                        break;
                    }
                    skip = true;
                    if (used->fromCandidates != 0) {
                        used->distance = distance;
                    }
                    minimum = used->distance;
                }
                ++i;
                if (i >= list.GetCount()) {
                    // Every city was proposed before: the last one considered is proposed again.
                    if (c != nullptr) {
                        *cityOut = *c;
                        answer = true;
                    }
                    break;
                }
                if (!skip) {
                    break;
                }
            }
        }
    }
    if (answer) {
        CitySearchStep& last = m_steps.back();
        last.usedIndex = useIndex ? 1 : 0;
        last.fromCandidates = fromCandidates ? 1 : 0;
        last.distance = fromCandidates ? 0.0f : distance;
        last.city = *cityOut;
        if (fromCandidates) {
            m_candidateFlag = 1;
        }
    }
    return answer;
}
