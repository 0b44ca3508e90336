// The set of open map databases over a written map set: loans, reopening, refused paths and
// the language the maps open with.
#include "EngineServicesReset.h"
#include "testing/cvnHostThreadState.h"
#include "CEngineStartupDouble.h"
#include "CMapDbSet.h"
#include "CMapEngine.h"
#include "CRoadNetwork.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "CAuxTableFactory.h"
#include "CCellWalkServices.h"
#include "CRoutingMapServices.h"
#include "CTrafficDbSet.h"
#include "RoutingDatabaseServices.h"
#include "CMapContainers.h"
#include "CDecoderSet.h"
#include "CTextRecordDecoder.h"
#include "CLayerCache.h"
#include "CLayerState.h"
#include "CMapList.h"
#include "CMapSessions.h"
#include "CMapSetConfig.h"
#include "CMapSetDescriptor.h"
#include "CMapSetDescriptorRef.h"
#include "CRasterImageWriter.h"
#include "CRasterSetList.h"
#include "LookupMapSetDescriptor.h"
#include "RasterSetsTest.h"
#include "CMapSetPartsFactory.h"
#include "CMapTextTables.h"
#include "CAuxPairLists.h"
#include "EngLayerPairs.h"
#include "CNodeDecoder.h"
#include "CMapSession.h"
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CFeatureRecords.h"
#include "CCellIndexWriter.h"
#include "CItemBlockWriter.h"
#include "CRecordPayloadWriter.h"
#include "KindDecoder.h"
#include "SessionSetup.h"
#include "CLayerItemRef.h"
#include "CMapDatabaseParts.h"
#include "CLentMapSessionSet.h"
#include "CMediaFileWriter.h"
#include "CMarineDepthServices.h"
#include "CNameGroupSet.h"
#include "CKeyRangeSearch.h"
#include "IDbKeySearch.h"
#include "DbSemanticTypes.h"
#include "CPlaceGroupSet.h"
#include "CStringPool.h"
#include "CTypeSetHolder.h"
#include "CUShortSortedArray.h"
#include "IMapSearchGroups.h"
#include "CIniTextWriter.h"
#include "CAuxPairWriter.h"
#include "CContainerImageWriter.h"
#include "CRoutingLayerMap.h"
#include "CTrafficHistory.h"
#include "CMapSetListWriter.h"
#include "bvErrorLog.h"
#include "cvnDBManager.h"
#include "cvnHost.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "LayerDataServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::CMapSetWriter;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniSection;
using cvnMapTesting::IniKey;
using cvnMapTesting::MapSet;
using cvnMapTesting::MapSetMap;

namespace {

constexpr uint32_t kMainBytes = 32u << 20;

// A map's "ROUTING" section that routes on its layer 1, of the given map type.
IniSection RoutingOnLayerOne(const char* mapType)
{
    return {"ROUTING",
            {{"RTE_MAP_TYPE", mapType}, {"ROUTING_GRP", "1 0"}, {"ROUTING_SETS", "1 50"}, {"RDB_LAYERS", "1"},
             {"PRIM_LS_QTY", "0"}, {"SUPER_ARC_LAYS", "1 1"}, {"CONNECT_POINTS", "1"}}};
}

// A "routing.cfg" of a two-row cosine table and two speed categories.
IniContent TwoSpeedRoutingCfg()
{
    return {{{"COS_LAT_TABLE_INFO", {{"STEP", "50"}, {"BITS_QTY", "4"}, {"ORIGIN_INDEX", "0"}, {"TABLE_SIZE", "2"}}},
             {"COS_LAT_TABLE", {{"0", "4096"}, {"1", "3000"}}},
             {"ROUTING", {{"ROUTING_SETS", "1"}}},
             {"SPEED", {{"CATEGORIES_QTY", "2"}, {"V_CAT_0", "100"}, {"V_CAT_1", "50"}}}}};
}

class MapsStartup : public cvnMapTesting::EngineStartupTest {
protected:
    // A base map of two layers and an add-on of one, complete enough for the map
    // configuration's own start-up; baseGroups go into the base map's configuration and
    // addOnGroups into the add-on's.
    void WriteFullMaps(const std::vector<IniSection>& baseGroups = {},
                       const std::vector<cvnMapTesting::ContainerFile>& baseFiles = {},
                       const std::vector<cvnMapTesting::MapSetImage>& baseImages = {},
                       const std::vector<IniSection>& addOnGroups = {})
    {
        auto mapIni = [](uint32_t layers, const std::string& box, const std::vector<IniSection>& more = {}) {
            IniSection lines{"LAYERS", {{"NUMBER", std::to_string(layers)}}};
            for (uint32_t i = 0; i < layers; ++i) {
                lines.keys.push_back({std::to_string(i), 'N' + std::to_string(i) + " L" + std::to_string(i)});
            }
            IniContent content{{lines,
                                {"MAP_INFO", {{"BND_BOX", box}}},
                                {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
                                {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}},
                                {"COPYRIGHT", {{"1", "c"}}}}};
            content.sections.insert(content.sections.end(), more.begin(), more.end());
            return content;
        };
        MapSet set;
        MapSetMap base;
        base.container = "base.cvi";
        base.configName = CMapSetListWriter::kBaseMapInfo;
        base.configuration = CIniTextWriter::Build(mapIni(2, "0 10 -5 5", baseGroups));
        base.layers = {Layer(1), Layer(2)};
        base.files = {{"L0.clt", "cells"}, {"L1.clt", "cells"}};
        base.files.insert(base.files.end(), baseFiles.begin(), baseFiles.end());
        base.images = baseImages;
        MapSetMap addOn;
        addOn.container = "extra.poi";
        addOn.configName = "e1.ini";
        addOn.configuration = CIniTextWriter::Build(mapIni(1, "-20 3 -8 4", addOnGroups));
        addOn.layers = {Layer(3)};
        addOn.files = {CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"e1.ini"})), {"L0.clt", "cells"}};
        set.maps = {base, addOn};
        ASSERT_TRUE(CMapSetWriter::Write(set, Host(""), &fake_.set));
    }
};

class MapDbSet : public MapsStartup {
protected:
    void SetUp() override
    {
        MapsStartup::SetUp();
        main_ = std::make_unique<uint8_t[]>(kMainBytes);
        const EngMemoryArea area{main_.get(), kMainBytes};
        set_ = CMapDbSet::Create(&area, 1, nullptr, nullptr);
        ASSERT_NE(set_, nullptr);
    }
    void TearDown() override
    {
        delete set_;
        EXPECT_EQ(CMapDbSet::GetInstance(), nullptr);
        MapsStartup::TearDown();
    }

