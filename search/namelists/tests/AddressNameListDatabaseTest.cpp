// The name-list searches over a written address database: city letters and counts from the
// city index, postal codes from its zip order, an area's streets and their records split into
// four parts, and the name-list fetcher reaching the database through the session provider.
#include "AddressSearcherFixture.h"
#include "CAddressIndexHandle.h"
#include "CAddressNameListDatabase.h"
#include "CMapList.h"
#include "CNameListSearch.h"
#include "CNameListWriter.h"
#include "CSessionPlaceDBMaps.h"
#include "FakeMapEntries.h"
#include "IPlaceDBMaps.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnNameListPlaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace cvnSearcherTesting;

namespace {

// The city names (several share their first letters, some have a space inside), in the name
// order of the index.
std::vector<std::string> SortedCities()
{
    std::vector<std::string> names = {
    "AURORA", "AUSTIN",   "AVON",      "BOSTON",     "BRISTOL",  "PALO ALTO", "PARIS",  "PARK CITY", "PARMA",
    "PASCO",  "SALEM",    "SAN DIEGO", "SAN JOSE",   "SANDY",    "SANTA FE",  "SANTA ROSA", "SEATTLE", "TROY",
    };
    const CDbCollation order;
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return order.Compare(a.c_str(), b.c_str(), false) < 0;
    });
    return names;
}
const std::vector<std::string> kCities = SortedCities();

using MapEntry = cvnDestinationTesting::FakeMap;

class MapSetEntry final : public cvnDestinationTesting::FakeMapSet {
public:
    MapSetEntry() : FakeMapSet("\\SDMMC\\maps\\set.img") {}
};

// A map set whose place-group database is absent.
class NoGroupsSession final : public IAddressIndexSession {
public:
    CDbZipCursor* GetPlaceGroupCursor() override { return nullptr; }
    IAddressSearchMap* GetSearchMap(uint16_t) override { return nullptr; }
};

class OneMapViews final : public IPlaceDBMaps {
public:
    IAddressSearchMap* AddressSearchMap(CMapHandle*, CMapInfoEntry* map) override
    {
        return map == entry ? view : nullptr;
    }
    IPlaceEngineMap* PlaceEngineMap(CMapHandle*, CMapInfoEntry*) override { return nullptr; }
    IPlaceSearchMap* PlaceSearchMap(CMapHandle*, CMapInfoEntry*) override { return nullptr; }
    IAddressIndexSession* AddressIndexSession(CMapHandle*, CMapEntry* set) override
    {
        return set == mapSet ? session : nullptr;
    }
    IPlaceMapList* PlaceMapList(CMapHandle*, CMapEntry*) override { return nullptr; }

    CMapInfoEntry* entry = nullptr;
    IAddressSearchMap* view = nullptr;
    CMapEntry* mapSet = nullptr;
    IAddressIndexSession* session = nullptr;
};

struct Letters {
    std::set<std::string> letters;
    int matches = 0;
    bool operator==(const Letters& o) const { return letters == o.letters && matches == o.matches; }
};

std::ostream& operator<<(std::ostream& out, const Letters& l)
{
    out << l.matches << " [";
    for (const std::string& s : l.letters) {
        out << "'" << s << "'";
    }
    return out << "]";
}

// What a brute-force walk over the names gives.
Letters Expected(const std::vector<std::string>& names, const std::string& prefix)
{
    Letters out;
    for (const std::string& name : names) {
        if (name.compare(0, prefix.size(), prefix) == 0) {
            ++out.matches;
            if (name.size() > prefix.size()) {
                out.letters.insert(name.substr(prefix.size(), 1));
            }
        }
    }
    return out;
}

Letters Asked(CNameListSearch& search, const char* prefix)
{
    CLetterList list;
    search.GetNextLetters(prefix, list);
    Letters out;
    for (uint32_t i = 0; i < list.Length(); ++i) {
        out.letters.insert(std::string(1, list.Data()[i]));
    }
    out.matches = list.matchCount;
    EXPECT_EQ(list.fromFile, 0) << prefix;
    return out;
}

