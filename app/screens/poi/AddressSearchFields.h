// The fields of the keyboard address search (city or postal code, street, house number): each
// keeps the engine's incremental search in step with what the user typed and turns its answers
// into a completion, the letters that may come next and a list of results.
#pragma once

#include "AddressSearchEngine.h"
#include "cvnAddressPlaces.h"
#include "cvnCGenericOutput.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

// The sort orders of the result lists. The state manager's interface derives from this, so
// its users spell them IAddressSearch::SortType, IAddressSearch::SortByName...
struct IAddressSearchSortTypes {
    enum SortType { NoSort = 0, SortByName = 1, SortByDistance = 2 };
};
using AddressSortType = IAddressSearchSortTypes::SortType;

struct AddressSearchItem {
    std::u16string name;
    std::u16string address;
    // Metres; -1.0 without a position, 0 for a street.
    double distance = -1.0;
};

class CAddressResultList;

// One position in a result list; a range is [begin, end) of one list.
struct AddressResultPosition {
    CAddressResultList* list = nullptr;
    int index = 0;
};

// ---- The distance order of places, with its process-wide reference point ----

// The reference point (1e-6 degrees) the distance order measures from.
void SetPlaceDistanceReference(int32_t longitude, int32_t latitude);
// Metres from the reference point to the place; -1 for a place without a position (both
// coordinates 0, or a kind that carries none) or while the reference point is (0, 0).
float PlaceDistanceFromReference(const cvnBCPlace& place);
// a before b when a's distance is the smaller: places without a position come first.
bool PlaceDistanceLess(const cvnBCPlace* a, const cvnBCPlace* b);

// Reorders the places of an output; the output keeps owning them.
template <class Less>
void SortPlaceOutput(PlaceOutput& output, Less less);

// A city's display name: its second name when its name flag is set, else its first name.
const char16_t* CityDisplayName(const cvnCCity& city);

class CAddressResultList {
public:
    virtual ~CAddressResultList() = default;
    virtual void GetItem(int index, AddressSearchItem& out) = 0;
    virtual int GetCount() { return m_output.GetCount(); }
    virtual void Clear() { m_output.DeleteAll(); }

    PlaceOutput& Output() { return m_output; }
    void SetReference(int32_t longitude, int32_t latitude)
    {
        m_refLongitude = longitude;
        m_refLatitude = latitude;
    }
    int32_t RefLongitude() const { return m_refLongitude; }
    int32_t RefLatitude() const { return m_refLatitude; }

protected:
    PlaceOutput m_output;
    int32_t m_refLongitude = 0;
    int32_t m_refLatitude = 0;
};

class CCityResultList : public CAddressResultList {
public:
    void GetItem(int index, AddressSearchItem& out) override;
    void Clear() override;
    AddressSortType GetSortType() const { return m_sortType; }
    // Name order under the process-wide collation (see ApplySort), or distance order.
    void Sort(AddressSortType type);

    // The name order of two cities under a collation; false for equal names.
    static bool NameLess(const IAddressCollation* collation, const cvnBCPlace* a, const cvnBCPlace* b);

private:
    AddressSortType m_sortType = IAddressSearchSortTypes::NoSort;
};

class CStreetResultList : public CAddressResultList {
public:
    void GetItem(int index, AddressSearchItem& out) override;
};

class CAddressSearchField {
public:
    virtual ~CAddressSearchField() = default;

    // The outcome tells whether the completion still begins with the typed text.
    virtual bool AddChar(char16_t c);
    virtual void RemoveLast();
    virtual bool GetCompletion(std::u16string& out) = 0;
    virtual bool HasMatch() = 0;
    virtual int GetType() { return 3; }
    QString GetLabel() const { return m_label; }
    QString GetPrompt() const { return m_prompt; }
    void SetLabel(const QString& label) { m_label = label; }
    void SetPrompt(const QString& prompt) { m_prompt = prompt; }
    std::u16string GetText() const { return m_typed; }
    virtual bool Resolve() { return true; }
    virtual void GetResults(AddressResultPosition& begin, AddressResultPosition& end);
    virtual AddressSortType GetSortType() { return IAddressSearchSortTypes::NoSort; }
    virtual bool ApplySort(AddressResultPosition& begin, AddressResultPosition& end);
    virtual bool SelectItem(int) { return false; }
    virtual void ClearResults() {}
    virtual bool IsNumeric() { return false; }
    int GetNextLetterResult() const { return m_nextLetterResult; }
    virtual bool GetHint(std::u16string& out);