    // A base map offering the first languages and an add-on offering the second ones; the
    // base container may hold a 3-D configuration.
    void Write(const std::vector<std::string>& baseLanguages, const std::vector<std::string>& addOnLanguages,
               bool baseTopo3d = false)
    {
        MapSet set;
        MapSetMap base;
        base.container = "base.cvi";
        base.configName = "lay_info.ini";
        base.configuration = "[MAP_INFO]\r\n";
        base.layers = {Layer(1), Layer(2)};
        std::vector<IniKey> pairs;
        for (const std::string& language : baseLanguages) {
            pairs.push_back({language, "lay_info.ini"});
        }
        base.files = {CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList, pairs)};
        if (baseTopo3d) {
            base.files.push_back({"topo3d.ini", "[TOPO3D]\r\n"});
        }
        MapSetMap addOn;
        // A points-of-interest add-on: its languages come from its "add_maps.ini".
        addOn.container = "extra.poi";
        addOn.configName = "e1.ini";
        addOn.configuration = "[MAP_INFO]\r\n";
        addOn.layers = {Layer(3)};
        pairs.clear();
        for (const std::string& language : addOnLanguages) {
            pairs.push_back({language, CMapSetListWriter::ListText({"e1.ini"})});
        }
        addOn.files = {CMapSetListWriter::LanguageList(CMapSetListWriter::kAddMapsList, pairs)};
        set.maps = {base, addOn};
        ASSERT_TRUE(CMapSetWriter::Write(set, Host(""), &fake_.set));
        for (const std::string& container : fake_.set.containers) {
            paths_.push_back(container.c_str());
        }
    }
    int Open() { return set_->OpenMaps(paths_.data(), static_cast<uint16_t>(paths_.size()), &resources_, 0); }
    int Open(IMapOpenChooser* chooser)
    {
        return set_->OpenMaps(paths_.data(), static_cast<uint16_t>(paths_.size()), &resources_, chooser);
    }
    static CMapSetConfig* EngineConfig() { return dynamic_cast<CMapSetConfig*>(CMapEngine::Instance()->Config()); }

    std::unique_ptr<uint8_t[]> main_;
    CMapDbSet* set_ = nullptr;
    std::vector<const char*> paths_;
    CDrawResourceParams resources_;
};

TEST_F(MapDbSet, LendsSixteenMapsAndOneMoreAfterAReturn)
{
    Write({"40"}, {"40"});
    resources_.counts[2] = 7;
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(set_->IsOpen(), 1);
    // The engine keeps the set's copy of the drawing resources, not the caller's record.
    const auto* kept = static_cast<const CDrawResourceParams*>(CMapEngine::StartCallbacks());
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, &resources_);
    EXPECT_EQ(kept->counts[2], 7);
    ASSERT_NE(set_->GetMapList(), nullptr);
    EXPECT_EQ(set_->GetMapList()->GetCount(), 2u);
    // The open installed the service's lock; the test's layer data stays.
    EXPECT_NE(EngGetRWLockMaker(), nullptr);
    EXPECT_EQ(EngGetLayerDataServices(), static_cast<ILayerDataServices*>(&fake_));

    std::vector<CMapHandle*> lent;
    for (int i = 0; i < CMapDbSet::kMaxLoans; ++i) {
        lent.push_back(set_->AcquireMap(3));
        ASSERT_NE(lent.back(), nullptr) << i;
    }
    EXPECT_EQ(set_->AcquireMap(3), nullptr);
    EXPECT_EQ(set_->GetLoanCount(), CMapDbSet::kMaxLoans);

    EXPECT_FALSE(set_->ReleaseMap(nullptr));
    EXPECT_EQ(set_->GetLoanCount(), CMapDbSet::kMaxLoans);
    ASSERT_TRUE(set_->ReleaseMap(lent[5]));
    lent[5] = set_->AcquireMap(3);
    EXPECT_NE(lent[5], nullptr);
    EXPECT_EQ(set_->AcquireMap(3), nullptr);
}

// A close with maps still lent forgets the loans: the reopened set lends sixteen again.
TEST_F(MapDbSet, CloseWithMapsLentThenOpenLendsSixteenAgain)
{
    Write({"40"}, {"40"});
    ASSERT_EQ(Open(), 0);
    for (int i = 0; i < CMapDbSet::kMaxLoans; ++i) {
        ASSERT_NE(set_->AcquireMap(3), nullptr) << i;
    }
    EXPECT_EQ(set_->Close(), 0);
    EXPECT_EQ(set_->IsOpen(), 0);
    EXPECT_EQ(set_->GetMapList(), nullptr);
    EXPECT_EQ(set_->AcquireMap(3), nullptr) << "no engine after a close";

    ASSERT_EQ(Open(), 0);
    for (int i = 0; i < CMapDbSet::kMaxLoans; ++i) {
        EXPECT_NE(set_->AcquireMap(3), nullptr) << i;
    }
    EXPECT_EQ(set_->AcquireMap(3), nullptr);
}

TEST_F(MapDbSet, APathWithASemicolonFailsTheOpen)
{
    Write({"40"}, {"40"});
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(set_->IsOpen(), 1);

    const std::string refused = std::string(paths_[1]) + ";x";
    paths_.push_back(refused.c_str());
    EXPECT_EQ(Open(), CMapDbSet::kFailed);
    EXPECT_EQ(CMapDbSet::kFailed, static_cast<int>(0x80040003u));
    EXPECT_EQ(set_->IsOpen(), 0);
    EXPECT_EQ(set_->GetMapList(), nullptr);
    EXPECT_FALSE(set_->HasDetailedMap());
    EXPECT_FALSE(set_->HasMapOfType(1)) << "nothing counts while the set is not open";
}

TEST_F(MapDbSet, CreateAgainReturnsTheFirstSet)
{
    uint8_t other[64];
    const EngMemoryArea area{other, sizeof other};
    EXPECT_EQ(CMapDbSet::Create(&area, 0, nullptr, nullptr), set_);
    EXPECT_EQ(CMapDbSet::GetInstance(), set_);
}

std::vector<int> g_reported;

void Record(int code)
{
    g_reported.push_back(code);
}

// The handle manager reaches the set through the installed maker; the engine's reports reach
// the application's callback through the set's relay.
TEST_F(MapDbSet, TheMakerGivesTheSetAndTheRelayPassesReportsOn)
{
    CMapDbSet::InstallMaker();
    uint8_t other[64];
    const EngMemoryArea area{other, sizeof other};
    EXPECT_EQ(EngCreateMapDbSet(&area, 1, nullptr, nullptr), set_);

    g_reported.clear();
    EngSetOpenCallback(&Record);
    EXPECT_EQ(EngReportError(kEngErrorFile), kEngErrorFile);
    EXPECT_EQ(EngReportError(kEngErrorNoMemory), kEngErrorNoMemory);
    EXPECT_EQ(g_reported, (std::vector<int>{kEngErrorFile, kEngErrorNoMemory}));

    EngSetOpenCallback(nullptr);
    EXPECT_EQ(EngReportError(kEngErrorRouteSetup), kEngErrorRouteSetup);
    EXPECT_EQ(g_reported.size(), 2u);
    EngSetErrorCallback(nullptr);
    EngInstallMapDbSetMaker(nullptr);
}

// Without a chooser the maps open in the language they all offer alone, else in the first of
// the union of their languages.
struct LanguageCase {
    std::vector<std::string> base;
    std::vector<std::string> addOn;
    int32_t selected;
};

class MapDbSetLanguages : public MapDbSet, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(MapDbSetLanguages, TheSharedLanguageOrTheFirstOfTheUnion)
{
    Write(GetParam().base, GetParam().addOn);
    ASSERT_EQ(Open(), 0);
    auto* config = dynamic_cast<CMapSetConfig*>(CMapEngine::Instance()->Config());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetLanguage(), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(Offers, MapDbSetLanguages,
                         ::testing::Values(LanguageCase{{"40", "7"}, {"7"}, 40}, LanguageCase{{"7"}, {"40", "7"}, 7},
                                           LanguageCase{{"7"}, {"7"}, 7}));

// Records what it is offered; picks its language and switches its paths' use flags off.
class RecordingChooser : public IMapOpenChooser {
public:
    int32_t ChooseLanguage(CMapLanguageList& languages, const CMapOpenRequest& request) override
    {
        ++languageCalls;
        const int32_t* all = languages.GetLanguages(CMapLanguageList::kAllFiles);
        offered.assign(all, all + languages.GetCount(CMapLanguageList::kAllFiles));
        for (uint32_t i = 0; i < request.count; ++i) {
            perFile.push_back(languages.GetCount(i));
        }
        pastTheEnd = {languages.GetCount(request.count), languages.GetLanguages(request.count) != nullptr};
        return choice;
    }
    void AdjustMapFlags(const CMapOpenRequest& request, CMapFlagPair* pairs) override
    {
        paths.assign(request.paths, request.paths + request.count);
        for (uint16_t i = 0; i < request.count; ++i) {
            topo3d.push_back(pairs[i].hasTopo3d);
            EXPECT_EQ(pairs[i].use, 1) << i;
        }
        for (uint16_t unused : unusedPaths) {
            pairs[unused].use = 0;
        }
    }

