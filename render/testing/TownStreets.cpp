#include "TownStreets.h"

#include "TownMapSet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace town {

namespace {

using cvnMapTesting::MapPoint;

struct Crossing {
    size_t edge;
    double along;   // 0 to 1 on the edge
    MapPoint at;
};

struct PointOrder {
    bool operator()(const MapPoint& a, const MapPoint& b) const { return std::pair(a.x, a.y) < std::pair(b.x, b.y); }
};
bool operator==(const MapPoint& a, const MapPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// Where edges p1-p2 and q1-q2 cross inside both, as fractions along each; parallel edges
// never cross.
bool Cross(MapPoint p1, MapPoint p2, MapPoint q1, MapPoint q2, double& t, double& u)
{
    const double rx = double(p2.x) - p1.x, ry = double(p2.y) - p1.y;
    const double sx = double(q2.x) - q1.x, sy = double(q2.y) - q1.y;
    const double d = rx * sy - ry * sx;
    if (d == 0.0)
        return false;
    const double qx = double(q1.x) - p1.x, qy = double(q1.y) - p1.y;
    t = (qx * sy - qy * sx) / d;
    u = (qx * ry - qy * rx) / d;
    return t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0;
}

// One road in ten of the lesser class runs one way, the way it is drawn.
bool IsOneWay(size_t road, int32_t style)
{
    return style != kCasedRoad && road % 10 == 4;
}

}  // namespace

Streets BuildStreets(const Scene& scene)
{
    const std::vector<Feature>& roads = scene.stages[kRoads];
    std::vector<std::vector<MapPoint>> drawn(roads.size());
    for (size_t r = 0; r < roads.size(); ++r)
        for (const Point& p : roads[r].points)
            drawn[r].push_back(ToMap(p));

    // Every crossing of two roads, rounded to the map's units, goes into both.
    std::vector<std::vector<Crossing>> crossings(roads.size());
    for (size_t a = 0; a < drawn.size(); ++a) {
        for (size_t b = a + 1; b < drawn.size(); ++b) {
            for (size_t i = 0; i + 1 < drawn[a].size(); ++i) {
                for (size_t j = 0; j + 1 < drawn[b].size(); ++j) {
                    double t = 0, u = 0;
                    const MapPoint p1 = drawn[a][i], p2 = drawn[a][i + 1];
                    if (!Cross(p1, p2, drawn[b][j], drawn[b][j + 1], t, u))
                        continue;
                    const MapPoint at{static_cast<int32_t>(std::lround(p1.x + t * (double(p2.x) - p1.x))),
                                      static_cast<int32_t>(std::lround(p1.y + t * (double(p2.y) - p1.y)))};
                    crossings[a].push_back({i, t, at});
                    crossings[b].push_back({j, u, at});
                }
            }
        }
    }

    Streets streets;
    streets.shapes.resize(roads.size());
    std::map<MapPoint, std::set<size_t>, PointOrder> roadsAt;
    for (size_t r = 0; r < roads.size(); ++r) {
        std::vector<Crossing>& on = crossings[r];
        std::sort(on.begin(), on.end(), [](const Crossing& x, const Crossing& y) {
            return std::pair(x.edge, x.along) < std::pair(y.edge, y.along);
        });
        std::vector<MapPoint>& shape = streets.shapes[r];
        size_t next = 0;
        const auto add = [&shape](MapPoint p) {
            if (shape.empty() || !(shape.back() == p))
                shape.push_back(p);
        };
        for (size_t i = 0; i < drawn[r].size(); ++i) {
            add(drawn[r][i]);
            for (; next < on.size() && on[next].edge == i; ++next)
                add(on[next].at);
        }
        for (const MapPoint& p : shape)
            roadsAt[p].insert(r);
    }

    for (size_t r = 0; r < roads.size(); ++r) {
        const std::vector<MapPoint>& shape = streets.shapes[r];
        if (shape.size() < 2 || shape.size() > 0xFFFF)
            continue;
        StreetPiece piece;
        piece.road = static_cast<uint32_t>(r);
        piece.oneWay = IsOneWay(r, roads[r].style) ? 0 : 2;
        piece.speedCategory = roads[r].style == kCasedRoad ? kMainRoadSpeed : kStreetSpeed;
        for (size_t i = 1; i < shape.size(); ++i) {
            if (i + 1 < shape.size() && roadsAt[shape[i]].size() < 2)
                continue;
            piece.secondNode = static_cast<uint16_t>(i);
            streets.pieces.push_back(piece);
            piece.firstNode = piece.secondNode;
        }
    }
    return streets;
}

}  // namespace town