// The written database: one zip row and one place per city (in name order), the zip order by
// zip text, and the streets of area 1: ASH, ELM AVE, ELM ST (two runs), N MAIN and OAK ST SW.
// Every other area holds MAIN alone.
class AddressNameListDatabaseTest : public SearcherTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        withPlaces_ = true;
        const CDbCollation order;
        std::vector<std::string> streets = {"ASH", "ELM\x09" "AVE", "ELM\x09ST", "ELM\x09ST", "MAIN\x10N",
                                            "OAK\x09ST\x11SW", "MAIN"};
        std::stable_sort(streets.begin(), streets.end(), [&](const std::string& a, const std::string& b) {
            return order.Compare(a.c_str(), b.c_str(), false) < 0;
        });
        const uint32_t zip = Zip(100, "AVON");
        std::vector<StreetRow> rows;
        for (const std::string& s : streets) {
            rows.push_back({s, zip});
        }
        // Area 1's entries in the index's name order, then the entry of MAIN for the others.
        constexpr uint32_t kOwn = 0x80000000u;
        std::vector<std::string> area(streets);
        area.erase(std::find(area.begin(), area.end(), std::string("MAIN")));
        for (const std::string& s : area) {
            const auto record = static_cast<uint32_t>(std::find(streets.begin(), streets.end(), s) - streets.begin());
            // The second run of ELM ST is the record after the first.
            const bool second = !places_.index.empty() && s == "ELM\x09ST" && places_.index.back().first == (kOwn | (record + 1));
            places_.index.emplace_back(kOwn | (record + 1 + (second ? 1 : 0)), places_.names.Add(s));
        }
        const auto mainRecord = static_cast<uint32_t>(std::find(streets.begin(), streets.end(), std::string("MAIN")) - streets.begin());
        places_.index.emplace_back(kOwn | (mainRecord + 1), places_.names.Add("MAIN"));
        const auto areaEntries = static_cast<uint32_t>(area.size());
        const uint32_t state = places_.names.Add("ST");
        std::vector<std::pair<std::string, uint32_t>> byZip;
        for (size_t i = 0; i < kCities.size(); ++i) {
            const auto zipCode = static_cast<int32_t>(10000 + (i * 7919) % 90000);
            places_.zips.push_back({zipCode, places_.names.Add(kCities[i]), 0, state});
            const auto row = static_cast<uint32_t>(i + 1);
            if (i == 0) {
                places_.places.push_back({row, 1, areaEntries, 0, 0});
            } else {
                places_.places.push_back({row, areaEntries + 1, 1, 0, 0});
            }
            char text[8];
            std::snprintf(text, sizeof text, "%05d", zipCode);
            zipTexts_.push_back(text);
            byZip.emplace_back(text, row);
        }
        places_.places.push_back(PlaceRow::Terminator(areaEntries + 2));
        std::sort(byZip.begin(), byZip.end());
        for (const auto& [text, row] : byZip) {
            places_.zipIndex.push_back({row, row});
        }
        ASSERT_NO_FATAL_FAILURE(Open(rows));
    }

    std::vector<std::string> zipTexts_;
};

TEST_F(AddressNameListDatabaseTest, CityLettersAndCountsComeFromTheCityIndex)
{
    CAddressNameListDatabase db(map_, "", "XX");
    ASSERT_NE(db.NameCollation(), nullptr);
    EXPECT_EQ(db.ContainerPath(), nullptr) << "no container: no file opens";
    ASSERT_TRUE(db.HasIndex());
    CNameListSearch search;
    int state = -1;
    ASSERT_EQ(search.Open(1, &db, CNameListSearch::kNoArea, &state), CNameListSearch::kOk);
    EXPECT_EQ(state, 1) << "the database answers";
    for (const char* prefix : {"", "P", "PA", "PAR", "PARK", "SAN", "SANT", "SANTA ", "A", "Q"}) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(Asked(search, prefix), Expected(kCities, prefix));
    }
    // Typing and deleting keeps agreeing.
    for (const char* prefix : {"S", "SA", "SAN", "SA", "SE", "S"}) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(Asked(search, prefix), Expected(kCities, prefix));
    }
}