    int32_t choice = 7;
    std::vector<uint16_t> unusedPaths;
    int languageCalls = 0;
    std::vector<int32_t> offered;
    std::vector<uint32_t> perFile;
    std::pair<uint32_t, bool> pastTheEnd{99, true};
    std::vector<std::string> paths;
    std::vector<uint8_t> topo3d;
};

TEST_F(MapDbSet, AChooserPicksTheLanguageAndWhichMapsAreUsed)
{
    Write({"40", "7"}, {"7", "3"}, true);
    RecordingChooser chooser;
    chooser.unusedPaths = {1};
    ASSERT_EQ(Open(&chooser), 0);

    EXPECT_EQ(chooser.languageCalls, 1);
    EXPECT_EQ(chooser.offered, (std::vector<int32_t>{40, 7, 3})) << "each language once, in file order";
    EXPECT_EQ(chooser.perFile, (std::vector<uint32_t>{2, 2}));
    EXPECT_EQ(chooser.pastTheEnd, (std::pair<uint32_t, bool>{0, false}));
    EXPECT_EQ(chooser.paths, (std::vector<std::string>{paths_[0], paths_[1]}));
    EXPECT_EQ(chooser.topo3d, (std::vector<uint8_t>{1, 0})) << "only the base container holds topo3d.ini";

    CMapSetConfig* config = EngineConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetLanguage(), 7);
    EXPECT_EQ(config->GetMapSet(0)->enabled, 1);
    EXPECT_EQ(config->GetMapSet(1)->enabled, 0);
}

