// The auxiliary pairs of a map set over the layer cache: opening and registering the pair
// lists of the three kinds, the cell tables the cache makes from the registered pairs, and a
// feature's traffic record and range spans read through them.
#include "CAuxPairLists.h"
#include "CAuxTableFactory.h"
#include "CBlockInflate.h"
#include "CCellSideTables.h"
#include "CEngLayerRecord.h"
#include "CEngineState.h"
#include "CFeatureAttributeBlock.h"
#include "CFastCacheEntry.h"
#include "CIniFile.h"
#include "CRoutingConfig.h"
#include "CVFileSystem.h"
#include "CellIndexReaders.h"
#include "EngContainers.h"
#include "EngLayerPairs.h"
#include "IFastCacheSource.h"
#include "LayerTestSupport.h"

#include "CAuxPairWriter.h"
#include "CCellIndexWriter.h"
#include "CContainerImageWriter.h"
#include "CFastCacheWriter.h"
#include "CFirstEntrySource.h"
#include "CIniTextWriter.h"
#include "CItemBlockWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using cvnLayerTesting::FakeContainers;
using cvnLayerTesting::LayerTest;
using cvnLayerTesting::TestLayer;
using cvnMapTesting::AuxRangeKey;
using cvnMapTesting::AuxTrafficKey;
using cvnMapTesting::CAuxPairWriter;
using cvnMapTesting::CCellIndexWriter;
using cvnMapTesting::CellIndexEntry;

// The layers' own cells come from the fake reader; a pair's cell index is read for real.
struct PairContainers final : IMapContainerServices {
    explicit PairContainers(FakeContainers& layers, const std::vector<CEngineStream>& streams)
        : m_layers(layers), m_streams(streams)
    {
    }
    CLayerCellReader* CreateCellReader(uint32_t first, uint32_t last, CEngineStream* file, CLayerCache* cache,
                                       CLayerLockPool* pool, int lock, int mode) override
    {
        if (file >= m_streams.data() && file < m_streams.data() + m_streams.size()) {
            return m_layers.CreateCellReader(first, last, file, cache, pool, lock, mode);
        }
        ++pairReaders;
        return CreateLayerCellReader(first, last, file, cache, pool, lock, mode);
    }
    int BuildBlockTable(CLayerShared* record) override { return m_layers.BuildBlockTable(record); }
    void FreeBlockTable(CLayerShared* record) override { m_layers.FreeBlockTable(record); }
    void DeriveValues(uint32_t a, uint32_t b, uint16_t values[2]) override { m_layers.DeriveValues(a, b, values); }
    CCompressedBlock* ReadCompressedBlock(const CLayerBlock& block, int version, uint32_t value,
                                          CLayerData* data) override
    {
        return m_layers.ReadCompressedBlock(block, version, value, data);
    }
    int DecodeCellHeader(uint32_t cell, CLayerShared* record, CLayerData* data, uint32_t values[4]) override
    {
        return m_layers.DecodeCellHeader(cell, record, data, values);
    }
    int DecodeCellHeaderBox(uint32_t cell, const int32_t box[4], uint32_t values[4]) override
    {
        return m_layers.DecodeCellHeaderBox(cell, box, values);
    }

    int pairReaders = 0;

private:
    FakeContainers& m_layers;
    const std::vector<CEngineStream>& m_streams;
};

// Engine layers and their files by number; the containers of the map set by number.
class PairSource final : public IAuxPairSource {
public:
    const char* ContainerPath(uint32_t container) override
    {
        return container < containers.size() ? containers[container].c_str() : nullptr;
    }
    bool GetLayerPath(uint32_t layer, char* out, uint32_t size) override
    {
        return Copy(layer < paths.size() ? paths[layer] : "", out, size);
    }
    bool GetLayerFileName(uint32_t layer, char* out, uint32_t size) override
    {
        return Copy(layer < names.size() ? names[layer] : "", out, size);
    }

    std::vector<std::string> containers;
    std::vector<std::string> paths;
    std::vector<std::string> names;

private:
    static bool Copy(const std::string& text, char* out, uint32_t size)
    {
        if (text.empty() || text.size() + 1 > size) {
            return false;
        }
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = '\0';
        return true;
    }
};

