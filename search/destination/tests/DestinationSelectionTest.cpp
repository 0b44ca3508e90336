// The destination selection and its place database fetcher: the map set's descriptor flags
// read from written "cvg_map.msf" files and the map-set index switch; the request text limit;
// the dispatcher by kind and source bits and the cache; counting against the threshold; the
// road text of a street's four parts over a written address database; and the searchers made
// again for new map data.
#include "AddressSearcherFixture.h"
#include "CAddressIndexHandle.h"
#include "CMapList.h"
#include "CMapSetDescriptorWriter.h"
#include "CPlaceEngineBase.h"
#include "CPlaceSearchEngine.h"
#include "CPlaceSearcher.h"
#include "CSessionPlaceDBMaps.h"
#include "ConfigTestFixture.h"
#include "DestinationSelectionTestAccess.h"
#include "EngResultCodes.h"
#include "FakeMapEntries.h"
#include "IPlaceDBMaps.h"
#include "NearSearchFixture.h"
#include "PlaceSessionFixture.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using cvnMapTesting::CMapSetDescriptorWriter;
using cvnMapTesting::MapSetDescriptorText;

// Map handles are identities here: nothing but the map data views reads them.
int g_handleTokens[2];
CMapHandle* Handle(int i)
{
    return reinterpret_cast<CMapHandle*>(&g_handleTokens[i]);
}

using cvnDestinationTesting::FakeMap;
using cvnDestinationTesting::FakeMapSet;

class FakeIndexSession final : public IAddressIndexSession {
public:
    CDbZipCursor* GetPlaceGroupCursor() override { return nullptr; }
    IAddressSearchMap* GetSearchMap(uint16_t) override { return nullptr; }
};

class MapList final : public IPlaceMapList {
public:
    int Count() override { return static_cast<int>(maps.size()); }
    IPlaceEngineMap* EngineMap(int i) override { return maps[static_cast<size_t>(i)]; }
    IPlaceSearchMap* SearchMap(int i) override { return maps[static_cast<size_t>(i)]; }
    std::vector<cvnNearTesting::FixtureSearchMap*> maps;
};

// The views of the fixtures by map and map set; what is not given is null.
class FixtureDBMaps final : public IPlaceDBMaps {
public:
    IAddressSearchMap* AddressSearchMap(CMapHandle*, CMapInfoEntry* map) override { return Find(address, map); }
    IPlaceEngineMap* PlaceEngineMap(CMapHandle*, CMapInfoEntry* map) override { return Find(places, map); }
    IPlaceSearchMap* PlaceSearchMap(CMapHandle*, CMapInfoEntry* map) override { return Find(places, map); }
    IAddressIndexSession* AddressIndexSession(CMapHandle*, CMapEntry* set) override { return Find(indexes, set); }
    IPlaceMapList* PlaceMapList(CMapHandle*, CMapEntry* set) override { return Find(lists, set); }

    std::map<CMapInfoEntry*, IAddressSearchMap*> address;
    std::map<CMapInfoEntry*, cvnNearTesting::FixtureSearchMap*> places;
    std::map<CMapEntry*, IAddressIndexSession*> indexes;
    std::map<CMapEntry*, IPlaceMapList*> lists;

private:
    template <class K, class V>
    static V* Find(const std::map<K*, V*>& from, K* key)
    {
        const auto it = from.find(key);
        return it != from.end() ? it->second : nullptr;
    }
};

// ---- Requests ----

