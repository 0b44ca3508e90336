// The keyboard address search's engine: the countries whose map sets carry address data, the
// one country open for the destination search with its incremental city, postal-code, street
// and house-number searches, and the text match under the map language's sort table.
//
// Everything it asks of the running maps (map sets, descriptors, the map-matching result, the
// road near a point, the collation of a map set) goes through IAddressMapAccess, so that the
// engine's own rules can be driven against fixed map sets.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAddressSelection;
class CMapEntry;
class CMapHandle;
class CMapInfoEntry;
class CSmartCitySearch;
class CStreetNumberSearch;
class CStreetSearch;
class bvCDbStringComparator;
class cvnBCPlace;
class cvnCCity;
class cvnCDestinationSelection;
class cvnCRoadCFS;
class cvnPlaceKind4;

// An address part as the address searcher writes it: 100 bytes and the terminator.
constexpr size_t kAddressPartBytes = 101;
// The most UTF-16 units an address part decodes to.
constexpr size_t kAddressPartUnits = 512;

// The database kind that carries addresses.
constexpr int32_t kAddressDatabaseKind = 5;

// Bits of a map set descriptor's flag word.
constexpr uint32_t kAddressListedFlag = 0x100;
constexpr uint32_t kAddressTextNameFlag = 0x20000;
constexpr uint32_t kAddressCityLettersFlag = 0x40000;
constexpr uint32_t kAddressStreetLettersFlag = 0x1000;

struct AddressCountry {
    CMapInfoEntry* database = nullptr;
    std::string name;
    uint8_t listed = 0;
    uint8_t textName = 0;
    uint8_t cityLetters = 0;
    uint8_t streetLetters = 0;

    // The record's name with the text-name flag, else the database's own name ("" when none).
    std::string CountryName() const;
};

// A collation of one map set, alive while a name sort runs.
class IAddressCollation {
public:
    virtual ~IAddressCollation() = default;
    // The comparator for a text; null when none.
    virtual const bvCDbStringComparator* ComparatorFor(const char16_t* text) const = 0;
};

// The engine's view of the running maps and the data bus.
class IAddressMapAccess {
public:
    virtual ~IAddressMapAccess() = default;

    // The calling thread's database handle; null when the database manager has not started.
    virtual CMapHandle* ObtainDbHandle() = 0;
    // The map sets of the map-database engine, in its order.
    virtual int MapSetCount() = 0;
    virtual CMapEntry* MapSetAt(int index) = 0;
    // The descriptor of the map set of that name: false when there is none.
    virtual bool LookupDescriptor(const char* mapSetName, std::string* descriptorName, uint32_t* flags) = 0;
    // The map set holding the database of that name; null when none.
    virtual CMapEntry* FindMapSetOfDatabase(const char* databaseName) = 0;
    // The matched road segment and position (1e-6 degrees) of the map-matching result; false
    // when the result cannot be read.
    virtual bool ReadMatchResult(CRoadSegment* segment, int32_t* longitude, int32_t* latitude) = 0;
    // The first road segment within radius metres of (x, y) degrees; false when none.
    virtual bool FindSegmentNear(CMapHandle* handle, double x, double y, double radius, uint32_t flags,
                                 CRoadSegment* segment) = 0;
    // The database whose map holds the segment's level layer; null when unknown.
    virtual CMapInfoEntry* DatabaseOfSegment(CMapHandle* handle, const CRoadSegment& segment) = 0;
    // The current position as the data bus gives it (longitude, latitude degrees).
    virtual void CurrentPosition(double* longitude, double* latitude) = 0;
    // A destination selection bound to the country's database; the caller owns it.
    virtual cvnCDestinationSelection* MakeSelection(CMapHandle* handle, CMapEntry* mapSet, CMapInfoEntry* database,
                                                    uint8_t textName, int32_t selectionValue);
    // The search context of the destination search over the selection; the caller owns it.
    virtual CAddressSelection* MakeSearchContext(cvnCDestinationSelection* selection);
    // The collation of the selection's map set for a name sort; null when it has none.
    virtual std::unique_ptr<IAddressCollation> MakeCollation(cvnCDestinationSelection* selection) = 0;
    // The four address name parts of a place as the address searcher gives them (each block of
    // kAddressPartBytes, not trusted to be terminated) and the comparator that decodes them;
    // false when the parts cannot be read.
    virtual bool ReadAddressParts(cvnCDestinationSelection* selection, cvnBCPlace* place,
                                  char parts[4][101], const bvCDbStringComparator** comparator);
};

// The running maps: the database manager, the map sets and the data bus.
std::unique_ptr<IAddressMapAccess> MakeRunningMapAccess();

class IAddressSearchEngine {
public:
    virtual ~IAddressSearchEngine() = default;

