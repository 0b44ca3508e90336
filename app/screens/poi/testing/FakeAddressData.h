// Doubles of the address search's map data: map sets with databases and descriptors, the data
// bus's position and map-matching result, the road near a point, and a search context that
// serves fixed city and street lists to the destination search's incremental searches.
#pragma once

#include "AddressSearchEngine.h"
#include "CAddressSelection.h"
#include "CDbCollationCodePage.h"
#include "CMapList.h"
#include "bvCDbStringComparator.h"
#include "cvnAddressPlaces.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace AddressTesting {

// A map of a map set, over a range of the engine's layers (none: first layer 0xFFFF).
class FakeDatabase final : public CMapInfoEntry {
public:
    FakeDatabase(std::string name, int32_t kind, uint16_t firstLayer = 0xFFFF, uint16_t layers = 0)
        : m_name(std::move(name)), m_kind(kind), m_first(firstLayer), m_layers(layers)
    {
    }
    void GetBounds(double out[4]) const override { out[0] = out[1] = out[2] = out[3] = 0.0; }
    const char* GetName() const override { return m_name.c_str(); }
    uint16_t GetLayerCount() const override { return m_layers; }
    const char* GetLayerId(uint16_t) const override { return nullptr; }
    const char* GetContainer() const override { return ""; }
    int32_t GetMapKind() const override { return m_kind; }
    const char* GetFileName() const override { return m_name.c_str(); }
    uint32_t GetVersionId() const override { return 0; }
    int32_t GetReserved() const override { return 0; }
    const char* GetVersionText() const override { return nullptr; }
    IMapCustomIcons** GetCustomIconsRef() override { return &m_icons; }
    bool HasZLevels() const override { return false; }
    uint16_t GetNumber() const override { return 0; }
    uint16_t GetFirstLayer() const override { return m_first; }

private:
    std::string m_name;
    int32_t m_kind;
    uint16_t m_first;
    uint16_t m_layers;
    IMapCustomIcons* m_icons = nullptr;
};

// A map set of databases; a null entry stands for a database the engine cannot give.
class FakeMapSet final : public CMapEntry {
public:
    explicit FakeMapSet(std::string name) : m_name(std::move(name)) {}
    const char* GetName() override { return m_name.c_str(); }
    uint32_t GetLayerCount() const override { return 0; }
    uint16_t GetMapCount() const override { return static_cast<uint16_t>(databases.size()); }
    CMapInfoEntry* GetMapAt(uint16_t index) const override
    {
        return index < databases.size() ? databases[index] : nullptr;
    }
    int32_t GetMapKind() const override { return 1; }
    CMapInfoEntry* FindMap(const char* name) const override;
    const char* GetVersionText() const override { return nullptr; }
    int32_t GetReserved8() const override { return 0; }
    uint32_t GetVersionId() const override { return 0; }
    int32_t GetReserved10() const override { return 0; }
    int32_t GetReserved11() const override { return 0; }
    const char* GetComment() const override { return ""; }
    const char* GetExtraText() const override { return nullptr; }
    int32_t GetReserved14() const override { return 0; }
    int32_t GetReserved15() const override { return 0; }
    int32_t GetMapType() override { return 0; }
    uint16_t GetLanguageCount() const override { return 0; }
    const int32_t* GetLanguages() const override { return nullptr; }
    CMapSetDescriptorRef** GetDescriptorRef() override { return &m_descriptor; }

    std::vector<CMapInfoEntry*> databases;

private:
    std::string m_name;
    CMapSetDescriptorRef* m_descriptor = nullptr;
};

// A city as the destination search gives it; position in degrees (0, 0: none).
cvnCCity MakeCity(const char16_t* name, const char16_t* region, double longitude, double latitude,
                  const char16_t* zip = u"");
cvnCRoadCFS MakeStreet(const char16_t* name, int32_t recordId);

// The cities, streets and house numbers the searches find. Shared by every search context
// the fake map access makes.
struct AddressLists {
    std::vector<cvnCCity> cities;
    std::vector<cvnCRoadCFS> streets;
    // House numbers of every street.
    std::vector<std::u16string> houses;

    // Counters over all contexts.
    int cityFetches = 0;
    int streetFetches = 0;
    int letterFills = 0;
    int nearestLookups = 0;
};

// A search context over fixed lists: names match by prefix ignoring case (postal codes
// exactly by prefix); the next letters are those that follow the prefix, in list order.
class FakeAddressContext final : public CAddressSelection {
public:
    FakeAddressContext(cvnCDestinationSelection* selection, AddressLists& lists, int* alive);
    ~FakeAddressContext() override;

