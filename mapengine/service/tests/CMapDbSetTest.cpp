// The set of open map databases over a written map set: loans, reopening, refused paths and
// the language the maps open with.
#include "CEngineStartupDouble.h"
#include "CMapDbSet.h"
#include "CMapList.h"
#include "CMapSetConfig.h"
#include "CMapSetListWriter.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "LayerDataServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::CMapSetWriter;
using cvnMapTesting::IniKey;
using cvnMapTesting::MapSet;
using cvnMapTesting::MapSetMap;

namespace {

constexpr uint32_t kMainBytes = 32u << 20;

class MapDbSet : public cvnMapTesting::EngineStartupTest {
protected:
    void SetUp() override
    {
        EngineStartupTest::SetUp();
        main_ = std::make_unique<uint8_t[]>(kMainBytes);
        const EngMemoryArea area{main_.get(), kMainBytes};
        set_ = CMapDbSet::Create(&area, 1, nullptr, nullptr);
        ASSERT_NE(set_, nullptr);
    }
    void TearDown() override
    {
        delete set_;
        EXPECT_EQ(CMapDbSet::GetInstance(), nullptr);
        EngineStartupTest::TearDown();
    }

    // A base map offering the first languages and an add-on offering the second ones.
    void Write(const std::vector<std::string>& baseLanguages, const std::vector<std::string>& addOnLanguages)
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
        MapSetMap addOn;
        addOn.container = "extra.cvi";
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

}  // namespace