// The one language every map offers alone is not the chooser's to change; the use flags are.
TEST_F(MapDbSet, ASharedSingleLanguageIsKeptWithAChooser)
{
    Write({"3"}, {"3"});
    RecordingChooser chooser;
    ASSERT_EQ(Open(&chooser), 0);
    EXPECT_EQ(chooser.languageCalls, 0);
    EXPECT_EQ(chooser.topo3d, (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(EngineConfig()->GetLanguage(), 3);
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

TEST_F(MapDbSet, MapFlagsGoToTheMapSetTheFirstMatchingPathNames)
{
    Write({"40"}, {"40"});
    const std::string base = paths_[0];
    const std::string addOn = paths_[1];
    const std::string addOnUpper = Upper(addOn);
    const std::string other = base + "x";
    const struct {
        const char* what;
        std::vector<const char*> paths;
        std::vector<uint8_t> use;
        int baseEnabled;
        int addOnEnabled;
    } cases[] = {
        {"in path order", {base.c_str(), addOn.c_str()}, {0, 1}, 0, 1},
        {"letter case does not matter", {addOnUpper.c_str()}, {0}, 5, 0},
        {"the first of two matching paths decides", {addOn.c_str(), addOnUpper.c_str()}, {1, 0}, 5, 1},
        {"an unnamed map set keeps its flag", {other.c_str()}, {0}, 5, 5},
        {"no paths", {}, {}, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMapSetConfig config;
        ASSERT_EQ(config.AddMapSet(base.c_str()), 1);
        ASSERT_EQ(config.AddMapSet(addOn.c_str()), 1);
        config.GetMapSet(0)->enabled = 5;
        config.GetMapSet(1)->enabled = 5;
        std::vector<CMapFlagPair> pairs(c.use.size());
        for (size_t i = 0; i < c.use.size(); ++i) {
            pairs[i].use = c.use[i];
        }
        const CMapOpenRequest request{c.paths.data(), static_cast<uint16_t>(c.paths.size())};
        CMapDbSet::ApplyMapFlags(request, pairs.data(), config);
        EXPECT_EQ(config.GetMapSet(0)->enabled, c.baseEnabled);
        EXPECT_EQ(config.GetMapSet(1)->enabled, c.addOnEnabled);
    }
}

// A set made over a whole start record opens the maps beside the process-wide set, which it
// leaves alone; the allocator over its second block reports that block.
TEST_F(MapDbSet, ASetOverAStartRecordLeavesTheProcessWideOneAlone)
{
    Write({"40"}, {"40"});
    EngMemoryUse pool;
    EngMemoryUse second;
    EXPECT_EQ(EngGetMemoryUse(&pool, &second), 0) << "no engine yet";

    constexpr uint32_t kSecondBytes = 256u << 10;
    auto memory = std::make_unique<uint8_t[]>(kMainBytes);
    auto secondBlock = std::make_unique<uint8_t[]>(kSecondBytes);
    CMapEngineStartParams params{};
    params.memory.poolLimit = kMainBytes / 2;
    params.memory.pool = {kEngModeOwnArea, memory.get(), memory.get() + kMainBytes, nullptr, nullptr, nullptr, nullptr};
    params.memory.allocatorA = {kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
    params.memory.hooks = {kEngModeNone, nullptr, nullptr, nullptr, nullptr, nullptr};
    params.memory.allocatorB = {kEngAllocatorFixedArea, secondBlock.get(), kSecondBytes, nullptr, nullptr, nullptr,
                                nullptr};
    params.memory.database = {kEngModeNone, nullptr, nullptr, nullptr, 0, nullptr};
    params.databaseWord = 8;
    {
        CMapDbSet other(params, 1);
        EXPECT_EQ(CMapDbSet::GetInstance(), set_);
        ASSERT_EQ(other.OpenMaps(paths_.data(), static_cast<uint16_t>(paths_.size()), &resources_, 0), 0);
        EXPECT_EQ(other.IsOpen(), 1);
        EXPECT_EQ(set_->IsOpen(), 0);

        ASSERT_EQ(EngGetMemoryUse(&pool, &second), 1);
        EXPECT_EQ(pool.limit, kMainBytes);
        EXPECT_GT(pool.used, 0u);
        EXPECT_EQ(second.limit, kSecondBytes);
        EXPECT_LE(second.used, kSecondBytes);
        EXPECT_EQ(EngGetMemoryUse(nullptr, nullptr), 1);
    }
    EXPECT_EQ(CMapDbSet::GetInstance(), set_);
    EXPECT_EQ(EngGetMemoryUse(&pool, &second), 0) << "the engine went with its set";
}

// While the files are suspended another thread's read waits; after the resume it reads what
// the reopened file holds.
TEST_F(MapDbSet, AReadWaitsWhileTheFilesAreSuspended)
{
    Write({"40"}, {"40"});
    ASSERT_EQ(Open(), 0);
    CEngineStream stream;
    ASSERT_EQ(EngFileOpen(fake_.set.indexFiles[0].c_str(), &stream), 1);
    ASSERT_EQ(EngFileMap(&stream), 1);
    char before[16] = {};
    ASSERT_EQ(EngFileReadAt(&stream, 0, 0, sizeof before, before), static_cast<int32_t>(sizeof before));

    EngSuspendFiles();
    std::atomic<bool> done{false};
    std::atomic<pid_t> readerId{0};
    char during[16] = {};
    int32_t read = -2;
    std::thread reader([&] {
        readerId = cvnHostTesting::CurrentThreadId();
        read = EngFileReadAt(&stream, 0, 0, sizeof during, during);
        done = true;
    });
    while (readerId.load() == 0)
        std::this_thread::yield();
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(readerId.load()));
    EXPECT_FALSE(done.load()) << "a read got through while the files were suspended";
    EngResumeFiles();
    reader.join();
    EXPECT_EQ(read, static_cast<int32_t>(sizeof during));
    EXPECT_EQ(std::memcmp(before, during, sizeof before), 0);
    EngFileClose(&stream);
}

// Without a test's start-up the open installs the map configuration's, with the service's
// layer data: written maps open end to end and the lent maps' sessions hang on its root.
TEST_F(MapDbSet, OverTheRealStartupTheWrittenMapsOpen)
{
    WriteFullMaps();
    for (const std::string& container : fake_.set.containers) {
        paths_.push_back(container.c_str());
    }
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    EngSetMapDatabaseServices(nullptr);
    EngSetMapServiceServices(nullptr);
    EngSetCellWalkServices(nullptr);
    EngSetKeySearchMaker(nullptr);
    ASSERT_EQ(Open(), 0);
    EXPECT_NE(EngGetStartupServices(), nullptr);
    EXPECT_NE(dynamic_cast<CRoutingMapServices*>(EngGetMapServiceServices()), nullptr)
        << "the routing configuration loader's length conversions and summary";
    EXPECT_NE(dynamic_cast<CMapContainers*>(EngGetMapContainerServices()), nullptr)
        << "the layer cache reads cells through the decoders' index readers and blocks";
    EXPECT_NE(dynamic_cast<CAuxTableFactory*>(EngGetMapDatabaseServices()), nullptr)
        << "the layer cells' tables of the auxiliary pairs";
    EXPECT_NE(dynamic_cast<CCellWalkServices*>(EngGetCellWalkServices()), nullptr)
        << "the layer queries walk a layer's cells through the decoders' iterators";
    EXPECT_NE(dynamic_cast<CMarineDepthServices*>(MarineGetDepthServices()), nullptr)
        << "the chart handlers' depth tests";
    EXPECT_EQ(EngGetKeySearchMaker(), &DbMakeIdKeySearch) << "the phoneme tables' identifier search";
    EXPECT_NE(EngGetLayerDataServices(), static_cast<ILayerDataServices*>(&fake_));
    // The map database creates the record kinds' decoders through the installed kinds (its
    // text kind on their point levels).
    for (int kind : {11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}) {
        CRecordDecoder* decoder = CreateRecordDecoder(kind);
        ASSERT_NE(decoder, nullptr) << kind;
        EXPECT_EQ(decoder->kind, kind);
        CRecordDecoder::Destroy(decoder);
    }
    ASSERT_NE(set_->GetMapList(), nullptr);
    EXPECT_EQ(set_->GetMapList()->GetCount(), 2u);
    EXPECT_EQ(CMapEngine::Instance()->MapData().layerCount, 3);
    // The place groups of the two map sets: neither has a "gplaces.ini".
    const auto* places = dynamic_cast<const CPlaceGroupSet*>(CMapEngine::Instance()->Context().placeSearch);
    ASSERT_NE(places, nullptr);
    EXPECT_EQ(places->Count(), 2u);
    EXPECT_EQ(places->Cursor(0), nullptr);

    CLayerData* root = CMapEngine::Instance()->Context().layerData;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->root, root);
    std::vector<CMapHandle*> lent;
    for (int i = 0; i < CMapDbSet::kMaxLoans; ++i) {
        lent.push_back(set_->AcquireMap(3));
        ASSERT_NE(lent.back(), nullptr) << i;
    }
    // The first is the engine's default map on the engine's own context; every further one's
    // session opened layer data on the root.
    EXPECT_EQ(root->users, CMapDbSet::kMaxLoans - 1);
    EXPECT_FALSE(set_->ReleaseMap(lent[0])) << "the engine keeps its default map";
    for (size_t i = 1; i < lent.size(); ++i) {
        EXPECT_TRUE(set_->ReleaseMap(lent[i])) << i;
    }
    EXPECT_EQ(root->users, 0);
    EXPECT_EQ(set_->Close(), 0);
    EXPECT_EQ(CLayerCache::Instance(), nullptr) << "the root took its cache along";
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    EngSetMapServiceServices(nullptr);
}

// Over the real start-up the maps' routing records and "routing.cfg" become the current
// routing configuration while the set is open, with the layers' frames; it goes when the
// set closes. Maps without routing still open.
TEST_F(MapDbSet, OverTheRealStartupTheRoutingConfigurationIsLoaded)
{
    // An approximated network: a detailed map also needs the junction-view image list, which
    // the product's map services do not offer yet.
    const IniSection routing = RoutingOnLayerOne("APPROXIMATED");
    const IniContent cfg = TwoSpeedRoutingCfg();
    for (const bool withRouting : {true, false}) {
        SCOPED_TRACE(withRouting);
        fake_.set = {};
        paths_.clear();
        if (withRouting) {
            WriteFullMaps({routing}, {{"routing.cfg", CIniTextWriter::Build(cfg)}});
        } else {
            WriteFullMaps();
        }
        for (const std::string& container : fake_.set.containers) {
            paths_.push_back(container.c_str());
        }
        // A traffic history set that gives the base map's layer 0 its traffic code.
        cvnMapTesting::ContainerImage history;
        history.files.push_back({"hist_tr.ini", CIniTextWriter::Build(cvnMapTesting::CAuxPairWriter::TrafficRules(
                                                    {}, {{"BASE.CVI", {{"0", "AB"}}}}))});
        ASSERT_TRUE(cvnMapTesting::CContainerImageWriter::Write(history, Host("SDMMC/week.htr")));
        const std::string historyPath = "\\SDMMC\\week.htr";
        paths_.push_back(historyPath.c_str());
        CTrafficRules::Global().Clear();
        EngSetStartupServices(nullptr);
        EngSetLayerDataServices(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        EngSetMapContainerServices(nullptr);
        EngSetMapServiceServices(nullptr);
        ASSERT_EQ(Open(), 0);
        EXPECT_EQ(CMapEngine::Instance()->MapData().routingResult, withRouting ? 1 : 0);
        // The configuration's check mapped the routing layers the history set names.
        EXPECT_EQ(RoutingLayerMap::MappedCount(), withRouting ? 1u : 0u);
        const CRoutingLayerMapping* mapping = RoutingLayerMap::GetMapping(0);
        EXPECT_EQ(mapping != nullptr, withRouting);
        if (mapping != nullptr) {
            EXPECT_EQ(mapping->bytes[2], 'A');
            EXPECT_EQ(mapping->bytes[3], 'B');
        }
        // The history set names no rules: the code's file gave one group per hour, and the
        // traffic records are sized for 24 classes of 3 bits.
        EXPECT_EQ(CTrafficRules::Global().GroupCount(), withRouting ? 24u : 0u);
        EXPECT_EQ(RoutingLayerMap::PackedLength(), withRouting ? 9u : 0u);
        const CRoutingConfig* config = CRoutingConfig::GetCurrent();
        ASSERT_NE(config, nullptr) << "the loader made the configuration current";
        EXPECT_EQ(config->valid, withRouting ? 1 : 0);
        if (withRouting) {
            EXPECT_EQ(config->settings.speeds[1], 50);
            ASSERT_EQ(config->records.size(), 2u);
            EXPECT_EQ(config->records[0].mapType, CMapRoutingRecord::kApproximated);
            EXPECT_NE(config->coordScale.scale[0], 0.0) << "the frame of the routing layers' cache records";
            EXPECT_EQ(CRoutingSummary::Get().levelCount, 1u) << "refreshed through the installed map services";
            // The map database's services: the traffic database set and the road events' tables.
            CRoutingConfig* current = CRoutingConfig::GetCurrent();
            EXPECT_NE(dynamic_cast<CTrafficDbSet*>(current->GetCostTables()), nullptr);
            EXPECT_NE(current->GetAttributeTables(), nullptr);
        }
        // The open maps' road network, over the engine's layer data, while they route.
        CRoadNetwork* roads = set_->GetRoadNetwork();
        EXPECT_EQ(roads != nullptr, withRouting);
        if (roads != nullptr) {
            // An arc of the approximated map: its junction words are looked for in vain.
            CRoadSegment arc;
            arc.featureId = {1, 0, 0};
            arc.endWordB = 1;
            arc.attributes = CRoadSegment::kFilled | CRoadSegment::kBothWays << 3 | CRoadSegment::kSourceArc << 5;
            EXPECT_EQ(roads->EvaluateTurn(arc, arc.Reversed(), false, nullptr, nullptr, nullptr),
                      CRoadNetwork::kTurnUnknown);
            uint8_t key = 0;
            EXPECT_EQ(roads->GetEndKeyByte(arc, false, key), 0);
        }
        // A lent map's default session makes its road network and decoders through the
        // service's parts, installed while the set is open.
        EXPECT_EQ(CMapSetSessions::GetPartsFactory(), &CMapSetPartsFactory::Service());
        auto* lent = reinterpret_cast<CMapListNode*>(set_->AcquireMap(3));
        ASSERT_NE(lent, nullptr);
        CDefaultSession* session = CMapSetSessions::GetDefaultSession(lent);
        ASSERT_NE(session, nullptr);
        EXPECT_NE(session->GetRoadNetwork(), nullptr);
        EXPECT_NE(dynamic_cast<CNodeDecoder*>(session->MapSet().Peek(MapSetPart::kNodeDecoder)), nullptr);
        EXPECT_TRUE(session->IsLayerRecordListLoaded()) << "the road layer files of the engine's layers";
        // The lent map's text-reader index, made when it took its context.
        ASSERT_NE(dynamic_cast<CMapTextTables*>(lent->TextTables()), nullptr);
        EXPECT_EQ(session->MapSet().GetTextReaders(), lent->TextTables());
        set_->ReleaseMap(reinterpret_cast<CMapHandle*>(lent));
        EXPECT_EQ(set_->Close(), 0);
        EXPECT_EQ(CMapSetSessions::GetPartsFactory(), nullptr);
        EXPECT_EQ(CMapListNode::GetTextTablesMaker(), nullptr);
        EXPECT_EQ(set_->GetRoadNetwork(), nullptr);
        EXPECT_EQ(CRoutingConfig::GetCurrent(), nullptr);
        EXPECT_FALSE(RoutingLayerMap::IsBuilt()) << "the routing-layer map goes with the maps";
        EXPECT_EQ(RoutingLayerMap::MappedCount(), 0u);
        EngSetRecordDecoderKinds(nullptr);
        EngSetMapContainerServices(nullptr);
        EngSetMapServiceServices(nullptr);
        EngSetRoutingDatabaseServices(nullptr);
    }
    CTrafficRules::Global().Clear();
    CRoutingSummary::Refresh();
}

// Over the real start-up the routing layers' range pairs (beside the layers' files) and
// traffic history pairs (in the history set that names the layers' codes) open with the maps
// and are registered with the engine's layers; they go when the set closes.
TEST_F(MapDbSet, OverTheRealStartupTheRoutingLayersPairsOpen)
{
    // The base map routes in detail on its layer 1.
    const IniSection routing = RoutingOnLayerOne("DETAIL");
    const IniContent cfg = TwoSpeedRoutingCfg();
    const std::string index = cvnMapTesting::CCellIndexWriter::Entries({{1, 0, 4}}, false);
    const std::string data = "part";
    WriteFullMaps({routing}, {{"routing.cfg", CIniTextWriter::Build(cfg)}, {"L1.slc", index}, {"L1.sld", data}});
    for (const std::string& container : fake_.set.containers) {
        paths_.push_back(container.c_str());
    }
    // The history set names the routing layer's code, AB: its pair is the layer file's name
    // with the code in front.
    cvnMapTesting::ContainerImage history;
    history.files.push_back({"hist_tr.ini", CIniTextWriter::Build(cvnMapTesting::CAuxPairWriter::TrafficRules(
                                                {}, {{"BASE.CVI", {{"0", "AB"}}}}))});
    history.files.push_back({"AB.htc", index});
    history.files.push_back({"AB.htd", data});
    ASSERT_TRUE(cvnMapTesting::CContainerImageWriter::Write(history, Host("SDMMC/week.htr")));
    const std::string historyPath = "\\SDMMC\\week.htr";
    paths_.push_back(historyPath.c_str());
    CTrafficRules::Global().Clear();
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    EngSetMapServiceServices(nullptr);
    ASSERT_EQ(Open(), 0);
    ASSERT_NE(RoutingLayerMap::GetMapping(0), nullptr) << "the history set gave the routing layer its code";
    for (const int kind : {CAuxTable::kTrafficHistory, CAuxTable::kRanges}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(EngLayerGetPair(kind, 1), 0) << "the routing layer's pair";
        EXPECT_EQ(EngLayerGetPair(kind, 0), kEngNoPair);
        ASSERT_NE(CAuxPairList::Current(kind), nullptr);
        EXPECT_EQ(CAuxPairList::Current(kind)->Count(), 1u);
    }
    // A lent map's road network reads the cells' traffic records through them.
    auto* lent = reinterpret_cast<CMapListNode*>(set_->AcquireMap(3));
    ASSERT_NE(lent, nullptr);
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(lent);
    ASSERT_NE(session, nullptr);
    CRoadNetwork* roads = session->GetRoadNetwork();
    ASSERT_NE(roads, nullptr);
    EXPECT_NE(roads->RecordSources().view, nullptr);
    set_->ReleaseMap(reinterpret_cast<CMapHandle*>(lent));
    EXPECT_EQ(set_->Close(), 0);
    for (const int kind : {CAuxTable::kTrafficHistory, CAuxTable::kRanges}) {
        EXPECT_EQ(CAuxPairList::Current(kind), nullptr) << kind;
    }
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    EngSetMapServiceServices(nullptr);
    EngSetRoutingDatabaseServices(nullptr);
    CTrafficRules::Global().Clear();
    CRoutingSummary::Refresh();
}

// Over the real start-up the maps' feature-type lines go to the address database's
// semantic-type sets, the add-on's own; they go when the set closes.
TEST_F(MapDbSet, OverTheRealStartupTheMapsFeatureTypesGoToTheAddressDatabase)
{
    WriteFullMaps({{"SEM_TYPES", {{"NUMBER", "2"}, {"0", "!Roads! 1 13 4"}, {"1", "!Lakes! 1 12 9"}}}});
    for (const std::string& container : fake_.set.containers) {
        paths_.push_back(container.c_str());
    }
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    ASSERT_EQ(Open(), 0);

    const CSemTypeSets& types = CMapDbSet::FeatureTypes();
    ASSERT_EQ(types.MapCount(), 2u);
    const CSemTypeSet* base = types.Set(0);
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->Count(), 2u);
    EXPECT_EQ(base->Type(0)->name, "Roads");
    const CSemType* lakes = base->FindType(12, 9);
    ASSERT_NE(lakes, nullptr);
    EXPECT_EQ(lakes->name, "Lakes");
    EXPECT_EQ(types.Set(1), nullptr) << "the add-on declares none and does not share the base map's";

    EXPECT_EQ(set_->Close(), 0);
    EXPECT_EQ(CMapDbSet::FeatureTypes().MapCount(), 0u);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
}

// Over the real start-up each map's semantic types that get no dynamic labels are marked in
// the engine's kind flag table, in the map's own set: only kinds 11 to 13 (a kind is the low
// byte of its value) and codes below 128. The table goes when the set closes.
TEST_F(MapDbSet, OverTheRealStartupTheMapsUnlabelledTypesGoToTheKindFlagTable)
{
    WriteFullMaps({{"DYNA_LBLS_ACLV_INFO", {{"FORBIDDEN_SEM_TYPES", "4 12 5 269 7 13 128 14 9"}}}}, {}, {},
                  {{"DYNA_LBLS_ACLV_INFO", {{"FORBIDDEN_SEM_TYPES", "1 11 127"}}}});
    for (const std::string& container : fake_.set.containers) {
        paths_.push_back(container.c_str());
    }
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    ASSERT_EQ(Open(), 0);

    const KindFlagTable* table = EngGetKindFlagTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, 2u);
    struct Case {
        uint32_t map;
        uint8_t kind;
        uint32_t code;
        bool marked;
    };
    const Case cases[] = {
        {0, 12, 5, true},    {0, 13, 7, true},  {0, 12, 7, false}, {0, 13, 128, false}, {0, 11, 127, false},
        {1, 11, 127, true},  {1, 12, 5, false}, {1, 13, 7, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!KindFlagsIsFree(table->sets[c.map], c.kind, c.code), c.marked)
            << "map " << c.map << ", kind " << int{c.kind} << ", code " << c.code;
    }
    // Kind 14 is no kind the table keeps: nothing of map 0's last pair is anywhere.
    for (uint8_t kind : {11, 12, 13}) {
        EXPECT_TRUE(KindFlagsIsFree(table->sets[0], kind, 9)) << int{kind};
    }

    EXPECT_EQ(set_->Close(), 0);
    EXPECT_EQ(EngGetKindFlagTable(), nullptr);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
}

// Over the real start-up the base map's "MULTIMEDIA_DATA" images go into the engine's image
// list, which the lent maps' sessions read; the list is emptied when the set closes.
TEST_F(MapDbSet, OverTheRealStartupTheMapsImagesReachTheLentMapsSessions)
{
    std::vector<uint32_t> offsets;
    const std::string media =
        cvnMapTesting::CMediaFileWriter::BuildSimple({{7, {{"img ", "pier", "data pier"}}}}, &offsets);
    WriteFullMaps({}, {}, {{"pics.mmf", media}});
    for (const std::string& container : fake_.set.containers) {
        paths_.push_back(container.c_str());
    }
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    ASSERT_EQ(Open(), 0);

    const CImageList& images = CRoutingMapServices::Instance().Images();
    EXPECT_EQ(images.GetFileCount(0), 1u) << "the base map's one media file";
    EXPECT_EQ(images.GetFileCount(1), 0u) << "the add-on lists none";
    const std::unique_ptr<CMediaEntryHandle> entry = images.FindImage(0, ("0:" + std::to_string(offsets[0])).c_str());
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->GetItemText(0), "pier");
    CMapHandle* handle = set_->AcquireMap(3);
    ASSERT_NE(handle, nullptr);
    {
        const CLentMapSessionSet lent(handle);
        ASSERT_TRUE(lent.IsReady());
        EXPECT_EQ(lent.SessionSet().images, &images);
    }
    set_->ReleaseMap(handle);

    EXPECT_EQ(set_->Close(), 0);
    EXPECT_EQ(images.GetFileCount(0), 0u);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
}

// Over the real start-up the set installs the address database's name groups, which the
// maps' configurations fill, and takes them away when it closes; a set a test installed stays.
TEST_F(MapDbSet, OverTheRealStartupTheConfigurationBuildsItsNameGroups)
{
    WriteFullMaps({{"GROUPS", {{"NUMBER", "1"}, {"0", "ROADS 1 1 ( 4 7 )"}}}});
    for (const std::string& container : fake_.set.containers) {
        paths_.push_back(container.c_str());
    }
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    ASSERT_EQ(EngGetMapSearchGroups(), nullptr);
    ASSERT_EQ(Open(), 0);

    auto* groups = dynamic_cast<CNameGroupSet*>(EngGetMapSearchGroups());
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->Capacity(), 2 * CMapDbSet::kGroupsPerMap) << "sized by the map count";
    // ROADS, the base map's unclaimed layer 0, then the add-on's layer alone.
    EXPECT_EQ(groups->MadeCount(), 3u);
    CNameGroupTable* roads = groups->Group(0);
    ASSERT_NE(roads, nullptr);
    EXPECT_STREQ(roads->Name(), "ROADS");
    EXPECT_EQ(roads->Name(), CMapEngine::StringPool(CMapEngine::kLayerNamePool)->Intern("ROADS"))
        << "interned in the engine's name pool";
    ASSERT_EQ(roads->MemberCount(), 1);
    EXPECT_EQ(roads->MemberLayer(0), 1);
    EXPECT_EQ(roads->Items().size(), 2u);
    const CEngLayerRecord* records = CMapEngine::Instance()->MapData().layerRecords;
    EXPECT_EQ(records[1].searchGroup, 0);
    EXPECT_EQ(records[0].searchGroup, 1);
    EXPECT_EQ(records[2].searchGroup, 2);
    // The layers' attribute types are their group items' values, decoded through the map
    // data's attribute table.
    CTypeSetHolder* const* typeSets = CMapEngine::Instance()->MapData().typeSets;
    ASSERT_NE(typeSets, nullptr);
    ASSERT_NE(typeSets[1], nullptr);
    const CUShortSortedArray& roadTypes = typeSets[1]->Set();
    ASSERT_EQ(roadTypes.Length(), 2u);
    EXPECT_EQ(roadTypes[0], 4);
    EXPECT_EQ(roadTypes[1], 7);
    ASSERT_NE(typeSets[0], nullptr);
    EXPECT_EQ(typeSets[0]->Set().Length(), 0u) << "a layer alone has no value items";
    EXPECT_EQ(typeSets[2], typeSets[0]) << "equal sets are shared";
    CAttributeLayerInfo info;
    CMapEngine::Instance()->MapData().GetLayerInfo(1, info);
    EXPECT_EQ(info.nameGroup, 0);
    EXPECT_EQ(CMapEngine::Instance()->MapData().GetGroup(0), roads);

    // Opening again makes a new set for the new start.
    ASSERT_EQ(Open(), 0);
    auto* again = dynamic_cast<CNameGroupSet*>(EngGetMapSearchGroups());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->MadeCount(), 3u);
    EXPECT_STREQ(again->Group(0)->Name(), "ROADS");

    EXPECT_EQ(set_->Close(), 0);
    EXPECT_EQ(EngGetMapSearchGroups(), nullptr) << "the groups go with the maps";

    CNameGroupSet own(8, nullptr);
    EngSetMapSearchGroups(&own);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(EngGetMapSearchGroups(), &own);
    EXPECT_EQ(own.MadeCount(), 3u);
    EXPECT_EQ(set_->Close(), 0);
    EXPECT_EQ(EngGetMapSearchGroups(), &own);
    EngSetMapSearchGroups(nullptr);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
}