TEST_F(AddressNameListDatabaseTest, PostalOpenSwitchesToZipTextsForThatOpenOnly)
{
    CAddressNameListDatabase db(map_, nullptr, "XX");
    ASSERT_TRUE(db.HasPostalIndex());
    CNameListSearch search;
    int state = -1;
    ASSERT_EQ(search.Open(6, &db, CNameListSearch::kNoArea, &state), CNameListSearch::kOk);
    EXPECT_EQ(state, 1);
    for (const char* prefix : {"", "1", "2", "3"}) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(Asked(search, prefix), Expected(zipTexts_, prefix));
    }
    // The next city-name open reads names again, not the zip texts left switched on.
    ASSERT_EQ(search.Open(1, &db, CNameListSearch::kNoArea, &state), CNameListSearch::kOk);
    EXPECT_EQ(Asked(search, ""), Expected(kCities, ""));
    EXPECT_EQ(Asked(search, "PA"), Expected(kCities, "PA"));
}

TEST_F(AddressNameListDatabaseTest, StreetsOfAnAreaAndTheirRecords)
{
    CAddressNameListDatabase db(map_, nullptr, "XX");
    std::vector<std::string> names;
    ASSERT_TRUE(db.StreetNames(1, "", [&](const char* n) { names.push_back(n); }));
    EXPECT_EQ(names.size(), 5u) << "ELM ST's two runs are one street";
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("ASH")), 1);
    names.clear();
    ASSERT_TRUE(db.StreetNames(2, "", [&](const char* n) { names.push_back(n); }));
    EXPECT_EQ(names, std::vector<std::string>{"MAIN"});
    names.clear();
    EXPECT_TRUE(db.StreetNames(2, "Z", [&](const char* n) { names.push_back(n); }));
    EXPECT_TRUE(names.empty());

    // Kind 7 from the database: the letters after the names as shown.
    CNameListSearch search;
    int state = -1;
    ASSERT_EQ(search.Open(7, &db, 1, &state), CNameListSearch::kOk);
    EXPECT_EQ(state, 1);
    const Letters elm = Asked(search, "ELM ");
    EXPECT_EQ(elm, (Letters{{"A", "S"}, 2}));
    const Letters e = Asked(search, "E");
    EXPECT_EQ(e, (Letters{{"L"}, 2}));
    EXPECT_EQ(Asked(search, "Q"), (Letters{{}, 0}));

    // Records in four parts: type, prefix, suffix, name.
    struct Case {
        const char* what;
        const char* fields[4];
        uint32_t options;
        std::vector<std::vector<std::string>> records;
    };
    const Case cases[] = {
        {"by name", {"", "", "", "EL"}, 0, {{"AVE", "", "", "ELM"}, {"ST", "", "", "ELM"}}},
        {"with the type word", {"ST", "", "", "ELM"}, 0x400, {{"ST", "", "", "ELM"}}},
        {"the suffix pass: whole name, suffix begun", {"", "", "S", "OAK"}, 0x100, {{"ST", "", "SW", "OAK"}}},
        {"the suffix pass wants the whole name", {"", "", "S", "OA"}, 0x100, {}},
        {"a prefix word", {"", "", "", "MA"}, 0, {{"", "N", "", "MAIN"}}},
        {"nothing", {"", "", "", "ZZ"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<std::string>> got;
        ASSERT_TRUE(db.StreetRecords(1, c.fields, c.options, [&](const char* const parts[4]) {
            got.push_back({parts[0], parts[1], parts[2], parts[3]});
        }));
        EXPECT_EQ(got, c.records);
    }
    const CNameWordList* types = db.TypeWords();
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->Count(), 2);
}

