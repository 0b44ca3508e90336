// The street location tree and the name search of layer tables, over layer and zip tables the
// writer makes and the engine reads: the levels each sort order gives, runs of equal keys in
// record order, entry texts, the cursor and the search by name, every level of a random street
// against the records it groups; typed names with their parts, name ranges of each kind
// against a scan, runs around a slot, the letter ranges of a table and the cursor over the
// streets of one place.
#include "CAddressDbWriter.h"
#include "CCountingEnginePool.h"
#include "CLayerTableWriter.h"
#include "CNameGroupTable.h"
#include "CNameIndex.h"
#include "CPlaceIndexTable.h"
#include "CSortOrderFileWriter.h"
#include "DbSortOrders.h"
#include "DbStreetNames.h"
#include "DbTestFixture.h"
#include "EngAllocators.h"
#include "EngFileStream.h"
#include "EngMemory.h"
#include "MainLayRecord.h"
#include "rdmEngDbCalls.h"
#include "PooledDbTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace cvnAddressTesting;

namespace {

using Pool = cvnMapTesting::CCountingEnginePool;

class NameIndexTest : public cvnAddressTesting::PooledDbTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PooledDbTest::SetUp());
    }
    void TearDown() override
    {
        reader_.reset();
        group_.Clear();
        PooledDbTest::TearDown();
    }

    uint32_t Zip(int32_t zip, const std::string& city, const std::string& settlement = "",
                 const std::string& state = "")
    {
        // One id a text, as the database stores each place name once.
        auto id = [this](const std::string& text) {
            if (text.empty()) {
                return 0u;
            }
            auto [at, added] = zipIds_.try_emplace(text, 0u);
            if (added) {
                at->second = contents_.zipNames.Add(text);
            }
            return at->second;
        };
        contents_.zips.push_back({zip, id(city), id(settlement), id(state)});
        return static_cast<uint32_t>(contents_.zips.size());
    }
    // Records of one street, one a zip slot, and a record of another street after them.
    void Street(const std::vector<uint32_t>& zipSlots)
    {
        street_ = contents_.names.Add("Main");
        for (uint32_t slot : zipSlots) {
            contents_.rows.push_back(LayerRow{street_, 1, 1, 0, {CLayerTableWriter::Bytes32(slot)}});
        }
        contents_.rows.push_back(LayerRow{contents_.names.Add("Oak"), 1, 1, 0, {CLayerTableWriter::Bytes32(1)}});
    }

    MainLayRecord& Build(int sortOrder = 0)
    {
        contents_.attributes = {{"Zip", 'l', 4}};
        std::string path = WriteDatabase(CLayerTableWriter::Build(contents_), "db");
        if (!alsoOpen_.empty()) {
            path += ";" + alsoOpen_;
        }
        EXPECT_EQ(EngDbCalls().OpenTask(&task_, nullptr), 0);
        EXPECT_EQ(EngDbCalls().Open(path.c_str(), "s", task_), 0);
        handle_.task = task_;
        reader_ = std::make_unique<MainLayRecord>(&handle_, 0);
        reader_->Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField, kSubValueField,
                      kMemberFile, kMemberRecordType, kLayerNameType, kLayerNameFile, nullptr);
        zip_.Bind(task_, &zipCache_);
        zip_.Init(0, kLayerZipFile, kLayerZipType, kLayerZipNameFile, kLayerZipNameType, contents_.extended ? 1 : 0);
        zip_.SetSortOrder(sortOrder);
        Opened();
        EXPECT_TRUE(reader_->SetZipLink(&zip_, places_, 0));
        const CLayerFieldDesc field{kGroupField + 1, 'l', 0, 4, 0, CLayerFieldDesc::kUnsigned};
        uint32_t count = 0;
        size_t size = 0;
        EXPECT_EQ(reader_->SetFields(&field, 1, &count, &size), &zip_);
        handle_.AllocateTexts(count, size);
        return *reader_;
    }

    // After the databases opened, before the reader takes its links.
    virtual void Opened() {}

    static std::string Text(CNameIndex& index, int32_t position)
    {
        char buffer[128] = {};
        return index.GetEntryText(position, buffer, sizeof buffer) ? buffer : "(false)";
    }
    static std::vector<std::string> Texts(CNameIndex& index)
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < index.GetEntryCount(); ++i) {
            out.push_back(Text(index, i));
        }
        return out;
    }
    static std::vector<int> Kinds(CNameIndex& index)
    {
        // Down the first entries to the bottom, then back up to the root.
        std::vector<int> kinds;
        while (index.Select(0)) {
            kinds.push_back(index.GetKind());
        }
        while (index.GoUp()) {
        }
        return kinds;
    }

    CNameGroupTable group_;
    LayerTableContents contents_;
    std::string alsoOpen_;                 // a further database, opened as database 1
    CPlaceIndexTable* places_ = nullptr;   // linked by Build
    std::map<std::string, uint32_t> zipIds_;
    uint32_t street_ = 0;
    CLayerHandleParts handle_;
    std::unique_ptr<MainLayRecord> reader_;
    ZipCityTbl zip_;
    CDbRecordCache zipCache_;
};

