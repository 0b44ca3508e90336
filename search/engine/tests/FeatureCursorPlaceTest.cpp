// The place search over the map engine's own feature cursor: the fixture's place records in a
// text layer's cell, decoded by the engine's decoders, read as the current feature of a search
// and through the output place.
#include "CFeatureCursorPlace.h"

#include "CFeatureCursor.h"
#include "CFeatureReader.h"
#include "CPlaceMapWriter.h"
#include "CRecordDecoderKinds.h"
#include "CRecordPayloadWriter.h"
#include "DecodedLayersTest.h"
#include "FakeNameSource.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"
#include "RecordBytesContainers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace cvnLayerQueryTesting;
using cvnPlaceTesting::CPlaceMapWriter;
using cvnPlaceTesting::FixturePlace;

constexpr uint16_t kTextLayer = 31;   // engine layer 0
constexpr uint16_t kBoxLayer = 32;    // engine layer 1
constexpr uint32_t kTextCell = 42;
constexpr uint32_t kBoxCell = 43;
constexpr size_t kPlaces = 6;

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A record of a box of 10 x 10 units, the n-th one 10 units further east.
std::vector<uint8_t> Record(const std::string& body, int32_t n)
{
    std::vector<uint8_t> out;
    const uint32_t size = static_cast<uint32_t>(20 + body.size());
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.push_back(0);
    out.push_back(0);
    for (int32_t v : {10 + 10 * n, 10, 20 + 10 * n, 20})
        Put32(out, static_cast<uint32_t>(v));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// An engine's map with no tables of its own: only the feature side.
struct FeatureOnlyMap : IPlaceEngineMap {
    explicit FeatureOnlyMap(CFeatureCursorPlace& place) : place(place) {}
    bool HasPlaceTable() override { return true; }
    const PlaceGroupTable* GroupTable() override { return &groups; }
    const std::vector<PlaceMapRecord>& MapRecords() override { return records; }
    int CursorCount() override { return 0; }
    IPlaceTableCursor* Cursor(int) override { return nullptr; }
    IOutputPlaceOwner* FeatureOwner() override { return &place; }
    IPlaceFeature* CurrentFeature() override { return &place; }
    CFeatureCursorPlace& place;
    PlaceGroupTable groups{{0}, -1, 0};
    std::vector<PlaceMapRecord> records{PlaceMapRecord{}};
};

class FeatureCursorPlaceTest : public DecodedLayersTest<RecordBytesContainers, CRecordDecoderKinds> {
protected:
    void SetUp() override
    {
        DecodedLayersTest::SetUp();
        const auto& places = Fixture();
        for (size_t i = 0; i < kPlaces; ++i) {
            const std::string payload =
                cvnMapTesting::CRecordPayloadWriter::PlacePayload(CPlaceMapWriter::RecordOf(places[i]));
            records_.cells[kTextCell].push_back(Record(payload, static_cast<int32_t>(i)));
        }
        // A box feature: type, id high word, value, id low word, level.
        records_.cells[kBoxCell] = {Record(std::string{1, 0, 0, 7, 0, 4, 0, 3, 0}, 0)};
        ASSERT_NO_FATAL_FAILURE(OpenLayers({Layer(kTextLayer, 0, 16), Layer(kBoxLayer, 0, 15)}));
        sources_.sources[0] = &source_;
        sources_.sources[1] = &source_;
    }
    static const std::vector<FixturePlace>& Fixture()
    {
        static const auto* places = new std::vector<FixturePlace>(CPlaceMapWriter::Generate(kPlaces).places);
        return *places;
    }
    static PlaceReference At(uint16_t layer, uint32_t cell, uint32_t record)
    {
        PlaceReference ref;
        CFeatureCursorPlace::PositionWords(0, layer, cell, record, ref.position);
        return ref;
    }

    cvnNameTesting::FakeNameSource source_;
    cvnNameTesting::FakeNameSources sources_;
};

// Every written place reads back as the current feature with its codes, identifier, unique
// number, name and texts, and fills the search's current record.
TEST_F(FeatureCursorPlaceTest, ThePlacesReadBackAsFeatures)
{
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    CFeatureCursorPlace place(cursor);
    FeatureOnlyMap map(place);
    CPlaceEngineBase engine(&map);
    ASSERT_TRUE(engine.IsUsable());
    for (size_t i = 0; i < kPlaces; ++i) {
        const FixturePlace& p = Fixture()[i];
        SCOPED_TRACE(p.name);
        const PlaceReference ref = At(kTextLayer, kTextCell, static_cast<uint32_t>(i + 1));
        ASSERT_TRUE(place.MoveToFeature(ref.position));
        EXPECT_EQ(place.GeometryKind(), 16);
        ASSERT_TRUE(place.IsPlace());
        EXPECT_EQ(static_cast<uint32_t>(place.Identifier()), p.id);
        EXPECT_EQ(place.Category(), p.category);
        EXPECT_EQ(place.Subcategory(), p.subcategory);
        EXPECT_EQ(place.UniqueNumber(), p.uniqueNumber);
        EXPECT_STREQ(place.Name(), p.name.c_str());
        ASSERT_EQ(place.TextCount(), p.texts.size());
        std::string joined;
        for (uint32_t t = 0; t < place.TextCount(); ++t) {
            EXPECT_STREQ(place.TextAt(t), p.texts[t].c_str());
            joined += p.texts[t];
        }
        uint8_t category = 0;
        uint8_t sub = 0;
        ASSERT_TRUE(place.AttributeCategory(&category, &sub));
        EXPECT_EQ(category, p.category);
        EXPECT_EQ(sub, p.subcategory);

        engine.FillCurrent(place);
        const CPlaceRecord& r = engine.Current();
        EXPECT_EQ(r.recordNumber, static_cast<int32_t>(p.id & 0xFFFFFF));
        EXPECT_EQ(r.placeId, 0);
        EXPECT_EQ(r.uniqueNumber, static_cast<int32_t>(p.uniqueNumber));
        EXPECT_EQ(r.category, p.category);
        EXPECT_STREQ(r.name, p.name.c_str());
        EXPECT_EQ(std::string(r.texts), joined);
        for (int w = 0; w < 3; ++w)
            EXPECT_EQ(r.position[w], ref.position[w]);
    }
}

// Whatever is read first on a cursor that has decoded nothing yet (a scan of a layer that only
// wants each place's identifier and position) reads the place's own value.
TEST_F(FeatureCursorPlaceTest, TheFirstReadOnAFreshCursorDecodesThePlace)
{
    struct Read {
        const char* what;
        std::function<bool(CFeatureCursorPlace&, const FixturePlace&)> matches;
    };
    const Read reads[] = {
        {"identifier", [](CFeatureCursorPlace& place, const FixturePlace& p) {
             return static_cast<uint32_t>(place.Identifier()) == p.id;
         }},
        {"category", [](CFeatureCursorPlace& place, const FixturePlace& p) { return place.Category() == p.category; }},
        {"name", [](CFeatureCursorPlace& place, const FixturePlace& p) {
             return place.Name() != nullptr && place.Name() == p.name;
         }},
        {"unique number", [](CFeatureCursorPlace& place, const FixturePlace& p) {
             return place.UniqueNumber() == p.uniqueNumber;
         }},
    };
    for (const Read& read : reads) {
        for (size_t i = 0; i < kPlaces; ++i) {
            const FixturePlace& p = Fixture()[i];
            SCOPED_TRACE(std::string(read.what) + " of " + p.name);
            CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
            CFeatureCursorPlace place(cursor);
            ASSERT_TRUE(place.MoveToFeature(At(kTextLayer, kTextCell, static_cast<uint32_t>(i + 1)).position));
            EXPECT_TRUE(read.matches(place, p));
        }
    }
}

TEST_F(FeatureCursorPlaceTest, OtherFeaturesAndMissingOnes)
{
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    CFeatureCursorPlace place(cursor);
    ASSERT_TRUE(place.MoveToFeature(At(kBoxLayer, kBoxCell, 1).position));
    EXPECT_EQ(place.GeometryKind(), 15);
    EXPECT_FALSE(place.IsPlace());
    EXPECT_EQ(place.Category(), 255);
    EXPECT_EQ(place.Name(), nullptr);
    EXPECT_EQ(place.TextCount(), 0u);
    uint8_t c = 0;
    uint8_t s = 0;
    EXPECT_FALSE(place.AttributeCategory(&c, &s));

    // Past the cell's records the cursor stands, but nothing decodes there.
    EXPECT_TRUE(place.MoveToFeature(At(kTextLayer, kTextCell, kPlaces + 1).position));
    EXPECT_EQ(place.GeometryKind(), 255);
    EXPECT_FALSE(place.IsPlace());
    EXPECT_EQ(place.Identifier(), -1);
    EXPECT_EQ(place.NameOffset(), -1);
    EXPECT_EQ(place.PositionCount(), 0);
    PlaceBox box;
    EXPECT_FALSE(place.Extent(&box));
    // Without a record source no database record can be read.
    EXPECT_EQ(place.SelectedTable(), -1);
    EXPECT_FALSE(place.ReadRecord(1));
    EXPECT_FALSE(place.MoveToRecordPosition(0));
}

// The output place over the cursor: each place's location is the centre of its box, and its
// distance from there is 0; the places lie one box further east each.
TEST_F(FeatureCursorPlaceTest, TheOutputPlaceMeasuresThePlaces)
{
    CFeatureCursor cursor(&data_, nullptr, nullptr, &sources_);
    CFeatureCursorPlace place(cursor);
    COutputPlace output(&place);
    MapPoint previous{-1000.0, 0.0};
    for (size_t i = 0; i < kPlaces; ++i) {
        SCOPED_TRACE(i);
        output.SetReference(At(kTextLayer, kTextCell, static_cast<uint32_t>(i + 1)));
        MapPoint location{};
        ASSERT_EQ(output.GetLocation(&location, -1), kPlaceOk);
        PlaceBox box;
        ASSERT_TRUE(place.Extent(&box));
        EXPECT_DOUBLE_EQ(location.x, (box.minX + box.maxX) * 0.5);
        EXPECT_DOUBLE_EQ(location.y, (box.minY + box.maxY) * 0.5);
        EXPECT_GT(location.x, previous.x);
        EXPECT_DOUBLE_EQ(location.y, i == 0 ? location.y : previous.y);
        previous = location;
        MapPoint nearest{};
        const MapPoint from{location.x, location.y};
        EXPECT_EQ(output.GetDistance(&from, -1, &nearest), 0.0f);
        EXPECT_DOUBLE_EQ(nearest.x, location.x);
        // The search's own centre, once set, is measured from instead (latitude negated).
        const MapPoint north{location.x, -(location.y + 1.0)};
        place.SetNearSearchCentre(&north);
        EXPECT_NEAR(output.GetDistance(nullptr, -1, &nearest), 111.12f, 0.01f);
        place.SetNearSearchCentre(nullptr);
    }
}

}  // namespace