// The descriptor lookup answers from the open maps' entries: each lookup of an open map set
// adds a use of its entry's holder. A result outlives the close; then the file is read afresh.
TEST_F(MapDbSet, DescriptorLookupsShareTheOpenEntrysDescriptor)
{
    Write({"40"}, {"40"});
    ASSERT_EQ(Open(), 0);
    CMapEntry* base = set_->GetMapList()->GetAt(0);
    ASSERT_NE(base, nullptr);
    const std::string path = base->GetName();
    CMapSetDescriptorRef* own = *base->GetDescriptorRef();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->GetUseCount(), 1);

    CMapSetDescriptorRef* first = nullptr;
    CMapSetDescriptorRef* second = nullptr;
    LookupMapSetDescriptor(&first, path.c_str());
    LookupMapSetDescriptor(&second, path.c_str());
    EXPECT_EQ(first, own);
    EXPECT_EQ(second, own);
    EXPECT_EQ(own->GetUseCount(), 3);
    second->Release();

    ASSERT_EQ(set_->Close(), 0);
    ASSERT_NE(first->Get(), nullptr) << "held past the close";
    EXPECT_EQ(first->GetUseCount(), 1);
    CMapSetDescriptorRef* fresh = nullptr;
    LookupMapSetDescriptor(&fresh, path.c_str());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->GetUseCount(), 1);
    fresh->Release();
    first->Release();
}