TEST_F(NameIndexTest, CitiesAreRunsInRecordOrderAndEachHasItsZips)
{
    contents_.extended = false;
    const uint32_t a1 = Zip(1001, "Avon");
    const uint32_t a2 = Zip(1002, "Avon");
    const uint32_t b = Zip(2001, "Bray");
    Street({a1, a2, b, b, a1});
    CNameIndex index(&Build(), &zip_, 1, 5);
    ASSERT_TRUE(index.Load());

    EXPECT_EQ(index.GetKind(), kNameIndexRoot);
    ASSERT_EQ(index.GetEntryCount(), 1);
    CNameIndexRange range;
    EXPECT_EQ(index.GetEntryValue(0, &range), street_);
    EXPECT_EQ(range.first, 1u);
    EXPECT_EQ(range.last, 5u);

    ASSERT_TRUE(index.Select(0));
    EXPECT_EQ(index.GetKind(), kNameIndexCity);
    EXPECT_EQ(Texts(index), (std::vector<std::string>{"Avon", "Bray", "Avon"})) << "A, A, B, B, A: three entries";
    const uint32_t ranges[3][2] = {{1, 2}, {3, 4}, {5, 5}};
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(index.GetEntryRange(i, &range));
        EXPECT_EQ(range.first, ranges[i][0]) << i;
        EXPECT_EQ(range.last, ranges[i][1]) << i;
    }
    EXPECT_EQ(index.FindValue(index.GetEntryValue(1, nullptr)), 1);
    EXPECT_EQ(index.FindValue(0x12345u), -1);

    // Without settlement and state data every city has a zip level.
    const std::vector<std::vector<std::string>> zips = {{"1001", "1002"}, {"2001"}, {"1001"}};
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(index.Select(i)) << i;
        EXPECT_EQ(index.GetKind(), kNameIndexZip);
        EXPECT_EQ(index.GetPositionInParent(), i);
        EXPECT_EQ(Texts(index), zips[static_cast<size_t>(i)]) << i;
        EXPECT_FALSE(index.Select(0)) << "the zip level is the last";
        ASSERT_TRUE(index.GoUp());
    }
    ASSERT_TRUE(index.GoUp());
    EXPECT_FALSE(index.GoUp()) << "the root has no parent";
    EXPECT_EQ(index.GetPositionInParent(), 0);
}

struct LevelCase {
    bool extended;
    int sortOrder;
    std::vector<int> kinds;
    bool stateFirst;
};

class NameIndexLevelsTest : public NameIndexTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(NameIndexLevelsTest, TheZipTablesSortOrderDecidesTheLevels)
{
    const LevelCase& c = GetParam();
    contents_.extended = c.extended;
    Street({Zip(1, "Avon", "North", "KY"), Zip(2, "Avon", "North", "OH")});
    CNameIndex index(&Build(c.sortOrder), &zip_, 1, 2);
    ASSERT_TRUE(index.Load());
    EXPECT_EQ(Kinds(index), c.kinds);
    EXPECT_EQ(index.IsStateFirst(), c.stateFirst);
    EXPECT_EQ(index.GetKind(), kNameIndexRoot) << "back at the root";
}

INSTANTIATE_TEST_SUITE_P(
    SortOrders, NameIndexLevelsTest,
    testing::Values(LevelCase{false, 0, {kNameIndexCity, kNameIndexZip}, false},
                    LevelCase{false, 2, {kNameIndexCity, kNameIndexZip}, true},
                    LevelCase{true, 1, {kNameIndexCity, kNameIndexSettlement, kNameIndexState, kNameIndexZip}, false},
                    LevelCase{true, 2, {kNameIndexCity, kNameIndexState, kNameIndexSettlement, kNameIndexZip}, true},
                    LevelCase{true, 0, {kNameIndexCity}, false}, LevelCase{true, 3, {kNameIndexCity}, false}));

TEST_F(NameIndexTest, EntryTextsOfEachLevel)
{
    const int32_t textZip = CAddressDbWriter::TextZip(contents_.zipNames.Add("SW1A 1AA"));
    const uint32_t one = Zip(501, "Avon\x04" "Avonmore", "", "KY");
    const uint32_t two = Zip(textZip, "Bray", "Lents", "");
    Street({one, two});
    zip_.SetPlainNumber(0);
    CNameIndex index(&Build(ZipCityTbl::kSortCitySettlementState), &zip_, 1, 2);
    ASSERT_TRUE(index.Load());
    ASSERT_TRUE(index.Select(0));
    EXPECT_EQ(Texts(index), (std::vector<std::string>{"Avon", "Bray"})) << "the primary name";

    struct Path {
        int32_t city;
        std::vector<std::string> texts;   // settlement, state, zip
    };
    const Path paths[] = {{0, {"Not present", "KY", "501"}}, {1, {"Lents", "Not present", "SW1A 1AA"}}};
    for (const Path& p : paths) {
        ASSERT_TRUE(index.Select(p.city));
        std::vector<std::string> texts;
        do {
            texts.push_back(Text(index, 0));
        } while (index.Select(0));
        EXPECT_EQ(texts, p.texts) << p.city;
        while (index.GetKind() != kNameIndexCity) {
            ASSERT_TRUE(index.GoUp());
        }
    }
    EXPECT_EQ(index.GetKind(), kNameIndexCity);

    char small[4] = {};
    ASSERT_TRUE(index.GetEntryText(1, small, sizeof small));
    EXPECT_STREQ(small, "Bra") << "cut to the buffer";
    EXPECT_FALSE(index.GetEntryText(2, small, sizeof small));
    EXPECT_FALSE(index.GetEntryText(-1, small, sizeof small));
    EXPECT_FALSE(index.GetEntryText(0, small, 0));
    EXPECT_FALSE(index.GetEntryText(nullptr, 0, small, sizeof small));
    EXPECT_TRUE(index.GetEntryText(index.Root(), 0, small, sizeof small)) << "any node";
}

