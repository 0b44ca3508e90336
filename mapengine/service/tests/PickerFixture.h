// A session over two layers of the layer-cursor doubles (text features at points, lines) for
// picking: the text decoders of the point layer, the session's map data and a visitor that
// collects what the session's walk meets.
#pragma once

#include "CAttrFilterTable.h"
#include "CDecoderSet.h"
#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CLayerItemRef.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapSession.h"
#include "CPicker.h"
#include "CScaleTable.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"
#include "PointLineLayers.h"
#include "SessionSetup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace cvnPickTesting {

using namespace cvnLayerQueryTesting;

constexpr uint16_t kTextIndex = 0;   // a point layer of text features
constexpr uint16_t kLineIndex = 1;

using Key = std::pair<uint32_t, uint32_t>;   // cell, record

// The point layer's features are text features: label layer 5, priority 1, the record index
// as identifier (so the records of one index share a name record across the cells) and a
// text naming cell and record.
struct TextKinds final : IRecordDecoderKinds {
    static void PointLevel(CRecordDecoder* d)
    {
        PointKinds::Parse(d);
        static uint8_t bytes[kGrid * kGrid][128][24];
        const uint32_t cell = d->key.cellNumber % (kGrid * kGrid);
        const uint32_t index = d->key.recordIndex % 128;
        uint8_t* b = bytes[cell][index];
        b[0] = 5;
        b[1] = 1;
        for (int i = 0; i < 4; ++i)
            b[2 + i] = static_cast<uint8_t>(index >> (8 * i));
        const int n = std::snprintf(reinterpret_cast<char*>(b + 6), 18, "c%u r%u", cell, index);
        d->record = b;
        d->recordSize = static_cast<uint16_t>(6 + n);
        d->readOffset = 0;
    }
    CRecordDecoder* Create(int kind) override
    {
        return kind == 11 ? CTextRecordDecoder::Create() : points.Create(kind);
    }
    int Rewind(CPointRecordDecoder* d, uint16_t capacity) override
    {
        if (!points.Rewind(d, capacity))
            return 0;
        d->parse.slots[1] = &PointLevel;
        return 1;
    }
    PointKinds points;
};

// Every feature met, in order.
class CollectingVisitor final : public IFeatureVisitor {
public:
    int Visit(const CFeaturePos& feature, CFeatureCursor&) override
    {
        met.push_back(feature);
        return 1;
    }
    int Finish() override { return static_cast<int>(met.size()); }
    void Begin() override { met.clear(); }
    std::vector<CFeaturePos> met;
};

inline Key KeyOf(const CFeaturePos& pos) { return {pos.cellNumber, pos.recordIndex}; }

inline Key KeyOf(const CFeatureRecord* record)
{
    return KeyOf(record->Cursor()->GetGeometry()->Reader()->Position());
}

// One session on the layers, its view (200 x 200 pixels unless set otherwise) showing their
// square (8..9 E, 45..46 N): a cell of the grid is then 20 pixels wide.
class PickerFixture : public cvnSessionTesting::PointLineLayersTest<TextKinds> {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(WriteLayers());

        cvnSessionTesting::PointAtTables(mapData_, slots_, types_, maps_, itemTypes_, defaults_);
        engineState_ = cvnSessionTesting::ReadyLayerState(mapData_, engineView_);
        ASSERT_NE(engineState_, nullptr);
        set_ = cvnSessionTesting::SessionSetOn(node_, *engineState_, mapData_, &data_);
        session_ = Open();
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override
    {
        if (node_->Context() != nullptr)
            node_->Context()->layerData = nullptr;   // the fixture's
        delete node_;
        engineState_.reset();
        CScaleTable::Destroy();
        ReleaseLayers();
        LayerTest::TearDown();
    }
    CMapSession* Open()
    {
        CMapSession* session = CMapSession::Open(set_, {}, "Map", false);
        if (session == nullptr)
            return nullptr;
        if (!cvnSessionTesting::ShowSquare(*session, {0, 0, viewWidth_, viewHeight_}))
            return nullptr;
        return session;
    }
    void Show(uint16_t layer) { ASSERT_EQ(session_->SetVisibleLayers(&layer, 1), 1); }
    std::vector<CFeaturePos> Met(const IntRect& rect)
    {
        CollectingVisitor all;
        session_->EnumerateFeatures({0, 0}, &all, 0, &rect);
        return all.met;
    }
    static std::vector<Key> Results(const CPicker& picker)
    {
        std::vector<Key> out;
        for (uint32_t i = 0; i < picker.GetCount(); ++i)
            out.push_back(KeyOf(picker.GetAt(i)));
        return out;
    }

    int32_t viewWidth_ = 200;   // set before SetUp
    int32_t viewHeight_ = 200;
    LayerSlotRecord slots_[2] = {{"labels", 1, 11, 0, 0, 0xFFFF, 0}, {"lines", 1, 13, 0, 0, 0xFFFF, 0}};
    const uint16_t typeSlots_[2] = {0, 1};
    // Type 1 merges the hits of one group; the slots name type 0 until a test says otherwise.
    LayerTypeRecord types_[2] = {{"all", 1, 0, 0, typeSlots_, 2}, {"merged", 1, 1, 0, typeSlots_, 2}};
    LayerMapRecord maps_[1] = {{1, 0, 2, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[2] = {1, 1};
    LayerStateMapData mapData_{};
    cvnSessionTesting::SquareStateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    MapSessionSet set_;
    CMapSession* session_ = nullptr;
};

}  // namespace cvnPickTesting