// Opening the maps loads the raster layers their containers carry ("rmp.ini"); the close of
// the maps ends them.
TEST_F(MapDbSet, OpeningLoadsTheRasterLayersOfTheMapContainers)
{
    cvnMapTesting::RasterImage image;
    image.minX = 1.0;
    image.maxX = 2.0;
    image.minY = -1.0;
    image.maxY = 0.0;
    image.tiles = {{0, 0, "t"}};
    WriteFullMaps({}, {{"rmp.ini", cvnMapTesting::RasterSetIni("", {"r0"}, {})},
                       {"r0.tlm", cvnMapTesting::CRasterImageWriter::Build(image)}});
    for (const std::string& container : fake_.set.containers) {
        paths_.push_back(container.c_str());
    }
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
    ASSERT_EQ(Open(), 0);

    ASSERT_EQ(RmpSetsGetCount(), 1u) << "the add-on holds no raster layers";
    RmpMapRef raster;
    raster.Fill(0);
    EXPECT_STREQ(raster.name.c_str(), set_->GetMapList()->GetAt(0)->GetName());
    EXPECT_EQ(raster.kind, kRmpContainer);
    ASSERT_EQ(raster.images.size(), 1u);
    EXPECT_EQ(raster.GetBounds().minX, 1.0);
    EXPECT_EQ(raster.GetBounds().maxY, 0.0);

    ASSERT_EQ(set_->Close(), 0);
    EXPECT_EQ(RmpSetsGetCount(), 0u);
    EngSetRecordDecoderKinds(nullptr);
    EngSetMapContainerServices(nullptr);
}