TEST_F(NameIndexTest, FindByNameSelectsTheEntryOrTheNextOneAfterTheName)
{
    contents_.extended = false;
    Street({Zip(1, "Bergen"), Zip(2, "Oslo"), Zip(3, "Tromso")});
    CNameIndex index(&Build(), &zip_, 1, 3);
    ASSERT_TRUE(index.Load());
    struct Case {
        const char* name;
        int32_t position;   // -1: none
    };
    const Case cases[] = {
        {"Oslo", 1}, {"Bergen", 0}, {"Molde", 1}, {"Stavanger", 2}, {"Vardo", 2}, {"Alta", -1}, {"", -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(index.Select(0));
        int32_t position = 99;
        EXPECT_EQ(index.FindByName(c.name, &position), c.position >= 0) << c.name;
        EXPECT_EQ(position, c.position) << c.name;
        EXPECT_EQ(index.GetKind(), c.position >= 0 ? kNameIndexZip : kNameIndexCity) << "selected: " << c.name;
        if (c.position >= 0) {
            EXPECT_EQ(index.GetPositionInParent(), c.position);
            ASSERT_TRUE(index.GoUp());
        }
        ASSERT_TRUE(index.GoUp());
    }
}

TEST_F(NameIndexTest, PositionsOutsideTheNodeAndRunsOutsideTheTable)
{
    contents_.extended = false;
    Street({Zip(1, "Avon"), Zip(2, "Bray")});
    MainLayRecord& reader = Build();

    CNameIndex unloaded(&reader, &zip_, 1, 2);
    EXPECT_EQ(unloaded.GetEntryCount(), 0);
    EXPECT_FALSE(unloaded.Select(0));
    EXPECT_FALSE(unloaded.GoUp());
    int32_t position = 5;
    EXPECT_FALSE(unloaded.FindByName("Avon", &position));
    EXPECT_EQ(position, -1);

    struct Run {
        MainLayRecord* reader;
        ZipCityTbl* zip;
        uint32_t first;
        uint32_t last;
    };
    const Run refused[] = {
        {nullptr, &zip_, 1, 2}, {&reader, nullptr, 1, 2}, {&reader, &zip_, 0, 2}, {&reader, &zip_, 2, 1},
        {&reader, &zip_, 1, 4},   // the table holds three records
        {&reader, &zip_, 1, 0xFFFFFFFFu},
    };
    for (const Run& r : refused) {
        CNameIndex index(r.reader, r.zip, r.first, r.last);
        EXPECT_FALSE(index.Load()) << r.first << ".." << r.last;
        EXPECT_EQ(index.Root(), nullptr);
    }

    CNameIndex index(&reader, &zip_, 1, 2);
    ASSERT_TRUE(index.Load());
    ASSERT_TRUE(index.Select(0));
    CNameIndexRange range{7, 7};
    for (int32_t bad : {-1, 2, 1000}) {
        EXPECT_EQ(index.GetEntryValue(bad, &range), 0xFFFFFFFFu) << bad;
        EXPECT_FALSE(index.GetEntryRange(bad, &range)) << bad;
        EXPECT_FALSE(index.Select(bad)) << bad;
    }
    EXPECT_EQ(range.first, 7u) << "untouched";
    EXPECT_FALSE(index.GetEntryRange(0, nullptr));
    index.Close();
    EXPECT_EQ(index.Root(), nullptr);
    EXPECT_EQ(index.GetEntryCount(), 0);
    ASSERT_TRUE(index.Load()) << "loads again after Close";
    EXPECT_EQ(index.GetEntryCount(), 1);
}

// Each entry of each level is a maximal run of one key within its parent's range.
TEST_F(NameIndexTest, EveryLevelOfARandomStreetGroupsItsRecords)
{
    std::mt19937 random(85);
    std::vector<ZipRow> places;
    for (int z = 0; z < 12; ++z) {
        const std::string city = 'C' + std::to_string(z % 3);
        const std::string settlement = z % 4 == 0 ? "" : "S" + std::to_string(z % 2);
        const std::string state = 'T' + std::to_string(z % 5 / 2);
        Zip(100 + z % 7, city, settlement, state);
        places.push_back(contents_.zips.back());
    }
    std::vector<uint32_t> slots;
    for (int r = 0; r < 300; ++r) {
        slots.push_back(static_cast<uint32_t>(random() % 12 + 1));
    }
    Street(slots);
    CNameIndex index(&Build(ZipCityTbl::kSortCityStateSettlement), &zip_, 1, 300);
    ASSERT_TRUE(index.Load());

    auto key = [&](uint32_t slot, int kind) -> uint32_t {
        const ZipRow& p = places[slots[slot - 1] - 1];
        auto id = [](uint32_t v) { return v == 0 ? 0xFFFFFFFFu : v; };
        switch (kind) {
        case kNameIndexCity: return id(p.city);
        case kNameIndexSettlement: return id(p.settlement);
        case kNameIndexState: return id(p.state);
        default: return static_cast<uint32_t>(p.zip);
        }
    };
    size_t leaves = 0;
    std::vector<const CNameIndexNode*> pending{index.Root()->entries[0].child.get()};
    while (!pending.empty()) {
        const CNameIndexNode* node = pending.back();
        pending.pop_back();
        uint32_t expected = node->range.first;
        for (size_t i = 0; i < node->entries.size(); ++i) {
            const CNameIndexEntry& e = node->entries[i];
            ASSERT_EQ(e.range.first, expected);
            for (uint32_t s = e.range.first; s <= e.range.last; ++s) {
                ASSERT_EQ(key(s, node->kind), e.value) << node->kind << " slot " << s;
            }
            if (e.range.last < node->range.last) {
                ASSERT_NE(key(e.range.last + 1, node->kind), e.value) << "runs are maximal";
            }
            expected = e.range.last + 1;
            if (e.child != nullptr) {
                ASSERT_EQ(e.child->parent, node);
                ASSERT_EQ(e.child->positionInParent, static_cast<int32_t>(i));
                pending.push_back(e.child.get());
            } else {
                ASSERT_EQ(node->kind, kNameIndexZip);
                leaves += e.range.last - e.range.first + 1;
            }
        }
        ASSERT_EQ(expected, node->range.last + 1) << "the entries cover the node";
    }
    EXPECT_EQ(leaves, 300u) << "every record sits under one zip entry";
}

// ---- Name search ----------------------------------------------------------------------------

class NameSearchTest : public NameIndexTest {
protected:
    // Rows of the names as given (the table's order); each in city one.
    MainLayRecord& Names(const std::vector<std::string>& names, bool parts = false)
    {
        contents_.extended = false;
        const uint32_t zip = Zip(1, "Avon");
        for (const std::string& name : names) {
            contents_.rows.push_back(LayerRow{contents_.names.Add(name), 1, 1, 0, {CLayerTableWriter::Bytes32(zip)}});
        }
        MainLayRecord& reader = Build();
        if (parts) {
            EXPECT_TRUE(SetNameList(group_.nameParts, kCollationNoCase, "2 N SAN", nullptr, CNamePartSet::kPrefixes,
                                    nullptr, nullptr));
            EXPECT_TRUE(SetNameList(group_.nameParts, kCollationNoCase, "2 SW NE", nullptr, CNamePartSet::kSuffixes,
                                    nullptr, nullptr));
            EXPECT_TRUE(SetNameList(group_.nameParts, kCollationNoCase, "2 ST AVE", nullptr, CNamePartSet::kTypes,
                                    nullptr, nullptr));
        }
        reader.SetNameGroup(&group_);
        return reader;
    }
    static uint32_t Slot(MainLayRecord& reader)
    {
        uint32_t slot = 0;
        reader.GetPosition(&slot, nullptr);
        return slot;
    }
};

TEST_F(NameSearchTest, TypedNamesAreFoundByTheirPartsAndRefined)
{
    MainLayRecord& reader = Names({"Elm", "Main\tAVE", "Main\tST", "Main\tST\x11NE", "Maple", "Oak"}, true);
    struct Case {
        const char* typed;
        uint32_t slot;
        int status;   // 0: any
    };
    const Case cases[] = {
        {"Main St", 3, kDbFindExact},
        {"Main St NE", 4, kDbFindExact},
        {"main ave", 2, kDbFindExact},
        {"Main St SW", 3, 0},   // the suffix matches none: the street of the matched type
        {"Main Ave NE", 2, 0},
        {"Oak", 6, kDbFindExact},   // no parts: the text itself
        {"Map", 5, kDbFindAfter},
    };
    for (const Case& c : cases) {
        int status = -1;
        ASSERT_TRUE(reader.FindName(c.typed, &status)) << c.typed;
        EXPECT_TRUE(reader.IsCursorActive());
        EXPECT_EQ(Slot(reader), c.slot) << c.typed;
        if (c.status != 0) {
            EXPECT_EQ(status, c.status) << c.typed;
        }
        reader.ClearFound();
    }

    // A type no record has leaves the cursor on the base's first record, unmatched.
    int status = 0;
    ASSERT_TRUE(reader.FindKey("Main", &status));
    int matched = -1;
    reader.RefineNameMatch("Main\tRD", &matched);
    EXPECT_EQ(matched, 0);
    EXPECT_EQ(Slot(reader), 2u);
    reader.RefineNameMatch("Main\tST\x11NE", &matched);
    EXPECT_EQ(matched, 1);
    EXPECT_EQ(Slot(reader), 4u);

    // The bases of the formatted names make one run; the names themselves do not.
    CLayerNameRun run;
    ASSERT_TRUE(reader.GetSameBaseRange(3, &run, true));
    EXPECT_EQ(run.first, 2u);
    EXPECT_EQ(run.last, 4u);
    ASSERT_TRUE(reader.GetSameNameRange(3, &run, nullptr, true));
    EXPECT_EQ(run.first, 3u);
    EXPECT_EQ(run.last, 3u);
    ASSERT_TRUE(reader.FindNameRange("Main St", kNameRangeExact, &run));
    EXPECT_EQ(run.first, 3u);
    EXPECT_EQ(run.last, 3u);

    char base[kDbNameBuffer], type[kDbNameBuffer], prefix[kDbNameBuffer], suffix[kDbNameBuffer];
    ASSERT_TRUE(reader.SplitNameToParts("N Main St SW", base, type, prefix, suffix));
    EXPECT_STREQ(base, "Main");
    EXPECT_STREQ(type, "ST");
    EXPECT_STREQ(prefix, "N");
    EXPECT_STREQ(suffix, "SW");
    char joined[kDbNameBuffer];
    reader.JoinName("Main", "ST", "N", "SW", joined, sizeof joined);
    EXPECT_STREQ(joined, "N Main ST SW");
    EXPECT_TRUE(reader.DisplayName("Main\tST\x11NE", joined));
    EXPECT_STREQ(joined, "Main ST NE");
}

// A part that no record has does not end the refinement: the later parts are still looked for
// among the records matched so far, and a missing suffix leaves the match unmatched.
TEST_F(NameSearchTest, AMissingPartLeavesTheLaterPartsToBeMatched)
{
    MainLayRecord& reader = Names({"Elm", "Main\tAVE", "Main\tST", "Main\tST\x11NE", "Maple", "Oak"}, true);
    struct Case {
        const char* composite;
        uint32_t slot;
        int matched;
    };
    const Case cases[] = {
        {"Main\tRD\x11NE", 4, 0},          // no such type: the suffix among every Main
        {"Main\tST\x10N\x11NE", 4, 1},     // no such prefix: the suffix among the Main STs
        {"Main\tST\x10N\x11SW", 3, 0},     // nor such a suffix: the street of the type, unmatched
        {"Main\tAVE\x10SAN\x11NE", 2, 0},  // the one Main AVE has neither
    };
    for (const Case& c : cases) {
        int status = 0;
        ASSERT_TRUE(reader.FindKey("Main", &status));
        ASSERT_EQ(Slot(reader), 2u);
        int matched = -1;
        reader.RefineNameMatch(c.composite, &matched);
        EXPECT_EQ(Slot(reader), c.slot) << c.composite;
        EXPECT_EQ(matched, c.matched) << c.composite;
        reader.ClearFound();
    }
}

TEST_F(NameSearchTest, WithoutNamePartsTextsAreTakenWhole)
{
    MainLayRecord& reader = Names({"Elm", "Main St"});
    char composite[kDbNameBuffer];
    EXPECT_FALSE(reader.SplitNameParts(std::string(150, 'x').c_str(), composite, nullptr, nullptr));
    EXPECT_EQ(std::strlen(composite), 100u) << "cut to 100 characters";
    char base[kDbNameBuffer];
    EXPECT_FALSE(reader.SplitNameToParts("Main St", base, nullptr, nullptr, nullptr));
    char text[] = "Main St";
    char* parts[4] = {nullptr, text, text, text};
    reader.SplitComposite(text, &parts[0], &parts[1], &parts[2], &parts[3]);
    EXPECT_EQ(parts[0], text);
    EXPECT_EQ(parts[1], nullptr);
    char out[kDbNameBuffer];
    reader.JoinName("Main", "St", nullptr, "", out, sizeof out);
    EXPECT_STREQ(out, "Main St");
    EXPECT_FALSE(reader.DisplayName("Main\x02St\x01x", out));
    EXPECT_STREQ(out, "Main") << "cut at the first 3, 2 or 1";

    EXPECT_TRUE(reader.NameStartsWith(2, "main"));
    EXPECT_FALSE(reader.NameStartsWith(1, "main"));
    EXPECT_FALSE(reader.NameStartsWith(9, "main")) << "no such record";
    int status = 0;
    ASSERT_TRUE(reader.FindName("main st", &status));
    EXPECT_EQ(status, kDbFindExact);
    EXPECT_EQ(Slot(reader), 2u);
}

// Names of a small alphabet, one in five repeated, sorted as the table's key cursor sorts them.
std::vector<std::string> RandomNames(size_t count, std::mt19937& random)
{
    std::vector<std::string> names;
    const char letters[] = "abcABC";
    while (names.size() < count) {
        if (!names.empty() && random() % 5 == 0) {
            names.push_back(names[random() % names.size()]);
            continue;
        }
        std::string name;
        const size_t length = 1 + random() % 5;
        for (size_t i = 0; i < length; ++i) {
            name += letters[random() % 6];
        }
        names.push_back(name);
    }
    const CDbCollation collation(kCollationNoCase);
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return collation.Compare(a.c_str(), b.c_str(), true) < 0;
    });
    return names;
}