// A map without an address layer, and texts of the map list that do not fit.
TEST_F(AddressNameListDatabaseTest, ClosedMapsAndLongMapListTexts)
{
    FakeSearchMap closed;
    closed.hasDescriptor = false;
    CAddressNameListDatabase none(closed, "C.IMG", "XX");
    EXPECT_EQ(none.NameCollation(), nullptr);
    EXPECT_FALSE(none.HasIndex());
    EXPECT_FALSE(none.CityNames("", [](const char*) {}));
    EXPECT_FALSE(none.StreetNames(1, "", [](const char*) {}));
    EXPECT_EQ(none.TypeWords(), nullptr);
    CNameListSearch search;
    EXPECT_EQ(search.Open(1, &none, CNameListSearch::kNoArea, nullptr), CNameListSearch::kNoCollation);

    const std::string longPath(CAddressNameListDatabase::kContainerBytes, 'C');
    std::string longCode(CAddressNameListDatabase::kCodeBytes - 2, 'X');
    longCode += "\xC3\xA9";   // a two-byte character across the cut
    CAddressNameListDatabase db(map_, longPath.c_str(), longCode.c_str());
    EXPECT_EQ(db.ContainerPath(), nullptr) << "a path cut short would name another file";
    ASSERT_NE(db.MapCode(), nullptr);
    EXPECT_EQ(std::string(db.MapCode()), std::string(CAddressNameListDatabase::kCodeBytes - 2, 'X'));
}

// The fetcher through the installed provider: a prefix the map's ".nlt" list knows is answered
// by the file; one it does not know by the real city index; without the file the list cannot
// open, as the fetcher opens with the file required.
TEST_F(AddressNameListDatabaseTest, FetcherFallsBackOnTheDatabaseThroughTheProvider)
{
    cvnNameListTesting::NameListFormat format;
    const auto cities = cvnNameListTesting::CNameListWriter::BuildList(format, {{1, {"PARIS", "PARMA"}}});
    cvnNameListTesting::MountedNameLists mounted("CITIES.IMG", {{"XX_map.nlt", cities.bytes}});
    ASSERT_TRUE(mounted.IsMounted());
    MapEntry entry;
    entry.container = "CITIES.IMG";
    entry.fileName = "\\SDMMC\\maps\\XX0001.img";
    MapEntry bare;
    bare.container = "NONE.IMG";
    bare.fileName = "XX0002.img";
    OneMapViews views;
    views.entry = &entry;
    views.view = &map_;
    CSessionNameListDatabases provider(views);
    cvnSetNameListDatabases(&provider);
    alignas(8) char handle[8] = {};
    auto* h = reinterpret_cast<CMapHandle*>(handle);
    EXPECT_EQ(provider.ForMap(h, &entry), provider.ForMap(h, &entry)) << "made once";
    EXPECT_EQ(provider.ForMap(h, &bare), nullptr) << "no view of that map";

    struct Answer {
        int32_t code = 0;
        std::u16string letters;
        int32_t database = -1;
        int32_t matches = -1;
    };
    auto fetch = [&](CMapInfoEntry* map, const char16_t* text) {
        cvnCDestinationSelection selection;
        selection.Init(h, nullptr, map, 0, 0, -1);
        cvnCCityRequest request(1, 0, 3, 0, text, nullptr, cvnCityRequestParams{});
        cvnCDestinationOutput out(false, true);
        int32_t count = 0;
        Answer answer;
        answer.code = selection.NLTFetcher().FetchCities(&request, &out, &count);
        if (out.GetCount() == 1) {
            auto* label = static_cast<cvnPlaceLabel*>(out.GetAt(0));
            answer.letters = label->GetText();
            answer.database = label->GetFirstValue();
            answer.matches = label->GetSecondValue();
        }
        return answer;
    };
    const Answer file = fetch(&entry, u"PAR");
    EXPECT_EQ(file.letters, u"IM");
    EXPECT_EQ(file.database, 0);
    const Answer database = fetch(&entry, u"SAN");
    std::u16string letters = database.letters;
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, u" DT");
    EXPECT_EQ(database.database, 1) << "from the address database";
    EXPECT_EQ(database.matches, Expected(kCities, "SAN").matches);
    EXPECT_EQ(fetch(&bare, u"SAN").code, kFetchNoNameList);

    provider.DropHandle(h);
    cvnSetNameListDatabases(nullptr);
}

