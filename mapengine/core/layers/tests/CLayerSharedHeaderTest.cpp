#include "CEngineState.h"
#include "CFastCacheCursor.h"
#include "CRefStrStd.h"
#include "IFastCacheSource.h"
#include "LayerTestSupport.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

using cvnLayerTesting::LayerTest;
using cvnLayerTesting::TestLayer;
using cvnMapTesting::CLayerFileWriter;
using cvnMapTesting::LayerHeaderLayout;

namespace {

class LayerHeader : public LayerTest {};

TEST_F(LayerHeader, BothLayoutsGiveTheSameRecord)
{
    TestLayer a = Layer(7);
    a.header.flags = 0x80;
    a.header.revision = 1;
    a.header.recordKind = 16;
    a.header.bounds = {-5.0f, 50.0f, -6.0f, 60.0f};
    a.header.layerValue = 0x1234;
    a.header.xScale = 0.5;
    a.header.yScale = 0.25;
    a.header.xOffset = 1.0f;
    a.header.yOffset = 2.0f;
    a.header.box = {0, 0, 100, 400};   // in map units 1..51 by 2..102
    a.header.workSize = 0x01020304;
    a.header.firstParameter = 0xA1B2C3D4;
    a.header.secondParameter = 0x0BADF00D;
    TestLayer b = a;
    b.header.layout = LayerHeaderLayout::B;   // flags bit 7 still set, but written as layout B
    MakeMapSet({a, b});

    // Layout B is read for the second only while the start-up flag is clear.
    CLayerShared::SetStartupFlag(true);
    ASSERT_EQ(cache_->SetupLayer(&data_, 0, 0), 1);
    CLayerShared::SetStartupFlag(false);
    ASSERT_EQ(cache_->SetupLayer(&data_, 1, 0), 1);
    for (uint32_t i = 0; i < 2; ++i) {
        const CLayerShared* r = cache_->Layer(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(r->cellNumber, 7u);
        EXPECT_EQ(r->Revision(), 1);
        EXPECT_EQ(r->recordKind, 16);
        EXPECT_EQ(r->layerValue, 0x1234);
        EXPECT_EQ(r->workSize, 0x01020304u);
        EXPECT_EQ(r->firstParameter, 0xA1B2C3D4u);
        EXPECT_EQ(r->secondParameter, 0x0BADF00Du);
        EXPECT_EQ(r->xScale, 0.5);
        EXPECT_EQ(r->yOffset, 2.0);
        EXPECT_EQ(r->box[3], 400);
        // x: the box (1..51) lies inside -5..50 except its maximum; y widens to 102.
        EXPECT_EQ(r->bounds[0], -5.0);
        EXPECT_EQ(r->bounds[1], 51.0);
        EXPECT_EQ(r->bounds[2], -6.0);
        EXPECT_EQ(r->bounds[3], 102.0);
        EXPECT_EQ(r->recordCount, 10u);
        // Version 0: the two derived values come from the packing parameters.
        EXPECT_EQ(r->derived[0], 0xC3D4);
        EXPECT_EQ(r->derived[1], 0xF00D);
    }
}

TEST_F(LayerHeader, DamagedOrUnsupportedHeadersLeaveTheLayerNotSetUp)
{
    struct Case {
        const char* what;
        void (*damage)(TestLayer&);
        int expected;
    };
    const Case cases[] = {
        {"accepted", [](TestLayer&) {}, 1},
        {"other magic", [](TestLayer& l) { l.header.magic = "MHGX"; }, 0},
        {"version 2", [](TestLayer& l) { l.header.version = 2; }, 0},
        {"x scale 0", [](TestLayer& l) { l.header.xScale = 0.0; }, 0},
        {"y scale below 0", [](TestLayer& l) { l.header.yScale = -1.0; }, 0},
        {"scale not a number", [](TestLayer& l) { l.header.xScale = std::nan(""); }, 0},
        {"scale infinite", [](TestLayer& l) { l.header.yScale = HUGE_VAL; }, 0},
        {"kind 25", [](TestLayer& l) { l.header.recordKind = 25; }, 0},
        {"kind 16 revision 2", [](TestLayer& l) { l.header.recordKind = 16, l.header.revision = 2; }, 1},
        {"kind 16 revision 3", [](TestLayer& l) { l.header.recordKind = 16, l.header.revision = 3; }, 0},
        {"kind 17 revision 1", [](TestLayer& l) { l.header.recordKind = 17, l.header.revision = 1; }, 1},
        {"kind 17 revision 2", [](TestLayer& l) { l.header.recordKind = 17, l.header.revision = 2; }, 0},
        {"kind 12 revision 1", [](TestLayer& l) { l.header.recordKind = 12, l.header.revision = 1; }, 0},
    };
    std::vector<TestLayer> layers;
    for (const Case& c : cases) {
        layers.push_back(Layer(1));
        c.damage(layers.back());
    }
    // A file shorter than a header.
    layers.push_back(Layer(1));
    layers.back().cells.clear();
    MakeMapSet(layers);
    WriteHost("SDMMC/maps/L" + std::to_string(layers.size() - 1) + ".lay",
              CLayerFileWriter::BuildHeader(layers.back().header).substr(0, 87));

    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cache_->SetupLayer(&data_, static_cast<uint32_t>(i), 0), cases[i].expected) << cases[i].what;
        EXPECT_EQ(cache_->Layer(static_cast<uint32_t>(i))->IsSetUp(), cases[i].expected == 1) << cases[i].what;
    }
    EXPECT_EQ(cache_->SetupLayer(&data_, static_cast<uint32_t>(std::size(cases)), 0), 0) << "short file";
    // A layer that is not set up is never acquired.
    EXPECT_EQ(CLayerCache::AcquireLayer(cache_, 1, &data_), nullptr);
}