    bool RequestNearbyCities(bool useIndex, bool postalCode, int32_t count, const std::u16string& text,
                             double refLongitude, double refLatitude, int32_t* countOut,
                             cvnCDestinationOutput* output) override;
    bool RequestCityLetters(bool useIndex, bool postalCode, const std::u16string& text, int32_t fetchMode,
                            uint8_t* tooManyOut, cvnCDestinationOutput* output) override;
    bool RequestCities(bool useIndex, int32_t count, const std::u16string& text, bool postalCode,
                       int32_t fetchMode, bool withPosition, int32_t* countOut,
                       cvnCDestinationOutput* output) override;
    int32_t CompleteCity(bool useIndex, cvnCCity* city) override;
    bool RequestRoads(cvnBCPlace* city, bool altCityNames, int32_t count, const std::u16string& text,
                      int32_t fetchMode, int32_t* countOut, cvnCDestinationOutput* output) override;
    bool RequestRoadLetters(cvnBCPlace* city, bool altCityNames, const std::u16string& text, int32_t fetchMode,
                            uint8_t* tooManyOut, cvnCDestinationOutput* output) override;
    const bvCDbStringComparator* StreetComparator() override { return &m_comparator; }
    int32_t SplitStreetName(const char* name, cvnStreetTextParts* parts) override;
    bool RequestAddressRange(cvnBCPlace* road, cvnCDestinationOutput* output) override;
    bool RequestHouseNumbers(cvnBCPlace* road, int32_t count, const std::u16string& text, int32_t* countOut,
                             uint8_t* exactOut, cvnCDestinationOutput* output) override;

private:
    AddressLists& m_lists;
    int* m_alive;
    CDbCollationCodePage m_codePage{kCollationCompositeKey};
    bvCDbStringComparator m_comparator{&m_codePage};
};

struct SelectionRecord {
    CMapHandle* handle = nullptr;
    CMapEntry* mapSet = nullptr;
    CMapInfoEntry* database = nullptr;
    uint8_t textName = 0;
    int32_t selectionValue = 0;
};

struct NearCall {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    uint32_t flags = 0;
};

// The maps, the bus and the collation as a test sets them up.
class FakeMapAccess final : public IAddressMapAccess {
public:
    FakeMapAccess();
    ~FakeMapAccess() override;

    // ---- Set up by the test ----
    bool hasHandle = true;
    std::vector<FakeMapSet*> mapSets;
    struct Descriptor {
        std::string name;
        uint32_t flags = 0;
    };
    std::map<std::string, Descriptor> descriptors;
    // The map-matching result; none: it cannot be read.
    std::optional<CRoadSegment> matchedSegment;
    int32_t matchedLongitude = 0;
    int32_t matchedLatitude = 0;
    // The road near the point; none: no road within the radius.
    std::optional<CRoadSegment> nearSegment;
    // The database each segment lies in, by its record number.
    std::map<uint32_t, CMapInfoEntry*> segmentDatabases;
    double longitude = 0.0;
    double latitude = 0.0;
    AddressLists lists;
    // The four parts ReadAddressParts gives (101 bytes each, terminated or not).
    std::optional<std::vector<std::string>> addressParts;

    // ---- Seen by the test ----
    int matchReads = 0;
    std::vector<NearCall> nearCalls;
    std::vector<SelectionRecord> selections;
    int contextsAlive = 0;

    CMapHandle* Handle() const;

    CMapHandle* ObtainDbHandle() override { return hasHandle ? Handle() : nullptr; }
    int MapSetCount() override { return static_cast<int>(mapSets.size()); }
    CMapEntry* MapSetAt(int index) override;
    bool LookupDescriptor(const char* mapSetName, std::string* descriptorName, uint32_t* flags) override;
    CMapEntry* FindMapSetOfDatabase(const char* databaseName) override;
    bool ReadMatchResult(CRoadSegment* segment, int32_t* lon, int32_t* lat) override;
    bool FindSegmentNear(CMapHandle* handle, double x, double y, double radius, uint32_t flags,
                         CRoadSegment* segment) override;
    CMapInfoEntry* DatabaseOfSegment(CMapHandle* handle, const CRoadSegment& segment) override;
    void CurrentPosition(double* lon, double* lat) override;
    cvnCDestinationSelection* MakeSelection(CMapHandle* handle, CMapEntry* mapSet, CMapInfoEntry* database,
                                            uint8_t textName, int32_t selectionValue) override;
    CAddressSelection* MakeSearchContext(cvnCDestinationSelection* selection) override;
    std::unique_ptr<IAddressCollation> MakeCollation(cvnCDestinationSelection* selection) override;
    bool ReadAddressParts(cvnCDestinationSelection* selection, cvnBCPlace* place, char parts[4][101],
                          const bvCDbStringComparator** comparator) override;

private:
    CDbCollationCodePage m_codePage{kCollationCompositeKey};
    bvCDbStringComparator m_comparator{&m_codePage};
    char m_handleStorage = 0;
};

// A filled segment whose record number names it.
CRoadSegment MakeSegment(uint32_t recordNumber);

}  // namespace AddressTesting
