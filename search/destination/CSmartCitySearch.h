// Address entry one typed character at a time. CAddressSearchIterator keeps the typed text;
// CSmartCitySearch adds one step per typed character that remembers the city proposed for that
// prefix, preferring the caller's candidate cities and otherwise the nearest matching city to a
// reference position that no shorter prefix proposed yet.
#pragma once

#include "cvnAddressPlaces.h"
#include "cvnBCRequest.h"

#include <cstdint>
#include <string>
#include <vector>

class CAddressSelection;

class CAddressSearchIterator {
public:
    virtual void Clear() { m_typed.clear(); }
    virtual void AppendChar(char16_t unit) { m_typed.push_back(unit); }
    virtual void Backspace()
    {
        if (!m_typed.empty()) {
            m_typed.pop_back();
        }
    }
    const std::u16string& GetTyped() const { return m_typed; }

protected:
    // The owner destroys the concrete class.
    ~CAddressSearchIterator() = default;

    std::u16string m_typed;
};

struct CitySearchStep {
    uint8_t usedIndex = 0;
    uint8_t fromCandidates = 0;
    float distance = 0.0f;
    cvnCCity city;

    bool HoldsCity() const { return city.GetCityName()[0] != 0 || city.GetSettlementName()[0] != 0; }
};

class CSmartCitySearch : public CAddressSearchIterator {
public:
    // The city requests of a search ask for at most this many once the typed text is as long
    // as the proposed name.
    static constexpr int32_t kFullNameCountLimit = 300;

    CSmartCitySearch(CAddressSelection* selection, double refLongitude, double refLatitude,
                     const cvnCCity* candidatesBegin, const cvnCCity* candidatesEnd, bool postalCode,
                     int32_t countLimit);
    virtual ~CSmartCitySearch() = default;

    void Clear() override;
    void AppendChar(char16_t unit) override;
    void Backspace() override;

    bool SearchCities(cvnCDestinationOutput* output);
    bool GetLetterSet(std::u16string* letters, uint8_t* tooMany);
    bool ResolveCity(cvnCCity* cityOut);

    // The nearest city of the list farther than minimumKm (to a hundredth of a kilometre), or
    // null; cities at 0,0 have no position.
    static cvnCCity* NearestBeyond(const cvnCDestinationOutput& list, double refLongitude, double refLatitude,
                                   float minimumKm, float* distanceOut);
    const cvnCCity* FindCandidate() const;
    CitySearchStep* FindUsedStep(const cvnCCity& city);
    static bool SameCity(const cvnCCity& a, const cvnCCity& b);

    const std::vector<CitySearchStep>& GetSteps() const { return m_steps; }
    int32_t GetCandidateFlag() const { return m_candidateFlag; }
    void SetSearchPaging(int32_t on) { m_searchPaging = on; }
    void SetLettersFromIndex(int32_t on) { m_lettersFromIndex = on; }

private:
    // The text a city is shown with: the postal code, or its alias or first name.
    const char16_t* DisplayedName(const cvnCCity& city) const;

    int32_t m_candidateFlag = 1;
    int32_t m_lettersFromIndex = 1;
    int32_t m_searchPaging = 0;
    std::vector<cvnCCity> m_candidates;
    std::vector<CitySearchStep> m_steps;
    double m_refLongitude;
    double m_refLatitude;
    CAddressSelection* m_selection;
    int32_t m_countLimit;
    uint32_t m_postalCode;
};

// The letters entry of a letter fetch: its text, or empty when the output holds none.
bool ReadLetterEntry(const cvnCDestinationOutput& output, std::u16string* letters);