constexpr uint32_t kPartOffset = 30;   // parts lie behind a few bytes of other data

class AuxPairTest : public LayerTest {
protected:
    static constexpr uint8_t kArc = 17;
    static constexpr uint8_t kChain = 18;
    static constexpr uint8_t kPoint = 11;

    void SetUp() override
    {
        LayerTest::SetUp();
        EngSetMapContainerServices(&pairs_);
        EngSetMapDatabaseServices(&factory_);
    }
    void TearDown() override
    {
        // The lists' locators live in the layer cache: they go before it.
        records_.CAuxPairList::Free();
        routing_.Traffic().Free();
        routing_.Segments().Free();
        CTrafficRules::Global().Clear();
        LayerTest::TearDown();
        CVFileSystem::DestroyInstance();
    }

    static TestLayer Kind(uint8_t kind)
    {
        TestLayer layer = Layer(10, 0, kind);
        layer.header.firstParameter = 0;
        layer.header.secondParameter = 20;
        return layer;
    }
    // The layers, their engine records and cells 0 to 9 in each layer.
    void MakeLayers(const std::vector<uint8_t>& kinds)
    {
        std::vector<TestLayer> layers;
        for (uint8_t kind : kinds) {
            layers.push_back(Kind(kind));
            CEngLayerRecord record{};
            record.recordKind = kind;
            engine_.push_back(record);
        }
        MakeMapSet(layers);
        ASSERT_EQ(SetupAll(), 1);
        AddBlocks(0, 10);
    }
    static std::string Path(uint32_t layer, const char* extension)
    {
        return "SDMMC/maps/L" + std::to_string(layer) + "." + extension;
    }
    // A pair file whose parts lie one after another from kPartOffset, and its cell index.
    // How a part is stored: as it is, deflated whole, or as it is with the compression bit
    // (traffic parts compress their blocks themselves).
    enum class Stored { kPlain, kDeflated, kFlagged };
    static std::pair<std::string, std::string> PairFiles(const std::vector<std::pair<uint32_t, std::string>>& parts,
                                                         const std::vector<Stored>& forms = {})
    {
        std::string data(kPartOffset, 'x');
        std::vector<CellIndexEntry> entries;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Stored form = i < forms.size() ? forms[i] : Stored::kPlain;
            const std::string stored =
                form == Stored::kDeflated ? cvnMapTesting::CItemBlockWriter::Zlib(parts[i].second) : parts[i].second;
            entries.push_back({parts[i].first, static_cast<uint32_t>(data.size()),
                               static_cast<uint32_t>(stored.size()) |
                                   (form != Stored::kPlain ? CBlockInflate::kCompressedFlag : 0u)});
            data += stored;
        }
        return {data, CCellIndexWriter::Entries(entries, false)};
    }
    void WritePair(uint32_t layer, const char* data, const char* index,
                   const std::pair<std::string, std::string>& files)
    {
        WriteHost(Path(layer, data), files.first);
        WriteHost(Path(layer, index), files.second);
    }
    // The layer's cell with its table of the kind: the table, or null.
    CAuxTable* CellTable(uint32_t layer, uint32_t cell, int kind)
    {
        CLayerCell::DropDecoder(&slot_);
        CLayerCursor::Close(&cursor_);
        if (CLayerCursor::Open(static_cast<int>(layer), &cursor_, &data_) != 1 ||
            CLayerCache::LoadCell(cursor_.record->CellTable(), cell, &cursor_, &data_) != 1 ||
            CLayerCell::GetDecoder(cursor_.cell, &slot_, kind, &data_) != 1) {
            return nullptr;
        }
        return CAuxTableDecoder::TableOf(slot_);
    }
    void DropCell()
    {
        CLayerCell::DropDecoder(&slot_);
        CLayerCursor::Close(&cursor_);
    }

    PairContainers pairs_{containers_, streams_};
    CAuxTableFactory factory_;
    std::vector<CEngLayerRecord> engine_;
    CLayerRecordList records_;
    CRoutingPairLists routing_;
    CLayerCursor cursor_;
    CLayerDecoderSlot* slot_ = nullptr;
};

