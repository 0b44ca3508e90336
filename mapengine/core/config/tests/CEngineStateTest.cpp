// The fast start-up caches: the list from global files or per-map LAUNCHER_DATA keys, loading
// into the shared cursor, and caches that are refused.
#include "CEngineState.h"
#include "CFastCacheCursor.h"
#include "CFastCacheWriter.h"
#include "CIniFile.h"
#include "CIniTextWriter.h"
#include "CLayerFileWriter.h"
#include "ConfigTestFixture.h"
#include "IFastCacheSource.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using cvnMapTesting::CFastCacheWriter;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::CLayerFileWriter;
using cvnMapTesting::LayerHeader;

namespace {

// A map set: its first entry's path and per map an optional configuration and its file.
class FakeMapSet final : public IFastCacheSource {
public:
    struct Map {
        std::unique_ptr<CIniFile> ini;
        std::string path;
    };

    bool GetFirstEntryPath(CRefStrStd* path) override
    {
        *path = firstEntry.c_str();
        return !firstEntry.empty();
    }
    uint32_t GetMapCount() override { return static_cast<uint32_t>(maps.size()); }
    CIniFile* GetIniFile(uint32_t map) override { return map < maps.size() ? maps[map].ini.get() : nullptr; }
    bool GetMapPath(uint32_t map, CRefStrStd* path) override
    {
        *path = map < maps.size() ? maps[map].path.c_str() : "";
        return map < maps.size();
    }

    std::string firstEntry;
    std::vector<Map> maps;
};

LayerHeader Layer(uint8_t flags, double xScale, double yScale)
{
    LayerHeader header;
    header.flags = flags;
    header.xScale = xScale;
    header.yScale = yScale;
    return header;
}

std::string LayerRecord(const LayerHeader& header, uint32_t records = 7)
{
    return CLayerFileWriter::BuildCacheRecord(header, records);
}

class FastCaches : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        state_.reset();
        ConfigTest::TearDown();
    }
    // A map whose configuration names its caches in LAUNCHER_DATA.
    void AddMap(const std::string& folder, const std::vector<cvnMapTesting::IniKey>& launcher)
    {
        CIniTextWriter::Write({{{"LAUNCHER_DATA", launcher}}}, Host(folder + "/map.ini"));
        FakeMapSet::Map map{std::make_unique<CIniFile>(), Device(folder + "/map.ini")};
        ASSERT_EQ(map.ini->Open(map.path.c_str()), 1);
        set_.maps.push_back(std::move(map));
    }
    CEngineState& State()
    {
        if (!state_) {
            state_ = std::make_unique<CEngineState>();
            state_->LoadCacheList(set_);
        }
        return *state_;
    }
    static std::string Path(const CFastCacheEntry* entry, int kind) { return entry ? entry->paths[kind].c_str() : "<none>"; }

    FakeMapSet set_;
    std::unique_ptr<CEngineState> state_;
};

