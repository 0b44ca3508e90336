// The data-field types' names and list ranks: the whole table, the blank outside it, the
// coordinates name by model kind, and the order the ranks give.
#include "CorvanaControls.h"
#include "CvnDataFieldUtility.h"
#include "ProductConfig.h"
#include "WidgetsTransition.h"
#include "cvnHostMemory.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

namespace {

struct Entry {
    const char* name;
    int rank;
};
// By type.
const Entry kTable[] = {
    {"Heading", 0},           {"Current Speed", 1},    {"Elevation", 2},         {"Depth", 5},
    {"Pri. Coordinates", 3},  {"Sec. Coordinates", 4}, {"Accuracy", 6},          {"Bearing", 7},
    {"Course", 8},            {"Destination", 9},      {"Distance to Next", 10}, {"Time to Next", 11},
    {"Distance to End", 12},  {"Time to End", 13},     {"Next Waypoint", 14},    {"ETA", 15},
    {"VMG", 16},              {"DMG", 17},             {"XTE", 18},              {"Odometer", 19},
    {"Trip Odometer", 20},    {"Max Speed", 21},       {"Avg Speed", 22},        {"Time Travelled", 25},
    {"Moving Avg", 23},       {"Moving Time", 26},     {"Stopped Time", 27},     {"Ascent Avg.", 28},
    {"Descent Avg.", 29},     {"Ascent Max.", 30},     {"Descent Max.", 31},     {"Area Calc.", 32},
    {"Perimiter Calc.", 33},  {"Current Time", 34},    {"Date", 35},             {"Sunrise", 36},
    {"Sunset", 37},           {"Timer", 38},           {"Satellite", 39},        {"Battery", 40},
    {"Avg. Time to Find", 24},
};
static_assert(std::size(kTable) == 41);

int NoHeap(std::size_t) noexcept
{
    return 1;
}

// Switching the model kind sets process-wide switches: they are put back.
class DataFieldNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        keypad_ = CorvanaControls::IsKeypadNavigation();
        animations_ = WidgetsTransitionSettings::AnimationsEnabled();
        division_ = cvnHost::SystemMemoryDivision();
        ProductConfig::SetAddHeapCallForTest(NoHeap);
    }
    void TearDown() override
    {
        ProductConfig::ResetForTest();
        ProductConfig::GetModelKind();
        ProductConfig::SetAddHeapCallForTest(nullptr);
        CorvanaControls::SetKeypadNavigation(keypad_);
        WidgetsTransitionSettings::SetAnimationsEnabled(animations_);
        cvnHost::SetSystemMemoryDivision(division_);
    }

    bool keypad_ = false;
    bool animations_ = false;
    uint32_t division_ = 0;
};

TEST_F(DataFieldNamesTest, EveryTypeHasItsNameAndRankAndEveryRankOccursOnce)
{
    ProductConfig::ResetForTest(1);
    QMap<int, int> ranks;
    ranks.insert(7, 99);    // overwritten
    ranks.insert(100, 5);   // not a type: left alone
    CvnDataFieldUtility::FillSortOrder(ranks);
    std::set<int> seen;
    for (int type = 0; type <= CvnDataFieldUtility::kLastType; ++type) {
        EXPECT_EQ(CvnDataFieldUtility::GetName(type), QString::fromLatin1(kTable[type].name)) << type;
        EXPECT_EQ(ranks.value(type, -1), kTable[type].rank) << type;
        seen.insert(ranks.value(type, -1));
    }
    EXPECT_EQ(seen.size(), 41u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 40);
    EXPECT_EQ(ranks.size(), 42);
    EXPECT_EQ(ranks.value(100), 5);

    for (int outside : {-1, 41, 1000, INT_MIN})
        EXPECT_EQ(CvnDataFieldUtility::GetName(outside), QStringLiteral(" ")) << outside;
}

TEST_F(DataFieldNamesTest, TheCoordinatesFieldIsPlainCoordinatesOnModelKindsTwoAndThree)
{
    const char* byKind[] = {"Pri. Coordinates", "Pri. Coordinates", "Coordinates", "Coordinates"};
    for (int kind = 0; kind < 4; ++kind) {
        ProductConfig::ResetForTest(kind);
        EXPECT_EQ(CvnDataFieldUtility::GetName(CvnDataFieldUtility::PriCoordinates), QString::fromLatin1(byKind[kind]))
            << kind;
        EXPECT_EQ(CvnDataFieldUtility::GetName(CvnDataFieldUtility::SecCoordinates), QStringLiteral("Sec. Coordinates"))
            << kind;
    }
}

TEST_F(DataFieldNamesTest, RanksKeepTheCoordinatesAndTheAveragesTogether)
{
    QMap<int, int> ranks;
    CvnDataFieldUtility::FillSortOrder(ranks);
    std::vector<int> types(41);
    for (int type = 0; type < 41; ++type)
        types[type] = type;
    std::sort(types.begin(), types.end(), [&ranks](int a, int b) { return ranks.value(a) < ranks.value(b); });
    QStringList names;
    for (int type : types)
        names.append(CvnDataFieldUtility::GetName(type));
    const QStringList head = {"Heading", "Current Speed", "Elevation", "Pri. Coordinates", "Sec. Coordinates", "Depth",
                              "Accuracy"};
    EXPECT_EQ(names.mid(0, 7), head);
    const QStringList travel = {"Avg Speed", "Moving Avg", "Avg. Time to Find", "Time Travelled", "Moving Time",
                                "Stopped Time", "Ascent Avg."};
    EXPECT_EQ(names.mid(22, 7), travel);
    EXPECT_EQ(names.last(), QStringLiteral("Battery"));
}

}  // namespace
