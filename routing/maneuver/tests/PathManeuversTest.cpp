// The maneuvers of driven paths over a grid of named streets: a maneuver wherever the path
// goes from one street onto another (straight on where a street changes its name), none along
// a street however many features it is drawn in, none at a bend with nowhere else to go; each
// named by the generator after the street gone on along.
#include "GeneratorSupport.h"
#include "cvnPathManeuvers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using cvnManeuverTesting::ManeuverFixture;

constexpr int32_t kOrigin = 10000;
constexpr int32_t kSpacing = 200;   // map units, about 220 m
constexpr int kLines = 6;
// Street 2 is "Harbour Road" from this column on: a name change straight on.
constexpr int kRenamedFrom = 3;

GeoMapPoint At(int column, int row) { return {kOrigin + column * kSpacing, kOrigin + row * kSpacing}; }

double Heading(const CRoadSegment& s)
{
    const double dx = CRoadSegment::Coordinate(s.endBx) - CRoadSegment::Coordinate(s.endAx);
    const double dy = CRoadSegment::Coordinate(s.endBy) - CRoadSegment::Coordinate(s.endAy);
    return std::atan2(dx, dy) * 180.0 / M_PI;
}

double Turn(const CRoadSegment& from, const CRoadSegment& to)
{
    return std::fmod(Heading(to) - Heading(from) + 540.0, 360.0) - 180.0;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class PathManeuvers : public ::testing::Test {
protected:
    struct Edge {
        CRoadSegment segment;
        std::string name;
        uint64_t to;
    };
    static uint64_t Key(GeoMapPoint p) { return uint64_t(uint32_t(p.x)) << 32 | uint32_t(p.y); }

    // A street of the points, drawn as features of one to three legs each.
    void AddStreet(const std::vector<GeoMapPoint>& points, const std::string& name, std::mt19937& random)
    {
        size_t i = 0;
        while (i + 1 < points.size()) {
            const size_t legs = std::min<size_t>(1 + random() % 3, points.size() - 1 - i);
            std::vector<GeoMapPoint> part(points.begin() + std::ptrdiff_t(i), points.begin() + std::ptrdiff_t(i + legs + 1));
            const uint32_t road = fx.Add(part, name);
            for (size_t e = 0; e < legs; ++e) {
                const CRoadSegment s = fx.Segment(road, uint32_t(e));
                edges[Key(part[e])].push_back({s, name, Key(part[e + 1])});
                edges[Key(part[e + 1])].push_back({s.Reversed(), name, Key(part[e])});
            }
            i += legs;
        }
    }
    void SetUp() override
    {
        std::mt19937 random(224);
        for (int row = 0; row < kLines; ++row) {
            std::vector<GeoMapPoint> street;
            for (int column = 0; column < kLines; ++column)
                street.push_back(At(column, row));
            if (row == 2) {
                AddStreet({street.begin(), street.begin() + kRenamedFrom + 1}, "Street 2", random);
                AddStreet({street.begin() + kRenamedFrom, street.end()}, "Harbour Road", random);
            } else {
                AddStreet(street, "Street " + std::to_string(row), random);
            }
        }
        for (int column = 0; column < kLines; ++column) {
            std::vector<GeoMapPoint> avenue;
            for (int row = 0; row < kLines; ++row)
                avenue.push_back(At(column, row));
            AddStreet(avenue, "Avenue " + std::to_string(column), random);
        }
        // A lane off the grid's corner that bends twice where nothing else meets it.
        const GeoMapPoint corner = At(kLines - 1, kLines - 1);
        AddStreet({corner, {corner.x + kSpacing, corner.y}, {corner.x + kSpacing, corner.y + kSpacing},
                   {corner.x + 2 * kSpacing, corner.y + kSpacing}},
                  "Hill Lane", random);
        generator = std::make_unique<cvnManeuverGenerator>(&fx, nullptr);
        ASSERT_TRUE(generator->IsValid());
    }

    ManeuverFixture fx;
    std::map<uint64_t, std::vector<Edge>> edges;
    std::unique_ptr<cvnManeuverGenerator> generator;
};

TEST_F(PathManeuvers, NamedStreetsTurnWhereTheStreetChangesAndNowhereAlongOne)
{
    std::mt19937 random(90);
    int changes = 0;
    int renamedStraightOn = 0;
    int bends = 0;
    for (int route = 0; route < 300; ++route) {
        SCOPED_TRACE(route);
        // A drive without turning back: from a random junction, 2 to 14 legs.
        std::vector<Edge> drive;
        auto at = edges.begin();
        std::advance(at, std::ptrdiff_t(random() % edges.size()));
        uint64_t here = at->first;
        const size_t legs = 2 + random() % 13;
        while (drive.size() < legs) {
            std::vector<Edge> ways;
            for (const Edge& e : edges[here]) {
                if (drive.empty() || e.to != Key({CRoadSegment::Coordinate(drive.back().segment.endAx),
                                                  CRoadSegment::Coordinate(drive.back().segment.endAy)}))
                    ways.push_back(e);
            }
            if (ways.empty())
                break;
            drive.push_back(ways[random() % ways.size()]);
            here = drive.back().to;
        }
        std::vector<CRoadSegment> path;
        std::vector<double> turns{0.0};
        for (size_t i = 0; i < drive.size(); ++i) {
            path.push_back(drive[i].segment);
            if (i > 0)
                turns.push_back(Turn(drive[i - 1].segment, drive[i].segment));
        }
        std::vector<cvnPathManeuver> made;
        ASSERT_EQ(cvnMG_MakePathManeuvers(*generator, path, turns, made), 0);
        size_t k = 0;
        for (size_t i = 1; i < drive.size(); ++i) {
            const bool change = drive[i].name != drive[i - 1].name;
            const bool made_here = k < made.size() && made[k].segment == i;
            EXPECT_EQ(made_here, change) << "at leg " << i << " from " << drive[i - 1].name << " onto " << drive[i].name;
            if (!made_here)
                continue;
            const cvnPathManeuver& m = made[k++];
            EXPECT_EQ(m.road, Wide(drive[i].name));
            EXPECT_EQ(m.kind, cvnPathManeuver::kTurn);
            EXPECT_DOUBLE_EQ(m.headingChange, turns[i]);
            ++changes;
            renamedStraightOn += std::fabs(turns[i]) < 1.0 ? 1 : 0;
        }
        EXPECT_EQ(k, made.size()) << "a maneuver off the path's junctions";
        for (size_t i = 1; i < drive.size(); ++i)
            bends += drive[i].name == "Hill Lane" && drive[i - 1].name == "Hill Lane" && std::fabs(turns[i]) > 45.0;
    }
    // The drives met every kind of junction.
    EXPECT_GT(changes, 200);
    EXPECT_GT(renamedStraightOn, 0);
    EXPECT_GT(bends, 0);
}

// A same-named street that turns at a junction where other roads meet is a maneuver; the two
// lists must be of one length.
TEST(PathManeuverJunctions, AStreetTurningAtAJunctionIsAManeuverAndMismatchedListsFail)
{
    // A street that goes on eastward where a third road meets its bend.
    ManeuverFixture other;
    const uint32_t up = other.Add({At(0, 0), At(0, 1)}, "Avenue 0");
    const uint32_t east = other.Add({At(0, 1), At(1, 1)}, "Avenue 0");
    other.Add({At(0, 1), At(0, 2)}, "Street 9");
    cvnManeuverGenerator g(&other, nullptr);
    ASSERT_TRUE(g.IsValid());
    const std::vector<CRoadSegment> path{other.Segment(up, 0), other.Segment(east, 0)};
    std::vector<cvnPathManeuver> made;
    ASSERT_EQ(cvnMG_MakePathManeuvers(g, path, {0.0, 90.0}, made), 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].segment, 1u);
    EXPECT_EQ(made[0].road, u"Avenue 0");
    EXPECT_EQ(cvnMG_MakePathManeuvers(g, path, {0.0}, made), -1);
    EXPECT_TRUE(made.empty());
}

}  // namespace
