// The fixture of the record kinds' tests: an engine pool that counts its blocks (every test
// ends with none live), a cell at origin (1000, 2000) and loading a written record into a
// decoder with the layer's transform (x * 1e-5 - 70, y * 1e-5 + 0.5) and flag bytes.
#pragma once

#include "CLayerCell.h"
#include "CRecordDecoder.h"
#include "EngMemory.h"

#include "CCountingEnginePool.h"
#include "CRecordPayloadWriter.h"

#include <gtest/gtest.h>

#include <string>

class KindDecoderTest : public ::testing::Test {
protected:
    static constexpr cvnMapTesting::MapPoint kOrigin{1000, 2000};

    void SetUp() override
    {
        using cvnMapTesting::CCountingEnginePool;
        CCountingEnginePool::Install();
        cell_ = CLayerCell::Make(7);
        ASSERT_NE(cell_, nullptr);
        cell_->header[0] = static_cast<uint32_t>(kOrigin.x);
        cell_->header[1] = static_cast<uint32_t>(kOrigin.y);
    }
    void TearDown() override
    {
        using cvnMapTesting::CCountingEnginePool;
        CLayerCell::Destroy(cell_);
        CCountingEnginePool::allowance = -1;
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    // The record (box in absolute map units) into the decoder, which then parses it.
    void Load(CRecordDecoder* d, const cvnMapTesting::RecordBox& box, const std::string& payload,
              uint8_t coordFlags = 0, uint8_t linkDetail = 0)
    {
        record_ = cvnMapTesting::CRecordPayloadWriter::Frame(box, payload, kOrigin);
        LoadBytes(d, coordFlags, linkDetail);
    }
    void LoadBytes(CRecordDecoder* d, uint8_t coordFlags = 0, uint8_t linkDetail = 0)
    {
        d->scale.scale[0] = 1e-5;
        d->scale.scale[1] = 1e-5;
        d->scale.origin[0] = -70.0;
        d->scale.origin[1] = 0.5;
        d->layerFlags[0] = coordFlags;
        d->layerFlags[1] = linkDetail;
        CRecordDecoder::LoadRecord(d, reinterpret_cast<const uint8_t*>(record_.data()),
                                   static_cast<uint32_t>(record_.size()), CFeaturePos{0, 1, 7, 3}, cell_);
    }

    CLayerCell* cell_ = nullptr;
    std::string record_;
};