TEST_F(NameSearchTest, NameRangesOfEachKindAgreeWithAScan)
{
    std::mt19937 random(106);
    const std::vector<std::string> names = RandomNames(400, random);
    MainLayRecord& reader = Names(names);
    const CDbCollation collation(kCollationNoCase);
    auto scan = [&](const std::string& text, int kind) {
        CLayerNameRun run;
        for (uint32_t i = 0; i < names.size(); ++i) {
            const char* name = names[i].c_str();
            bool in = false;
            if (kind == kNameRangeExact) {
                in = collation.Compare(name, text.c_str(), true) == 0;
            } else if (kind == kNameRangeBelowMark) {
                in = collation.Compare(name, text.c_str(), true) >= 0 &&
                     collation.Compare(name, (text + "\x13").c_str(), true) < 0;
            } else {
                in = collation.CompareN(name, text.c_str(), text.size(), true) == 0;
            }
            if (in) {
                run.first = std::min(run.first, i + 1);
                run.last = run.last == CLayerNameRun::kNone ? i + 1 : std::max(run.last, i + 1);
            }
        }
        return run;
    };
    size_t found = 0;
    for (int kind : {kNameRangeExact, kNameRangeBelowMark, kNameRangeNextWeight}) {
        for (size_t length = 1; length <= 4; ++length) {
            for (int t = 0; t < 25; ++t) {
                std::string text = names[random() % names.size()].substr(0, length);
                if (t % 5 == 0) {
                    text += "c";   // often absent
                }
                const CLayerNameRun want = scan(text, kind);
                CLayerNameRun got;
                EXPECT_EQ(reader.FindNameRange(text.c_str(), kind, &got), want.first != CLayerNameRun::kNone)
                    << kind << " " << text;
                EXPECT_EQ(got.first, want.first) << kind << " " << text;
                EXPECT_EQ(got.last, want.last) << kind << " " << text;
                EXPECT_FALSE(reader.IsCursorActive());
                found += want.first != CLayerNameRun::kNone ? 1 : 0;
            }
        }
    }
    EXPECT_GT(found, 150u) << "most texts have a range";
}

