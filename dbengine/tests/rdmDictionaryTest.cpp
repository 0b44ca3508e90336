// Dictionaries and the joint tables: every version, damaged and unsound dictionaries, key check
// values, kept names, two databases in one numbering and closing one of them, database names
// and modes, clones.
#include "DbFixtures.h"
#include "DbTestFixture.h"
#include "rdmInternals.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

using namespace cvnDbTesting;

namespace {

int16_t Le16(const uint8_t* p)
{
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

class DbDictionary : public DbTest {
protected:
    int16_t OpenCount(rdmTask task)
    {
        int16_t count = -1;
        EXPECT_EQ(d_internals(task, 0, 45, 0, &count, sizeof count), 0);
        return count;
    }
    std::vector<uint8_t> Entry(rdmTask task, int32_t topic, int32_t index, size_t size)
    {
        std::vector<uint8_t> bytes(size, 0xEE);
        EXPECT_EQ(d_internals(task, topic, 0, index, bytes.data(), bytes.size()), 0);
        return bytes;
    }
    // A database of one system record and one record type with two fields, in the version given.
    static DbLayout Small(const std::string& version, const std::string& name = "small")
    {
        DbSchema schema;
        schema.name = name;
        schema.version = version;
        schema.files = {DbFileDef{.name = name + ".d00"}, DbFileDef{.name = name + ".d01"}};
        schema.records = {DbRecordDef{.name = "SYS", .file = 0, .system = true},
                          DbRecordDef{.name = "ITEM", .file = 1, .fields = {Field("TEXT", 'c', 8, 8), Field("N", 'i', 4)}}};
        DbContent content;
        content.rows = {DbRow{.type = 0}, DbRow{.type = 1, .values = {"first", Bytes<int32_t>(1)}},
                        DbRow{.type = 1, .values = {"second", Bytes<int32_t>(2)}}};
        return CDbWriter::Layout(schema, content);
    }
    // Writes the dictionary as built from the image, the other files as laid out.
    std::string WriteWithDictionary(const DbLayout& layout, const std::string& dictionary, const std::string& folder)
    {
        for (const auto& [name, bytes] : layout.Files()) {
            WriteHost("SDMMC/" + folder + "/" + name, name == layout.name + ".dbd" ? dictionary : bytes);
        }
        return "\\SDMMC\\" + folder + "\\" + layout.name;
    }
};

TEST_F(DbDictionary, EveryVersionOpensOrIsRefusedAsItsTableSays)
{
    const struct {
        const char* version;
        int32_t status;
        int16_t number;
        int16_t slotHeader;
    } cases[] = {
        {"V3.00", 0, 300, 6},  {"V3.01", 0, 301, 6},  {"V5.00", 0, 500, 6},  {"V3.10", 0, 310, 0},
        {"V3.11", 0, 311, 0},  {"V5.10", 0, 510, 0},  {"U5.00", kRdmFileOpen, 0, 0},
        {"U5.10", kRdmFileOpen, 0, 0},                {"V4.00", kRdmIncompatible, 0, 0},
    };
    rdmTask task = OpenTask();
    int folder = 0;
    for (const auto& c : cases) {
        const std::string path = WriteDatabase(Small(c.version), "v" + std::to_string(folder++));
        ASSERT_EQ(d_open(path.c_str(), "s", task), c.status) << c.version;
        if (c.status != 0) {
            EXPECT_EQ(OpenCount(task), 0) << c.version;
            continue;
        }
        const std::vector<uint8_t> db = Entry(task, 9, 0, kRdmDescriptorBytes);
        EXPECT_EQ(Le16(&db[560]), c.number);
        EXPECT_EQ(Le16(&db[562]), c.slotHeader == 0 ? 1 : 0);
        EXPECT_EQ(Le16(&db[564]), c.slotHeader);
        EXPECT_EQ(Le16(&db[568]), c.slotHeader + 4);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&db[300])), "small");
        ASSERT_EQ(d_recfrst(10001, task, 0), 0) << c.version;
        char text[8];
        EXPECT_EQ(d_crread(1000, text, sizeof text, task, 0), 0);
        EXPECT_EQ(std::string(text, 5), "first");
    }
    // A version text not followed by 0x1A is no version.
    std::string dictionary = Small("V3.00").dictionary.Build();
    dictionary[5] = ' ';
    EXPECT_EQ(d_open(WriteWithDictionary(Small("V3.00"), dictionary, "noeof").c_str(), "s", task), kRdmIncompatible);
}