// A written map of one line layer whose name group gives type bytes 0 and 1 the classes 4
// and 7, opened over the real start-up and read through sessions on the lent map.
class MapDbSetSessions : public MapDbSet {
protected:
    static constexpr uint16_t kLayerId = 1;
    static constexpr uint32_t kCell = 1;   // the whole layer box
    static constexpr int32_t kSize = 1000;

    struct Road {
        uint8_t typeByte;
        std::vector<cvnMapTesting::MapPoint> points;
    };
    // Type byte 2 lies beyond the group's items: its class is the byte itself.
    const std::vector<Road> roads_ = {{0, {{100, 100}, {400, 300}}},
                                      {1, {{500, 100}, {600, 700}, {900, 800}}},
                                      {2, {{50, 900}, {300, 950}}}};

    void SetUp() override
    {
        MapDbSet::SetUp();
        using Writer = cvnMapTesting::CRecordPayloadWriter;
        cvnMapTesting::BlockContent block;
        for (const Road& road : roads_) {
            Writer::Line line;
            line.classByte = road.typeByte;
            line.points = road.points;
            line.escapes = true;   // steps longer than a byte
            const cvnMapTesting::RecordBox box = Writer::BoundingBox(road.points);
            block.items.push_back({box, Writer::LinePayload(line, box), -1});
        }
        block.itemCount = static_cast<uint16_t>(block.items.size());
        cvnMapTesting::MapSetLayer layer;
        layer.header.cellNumber = kLayerId;
        layer.header.recordKind = 13;
        layer.header.unused = kCoordEscapes;
        layer.header.firstParameter = layer.header.secondParameter = kCell;
        layer.header.workSize = 1u << 16;
        layer.header.box = {0, 0, kSize, kSize};
        layer.header.xScale = layer.header.yScale = 1e-5;
        layer.header.xOffset = 8.0f;
        layer.header.yOffset = 47.0f;
        layer.header.bounds = {8.0f, 8.01f, 47.0f, 47.01f};
        layer.cells = cvnMapTesting::CItemBlockWriter::Content(block);
        layer.index = cvnMapTesting::CCellIndexWriter::Entries(
            {{kCell, static_cast<uint32_t>(cvnMapTesting::CLayerFileWriter::kHeaderSize),
              static_cast<uint32_t>(layer.cells.size()), 0}},
            false);
        layer.cacheRecordCount = static_cast<uint32_t>(roads_.size());

        const std::string box = "8.0 8.01 47.0 47.01";
        const IniContent ini{{{"LAYERS", {{"NUMBER", "1"}, {"0", "ROADS L0"}}},
                              {"MAP_INFO", {{"BND_BOX", box}}},
                              {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
                              {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}},
                              {"COPYRIGHT", {{"1", "c"}}},
                              {"GROUPS", {{"NUMBER", "1"}, {"0", "ROADS 1 0 ( 4 7 )"}}}}};
        MapSet set;
        MapSetMap map;
        map.container = "roads.cvi";
        map.configName = CMapSetListWriter::kBaseMapInfo;
        map.configuration = CIniTextWriter::Build(ini);
        map.layers = {layer};
        // The start-up opens the layer's cell index as its ".clt".
        map.files = {CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList,
                                                     {{"40", CMapSetListWriter::kBaseMapInfo}}),
                     {"L0.clt", layer.index}};
        set.maps = {map};
        ASSERT_TRUE(CMapSetWriter::Write(set, Host(""), &fake_.set));
        for (const std::string& container : fake_.set.containers) {
            paths_.push_back(container.c_str());
        }
        // Production's own parts throughout.
        cvnMapTesting::ClearEngineServices();
        ASSERT_EQ(Open(), 0);
        ASSERT_NE(dynamic_cast<CMapDatabaseParts*>(EngGetLayerDataParts()), nullptr)
            << "the layer data's decoders, work area and walk pools";

        cvnSessionTesting::PointAtTables(stateData_, slots_, types_, maps_, itemTypes_, defaults_);
        state_ = cvnSessionTesting::ReadyLayerState(stateData_, stateView_);
        ASSERT_NE(state_, nullptr);
        map_ = set_->AcquireMap(3);
        ASSERT_NE(map_, nullptr);
        sessionSet_.map = reinterpret_cast<CMapListNode*>(map_);
        sessionSet_.layerState = state_.get();
        sessionSet_.mapData = &stateData_;
    }
    void TearDown() override
    {
        state_.reset();
        if (map_ != nullptr) {
            set_->ReleaseMap(map_);
        }
        EXPECT_EQ(set_->Close(), 0);
        EngSetRecordDecoderKinds(nullptr);
        EngSetMapContainerServices(nullptr);
        EngSetMapServiceServices(nullptr);
        EngSetCellWalkServices(nullptr);
        EngSetLayerDataParts(nullptr);
        MapDbSet::TearDown();
    }

    LayerSlotRecord slots_[1] = {{"ROADS", 1, 13, 0, 0, 0, 0}};
    const uint16_t typeSlots_[1] = {0};
    LayerTypeRecord types_[1] = {{"all", 1, 0, 0, typeSlots_, 1}};
    LayerMapRecord maps_[1] = {{1, 0, 1, 0, {}}};
    const LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    const uint8_t defaults_[1] = {1};
    LayerStateMapData stateData_{};
    cvnSessionTesting::SquareStateView stateView_;
    std::unique_ptr<CLayerState> state_;
    CMapHandle* map_ = nullptr;
    MapSessionSet sessionSet_;
};

