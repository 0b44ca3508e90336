// Raster map sets over an engine started on two maps: their configuration text, the device
// path of a written file and a container holding "rmp.ini" with its layer files; every set
// closes after each test.
#pragma once

#include "CContainerImageWriter.h"
#include "CEngineStartupDouble.h"
#include "CRasterSetList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cvnMapTesting {

// "T_Layers" naming the layer files, then "RASTER_SCALES" with the zoom table (when given) and
// a row per layer.
inline std::string RasterSetIni(const std::string& zoom, const std::vector<std::string>& layers,
                                const std::vector<std::string>& rows)
{
    std::string text = "[T_Layers]\r\n";
    for (size_t i = 0; i < layers.size(); ++i) {
        text += std::to_string(i) + "=" + layers[i] + "\r\n";
    }
    if (!rows.empty() || !zoom.empty()) {
        text += "[RASTER_SCALES]\r\n";
        if (!zoom.empty()) {
            text += "ZOOM_TBL=" + zoom + "\r\n";
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            text += std::to_string(i) + "=" + rows[i] + "\r\n";
        }
    }
    return text;
}

class RasterSetsTest : public EngineStartupTest {
protected:
    void SetUp() override
    {
        EngineStartupTest::SetUp();
        CreateOver(TwoMaps());
    }
    void TearDown() override
    {
        RmpSetsCloseAll();
        EngineStartupTest::TearDown();
    }
    static std::string Device(std::string relative)
    {
        for (char& c : relative) {
            c = c == '/' ? '\\' : c;
        }
        return "\\" + relative;
    }
    // A container under "SDMMC/raster" with "rmp.ini" and the images as l0.tlm, l1.tlm, ...
    std::string WriteContainer(const std::string& name, const std::string& ini, const std::vector<std::string>& images)
    {
        ContainerImage container;
        container.files.push_back({"rmp.ini", ini});
        for (size_t i = 0; i < images.size(); ++i) {
            container.files.push_back({"l" + std::to_string(i) + ".tlm", images[i]});
        }
        EXPECT_TRUE(CContainerImageWriter::Write(container, Host("SDMMC/raster/" + name)));
        return Device("SDMMC/raster/" + name);
    }
};

}  // namespace cvnMapTesting
