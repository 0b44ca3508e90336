// The place side of the derived engine's output place: the category, subcategory, group and
// unique number of the feature it points at, the centre of its box, and the engine handing
// every hit out through it.
#include "CAddressLocator.h"
#include "NearSearchFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace cvnNearTesting;

// A decoded feature as the map's reader gives it.
class GivenFeature final : public IPlaceFeature {
public:
    GivenFeature(bool place, uint8_t category, uint8_t subcategory, int16_t group, uint32_t unique,
                 int attributeCategory = -1, int attributeSubcategory = -1)
        : m_place(place), m_category(category), m_subcategory(subcategory), m_group(group), m_unique(unique),
          m_attributeCategory(attributeCategory), m_attributeSubcategory(attributeSubcategory)
    {
    }
    bool IsPlace() override { return m_place; }
    int32_t Identifier() override { return 0; }
    uint8_t Category() override { return m_category; }
    uint8_t Subcategory() override { return m_subcategory; }
    uint32_t UniqueNumber() override { return m_unique; }
    int16_t Group() override { return m_group; }
    // Words that tell the feature from the record's own positions: a last word beyond 16 bits.
    void Position(int32_t out[3]) override
    {
        out[0] = static_cast<int32_t>(m_unique << 16 | 3u);
        out[1] = static_cast<int32_t>(100 + m_unique);
        out[2] = static_cast<int32_t>(0x50000u + m_unique);
    }
    bool BoxCorner(double*, double*) override { return false; }
    const char* Name() override { return ""; }
    uint32_t TextCount() override { return 0; }
    const char* TextAt(uint32_t) override { return nullptr; }
    bool AttributeCategory(uint8_t* category, uint8_t* subcategory) override
    {
        if (m_attributeCategory < 0) {
            return false;
        }
        *category = static_cast<uint8_t>(m_attributeCategory);
        *subcategory = static_cast<uint8_t>(m_attributeSubcategory);
        return true;
    }

private:
    bool m_place;
    uint8_t m_category;
    uint8_t m_subcategory;
    int16_t m_group;
    uint32_t m_unique;
    int m_attributeCategory;
    int m_attributeSubcategory;
};

// The feature the owner's cursor stands on: one given feature per record.
class StandingFeatures final : public IPlaceEngineMap {
public:
    explicit StandingFeatures(FixtureSearchMap& owner) : m_owner(owner) {}
    std::map<int32_t, GivenFeature> byRecord;

    bool HasPlaceTable() override { return false; }
    const PlaceGroupTable* GroupTable() override { return nullptr; }
    const std::vector<PlaceMapRecord>& MapRecords() override { return m_records; }
    int CursorCount() override { return 0; }
    IPlaceTableCursor* Cursor(int) override { return nullptr; }
    IOutputPlaceOwner* FeatureOwner() override { return &m_owner; }
    IPlaceFeature* CurrentFeature() override
    {
        const auto it = byRecord.find(m_owner.At());
        return it != byRecord.end() ? &it->second : nullptr;
    }

private:
    FixtureSearchMap& m_owner;
    std::vector<PlaceMapRecord> m_records;
};

class AddressLocatorPlaceTest : public testing::Test {
protected:
    AddressLocatorPlaceTest() : places_(SpreadPlaces(40)), owner_(places_), features_(owner_) {}

    const PlaceMap places_;
    FixtureSearchMap owner_;
    StandingFeatures features_;
};

