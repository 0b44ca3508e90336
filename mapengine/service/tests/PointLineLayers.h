// A point layer (record kind 11) and a line layer (kind 13) written on the records' grid
// (8..9 E, 45..46 N) and set up for the engine over the container, decoder and walk doubles:
// what the session tests over written layer files stand on.
#pragma once

#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace cvnSessionTesting {

template <class Kinds>
class PointLineLayersTest : public cvnLayerTesting::LayerTest {
protected:
    // Hands the doubles to the engine and sets up both layers and their query parts.
    void WriteLayers()
    {
        EngSetMapContainerServices(&records_);
        EngSetRecordDecoderKinds(&kinds_);
        EngSetCellWalkServices(&walks_);
        cvnLayerQueryTesting::SetGridScale(scale_);
        walks_.coords = &coords_;
        std::vector<cvnLayerTesting::TestLayer> layers = {Layer(30, 0, 11), Layer(33, 0, 13)};
        for (auto& layer : layers)
            cvnLayerQueryTesting::PlaceOnGrid(layer.header);
        MakeMapSet(layers);
        ASSERT_EQ(SetupAll(), 1);
        ASSERT_TRUE(cvnLayerQueryTesting::CreateQueryParts(data_));
    }
    // Undoes WriteLayers, once nothing reads the layers any more.
    void ReleaseLayers()
    {
        cvnLayerQueryTesting::FreeQueryParts(data_);
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        EngSetCellWalkServices(nullptr);
        EngSetRecordDecoderKinds(nullptr);
    }

    cvnLayerQueryTesting::Containers records_;
    Kinds kinds_;
    cvnLayerQueryTesting::Walks walks_;
    CCoordScale scale_;
    CCoordSystem coords_{1.0, &scale_};
};

}  // namespace cvnSessionTesting