// Each session's cursors decode the features' classes through the engine's attribute table: a
// road gets its group's class as its type code, one beyond the group's items its type byte. A
// box walk meets every road (the start-up gave the layer data its walk pools), and a second
// session, on its own copy of the map's layer data, reads the same roads as the first.
TEST_F(MapDbSetSessions, EverySessionReadsTheRoadsWithTheirClasses)
{
    const uint16_t expected[] = {4, 7, 2};
    CMapSession* first = CMapSession::Open(sessionSet_, {}, "Map", false);
    ASSERT_NE(first, nullptr);
    CMapSession* second = CMapSession::Open(sessionSet_, {}, "MapPS", false);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->HasOwnCopy());
    EXPECT_TRUE(second->HasOwnCopy());
    EXPECT_NE(second->GetContext()->layerData, first->GetContext()->layerData);
    for (CMapSession* session : {first, second}) {
        SCOPED_TRACE(session->ClientName());
        std::unique_ptr<CFeatureCursor> cursor(session->CreateFeatureCursor());
        ASSERT_NE(cursor, nullptr);
        for (uint32_t i = 0; i < roads_.size(); ++i) {
            SCOPED_TRACE(i);
            cursor->MoveTo(CFeaturePos{0, kLayerId, kCell, i + 1});
            CFeatureGeometry* geometry = cursor->GetGeometry();
            ASSERT_NE(geometry, nullptr);
            GeoPoint* points = nullptr;
            uint16_t count = 0;
            ASSERT_EQ(geometry->Reader()->GetPoints(&points, &count), 1);
            const std::unique_ptr<GeoPoint[]> owned(points);
            ASSERT_EQ(count, roads_[i].points.size());
            for (uint16_t k = 0; k < count; ++k) {
                EXPECT_NEAR(points[k].x, 8.0 + roads_[i].points[k].x * 1e-5, 1e-9);
                EXPECT_NEAR(points[k].y, 47.0 + roads_[i].points[k].y * 1e-5, 1e-9);
            }
            CFeatureAttrRecord* attributes = cursor->GetAttributeRecord();
            ASSERT_NE(attributes, nullptr);
            EXPECT_EQ(attributes->ClassWord(), expected[i]);
            EXPECT_EQ(FeatureTypeCode(attributes->RecordKind(), static_cast<uint16_t>(attributes->ClassWord())),
                      expected[i]);
        }
        // A box walk over the layer, as the map view's item queries walk it, meets every road.
        std::unique_ptr<CLayerItemRef> layer(session->CreateLayerItemRef());
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->Select(0), 1);
        CCursorFeatureIterator* walk = layer->GetCursorIterator();
        ASSERT_NE(walk, nullptr);
        ASSERT_EQ(walk->StartBox(CGeoBox{8.0, 8.01, 47.0, 47.01}, 3, nullptr), 1);
        std::set<uint32_t> met;
        while (walk->Next(*cursor) != 0) {
            met.insert(cursor->GetGeometry()->Reader()->Position().recordIndex);
        }
        EXPECT_EQ(met, (std::set<uint32_t>{1, 2, 3}));
        // The feature items' cursor, whose type codes the drawing reads.
        std::unique_ptr<IShapeFeatureSource> source(session->CreateShapeSource());
        ASSERT_NE(source, nullptr);
        for (uint32_t i = 0; i < roads_.size(); ++i) {
            CFeatureId id;
            id.recordNumber = kCell;
            id.elementIndex = static_cast<uint16_t>(i + 1);
            id.layerWord = 0;
            ASSERT_TRUE(source->MoveToFeature(id, 0)) << i;
            CFeatureAttrRecord* attributes = source->FeatureCursor()->GetAttributeRecord();
            ASSERT_NE(attributes, nullptr);
            EXPECT_EQ(attributes->ClassWord(), expected[i]) << i;
        }
    }
    delete second;
    delete first;
}

// The platform's handle manager over the set its maker gives, on the real start-up: it opens
// the maps, lends each thread its own handle and closes the set at its shutdown.
class HandleManagerOnTheSet : public MapsStartup {};

TEST_F(HandleManagerOnTheSet, LendsEachThreadItsHandleAndClosesTheSet)
{
    WriteFullMaps();
    std::vector<const char*> paths;
    for (const std::string& container : fake_.set.containers) {
        paths.push_back(container.c_str());
    }
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    CMapDbSet::InstallMaker();
    {
        cvnDBManager manager;
        ASSERT_EQ(manager.Init(kMainBytes, 0, paths.data(), static_cast<uint32_t>(paths.size()), 2, nullptr), 0);
        ASSERT_NE(CMapDbSet::GetInstance(), nullptr);
        EXPECT_EQ(CMapDbSet::GetInstance()->IsOpen(), 1);
        ASSERT_NE(manager.GetMapList(), nullptr);
        EXPECT_EQ(manager.GetMapList()->GetCount(), 2u);

        CMapHandle* mine = nullptr;
        ASSERT_EQ(manager.ObtainHandle(mine), 0);
        CMapHandle* again = nullptr;
        EXPECT_EQ(manager.ObtainHandle(again), 0);
        EXPECT_EQ(again, mine) << "a thread keeps its handle";
        CMapHandle* theirs = nullptr;
        std::thread([&] {
            EXPECT_EQ(manager.ObtainHandle(theirs), 0);
            EXPECT_EQ(manager.ReleaseHandle(theirs), 0);
        }).join();
        EXPECT_NE(theirs, nullptr);
        EXPECT_NE(theirs, mine);
        // This thread's handle is still out: the shutdown closes the set all the same.
        EXPECT_EQ(manager.Shutdown(), 0);
        EXPECT_EQ(CMapDbSet::GetInstance(), nullptr);
        EXPECT_EQ(CMapEngine::Instance(), nullptr);
    }
    EngSetOpenCallback(nullptr);
    EngSetErrorCallback(nullptr);
    EngInstallMapDbSetMaker(nullptr);
}

// The engine keeps the first map it lent until the set closes: the pool keeps that handle for
// the next thread, and neither the release nor the shutdown reports a failure.
TEST_F(HandleManagerOnTheSet, TheFirstLentHandleStaysInThePoolUntilTheClose)
{
    WriteFullMaps();
    std::vector<const char*> paths;
    for (const std::string& container : fake_.set.containers) {
        paths.push_back(container.c_str());
    }
    std::filesystem::create_directories(Host("Log"));
    bvErrorLog_ResetForTest();
    ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0);
    EngSetStartupServices(nullptr);
    EngSetLayerDataServices(nullptr);
    CMapDbSet::InstallMaker();
    std::mutex lock;
    std::vector<std::string> reports;
    {
        cvnDBManager manager;
        ASSERT_EQ(manager.Init(kMainBytes, 0, paths.data(), static_cast<uint32_t>(paths.size()), 1, nullptr), 0);
        // From here on: Init reports the missing drawing resources of this root.
        cvnHost::SetDebugSink([&](std::u16string_view line) {
            const std::string text = cvnHost::ToUtf8(line);
            if (text.find("<<<ERROR>>>") != std::string::npos) {
                std::lock_guard<std::mutex> hold(lock);
                reports.push_back(text);
            }
        });
        CMapHandle* lent[2] = {};
        for (CMapHandle*& handle : lent) {
            std::thread([&] {
                EXPECT_EQ(manager.ObtainHandle(handle), 0);
                EXPECT_EQ(manager.ReleaseHandle(handle), 0);
            }).join();
        }
        ASSERT_NE(lent[0], nullptr);
        EXPECT_EQ(lent[1], lent[0]) << "lent again from the pool";
        EXPECT_EQ(manager.Shutdown(), 0);
        cvnHost::SetDebugSink(nullptr);
    }
    EXPECT_EQ(reports, std::vector<std::string>{});
    EngSetOpenCallback(nullptr);
    EngSetErrorCallback(nullptr);
    EngInstallMapDbSetMaker(nullptr);
    bvErrorLog_ResetForTest();
}

}  // namespace
