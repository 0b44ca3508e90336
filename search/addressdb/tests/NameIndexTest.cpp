// The street location tree over layer and zip tables the writer makes and the engine reads:
// the levels each sort order gives, runs of equal keys in record order, entry texts, the cursor
// and the search by name, and every level of a random street against the records it groups.
#include "CAddressDbWriter.h"
#include "CCountingEnginePool.h"
#include "CLayerTableWriter.h"
#include "CNameIndex.h"
#include "DbTestFixture.h"
#include "EngAllocators.h"
#include "EngMemory.h"
#include "MainLayRecord.h"
#include "rdmEngDbCalls.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace cvnAddressTesting;

namespace {

using Pool = cvnMapTesting::CCountingEnginePool;

class NameIndexTest : public cvnDbTesting::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        RdmInstallEngDbCalls();
        Pool::live = 0;
        Pool::allowance = -1;
        EngPoolSetCallbacks(&Pool::Alloc, &Pool::Realloc, &Pool::Free, &Pool::Size);
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
    }
    void TearDown() override
    {
        reader_.reset();
        if (task_ != nullptr) {
            EngDbCalls().Close(task_);
            EngDbCalls().CloseTask(task_);
        }
        EngSetDbCalls(nullptr);
        EngFreeAllocators();
        EXPECT_EQ(Pool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        DbTest::TearDown();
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
        const std::string path = WriteDatabase(CLayerTableWriter::Build(contents_), "db");
        EXPECT_EQ(EngDbCalls().OpenTask(&task_, nullptr), 0);
        EXPECT_EQ(EngDbCalls().Open(path.c_str(), "s", task_), 0);
        handle_.task = task_;
        reader_ = std::make_unique<MainLayRecord>(&handle_, 0);
        reader_->Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField, kSubValueField,
                      kMemberFile, kMemberRecordType, kLayerNameType, kLayerNameFile, nullptr);
        zip_.Bind(task_, &zipCache_);
        zip_.Init(0, kLayerZipFile, kLayerZipType, kLayerZipNameFile, kLayerZipNameType, contents_.extended ? 1 : 0);
        zip_.SetSortOrder(sortOrder);
        EXPECT_TRUE(reader_->SetZipLink(&zip_, nullptr, 0));
        const CLayerFieldDesc field{kGroupField + 1, 'l', 0, 4, 0, CLayerFieldDesc::kUnsigned};
        uint32_t count = 0;
        size_t size = 0;
        EXPECT_EQ(reader_->SetFields(&field, 1, &count, &size), &zip_);
        handle_.AllocateTexts(count, size);
        return *reader_;
    }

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

    LayerTableContents contents_;
    std::map<std::string, uint32_t> zipIds_;
    uint32_t street_ = 0;
    CLayerHandleParts handle_;
    EngDbTask task_ = nullptr;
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
        const std::string city = "C" + std::to_string(z % 3);
        const std::string settlement = z % 4 == 0 ? "" : "S" + std::to_string(z % 2);
        const std::string state = "T" + std::to_string(z % 5 / 2);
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

}  // namespace