// The map configuration reads a layer's kind from its first file before the record is set up:
// from the layout the set-up would read, none from a header the set-up refuses outright.
TEST_F(LayerHeader, TheKindReadsFromTheFileInTheLayoutOfTheSetUp)
{
    struct Case {
        const char* what;
        void (*change)(TestLayer&);
        bool startupFlag;
        uint8_t expected;
    };
    const Case cases[] = {
        {"layout B", [](TestLayer& l) { l.header.recordKind = 13; }, true, 13},
        {"layout A", [](TestLayer& l) { l.header.flags = 0x80, l.header.recordKind = 16; }, true, 16},
        // Without the start-up flag the byte at 72 of layout B: the first packing parameter's.
        {"layout A read before the first start-up",
         [](TestLayer& l) { l.header.flags = 0x80, l.header.recordKind = 16, l.header.firstParameter = 0x0C; }, false,
         12},
        {"other magic", [](TestLayer& l) { l.header.magic = "MHGX", l.header.recordKind = 13; }, true,
         CLayerShared::kNoKind},
        {"version 2", [](TestLayer& l) { l.header.version = 2, l.header.recordKind = 13; }, true, CLayerShared::kNoKind},
    };
    std::vector<TestLayer> layers;
    for (const Case& c : cases) {
        layers.push_back(Layer(1));
        c.change(layers.back());
    }
    layers.push_back(Layer(1, 0, 13));
    layers.back().cells.clear();
    MakeMapSet(layers);
    WriteHost("SDMMC/maps/L" + std::to_string(layers.size() - 1) + ".lay",
              CLayerFileWriter::BuildHeader(layers.back().header).substr(0, 87));

    for (size_t i = 0; i < std::size(cases); ++i) {
        CLayerShared::SetStartupFlag(cases[i].startupFlag);
        EXPECT_EQ(CLayerShared::ReadKind(&data_.streams[i * kLayerFilesPerLayer + kLayerFileCells]), cases[i].expected)
            << cases[i].what;
    }
    CLayerShared::SetStartupFlag(false);
    EXPECT_EQ(CLayerShared::ReadKind(&data_.streams[std::size(cases) * kLayerFilesPerLayer + kLayerFileCells]),
              CLayerShared::kNoKind)
        << "short file";
    EXPECT_EQ(CLayerShared::ReadKind(nullptr), CLayerShared::kNoKind);
}

TEST_F(LayerHeader, RecordCountsOfTheIndexFile)
{
    struct Case {
        const char* what;
        uint8_t version;
        uint8_t flags;
        std::string index;
        uint32_t expected;
    };
    std::string v1Count0(100, '\0');
    std::string v1Huge(100, '\0');
    const uint32_t huge = 0xFFFFFFF0u;
    std::memcpy(v1Huge.data(), &huge, 4);
    const Case cases[] = {
        {"version 1, count 0, 100 bytes", 1, 0, v1Count0, 12},
        {"version 1 by the writer", 1, 0, CLayerFileWriter::BuildIndexV1(3, 9), 9},
        {"version 1, count beyond the file", 1, 0, v1Huge, 0},
        {"version 0, 120 bytes", 0, 0, std::string(120, '\0'), 10},
        {"version 0 wide, 120 bytes", 0, 0x40, std::string(120, '\0'), 7},
        {"empty", 0, 0, "", 0},
    };
    std::vector<TestLayer> layers;
    for (const Case& c : cases) {
        layers.push_back(Layer(1, c.version));
        layers.back().header.flags = c.flags;
        layers.back().index = c.index;
    }
    MakeMapSet(layers);
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(cache_->SetupLayer(&data_, static_cast<uint32_t>(i), 0), 1) << cases[i].what;
        EXPECT_EQ(cache_->Layer(static_cast<uint32_t>(i))->recordCount, cases[i].expected) << cases[i].what;
        // Both files are closed after the set-up.
        EXPECT_EQ(streams_[i * 3].handle, -1) << cases[i].what;
        EXPECT_EQ(streams_[i * 3 + 1].handle, -1) << cases[i].what;
    }
}