// The text field keeps 127 units and its terminator; a cut never splits a surrogate pair, and
// a null or empty text leaves the whole field zero.
TEST(DestinationRequest, TextIsCutAtACharacterBoundary)
{
    const std::u16string plain(200, u'a');
    const std::u16string exact(127, u'a');
    std::u16string pairAtEnd(126, u'b');
    pairAtEnd += u"\U0001F600\U0001F600";   // units 126 and 127 form a pair
    std::u16string pairInside(125, u'c');
    pairInside += u"\U0001F600x";   // the pair fits: units 125 and 126
    struct Case {
        const char* what;
        const char16_t* text;
        size_t kept;
    };
    const Case cases[] = {
        {"null", nullptr, 0},
        {"empty", u"", 0},
        {"short", u"MAIN", 4},
        {"exactly 127", exact.c_str(), 127},
        {"longer: cut at 127", plain.c_str(), 127},
        {"a pair across the cut goes whole", pairAtEnd.c_str(), 126},
        {"a pair before the cut stays", pairInside.c_str(), 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cvnCAddressRequest request(2, kFetchNew, kRequestAddress, 1, u"stale", nullptr);
        request.SetText(c.text);
        EXPECT_EQ(request.GetTextLength(), c.kept);
        const char16_t* field = request.GetText();
        for (size_t i = 0; i < cvnBCRequest::kTextUnits; ++i) {
            if (i < c.kept) {
                ASSERT_EQ(field[i], c.text[i]) << i;
            } else {
                ASSERT_EQ(field[i], 0) << "zero-filled at " << i;
            }
        }
    }
}

// ---- The map set's descriptor ----

class DestinationDescriptorTest : public cvnConfigTesting::ConfigTest {
protected:
    std::string WriteSet(const std::string& name, std::vector<std::string> lines)
    {
        EXPECT_TRUE(CMapSetDescriptorWriter::WriteContainer(MapSetDescriptorText{std::move(lines)},
                                                            Host("SDMMC/maps/" + name), {}));
        return Device("SDMMC/maps/" + name);
    }
};

// FEATURE_SET's letter B says the map set carries its own address index, IS_KOVA_MAP not 0
// marks a KOVA map; the index can be switched on only where it exists.
TEST_F(DestinationDescriptorTest, DescriptorFlagsDecideTheMapSetIndex)
{
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool write;
        bool index;
        bool kova;
    };
    const Case cases[] = {
        {"B among the letters", {"FEATURE_SET=MTRPB"}, true, true, false},
        {"no B", {"FEATURE_SET=MTRPJSLACUWXNIFGZDE"}, true, false, false},
        {"a lower-case b is no letter", {"FEATURE_SET=mtb"}, true, false, false},
        {"B alone, KOVA map", {"FEATURE_SET=B", "IS_KOVA_MAP=1"}, true, true, true},
        {"KOVA 0 is no KOVA map", {"FEATURE_SET=DB", "IS_KOVA_MAP=0"}, true, true, false},
        {"no FEATURE_SET line", {"MAP_TYPE=BVDB_DETAILED_MAP"}, true, false, false},
        {"no descriptor at all", {}, false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "set" + std::to_string(n++) + ".img";
        FakeMapSet set(c.write ? WriteSet(name, c.lines) : Device("SDMMC/maps/" + name));
        cvnCDestinationSelection selection;
        selection.Init(Handle(0), &set, nullptr, 0, 1, -1);
        EXPECT_EQ(selection.HasMapSetIndex(), c.index);
        EXPECT_EQ(selection.IsKovaMap(), c.kova);

        EXPECT_EQ(selection.SetUseMapSetIndex(1), c.index ? 0 : kFetchFailed);
        EXPECT_EQ(selection.UseMapSetIndex(), c.index) << "left off when refused";
        EXPECT_EQ(selection.SetUseMapSetIndex(0), 0);
        EXPECT_FALSE(selection.UseMapSetIndex());
    }
}

// Another address map alone keeps the flags (the descriptor is not read again); another handle
// or map set reads them again, and no map set clears them.
TEST_F(DestinationDescriptorTest, OnlyANewHandleOrMapSetRereadsTheFlags)
{
    FakeMapSet set(WriteSet("set.img", {"FEATURE_SET=B", "IS_KOVA_MAP=2"}));
    FakeMap first;
    FakeMap second;
    cvnCDestinationSelection selection;
    selection.Init(Handle(0), &set, &first, 0, 0, -1);
    ASSERT_TRUE(selection.HasMapSetIndex());
    ASSERT_TRUE(selection.IsKovaMap());

    WriteSet("set.img", {"FEATURE_SET=MT"});
    selection.SetDatabase(Handle(0), &set, &second);
    EXPECT_TRUE(selection.HasMapSetIndex());
    EXPECT_TRUE(selection.IsKovaMap());
    CMapHandle* handle = nullptr;
    CMapEntry* boundSet = nullptr;
    CMapInfoEntry* map = nullptr;
    selection.GetDatabase(&handle, &boundSet, &map);
    EXPECT_EQ(handle, Handle(0));
    EXPECT_EQ(boundSet, &set);
    EXPECT_EQ(map, &second);

    selection.SetDatabase(Handle(1), &set, &second);
    EXPECT_FALSE(selection.HasMapSetIndex()) << "the rewritten descriptor";
    EXPECT_FALSE(selection.IsKovaMap());
    EXPECT_EQ(selection.GetDbHandle(), Handle(1));

    WriteSet("set.img", {"FEATURE_SET=B", "IS_KOVA_MAP=1"});
    selection.SetDatabase(Handle(1), nullptr, &second);
    EXPECT_FALSE(selection.HasMapSetIndex());
    EXPECT_FALSE(selection.IsKovaMap());
}

// ---- The fetcher over the fixtures ----

// The written street table (its name parts: prefix N, suffix SW, types ST and AVE) and two
// place maps of the place map fixture.
class PlaceDBFetcherTest : public cvnSearcherTesting::SearcherTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenStreets());
        closedMap_.hasDescriptor = false;
        maps_.address[&mapA_] = &map_;
        maps_.address[&mapB_] = &closedMap_;
        maps_.places[&mapA_] = &placesA_;
        maps_.places[&mapB_] = &placesB_;
        list_.maps = {&placesA_, &placesB_};
        maps_.lists[&set_] = &list_;
        maps_.indexes[&set_] = &index_;
        selection_.SetMapData(&maps_);
        selection_.Init(Handle(0), &set_, &mapA_, 0, 0, -1);
    }

    virtual void OpenStreets()
    {
        const uint32_t zip = Zip(60601, "Chicago");
        Open({{"MAIN", zip}, {"OAK", zip}});
    }

    cvnCPlaceDBFetcher& Fetcher() { return selection_.PlaceDBFetcher(); }

    // The fetcher's composition of four parts into a fresh 48-unit name.
    std::u16string Road(int32_t kind, const char* p1, const char* p2, const char* p3, const char* p4,
                        size_t capacity = kPlaceNameUnits)
    {
        cvnStreetTextParts parts;
        std::strcpy(parts.part[0], p1);
        std::strcpy(parts.part[1], p2);
        std::strcpy(parts.part[2], p3);
        std::strcpy(parts.part[3], p4);
        std::vector<char16_t> out(capacity, u'?');
        out[0] = 0;
        Fetcher().BuildRoadText(kind, parts, out.data(), capacity);
        return std::u16string(out.data());
    }

    cvnSearcherTesting::FakeSearchMap closedMap_;
    cvnPlaceTesting::PlaceMap placeMap_ = cvnNearTesting::SpreadPlaces(300);
    cvnNearTesting::FixtureSearchMap placesA_{placeMap_};
    cvnNearTesting::FixtureSearchMap placesB_{placeMap_};
    MapList list_;
    FakeIndexSession index_;
    FakeMapSet set_{"\\SDMMC\\maps\\none.img"};
    FakeMap mapA_;
    FakeMap mapB_;
    FixtureDBMaps maps_;
    cvnCDestinationSelection selection_;
};