// The fixture's categories: FOOD (3 subcategories), FUEL (2), LODGING (2), SHOPS (3).
TEST_F(AddressLocatorPlaceTest, TheFeatureGivesItsCategoryGroupAndNumber)
{
    struct Case {
        const char* what;
        GivenFeature feature;
        int16_t category, subcategory;
        int32_t group, unique;
    };
    const Case cases[] = {
        {"a place", GivenFeature(true, 2, 2, 3, 77), 1, 1, 3, 77},
        {"the first of each", GivenFeature(true, 1, 1, 0, 1), 0, 0, 0, 1},
        {"the last of each", GivenFeature(true, 4, 3, 2, 9), 3, 2, 2, 9},
        {"the attribute record's codes first", GivenFeature(true, 4, 1, 1, 5, 1, 3), 0, 2, 1, 5},
        {"a category beyond the table", GivenFeature(true, 5, 1, 1, 6), -1, -1, 1, 6},
        {"category code 0", GivenFeature(true, 0, 1, 0, 7), -1, -1, 0, 7},
        {"a subcategory beyond its category's", GivenFeature(true, 2, 3, 0, 8), 1, -1, 0, 8},
        {"subcategory code 0", GivenFeature(true, 3, 0, 0, 8), 2, -1, 0, 8},
        {"a feature that is no place", GivenFeature(false, 255, 255, 4, 12), -1, -1, 0, 0},
    };
    int32_t record = 1;
    for (const Case& c : cases) {
        features_.byRecord.emplace(record++, c.feature);
    }
    CAddressLocator locator(&owner_, nullptr);
    locator.SetPlaceSource(&features_, &owner_.Categories());
    record = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        locator.SetReference(PlaceRecordReference(record++));
        IPlaceAddress& address = locator;
        EXPECT_EQ(address.GetCategoryIndex(), c.category);
        EXPECT_EQ(address.GetSubcategoryIndex(), c.subcategory);
        EXPECT_EQ(address.GetGroupNumber(), c.group);
        EXPECT_EQ(address.GetUniqueNumber(), c.unique);
    }

    // A record whose feature does not decode, a place that points at nothing, and a locator
    // that knows no map: nothing decodes.
    locator.SetReference(PlaceRecordReference(30));
    EXPECT_EQ(locator.GetCategoryIndex(), -1);
    EXPECT_EQ(locator.GetUniqueNumber(), 0);
    locator.SetReference(PlaceRecordReference(-1));
    EXPECT_EQ(locator.GetCategoryIndex(), -1);
    EXPECT_EQ(locator.GetSubcategoryIndex(), -1);
    EXPECT_EQ(locator.GetGroupNumber(), 0);
    EXPECT_EQ(locator.GetUniqueNumber(), 0);
    CAddressLocator bare(&owner_, nullptr);
    bare.SetReference(PlaceRecordReference(1));
    EXPECT_EQ(bare.GetCategoryIndex(), -1);
    EXPECT_EQ(bare.GetSubcategoryIndex(), -1);
    EXPECT_EQ(bare.GetGroupNumber(), 0);
    EXPECT_EQ(bare.GetUniqueNumber(), 0);
}

TEST_F(AddressLocatorPlaceTest, TheCentreAndTheFixedAnswers)
{
    CAddressLocator locator(&owner_, nullptr);
    for (int32_t record : {1, 17, 40}) {
        locator.SetReference(PlaceRecordReference(record));
        MapPoint centre{};
        ASSERT_EQ(locator.GetCentre(&centre), kPlaceOk) << record;
        const FixturePlace& p = places_.places[static_cast<size_t>(record - 1)];
        const MapPoint expected = ToDegrees(p.point.x, p.point.y);
        EXPECT_DOUBLE_EQ(centre.x, expected.x) << record;
        EXPECT_DOUBLE_EQ(centre.y, expected.y) << record;
    }
    // Pointing at nothing is no centre, and the caller's point stays.
    MapPoint kept{1.5, 2.5};
    locator.SetReference(PlaceRecordReference(-1));
    EXPECT_EQ(locator.GetCentre(&kept), kPlaceBadState);
    locator.SetReference(PlaceRecordReference(41));
    EXPECT_EQ(locator.GetCentre(&kept), kPlaceBadState) << "beyond the records";
    EXPECT_EQ(kept.x, 1.5);
    EXPECT_EQ(kept.y, 2.5);
    CAddressLocator ownerless(nullptr, nullptr);
    ownerless.SetReference(PlaceRecordReference(1));
    EXPECT_EQ(ownerless.GetCentre(&kept), kPlaceBadState);
    EXPECT_EQ(locator.GetCentre(nullptr), kPlaceBadState);

    IPlaceAddress& address = locator;
    EXPECT_EQ(address.ReservedFirst(), 0);
    EXPECT_EQ(address.ReservedSecond(), 0);
    int32_t word = 5;
    EXPECT_EQ(address.GetNoIndex(&word), &word);
    EXPECT_EQ(word, -1);
    EXPECT_EQ(address.GetNoIndex(nullptr), nullptr);
}

