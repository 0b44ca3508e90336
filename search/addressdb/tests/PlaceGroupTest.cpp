// The place-group database of "gplaces.ini": its configuration keys, the state file, the zip
// index or pure zip link, and a clone read on a second thread.
#include "CAddressDbWriter.h"
#include "CCountingEnginePool.h"
#include "CHostFileWriter.h"
#include "CIniTextWriter.h"
#include "CMapConfigStartup.h"
#include "CMapSetConfig.h"
#include "CCityNameIndex.h"
#include "CPlaceGroupDatabase.h"
#include "CPlaceGroupSet.h"
#include "DbTestFixture.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "EngResultCodes.h"
#include "ForwardingEngDbCalls.h"
#include "rdmEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace cvnAddressTesting;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniKey;

namespace {

class PlaceGroupTest : public cvnDbTesting::DbTest {
protected:
    using Pool = cvnMapTesting::CCountingEnginePool;

    void SetUp() override
    {
        DbTest::SetUp();
        EngSetFileHooks(&table_);
        EngSetFileCallbacks(&table_);
        RdmInstallEngDbCalls();
        Pool::Install();
    }
    void TearDown() override
    {
        EXPECT_EQ(Pool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        EngSetDbCalls(nullptr);
        EngSetFileHooks(nullptr);
        DbTest::TearDown();
    }

    // Zip rows 1 Boston 02108 MA, 2 Chicago 60601 IL; places Boston, Chicago at (31, 41) and
    // (50, 60). 10003 is a zip index, or with pureLink a pure zip link with coordinates.
    void Write(const std::string& folder, bool pureLink)
    {
        AddressDbContents contents;
        const uint32_t boston = contents.names.Add("Boston");
        const uint32_t chicago = contents.names.Add("Chicago");
        const uint32_t ma = contents.names.Add("MA");
        const uint32_t il = contents.names.Add("IL");
        contents.zips = {{2108, boston, boston, ma}, {60601, chicago, chicago, il}};
        contents.placeGroupLayout = true;
        contents.placeCoordinates = true;
        contents.places = {{1, 0, 0, 31, 41}, {2, 0, 0, 50, 60}};
        if (pureLink) {
            contents.zipIndex = {{1, 31, 41}, {2, 50, 60}};
        } else {
            contents.zipIndex = {{1, 1}, {2, 2}};
        }
        WriteDatabase(CAddressDbWriter::Build(contents), folder);
    }

    // gplaces.ini with the given EMBEDDED_DB keys (NAME=addr unless given) and state file.
    std::string Config(const std::string& folder, std::vector<IniKey> keys, const std::string& stateFile = "")
    {
        IniContent content;
        content.sections.push_back({"EMBEDDED_DB", std::move(keys)});
        if (!stateFile.empty()) {
            content.sections.push_back({"STATE_CONFIG_FILE", {{"NAME", stateFile}}});
        }
        EXPECT_TRUE(CIniTextWriter::Write(content, Host("SDMMC/" + folder + "/gplaces.ini")));
        return "\\SDMMC\\" + folder + "\\gplaces.ini";
    }

    void States(const std::string& folder, std::vector<IniKey> keys)
    {
        EXPECT_TRUE(CIniTextWriter::Write(IniContent{{{"STATES", std::move(keys)}}}, Host("SDMMC/" + folder + "/states.ini")));
    }

    static std::string ZipText(CPlaceGroupDatabase& db, uint32_t row)
    {
        char text[16] = {};
        return db.GetZipText({row, 0}, text, sizeof text) ? text : "(none)";
    }
};

TEST_F(PlaceGroupTest, ConfigurationKeysChooseRulesAndRefusals)
{
    struct Case {
        const char* what;
        std::vector<IniKey> keys;
        bool opened;
        const char* zip;       // of place 1
        int sortOrder;
        uint16_t collation;
        bool zipIndex;
    };
    const Case cases[] = {
        {"usa", {{"NAME", "addr"}, {"ZIPSTR_RULE", "USA"}, {"PLACE_TABLE_USE_ZIP_INDEX", "1"}}, true, "02108", 1, 0, true},
        {"lower", {{"NAME", "addr"}, {"ZIPSTR_RULE", "usa"}}, true, "2108", 1, 0, false},
        {"order", {{"NAME", "addr"}, {"ZIP_TABLE_SORT_ORDER", "CI ST SE ZI"}, {"ZIP_TABLE_SORT", "CASE"}}, true, "2108", 2, 0, false},
        {"composite", {{"NAME", "addr"}, {"ZIP_TABLE_SORT", "COMPOSITE_KEY"}}, true, "2108", 1, 1, false},
        {"both", {{"NAME", "addr"}, {"PLACE_TABLE_USE_ZIP_INDEX", "1"}, {"PLACE_TABLE_USE_PURE_ZIP_INDEX", "1"}}, false, "(none)", 0, 0, false},
        {"noname", {{"ZIPSTR_RULE", "USA"}}, false, "(none)", 0, 0, false},
        {"missing", {{"NAME", "nothing"}}, false, "(none)", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.what, false);
        CPlaceGroupDatabase db(Config(c.what, c.keys).c_str(), 0);
        EXPECT_EQ(db.Open(nullptr), c.opened);
        EXPECT_EQ(db.Open(nullptr), c.opened) << "a second call answers at once";
        EXPECT_EQ(ZipText(db, 1), c.zip);
        if (c.opened) {
            EXPECT_EQ(db.Zips().SortOrder(), c.sortOrder);
            EXPECT_EQ(db.GetCollation().Mode(), c.collation);
            EXPECT_EQ(db.Zips().Collation().Mode(), c.collation);
            EXPECT_EQ(db.HasZipIndex(), c.zipIndex);
            EXPECT_TRUE(db.PlacesHaveCoordinates());
        }
        EXPECT_EQ(db.FindStateNumber("MA"), CPlaceGroupStateList::kNoState);
        EXPECT_EQ(db.GetStateCount(), 0);
    }
    CPlaceGroupDatabase absent("\\SDMMC\\nowhere\\gplaces.ini", 0);
    EXPECT_FALSE(absent.Open(nullptr));
}

TEST_F(PlaceGroupTest, FindPlacesByNameAndZip)
{
    Write("db", false);
    CPlaceGroupDatabase db(Config("db", {{"NAME", "addr"}, {"ZIPSTR_RULE", "USA"}, {"PLACE_TABLE_USE_ZIP_INDEX", "1"}}).c_str(), 0);
    ASSERT_TRUE(db.Open(nullptr));
    ASSERT_TRUE(db.UseNameCursor());
    int status = 0;
    ASSERT_TRUE(db.Find("chicago", &status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(db.Position().record, 2u);
    double x = 0;
    double y = 0;
    ASSERT_TRUE(db.GetPosition(db.Position(), &x, &y));
    EXPECT_DOUBLE_EQ(x, 50.0);
    EXPECT_FALSE(db.UseZipCursor()) << "positioned";
    db.ClearPositioned();
    ASSERT_TRUE(db.UseZipCursor());
    ASSERT_TRUE(db.Find("02108", &status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(db.Position(), (CDbKeyPosition{1, 1}));
    char text[16] = {};
    uint32_t zipRow = 0;
    int isCity = 0;
    ASSERT_TRUE(db.GetPlaceName(db.Position(), text, sizeof text, &isCity, &zipRow, nullptr));
    EXPECT_STREQ(text, "Boston");
    EXPECT_EQ(isCity, 1);
    CZipCityRecord record;
    ASSERT_TRUE(db.ReadZipCityRecord(2, record));
    EXPECT_STREQ(record.GetState(), "IL");
    EXPECT_FALSE(db.ReadZipCityRecord(3, record));
}

TEST_F(PlaceGroupTest, APureZipLinkGoesToItsRecords)
{
    Write("pure", true);
    CPlaceGroupDatabase db(Config("pure", {{"NAME", "addr"}, {"ZIPSTR_RULE", "USA"}, {"PLACE_TABLE_USE_PURE_ZIP_INDEX", "1"}}).c_str(), 0);
    ASSERT_TRUE(db.Open(nullptr));
    ASSERT_TRUE(db.HasZipIndex());
    ASSERT_TRUE(db.UseZipCursor());
    ASSERT_TRUE(db.GoTo({0xFFFFFFFFu, 2}));
    EXPECT_EQ(db.Position(), (CDbKeyPosition{2, 0}));
    char text[16] = {};
    uint32_t zipRow = 0;
    ASSERT_TRUE(db.GetPlaceName(db.Position(), text, sizeof text, nullptr, &zipRow, nullptr));
    EXPECT_STREQ(text, "60601");
    EXPECT_EQ(zipRow, 2u);
    double x = 0;
    double y = 0;
    ASSERT_TRUE(db.GetPosition(db.Position(), &x, &y));
    EXPECT_DOUBLE_EQ(y, 60.0);
}

// Four places in name order: Back Bay (the settlement of zip row 1), Boston (1), Cambridge
// (3), Chicago (2), at x = 10 * row; in the zip order 02108, 02139, 60601.
class PlaceGroupWindowTest : public PlaceGroupTest {
protected:
    CDbZipCursor* Open(const std::string& folder, bool pureLink)
    {
        AddressDbContents contents;
        const auto add = [&](const char* text) { return contents.names.Add(text); };
        const uint32_t ma = add("MA");
        contents.zips = {{2108, add("Boston"), add("Back Bay"), ma},
                         {60601, add("Chicago"), 0, add("IL")},
                         {2139, add("Cambridge"), 0, ma}};
        contents.placeGroupLayout = true;
        contents.placeCoordinates = true;
        contents.places = {{0x80000001u, 0, 0, 10, 1}, {1, 0, 0, 20, 2}, {3, 0, 0, 30, 3}, {2, 0, 0, 40, 4}};
        if (pureLink) {
            contents.zipIndex = {{1, 20, 2}, {3, 30, 3}, {2, 40, 4}};
        } else {
            contents.zipIndex = {{1, 2}, {3, 3}, {2, 4}};
        }
        WriteDatabase(CAddressDbWriter::Build(contents), folder);
        auto* db = new CPlaceGroupDatabase(
            Config(folder, {{"NAME", "addr"}, {"ZIPSTR_RULE", "USA"},
                            {pureLink ? "PLACE_TABLE_USE_PURE_ZIP_INDEX" : "PLACE_TABLE_USE_ZIP_INDEX", "1"}})
                .c_str(),
            0);
        EXPECT_TRUE(db->Open(nullptr));
        cursor_ = std::make_unique<CDbZipCursor>(db);
        return cursor_.get();
    }
    void TearDown() override
    {
        cursor_.reset();
        PlaceGroupTest::TearDown();
    }

    std::unique_ptr<CDbZipCursor> cursor_;
};

TEST_F(PlaceGroupWindowTest, TheNameOrderWalksCitiesAndSettlementsOfEveryMap)
{
    CPlaceGroupWindow window(Open("names", false));
    uint32_t count = 0;
    ASSERT_EQ(window.FindByText("", &count), kEngDone);
    EXPECT_EQ(count, 4u) << "an empty text matches every entry";
    ASSERT_EQ(window.FindByText("c", &count), kEngDone);
    EXPECT_EQ(count, 2u);
    uint32_t row = 0;
    uint32_t id = 0;
    ASSERT_EQ(window.Step(CAddressListWindow::kMoveNext, &row, &id, 1), kEngDone);
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(row, 3u);
    EXPECT_STREQ(window.GetEntryName(kEntryNone), "Cambridge");
    ASSERT_EQ(window.Step(CAddressListWindow::kMoveNext, &row, &id, 1), kEngDone);
    EXPECT_STREQ(window.GetEntryName(id), "Chicago");
    EXPECT_EQ(window.Step(CAddressListWindow::kMoveNext, &row, &id, 1), kEngEndOfSequence);

    EXPECT_EQ(window.IsSettlement(1), 1) << "Back Bay";
    EXPECT_EQ(window.IsSettlement(2), 0);
    EXPECT_STREQ(window.GetEntryName(1), "Back Bay");
    EXPECT_EQ(window.ToNameOrderId(2), 2u);
    double x = 0;
    double y = 0;
    ASSERT_EQ(window.GetEntryPosition(4, &x, &y), kEngDone);
    EXPECT_DOUBLE_EQ(x, 40.0);
    EXPECT_EQ(window.GetEntryPosition(kEntryNone, &x, &y), kEngNoMatch);
    EXPECT_TRUE(window.HasZipIndex());
    EXPECT_TRUE(window.HasPositions());
}

TEST_F(PlaceGroupWindowTest, TheZipOrderGivesZipTextsAndLeadsBackToTheNameOrder)
{
    CPlaceGroupWindow window(Open("zips", false));
    EXPECT_EQ(window.SetZipOrder(1), 0);
    uint32_t count = 0;
    ASSERT_EQ(window.FindByText("021", &count), kEngDone);
    EXPECT_EQ(count, 2u);
    uint32_t row = 0;
    uint32_t id = 0;
    ASSERT_EQ(window.Step(CAddressListWindow::kMoveNext, &row, &id, 1), kEngDone);
    EXPECT_EQ(id, kEntryZipOrder | 1u);
    EXPECT_EQ(row, 1u);
    EXPECT_STREQ(window.GetEntryName(id), "02108") << "the zip text, not the place name";
    EXPECT_EQ(window.ToNameOrderId(kEntryZipOrder | 2u), 3u) << "02139 is Cambridge";
    EXPECT_EQ(window.IsSettlement(kEntryZipOrder | 3u), 0);
    double x = 0;
    double y = 0;
    ASSERT_EQ(window.GetEntryPosition(kEntryZipOrder | 3u, &x, &y), kEngDone);
    EXPECT_DOUBLE_EQ(y, 4.0) << "60601 is Chicago";
    EXPECT_EQ(window.Wanted(), 1) << "the order asked for stays";
    EXPECT_STREQ(window.GetEntryName(2), "Boston") << "a name-order id switches back";
}

// The zip cursor answers the database's flags: which cursor is current, the pure zip link and
// the places' coordinates; without a database every flag is false.
TEST_F(PlaceGroupWindowTest, TheZipCursorTellsItsModeLinkAndCoordinates)
{
    for (const bool pure : {false, true}) {
        SCOPED_TRACE(pure ? "pure zip link" : "zip index");
        CDbZipCursor* zips = Open(pure ? "flags-pure" : "flags-plain", pure);
        EXPECT_EQ(zips->HasPureZipLink(), pure);
        EXPECT_TRUE(zips->HasZipIndex());
        EXPECT_TRUE(zips->HasCoordinates());
        EXPECT_FALSE(zips->IsZipMode());
        ASSERT_TRUE(zips->UseZipCursor());
        EXPECT_TRUE(zips->IsZipMode());
        ASSERT_TRUE(zips->UseNameCursor());
        EXPECT_FALSE(zips->IsZipMode());
    }
    CDbZipCursor none(nullptr);
    EXPECT_FALSE(none.IsZipMode());
    EXPECT_FALSE(none.HasPureZipLink());
    EXPECT_FALSE(none.HasCoordinates());
}

TEST_F(PlaceGroupWindowTest, APureZipLinkMarksItsIdsAndAMissingDatabaseFindsNothing)
{
    CPlaceGroupWindow window(Open("pure", true));
    window.SetZipOrder(1);
    uint32_t count = 0;
    ASSERT_EQ(window.FindByText("6", &count), kEngDone);
    EXPECT_EQ(count, 1u);
    uint32_t id = 0;
    ASSERT_EQ(window.Step(CAddressListWindow::kMoveNext, nullptr, &id, 1), kEngDone);
    EXPECT_EQ(id, kEntryZipOrder | kEntryPureZip | 3u);
    EXPECT_EQ(window.ToNameOrderId(id), id) << "unchanged with bit 29";

    CPlaceGroupWindow none(nullptr);
    EXPECT_EQ(none.FindByText("", &count), kEngInvalidArgument);
    EXPECT_EQ(none.GetEntryName(kEntryNone), nullptr);
    EXPECT_EQ(none.IsSettlement(5), 0);
    EXPECT_FALSE(none.HasZipIndex());
    CDbZipCursor empty(nullptr);
    CPlaceGroupWindow invalid(&empty);
    EXPECT_EQ(invalid.FindByText("", &count), kEngInvalidArgument);
    EXPECT_EQ(invalid.ToNameOrderId(kEntryZipOrder | 1u), kEntryNone);
}

TEST_F(PlaceGroupTest, StateFilesGiveNumbersInNameOrder)
{
    struct Case {
        const char* what;
        std::vector<IniKey> states;
        bool opened;
    };
    const Case failing[] = {
        {"qty0", {{"QTY", "0"}, {"0", "Maine 3"}}, false},
        {"noqty", {{"0", "Maine 3"}}, false},
    };
    for (const Case& c : failing) {
        SCOPED_TRACE(c.what);
        Write(c.what, false);
        States(c.what, c.states);
        CPlaceGroupDatabase db(Config(c.what, {{"NAME", "addr"}}, "states.ini").c_str(), 100);
        EXPECT_EQ(db.Open(nullptr), c.opened);
        EXPECT_EQ(db.FindStateNumber("Maine"), CPlaceGroupStateList::kNoState);
    }
    Write("nofile", false);
    CPlaceGroupDatabase noFile(Config("nofile", {{"NAME", "addr"}}, "absent.ini").c_str(), 100);
    EXPECT_FALSE(noFile.Open(nullptr)) << "a state file that cannot be opened";

    Write("st", false);
    States("st", {{"QTY", "5"}, {"0", "New  York\t5"}, {"1", "Maine 3"}, {"2", "Oregon"}, {"3", "Texas 9"}});
    CPlaceGroupDatabase db(Config("st", {{"NAME", "addr"}}, "states.ini").c_str(), 100);
    ASSERT_TRUE(db.Open(nullptr));
    EXPECT_EQ(db.GetStateCount(), 2) << "the one-word line ends the list";
    struct Lookup {
        const char* name;
        uint16_t number;
    };
    const Lookup lookups[] = {{"New York", 105}, {"new york", 105}, {"MAINE", 103}, {"Texas", 0xFFFF},
                              {"Oregon", 0xFFFF}, {"", 0xFFFF}};
    for (const Lookup& l : lookups) {
        EXPECT_EQ(db.FindStateNumber(l.name), l.number) << l.name;
    }
    EXPECT_EQ(db.GetStateEntry(0).name, "Maine");
    EXPECT_EQ(db.GetStateEntry(1).name, "New York");
    EXPECT_EQ(db.GetStateEntry(7).number, CPlaceGroupStateList::kNoState);
}

// The engine's calls, keeping the work area each new task is given.
class WorkAreaCalls final : public cvnDbTesting::ForwardingEngDbCalls {
public:
    std::vector<void*> areas;

    int32_t OpenTask(EngDbTask* task, void* context) override
    {
        areas.push_back(context);
        return real.OpenTask(task, context);
    }
    int32_t Clone(EngDbTask* task, EngDbTask source) override
    {
        areas.push_back(nullptr);   // a task of its own work area
        return real.Clone(task, source);
    }
};

// The map engine hands over a holder: one word that holds the work area. The tasks of the
// database and of its clone decompress in the work area held, never in the holder itself.
TEST_F(PlaceGroupTest, TasksTakeTheWorkAreaTheHolderHolds)
{
    WorkAreaCalls calls;   // outlives the databases, which close their tasks on it
    EngSetDbCalls(&calls);
    Write("wa", false);
    CPlaceGroupDatabase db(Config("wa", {{"NAME", "addr"}}).c_str(), 0);
    std::vector<uint8_t> area(kRdmWorkAreaSize);
    std::vector<uint8_t> cloneArea(kRdmWorkAreaSize);
    void* holder = area.data();
    void* cloneHolder = cloneArea.data();
    ASSERT_TRUE(db.Open(&holder));
    ASSERT_EQ(calls.areas.size(), 1u);
    EXPECT_EQ(calls.areas[0], area.data());

    std::unique_ptr<CPlaceGroupDatabase> clone(db.Clone(&cloneHolder));
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(calls.areas.size(), 2u);
    EXPECT_EQ(calls.areas[1], cloneArea.data()) << "the clone's task decompresses in its thread's area";
    int status = 0;
    char text[16] = {};
    ASSERT_TRUE(clone->UseNameCursor() && clone->Find("Chicago", &status));
    ASSERT_TRUE(clone->GetPlaceName(clone->Position(), text, sizeof text, nullptr, nullptr, nullptr));
    EXPECT_STREQ(text, "Chicago");
    clone.reset();

    std::unique_ptr<CPlaceGroupDatabase> own(db.Clone(nullptr));
    ASSERT_NE(own, nullptr) << "without a holder the task reserves its own area";
    EXPECT_EQ(calls.areas.back(), nullptr);
}

TEST_F(PlaceGroupTest, AClonedDatabaseReadsOnASecondThread)
{
    Write("cl", false);
    States("cl", {{"QTY", "1"}, {"0", "Illinois 17"}});
    CPlaceGroupDatabase db(Config("cl", {{"NAME", "addr"}, {"ZIPSTR_RULE", "USA"}, {"PLACE_TABLE_USE_ZIP_INDEX", "1"}}, "states.ini").c_str(), 0);
    CPlaceGroupDatabase closed("\\SDMMC\\none\\gplaces.ini", 0);
    EXPECT_EQ(closed.Clone(nullptr), nullptr);
    ASSERT_TRUE(db.Open(nullptr));
    std::unique_ptr<CPlaceGroupDatabase> clone(db.Clone(nullptr));
    ASSERT_NE(clone, nullptr);
    std::string name;
    std::string zip;
    uint16_t state = 0;
    std::thread reader([&] {
        char text[16] = {};
        int status = 0;
        if (clone->UseNameCursor() && clone->Find("Boston", &status) &&
            clone->GetPlaceName(clone->Position(), text, sizeof text, nullptr, nullptr, nullptr)) {
            name = text;
        }
        zip = ZipText(*clone, 2);
        state = clone->FindStateNumber("illinois");
    });
    reader.join();
    EXPECT_EQ(name, "Boston");
    EXPECT_EQ(zip, "60601");
    EXPECT_EQ(state, 17);
    clone.reset();
    EXPECT_EQ(db.FindStateNumber("Illinois"), 17) << "the source keeps the shared list";
}


// Map sets by the folder of their first map file; an empty folder stands for a set without one.
struct FolderList final : IPlaceGroupMapList {
    std::vector<std::string> folders;
    uint16_t MapSetCount() const override { return static_cast<uint16_t>(folders.size()); }
    bool FirstMapFile(uint16_t set, std::string* path, uint16_t* mapIndex) const override
    {
        if (set >= folders.size() || folders[set].empty()) {
            return false;
        }
        *path = "\\SDMMC\\" + folders[set] + "\\base.img";
        *mapIndex = static_cast<uint16_t>(10 * set);
        return true;
    }
};

TEST_F(PlaceGroupTest, EachMapSetWithAConfigurationGetsACursorAndClonesHaveTheirOwn)
{
    Write("withdb", false);
    Config("withdb", {{"NAME", "addr"}});
    Write("broken", false);
    Config("broken", {{"NAME", "nothing"}});
    FolderList list;
    list.folders = {"withdb", "nogplaces", "", "broken"};
    CPlaceGroupSet set(&list, nullptr);
    ASSERT_EQ(set.Count(), 4u);
    ASSERT_NE(set.Cursor(0), nullptr);
    EXPECT_EQ(set.Cursor(1), nullptr) << "no gplaces.ini beside the map";
    EXPECT_EQ(set.Cursor(2), nullptr) << "no first map file";
    EXPECT_EQ(set.Cursor(3), nullptr) << "a database that does not open";
    EXPECT_EQ(set.Cursor(4), nullptr);

    const auto find = [](CDbZipCursor& cursor, const char* name) {
        char text[16] = {};
        int match = 0;
        return cursor.UseNameCursor() && cursor.FindString(name, &match, -1) &&
                       cursor.GetPlaceName(text, sizeof text, nullptr, nullptr, nullptr, CDbKeyPosition{})
                   ? std::string(text)
                   : std::string("(none)");
    };
    EXPECT_EQ(find(*set.Cursor(0), "Chicago"), "Chicago");

    std::unique_ptr<CPlaceGroupSet> clone = set.Clone(nullptr);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->Count(), 4u);
    EXPECT_EQ(clone->MapList(), &list);
    ASSERT_NE(clone->Cursor(0), nullptr);
    EXPECT_NE(clone->Cursor(0)->Database(), set.Cursor(0)->Database()) << "its own database";
    EXPECT_EQ(clone->Cursor(1), nullptr);
    std::string found;
    std::thread reader([&] { found = find(*clone->Cursor(0), "Boston"); });
    reader.join();
    EXPECT_EQ(found, "Boston");
    EXPECT_EQ(find(*set.Cursor(0), "Boston"), "Boston");
}

// The start-up's place search over a map-set configuration: one entry per map set, by the
// folder of its first entry; a session copy has its own databases.
TEST_F(PlaceGroupTest, TheStartupMakesThePlaceGroupsOfTheConfiguredMapSets)
{
    Write("withdb", false);
    Config("withdb", {{"NAME", "addr"}});
    CMapSetConfig config;
    for (const char* folder : {"plain", "withdb"}) {
        const std::string relative = std::string("SDMMC/") + folder + "/set.ini";
        ASSERT_TRUE(cvnMapTesting::CHostFileWriter::Write("[MAP_INFO]\r\n", Host(relative)));
        ASSERT_EQ(config.AddMapSet(("\\SDMMC\\" + std::string(folder) + "\\set.ini").c_str()), 1);
    }

    CPlaceGroupFactory factory;
    CMapConfigStartupSeams seams;
    seams.placeSearch = &factory;
    CMapConfigStartup startup(nullptr, seams);
    std::unique_ptr<IPlaceSearchConfig> made(startup.CreatePlaceSearch(config, nullptr));
    auto* set = dynamic_cast<CPlaceGroupSet*>(made.get());
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->Count(), 2u);
    EXPECT_EQ(set->Cursor(0), nullptr) << "no gplaces.ini beside the first set";
    ASSERT_NE(set->Cursor(1), nullptr);
    int match = 0;
    EXPECT_TRUE(set->Cursor(1)->UseNameCursor() && set->Cursor(1)->FindString("Chicago", &match, -1));

    std::unique_ptr<IPlaceSearchConfig> copy(made->CloneForSession(nullptr));
    auto* clone = dynamic_cast<CPlaceGroupSet*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->MapList(), set->MapList()) << "the shared list";
    ASSERT_NE(clone->Cursor(1), nullptr);
    EXPECT_NE(clone->Cursor(1)->Database(), set->Cursor(1)->Database());
    EXPECT_TRUE(clone->Cursor(1)->UseNameCursor() && clone->Cursor(1)->FindString("Boston", &match, -1));
    // The databases of a copy read through the source's dictionary: the copy goes first.
    copy.reset();
    made.reset();

    CMapConfigStartup without;
    EXPECT_EQ(without.CreatePlaceSearch(config, nullptr), nullptr) << "no factory: no place search";
}

TEST_F(PlaceGroupTest, MapListsWithoutPlaceGroupsGiveEmptyEntriesAndNoClone)
{
    FolderList none;
    none.folders = {"a", "b", ""};
    CPlaceGroupSet set(&none, nullptr);
    ASSERT_EQ(set.Count(), 3u);
    for (uint32_t i = 0; i < set.Count(); ++i) {
        EXPECT_EQ(set.Cursor(i), nullptr) << i;
    }
    EXPECT_NE(set.Clone(nullptr), nullptr) << "the count and the list are kept";
    EXPECT_EQ(set.Clone(nullptr)->Count(), 3u);

    FolderList empty;
    CPlaceGroupSet nothing(&empty, nullptr);
    EXPECT_EQ(nothing.Count(), 0u);
    EXPECT_EQ(nothing.Clone(nullptr), nullptr);
    CPlaceGroupSet noList(nullptr, nullptr);
    EXPECT_EQ(noList.Clone(nullptr), nullptr);
}

}  // namespace
