#include "COutputPlace.h"

#include "CImageList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <utility>
#include <vector>

namespace {

// One feature of the fake map: its geometry and its text and attribute records.
struct FakeFeature {
    uint8_t kind = 11;
    PlaceBox box;
    std::vector<std::pair<std::string, std::string>> parts;
    uint16_t attributeWord = 0xFFFF;
    uint8_t attributeByte = 24;
};

// An engine over a list of features: a feature position (w0, 1, 1) stands on feature w0 >> 16,
// and every record holds the positions listed for it.
class FakeOwner : public IOutputPlaceOwner {
public:
    std::vector<FakeFeature> features;
    std::vector<std::vector<int>> records;   // record number -> feature indexes
    int table = 1;
    bool nearSearch = false;
    MapPoint nearCentre{};
    int nearestCalls = 0;
    std::string mediaAskedFor;
    bool mediaFound = false;

    static PlaceReference At(int feature)
    {
        PlaceReference ref;
        ref.position[0] = static_cast<int32_t>((static_cast<uint32_t>(feature + 1) << 16) | 0x0001);
        ref.position[1] = 1;
        ref.position[2] = 1;
        return ref;
    }
    static PlaceReference Record(int number)
    {
        PlaceReference ref;
        ref.recordNumber = number;
        ref.position[0] = -1;
        return ref;
    }

