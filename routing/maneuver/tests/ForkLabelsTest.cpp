#include "GeneratorSupport.h"
#include "bvCDbStringComparator.h"
#include "cvnConnectionPaths.h"
#include "cvnForkLabels.h"
#include "cvnRoadQueries.h"

#include <gtest/gtest.h>

#include <cctype>
#include <new>
#include <string>

namespace {

using cvnManeuverTesting::ManeuverFixture;
using cvnManeuverTesting::Matched;
using F = ManeuverFixture;

constexpr int32_t X = 10000;
constexpr int32_t Y = 10000;
GeoMapPoint P(int32_t x, int32_t y) { return {X + x, Y + y}; }

std::string Narrow(const std::u16string& s) { return cvnManeuverTesting::Narrow(s.c_str()); }

TEST(ConnectionPaths, AccessorsReadTheList)
{
    cvnRCConnectionList* list = nullptr;
    ASSERT_EQ(cvnRC_CreateConnectionList(&list), 0);
    CSignEntry entry;
    CRoadSegment a = CRoadSegment::Empty();
    a.featureId.recordNumber = 7;
    entry.path.Add(a);
    entry.path.Add(a);
    entry.value = 12;
    CGrowArray<CSignText> group;
    CSignText label;
    label.text = "Portland";
    label.values[0] = 4;
    label.values[1] = 0x10005;
    label.number = 3;
    group.Add(label);
    group.Add(CSignText{});   // no text
    entry.groups.Add(group);
    list->Add(entry);
    ASSERT_EQ(cvnRC_GetConnectionCount(&list), 1u);
    const cvnRCConnectionPath* path = nullptr;
    cvnRC_GetConnectionPath(&list, &path, 0);
    uint32_t n = 0;
    const CRoadSegment* segments = cvnRC_GetPathSegments(path, n);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(segments[1].featureId.recordNumber, 7u);
    EXPECT_EQ(cvnRC_GetPathReference(path), 12u);
    ASSERT_EQ(cvnRC_GetLabelGroupCount(path), 1u);
    cvnRCLabelGroupRef ref;
    cvnRC_GetLabelGroup(path, ref, 0);
    ASSERT_EQ(ref.count, 2u);
    cvnRCLabelCopy copy;
    cvnRC_GetLabel(ref, 0, copy);
    EXPECT_EQ(copy.text, "Portland");
    EXPECT_EQ(copy.values[0], 4);
    EXPECT_EQ(copy.number, 3);
    cvnRC_GetLabel(ref, 1, copy);
    EXPECT_EQ(copy.text, "");

    F fx;   // the fixture installs the text codec
    std::vector<cvnMGLabel> labels;
    cvnMG_CopyLabelGroup(labels, ref, bvCDbStringComparator());
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(Narrow(labels[0].text), "Portland");
    EXPECT_EQ(labels[0].value, 4u);
    EXPECT_EQ(labels[0].firstValue, 3);
    EXPECT_EQ(labels[0].secondValue, 5);
    EXPECT_EQ(Narrow(labels[1].text), "");

    cvnRC_DeleteConnectionList(&list);
    EXPECT_EQ(list, nullptr);
    cvnRC_DeleteConnectionList(&list);   // a null holder is accepted
}

// A freeway east to a fork at x = 1350: I-5 N turns north, the other branch south.
struct ForkScene {
    ForkScene() = default;
    ForkScene(const ForkScene&) = delete;
    ForkScene& operator=(const ForkScene&) = delete;
    ~ForkScene() { cvnMG_Destroy(&holder); }
    void Build(bool southIsFreeway, bool southStoredFirst = false)
    {
        freeway = fx.Add({P(0, 0), P(900, 0), P(1350, 0)}, "I-5", F::kContrAcc);
        const auto addSouth = [&] {
            south = fx.Add({P(1350, 0), P(1350, -600)}, "I-8", southIsFreeway ? F::kContrAcc : 0);
        };
        if (southStoredFirst)
            addSouth();
        north = fx.Add({P(1350, 0), P(1350, 600)}, "I-5 N", F::kContrAcc);
        if (!southStoredFirst)
            addSouth();
        auto& tiles = fx.net.Geometry().signTiles;
        auto& tile = tiles[{X + 1350, Y}];
        // Keys: the way into the fork (east, 0), then the way the branch is entered from.
        tile.records.push_back({{0, 3}, {{"North", 0, 1}, {"Portland", 0, 2}, {"", 0, 3}}});
        tile.records.push_back({{0, 1}, {{"San Diego", 0, 1}}});
        cvnMG_Create(&holder, &fx, nullptr);
        secondLength = cvnGetSegmentLength(fx.Segment(freeway, 1), fx.Client());
    }
    const cvnMGUpcomingList* At(uint32_t road, uint32_t e, int32_t toEnd, uint32_t& distance)
    {
        const cvnMMResult_t r = Matched(fx.Segment(road, e), P(100, 0), toEnd, 0);
        EXPECT_EQ(cvnMG_ProcessMatch(&holder, &r), 0);
        return cvnMG_GetUpcomingSegments(&holder, distance);
    }
    F fx;
    cvnMGHolder holder;
    uint32_t freeway = 0, north = 0, south = 0;
    int32_t secondLength = 0;
};

class ForkLabels : public ::testing::Test, protected ForkScene {};

TEST_F(ForkLabels, AForkWithin2000MetresListsItsPaths)
{
    Build(true);
    uint32_t distance = 0;
    const cvnMGUpcomingList* list = At(freeway, 0, 1500 - secondLength, distance);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(distance, 1500u);
    ASSERT_EQ(list->paths.size(), 2u);
    // In turn order: the branch to the right first.
    const cvnMGUpcomingPath& toNorth = list->paths[1];
    ASSERT_EQ(toNorth.segments.size(), 2u);
    EXPECT_TRUE(cvnIsSameSegment(toNorth.segments[1], fx.Segment(north, 0)));
    ASSERT_EQ(toNorth.labelGroups.size(), 1u);
    ASSERT_EQ(toNorth.labelGroups[0].size(), 3u);
    EXPECT_EQ(Narrow(toNorth.labelGroups[0][1].text), "Portland");
    EXPECT_EQ(Narrow(toNorth.labelGroups[0][2].text), "");
    ASSERT_EQ(toNorth.exitNames.size(), 1u);
    EXPECT_EQ(Narrow(toNorth.exitNames[0].parts[1]), "I-5 N");
    EXPECT_EQ(Narrow(list->paths[0].labelGroups.at(0).at(0).text), "San Diego");
    EXPECT_EQ(list->value, -1);
}

// Decodes like Latin-1, lower-cased: tells a layer's own code page from the default one.
class LowerCaseCodec final : public IDbCollation {
public:
    uint16_t CodePage() const override { return 1252; }
    int Compare(const char*, const char*, int) const override { return 0; }
    int CompareN(const char*, const char*, size_t, int) const override { return 0; }
    void FoldText(const char*, size_t, char*, size_t, size_t*, int, int) const override {}
    char FoldChar(char c, int, int) const override { return c; }
    void DecodeText(const char* text, size_t n, char16_t* out, size_t outSize) const override
    {
        size_t i = 0;
        for (; i < n && i + 1 < outSize && text[i] != '\0'; ++i)
            out[i] = static_cast<char16_t>(std::tolower(static_cast<unsigned char>(text[i])));
        if (outSize != 0)
            out[i] = u'\0';
    }
    size_t DecodeString(const char*, char16_t*, size_t, uint32_t) const override { return 0; }
    int EncodeString(const char16_t*, char*, size_t) const override { return 0; }
    int EncodeText(const char16_t*, size_t, char*, size_t) const override { return 0; }
    int ConvertBySecondTable(const char*, char*, size_t) const override { return 0; }
};

// The paths come in turn order around the fork, whatever order the map stores the branches
// in, and their texts are decoded in the layer's code page.
TEST(ForkPaths, InTurnOrderWithTheLayersCodePage)
{
    for (const bool southStoredFirst : {false, true}) {
        SCOPED_TRACE(southStoredFirst);
        LowerCaseCodec layerCodec;
        ForkScene scene;
        scene.fx.net.layerCodePage = &layerCodec;
        scene.Build(true, southStoredFirst);
        uint32_t distance = 0;
        const cvnMGUpcomingList* list = scene.At(scene.freeway, 0, 1500 - scene.secondLength, distance);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->paths.size(), 2u);
        EXPECT_TRUE(cvnIsSameSegment(list->paths[0].segments.at(1), scene.fx.Segment(scene.south, 0)));
        EXPECT_EQ(Narrow(list->paths[0].labelGroups.at(0).at(0).text), "san diego");
        EXPECT_TRUE(cvnIsSameSegment(list->paths[1].segments.at(1), scene.fx.Segment(scene.north, 0)));
        EXPECT_EQ(Narrow(list->paths[1].labelGroups.at(0).at(1).text), "portland");
        ASSERT_EQ(list->paths[1].exitNames.size(), 1u);
        EXPECT_EQ(Narrow(list->paths[1].exitNames[0].parts[1]), "i-5 n");
    }
}

