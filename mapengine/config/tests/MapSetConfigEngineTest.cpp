// The engine's start-up over the real map-set configuration of a written map set: the
// configuration is built over the engine's mounted containers and the engine keeps a deep copy.
#include "CContainerImageWriter.h"
#include "CEngineStartupDouble.h"
#include "CMapEngine.h"
#include "CMapSetConfig.h"
#include "CMapSetListWriter.h"
#include "EngPathFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cvnMapTesting::CContainerImageWriter;
using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::CMapSetWriter;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::MapSet;

namespace {

class EngineOnMapSetConfig : public cvnMapTesting::EngineStartupTest {
protected:
    // The two maps as a base container and an add-on listing two files, and the base's
    // companion holding one more file.
    void CreateMapSet()
    {
        MapSet set = TwoMaps();
        set.maps[0].container = "base.cvi";
        set.maps[0].configName = CMapSetListWriter::kBaseMapInfo;
        set.maps[1].container = "extra.poi";
        set.maps[1].files = {CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"e1.ini", "e2.ini"}))};
        ASSERT_TRUE(CContainerImageWriter::Write(ContainerImage{{{"notes.ini", "[A]\r\n"}}}, Host("SDMMC/maps/base.cic")));
        companion_ = "\\SDMMC\\maps\\base.cic";
        CreateOver(set, {companion_});
    }
    void Fill(CMapSetConfig& config)
    {
        for (const std::string& path : {fake_.set.containers[0], companion_, fake_.set.containers[1]}) {
            ASSERT_EQ(config.AddMapSet(path.c_str()), 1) << path;
        }
    }
    static std::vector<std::string> Paths(CMapSetConfig& config)
    {
        std::vector<std::string> paths;
        for (uint32_t i = 0; i < config.GetEntryCount(); ++i) {
            CRefStrStd path;
            config.GetEntryPath(*config.GetEntry(i), path);
            paths.push_back(path.c_str());
        }
        return paths;
    }

    std::string companion_;
};

TEST_F(EngineOnMapSetConfig, StartBuildsTheConfigurationAndOpensTheMapsOverItsCopy)
{
    CreateMapSet();
    const std::string& base = fake_.set.containers[0];
    const std::string& extra = fake_.set.containers[1];
    const std::vector<std::string> expected = {CMapSetWriter::VirtualPath(base, "lay_info.ini"),
                                               CMapSetWriter::VirtualPath(extra, "e1.ini"),
                                               CMapSetWriter::VirtualPath(extra, "e2.ini")};
    {
        CMapSetConfig config;
        Fill(config);
        ASSERT_EQ(engine_->Start(config, 42, nullptr, nullptr, 1), kEngStartOpened);
        EXPECT_TRUE(config.IsBuilt());
        EXPECT_EQ(config.GetMapSetCount(), 2u);
        EXPECT_EQ(Paths(config), expected);
        // The companion was linked to the base container the engine mounted.
        EXPECT_EQ(EngPathExists(CMapSetWriter::VirtualPath(base, "notes.ini").c_str()), 1);
        EXPECT_NE(fake_.loadedFrom, &config);
    }
    // The caller's configuration is gone; the engine's copy stays whole.
    auto* copy = dynamic_cast<CMapSetConfig*>(fake_.loadedFrom);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Paths(*copy), expected);
    EXPECT_EQ(copy->GetEntry(2)->owner, copy);
    EXPECT_EQ(copy->GetEntry(2)->GetRange(), copy->GetMapSet(1));
    EXPECT_TRUE(engine_->IsOpen());

    // A later start copies the new configuration into the same copy.
    engine_->CloseMaps(1);
    CMapSetConfig again;
    Fill(again);
    ASSERT_EQ(engine_->Start(again, 42, nullptr, nullptr, 1), kEngStartOpened);
    EXPECT_EQ(fake_.loadedFrom, copy);
    EXPECT_EQ(Paths(*copy), expected);
}

TEST_F(EngineOnMapSetConfig, ConfigurationWithoutEntriesDoesNotStart)
{
    CreateMapSet();
    CMapSetConfig config;
    ASSERT_EQ(config.AddMapSet(companion_.c_str()), 1);
    EXPECT_EQ(engine_->Start(config, 42, nullptr, nullptr, 1), kEngStartNoMaps);
    EXPECT_EQ(fake_.listsLoaded, 0);
    EXPECT_FALSE(engine_->IsOpen());
}

}  // namespace