TEST_F(DbDictionary, DamagedOrMissingDictionaries)
{
    rdmTask task = OpenTask();
    const DbLayout small = Small("V3.00");
    const std::string whole = small.dictionary.Build();
    const struct {
        const char* what;
        std::string dictionary;
        int32_t status;
    } cases[] = {
        {"shorter than its version", whole.substr(0, 5), kRdmReadFailed},
        {"header cut", whole.substr(0, 12), kRdmReadFailed},
        {"file table cut", whole.substr(0, 22 + 60 + 30), kRdmReadFailed},
        {"record table cut", whole.substr(0, 22 + 2 * 60 + 10), kRdmReadFailed},
    };
    int folder = 0;
    for (const auto& c : cases) {
        const std::string path = WriteWithDictionary(small, c.dictionary, "d" + std::to_string(folder++));
        EXPECT_EQ(d_open(path.c_str(), "s", task), c.status) << c.what;
        EXPECT_EQ(OpenCount(task), 0) << c.what;
    }
    EXPECT_EQ(d_open("\\SDMMC\\none\\small", "s", task), kRdmInvalidDb);

    DbdImage many = small.dictionary;
    many.files.assign(256, DbdFile{.name = "k.key", .type = 'k'});
    EXPECT_EQ(d_open(WriteWithDictionary(small, many.Build(), "many").c_str(), "s", task), kRdmInvalidDb);
}

TEST_F(DbDictionary, UnsoundGeometryIsRefused)
{
    using Change = std::function<void(DbdImage&)>;
    const struct {
        const char* what;
        bool compacted;
        Change change;
    } cases[] = {
        {"record in a file outside the table", false, [](DbdImage& d) { d.records[1].file = 2; }},
        {"record in a key file", false, [](DbdImage& d) { d.files[1].type = 'k'; }},
        {"record longer than its slot", false, [](DbdImage& d) { d.records[2].length = 64; }},
        {"data offset beyond the record", false, [](DbdImage& d) { d.records[1].dataOffset = 53; }},
        {"fields beyond the field table", false, [](DbdImage& d) { d.records[2].fieldCount = 6; }},
        {"field outside its record", false, [](DbdImage& d) { d.fields[3].offset = 60; }},
        {"field of a record outside the table", false, [](DbdImage& d) { d.fields[0].record = 3; }},
        {"negative field length", false, [](DbdImage& d) { d.fields[1].length = -2; }},
        {"compound key entry outside the key table", false, [](DbdImage& d) { d.fields[6].offset = 2; }},
        {"key component beyond the key value", false, [](DbdImage& d) { d.keys[1].position = 5; }},
        {"key component of another record", false, [](DbdImage& d) { d.keys[0].field = 0; }},
        {"set owner outside the table", false, [](DbdImage& d) { d.sets[1].owner = 3; }},
        {"set members beyond the member table", false, [](DbdImage& d) { d.sets[1].memberCount = 2; }},
        {"set pointer beyond its owner", false, [](DbdImage& d) { d.sets[1].pointerOffset = 40; }},
        {"member pointer beyond its member", false, [](DbdImage& d) { d.members[1].pointerOffset = 52; }},
        {"member record outside the table", false, [](DbdImage& d) { d.members[0].record = 7; }},
        {"sort entry outside the field table", false,
         [](DbdImage& d) {
             d.sorts.push_back(DbdSort{9, 0});
             d.members[0].sortCount = 1;
         }},
        {"no slots per page", false, [](DbdImage& d) { d.files[1].slotsPerPage = 0; }},
        {"page size 0", false, [](DbdImage& d) { d.files[0].pageSize = 0; }},
        {"slot size 0", false, [](DbdImage& d) { d.files[0].slotSize = 0; }},
        {"slots beyond the page", false, [](DbdImage& d) { d.files[1].slotsPerPage = 9; }},
        {"compacted file without an index file", false, [](DbdImage& d) { d.files[1].flags = 0x40; }},
        {"negative table size", false, [](DbdImage& d) { d.counts[4] = -1; }},
        {"index slots shorter than two words", true, [](DbdImage& d) { d.files[2].slotSize = 4; }},
        {"compacted index file", true, [](DbdImage& d) { d.files[2].flags = 0x40; }},
    };
    rdmTask task = OpenTask();
    int folder = 0;
    for (const auto& c : cases) {
        DbLayout towns = TownsFixture::Build(c.compacted);
        DbdImage dictionary = towns.dictionary;
        c.change(dictionary);
        const std::string path = WriteWithDictionary(towns, dictionary.Build(), 'g' + std::to_string(folder++));
        EXPECT_EQ(d_open(path.c_str(), "s", task), kRdmIncompatible) << c.what;
        EXPECT_EQ(OpenCount(task), 0) << c.what;
    }
    // The unchanged dictionaries open.
    EXPECT_EQ(d_open(WriteDatabase(TownsFixture::Build(false), "plain").c_str(), "s", task), 0);
    EXPECT_EQ(d_open(WriteDatabase(TownsFixture::Build(true), "compacted").c_str(), "s", task), 0);
}