// The derived engine delivers every hit through its locator, pointed at the hit: stepping the
// near results and loading a reference both hand it out.
TEST_F(AddressLocatorPlaceTest, TheEngineHandsOutItsLocator)
{
    CPlaceSearchEngine engine(&owner_, &owner_);
    ASSERT_TRUE(engine.IsBound());
    const MapPoint centre = ToDegrees(kSpanX / 2, kSpanY / 2);
    ASSERT_EQ(engine.SearchNear(centre, -1, -1, -1, 10, 0.0, 0, nullptr, nullptr, nullptr, 0, 5.0f), kPlaceOk);
    ASSERT_EQ(engine.ResultCount(), 10);
    COutputPlace* out = nullptr;
    int steps = 0;
    int groups = 0;
    for (int how = 3; engine.Step(how, &out) == kPlaceOk; how = 1) {
        ++steps;
        ASSERT_EQ(out, static_cast<COutputPlace*>(&engine.AddressLocator()));
        // The locator stands on the hit's record: its centre is that place's point.
        const int32_t record = engine.OutputRecord().position[2];
        ASSERT_GE(record, 1);
        MapPoint at{};
        ASSERT_EQ(engine.AddressLocator().GetCentre(&at), kPlaceOk);
        const FixturePlace& p = places_.places[static_cast<size_t>(record - 1)];
        EXPECT_DOUBLE_EQ(at.x, ToDegrees(p.point.x, p.point.y).x) << record;
        EXPECT_DOUBLE_EQ(at.y, ToDegrees(p.point.x, p.point.y).y) << record;
        // Its category, group and number come from the engine's own map and categories.
        EXPECT_EQ(engine.AddressLocator().GetCategoryIndex(), p.category - 1) << record;
        EXPECT_EQ(engine.AddressLocator().GetSubcategoryIndex(), p.subcategory - 1) << record;
        EXPECT_EQ(engine.AddressLocator().GetGroupNumber(), p.group) << record;
        EXPECT_EQ(engine.AddressLocator().GetUniqueNumber(), static_cast<int32_t>(p.uniqueNumber)) << record;
        groups += p.group != 0 ? 1 : 0;
    }
    EXPECT_EQ(steps, 10);
    EXPECT_GT(groups, 0) << "some hit has a group";

    out = nullptr;
    ASSERT_EQ(engine.LoadReference(PlaceRecordReference(7), &out), kPlaceOk);
    EXPECT_EQ(out, static_cast<COutputPlace*>(&engine.AddressLocator()));
    EXPECT_EQ(engine.AddressLocator().GetReference()->recordNumber, 7);
    // Without a map database set the address comes from the text parts alone; the fixture's
    // places have none.
    char line[CAddressLocator::kLineBytes] = "x";
    EXPECT_EQ(engine.AddressLocator().GetAddressLine(line, kAddressTextPartsOnly), kPlaceAddressNotFound);
    EXPECT_STREQ(line, "");
}

}  // namespace

// The locator reads a place as one position, that of the feature the cursor stands on (its last
// word's low half), not the record's own positions; no room is no position.
TEST_F(AddressLocatorPlaceTest, TheLocatorGivesTheFeaturesOnePosition)
{
    features_.byRecord.emplace(3, GivenFeature(true, 1, 1, 0, 9));
    CAddressLocator locator(&owner_, nullptr);
    locator.SetPlaceSource(&features_, &owner_.Categories());
    locator.SetReference(PlaceRecordReference(3));
    EXPECT_EQ(locator.GetPositionCount(), 1);
    PlacePosition positions[3];
    int count = -1;
    EXPECT_EQ(locator.GetPositions(positions, 0, &count), kPlaceOutputTooSmall);
    EXPECT_EQ(count, 0);
    count = -1;
    ASSERT_EQ(locator.GetPositions(positions, 3, &count), kPlaceOk);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(positions[0].firstLow, 3);
    EXPECT_EQ(positions[0].firstHigh, 9);
    EXPECT_EQ(positions[0].second, 109u);
    EXPECT_EQ(positions[0].third, 9u) << "the last word's 16 bits";
}
