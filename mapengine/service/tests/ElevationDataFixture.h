// Elevation data over "topo3d.ini" containers of small plain-sample BLX files, with the
// tile code replaced by the view double and heights in metres.
#pragma once

#include "CElevationConfigWriter.h"
#include "CElevationData.h"
#include "CElevationFileWriter.h"
#include "CElevationViewDouble.h"
#include "CScaleTable.h"
#include "ConfigTestFixture.h"
#include "EngSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cvnElevationTesting {

using cvnMapTesting::CElevationConfigWriter;
using cvnMapTesting::CElevationFileWriter;
using cvnMapTesting::CElevationViewDouble;
using cvnMapTesting::ContainerImage;
using cvnMapTesting::ElevationConfigDesc;
using cvnMapTesting::ElevationFileDesc;
using cvnMapTesting::ElevationLevelDesc;

// A 16 x 16 tile of 1/16-degree cells at (x0, 45); heights 10 * column + row.
inline std::string Blx(double x0, double dx = 1.0 / 16, uint16_t tileColumns = 1)
{
    ElevationFileDesc desc;
    desc.x0 = x0;
    desc.y0 = 45.0;
    desc.dx = desc.dy = dx;
    desc.tileColumns = tileColumns;
    desc.sample = [](int32_t c, int32_t r) { return static_cast<int16_t>(10 * c + r); };
    return CElevationFileWriter::Build(desc);
}

inline ElevationLevelDesc Level(const std::string& file, const std::string& usage = "", const std::string& params = "0 0 0")
{
    ElevationLevelDesc level;
    level.files = {file};
    level.scaleCount = 1;
    level.keys = {{"scales", "1000"}, {"scale_range", "500 2000"}, {"params", params}, {"auto_step", "0"}};
    if (!usage.empty()) {
        level.keys.push_back({"blx_usage_mode", usage});
    }
    return level;
}

class ElevationDataTest : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        EngSetElevationViewFactory(&CElevationViewDouble::Create);
        int32_t metric = 2;
        EngSetSetting(kEngSettingElevationUnit, &metric);
    }
    void TearDown() override
    {
        CElevationData::Close(data_);
        data_ = nullptr;
        EngSetElevationViewFactory(nullptr);
        CScaleTable::Destroy();
        ConfigTest::TearDown();
    }
    // One container whose "topo3d.ini" holds the levels; files are (name, bytes).
    std::string Container(const std::string& name, const std::vector<ElevationLevelDesc>& levels,
                          const std::vector<std::pair<std::string, std::string>>& files)
    {
        ElevationConfigDesc config{{{"INIT_MODE", "BASE"}}, levels};
        ContainerImage image;
        image.files.push_back({"topo3d.ini", CElevationConfigWriter::Build(config)});
        for (const auto& f : files) {
            image.files.push_back({f.first, f.second});
        }
        return MountContainer("SDMMC/" + name, image);
    }
    CElevationData* Load(const std::string& container)
    {
        ElevationMapSet set;
        set.mapType = 1;
        set.container = container.c_str();
        set.hasElevation = true;
        data_ = CElevationData::Load(&set, 1, nullptr, nullptr);
        return data_;
    }
    // Level 0: 1/16-degree cells of kind 1 at longitude 1; level 1: 1/8-degree shaded relief.
    CElevationData* LoadTwoLevels()
    {
        const std::string c = Container("two.cvi", {Level("a.blx"), Level("b.blx", "SHADED_RELIEF")},
                                        {{"a.blx", Blx(1.0)}, {"b.blx", Blx(0.0, 1.0 / 8)}});
        return Load(c);
    }

    CElevationData* data_ = nullptr;
};

}  // namespace cvnElevationTesting