    bool MoveToFeature(const int32_t position[3]) override
    {
        const int f = static_cast<int>((static_cast<uint32_t>(position[0]) >> 16)) - 1;
        return Stand(f, -1);
    }
    int SelectedTable() override { return table; }
    bool ReadRecord(int32_t number) override
    {
        if (number < 0 || number >= static_cast<int>(records.size()))
            return false;
        m_record = number;
        return true;
    }
    bool MoveToRecordPosition(uint16_t index) override
    {
        if (m_record < 0 || index >= records[m_record].size())
            return false;
        return Stand(records[m_record][index], m_record);
    }
    uint8_t GeometryKind() override { return Current().kind; }
    bool Extent(PlaceBox* out) override
    {
        *out = Current().box;
        return true;
    }
    bool Centre(MapPoint* out) override
    {
        const PlaceBox& b = Current().box;
        *out = MapPoint{(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2};
        return true;
    }
    bool ContainsPoint(const MapPoint& p) override
    {
        const PlaceBox& b = Current().box;
        return Current().kind == kPlaceKindArea && p.x >= b.minX && p.x <= b.maxX && p.y >= b.minY && p.y <= b.maxY;
    }
    // The box's nearest point; a line with an empty box has none.
    bool NearestPoint(const MapPoint& p, MapPoint* out) override
    {
        ++nearestCalls;
        const PlaceBox& b = Current().box;
        if (b.minX > b.maxX)
            return false;
        *out = MapPoint{std::clamp(p.x, b.minX, b.maxX), std::clamp(p.y, b.minY, b.maxY)};
        return true;
    }
    int32_t NameOffset() override { return 0x40 + m_feature; }
    int32_t NameIndex() override { return m_feature; }
    const char* ShapeText() override { return "shape"; }
    uint16_t PositionCount() override
    {
        return m_standRecord < 0 ? 1 : static_cast<uint16_t>(records[m_standRecord].size());
    }
    bool PositionAt(uint16_t index, uint32_t words[3]) override
    {
        if (index >= PositionCount())
            return false;
        const int f = m_standRecord < 0 ? m_feature : records[m_standRecord][index];
        words[0] = (static_cast<uint32_t>(f + 1) << 16) | 0x0001;
        words[1] = 0x11111111u * static_cast<uint32_t>(index + 1);
        words[2] = 0xA0000000u + index;
        return true;
    }
    uint16_t TextPartCount() override { return static_cast<uint16_t>(Current().parts.size()); }
    const char* TextPartKey(uint16_t i) override { return Current().parts.at(i).first.c_str(); }
    const char* TextPartValue(uint16_t i) override { return Current().parts.at(i).second.c_str(); }
    uint16_t AttributeWord() override { return Current().attributeWord; }
    uint8_t AttributeByte() override { return Current().attributeByte; }
    std::unique_ptr<CMediaEntryHandle> FindMediaImage(const char* name) override
    {
        mediaAskedFor = name;
        return mediaFound ? std::make_unique<CMediaEntryHandle>(nullptr) : nullptr;
    }
    bvCDbStringComparator* Comparator() override { return nullptr; }
    bool NearSearchCentre(MapPoint* centre) override
    {
        if (nearSearch)
            *centre = nearCentre;
        return nearSearch;
    }

    int standing() const { return m_feature; }

private:
    bool Stand(int f, int record)
    {
        if (f < 0 || f >= static_cast<int>(features.size()))
            return false;
        m_feature = f;
        m_standRecord = record;
        return true;
    }
    FakeFeature& Current() { return features.at(m_feature < 0 ? 0 : m_feature); }

    int m_record = -1;
    int m_feature = -1;
    int m_standRecord = -1;
};

PlaceBox Box(double minX, double maxX, double minY, double maxY)
{
    return PlaceBox{minX, maxX, minY, maxY};
}

// Three point features on record 0, an area on record 1 (with a point beside it), five on
// record 2.
void FillThreeAndArea(FakeOwner& o)
{
    o.features = {
        {11, Box(10.0, 10.2, 50.0, 50.2), {}},
        {16, Box(11.0, 11.4, 51.0, 51.4), {}},
        {19, Box(12.0, 13.0, 49.0, 49.6), {}},
        {kPlaceKindArea, Box(20.0, 21.0, 40.0, 41.0), {}},
        {11, Box(20.5, 20.5, 41.1, 41.1), {}},
    };
    o.records = {{0, 1, 2}, {4, 3}, {0, 1, 2, 3, 4}};
}

TEST(OutputPlace, LocationIsTheBoxUnionOverPositions)
{
    FakeOwner owner;
    FillThreeAndArea(owner);
    COutputPlace place(&owner);

    struct Case {
        const char* name;
        PlaceReference ref;
        int index;
        double x, y;
    };
    const Case cases[] = {
        {"record, all positions", FakeOwner::Record(0), -1, (10.0 + 13.0) / 2, (49.0 + 51.4) / 2},
        {"record, second position", FakeOwner::Record(0), 1, 11.2, 51.2},
        {"a set position ignores the index", FakeOwner::At(2), -1, 12.5, 49.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place.SetReference(c.ref);
        MapPoint out{-1, -1};
        EXPECT_EQ(place.GetLocation(&out, c.index), kPlaceOk);
        EXPECT_DOUBLE_EQ(out.x, c.x);
        EXPECT_DOUBLE_EQ(out.y, c.y);
    }

    // Nothing to point at: no location, and the cursor stays where it was.
    const int before = owner.standing();
    place.SetReference(PlaceReference{});
    MapPoint out{-1, -1};
    EXPECT_EQ(place.GetLocation(&out, -1), kPlaceNoFurtherEntry);
    EXPECT_FALSE(place.Refresh(0));
    EXPECT_EQ(owner.standing(), before);
    EXPECT_EQ(out.x, -1);
    place.SetReference(FakeOwner::Record(7));   // no such record
    EXPECT_EQ(place.GetLocation(&out, 0), kPlaceNoFurtherEntry);
}

// A derived place that answers one position: the location takes that part's box only.
TEST(OutputPlace, LocationTakesThePartsTheDerivedCountAnswers)
{
    struct OnePosition : COutputPlace {
        using COutputPlace::COutputPlace;
        uint16_t GetPositionCount() override { return 1; }
    };
    FakeOwner owner;
    FillThreeAndArea(owner);
    OnePosition place(&owner);
    place.SetReference(FakeOwner::Record(0));
    MapPoint out{-1, -1};
    ASSERT_EQ(place.GetLocation(&out, -1), kPlaceOk);
    EXPECT_DOUBLE_EQ(out.x, 10.1);
    EXPECT_DOUBLE_EQ(out.y, 50.1);
}

TEST(OutputPlace, PositionsBoundedByCapacity)
{
    FakeOwner owner;
    FillThreeAndArea(owner);
    COutputPlace place(&owner);
    place.SetReference(FakeOwner::Record(2));
    EXPECT_EQ(place.GetPositionCount(), 5);

    struct Case {
        int capacity;
        int result;
        int written;
    };
    const Case cases[] = {{2, kPlaceOutputTooSmall, 2}, {5, kPlaceOk, 5}, {8, kPlaceOk, 5},
                          {0, kPlaceOutputTooSmall, 0}, {-3, kPlaceOutputTooSmall, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        PlacePosition out[8];
        int count = -1;
        EXPECT_EQ(place.GetPositions(out, c.capacity, &count), c.result);
        EXPECT_EQ(count, c.written);
        for (int i = 0; i < c.written; ++i) {
            EXPECT_EQ(out[i].firstLow, 0x0001);
            EXPECT_EQ(out[i].firstHigh, i + 1);   // record 2 holds features 0..4
            EXPECT_EQ(out[i].second, 0x11111111u * (i + 1));
            EXPECT_EQ(out[i].third, 0xA0000000u + i);
        }
        if (c.written < 8) {
            EXPECT_EQ(out[c.written].firstHigh, 0) << "written past the count";
        }
    }
}

TEST(OutputPlace, Distances)
{
    FakeOwner owner;
    FillThreeAndArea(owner);
    COutputPlace place(&owner);

    // Inside the area: 0, and the reference itself is the nearest point.
    place.SetReference(FakeOwner::At(3));
    const MapPoint inside{20.3, 40.7};
    MapPoint nearest{};
    EXPECT_EQ(place.GetDistance(&inside, -1, &nearest), 0.0f);
    EXPECT_DOUBLE_EQ(nearest.x, 20.3);
    EXPECT_DOUBLE_EQ(nearest.y, 40.7);

    // Outside it, the nearest edge: 0.1 degree north of the box.
    const MapPoint north{20.5, 41.1};
    EXPECT_NEAR(place.GetDistance(&north, -1, &nearest), 11.112f, 1e-3);
    EXPECT_DOUBLE_EQ(nearest.y, 41.0);

    // A record over all positions takes the nearest and stops at the area's 0.
    place.SetReference(FakeOwner::Record(1));
    EXPECT_EQ(place.GetDistance(&inside, -1, &nearest), 0.0f);
    EXPECT_NEAR(place.GetDistance(&north, -1, &nearest), 0.0f, 1e-6);   // the point at 41.1
    EXPECT_NEAR(place.GetDistance(&north, 1, &nearest), 11.112f, 1e-3);   // only the area

    // A point-like feature measures from its box centre.
    place.SetReference(FakeOwner::At(0));
    const MapPoint east{10.1 + 1.0 / 111.12 / PlaceCosine(50.1), 50.1};
    EXPECT_NEAR(place.GetDistance(&east, -1, &nearest), 1.0f, 1e-3);
    EXPECT_DOUBLE_EQ(nearest.x, 10.1);

    // No reference and no near search, or nothing to point at: no distance.
    EXPECT_EQ(place.GetDistance(nullptr, 0, &nearest), kPlaceNoDistanceKm);
    EXPECT_EQ(std::bit_cast<uint32_t>(kPlaceNoDistanceKm), 0x7F7FFFFFu);
    place.SetReference(PlaceReference{});
    EXPECT_EQ(place.GetDistance(&inside, 0, &nearest), kPlaceNoDistanceKm);
    place.SetReference(FakeOwner::Record(0));
    EXPECT_EQ(place.GetDistance(&inside, 9, &nearest), kPlaceNoDistanceKm);

    // A near search's centre (latitude negated) wins over the caller's reference.
    owner.nearSearch = true;
    owner.nearCentre = MapPoint{20.3, -40.7};
    place.SetReference(FakeOwner::At(3));
    const MapPoint far{0.0, 0.0};
    EXPECT_EQ(place.GetDistance(&far, 0, &nearest), 0.0f);
    EXPECT_EQ(place.GetDistance(nullptr, 0, &nearest), 0.0f);
}

TEST(OutputPlace, SouthernReferenceIsNegatedOnce)
{
    // A feature and a reference both in the south, 0.01 degree apart: measuring the caller's
    // point against the map's point in mixed senses would give thousands of kilometres.
    FakeOwner owner;
    owner.features = {{11, Box(-60.0, -60.0, -33.0, -33.0), {}}};
    COutputPlace place(&owner);
    place.SetReference(FakeOwner::At(0));
    const MapPoint ref{-60.0, -33.01};
    MapPoint nearest{};
    EXPECT_NEAR(place.GetDistance(&ref, 0, &nearest), 1.1112f, 1e-3);
    EXPECT_DOUBLE_EQ(nearest.y, -33.0);
}

TEST(OutputPlace, DistanceWithinSkipsFarBoxes)
{
    FakeOwner owner;
    owner.features = {
        {kPlaceKindLine, Box(10.0, 10.1, 50.0, 50.1), {}},
        {kPlaceKindLine, Box(1.0, 0.0, 50.0, 50.1), {}},   // no nearest point
    };
    COutputPlace place(&owner);
    place.SetReference(FakeOwner::At(0));
    const MapPoint ref{10.05, 50.2};   // 0.1 degree (11.1 km) north of the line's box

    struct Case {
        const char* name;
        float best;
        float expected;
        int computed;
    };
    const Case cases[] = {
        {"box beyond the best", 5.0f, 5.0f, 0},
        {"box within, nearer", 20.0f, 11.112f, 1},
        {"box just within", 11.2f, 11.112f, 1},
        {"no best yet", kPlaceNoDistanceKm, 11.112f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.nearestCalls = 0;
        float best = c.best;
        EXPECT_NEAR(place.GetDistanceWithin(0, &best, &ref, nullptr), c.expected, 1e-3);
        EXPECT_NEAR(best, c.expected, 1e-3);
        EXPECT_EQ(owner.nearestCalls, c.computed);
    }

    float best = 3.0f;
    EXPECT_EQ(place.GetDistanceWithin(0, nullptr, &ref, nullptr), kPlaceNoDistanceKm);
    EXPECT_EQ(place.GetDistanceWithin(-1, &best, &ref, nullptr), 3.0f);
    EXPECT_EQ(place.GetDistanceWithin(0, &best, nullptr, nullptr), 3.0f);
    // A geometry without a nearest point keeps the best.
    place.SetReference(FakeOwner::At(1));
    best = kPlaceNoDistanceKm;
    EXPECT_EQ(place.GetDistanceWithin(0, &best, &ref, nullptr), kPlaceNoDistanceKm);
}

TEST(OutputPlace, TextPartsAttributesAndMedia)
{
    FakeOwner owner;
    owner.features = {
        {11, Box(0, 0, 0, 0), {}},
        {11, Box(0, 0, 0, 0), {{"PHONE", "555"}, {"MEDIA", "pic.jpg"}, {"MEDIA", "second"}}, 0x1234, 7},
        {11, Box(0, 0, 0, 0), {{"MEDIA", ""}, {"MEDIAX", "no"}}},
    };
    COutputPlace place(&owner);

    // No text parts at all.
    place.SetReference(FakeOwner::At(0));
    EXPECT_EQ(place.GetTextPartCount(), 0);
    EXPECT_EQ(place.FindTextPart("MEDIA"), nullptr);
    EXPECT_FALSE(place.HasMedia());
    EXPECT_EQ(place.CreateMediaItem(), nullptr);
    EXPECT_TRUE(owner.mediaAskedFor.empty());
    EXPECT_EQ(place.GetTextPartKey(0), nullptr);
    EXPECT_EQ(place.GetAttributeWord(), 0xFFFF);
    EXPECT_EQ(place.GetAttributeByte(), 24);

    place.SetReference(FakeOwner::At(1));
    EXPECT_EQ(place.GetTextPartCount(), 3);
    EXPECT_STREQ(place.GetTextPartKey(1), "MEDIA");
    EXPECT_STREQ(place.GetTextPartValue(0), "555");
    EXPECT_EQ(place.GetTextPartValue(3), nullptr);
    EXPECT_EQ(place.GetTextPartValue(-1), nullptr);
    EXPECT_STREQ(place.FindTextPart("MEDIA"), "pic.jpg");   // the first of equal keys
    EXPECT_EQ(place.FindTextPart("media"), nullptr);         // bytes, not case-folded
    EXPECT_EQ(place.FindTextPart(nullptr), nullptr);
    EXPECT_TRUE(place.HasMedia());
    EXPECT_EQ(place.GetAttributeWord(), 0x1234);
    EXPECT_EQ(place.GetAttributeByte(), 7);
    EXPECT_EQ(place.CreateMediaItem(), nullptr);   // not in the image list
    EXPECT_EQ(owner.mediaAskedFor, "pic.jpg");
    owner.mediaFound = true;
    EXPECT_NE(place.CreateMediaItem(), nullptr);

    // An empty "MEDIA" text is no media; a longer key is not the key.
    place.SetReference(FakeOwner::At(2));
    EXPECT_FALSE(place.HasMedia());
    owner.mediaAskedFor.clear();
    EXPECT_EQ(place.CreateMediaItem(), nullptr);
    EXPECT_TRUE(owner.mediaAskedFor.empty());

    // Names of the pointed feature; nothing pointed at: none.
    EXPECT_EQ(place.GetNameOffset(), 0x42);
    int32_t index = 0;
    EXPECT_EQ(place.GetNameIndex(&index), &index);
    EXPECT_EQ(index, 2);
    EXPECT_STREQ(place.GetShapeText(), "shape");
    place.SetReference(PlaceReference{});
    EXPECT_EQ(place.GetNameOffset(), -1);
    EXPECT_EQ(*place.GetNameIndex(&index), -1);
    EXPECT_EQ(place.GetShapeText(), nullptr);
    EXPECT_EQ(place.GetTextPartCount(), 0);
}

TEST(OutputPlace, RecordReaderIsReusedWhileRecordAndTableStay)
{
    FakeOwner owner;
    FillThreeAndArea(owner);
    COutputPlace place(&owner);
    place.SetReference(FakeOwner::Record(0));
    MapPoint out{};
    place.GetLocation(&out, -1);
    place.GetPositionCount();
    place.GetTextPartCount();
    EXPECT_EQ(place.RecordReads(), 1);

    place.SetReference(FakeOwner::Record(2));
    place.GetPositionCount();
    EXPECT_EQ(place.RecordReads(), 2);
    owner.table = 2;
    place.GetPositionCount();
    EXPECT_EQ(place.RecordReads(), 3);

    // A failed read is not taken for the record.
    place.SetReference(FakeOwner::Record(9));
    EXPECT_FALSE(place.Refresh(0));
    EXPECT_FALSE(place.Refresh(0));
    EXPECT_EQ(place.RecordReads(), 5);

    // Without an owner nothing is read.
    COutputPlace alone;
    alone.SetReference(FakeOwner::Record(0));
    EXPECT_FALSE(alone.Refresh(0));
    EXPECT_EQ(alone.GetComparator(), nullptr);
    EXPECT_EQ(alone.GetPositionCount(), 0);
}

} // namespace