std::vector<uint16_t> Values(const CAuxTable* table, int32_t key1, int32_t key2)
{
    std::vector<uint16_t> out;
    const auto* keys = dynamic_cast<const CKeyValueTable*>(table);
    if (keys == nullptr) {
        return out;
    }
    CNameTableCursor cursor(keys);
    if (cursor.Find(key1, key2)) {
        for (bool more = cursor.IsValid(); more; more = cursor.Next()) {
            out.push_back(cursor.GetValue());
        }
    }
    return out;
}

TEST_F(AuxPairTest, TheKeyTableListOpensThePairsOfArcAndChainLayersAndRegistersThem)
{
    MakeLayers({kArc, kPoint, kChain, kChain});
    const auto files = PairFiles({});
    WritePair(0, "car", "cct", files);
    WritePair(1, "car", "cct", files);   // a point layer: never opened
    WriteHost(Path(2, "cct"), files.second);   // no data file: no pair
    WritePair(3, "car", "cct", files);

    ASSERT_TRUE(records_.Load(engine_.data(), 4, &data_, nullptr));
    EXPECT_TRUE(records_.IsLoaded());
    ASSERT_EQ(records_.Count(), 2u) << "the list counts only the pairs that opened";
    EXPECT_EQ(CAuxPairList::Current(CAuxTable::kKeyValues), &records_);
    const int32_t expected[] = {0, kEngNoPair, kEngNoPair, 1};
    for (uint32_t layer = 0; layer < 4; ++layer) {
        EXPECT_EQ(EngLayerGetPair(CAuxTable::kKeyValues, layer), expected[layer]) << layer;
        EXPECT_EQ(EngLayerGetPair(CAuxTable::kTrafficHistory, layer), kEngNoPair);
    }
    EXPECT_EQ(records_.Pair(1)->layer, 3u);
    EXPECT_EQ(records_.Pair(0)->files.streams[0].handle, -1) << "handles closed after the probe";

    // Freed, nothing stays registered that could lead a cell load to freed pairs.
    records_.Free(false);
    EXPECT_EQ(records_.Count(), 0u);
    EXPECT_FALSE(records_.IsLoaded());
    EXPECT_EQ(CAuxPairList::Current(CAuxTable::kKeyValues), nullptr);
    EXPECT_EQ(EngLayerGetPair(CAuxTable::kKeyValues, 0), kEngNoPair);
    EXPECT_EQ(EngLayerGetPair(CAuxTable::kKeyValues, 3), kEngNoPair);
    records_.Free(true);
    EXPECT_EQ(records_.Count(), 2u) << "reloaded from the same layers";
    EXPECT_EQ(EngLayerGetPair(CAuxTable::kKeyValues, 3), 1);

    // Without arc or chain layers the list is loaded and empty, and is no current list.
    CLayerRecordList none;
    CEngLayerRecord point{};
    point.recordKind = kPoint;
    ASSERT_TRUE(none.Load(&point, 1, &data_, nullptr));
    EXPECT_TRUE(none.IsLoaded());
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(CAuxPairList::Current(CAuxTable::kKeyValues), &records_);
}

TEST_F(AuxPairTest, TheStartupCacheMarksPairsAbsentInTheOrderOfTheArcAndChainLayers)
{
    MakeLayers({kArc, kPoint, kChain, kArc});
    for (uint32_t layer : {0u, 2u, 3u}) {
        WritePair(layer, "car", "cct", PairFiles({}));
    }
    // One byte per arc or chain layer: layer 2's pair is marked absent.
    WriteHost("SDMMC/maps/fast_cache.dta", cvnMapTesting::CFastCacheWriter::FileFlagCache({1, 0, 1}));
    cvnMapTesting::CFirstEntrySource map("\\SDMMC\\maps\\base.img");
    CEngineState state;
    state.LoadCacheList(map);
    ASSERT_TRUE(records_.Load(engine_.data(), 4, &data_, &state));
    EXPECT_EQ(records_.Count(), 2u);
    EXPECT_EQ(EngLayerGetPair(CAuxTable::kKeyValues, 0), 0);
    EXPECT_EQ(EngLayerGetPair(CAuxTable::kKeyValues, 2), kEngNoPair) << "files present, marked absent";
    EXPECT_EQ(EngLayerGetPair(CAuxTable::kKeyValues, 3), 1);
    EXPECT_FALSE(state.IsCacheLoaded()) << "the cache is released at the end";
}