TEST_F(NameSearchTest, NameRangesAtTheEdgesOfTheTable)
{
    // Kind 1 takes the text and its composite forms (separators below 19), kind 2 every name
    // beginning with it.
    MainLayRecord& reader =
        Names({"Ash", "Ash", "Birch", "Main", "Main\tST", "Main St", "Mainz", "Nut", "Oak", "Oak", "Oak"});
    struct Case {
        const char* text;
        int kind;
        uint32_t first;
        uint32_t last;
    };
    constexpr uint32_t kNone = CLayerNameRun::kNone;
    const Case cases[] = {
        {"oak", kNameRangeExact, 9, 11},  {"Ash", kNameRangeExact, 1, 2},  {"Elm", kNameRangeExact, kNone, kNone},
        {"Main", kNameRangeExact, 4, 4},  {"Main", kNameRangeNextWeight, 4, 7}, {"Main", kNameRangeBelowMark, 4, 5},
        {"O", kNameRangeNextWeight, 9, 11}, {"Zed", kNameRangeBelowMark, kNone, kNone},
        {"", kNameRangeNextWeight, kNone, kNone}, {"Oak", 3, kNone, kNone},
    };
    for (const Case& c : cases) {
        CLayerNameRun run{7, 7};
        EXPECT_EQ(reader.FindNameRange(c.text, c.kind, &run), c.first != kNone) << c.text << " " << c.kind;
        EXPECT_EQ(run.first, c.first) << c.text << " " << c.kind;
        EXPECT_EQ(run.last, c.last) << c.text << " " << c.kind;
    }
}

