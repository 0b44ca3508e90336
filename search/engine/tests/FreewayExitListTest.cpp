// The freeway exit list over a written freeway with ramps and a place layer.
#include "FreewayExitFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace freeway_fixture;

std::vector<WrittenPlaces::Entry> ServiceCategories()
{
    return {{"Food", 6852}, {"Fuel", 6850}, {"Car repair", 6856}, {"Lodging", 6867}, {"Restaurant", 0}};
}

std::vector<std::string> ExitNames(CFreewayExitList& list)
{
    std::vector<std::string> names;
    CFreewayExitList::Exit exit;
    for (int how = CFreewayExitList::kStepFirst; list.StepExit(how, &exit) == 0; how = CFreewayExitList::kStepNext)
        names.push_back(exit.name);
    return names;
}

std::vector<int> Offered(CFreewayExitList& list)
{
    std::vector<int> offered;
    CFreewayExitList::Category category;
    for (int how = CFreewayExitList::kStepFirst; list.StepCategory(how, &category) == 0;
         how = CFreewayExitList::kStepNext)
        offered.push_back(category.index);
    return offered;
}

TEST(FreewayExitList, OfferedCategoriesByDisplayCodeOrElseByTheWordLists)
{
    struct Case {
        const char* what;
        std::vector<WrittenPlaces::Entry> categories;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {"four display codes, taken as they are", ServiceCategories(), {0, 1, 2, 3}},
        {"word lists: most frequent candidate, the earlier on a tie",
         {{"Restaurants", 0}, {"Gas Stations", 0}, {"Auto Service", 0}, {"Hotels", 0}, {"Motels", 0}, {"Fuel", 0}},
         {0, 1, 2, 3}},
        {"one code, the rest by words; a word with no match offers nothing",
         {{"Dining", 6852}, {"Fuel", 0}, {"Motel", 0}, {"Parks", 0}},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        WrittenRoads roads;
        WriteFreeway(roads, 2, {1});
        WrittenPlaces places;
        places.categories = c.categories;
        CFreewayExitList list(&roads, &places);
        ASSERT_EQ(list.Start(roads.Segment(1)), 0) << c.what;
        EXPECT_EQ(Offered(list), c.offered) << c.what;
        EXPECT_EQ(list.GetOfferedCount(), static_cast<int>(c.offered.size())) << c.what;
    }
    // The table holds the names in upper case.
    WrittenRoads roads;
    WriteFreeway(roads, 2, {1});
    WrittenPlaces places;
    places.categories = ServiceCategories();
    CFreewayExitList list(&roads, &places);
    ASSERT_EQ(list.Start(roads.Segment(1)), 0);
    CFreewayExitList::Category category;
    ASSERT_EQ(list.StepCategory(CFreewayExitList::kStepLast, &category), 0);
    EXPECT_STREQ(category.name, "LODGING");
}

// Ramps at every segment end: exits at segments 1, 3, 5, 7 and 9; the ramps of 2, 4, ... end
// within 200 m of the last collected end and are walked over; five exits at most.
TEST(FreewayExitList, TheWalkSkipsJunctionsWithin200MetresAndStopsAtFiveExits)
{
    WrittenRoads roads;
    std::vector<int> everywhere;
    for (int k = 1; k <= 14; ++k)
        everywhere.push_back(k);
    WriteFreeway(roads, 14, everywhere);
    roads.Name(101, {"EXIT 1", "MAIN ST"});
    WrittenPlaces places;
    places.categories = ServiceCategories();
    CFreewayExitList list(&roads, &places);
    ASSERT_EQ(list.Start(roads.Segment(1)), 0);
    EXPECT_EQ(list.GetExitCount(), 5);
    EXPECT_EQ(ExitNames(list), (std::vector<std::string>{"EXIT 1;MAIN ST", "EXIT 3", "EXIT 5", "EXIT 7", "EXIT 9"}));

    CFreewayExitList::Exit exit;
    ASSERT_EQ(list.StepExit(CFreewayExitList::kStepLast, &exit), 0);
    EXPECT_EQ(exit.index, 4);
    EXPECT_NEAR(exit.ramp.x, 9 * 150 * 1e-5, 1e-9) << "the ramp's start";
    EXPECT_EQ(list.StepExit(CFreewayExitList::kStepNext, &exit), CFreewayExitList::kNoEntry);
    EXPECT_EQ(list.StepExit(CFreewayExitList::kStepCurrent, &exit), CFreewayExitList::kNoEntry) << "left at the count";
    ASSERT_EQ(list.StepExit(CFreewayExitList::kStepFirst, &exit), 0);
    EXPECT_EQ(list.StepExit(CFreewayExitList::kStepPrevious, &exit), CFreewayExitList::kNoEntry);
}

TEST(FreewayExitList, TheRouteLimitsTheWalkAndTheStartIsChecked)
{
    WrittenRoads roads;
    WriteFreeway(roads, 10, {1, 3, 5, 7});
    WrittenPlaces places;
    places.categories = ServiceCategories();

    {
        CFreewayExitList list(&roads, &places);
        ASSERT_EQ(list.Start(roads.Segment(1)), 0) << "no route list: every freeway segment counts";
        EXPECT_EQ(list.GetExitCount(), 4);
    }
    const std::vector<CRoadSegment> route = {roads.Segment(1), roads.Segment(2), roads.Segment(3), roads.Segment(4)};
    {
        CFreewayExitList list(&roads, &places);
        list.SetRoute(&route);
        ASSERT_EQ(list.Start(roads.Segment(1)), 0);
        EXPECT_EQ(ExitNames(list), (std::vector<std::string>{"EXIT 1", "EXIT 3"})) << "the route ends at 4";
        EXPECT_EQ(list.Start(roads.Segment(5)), CFreewayExitList::kOffRoute);
        const std::vector<CRoadSegment> none;
        list.SetRoute(&none);
        EXPECT_EQ(list.Start(roads.Segment(5)), 0) << "an empty route list counts as none";
    }

    CFreewayExitList list(&roads, &places);
    EXPECT_EQ(list.Start(roads.Segment(101)), CFreewayExitList::kNotFreeway);
    roads.Add(50, 0, 150, 500, false, CRoadSegment::kBothWays);
    EXPECT_EQ(list.Start(roads.Segment(50)), CFreewayExitList::kFailed);
    // Against the digitised direction: the segment is turned round and walked from its start.
    roads.Add(60, 150, 0, 800, false, CRoadSegment::kOneWayBToA);
    roads.Add(160, 0, 20, 700, true);
    roads.Name(160, {"WEST EXIT"});
    roads.Join(60, 160);
    ASSERT_EQ(list.Start(roads.Segment(60)), 0);
    EXPECT_EQ(ExitNames(list), std::vector<std::string>{"WEST EXIT"});

    // A long freeway without ramps stops after 20 idle rounds and reports no exit.
    WrittenRoads bare;
    WriteFreeway(bare, 40, {});
    CFreewayExitList empty(&bare, &places);
    EXPECT_EQ(empty.Start(bare.Segment(1)), CFreewayExitList::kOffRoute);
    EXPECT_EQ(empty.GetExitCount(), 0);
}

TEST(FreewayExitList, POIsAreSearchedOncePerExitAndCategoryNearTheRampsEnd)
{
    WrittenRoads roads;
    WriteFreeway(roads, 6, {1, 3});
    WrittenPlaces places;
    places.categories = ServiceCategories();
    CFreewayExitList list(&roads, &places);
    EXPECT_EQ(list.SelectCategory(0), CFreewayExitList::kNoEntry) << "no exit selected";
    ASSERT_EQ(list.Start(roads.Segment(1)), 0);
    ASSERT_EQ(list.SelectExit(1), 0);
    EXPECT_EQ(list.SelectCategory(4), CFreewayExitList::kNoEntry) << "not offered";
    ASSERT_EQ(list.SelectCategory(1), 0);
    ASSERT_EQ(places.centres.size(), 1u);
    EXPECT_NEAR(places.centres[0].x, (3 * 150 + 50) * 1e-5, 1e-9) << "the ramp's end is the centre";
    EXPECT_NEAR(places.centres[0].y, -60 * 1e-5, 1e-9);
    EXPECT_EQ(places.lastWanted, 20);
    EXPECT_DOUBLE_EQ(places.lastRadius, 2.0);
    EXPECT_EQ(list.GetPOICount(), 2);
    FreewayExitPOI poi;
    ASSERT_EQ(list.StepPOI(CFreewayExitList::kStepLast, &poi), 0);
    EXPECT_STREQ(poi.name, "Fuel 1.1");

    ASSERT_EQ(list.SelectCategory(0), 0);
    ASSERT_EQ(list.SelectCategory(1), 0);
    EXPECT_EQ(places.centres.size(), 2u) << "the same category again reuses its list";
    ASSERT_EQ(list.StepPOI(CFreewayExitList::kStepFirst, &poi), 0);
    EXPECT_STREQ(poi.name, "Fuel 1.0");
    ASSERT_EQ(list.SelectExit(0), 0);
    EXPECT_EQ(list.GetPOICount(), 0) << "selecting an exit clears the category";
    ASSERT_EQ(list.SelectCategory(1), 0);
    EXPECT_EQ(places.centres.size(), 3u) << "another exit searches anew";
    EXPECT_EQ(list.SelectExit(2), CFreewayExitList::kNoEntry);
    EXPECT_EQ(list.SelectCategory(1), CFreewayExitList::kNoEntry);

    // A new start empties the lists.
    ASSERT_EQ(list.Start(roads.Segment(1)), 0);
    ASSERT_EQ(list.SelectExit(1), 0);
    ASSERT_EQ(list.SelectCategory(1), 0);
    EXPECT_EQ(places.centres.size(), 4u);
}

}  // namespace