TEST_F(AuxPairTest, TheLayerDataNamesTheLayersFilesAndTheMapSetItsContainers)
{
    MakeLayers({kArc, kArc});
    const char* containers[] = {"\\SDMMC\\maps\\a.img"};
    CLayerDataPairSource source(&data_, containers, 1);
    EXPECT_STREQ(source.ContainerPath(0), containers[0]);
    EXPECT_EQ(source.ContainerPath(1), nullptr);
    char out[64] = "";
    ASSERT_TRUE(source.GetLayerPath(1, out, sizeof out));
    EXPECT_STREQ(out, "\\SDMMC\\maps\\L1.lay");
    ASSERT_TRUE(source.GetLayerFileName(1, out, sizeof out));
    EXPECT_STREQ(out, "L1.lay");
    EXPECT_FALSE(source.GetLayerFileName(1, out, 6)) << "no room for the zero";
    EXPECT_FALSE(source.GetLayerPath(2, out, sizeof out)) << "no such layer";
    EXPECT_FALSE(CLayerDataPairSource(nullptr, nullptr, 3).GetLayerFileName(0, out, sizeof out));
}

TEST_F(AuxPairTest, CellsMakeTheirTablesFromTheRegisteredPairOnce)
{
    MakeLayers({kArc, kArc});
    const std::string part = CAuxPairWriter::KeyTablePart({{1, 2, 0, 2}, {3, 4, 2, 1}}, {10, 11, 12});
    const std::string shortPart = part.substr(0, part.size() - 1);
    WritePair(0, "car", "cct", PairFiles({{4, part}, {5, part}, {7, shortPart}}, {Stored::kPlain, Stored::kDeflated}));
    ASSERT_TRUE(records_.Load(engine_.data(), 1, &data_, nullptr));   // layer 1 gets no pair

    for (uint32_t cell : {4u, 5u}) {
        SCOPED_TRACE(cell == 4 ? "plain" : "compressed");
        CAuxTable* table = CellTable(0, cell, CAuxTable::kKeyValues);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Values(table, 1, 2), (std::vector<uint16_t>{10, 11}));
        EXPECT_EQ(Values(table, 3, 4), (std::vector<uint16_t>{12}));
        EXPECT_EQ(CellTable(0, cell, CAuxTable::kKeyValues), table) << "made once, kept with the cell";
    }
    EXPECT_EQ(pairs_.pairReaders, 1) << "one cell index reader for the pair";
    EXPECT_EQ(CellTable(0, 6, CAuxTable::kKeyValues), nullptr) << "the pair's index has no part for the cell";
    EXPECT_EQ(CellTable(0, 7, CAuxTable::kKeyValues), nullptr) << "a damaged part";
    EXPECT_EQ(CellTable(0, 4, CAuxTable::kRanges), nullptr) << "no pair of that kind";
    EXPECT_EQ(CellTable(1, 4, CAuxTable::kKeyValues), nullptr) << "no pair for the layer";

    // A pair number registered for another layer is not taken for this one.
    EngLayerSetCctPair(1, 0);
    EXPECT_EQ(CellTable(1, 5, CAuxTable::kKeyValues), nullptr);
    // Once the list is freed a cell not loaded before makes no table.
    DropCell();
    records_.Free(false);
    EXPECT_EQ(CellTable(0, 8, CAuxTable::kKeyValues), nullptr);
    DropCell();
}

