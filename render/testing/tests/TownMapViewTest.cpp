// The town map set opened as a map view over the engine's container services, record decoders
// and cell walks: each layer's item type finds, in a box, the scene's features whose boxes meet
// it, each once (a feature found twice or missed changes the count), with no walk left behind.
#include "CMapItemList.h"
#include "CMapItemQueries.h"
#include "TownMapView.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr uint32_t kSeed = 35;

class TownMapViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnTownView.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(::realpath(pattern.c_str(), real), nullptr);
        root_ = real;
        view_ = std::make_unique<town::TownMapView>(scene_, root_);
        ASSERT_TRUE(view_->IsOpen()) << view_->Failure();
    }
    void TearDown() override
    {
        if (view_ != nullptr && view_->IsOpen()) {
            EXPECT_EQ(view_->HeldWalks(), 0u);
        }
        view_.reset();
        std::filesystem::remove_all(root_);
    }

    // How many features the item type of a stage finds in a box (degrees).
    size_t Found(town::Stage stage, const MapBox& box)
    {
        CMapItemList* list = view_->View().Session().GetItemList();
        CMapItemQuery* query = list != nullptr ? list->GetQueryFor({CMapItemList::kItemType, static_cast<uint16_t>(stage), 0})
                                               : nullptr;
        CLayerFeatureQuery* features = query != nullptr ? query->AsLayerFeatures() : nullptr;
        if (features == nullptr) {
            ADD_FAILURE() << "no feature query for stage " << stage;
            return 0;
        }
        size_t found = 0;
        if (features->BeginQuery(&box, nullptr) != 0) {
            while (features->NextFeature() != nullptr)
                ++found;
        }
        features->EndQuery();
        return found;
    }
    // The scene's features of a stage whose boxes meet a box of map units.
    size_t Meeting(town::Stage stage, const cvnMapTesting::RecordBox& box) const
    {
        size_t n = 0;
        for (const town::Feature& f : scene_.stages[stage]) {
            const cvnMapTesting::RecordBox b = town::BoxOf(f);
            n += b[2] >= box[0] && b[0] <= box[2] && b[3] >= box[1] && b[1] <= box[3] ? 1 : 0;
        }
        return n;
    }
    static MapBox Degrees(const cvnMapTesting::RecordBox& box)
    {
        return {town::kWest + box[0] * town::kDegreesPerUnit, town::kWest + box[2] * town::kDegreesPerUnit,
                town::kSouth + box[1] * town::kDegreesPerUnit, town::kSouth + box[3] * town::kDegreesPerUnit};
    }

    const town::Scene scene_ = town::MakeScene(kSeed);
    std::string root_;
    std::unique_ptr<town::TownMapView> view_;
};

TEST_F(TownMapViewTest, EachLayerFindsTheFeaturesThatMeetTheBoxEachOnce)
{
    const int32_t w = town::kWidth * town::kUnitsPerPixel, h = town::kHeight * town::kUnitsPerPixel;
    struct Case {
        const char* name;
        cvnMapTesting::RecordBox box;
    };
    const Case cases[] = {
        {"the view", {0, 0, w, h}},
        {"its lower left quarter", {0, 0, w / 2, h / 2}},
        {"a strip across the middle", {0, h / 2 - 100, w, h / 2 + 100}},
        {"a corner cell's worth", {w - 800, h - 800, w, h}},
    };
    // What of the scene (41, 300, 150, 120, 1, 1 features) meets the view itself.
    const size_t inView[town::kStages] = {40, 225, 128, 104, 1, 1};
    for (const Case& c : cases) {
        for (int32_t s = 0; s < town::kStages; ++s) {
            const auto stage = static_cast<town::Stage>(s);
            SCOPED_TRACE(testing::Message() << c.name << ", " << town::LayerOf(stage).name);
            // A feature found twice or missed changes the count.
            const size_t found = Found(stage, Degrees(c.box));
            EXPECT_EQ(found, Meeting(stage, c.box));
            if (c.box == cases[0].box) {
                EXPECT_EQ(found, inView[s]);
            }
        }
    }
}

}  // namespace