TEST_F(DbDictionary, AKeyFileIsListedButNeverRead)
{
    DbLayout small = Small("V3.00");
    const std::vector<CDbWriter::KeySlot> keys = {{0, "first", small.addresses[1]}, {0, "second", small.addresses[2]}};
    const std::string keyFile = CDbWriter::KeyFile(512, 8, keys);
    // The key page as 25.104 lays it out: the count at bytes 4-5, then slots of child page,
    // key number, value and address.
    const auto* page = reinterpret_cast<const uint8_t*>(keyFile.data()) + 512;
    EXPECT_EQ(Le16(page + 4), 2);
    EXPECT_EQ(Le16(page + 6), -1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(page + 12), 5), "first");
    EXPECT_EQ(static_cast<uint32_t>(page[20] | page[21] << 8), small.addresses[1] & 0xFFFF);
    small.schema.files.push_back(DbFileDef{.name = "small.k02", .type = 'k', .content = keyFile});
    small.dictionary.files.push_back(DbdFile{.name = "small.k02", .type = 'k', .slotsPerPage = 0, .slotSize = 18});
    small.files.push_back(DbFileImage{.tableIndex = 2});
    rdmTask task = OpenTask();
    ASSERT_EQ(d_open(WriteDatabase(small).c_str(), "s", task), 0);
    for (int32_t s = d_recfrst(10001, task, 0); s == 0; s = d_recnext(task, 0)) {
        char text[8];
        EXPECT_EQ(d_crread(1000, text, sizeof text, task, 0), 0);
    }
    const std::vector<uint8_t> handle = Entry(task, 2, 2, kRdmFileHandleBytes);
    EXPECT_EQ(handle[8], 'c');
    const rdmDba inKeyFile = 2u << 24 | 1;
    EXPECT_EQ(d_crset(&inKeyFile, task, 0), kRdmInvalidAddress);
    TakeReports();
}

TEST_F(DbDictionary, ACompactedDatabaseHoldsOneRecordTypePerDataFile)
{
    DbLayout shared = TownsFixture::Build(false);
    shared.dictionary.version = "V3.10";
    rdmTask task = OpenTask();
    EXPECT_EQ(d_open(WriteDatabase(shared).c_str(), "s", task), kRdmNotCompacted);
    EXPECT_EQ(OpenCount(task), 0);
}