class RoutingPairTest : public AuxPairTest {
protected:
    void SetUp() override
    {
        AuxPairTest::SetUp();
        CIniFile none;
        ASSERT_TRUE(CTrafficRules::Global().Read(none));   // 24 one-hour groups: 9-byte records
        // Configuration files open through the engine's file callbacks.
        EngSetFileCallbacks(&table_);
    }
    // Records of 9 bytes, all bytes the letter.
    static std::string Records(const std::string& letters)
    {
        std::string out;
        for (char c : letters) {
            out += std::string(9, c);
        }
        return out;
    }
    // A container with the traffic pairs of the names given, cells 3 and 4 each.
    std::string MountTraffic(const std::string& name, const std::vector<std::string>& layerNames)
    {
        // Keys 2 (kinds 0 and 2) and 6 (kind 1): blocks of two records each.
        const std::vector<AuxTrafficKey> keys{{2, 0b101}, {6, 0b010}};
        const auto files = PairFiles(
            {{3, CAuxPairWriter::TrafficHistoryPart(keys, {Records("abc"), Records("def"), Records("ghi")}, false)},
             {4, CAuxPairWriter::TrafficHistoryPart(keys, {Records("ABC"), Records("DEF"), Records("GHI")}, true)}},
            {Stored::kPlain, Stored::kFlagged});
        cvnMapTesting::ContainerImage image;
        for (const std::string& layer : layerNames) {
            image.files.push_back({layer + ".htd", files.first});
            image.files.push_back({layer + ".htc", files.second});
        }
        EXPECT_TRUE(cvnMapTesting::CContainerImageWriter::Write(image, Host("SDMMC/maps/" + name)));
        const std::string path = "\\SDMMC\\maps\\" + name;
        EXPECT_GE(EngMountContainer(path.c_str(), nullptr), 0);
        return path;
    }
    static CMapRoutingRecord Routing(uint32_t type, std::vector<uint16_t> levels)
    {
        CMapRoutingRecord record;
        record.mapType = type;
        record.routingSetCount = static_cast<uint8_t>(levels.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            record.rdbLayers[i] = levels[i];
        }
        return record;
    }
    static CTrafficEntry Entry(uint16_t container, const char* code)
    {
        CTrafficEntry entry;
        entry.container = container;
        entry.code[0] = code[0];
        entry.code[1] = code[1];
        return entry;
    }
    std::string Attribute(CCellSideTables& tables, uint32_t layer, uint32_t cell, uint32_t key, uint32_t block,
                          uint32_t kind, uint32_t room = 24)
    {
        CFeaturePos feature;
        feature.cellNumber = cell;
        feature.recordIndex = key;
        uint8_t out[24] = {};
        uint32_t length = 0;
        if (!tables.ReadCellAttribute(layer, feature, block, kind, out, room, &length)) {
            return "-";
        }
        EXPECT_EQ(length, 9u);
        return std::string(reinterpret_cast<char*>(out), length < room ? length : room);
    }

    PairSource source_;
};

TEST_F(RoutingPairTest, TrafficPairsOpenPerLevelInTheEntrysContainerAndGiveTheFeaturesRecords)
{
    MakeLayers({kArc, kArc, kArc, kArc});
    source_.containers = {MountTraffic("hist.img", {"XY000100", "XY000102"})};
    source_.names = {"RT000100.LAY", "RT000101.LAY", "RT000102.LAY", "RT000103.LAY"};
    // Record 0: levels on layers 0 and 1 (only 0 has files); record 1 has no entry; record 2
    // does not route; record 3 names a container the map set does not have.
    const CMapRoutingRecord records[] = {Routing(CMapRoutingRecord::kDetail, {0, 1}),
                                         Routing(CMapRoutingRecord::kDetail, {2}),
                                         Routing(CMapRoutingRecord::kNoRouting, {2}),
                                         Routing(CMapRoutingRecord::kDetail, {3})};
    const CTrafficEntry entries[] = {Entry(0, "XY"), CTrafficEntry{}, Entry(0, "XY"), Entry(5, "XY")};
    ASSERT_TRUE(routing_.OpenTrafficFilePairs(records, entries, 4, 2, source_));
    ASSERT_EQ(routing_.Traffic().Count(), 1u);
    EXPECT_EQ(EngLayerGetPair(CAuxTable::kTrafficHistory, 0), 0);
    for (uint32_t layer : {1u, 2u, 3u}) {
        EXPECT_EQ(EngLayerGetPair(CAuxTable::kTrafficHistory, layer), kEngNoPair) << layer;
    }

    CCellSideTables tables(&data_);
    EXPECT_EQ(tables.LayerKind(0), kArc);
    EXPECT_EQ(tables.LayerKind(9), 0);
    EXPECT_EQ(Attribute(tables, 0, 3, 2, 0, 0), Records("a"));
    EXPECT_EQ(Attribute(tables, 0, 3, 2, 0, 2), Records("b")) << "flags 0b101: kind 2 right after kind 0";
    EXPECT_EQ(Attribute(tables, 0, 3, 6, 1, 1), Records("f"));
    EXPECT_EQ(Attribute(tables, 0, 4, 2, 2, 2), Records("H")) << "compressed blocks";
    EXPECT_EQ(Attribute(tables, 0, 4, 6, 0, 1), Records("C"));
    EXPECT_EQ(Attribute(tables, 0, 4, 6, 0, 1, 4), "CCCC") << "cut to the room";
    EXPECT_EQ(Attribute(tables, 0, 3, 6, 0, 0), "-") << "no record of that kind";
    EXPECT_EQ(Attribute(tables, 0, 3, 3, 0, 0), "-") << "no such key";
    EXPECT_EQ(Attribute(tables, 0, 3, 2, 3, 0), "-") << "no such block";
    EXPECT_EQ(Attribute(tables, 0, 3, 0x10002, 0, 0), "-") << "a record index past 16 bits is no key";
    EXPECT_EQ(Attribute(tables, 0, 5, 2, 0, 0), "-") << "a cell without a part";
    EXPECT_EQ(Attribute(tables, 1, 3, 2, 0, 0), "-") << "a layer without a pair";
}

