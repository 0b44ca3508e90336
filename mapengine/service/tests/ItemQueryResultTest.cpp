// The query-result container over the map-item list's queries: which handle each kind
// answers, the handles following a new binding, the item types' drawing type codes, and the
// kind-4 handle's walk over a feature double.
#include "CItemQueryResult.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapItemList.h"
#include "EnginePoolTest.h"
#include "MapItemSessionDouble.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace cvnItemTesting;

constexpr IntRect kView{0, 0, 240, 320};
constexpr uint16_t kNone = CMapItemRef::kNoValue;

class ItemQueryResultTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        session_.layers = {PlainLayer(), AreaLayer()};
        session_.present = {true, true};
        session_.types = {Type(11, 0), Type(12, 0), Type(13, 1)};
        session_.shown = {true, true, true};
        list_ = CMapItemList::Create(&session_, table_, 2);
        ASSERT_NE(list_, nullptr);
        list_->CreateQueries(&context_);
        ASSERT_EQ(list_->Begin(kView, 0, 0, {0, 0, 0, 0}), 1);
    }
    void TearDown() override
    {
        CMapItemList::Delete(list_);
        EnginePoolTest::TearDown();
    }
    CItemQueryResult* Open(int32_t kind, uint16_t value) { return result_.Bind(list_->GetQueryFor({kind, value, 0})); }

    CLayerTableEntry table_[2] = {{{0, 0}, 0, 0, 11}, {{0, 0}, 0, 0, 12}};
    CMapContext context_;
    ItemSession session_;
    CMapItemList* list_ = nullptr;
    CItemQueryResult result_;
};

// Which of the seven selectors answer for a kind: elevation, area, late area, frame, search
// box, search box B, features.
struct SelectorCase {
    int32_t kind;
    uint16_t value;
    std::vector<bool> answers;
};

TEST_F(ItemQueryResultTest, EachKindAnswersItsOwnHandleAndNullForTheOthers)
{
    const SelectorCase cases[] = {
        {1, kNone, {false, false, false, false, false, false, false}},
        {2, 0, {true, false, false, false, false, false, false}},
        {3, 1, {false, true, false, false, false, false, false}},
        {6, 1, {false, false, true, false, false, false, false}},
        {7, 1, {false, false, false, true, false, false, false}},
        {8, kNone, {false, false, false, false, true, false, false}},
        {9, kNone, {false, false, false, false, false, true, false}},
        {10, kNone, {false, false, false, false, false, false, false}},
        {4, 2, {false, false, false, false, false, false, true}},
    };
    for (const SelectorCase& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(Open(c.kind, c.value), &result_);
        EXPECT_EQ(result_.GetKind(), c.kind);
        const std::vector<bool> answers = {
            result_.AsElevation() != nullptr, result_.AsAreaLayer() != nullptr, result_.AsAreaLayerLate() != nullptr,
            result_.AsLayerFrame() != nullptr, result_.AsSearchBox() != nullptr, result_.AsSearchBoxB() != nullptr,
            result_.AsLayerFeatures() != nullptr};
        EXPECT_EQ(answers, c.answers);
    }

    // A handle handed out stands on the query bound later.
    ASSERT_NE(Open(7, 1), nullptr);
    CLayerFrameItemHandle* frame = result_.AsLayerFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetLayerIndex(), 1);
    ASSERT_NE(Open(7, 0), nullptr);
    EXPECT_EQ(frame->GetLayerIndex(), 0);
    ASSERT_NE(Open(3, 1), nullptr);
    EXPECT_EQ(result_.AsLayerFrame(), nullptr);
    EXPECT_EQ(frame->GetLayerIndex(), CMapItemQuery::kNoLayer);
    EXPECT_EQ(result_.AsAreaLayer()->GetLayerIndex(), 1);
    ASSERT_NE(Open(8, kNone), nullptr);
    IntRect box{};
    result_.AsSearchBox()->GetBox(&box);
    EXPECT_EQ(box.right, 240);
    EXPECT_EQ(box.bottom, 320);

    // Nothing bound: kind 0, no handles.
    result_.Bind(nullptr);
    EXPECT_EQ(result_.GetKind(), 0);
    EXPECT_EQ(result_.AsLayerFeatures(), nullptr);
}

struct TypeCodeCase {
    uint8_t itemKind;
    uint16_t typeCode;
    uint16_t expected;
};

