// The members of a group near a position: the notifier of a group search only asks the
// caller's callback, every 10 features between its reports, and the members come with or
// without their details.
#include "CPlaceSearchEngine.h"
#include "PlaceFetchFixture.h"
#include "cvnPlaceSection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace cvnFetchTesting;

const MapPoint kCentre = cvnNearTesting::ToDegrees(60000, 45000);

struct Calls {
    int questions = 0;   // resultsUpdated 0
    int reports = 0;
    bool outputGiven = false;

    static int Callback(int, double, cvnCDestinationOutput* output, void* userData, int resultsUpdated, int)
    {
        auto* calls = static_cast<Calls*>(userData);
        (resultsUpdated == 1 ? calls->reports : calls->questions) += 1;
        calls->outputGiven = calls->outputGiven || output != nullptr;
        return 1;
    }
};

class GroupFetchTest : public testing::Test {
protected:
    GroupFetchTest() : places_(cvnNearTesting::SpreadPlaces(400)), setup_(places_) {}

    cvnCGroupRequest Request(int32_t maximum, uint8_t withDetails) const
    {
        cvnPOIRequestParams params;
        params.searchStyle = cvnPOIRequestParams::kAroundCentre;
        params.centre = kCentre;
        params.radius = 0;   // widened in box steps, a report between them
        params.withDetails = withDetails;
        return cvnCGroupRequest(kRequestSourceSearcher, kFetchNew, kRequestGroup, maximum, nullptr, nullptr, params);
    }

    const PlaceMap places_;
    FetchSetup setup_;
};

TEST_F(GroupFetchTest, TheGroupNotifierAsksEveryTenFeaturesAndLeavesTheListAlone)
{
    Calls calls;
    cvnCGroupRequest request = Request(25, 1);
    cvnCDestinationOutput output(false, true);
    ASSERT_EQ(setup_.selection.FetchGroup(&request, &output, nullptr, &Calls::Callback, &calls), 0);
    auto* engine = dynamic_cast<CPlaceSearchEngine*>(setup_.Fetcher().GetGroupSearcher()->Engine());
    ASSERT_NE(engine, nullptr);
    const int features = engine->FeaturesRead();
    ASSERT_GE(features, 20);
    EXPECT_GE(calls.questions, features / 10) << "a question every 10 features";
    EXPECT_GE(calls.reports, 1);
    EXPECT_FALSE(calls.outputGiven) << "a group search has no list for the callback";

    // The members with their details.
    ASSERT_EQ(output.GetCount(), 25);
    for (int i = 0; i < output.GetCount(); ++i) {
        const auto* member = dynamic_cast<const cvnPlaceKind16*>(output.GetAt(i));
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->GetKind(), 16);
        ASSERT_GE(member->GetRecordId(), 1);
        const FixturePlace& place = places_.places[static_cast<size_t>(member->GetRecordId() - 1)];
        EXPECT_EQ(std::u16string(member->GetName()), std::u16string(place.name.begin(), place.name.end()).substr(0, 47));
        EXPECT_GE(member->GetDistance(), 0.0f);
        EXPECT_LE(member->GetDistance(), 60.0f * 1.5f) << "within the widest box";
        EXPECT_EQ(member->GetLastValue(), -1) << "the map's own searcher";
    }

    // Without a callback the same members; without details only their entry keys.
    cvnCGroupRequest plain = Request(25, 0);
    cvnCDestinationOutput keys(false, true);
    ASSERT_EQ(setup_.selection.FetchGroup(&plain, &keys, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(keys.GetCount(), output.GetCount());
    for (int i = 0; i < keys.GetCount(); ++i) {
        const auto* key = dynamic_cast<const cvnPlaceKind16*>(keys.GetAt(i));
        const auto* member = dynamic_cast<const cvnPlaceKind16*>(output.GetAt(i));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetRecordId(), member->GetRecordId()) << i;
        EXPECT_EQ(key->GetName()[0], u'\0') << i;
    }
}

// A member's details: every attribute with a value, and the distance and position measured
// from the request's centre or taken from the member.
TEST_F(GroupFetchTest, AMembersDetailListsItsAttributesWithItsOwnOrTheMembersPosition)
{
    setup_.map.textParts[3] = {{"Hours", "9-17"}, {"Note", ""}, {"Phone", "555"}};
    const FixturePlace& place = places_.places[2];
    cvnPlaceKind16 member;
    member.SetRecordId(3);
    member.SetDistance(7.5f);
    member.SetPosition(1.0, 2.0);
    struct Case {
        const char* what;
        uint8_t withPosition;
        bool measured;
    };
    for (const Case& c : {Case{"the member's position", 0, false}, Case{"measured from the centre", 1, true}}) {
        cvnCGroupDetailRequest request(kRequestSourceSearcher, kFetchNew, kRequestGroupDetail, -1, nullptr, &member,
                                       {.allMaps = 0, .withPosition = c.withPosition, .position = kCentre,
                                        .entryIndex = -1});
        cvnCDestinationOutput output(false, true);
        ASSERT_EQ(setup_.selection.FetchGroupDetail(&request, &output), 0) << c.what;
        ASSERT_EQ(output.GetCount(), 1) << c.what;
        const auto* detail = dynamic_cast<const cvnPlaceKind16Detail*>(output.GetAt(0));
        ASSERT_NE(detail, nullptr) << c.what;
        EXPECT_EQ(detail->GetKind(), 17) << c.what;
        EXPECT_EQ(detail->GetRecordId(), 3) << c.what;
        EXPECT_EQ(std::u16string(detail->GetName()),
                  std::u16string(place.name.begin(), place.name.end()).substr(0, 47)) << c.what;
        ASSERT_EQ(detail->GetSections().GetCount(), 2) << c.what << ": the empty note is left out";
        EXPECT_EQ(std::u16string(detail->GetSection(0)->GetTitle()), u"Hours");
        EXPECT_EQ(std::u16string(detail->GetSection(0)->GetText()), u"9-17");
        EXPECT_EQ(std::u16string(detail->GetSection(1)->GetTitle()), u"Phone");
        if (c.measured) {
            const MapPoint at = cvnNearTesting::ToDegrees(place.point.x, place.point.y);
            EXPECT_NEAR(detail->GetPosition().x, at.x, 1e-9) << c.what;
            EXPECT_NEAR(detail->GetPosition().y, at.y, 1e-9) << c.what;
            EXPECT_NEAR(detail->GetDistance(), PlaceDistanceKm(MapPoint{at.x, -at.y}, MapPoint{kCentre.x, -kCentre.y}),
                        0.01) << c.what;
        } else {
            EXPECT_EQ(detail->GetDistance(), 7.5f) << c.what;
            EXPECT_EQ(detail->GetPosition(), (cvnPlacePoint{1.0, 2.0})) << c.what;
        }
    }

    // A member without an entry key, or no member at all, is a bad request.
    cvnPlaceKind16 unset;
    cvnCGroupDetailRequest bad(kRequestSourceSearcher, kFetchNew, kRequestGroupDetail, -1, nullptr, &unset, {});
    cvnCDestinationOutput output(false, true);
    EXPECT_EQ(setup_.selection.FetchGroupDetail(&bad, &output), kFetchBadRequest);
    cvnCGroupDetailRequest none(kRequestSourceSearcher, kFetchNew, kRequestGroupDetail, -1, nullptr, nullptr, {});
    EXPECT_EQ(setup_.selection.FetchGroupDetail(&none, &output), kFetchBadRequest);
    EXPECT_EQ(output.GetCount(), 0);
}

}  // namespace