TEST_F(DbDictionary, KeyCheckValuesKeepTheDictionaryClosed)
{
    const struct {
        std::string tail;
        int32_t status;
    } cases[] = {
        {std::string(32, 'k'), kRdmBadKeyCheck},
        {"0000" + std::string(32, 'k'), kRdmBadKeyCheck},
        {"0001" + std::string(32, 'k'), 0},
        {std::string(33, 'k'), 0},
        {std::string(31, 'k'), 0},
        {"", 0},
    };
    rdmTask task = OpenTask();
    int folder = 0;
    for (const auto& c : cases) {
        DbLayout small = Small("V3.00");
        small.dictionary.tail = c.tail;
        EXPECT_EQ(d_open(WriteDatabase(small, 'k' + std::to_string(folder++)).c_str(), "s", task), c.status)
            << c.tail.size();
    }
}

TEST_F(DbDictionary, NamesAreKeptOnlyWithTheirOption)
{
    const std::string path = WriteDatabase(TownsFixture::Build(false));
    rdmTask task = OpenTask();
    ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
    char name[32] = "untouched";
    EXPECT_EQ(d_internals(task, 19, 0, 2, name, sizeof name), 0);
    EXPECT_STREQ(name, "untouched");

    ASSERT_EQ(d_close(task), 0);
    ASSERT_EQ(d_on_opt(kRdmOptKeepNames, task), 0);
    ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
    const struct {
        int32_t topic;
        int32_t index;
        const char* name;
    } cases[] = {{19, 2, "TOWN"}, {19, 0, "SYSTEM"}, {21, 6, "TOWN_KEY"}, {21, 0, "REGION_NAME"}, {20, 1, "TOWNS"}};
    for (const auto& c : cases) {
        EXPECT_EQ(d_internals(task, c.topic, 0, c.index, name, sizeof name), 0);
        EXPECT_STREQ(name, c.name);
    }
    EXPECT_EQ(d_internals(task, 19, 0, 3, name, sizeof name), kRdmInvalidId);

    // Too few name lines: the missing names are empty.
    DbLayout few = TownsFixture::Build(false, "few");
    few.dictionary.names.resize(2);
    ASSERT_EQ(d_open(WriteDatabase(few, "few").c_str(), "s", task), 0);
    EXPECT_EQ(d_internals(task, 19, 0, 1, name, sizeof name), 0);
    EXPECT_STREQ(name, "REGION");
    EXPECT_EQ(d_internals(task, 20, 0, 1, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
}

TEST_F(DbDictionary, TwoDatabasesShareOneNumberingUntilTheFirstCloses)
{
    const std::string towns = WriteDatabase(TownsFixture::Build(false), "a");
    const std::string roads = WriteDatabase(RoadsFixture::Build(false), "b");
    rdmTask task = OpenTask();
    ASSERT_EQ(d_open((towns + ";" + roads).c_str(), "s", task), 0);
    EXPECT_EQ(OpenCount(task), 2);

    std::vector<uint8_t> db = Entry(task, 9, 1, kRdmDescriptorBytes);
    EXPECT_EQ(Le16(&db[2]), 2);    // first file
    EXPECT_EQ(Le16(&db[4]), 4);    // record types
    EXPECT_EQ(Le16(&db[6]), 3);    // first record
    EXPECT_EQ(Le16(&db[26]), 2);   // first key entry
    EXPECT_EQ(Le16(&db[32]), 0);   // the zero word
    int32_t index = -1;
    ASSERT_EQ(d_recnum(&index, 10001, task, 1), 0);
    EXPECT_EQ(index, 4);
    ASSERT_EQ(d_fldnum(&index, kSegmentKey, task, 1), 0);
    EXPECT_EQ(index, 16);
    std::vector<uint8_t> key = Entry(task, 7, 16, kRdmFieldEntryBytes);
    EXPECT_EQ(key[1], 'k');
    EXPECT_EQ(Le16(&key[10]), 2);   // the roads' first key entry
    std::vector<uint8_t> entry = Entry(task, 8, 2, kRdmKeyEntryBytes);
    EXPECT_EQ(Le16(&entry[0]), 16);
    EXPECT_EQ(Le16(&entry[2]), 14);   // TO

    ASSERT_EQ(d_iclose(task, 0), 0);
    EXPECT_EQ(OpenCount(task), 1);
    ASSERT_EQ(d_fldnum(&index, kSegmentKey, task, 0), 0);
    EXPECT_EQ(index, 9);
    key = Entry(task, 7, 9, kRdmFieldEntryBytes);
    EXPECT_EQ(Le16(&key[10]), 0);
    entry = Entry(task, 8, 0, kRdmKeyEntryBytes);
    EXPECT_EQ(Le16(&entry[0]), 9);
    EXPECT_EQ(Le16(&entry[2]), 7);
    db = Entry(task, 9, 0, kRdmDescriptorBytes);
    EXPECT_EQ(Le16(&db[2]), 0);
    EXPECT_EQ(Le16(&db[6]), 0);

    // The roads read as before.
    ASSERT_EQ(d_recfrst(kSegment, task, 0), 0);
    char value[8];
    ASSERT_EQ(d_crread(kSegmentKey, value, sizeof value, task, 0), 0);
    EXPECT_EQ(std::string(value, 8), Bytes<int32_t>(1) + Bytes<int32_t>(0));
}

TEST_F(DbDictionary, DatabaseNamesAndNumbers)
{
    const std::string towns = WriteDatabase(TownsFixture::Build(false), "a");
    const std::string roads = WriteDatabase(RoadsFixture::Build(false), "b");
    rdmTask task = OpenTask();
    ASSERT_EQ(d_open((towns + ";" + roads).c_str(), "s", task), 0);
    TakeReports();
    EXPECT_EQ(d_dbnum("towns", task), 0);
    EXPECT_EQ(d_dbnum(towns.c_str(), task), 0);
    EXPECT_EQ(d_dbnum("roads", task), 1);
    EXPECT_EQ(d_dbnum("\\SDMMC\\b\\towns", task), kRdmInvalidDb);
    EXPECT_EQ(d_dbnum("Towns", task), kRdmInvalidDb);
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_EQ(d_dbnum(std::string(525, 'n').c_str(), task), kRdmNameTooLong);
    EXPECT_EQ(d_dbnum(std::string(260, 'n').c_str(), task), kRdmNameTooLong);
    EXPECT_EQ(d_dbnum(("\\" + std::string(263, 'd') + "\\n").c_str(), task), kRdmNameTooLong);

    EXPECT_EQ(d_setdb(1, task), 0);
    ASSERT_EQ(d_recfrst(kRoad, task, kRdmCurrentDb), 0);
    EXPECT_EQ(d_setdb(2, task), kRdmInvalidDb);
    EXPECT_EQ(d_recfrst(kRoad, task, 2), kRdmInvalidDb);
    // Closing the current database: database 0 takes its place.
    EXPECT_EQ(d_iclose(task, kRdmCurrentDb), 0);
    EXPECT_EQ(OpenCount(task), 1);
    EXPECT_EQ(d_dbnum("towns", task), 0);
    EXPECT_EQ(d_recfrst(kTown, task, kRdmCurrentDb), 0);
    // Closing the only database closes all.
    EXPECT_EQ(d_iclose(task, 0), 0);
    EXPECT_EQ(OpenCount(task), 0);
    EXPECT_EQ(d_recfrst(kTown, task, 0), kRdmDbNotOpen);

    EXPECT_EQ(d_open((towns + ";" + towns).c_str(), "s", task), kRdmInvalidDb);
    EXPECT_EQ(d_open(("\\SDMMC\\" + std::string(520, 'd') + "\\towns").c_str(), "s", task), kRdmNameTooLong);
    EXPECT_EQ(d_open(("\\" + std::string(263, 'd') + "\\towns").c_str(), "s", task), kRdmNameTooLong);
    EXPECT_EQ(d_open(("\\SDMMC\\" + std::string(260, 't')).c_str(), "s", task), kRdmNameTooLong);
    EXPECT_EQ(OpenCount(task), 0);
}

TEST_F(DbDictionary, ModeLetters)
{
    const std::string path = WriteDatabase(Small("V3.00"));
    const struct {
        const char* mode;
        int32_t status;
        int32_t state;
    } cases[] = {{"s", 0, 1}, {"S", 0, 1}, {"x", 0, 2}, {"X", 0, 2}, {"o", 0, 2}, {nullptr, 0, 2},
                 {"s", 0, 1}, {"", 0, 1},  {"q", kRdmInvalidLock, 0}, {"", 0, 1}};
    rdmTask task = OpenTask();
    for (const auto& c : cases) {
        EXPECT_EQ(d_open(path.c_str(), c.mode, task), c.status) << (c.mode ? c.mode : "null");
        int32_t state = -1;
        EXPECT_EQ(d_internals(task, 0, 0, 0, &state, sizeof state), 0);
        EXPECT_EQ(state, c.state) << (c.mode ? c.mode : "null");
    }
}

TEST_F(DbDictionary, FilesNamedInAnotherLetterCaseThanOnDisk)
{
    DbLayout towns = TownsFixture::Build(false);
    for (DbdFile& file : towns.dictionary.files) {
        std::transform(file.name.begin(), file.name.end(), file.name.begin(), [](char c) { return std::toupper(c); });
    }
    for (const auto& [name, bytes] : towns.Files()) {
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return std::tolower(c); });
        WriteHost("SDMMC/db/" + lower, bytes);
    }
    rdmTask task = OpenTask();
    ASSERT_EQ(d_open("\\sdmmc\\DB\\Towns", "s", task), 0) << "the dictionary is towns.dbd on disk";
    ASSERT_EQ(d_recfrst(kTown, task, 0), 0);
    char name[20];
    EXPECT_EQ(d_crread(kTownName, name, sizeof name, task, 0), 0);
    EXPECT_EQ(std::string(name, 8), "Town 0-0");
}