TEST_F(ItemQueryResultTest, TheDrawingTypeCodeOfAnItemTypeFollowsItsKind)
{
    constexpr uint16_t unset = MapItemType::kNoCode;
    const TypeCodeCase cases[] = {
        {12, unset, 8}, {12, 40, 40}, {16, 5, 25}, {16, unset, 25}, {11, unset, 25}, {11, 3, 3},
        {13, unset, 19}, {13, 2, 2}, {15, unset, 0}, {15, 6, 6}, {14, 6, unset}, {0, 1, unset},
    };
    for (const TypeCodeCase& c : cases) {
        session_.types[2].itemKind = c.itemKind;
        session_.types[2].typeCode = c.typeCode;
        ASSERT_NE(Open(4, 2), nullptr);
        ASSERT_NE(result_.AsLayerFeatures(), nullptr);
        EXPECT_EQ(result_.AsLayerFeatures()->GetTypeCode(), c.expected)
            << int{c.itemKind} << " " << c.typeCode;
        EXPECT_EQ(result_.AsLayerFeatures()->GetItemType(), 2);
        EXPECT_EQ(result_.AsLayerFeatures()->IsPrimary(), 0);
    }
    // The primary item type has none, whatever its kind.
    session_.types[1] = Type(12, 0);
    session_.types[1].typeCode = 7;
    ASSERT_NE(Open(4, 1), nullptr);
    EXPECT_EQ(result_.AsLayerFeatures()->IsPrimary(), 1);
    EXPECT_EQ(result_.AsLayerFeatures()->GetTypeCode(), unset);

    // Its layer class: only for layers flagged 15.
    session_.walk.flag = 15;
    session_.types[2].itemKind = 1;
    ASSERT_NE(Open(4, 2), nullptr);
    EXPECT_EQ(result_.AsLayerFeatures()->GetLayerClass(), 13);
    session_.walk.flag = 0;
    ASSERT_NE(Open(4, 2), nullptr);
    EXPECT_EQ(result_.AsLayerFeatures()->GetLayerClass(), 0);
}

TEST_F(ItemQueryResultTest, TheFeatureHandleIsOneAndFollowsTheWalk)
{
    // Never run, or over no query, a reset succeeds.
    CItemQueryResult unbound;
    EXPECT_EQ(unbound.Bind(nullptr), &unbound);
    ASSERT_NE(Open(4, 2), nullptr);
    CLayerFeatureHandle* features = result_.AsLayerFeatures();
    ASSERT_NE(features, nullptr);
    EXPECT_EQ(features->Reset(), 1);
    EXPECT_EQ(features->Transform().Projection(), &session_.projection);
    EXPECT_FALSE(features->Transform().IsOwned());

    session_.walk.features = {Feature(1), Feature(2)};
    session_.walk.features[1].filtered = true;
    session_.filterOn = true;
    session_.showExcluded = true;
    ASSERT_EQ(features->Run(nullptr, nullptr), 1);
    CFeatureHandle* first = features->CreateFeatureHandle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Item()->Feature()->id.recordNumber, 1u);
    EXPECT_FALSE(first->IsExcluded());
    EXPECT_FALSE(first->OwnsItem());
    EXPECT_EQ(first->GetLabelKind(), 7);
    CFeatureHandle* second = features->CreateFeatureHandle();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Item()->Feature()->id.recordNumber, 2u);
    EXPECT_TRUE(second->IsExcluded());
    EXPECT_EQ(features->CreateFeatureHandle(), nullptr);
    EXPECT_EQ(features->Reset(), 1);

    // An empty walk does not run.
    session_.walk.features.clear();
    const MapBox box{9.9, 10.1, 49.9, 50.1};
    EXPECT_EQ(features->Run(&box, nullptr), 0);
    EXPECT_EQ(features->CreateFeatureHandle(), nullptr);
    // Bound to another kind, the handle stands on nothing.
    ASSERT_NE(Open(1, kNone), nullptr);
    EXPECT_EQ(features->Query(), nullptr);
    EXPECT_EQ(features->Run(nullptr, nullptr), 0);
    EXPECT_EQ(features->CreateFeatureHandle(), nullptr);
    EXPECT_EQ(features->GetTypeCode(), CLayerFeatureHandle::kNoTypeCode);
}

}  // namespace
