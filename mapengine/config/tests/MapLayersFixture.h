// One map in a written container, its configuration object and the engine's map data for its
// layers: the main file (and a POI file) in text or ".dat" form, layer files by name, the name
// pool, semantic type names and the legend's style tables as doubles.
#pragma once

#include "CBinaryIniWriter.h"
#include "CIniTextWriter.h"
#include "CMapConfig.h"
#include "CMapData.h"
#include "CMapEngine.h"
#include "CMapSetConfig.h"
#include "CSemanticTypeTable.h"
#include "CStringPool.h"
#include "ConfigTestFixture.h"
#include "EngAllocators.h"
#include "EngFileStream.h"
#include "LegendDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cvnConfigTesting {

enum class IniForm { Text, Dat };

// A configuration file of the container as the given form: "name.ini" as text, or "name.dat"
// beside a text file without layers, so that a layer read proves the ".dat" was taken.
inline std::vector<cvnMapTesting::ContainerFile> IniFiles(const std::string& name, const cvnMapTesting::IniContent& content,
                                                         IniForm form)
{
    if (form == IniForm::Text) {
        return {{name + ".ini", cvnMapTesting::CIniTextWriter::Build(content)}};
    }
    return {{name + ".ini", cvnMapTesting::CIniTextWriter::Build({{{"MAP_INFO", {{"MAP_NAME", "text"}}}}})},
            {name + ".dat", cvnMapTesting::CBinaryIniWriter::Build(content)}};
}

// A styled layer line: the first five tokens, the 30 level numbers (zeros after those given),
// then the colour and type names.
inline std::string StyledLine(const std::string& head, const std::string& tail, std::vector<int> levels = {})
{
    levels.resize(30, 0);
    std::string line = head;
    for (const int level : levels) {
        line += ' ' + std::to_string(level);
    }
    return line + " " + tail;
}

class MapLayersTest : public ConfigTest {
protected:
    static constexpr uint32_t kNoFile = 0x7FFFFFFF;

    void SetUp() override
    {
        ConfigTest::SetUp();
        // The name pool's first node page comes from the engine's pool allocator.
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        LegendSetServices(&legend_);
        types_.SetTable(typeNames_, static_cast<uint16_t>(std::size(typeNames_)), 1);
    }
    void TearDown() override
    {
        config_.reset();
        mapSet_.reset();
        data_.Clear();
        names_.Clear();
        EngFreeAllocators();
        LegendSetServices(nullptr);
        EngSetDeviceFlag(1);
        ConfigTest::TearDown();
    }

    // Mounts a container holding the files; the configuration of its map with the map number and
    // first layer, and map data for layers engine layers (at least the map's) and maps maps.
    CMapConfig* Make(const std::vector<cvnMapTesting::ContainerFile>& files, uint16_t mapNumber = 0,
                     uint16_t firstLayer = 0, uint16_t layers = 0, uint16_t maps = 1)
    {
        config_.reset();
        data_.Clear();
        mapSet_ = std::make_unique<CMapSetConfig>();
        container_ = MountContainer("SDMMC/maps/layers" + std::to_string(++serial_) + ".cvi",
                                    cvnMapTesting::ContainerImage{files});
        EXPECT_EQ(mapSet_->AddMapSet(container_.c_str()), 1);
        const CMapFileEntry* entry = mapSet_->GetEntry(0);
        config_.reset(entry != nullptr ? CMapConfig::Create(*entry) : nullptr);
        if (config_ == nullptr) {
            return nullptr;
        }
        config_->mapNumber = mapNumber;
        config_->firstLayer = firstLayer;
        const uint32_t needed = static_cast<uint32_t>(firstLayer) + config_->layerCount;
        EXPECT_TRUE(data_.Allocate(static_cast<uint16_t>(layers > needed ? layers : needed), maps));
        data_.namePool = &names_;
        data_.semanticTypes = &types_;
        return config_.get();
    }
    // Layer files: ".lay", ".clt" and ".rt" of each stem.
    static std::vector<cvnMapTesting::ContainerFile> LayerFiles(const std::vector<std::string>& stems)
    {
        std::vector<cvnMapTesting::ContainerFile> files;
        for (const std::string& stem : stems) {
            for (const char* extension : {".lay", ".clt", ".rt"}) {
                files.push_back({stem + extension, "x"});
            }
        }
        return files;
    }
    // Which of the layer's three files are open: bit 0 ".lay", bit 1 ".clt", bit 2 ".rt".
    int OpenFiles(uint32_t layer) const
    {
        int mask = 0;
        for (uint32_t slot = 0; slot < CMapData::kFilesPerLayer; ++slot) {
            const CEngineStream* stream = data_.LayerFile(layer, slot);
            mask |= stream != nullptr && stream->fileId != kNoFile ? 1 << slot : 0;
        }
        return mask;
    }
    std::string Name(uint32_t layer) const
    {
        const char* name = data_.layerRecords[layer].name;
        return name != nullptr ? name : "(null)";
    }

    // Semantic type names of table 1 (line kinds), sorted with capitals folded.
    SemanticTypeEntry typeNames_[3] = {{"lake", {0, 0}, 24}, {"river", {0, 0}, 16}, {"road", {0, 0}, 3}};
    CSemanticTypeTable types_;
    CStringPool names_;
    cvnLegendTesting::FakeLegendServices legend_;
    CMapData data_;
    std::unique_ptr<CMapSetConfig> mapSet_;
    std::unique_ptr<CMapConfig> config_;
    std::string container_;
    int serial_ = 0;
};

}  // namespace cvnConfigTesting