TEST_F(DbDictionary, AClonesSharesTheSourcesDatabases)
{
    const std::string towns = WriteDatabase(TownsFixture::Build(true), "a");
    const std::string roads = WriteDatabase(RoadsFixture::Build(true), "b");
    rdmTask source = OpenTask();
    ASSERT_EQ(d_open((towns + ";" + roads).c_str(), "s", source), 0);
    rdmTask clone = OpenTask();
    ASSERT_EQ(d_setpages(6, 6, clone), 0);
    ASSERT_EQ(d_clone(clone, source), 0);
    EXPECT_EQ(OpenCount(clone), 2);
    for (rdmTask task : {source, clone}) {
        ASSERT_EQ(d_reclast(kSegment, task, 1), 0);
        int32_t from = -1;
        EXPECT_EQ(d_crread(kSegmentFrom, &from, sizeof from, task, 1), 0);
        EXPECT_EQ(from, RoadsFixture::kRoads * RoadsFixture::kSegmentsPerRoad - 1);
    }
    // The clone's page cache is its own.
    int16_t pages = 0;
    EXPECT_EQ(d_internals(clone, 0, 69, 0, &pages, sizeof pages), 0);
    EXPECT_EQ(pages, 6);

    EXPECT_EQ(d_iclose(clone, 0), kRdmNotImplemented);
    rdmTask busy = OpenTask();
    ASSERT_EQ(d_open(towns.c_str(), "s", busy), 0);
    EXPECT_EQ(d_clone(busy, source), kRdmNotClosed);
    EXPECT_EQ(d_clone(busy, nullptr), kRdmInvalidTask);

    ASSERT_EQ(d_close(clone), 0);
    EXPECT_EQ(OpenCount(clone), 0);
    ASSERT_EQ(d_recfrst(kTown, source, 0), 0);
    // A closed clone opens databases of its own.
    ASSERT_EQ(d_open(roads.c_str(), "s", clone), 0);
    EXPECT_EQ(d_recfrst(kRoad, clone, 0), 0);
}

}  // namespace