TEST_F(ForkLabels, AFarForkIsKeptUntilItIsNear)
{
    Build(true);
    uint32_t distance = 0;
    EXPECT_EQ(At(freeway, 0, 2500 - secondLength, distance), nullptr);
    EXPECT_EQ(distance, 0xFFFFFFFFu);
    const uint32_t loads = fx.net.Geometry().signTileLoads;
    const cvnMGUpcomingList* list = At(freeway, 1, 1000, distance);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(distance, 1000u);
    EXPECT_EQ(fx.net.Geometry().signTileLoads, loads);   // no new search
    // Leaving the path searches again: past the fork there is none.
    EXPECT_EQ(At(north, 0, 300, distance), nullptr);
    EXPECT_EQ(distance, 0xFFFFFFFFu);
}

TEST_F(ForkLabels, AForkIntoAnOrdinaryRoadGivesNone)
{
    Build(false);
    uint32_t distance = 0;
    EXPECT_EQ(At(freeway, 0, 500, distance), nullptr);
    EXPECT_EQ(distance, 0xFFFFFFFFu);
}

// Searches ahead that would never end: a ring of freeway without a fork, and exit names
// searched round a ring of unnamed ramps.
TEST(ForkSearches, RingsEndWithoutAResult)
{
    F fx;
    const uint32_t ring = fx.Add({P(0, 0), P(500, 0), P(500, 500), P(0, 500), P(0, 0)}, "", F::kContrAcc);
    const uint32_t ramps = fx.Add({P(0, 1000), P(500, 1000), P(500, 1500), P(0, 1500), P(0, 1000)}, "", 0, F::kRamp);
    cvnMGHolder holder;
    cvnMG_Create(&holder, &fx, nullptr);
    const cvnMMResult_t r = Matched(fx.Segment(ring, 0), P(100, 0), 300, 100);
    ASSERT_EQ(cvnMG_ProcessMatch(&holder, &r), 0);
    uint32_t distance = 0;
    EXPECT_EQ(cvnMG_GetUpcomingSegments(&holder, distance), nullptr);
    EXPECT_EQ(distance, 0xFFFFFFFFu);
    cvnMGUpcomingPath path;
    EXPECT_EQ(cvnMG_FindExitNames(path, fx.Segment(ramps, 0), fx.Client()), -1);
    EXPECT_TRUE(path.exitNames.empty());
    cvnMG_Destroy(&holder);
}

}  // namespace
