// A feature handle's layer values (its class's entry in the layer's codes) and legend entries
// (its symbol class in the layer's legend).
#include "CFeatureAccess.h"
#include "CFeatureHandle.h"
#include "IMapLayerCodes.h"
#include "IMapLegend.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

class TableCodes final : public IMapLayerCodes {
public:
    const uint16_t* GetLayerCodes(uint16_t layer, uint16_t* count) const override
    {
        auto found = layers.find(layer);
        if (found == layers.end() || found->second.empty())
            return nullptr;
        *count = static_cast<uint16_t>(found->second.size());
        return found->second.data();
    }
    std::map<uint16_t, std::vector<uint16_t>> layers;
};

class TableLegend final : public IMapLegend {
public:
    int GetEntry(MapLegendEntry* out, int32_t classNumber, int32_t layer) const override
    {
        asked.push_back({classNumber, layer});
        if (classNumber != 4 || layer != 3)
            return -1;
        for (int i = 0; i < MapLegendEntry::kWordCount; ++i)
            out->words[i] = 100 + i;
        out->first = {1, 2, 3};
        out->second = {7, 8, 9};
        return 0;
    }
    mutable std::vector<std::pair<int32_t, int32_t>> asked;
};

TEST(FeatureHandleValuesTest, LayerValuesComeFromTheFirstEightClassesAboveTheSymbolBase)
{
    TableCodes codes;
    codes.layers[3] = {10, 11, 12, 13, 14, 15, 16, 17, 18};
    codes.layers[5] = {20, 21, 22};   // shorter than the eight classes
    struct Case {
        int32_t classWord;
        int32_t layer;
        int32_t value;
    };
    const Case cases[] = {
        {255, 3, -1}, {256, 3, 10}, {260, 3, 14}, {263, 3, 17}, {264, 3, -1}, {0xFFFF, 3, -1},
        {258, 5, 22}, {259, 5, -1},   // past the layer's list, not read beyond it
        {256, 9, -1}, {256, -1, -1},  // no codes, no layer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.classWord << " layer " << c.layer);
        EXPECT_EQ(CFeatureHandle::LayerValueOf(&codes, c.classWord, c.layer), c.value);
    }
    EXPECT_EQ(CFeatureHandle::LayerValueOf(nullptr, 256, 3), -1);
}

TEST(FeatureHandleValuesTest, LegendEntriesAreAskedBySymbolClassAndCopiedOnlyOnSuccess)
{
    TableLegend legend;
    MapLegendEntry out;
    ASSERT_EQ(CFeatureHandle::LegendEntryOf(&legend, 260, 3, &out), 0);
    EXPECT_EQ(legend.asked, (std::vector<std::pair<int32_t, int32_t>>{{4, 3}}));
    for (int i = 0; i < MapLegendEntry::kWordCount; ++i)
        EXPECT_EQ(out.words[i], 100 + i);
    EXPECT_EQ(out.first, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(out.second, (std::vector<uint8_t>{7, 8, 9}));

    // No entry: out keeps what it had.
    EXPECT_EQ(CFeatureHandle::LegendEntryOf(&legend, 261, 3, &out), -1);
    EXPECT_EQ(out.words[0], 100);
    EXPECT_EQ(out.first.size(), 3u);

    // Classes below the symbol base, and the missing word, name no legend entry at all.
    legend.asked.clear();
    EXPECT_EQ(CFeatureHandle::LegendEntryOf(&legend, 255, 3, &out), -1);
    EXPECT_EQ(CFeatureHandle::LegendEntryOf(&legend, 0xFFFF, 3, &out), -1);
    EXPECT_TRUE(legend.asked.empty());
    EXPECT_EQ(CFeatureHandle::LegendEntryOf(nullptr, 260, 3, &out), -1);
    EXPECT_EQ(CFeatureHandle::LegendEntryOf(&legend, 260, 3, nullptr), -1);
}

// Handles from a feature access read its sources; without a feature's record they answer -1
// and never ask.
TEST(FeatureHandleValuesTest, HandlesWithoutARecordAnswerNothing)
{
    TableCodes codes;
    codes.layers[0] = {1};
    TableLegend legend;
    CFeatureAccess access(nullptr, nullptr, nullptr, &codes, &legend);
    std::unique_ptr<CFeatureHandle> handle(access.CreateFeatureHandle(CFeatureId{}));
    ASSERT_NE(handle, nullptr);
    MapLegendEntry out;
    EXPECT_EQ(handle->GetLayerValue(), -1);
    EXPECT_EQ(handle->GetLegendEntry(&out), -1);
    EXPECT_TRUE(legend.asked.empty());
}

}  // namespace