TEST_F(FastCaches, GlobalFilesServeEveryMap)
{
    WriteDevice("SDMMC/set/fast_db.dta", CFastCacheWriter::DatabaseCache({"first", "second"}));
    set_.firstEntry = Device("SDMMC/set/base.img");
    AddMap("SDMMC/set/a", {{"LAY", "own.dta"}});
    AddMap("SDMMC/set/b", {});
    CEngineState& state = State();
    ASSERT_TRUE(state.IsListLoaded());
    EXPECT_TRUE(state.IsGlobal());
    ASSERT_EQ(state.GetEntryCount(), 1u);
    EXPECT_EQ(Path(state.GetEntry(0), kFastCacheLayer), "");
    EXPECT_EQ(Path(state.GetEntry(0), kFastCacheDatabase), Device("SDMMC/set/fast_db.dta"));
    EXPECT_EQ(Path(state.GetEntry(0), kFastCacheFileFlags), "");

    state.Lock();
    state.SelectCache(1, kFastCacheDatabase);
    EXPECT_EQ(EngFastCacheCursor.RecordSize(), CFastCacheCursor::kDatabaseRecordSize);
    const uint8_t* first = EngFastCacheCursor.Take(CFastCacheCursor::kDatabaseRecordSize);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(first), "first");
    EXPECT_EQ(EngFastCacheCursor.Take(CFastCacheCursor::kLayerRecordSize), nullptr);   // another kind
    state.SelectCache(0, kFastCacheDatabase);   // the same file again: the position stays
    EXPECT_STREQ(reinterpret_cast<const char*>(EngFastCacheCursor.Peek(CFastCacheCursor::kDatabaseRecordSize)),
                 "second");
    state.SelectCache(0, kFastCacheLayer);
    EXPECT_TRUE(state.IsCacheLoaded());
    EXPECT_EQ(EngFastCacheCursor.RecordSize(), 0u);
    EXPECT_FALSE(EngFastCacheCursor.Holds(CFastCacheCursor::kLayerRecordSize));
    state.ReleaseCache();
    state.Unlock();
    EXPECT_TRUE(cvnConfigTesting::ReportedErrors().empty());
}

TEST_F(FastCaches, MapsNameTheirOwnCaches)
{
    const LayerHeader good = Layer(0x80, 0.5, 0.25);
    WriteDevice("SDMMC/set/a/lay.dta", CFastCacheWriter::LayerCache({LayerRecord(good, 11), LayerRecord(good, 12)}));
    WriteDevice("SDMMC/set/a/arc.dta", CFastCacheWriter::FileFlagCache({1, 0, 1}));
    set_.firstEntry = Device("SDMMC/set/base.img");
    AddMap("SDMMC/set/a", {{"LAY", "lay.dta"}, {"ARC_CACHE", "arc.dta"}, {"ATTR_DB", ""}});
    AddMap("SDMMC/set/b", {{"ATTR_DB", "db.dta"}});
    set_.maps.push_back({nullptr, Device("SDMMC/set/c/map.ini")});   // no configuration

    CEngineState& state = State();
    EXPECT_FALSE(state.IsGlobal());
    ASSERT_EQ(state.GetEntryCount(), 3u);
    EXPECT_EQ(Path(state.GetEntry(0), kFastCacheLayer), Device("SDMMC/set/a/lay.dta"));
    EXPECT_EQ(Path(state.GetEntry(0), kFastCacheDatabase), "");
    EXPECT_EQ(Path(state.GetEntry(1), kFastCacheDatabase), Device("SDMMC/set/b/db.dta"));
    EXPECT_EQ(Path(state.GetEntry(2), kFastCacheLayer), "");

    state.SelectCache(0, kFastCacheLayer);
    for (uint32_t records : {11u, 12u}) {
        const uint8_t* record = EngFastCacheCursor.Take(CFastCacheCursor::kLayerRecordSize);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record), 4), "MHGO");
        EXPECT_EQ(record[88], records);
    }
    EXPECT_EQ(EngFastCacheCursor.Take(CFastCacheCursor::kLayerRecordSize), nullptr);   // at the end

    state.SelectCache(0, kFastCacheFileFlags);
    EXPECT_EQ(EngFastCacheCursor.Take(1, 4), nullptr);   // only three remain
    const uint8_t* flags = EngFastCacheCursor.Take(1, 3);
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(flags, flags + 3), (std::vector<uint8_t>{1, 0, 1}));

    state.SelectCache(1, kFastCacheDatabase);   // named but missing: nothing, nothing reported
    EXPECT_EQ(EngFastCacheCursor.RecordSize(), 0u);
    EXPECT_TRUE(state.IsCacheLoaded());
    state.SelectCache(7, kFastCacheLayer);   // no such map
    EXPECT_EQ(EngFastCacheCursor.RecordSize(), 0u);
    state.SelectCache(0, kFastCacheLayer);
    EXPECT_TRUE(EngFastCacheCursor.Holds(CFastCacheCursor::kLayerRecordSize));
    state.SelectCache(CEngineState::kReleaseMap, kFastCacheLayer);
    EXPECT_FALSE(state.IsCacheLoaded());
    EXPECT_EQ(EngFastCacheCursor.Remaining(), 0u);
    EXPECT_TRUE(cvnConfigTesting::ReportedErrors().empty());
}

