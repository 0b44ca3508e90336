// The fixture of tests that read features of test layers through the engine's decoders: the
// layers placed on the test grid, opened over the given container services and decoder kinds
// with the layer doubles' cell walk, and the query parts made; all taken out again on tear-down.
#pragma once

#include "CCoordSystem.h"
#include "CLayerCache.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace cvnLayerQueryTesting {

template <class ContainerServices, class DecoderKinds>
class DecodedLayersTest : public cvnLayerTesting::LayerTest {
protected:
    // Call under ASSERT_NO_FATAL_FAILURE: a layer set that does not open fails the test.
    void OpenLayers(std::vector<cvnLayerTesting::TestLayer> layers)
    {
        EngSetMapContainerServices(&records_);
        EngSetRecordDecoderKinds(&kinds_);
        EngSetCellWalkServices(&walks_);
        SetGridScale(scale_);
        walks_.coords = &coords_;
        for (auto& layer : layers)
            PlaceOnGrid(layer.header);
        MakeMapSet(layers);
        ASSERT_EQ(SetupAll(), 1);
        ASSERT_TRUE(CreateQueryParts(data_));
    }
    void TearDown() override
    {
        FreeQueryParts(data_);
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        EngSetCellWalkServices(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        LayerTest::TearDown();
    }

    ContainerServices records_;
    DecoderKinds kinds_;
    Walks walks_;
    CCoordScale scale_;
    CCoordSystem coords_{1.0, &scale_};
};

}  // namespace cvnLayerQueryTesting