// Kinds 4 and 9: part 1 (with a dot under the name order option), then parts 4, 3 and 2, each
// after a blank; kind 5: part 4 alone; other kinds leave the text as it was. The text ends
// within the capacity.
TEST_F(PlaceDBFetcherTest, RoadTextOfTheFourParts)
{
    ASSERT_EQ(Fetcher().EnsureAddressSearcher(), 0);
    struct Case {
        const char* what;
        uint8_t nameOrder;
        int32_t kind;
        const char* parts[4];
        const char16_t* expected;
    };
    const Case cases[] = {
        {"prefix with the name order option", 1, 4, {"N", "", "", "MAIN"}, u"N. MAIN"},
        {"prefix without it", 0, 4, {"N", "", "", "MAIN"}, u"N MAIN"},
        {"no prefix", 1, 4, {"", "", "", "MAIN"}, u"MAIN"},
        {"kind 5: the base name", 1, 5, {"N", "", "", "MAIN"}, u"MAIN"},
        {"every part: base, type, suffix", 0, 4, {"N", "SW", "ST", "MAIN"}, u"N MAIN ST SW"},
        {"kind 9 as kind 4", 0, 9, {"", "SW", "AVE", "OAK"}, u"OAK AVE SW"},
        {"only a type", 0, 4, {"", "", "ST", ""}, u"ST"},
        {"nothing", 0, 4, {"", "", "", ""}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cvnDestinationSelectionTestAccess::SetNameOrder(selection_, c.nameOrder);
        EXPECT_EQ(Road(c.kind, c.parts[0], c.parts[1], c.parts[2], c.parts[3]), c.expected);
    }

    // Another kind keeps what the destination holds.
    cvnStreetTextParts parts;
    std::strcpy(parts.part[3], "MAIN");
    char16_t kept[kPlaceNameUnits] = u"KEEP";
    Fetcher().BuildRoadText(kRequestAddressRange, parts, kept, kPlaceNameUnits);
    EXPECT_EQ(std::u16string(kept), u"KEEP");

    // Four parts of 100 bytes fill 47 units and the terminator, never more.
    const std::string full(100, 'W');
    const std::u16string capped = Road(4, full.c_str(), full.c_str(), full.c_str(), full.c_str(), 48);
    EXPECT_EQ(capped, std::u16string(47, u'W'));
    EXPECT_EQ(Road(4, "N", "", "", "MAIN", 4), u"N M");
}

// A street text split by the address searcher composes back into its display text.
TEST_F(PlaceDBFetcherTest, SplitStreetTextComposesBack)
{
    cvnStreetTextParts parts;
    EXPECT_EQ(selection_.SplitAddressText("N MAIN ST", &parts), kFetchNoSearcher) << "no searcher made yet";
    ASSERT_EQ(Fetcher().EnsureAddressSearcher(), 0);
    selection_.SplitAddressText("N MAIN ST", &parts);
    EXPECT_STREQ(parts.part[0], "N");
    EXPECT_STREQ(parts.part[1], "");
    EXPECT_STREQ(parts.part[2], "ST");
    EXPECT_STREQ(parts.part[3], "MAIN");
    char16_t road[kPlaceNameUnits] = {};
    Fetcher().BuildRoadText(kRequestRoad, parts, road, kPlaceNameUnits);
    EXPECT_EQ(std::u16string(road), u"N MAIN ST");
}

// Source bits 0 for the address kinds, kinds the dispatcher does not list and a null request do
// nothing (and make no searcher); with the cache on nothing is fetched whatever the kind.
TEST_F(PlaceDBFetcherTest, DispatchByKindAndSource)
{
    cvnCDestinationOutput output(false, true);
    for (int32_t kind : {3, 4, 5, 7, 8}) {
        SCOPED_TRACE(kind);
        cvnBCRequest request(0, kFetchNew, kind, -1, u"MAIN", nullptr);
        int32_t count = -7;
        EXPECT_EQ(selection_.Fetch(&request, &output, &count), 0);
        EXPECT_EQ(count, -7) << "the count is not written";
    }
    for (int32_t kind : {-1, 0, 1, 2, 6, 13, 14, 18, 24, 100}) {
        SCOPED_TRACE(kind);
        cvnBCRequest request(7, kFetchNew, kind, -1, u"A", nullptr);
        EXPECT_EQ(selection_.Fetch(&request, &output, nullptr), 0);
    }
    EXPECT_EQ(output.GetCount(), 0);
    EXPECT_EQ(Fetcher().GetAddressSearcher(), nullptr);
    EXPECT_EQ(Fetcher().GetPlaceSearcher(), nullptr);
    EXPECT_EQ(Fetcher().GetPlaceSearcherSet(), nullptr);
    EXPECT_EQ(selection_.Fetch(nullptr, &output, nullptr), kFetchBadRequest);

    // The category list is served once the cache is off.
    cvnCPOICatRequest categories(4, kFetchNew, kRequestPOICategory, -1, nullptr, nullptr, {0, 1});
    cvnCDestinationSelection cached;
    cached.SetMapData(&maps_);
    cached.Init(Handle(0), &set_, &mapA_, 1, 0, -1);
    EXPECT_EQ(cached.CacheManager().GetOwner(), &cached);
    int32_t count = -7;
    EXPECT_EQ(cached.Fetch(&categories, &output, &count), 0);
    EXPECT_EQ(output.GetCount(), 0);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(cached.PlaceDBFetcher().GetPlaceSearcher(), nullptr);

    // The fixture's categories have no names to read.
    Fetcher().SetFillNames(false);
    EXPECT_EQ(selection_.Fetch(&categories, &output, &count), 0);
    EXPECT_EQ(count, static_cast<int32_t>(placeMap_.categories.size()));
    EXPECT_EQ(output.GetCount(), count);
}

// A counted number of matches is written (negative as 0) and compared with the threshold:
// above it the fetch answers 1; -1 never does.
TEST_F(PlaceDBFetcherTest, CountsAgainstTheThreshold)
{
    struct Case {
        int32_t threshold;
        int32_t matches;
        int32_t written;
        int32_t code;
    };
    const Case cases[] = {
        {50, 51, 51, kFetchOverThreshold}, {50, 50, 50, 0}, {0, 1, 1, kFetchOverThreshold},
        {-1, 100000, 100000, 0},           {50, -3, 0, 0},  {-2, 0, 0, kFetchOverThreshold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threshold << " / " << c.matches);
        selection_.Init(Handle(0), &set_, &mapA_, 0, 0, c.threshold);
        int32_t count = -7;
        EXPECT_EQ(Fetcher().ApplyCountThreshold(c.matches, &count), c.code);
        EXPECT_EQ(count, c.written);
        EXPECT_EQ(Fetcher().ApplyCountThreshold(c.matches, nullptr), c.code);
    }
}

// A city chosen from a list of the address searcher's city table gets its texts back: the
// place texts of its zip/city row (state into the second block, city into the first, zip into
// the fourth), the entry's own name in the first block, or, for an alternative name, in the
// third with the alias flag set.
class PlaceDBCityTest : public PlaceDBFetcherTest {
protected:
    void OpenStreets() override
    {
        withPlaces_ = true;
        const uint32_t boston = places_.names.Add("BOSTON\x04" "BEANTOWN");
        const uint32_t chicago = places_.names.Add("CHICAGO");
        const uint32_t loop = places_.names.Add("LOOP");
        const uint32_t state = places_.names.Add("ST");
        const uint32_t street = places_.names.Add("MAIN");
        // In name order: BEANTOWN (the alternative name of row 1), BOSTON, CHICAGO.
        places_.zips = {{2108, boston, loop, state}, {60601, chicago, loop, state}};
        places_.places = {{1u << 24 | 1, 1, 1, 0, 0},
                          {1, 1, 1, 0, 0},
                          {2, 2, 1, 0, 0},
                          cvnAddressTesting::PlaceRow::Terminator(3)};
        places_.index = {{0x80000000u | 1, street}, {0x80000000u | 1, street}, {0x80000000u | 1, street}};
        Open({{"MAIN", Zip(60601, "AVON", "", "IL")}});
    }

    // The entry of the city table that text finds first.
    cvnCCity Chosen(const char* text)
    {
        CCityNameIndex* cities = Fetcher().GetAddressSearcher()->GetCityNameIndex();
        uint32_t count = 0;
        uint32_t row = 0;
        uint32_t id = 0;
        EXPECT_EQ(cities->FindByText(text, &count), kEngDone);
        EXPECT_EQ(cities->Step(1, &row, &id, 1), kEngDone);
        cvnCCity city;
        city.SetPlaceRecord(static_cast<int32_t>(row));
        city.SetEntryId(id);
        city.SetSourceFlag(0);
        return city;
    }
};

TEST_F(PlaceDBCityTest, FillCityNamesPutsEachTextInItsBlock)
{
    ASSERT_EQ(Fetcher().EnsureAddressSearcher(), 0);
    ASSERT_NE(Fetcher().GetAddressSearcher()->GetCityNameIndex(), nullptr);
    char state[kDbNameBuffer] = {};
    char name[kDbNameBuffer] = {};
    char settlement[kDbNameBuffer] = {};
    char zip[kDbNameBuffer] = {};

    cvnCCity boston = Chosen("BOS");
    Fetcher().GetAddressSearcher()->GetAddressParts(boston.GetPlaceRecord(), state, name, settlement, zip, nullptr,
                                                    nullptr);
    ASSERT_EQ(selection_.FillCityNames(&boston), 0);
    EXPECT_EQ(std::u16string(boston.GetCityName()), u"BOSTON") << "the entry's own name";
    EXPECT_EQ(std::u16string(boston.GetStateName()), std::u16string(state, state + std::strlen(state)));
    EXPECT_EQ(std::u16string(boston.GetSettlementName()), u"") << "only an alternative name fills it";
    EXPECT_EQ(std::u16string(boston.GetZipCode()), std::u16string(zip, zip + std::strlen(zip)));
    EXPECT_EQ(boston.GetSettlementFlag(), 0);

    cvnCCity beantown = Chosen("BEAN");
    ASSERT_EQ(selection_.FillCityNames(&beantown), 0);
    EXPECT_EQ(std::u16string(beantown.GetSettlementName()), u"BEANTOWN");
    EXPECT_EQ(std::u16string(beantown.GetCityName()), std::u16string(name, name + std::strlen(name)))
        << "the row's city";
    EXPECT_EQ(beantown.GetSettlementFlag(), 1) << "marked as alias";

    cvnCCity fromIndex = Chosen("CHI");
    fromIndex.SetSourceFlag(1);
    EXPECT_EQ(selection_.FillCityNames(&fromIndex), kFetchFailed) << "the map set has no address index";
}

// Threshold 50 and 51 places in the category searched: a counting POI search by name writes
// 51 and answers 1 with nothing listed; with -1 it lists the 51 places.
class PlaceDBThresholdTest : public PlaceDBFetcherTest {
protected:
    static cvnPlaceTesting::PlaceMap CategoryOf51()
    {
        cvnPlaceTesting::PlaceMap map = cvnNearTesting::SpreadPlaces(400);
        int inFirst = 0;
        for (cvnPlaceTesting::FixturePlace& p : map.places) {
            p.category = static_cast<uint8_t>(inFirst < 51 ? 1 : 2 + (p.id % 3));
            p.subcategory = 1;
            inFirst += p.category == 1 ? 1 : 0;
        }
        // The table's order again: by category, then by name.
        std::stable_sort(map.places.begin(), map.places.end(), [](const auto& a, const auto& b) {
            if (a.category != b.category) {
                return a.category < b.category;
            }
            return DbNoCaseCollation().Compare(a.name.c_str(), b.name.c_str(), true) < 0;
        });
        for (size_t i = 0; i < map.places.size(); ++i) {
            map.places[i].id = cvnPlaceTesting::CPlaceMapWriter::kRecordIdTop | static_cast<uint32_t>(i + 1);
        }
        return map;
    }
    cvnPlaceTesting::PlaceMap counted_ = CategoryOf51();
    cvnNearTesting::FixtureSearchMap countedMap_{counted_};
};

TEST_F(PlaceDBThresholdTest, FiftyOneMatchesAboveFiftyListNothing)
{
    maps_.places[&mapA_] = &countedMap_;
    cvnPOIRequestParams params;
    params.searchStyle = cvnPOIRequestParams::kByName;
    params.countMatches = 1;
    for (int32_t threshold : {50, -1}) {
        SCOPED_TRACE(threshold);
        cvnCDestinationSelection selection;
        selection.SetMapData(&maps_);
        selection.Init(Handle(0), &set_, &mapA_, 0, 0, threshold);
        selection.PlaceDBFetcher().SetFillNames(false);
        cvnPlaceKind10 category;
        category.SetCategoryIndex(0);
        category.SetSubIndex(-1);
        cvnCPOIRequest request(0, kFetchNew, kRequestPOI, -1, nullptr, &category, params);
        cvnCDestinationOutput output(false, true);
        int32_t count = -7;
        const int32_t code = selection.Fetch(&request, &output, &count);
        EXPECT_EQ(count, 51);
        if (threshold == 50) {
            EXPECT_EQ(code, kFetchOverThreshold);
            EXPECT_EQ(output.GetCount(), 0);
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(output.GetCount(), 51);
        }
    }
}

// Every searcher that existed is made again for the new address map (the set again over the
// map set's list); one that did not exist stays absent. Without a handle nothing can be made.
TEST_F(PlaceDBFetcherTest, ResetSearchersMakesEachAgainForTheNewMap)
{
    cvnCPlaceDBFetcher& fetcher = Fetcher();
    ASSERT_EQ(fetcher.EnsureAddressSearcher(), 0);
    ASSERT_EQ(fetcher.EnsureAddressIndex(), 0);
    ASSERT_EQ(fetcher.EnsurePlaceSearcherSet(), 0);
    ASSERT_EQ(fetcher.EnsurePlaceSearcher(), 0);
    ASSERT_EQ(fetcher.EnsureGroupSearcher(), 0);
    ASSERT_TRUE(fetcher.GetAddressSearcher()->IsOpen());
    ASSERT_EQ(fetcher.GetPlaceSearcher()->Engine()->Map(), &placesA_);
    ASSERT_EQ(fetcher.GetGroupSearcher()->GetMap(), &placesA_);
    ASSERT_EQ(fetcher.GetGroupSearcherSet(), nullptr);

    selection_.SetDatabase(Handle(0), &set_, &mapB_);
    ASSERT_NE(fetcher.GetAddressSearcher(), nullptr);
    EXPECT_FALSE(fetcher.GetAddressSearcher()->IsOpen()) << "over map B's address view, which has no layer";
    ASSERT_NE(fetcher.GetAddressIndex(), nullptr);
    ASSERT_NE(fetcher.GetPlaceSearcher(), nullptr);
    EXPECT_EQ(fetcher.GetPlaceSearcher()->Engine()->Map(), &placesB_);
    ASSERT_NE(fetcher.GetPlaceSearcherSet(), nullptr);
    EXPECT_EQ(fetcher.GetPlaceSearcherSet()->Count(), 2);
    EXPECT_TRUE(fetcher.GetPlaceSearcherSet()->IsUsable());
    ASSERT_NE(fetcher.GetGroupSearcher(), nullptr);
    EXPECT_EQ(fetcher.GetGroupSearcher()->GetMap(), &placesB_);
    EXPECT_EQ(fetcher.GetGroupSearcherSet(), nullptr) << "not made before, not made now";

    // A map given to an Ensure operation becomes the owner's current map.
    ASSERT_EQ(fetcher.EnsurePlaceSearcher(&mapA_), 0);
    EXPECT_EQ(fetcher.GetPlaceSearcher()->Engine()->Map(), &placesA_);
    EXPECT_EQ(selection_.GetAddressMap(), &mapA_);
    ASSERT_EQ(fetcher.EnsureGroupSearcherSet(), 0);
    EXPECT_EQ(fetcher.GetGroupSearcherSet()->Count(), 2);

    cvnCDestinationSelection unbound;
    unbound.SetMapData(&maps_);
    unbound.Init(nullptr, &set_, &mapA_, 0, 0, -1);
    cvnCPlaceDBFetcher& none = unbound.PlaceDBFetcher();
    EXPECT_EQ(none.EnsureAddressSearcher(), kFetchNoSearcher);
    EXPECT_EQ(none.EnsureAddressIndex(), kFetchNoSearcher);
    EXPECT_EQ(none.EnsurePlaceSearcher(), kFetchNoSearcher);
    EXPECT_EQ(none.EnsurePlaceSearcherSet(), kFetchNoSearcher);
    EXPECT_EQ(none.EnsureGroupSearcher(), kFetchNoSearcher);
    EXPECT_EQ(none.EnsureGroupSearcherSet(), kFetchNoSearcher);
    EXPECT_EQ(none.EnsureCrossStreetSearch(), kFetchNoSearcher);
    EXPECT_EQ(unbound.CacheManager().GetOwner(), nullptr) << "set only when the cache is used";
}

// The small operations refuse what they cannot serve: an unset city key, a place that is not
// a city, a map set without an address index.
TEST_F(PlaceDBFetcherTest, SmallOperationsRefuseWhatTheyCannotServe)
{
    cvnCPlaceDBFetcher& fetcher = Fetcher();
    uint32_t unset = 0xFFFFFFFFu;
    EXPECT_EQ(fetcher.SelectCityRegion(&unset), kFetchFailed);
    uint32_t key = 5;
    EXPECT_EQ(fetcher.SelectCityRegion(&key), kFetchFailed) << "the index has no place groups";
    EXPECT_EQ(key, 5u);
    cvnPlaceKind7 range;
    EXPECT_EQ(selection_.FillCityNames(&range), kFetchBadRequest);
    EXPECT_EQ(selection_.FillCityNames(nullptr), kFetchBadRequest);
    EXPECT_EQ(fetcher.CanGiveCityPositions(), 0) << "the street table has no city index";
    EXPECT_EQ(fetcher.SetAliasNames(true), kFetchNoSearcher);
    EXPECT_EQ(fetcher.SetAliasNames(false), kFetchNoSearcher);

    FakeMapSet noIndex("\\SDMMC\\maps\\other.img");
    selection_.SetDatabase(Handle(0), &noIndex, &mapA_);
    EXPECT_EQ(fetcher.EnsureAddressIndex(), kFetchNoSearcher);
    EXPECT_EQ(fetcher.EnsurePlaceSearcherSet(), kFetchNoSearcher);
    EXPECT_EQ(fetcher.EnsurePlaceSearcher(), 0) << "the map still has its places";
}

// ---- The views over the map service ----

// A handle's views come from one session on the map it lends, the same for each asking; a map
// set outside the map list has no index. A selection over them makes its address searcher
// (closed: the place map has no street tables) and its index over that session, and for a map
// outside the list no place searcher.
class SessionPlaceDBMapsTest : public cvnSessionTesting::PlaceSessionTest {};

TEST_F(SessionPlaceDBMapsTest, ViewsComeFromOneSessionPerHandle)
{
    CMapList* list = dbSet_->GetMapList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetCount(), 0);
    CMapEntry* inList = list->GetAt(0);
    FakeMapSet outside("\\SDMMC\\none.img");
    FakeMap map;
    CSessionPlaceDBMaps maps(list);

    CMapSession* session = maps.SessionOf(handle_);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(maps.SessionOf(handle_), session);
    EXPECT_EQ(maps.SessionOf(nullptr), nullptr);
    IAddressSearchMap* view = maps.AddressSearchMap(handle_, &map);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(maps.AddressSearchMap(handle_, &map), view);
    EXPECT_EQ(maps.AddressSearchMap(handle_, nullptr), nullptr);
    IAddressIndexSession* index = maps.AddressIndexSession(handle_, inList);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(maps.AddressIndexSession(handle_, inList), index);
    EXPECT_EQ(index->GetPlaceGroupCursor(), nullptr) << "the place map has no place groups";
    EXPECT_EQ(maps.AddressIndexSession(handle_, &outside), nullptr);
    EXPECT_EQ(maps.PlaceEngineMap(handle_, &map), nullptr);
    EXPECT_EQ(maps.PlaceMapList(handle_, inList), nullptr);

    {
        cvnCDestinationSelection selection;
        selection.SetMapData(&maps);
        selection.Init(handle_, inList, &map, 0, 0, -1);
        cvnCPlaceDBFetcher& fetcher = selection.PlaceDBFetcher();
        ASSERT_EQ(fetcher.EnsureAddressSearcher(), 0);
        // The place map's one table is its POI table, no street table: the searcher is made,
        // closed.
        EXPECT_FALSE(fetcher.GetAddressSearcher()->IsOpen());
        EXPECT_NE(view->GetTable(0), nullptr);
        EXPECT_EQ(view->GetTable(1), nullptr);
        EXPECT_EQ(fetcher.EnsureAddressIndex(), 0);
        EXPECT_EQ(fetcher.EnsurePlaceSearcher(), kFetchNoSearcher);
        EXPECT_EQ(fetcher.EnsureGroupSearcherSet(), kFetchNoSearcher);
    }
    maps.DropHandle(handle_);
    CMapSession* again = maps.SessionOf(handle_);
    EXPECT_NE(again, nullptr) << "opened anew";
    maps.DropHandle(handle_);
}