TEST_F(NameSearchTest, RunsAroundASlotAndTheTreeOverTheSameName)
{
    MainLayRecord& reader = Names({"Ash", "Main", "main", "Main", "Maple", "Oak"});
    struct Case {
        uint32_t slot;
        const char* text;   // null: the same name
        uint32_t first;
        uint32_t last;
    };
    const Case cases[] = {{3, nullptr, 2, 4}, {1, nullptr, 1, 1}, {6, nullptr, 6, 6}, {3, "ma", 2, 5},
                          {5, "map", 5, 5},   {2, "x", 2, 2}};
    for (const Case& c : cases) {
        CLayerNameRun run;
        if (c.text == nullptr) {
            ASSERT_TRUE(reader.GetSameNameRange(c.slot, &run, nullptr, true)) << c.slot;
        } else {
            ASSERT_TRUE(reader.GetMatchRange(c.slot, c.text, &run, true)) << c.text;
        }
        EXPECT_EQ(run.first, c.first) << c.slot;
        EXPECT_EQ(run.last, c.last) << c.slot;
        ASSERT_TRUE(reader.GetSameBaseRange(c.slot, &run, true)) << c.slot;
    }
    CLayerNameRun run;
    EXPECT_FALSE(reader.GetSameNameRange(0, &run, nullptr, true));
    EXPECT_EQ(run.first, CLayerNameRun::kNone);
    EXPECT_FALSE(reader.GetSameNameRange(8, &run, nullptr, true));

    CNameIndex tree;
    ASSERT_TRUE(reader.GetSameNameRange(2, &run, &tree, true));
    ASSERT_NE(tree.Root(), nullptr);
    EXPECT_EQ(tree.Root()->range.first, 2u);
    EXPECT_EQ(tree.Root()->range.last, 4u);
    ASSERT_TRUE(tree.Select(0));
    EXPECT_EQ(Texts(tree), (std::vector<std::string>{"Avon"}));
}

TEST(LetterRangesTest, HeadersGiveBucketsOrEveryRecord)
{
    struct Case {
        std::vector<std::pair<size_t, uint32_t>> words;   // bucket, word
        uint32_t lowest;
        uint32_t highest;
        std::vector<std::pair<size_t, CDbLetterRange>> ranges;   // buckets not (0, 0); all: every one
        bool all;
    };
    const Case cases[] = {
        {{{12, 5}, {13, 9}}, 1, 20, {{12, {5, 8}}, {13, {9, 20}}}, false},
        {{{0, 1}, {38, 20}}, 1, 20, {{0, {1, 19}}, {38, {20, 20}}}, false},
        {{}, 1, 20, {}, false},
        {{{12, 9}, {13, 5}}, 1, 20, {}, true},            // decreasing
        {{{5, 10}, {7, 3}}, 1, 20, {}, true},             // decreasing across an absent bucket
        {{{12, 5}, {13, 5}}, 1, 20, {}, true},            // equal
        {{{12, 21}}, 1, 20, {}, true},                    // beyond the records
        {{{12, 3}}, 4, 20, {}, true},                     // below them
        {{{12, 5}}, 9, 2, {}, true},                      // no records
    };
    for (const Case& c : cases) {
        uint32_t words[kDbLetterPositions] = {};
        for (const auto& [bucket, word] : c.words) {
            words[bucket] = word;
        }
        CDbLetterRange out[kDbLetterPositions];
        EXPECT_EQ(MainLayRecord::ReadLetterRanges(words, c.lowest, c.highest, out), 1);
        for (size_t k = 0; k < kDbLetterPositions; ++k) {
            CDbLetterRange want{0, 0};
            if (c.all) {
                want = {c.lowest, c.highest};
            }
            for (const auto& [bucket, range] : c.ranges) {
                if (bucket == k) {
                    want = range;
                }
            }
            EXPECT_EQ(out[k].first, want.first) << "bucket " << k << " of case " << (&c - cases);
            EXPECT_EQ(out[k].last, want.last) << "bucket " << k << " of case " << (&c - cases);
        }
    }
}

TEST_F(NameSearchTest, LetterRangesComeFromTheFirstNameRecord)
{
    std::string header(kDbLetterPositions * 4, '\0');
    const uint32_t a = 1;
    const uint32_t b = 3;
    std::memcpy(&header[12 * 4], &a, 4);
    std::memcpy(&header[13 * 4], &b, 4);
    contents_.names.Add(header, false);
    MainLayRecord& reader = Names({"Ash", "Apple", "Birch", "Box"});
    CDbLetterRange out[kDbLetterPositions];
    ASSERT_TRUE(reader.GetLetterRanges(out, 0));
    EXPECT_EQ(out[12].first, 1u);
    EXPECT_EQ(out[12].last, 2u);
    EXPECT_EQ(out[13].first, 3u);
    EXPECT_EQ(out[13].last, 4u);
    EXPECT_EQ(out[14].first, 0u);
    EXPECT_FALSE(reader.GetLetterRanges(nullptr, 0));
}