    virtual CSmartCitySearch* GetCitySearch(bool zip) = 0;
    virtual CStreetSearch* GetStreetSearch() = 0;
    virtual CStreetNumberSearch* GetStreetNumberSearch() = 0;
    virtual void* GetBuffer() = 0;
    virtual bool HasStreetNextLetters() = 0;
    virtual bool HasCityNextLetters(bool zip) = 0;
    virtual bool IsAvailable() = 0;
    virtual void GetPosition(double* longitude, double* latitude) = 0;
    virtual void RecreateCitySearches() = 0;
    virtual void DestroyCitySearches() = 0;
    virtual void CreateStreetSearch(const cvnCCity& city, bool option) = 0;
    virtual void DestroyStreetSearch() = 0;
    virtual void CreateStreetNumberSearch(const cvnPlaceKind4& street) = 0;
    virtual void DestroyStreetNumberSearch() = 0;
    virtual IAddressSearchEngine* GetEngine() = 0;
    virtual void FreeBuffer() = 0;
    virtual void* GetExtension() = 0;
    virtual int FindText(const char16_t* text, const char16_t* typed, int start) = 0;
    virtual cvnCDestinationSelection* GetDestinationSelection() = 0;
    virtual void GetAddressParts(cvnBCPlace* place, std::u16string& out1, std::u16string& out2,
                                 std::u16string& out3, std::u16string& out4) = 0;
    virtual bool OpenCountry(int index) = 0;
    virtual CSmartCitySearch* GetZipCitySearch() = 0;
    virtual void UpdatePosition() = 0;
    virtual cvnCDestinationSelection* OpenCountryList(int index) = 0;

    // The countries and the current one, for the state manager.
    virtual const std::vector<AddressCountry>& GetCountries() const = 0;
    virtual int GetCurrentCountry() const = 0;
    // The collation of the open country's map set, for a name sort; null when none.
    virtual std::unique_ptr<IAddressCollation> MakeCollation() = 0;
};

class CAddressSearchEngine : public IAddressSearchEngine {
public:
    static constexpr int kResultLimit = 100;
    static constexpr double kRoadRadius = 1000.0;
    static constexpr uint32_t kRoadFlags = 0xFFFF;

    // Over the running maps.
    explicit CAddressSearchEngine(int selectionValue);
    CAddressSearchEngine(int selectionValue, std::unique_ptr<IAddressMapAccess> access);
    ~CAddressSearchEngine() override;
    CAddressSearchEngine(const CAddressSearchEngine&) = delete;
    CAddressSearchEngine& operator=(const CAddressSearchEngine&) = delete;

    CSmartCitySearch* GetCitySearch(bool zip) override;
    CStreetSearch* GetStreetSearch() override { return m_streetSearch.get(); }
    CStreetNumberSearch* GetStreetNumberSearch() override { return m_numberSearch.get(); }
    void* GetBuffer() override { return m_buffer; }
    bool HasStreetNextLetters() override;
    bool HasCityNextLetters(bool zip) override;
    bool IsAvailable() override { return true; }
    void GetPosition(double* longitude, double* latitude) override;
    void RecreateCitySearches() override;
    void DestroyCitySearches() override;
    void CreateStreetSearch(const cvnCCity& city, bool option) override;
    void DestroyStreetSearch() override;
    void CreateStreetNumberSearch(const cvnPlaceKind4& street) override;
    void DestroyStreetNumberSearch() override;
    IAddressSearchEngine* GetEngine() override { return this; }
    void FreeBuffer() override;
    void* GetExtension() override { return nullptr; }
    int FindText(const char16_t* text, const char16_t* typed, int start) override;
    cvnCDestinationSelection* GetDestinationSelection() override { return m_selection.get(); }
    void GetAddressParts(cvnBCPlace* place, std::u16string& out1, std::u16string& out2, std::u16string& out3,
                         std::u16string& out4) override;
    // After a failure the former country, its selection and its searches stay.
    bool OpenCountry(int index) override;
    CSmartCitySearch* GetZipCitySearch() override { return m_zipCitySearch.get(); }
    void UpdatePosition() override;
    cvnCDestinationSelection* OpenCountryList(int index) override;

    const std::vector<AddressCountry>& GetCountries() const override { return m_countries; }
    int GetCurrentCountry() const override { return m_currentCountry; }
    std::unique_ptr<IAddressCollation> MakeCollation() override;

    CAddressSelection* GetSearchContext() const { return m_searchContext.get(); }

private:
    void RebuildCountries();
    int CountryUnderPosition(CMapHandle* handle);
    const AddressCountry* Current() const;

    std::unique_ptr<IAddressMapAccess> m_access;
    std::unique_ptr<cvnCDestinationSelection> m_selection;
    std::unique_ptr<CAddressSelection> m_searchContext;
    std::vector<cvnCCity> m_citySearchList;
    std::unique_ptr<CSmartCitySearch> m_citySearch;
    std::unique_ptr<CStreetSearch> m_streetSearch;
    std::unique_ptr<CStreetNumberSearch> m_numberSearch;
    std::unique_ptr<CSmartCitySearch> m_zipCitySearch;
    void* m_buffer = nullptr;
    double m_longitude = 0.0;
    double m_latitude = 0.0;
    std::vector<AddressCountry> m_countries;
    int m_currentCountry = -1;
    int m_selectionValue;
};