// A map set's database: its path as the entry name, the first map's code, and a place-group
// index that is absent gives no index and no city names (the open fails as without data).
TEST(SessionNameListDatabases, MapSetsGiveTheirPathAndIndex)
{
    MapEntry first;
    first.fileName = "\\SDMMC\\maps\\YY0001.img";
    MapSetEntry set;
    set.first = &first;
    MapSetEntry other;
    NoGroupsSession session;
    OneMapViews views;
    views.mapSet = &set;
    views.session = &session;
    CSessionNameListDatabases provider(views);
    alignas(8) char handle[8] = {};
    auto* h = reinterpret_cast<CMapHandle*>(handle);
    std::string name = "stale";
    INameListDatabase* db = provider.ForMapSet(h, &set, &name);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(name, set.GetName());
    EXPECT_EQ(provider.ForMapSet(h, &set, &name), db) << "made once";
    EXPECT_STREQ(db->ContainerPath(), set.GetName());
    EXPECT_STREQ(db->MapCode(), "YY0001.img");
    EXPECT_FALSE(db->HasIndex());
    EXPECT_FALSE(db->HasPostalIndex());
    EXPECT_FALSE(db->CityNames("", [](const char*) {}));
    EXPECT_FALSE(db->StreetNames(1, "", [](const char*) {}));
    EXPECT_EQ(db->TypeWords(), nullptr);
    CNameListSearch search;
    EXPECT_NE(search.OpenByMapEntry(1, db, name.c_str(), nullptr), CNameListSearch::kOk);
    EXPECT_EQ(provider.ForMapSet(h, &other, &name), nullptr) << "no session for that set";
    EXPECT_EQ(provider.ForMapSet(nullptr, &set, &name), nullptr);
    provider.DropHandle(h);
}

TEST(SessionSearchMaps, InstallSetsBothDefaultsAndRemoveTakesThemBack)
{
    CSessionPlaceDBMaps* maps = cvnInstallSessionSearchMaps(nullptr);
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(cvnGetDefaultPlaceDBMaps(), maps);
    EXPECT_EQ(cvnGetNameListDatabases(), cvnGetSessionNameListDatabases());
    EXPECT_NE(cvnGetNameListDatabases(), nullptr);
    alignas(8) char handle[8] = {};
    cvnDropSessionSearchHandle(reinterpret_cast<CMapHandle*>(handle));   // nothing made: nothing to drop
    // A provider installed since stays when the pair goes.
    OneMapViews views;
    CSessionNameListDatabases other(views);
    cvnSetNameListDatabases(&other);
    cvnRemoveSessionSearchMaps();
    EXPECT_EQ(cvnGetNameListDatabases(), &other);
    EXPECT_EQ(cvnGetDefaultPlaceDBMaps(), nullptr);
    cvnSetNameListDatabases(nullptr);
    ASSERT_NE(cvnInstallSessionSearchMaps(nullptr), nullptr);
    cvnRemoveSessionSearchMaps();
    EXPECT_EQ(cvnGetDefaultPlaceDBMaps(), nullptr);
    EXPECT_EQ(cvnGetNameListDatabases(), nullptr);
    EXPECT_EQ(cvnGetSessionNameListDatabases(), nullptr);
}

}  // namespace
