// Both routing-parameter readers registered and called by the real routing configuration
// loader for a map set whose files lie in a mounted container: "rte_bm.cfg" first, the route
// profiles after it, and a refused "rte_bm.cfg" ends the round.
#include "CContainerImageWriter.h"
#include "CIniTextWriter.h"
#include "CRouteProfileTable.h"
#include "ConfigTestFixture.h"
#include "EndpointSearch.h"
#include "RoutingConfigReaders.h"
#include "RoutingLoaderFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniSection;

// The loader's map list with its one map in a mounted container.
struct ContainerMapList : cvnRoutingTesting::FakeMapConfigList {
    std::string container;
    const char* GetContainer(uint32_t) const override { return container.c_str(); }
};

struct Layers final : CRoutingEngineLayers {
    CRoutingEngineLayer layer{{0, 1, -1, 1}, {1e-5, 1e-5, 0, 0}, 0};
    const CRoutingEngineLayer* GetLayer(uint32_t i) const override { return i == 0 ? &layer : nullptr; }
};

class RoutingConfigReaders : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        CRoutingConfig::ClearConnections();
        saved_ = SearchAreaSettings::Instance().Get();
    }
    void TearDown() override
    {
        CRoutingConfig::ClearConnections();
        SearchAreaSettings::Instance().Set(saved_);
        CRoutingConfig::SetCurrent(nullptr);
        ConfigTest::TearDown();
    }

    static std::string SearchArea(const char* connects)
    {
        return CIniTextWriter::Build(IniContent{{{"SEARCH_AREA", {{"INITIAL_RADIUS", "300"}, {"INCREASE_VAL", "50"},
                                                                  {"MAX_SIZE", "900"}, {"MAX_CONNECTS_QTY", connects}}}}});
    }
    // A profile file naming the first count profiles.
    static std::string Modes(uint32_t count)
    {
        IniContent content;
        for (uint32_t i = 0; i < count; ++i) {
            content.sections.push_back(IniSection{kRCProfileNames[i], {{"LEFT", "2"}}});
        }
        return CIniTextWriter::Build(content);
    }

    // Runs the loader over a map set whose container holds the given files; its result.
    int LoadMapSet(const std::string& name, const std::string& searchArea, const std::string& modes)
    {
        ContainerImage image;
        image.files = {{"r_modes.cfg", modes}};
        if (!searchArea.empty()) {
            image.files.push_back({"rte_bm.cfg", searchArea});
        }
        ContainerMapList list;
        list.container = MountContainer("SDMMC/maps/" + name + ".cvi", image);
        list.maps = {{"", cvnRoutingTesting::Record(1, {0}, {2}), true, {}}};
        list.files[Virtual(list.container, "routing.cfg")]["ROUTING"]["ROUTING_SETS"] = "1";
        cvnRoutingTesting::FakeMapService service;
        Layers layers;
        CRoutingLoadContext context;
        context.mapService = &service;
        context.layers = &layers;
        std::vector<uint32_t> modesOut(1, 0);
        CRoutingConfigLoader loader;
        return loader.Load(list, context, modesOut);
    }

    static uint32_t AvailableProfiles()
    {
        uint32_t n = 0;
        for (uint32_t i = 0; i < kRCProfileCount; ++i) {
            n += cvnRC_IsProfileAvailable(i) ? 1 : 0;
        }
        return n;
    }

    SearchAreaValues saved_;
};

TEST_F(RoutingConfigReaders, AGoodSearchAreaFileGivesItsValuesAndTheProfilesAreReadAfterIt)
{
    RegisterRoutingConfigReaders();
    ASSERT_EQ(CRoutingConfig::GetConnectionCount(), 2u);
    EXPECT_EQ(CRoutingConfig::GetConnection(0), &SearchAreaSettings::Instance());
    EXPECT_EQ(CRoutingConfig::GetConnection(1), &CRouteProfileTable::Instance());

    ASSERT_EQ(LoadMapSet("good", SearchArea("7"), Modes(kRCProfileCount)), 1);
    EXPECT_EQ(SearchAreaSettings::Instance().Get(), (SearchAreaValues{300, 50, 900, 7}));
    EXPECT_EQ(AvailableProfiles(), kRCProfileCount);

    // "MAX_CONNECTS_QTY" 0 refuses the file whole: the values stay, and the profile file,
    // which would leave one profile, is not read.
    SearchAreaSettings::Instance().Set(SearchAreaValues{1, 2, 3, 4});
    EXPECT_EQ(LoadMapSet("zero", SearchArea("0"), Modes(1)), 0);
    EXPECT_EQ(SearchAreaSettings::Instance().Get(), (SearchAreaValues{1, 2, 3, 4}));
    EXPECT_EQ(AvailableProfiles(), kRCProfileCount);
    // Without the file at all the round ends the same way.
    EXPECT_EQ(LoadMapSet("none", "", Modes(1)), 0);
    EXPECT_EQ(AvailableProfiles(), kRCProfileCount);

    // Once the search area is accepted the profile file is read again.
    ASSERT_EQ(LoadMapSet("one", SearchArea("9"), Modes(1)), 1);
    EXPECT_EQ(SearchAreaSettings::Instance().Get().maxConnects, 9);
    EXPECT_EQ(AvailableProfiles(), 1u);
}

// Registered twice, each reader is called twice for every map set, in registration order.
TEST_F(RoutingConfigReaders, RegisteringTwiceCallsEachReaderTwice)
{
    RegisterRoutingConfigReaders();
    RegisterRoutingConfigReaders();
    cvnRoutingTesting::FakeConnection journal;
    CRoutingConfig::AddConnection(&journal);
    ASSERT_EQ(CRoutingConfig::GetConnectionCount(), 5u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(CRoutingConfig::GetConnection(i), i % 2 == 0 ? static_cast<CRoutingConnection*>(&SearchAreaSettings::Instance())
                                                                : &CRouteProfileTable::Instance());
    }
    ASSERT_EQ(LoadMapSet("twice", SearchArea("5"), Modes(3)), 1);
    EXPECT_EQ(journal.calls.size(), 1u);   // both rounds of the two readers ran first
    EXPECT_EQ(AvailableProfiles(), 3u);
}

// Before a routable map is loaded the search area is not read.
TEST_F(RoutingConfigReaders, WithoutACoordinateFrameTheSearchAreaIsNotRead)
{
    SearchAreaSettings::Instance().Set(SearchAreaValues{1, 2, 3, 4});
    EXPECT_EQ(SearchAreaSettings::Instance().Load("\\nowhere\\", "", 1), 1);
    CRoutingConfig empty;
    CRoutingConfig::SetCurrent(&empty);
    EXPECT_EQ(SearchAreaSettings::Instance().Load("\\nowhere\\", "", 1), 1);
    empty.coordScale.scale[1] = 1e-5;
    EXPECT_EQ(SearchAreaSettings::Instance().Load("\\nowhere\\", "", 1), 0);
    EXPECT_EQ(SearchAreaSettings::Instance().Get(), (SearchAreaValues{1, 2, 3, 4}));
    CRoutingConfig::SetCurrent(nullptr);
}

}  // namespace