    const std::u16string& GetNextLetters() const { return m_nextLetters; }

protected:
    std::u16string m_nextLetters;
    QString m_label;
    QString m_prompt;
    std::u16string m_typed;
    int m_nextLetterResult = 0;
};

class CCitySearchField : public CAddressSearchField {
public:
    // mode 0 city names, any other value postal codes.
    CCitySearchField(std::shared_ptr<IAddressSearchEngine> engine, int mode);

    bool AddChar(char16_t c) override;
    void RemoveLast() override;
    bool GetCompletion(std::u16string& out) override;
    bool HasMatch() override { return !m_city.IsEmpty(); }
    int GetType() override;
    void GetResults(AddressResultPosition& begin, AddressResultPosition& end) override;
    AddressSortType GetSortType() override { return m_results.GetSortType(); }
    bool ApplySort(AddressResultPosition& begin, AddressResultPosition& end) override;
    bool SelectItem(int index) override;
    void ClearResults() override { m_results.Clear(); }

    AddressSortType GetRequestedSort() const { return m_requestedSort; }
    void SetRequestedSort(AddressSortType sort) { m_requestedSort = sort; }
    // Between name order and distance order.
    void ToggleSort();
    const cvnCCity& GetCity() const { return m_city; }
    CCityResultList& Results() { return m_results; }

private:
    CSmartCitySearch* Search() const;
    void FillNextLetters();
    void FindNearestCity();

    AddressSortType m_requestedSort = IAddressSearchSortTypes::SortByName;
    std::shared_ptr<IAddressSearchEngine> m_engine;
    cvnCCity m_city;
    CCityResultList m_results;
    int m_mode;
};

class CStreetSearchField : public CAddressSearchField {
public:
    explicit CStreetSearchField(std::shared_ptr<IAddressSearchEngine> engine);

    bool AddChar(char16_t c) override;
    void RemoveLast() override;
    bool GetCompletion(std::u16string& out) override;
    bool HasMatch() override { return !m_street.IsEmpty(); }
    int GetType() override;
    void GetResults(AddressResultPosition& begin, AddressResultPosition& end) override;
    bool SelectItem(int index) override;
    void ClearResults() override { m_results.Clear(); }

    void Open(const cvnCCity& city, bool clearStreet, bool option);
    void Close();
    const cvnPlaceKind4& GetStreet() const { return m_street; }
    // The street name's four parts as the first-street lookup split them.
    const char* GetTextPart(int index) const;

private:
    void FillNextLetters();
    bool FindFirstStreet();

    std::shared_ptr<IAddressSearchEngine> m_engine;
    CStreetResultList m_results;
    cvnPlaceKind4 m_street;
    char m_text[4][kAddressPartBytes] = {};
};

class CStreetNumberSearchField : public CAddressSearchField {
public:
    explicit CStreetNumberSearchField(std::shared_ptr<IAddressSearchEngine> engine);

    bool AddChar(char16_t c) override;
    void RemoveLast() override;
    bool GetCompletion(std::u16string&) override { return false; }
    bool HasMatch() override { return !m_house.IsEmpty(); }
    int GetType() override;
    bool Resolve() override;
    bool IsNumeric() override { return true; }
    bool GetHint(std::u16string& out) override;

    void Open(const cvnPlaceKind4& street);
    void Close();
    const cvnPlaceKind8& GetHouse() const { return m_house; }
    int GetResolveWord() const { return m_resolveWord; }

private:
    void FillNextLetters();

    std::shared_ptr<IAddressSearchEngine> m_engine;
    PlaceOutput m_houses;
    cvnPlaceKind8 m_house;
    int m_resolveWord = 0;
};

template <class Less>
void SortPlaceOutput(PlaceOutput& output, Less less)
{
    std::vector<cvnBCPlace*> places;
    places.reserve(static_cast<size_t>(output.GetCount()));
    for (int i = 0; i < output.GetCount(); ++i) {
        places.push_back(output.GetAt(i));
    }
    std::stable_sort(places.begin(), places.end(), less);
    // The vector keeps its room, so every place is taken back.
    output.Clear();
    for (cvnBCPlace* place : places) {
        output.Add(place);
    }
}