TEST_F(NameSearchTest, Utf8LayersTakeTheWholeTableForEveryLetter)
{
    // A UTF-8 order of a few letters; its layers' letter headers are not read.
    Utf8SortOrder order;
    order.flags = 0x8000 | 0x4000;
    order.codes = {0x0000, 'A', 'a', 'B', 'b'};
    order.primary = {0, 10, 10, 20, 20};
    WriteHost("SDMMC/maps/utf8.srt", order.Pack());
    EngSetFileHooks(&table_);
    const uint16_t collation = LoadSortOrder("\\SDMMC\\maps\\utf8.srt");
    EngSetFileHooks(nullptr);
    ASSERT_NE(collation, kDbNoCollation);
    ASSERT_TRUE(CDbCollation(collation).IsUtf8());
    std::string header(kDbLetterPositions * 4, '\0');
    const uint32_t first = 2;
    std::memcpy(&header[12 * 4], &first, 4);
    contents_.names.Add(header, false);
    group_.sortOrder = collation;
    MainLayRecord& reader = Names({"Apple", "Ash", "Birch"});
    CDbLetterRange out[kDbLetterPositions];
    ASSERT_TRUE(reader.GetLetterRanges(out, 0));
    for (size_t k = 0; k < kDbLetterPositions; ++k) {
        EXPECT_EQ(out[k].first, 1u) << k;
        EXPECT_EQ(out[k].last, 3u) << k;
    }
}

}  // namespace

namespace {

// Streets Ash (1-2), Birch (3), Elm (4-5) and Oak (6). The place index table in database 1:
// Avon has the runs of Ash and of Elm's first record, Bree those of Birch and Oak; the
// terminator's four index records (5-8) cover every street.
class PlaceCursorTest : public NameSearchTest {
protected:
    void TearDown() override
    {
        reader_.reset();
        places_ = nullptr;
        table_.reset();
        NameSearchTest::TearDown();
    }

    MainLayRecord& Open(bool terminator = true, uint32_t avonCount = 2)
    {
        AddressDbContents places;
        places.extended = false;
        const uint32_t avon = places.names.Add("Avon");
        const uint32_t bree = places.names.Add("Bree");
        const uint32_t ash = places.names.Add("Ash");
        const uint32_t birch = places.names.Add("Birch");
        const uint32_t elm = places.names.Add("Elm");
        const uint32_t oak = places.names.Add("Oak");
        places.zips = {{1, avon, 0, 0}, {2, bree, 0, 0}};
        places.places = {{1, 1, avonCount, 0, 0}, {2, 3, 2, 0, 0}};
        if (terminator) {
            places.places.push_back({0xFFFFFFFFu, 5, 4, 0, 0});
        }
        constexpr uint32_t kOwn = 0x80000000u;
        constexpr uint32_t kTwo = 1u << CDbRunRangeIterator::kRunShift;
        places.index = {{kOwn | kTwo | 1, ash}, {kOwn | 4, elm},        {kOwn | 3, birch}, {kOwn | 6, oak},
                        {kOwn | kTwo | 1, ash}, {kOwn | 3, birch}, {kOwn | kTwo | 4, elm}, {kOwn | 6, oak}};
        alsoOpen_ = WriteDatabase(CAddressDbWriter::Build(places), "db");
        table_.emplace();
        places_ = &*table_;
        return Names({"Ash", "Ash", "Birch", "Elm", "Elm", "Oak"});
    }
    void Opened() override
    {
        if (!table_) {
            return;
        }
        placeZips_.Bind(task_, &placeZipCache_);
        placeZips_.Init(1, kZipFile, kZipRecordType, kNameTextFile, kNameTextRecordType, 0);
        CPlaceTableNumbers numbers;
        numbers.database = 1;
        numbers.indexFile = kIndexFile;
        numbers.indexType = kIndexRecordType;
        numbers.placeFile = kPlaceFile;
        numbers.placeType = kPlaceRecordType;
        numbers.nameFile = kNameTextFile;
        numbers.nameType = kNameTextRecordType;
        numbers.nameField = 2000;
        numbers.value1Field = 2001;
        numbers.value2Field = 2002;
        table_->Init(numbers, task_, &placeNames_, &placeZips_, false, false);
        table_->SetCollation(kCollationNoCase);
        EXPECT_TRUE(table_->IsValid());
    }

    // The slots the active cursor walks from its first record.
    static std::vector<uint32_t> Walk(MainLayRecord& reader)
    {
        std::vector<uint32_t> slots;
        for (bool on = reader.First(); on; on = reader.Next()) {
            slots.push_back(Slot(reader));
        }
        reader.ClearFound();
        return slots;
    }
    // The slot and status of a find on the active cursor; slot 0 when it fails.
    static std::pair<uint32_t, int> Find(MainLayRecord& reader, const char* text)
    {
        int status = 0;
        const bool found = reader.FindKey(text, &status);
        const uint32_t slot = found ? Slot(reader) : 0;
        reader.ClearFound();
        return {slot, status};
    }