TEST_F(RoutingPairTest, FourThreadsReadTheSameCellsTablesWhileTheCacheIsPurged)
{
    MakeLayers({kArc});
    source_.containers = {MountTraffic("hist.img", {"XY000100"})};
    source_.names = {"RT000100.LAY"};
    const CMapRoutingRecord records[] = {Routing(CMapRoutingRecord::kDetail, {0})};
    const CTrafficEntry entries[] = {Entry(0, "XY")};
    ASSERT_TRUE(routing_.OpenTrafficFilePairs(records, entries, 1, 1, source_));
    ASSERT_EQ(routing_.Traffic().Count(), 1u);

    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t, &failures] {
            // Layer data of each thread's own over the shared streams, as sessions' contexts.
            CLayerData own;
            own.streams = data_.streams;
            own.layerCount = data_.layerCount;
            CCellSideTables tables(&own);
            for (int i = 0; i < kRounds; ++i) {
                const uint32_t cell = 3 + static_cast<uint32_t>(i % 2);
                const uint32_t block = static_cast<uint32_t>((i / 2 + t) % 3);
                const std::string letters = cell == 3 ? "abcdefghi" : "ABCDEFGHI";
                // Key 2's kind 0 record is the block's first.
                if (Attribute(tables, 0, cell, 2, block, 0) != Records(letters.substr(3 * block, 1))) {
                    ++failures;
                }
                if (t == 0 && i % 20 == 0) {
                    cache_->Purge(0xFFFFFFFFu);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(RoutingPairTest, TheLayerFrontOfTheCodeSearchAsksTheContainersOnlyForRoutableLayersWithAFile)
{
    cvnMapTesting::ContainerImage image;
    image.files.push_back(
        {"hist_tr.ini", cvnMapTesting::CIniTextWriter::Build(CAuxPairWriter::TrafficRules({}, {{"MAP1.IMG", {{"2", "XY"}}}}))});
    EXPECT_TRUE(cvnMapTesting::CContainerImageWriter::Write(image, Host("SDMMC/maps/rules.img")));
    ASSERT_GE(EngMountContainer("\\SDMMC\\maps\\rules.img", nullptr), 0);
    const char* containers[] = {"\\SDMMC\\maps\\rules.img"};
    CTrafficLookup lookup(containers, 1);

    const struct {
        const char* what;
        CTrafficLayer layer;
        bool found;
        const char* code;   // null: the entry stays as it was
    } cases[] = {
        {"a layer that does not route", {0, "map1.img", 7, 5}, false, nullptr},
        {"no map-set entry", {1, nullptr, 7, 5}, false, nullptr},
        {"an entry without a file", {1, "", 7, 5}, true, nullptr},
        {"a layer before its map's range", {1, "map1.img", 4, 5}, false, nullptr},
        {"the layer's number within its map", {1, "map1.img", 7, 5}, true, "XY"},
        {"a layer the file does not name", {1, "map1.img", 8, 5}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTrafficEntry entry;
        EXPECT_EQ(FindLayerTrafficCode(lookup, c.layer, &entry), c.found);
        if (c.code != nullptr) {
            EXPECT_EQ(std::string(entry.code, 2), c.code);
            EXPECT_EQ(entry.container, 0);
        } else {
            EXPECT_EQ(entry.container, CTrafficEntry::kNoContainer);
        }
    }
}

TEST_F(RoutingPairTest, RangePairsLieBesideTheLayersAndGiveTheSpansBetweenASegmentsEnds)
{
    MakeLayers({kArc, kArc, kArc});
    // Key 5: first run 7 up to 10, 0 up to 20, 254 up to 30; second run 9 up to 15.
    const std::string part = CAuxPairWriter::RangeTablePart(
        {{5, {{10, 7}, {20, 0}, {30, 254}}, {{15, 9}}}, {8, {{40, 3}}, {}}});
    WritePair(0, "sld", "slc", PairFiles({{2, part}}));
    WritePair(2, "sld", "slc", PairFiles({{2, part}}));
    for (uint32_t layer = 0; layer < 3; ++layer) {
        source_.paths.push_back("\\SDMMC\\maps\\L" + std::to_string(layer) + ".lay");
    }
    const CMapRoutingRecord records[] = {Routing(CMapRoutingRecord::kDetail, {0, 1}),
                                         Routing(CMapRoutingRecord::kApproximated, {2})};
    ASSERT_TRUE(routing_.OpenSegmentFilePairs(records, 2, source_));
    ASSERT_EQ(routing_.Segments().Count(), 1u) << "layer 1 has no files, record 1 does not route in detail";
    EXPECT_EQ(EngLayerGetPair(CAuxTable::kRanges, 0), 0);
    EXPECT_EQ(EngLayerGetPair(CAuxTable::kRanges, 2), kEngNoPair);

    CCellSideTables tables(&data_);
    CFeaturePos feature;
    feature.cellNumber = 2;
    feature.recordIndex = 5;
    std::vector<CRangeSpan> spans;
    ASSERT_EQ(tables.ReadCellList(0, feature, 0, 30, &spans), 1);
    ASSERT_EQ(spans.size(), 2u) << "the 0 entry is skipped";
    EXPECT_EQ(std::vector<int>({spans[0].kind, spans[0].start, spans[0].end, spans[0].value}),
              std::vector<int>({1, 0, 10, 7}));
    EXPECT_EQ(std::vector<int>({spans[1].kind, spans[1].start, spans[1].end, spans[1].value}),
              std::vector<int>({2, 20, 30, 0}));
    ASSERT_EQ(tables.ReadCellList(0, feature, 15, 0, &spans), 1) << "a segment running backwards";
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].value, 9);
    EXPECT_EQ(tables.ReadCellList(0, feature, 0, 5, &spans), 1);
    EXPECT_EQ(spans.size(), 1u) << "spans starting past the far end are left out";
    feature.recordIndex = 6;
    EXPECT_EQ(tables.ReadCellList(0, feature, 0, 30, &spans), 0) << "no such key";
    EXPECT_TRUE(spans.empty());
    feature.recordIndex = 5;
    EXPECT_EQ(tables.ReadCellList(2, feature, 0, 30, &spans), 0) << "a layer without a pair";
}

TEST(LevelValue, TheLevelRecordGivesOneBigEndianWordOrNothing)
{
    const struct {
        const char* what;
        std::vector<uint8_t> extra;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"four bytes", {0x12, 0x34, 0x56, 0x78}, true, 0x12345678u},
        {"a label byte before them", {'A', 0x00, 0x00, 0x01, 0x02}, true, 0x0102u},
        {"two bytes", {0xAB, 0xCD}, true, 0xABCDu},
        {"more than one word", {1, 2, 3, 4, 5, 6}, false, 0},
        {"no bytes", {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFeatureAttributeBlock block;
        block.presence = 1;
        for (size_t i = 0; i < c.extra.size(); ++i) {
            block.data[i] = c.extra[i];
        }
        block.data[CFeatureAttributeBlock::kLengthByte] = static_cast<uint8_t>(c.extra.size());
        const CLevelValue level = ReadLevelValue(block, 0);
        EXPECT_EQ(level.ok, c.ok);
        EXPECT_EQ(level.value, c.value);
    }
}

}  // namespace