TEST_F(LayerHeader, WorkSizeIsClearedForUnpackedLayers)
{
    TestLayer unpacked = Layer(1);
    unpacked.header.packingWord = 0;
    MakeMapSet({unpacked, Layer(2)});
    ASSERT_EQ(SetupAll(), 1);
    EXPECT_EQ(cache_->Layer(0)->workSize, 0u);
    EXPECT_EQ(cache_->GetLargestWorkSize(), 4096u);
}

// A map set of one map whose directory holds the global cache files.
class OneMapSource final : public IFastCacheSource {
public:
    bool GetFirstEntryPath(CRefStrStd* path) override
    {
        *path = "\\SDMMC\\maps\\set.img";
        return true;
    }
    uint32_t GetMapCount() override { return 1; }
    CIniFile* GetIniFile(uint32_t) override { return nullptr; }
    bool GetMapPath(uint32_t, CRefStrStd*) override { return false; }
};

TEST_F(LayerHeader, StartupCacheRecordsReplaceTheFiles)
{
    // No layer files at all: every value comes from the cache records.
    cache_ = CLayerCache::Create(3);
    ASSERT_NE(cache_, nullptr);
    TestLayer accepted = Layer(9);
    accepted.header.flags = 0x80;   // layout A whatever the start-up flag
    accepted.header.packingWord = 0;
    TestLayer badKind = Layer(3, 0, 30);
    WriteHost("SDMMC/maps/fast_lay.dta", CLayerFileWriter::BuildCacheRecord(accepted.header, 77) +
                                             CLayerFileWriter::BuildCacheRecord(badKind.header, 1) +
                                             CLayerFileWriter::BuildCacheRecord(Layer(4).header, 5));
    CLayerShared::SetStartupFlag(false);

    CEngineState state;
    OneMapSource source;
    state.Lock();
    state.LoadCacheList(source);
    state.SelectCache(0, 0);
    ASSERT_TRUE(EngFastCacheCursor.Holds(CLayerShared::kCacheRecordSize));
    EXPECT_EQ(cache_->SetupLayer(&data_, 0, 0), 1);
    EXPECT_EQ(cache_->Layer(0)->cellNumber, 9u);
    EXPECT_EQ(cache_->Layer(0)->recordCount, 77u);
    EXPECT_EQ(cache_->Layer(0)->workSize, 0u);
    // A refused record is passed over all the same.
    EXPECT_EQ(cache_->SetupLayer(&data_, 1, 0), 0);
    EXPECT_EQ(cache_->SetupLayer(&data_, 2, 0), 1);
    EXPECT_EQ(cache_->Layer(2)->cellNumber, 4u);
    EXPECT_EQ(EngFastCacheCursor.Remaining(), 0u);
    state.ReleaseCache();
    state.Unlock();
}

TEST_F(LayerHeader, StartupCacheRecordsWithUnusableScalesAreRefused)
{
    cache_ = CLayerCache::Create(5);
    ASSERT_NE(cache_, nullptr);
    TestLayer layoutA = Layer(1);
    layoutA.header.flags = 0x80;
    TestLayer layoutB = Layer(2);
    std::string file;
    for (const TestLayer* l : {&layoutA, &layoutA, &layoutB, &layoutB, &layoutA}) {
        file += CLayerFileWriter::BuildCacheRecord(l->header, 3);
    }
    WriteHost("SDMMC/maps/fast_lay.dta", file);
    CLayerShared::SetStartupFlag(false);

    CEngineState state;
    OneMapSource source;
    state.Lock();
    state.LoadCacheList(source);
    state.SelectCache(0, 0);
    ASSERT_TRUE(EngFastCacheCursor.Holds(CLayerShared::kCacheRecordSize));
    // The load accepts only usable scales; damage the records in memory to reach the set-up's
    // own test.
    auto* records = const_cast<uint8_t*>(EngFastCacheCursor.Peek(CLayerShared::kCacheRecordSize));
    const auto put = [records](uint32_t record, uint32_t offset, double value) {
        const auto bits = std::bit_cast<uint64_t>(value);
        for (uint32_t i = 0; i < 8; ++i) {
            records[record * CLayerShared::kCacheRecordSize + offset + i] = static_cast<uint8_t>(bits >> (8 * i));
        }
    };
    put(0, CEngineState::kLayoutAScaleOffsets[0], std::numeric_limits<double>::infinity());
    put(1, CEngineState::kLayoutAScaleOffsets[1], std::numeric_limits<double>::quiet_NaN());
    put(2, CEngineState::kLayoutBScaleOffsets[0], std::numeric_limits<double>::quiet_NaN());
    put(3, CEngineState::kLayoutBScaleOffsets[1], std::numeric_limits<double>::infinity());
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cache_->SetupLayer(&data_, i, 0), 0) << i;
        EXPECT_FALSE(cache_->Layer(i)->IsSetUp()) << i;
    }
    EXPECT_EQ(cache_->SetupLayer(&data_, 4, 0), 1);
    EXPECT_EQ(EngFastCacheCursor.Remaining(), 0u);
    state.ReleaseCache();
    state.Unlock();
}

}  // namespace