TEST_F(FastCaches, DamagedCachesLeaveTheCursorEmpty)
{
    const std::string good = LayerRecord(Layer(0x80, 1.0, 1.0));
    LayerHeader badMagic = Layer(0x80, 1.0, 1.0);
    badMagic.magic = "MHGX";
    LayerHeader version2 = Layer(0x80, 1.0, 1.0);
    version2.version = 2;
    const struct {
        const char* what;
        int kind;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"layout A", kFastCacheLayer, good + good, true},
        {"layout B", kFastCacheLayer, LayerRecord(Layer(0x00, 2.0, 3.0)), true},
        {"empty file", kFastCacheLayer, "", true},
        {"database of 330 bytes", kFastCacheDatabase, std::string(330, 'd'), false},
        {"layer record cut short", kFastCacheLayer, good + good.substr(0, 91), false},
        {"wrong magic", kFastCacheLayer, good + LayerRecord(badMagic), false},
        {"version 2", kFastCacheLayer, LayerRecord(version2), false},
        {"x scale 0 (layout A)", kFastCacheLayer, LayerRecord(Layer(0x80, 0.0, 1.0)), false},
        {"y scale negative (layout B)", kFastCacheLayer, LayerRecord(Layer(0x00, 1.0, -1.0)), false},
        {"scale NaN", kFastCacheLayer, LayerRecord(Layer(0x80, std::numeric_limits<double>::quiet_NaN(), 1.0)), false},
        {"y scale NaN (layout B)", kFastCacheLayer,
         LayerRecord(Layer(0x00, 1.0, std::numeric_limits<double>::quiet_NaN())), false},
        {"x scale +inf (layout A)", kFastCacheLayer,
         good + LayerRecord(Layer(0x80, std::numeric_limits<double>::infinity(), 1.0)), false},
        {"y scale +inf (layout B)", kFastCacheLayer,
         LayerRecord(Layer(0x00, 1.0, std::numeric_limits<double>::infinity())), false},
    };
    const char* names[] = {"fast_lay.dta", "fast_db.dta", "fast_cache.dta"};
    set_.firstEntry = Device("SDMMC/set/base.img");
    int folder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cvnConfigTesting::ReportedErrors().clear();
        const std::string dir = "SDMMC/set" + std::to_string(folder++) + "/";
        WriteDevice(dir + names[c.kind], c.bytes);
        set_.firstEntry = Device(dir + "base.img");
        state_.reset();
        CEngineState& state = State();
        ASSERT_TRUE(state.IsGlobal());
        state.SelectCache(0, c.kind);
        const uint32_t size = CEngineState::RecordSizeOf(c.kind);
        EXPECT_EQ(EngFastCacheCursor.RecordSize(), c.accepted ? size : 0u);
        EXPECT_EQ(EngFastCacheCursor.Remaining(), c.accepted ? c.bytes.size() : 0u);
        EXPECT_FALSE(FileErrorReported()) << "a rejected cache is not an error: the map files are read";
        state.ReleaseCache();
    }
}

TEST_F(FastCaches, AStateWithoutListSelectsNothing)
{
    WriteDevice("SDMMC/set/fast_lay.dta", LayerRecord(Layer(0x80, 1.0, 1.0)));
    CEngineState state;
    state.SelectCache(0, kFastCacheLayer);
    EXPECT_FALSE(state.IsCacheLoaded());
    EXPECT_EQ(EngFastCacheCursor.RecordSize(), 0u);
}

}  // namespace