// The place view of the written map over the handle's session: its POI table's categories, its
// place layers as one group; the engine over it finds a category's places nearest first (the
// nearest by the fixture's own positions), and a selection over the map makes its place
// searcher. A map the list does not hold gets none.
TEST_F(SessionPlaceDBMapsTest, APlaceViewFindsACategorysNearestPlaces)
{
    CMapList* list = dbSet_->GetMapList();
    ASSERT_NE(list, nullptr);
    CMapEntry* inList = list->GetAt(0);
    ASSERT_NE(inList, nullptr);
    CMapInfoEntry* real = inList->GetMapAt(0);
    ASSERT_NE(real, nullptr);
    CSessionPlaceDBMaps maps(list);
    IPlaceSearchMap* search = maps.PlaceSearchMap(handle_, real);
    IPlaceEngineMap* engineMap = maps.PlaceEngineMap(handle_, real);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(engineMap, nullptr);
    EXPECT_EQ(maps.PlaceSearchMap(handle_, real), search) << "one view per map";
    FakeMap outside;
    EXPECT_EQ(maps.PlaceSearchMap(handle_, &outside), nullptr);
    ASSERT_EQ(search->Categories().CategoryCount(), static_cast<int16_t>(map_.categories.size()));
    char name[64] = {};
    ASSERT_TRUE(search->Categories().CategoryName(1, -1, name, sizeof name));
    EXPECT_EQ(std::string(name), map_.categories[1].name);

    CPlaceSearchEngine engine(engineMap, search);
    ASSERT_TRUE(engine.IsBound());
    CCallbackNearSearchNotifyer goOn([](int, double, void*) { return true; }, nullptr);
    const MapPoint centre{cvnPlaceTesting::CPlaceMapWriter::kWest + 0.2, cvnPlaceTesting::CPlaceMapWriter::kSouth + 0.4};
    for (int16_t category : {int16_t(0), int16_t(2)}) {
        SCOPED_TRACE(category);
        ASSERT_EQ(engine.SearchNear(centre, category, -1, -1, 10, 15.0, 0, nullptr, &goOn, nullptr, 0, 5.0f),
                  kPlaceOk);
        ASSERT_NE(engine.Results(), nullptr);
        ASSERT_EQ(engine.Results()->Count(), 10);
        float nearestKm = 1e9f;
        for (const cvnPlaceTesting::FixturePlace& p : map_.places) {
            if (p.category == category + 1)
                nearestKm = std::min(nearestKm, PlaceDistanceKm(MapPoint{centre.x, -centre.y},
                                                                MapPoint{cvnSessionTesting::At(p).x, -cvnSessionTesting::At(p).y}));
        }
        COutputPlace* out = nullptr;
        ASSERT_EQ(engine.Step(kPlaceStepFirst, &out), kPlaceOk);
        ASSERT_NE(out, nullptr);
        EXPECT_NEAR(out->GetDistance(&centre, -1, nullptr), nearestKm, 0.01f);
        ASSERT_NE(engineMap->CurrentFeature(), nullptr);
        EXPECT_EQ(engineMap->CurrentFeature()->Category(), category + 1);
    }

    cvnCDestinationSelection selection;
    selection.SetMapData(&maps);
    selection.Init(handle_, inList, real, 0, 0, -1);
    EXPECT_EQ(selection.PlaceDBFetcher().EnsurePlaceSearcher(), 0);
}

}  // namespace