    std::optional<CPlaceIndexTable> table_;
    ZipCityTbl placeZips_;
    CDbRecordCache placeZipCache_;
    CDbRecordCache placeNames_;
};

using Slots = std::vector<uint32_t>;

TEST_F(PlaceCursorTest, APlaceCursorWalksAndFindsTheStreetsOfItsPlace)
{
    MainLayRecord& reader = Open();
    ASSERT_EQ(table_->IndexCount(), 4u);
    EXPECT_EQ(Walk(reader), (Slots{1, 2, 3, 4, 5, 6}));

    ASSERT_TRUE(reader.OpenPlaceCursor(1));
    EXPECT_TRUE(reader.IsPlaceCursorActive());
    EXPECT_EQ(Walk(reader), (Slots{1, 2, 4}));
    EXPECT_EQ(Find(reader, "Elm"), std::make_pair(4u, kDbFindExact));
    EXPECT_NE(Find(reader, "Birch").second, kDbFindExact);

    // Reopening moves the same cursor to another place.
    ASSERT_TRUE(reader.OpenPlaceCursor(2));
    EXPECT_EQ(Walk(reader), (Slots{3, 6}));
    EXPECT_EQ(Find(reader, "Oak"), std::make_pair(6u, kDbFindExact));

    ASSERT_TRUE(reader.ClosePlaceCursor());
    EXPECT_FALSE(reader.IsPlaceCursorActive());
    EXPECT_EQ(Walk(reader), (Slots{1, 2, 3, 4, 5, 6}));
}

TEST_F(PlaceCursorTest, PlacesByNameAndByThePlaceTablesPosition)
{
    MainLayRecord& reader = Open();
    const CZipCityRecord anyZip;
    ASSERT_TRUE(reader.OpenPlaceCursorByName("Bree", true, anyZip, false, true));
    EXPECT_EQ(Walk(reader), (Slots{3, 6}));
    EXPECT_FALSE(reader.OpenPlaceCursorByName("Carn", true, anyZip, false, true));

    int status = 0;
    ASSERT_TRUE(table_->Find("Avon", &status));
    ASSERT_TRUE(reader.OpenPlaceCursor(-1));
    EXPECT_EQ(Walk(reader), (Slots{1, 2, 4}));
    table_->ClearPositioned();
    EXPECT_FALSE(reader.OpenPlaceCursor(-1));
}

TEST_F(PlaceCursorTest, RefusedWhileFoundAndForPlacesWithoutARange)
{
    MainLayRecord& reader = Open();
    int status = 0;
    ASSERT_TRUE(reader.FindKey("Elm", &status));
    EXPECT_FALSE(reader.OpenPlaceCursor(1));
    EXPECT_FALSE(reader.SetPlaceCursorMode(1));
    reader.ClearFound();

    // A row past the terminator, or no row: the cursor over nothing is the active one.
    for (int32_t row : {0, 4, 99}) {
        EXPECT_FALSE(reader.OpenPlaceCursor(row)) << row;
        EXPECT_TRUE(reader.IsPlaceCursorActive()) << row;
        EXPECT_EQ(Walk(reader), Slots{}) << row;
        EXPECT_EQ(Find(reader, "Ash").first, 0u) << row;
    }
    ASSERT_TRUE(reader.ClosePlaceCursor());
    EXPECT_EQ(Find(reader, "Ash").first, 1u);
}

TEST_F(PlaceCursorTest, ARunPastTheIndexRecordsOpensNothing)
{
    // Avon claims index records 1 to 9 of 8.
    MainLayRecord& reader = Open(true, 9);
    EXPECT_FALSE(reader.OpenPlaceCursor(1));
    EXPECT_EQ(Walk(reader), Slots{});
    EXPECT_TRUE(reader.OpenPlaceCursor(2));
}

TEST_F(PlaceCursorTest, TheModeReturnsToTheTerminatorsRunsInsteadOfThePrimaryCursor)
{
    MainLayRecord& reader = Open();
    ASSERT_TRUE(reader.OpenPlaceCursor(1));
    // A place's cursor stays while the mode is set.
    ASSERT_TRUE(reader.SetPlaceCursorMode(1));
    EXPECT_EQ(Walk(reader), (Slots{1, 2, 4}));
    EXPECT_TRUE(reader.SetPlaceCursorMode(1));

    ASSERT_TRUE(reader.ClosePlaceCursor());
    EXPECT_TRUE(reader.IsPlaceCursorActive());
    EXPECT_EQ(Walk(reader), (Slots{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Find(reader, "Birch"), std::make_pair(3u, kDbFindExact));

    // Clearing the mode over the terminator's runs goes back to the primary cursor.
    ASSERT_TRUE(reader.SetPlaceCursorMode(0));
    EXPECT_FALSE(reader.IsPlaceCursorActive());
    EXPECT_EQ(Walk(reader), (Slots{1, 2, 3, 4, 5, 6}));
}

TEST_F(PlaceCursorTest, TheModeNeedsATerminator)
{
    MainLayRecord& reader = Open(false);
    EXPECT_FALSE(table_->HasTerminator());
    EXPECT_FALSE(reader.SetPlaceCursorMode(1));
    EXPECT_EQ(reader.PlaceCursorMode(), 0);
    EXPECT_TRUE(reader.SetPlaceCursorMode(0));
    ASSERT_TRUE(reader.OpenPlaceCursor(2));
    EXPECT_EQ(Walk(reader), (Slots{3, 6}));
}

TEST_F(PlaceCursorTest, FeatureRecordsAreFoundOverEveryStreetOnlyAndLeaveThePlaceCursorAlone)
{
    MainLayRecord& reader = Open();
    uint32_t nameId = 0;
    ASSERT_TRUE(reader.ReadNameIdAt(5, &nameId));
    // Names() gives every row feature 1 and sub-value 1, in no state's column; the second Elm
    // has its own name id.
    constexpr uint32_t kNoState = uint32_t{CNameGroupTable::kNone} << 16;
    uint32_t slot = 0;
    ASSERT_TRUE(reader.FindFeatureRecord(nameId, kNoState, 1, 1, &slot));
    EXPECT_EQ(slot, 5u);

    ASSERT_TRUE(reader.OpenPlaceCursor(1));
    EXPECT_FALSE(reader.FindFeatureRecord(nameId, kNoState, 1, 1, &slot));

    ASSERT_TRUE(reader.SetPlaceCursorMode(1));
    ASSERT_TRUE(reader.ClosePlaceCursor());
    slot = 0;
    ASSERT_TRUE(reader.FindFeatureRecord(nameId, kNoState, 1, 1, &slot));
    EXPECT_EQ(slot, 5u);
    // The place cursor still reads the index records' names.
    EXPECT_EQ(Find(reader, "Oak"), std::make_pair(6u, kDbFindExact));
    EXPECT_EQ(Walk(reader), (Slots{1, 2, 3, 4, 5, 6}));
}

}  // namespace
