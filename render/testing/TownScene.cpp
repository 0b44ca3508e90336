#include "TownScene.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace town {

namespace {

constexpr int32_t kMaxPoints = 100000;      // per feature
constexpr int32_t kMaxFeatures = 100000;    // per stage
constexpr int32_t kMaxCoordinate = 1 << 20;
const int32_t kStyleCounts[kStages] = {kAreaStyles, kRoadStyles, kLineStyles, kIconStyles, 1, 1};

// A small generator of our own, so that the file does not depend on a library's distributions.
class Random {
public:
    explicit Random(uint32_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next() {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(m_state >> 33);
    }
    int32_t Between(int32_t lo, int32_t hi) { return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

private:
    uint64_t m_state;
};

void Put(std::FILE* f, Stage stage, int32_t style, const std::vector<Point>& points) {
    std::fprintf(f, "%d %d %zu", static_cast<int>(stage), static_cast<int>(style), points.size());
    for (const Point& p : points) std::fprintf(f, " %d %d", static_cast<int>(p.x), static_cast<int>(p.y));
    std::fputc('\n', f);
}

// A star-shaped ring round (cx, cy).
std::vector<Point> Ring(Random& r, int32_t cx, int32_t cy, int32_t radius) {
    std::vector<Point> out;
    const int32_t n = r.Between(5, 12);
    for (int32_t i = 0; i < n; ++i) {
        const double a = (i + r.Between(0, 60) / 100.0) * 2 * M_PI / n;
        const double d = radius * r.Between(60, 100) / 100.0;
        out.push_back({cx + static_cast<int32_t>(std::lround(d * std::cos(a))), cy + static_cast<int32_t>(std::lround(d * std::sin(a)))});
    }
    return out;
}

// A walk of n points with steps of lo to hi pixels, turning a little each step and bouncing off
// a band round the view.
std::vector<Point> Walk(Random& r, int32_t n, int32_t lo, int32_t hi, int32_t margin, int32_t maxTurn) {
    std::vector<Point> out;
    double x = r.Between(-margin, kWidth + margin), y = r.Between(-margin, kHeight + margin);
    double heading = r.Between(0, 359) * M_PI / 180;
    for (int32_t i = 0; i < n; ++i) {
        out.push_back({static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))});
        const double step = r.Between(lo, hi);
        heading += r.Between(-maxTurn, maxTurn) * M_PI / 180;
        x += step * std::cos(heading);
        y += step * std::sin(heading);
        if (x < -margin || x > kWidth + margin) {
            heading = M_PI - heading;
            x = std::clamp<double>(x, -margin, kWidth + margin);
        }
        if (y < -margin || y > kHeight + margin) {
            heading = -heading;
            y = std::clamp<double>(y, -margin, kHeight + margin);
        }
    }
    return out;
}

bool ReadInt(std::FILE* f, int64_t lo, int64_t hi, int32_t* out) {
    long long v = 0;
    if (std::fscanf(f, "%lld", &v) != 1 || v < lo || v > hi) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

void WriteScene(std::FILE* f, uint32_t seed) {
    Random r(seed);
    std::fprintf(f, "town-scene 1 %u\n", static_cast<unsigned>(seed));

    // The sea below a coast across the view; its far corners lie well outside.
    std::vector<Point> sea = {{-30000, 30000}, {-30000, 250}};
    for (int32_t x = -20; x <= kWidth + 20; x += 12) sea.push_back({x, 250 + r.Between(-25, 25)});
    sea.push_back({30000, 230});
    sea.push_back({30000, 30000});
    Put(f, kAreas, kSea, sea);
    for (int32_t i = 0; i < 40; ++i)
        Put(f, kAreas, i % 2 ? kLayeredArea : kPatternArea,
            Ring(r, r.Between(-30, kWidth + 30), r.Between(-30, kHeight + 30), r.Between(15, 60)));

    for (int32_t i = 0; i < 300; ++i) Put(f, kRoads, i % kRoadStyles, Walk(r, r.Between(2, 7), 20, 60, 60, 50));
    for (int32_t i = 0; i < 150; ++i) Put(f, kLines, i % kLineStyles, Walk(r, r.Between(2, 6), 15, 50, 40, 70));
    for (int32_t i = 0; i < 120; ++i)
        Put(f, kIcons, i % kIconStyles, {{r.Between(-10, kWidth + 10), r.Between(-10, kHeight + 10)}});
    Put(f, kTrack, 0, Walk(r, 1000, 1, 4, 20, 25));
    Put(f, kRoute, 0, Walk(r, 60, 12, 30, 10, 30));
}

bool ReadScene(std::FILE* f, Scene* scene) {
    char magic[16] = {};
    int version = 0;
    unsigned seed = 0;
    if (std::fscanf(f, "%15s %d %u", magic, &version, &seed) != 3 || std::string_view(magic) != "town-scene" ||
        version != 1)
        return false;
    for (auto& stage : scene->stages) stage.clear();
    for (;;) {
        int32_t stage = 0;
        if (!ReadInt(f, 0, kStages - 1, &stage)) return std::feof(f) != 0;
        Feature feature;
        int32_t count = 0;
        if (!ReadInt(f, 0, kStyleCounts[stage] - 1, &feature.style) || !ReadInt(f, 1, kMaxPoints, &count)) return false;
        if (scene->stages[stage].size() >= static_cast<size_t>(kMaxFeatures)) return false;
        feature.points.resize(static_cast<size_t>(count));
        for (Point& p : feature.points)
            if (!ReadInt(f, -kMaxCoordinate, kMaxCoordinate, &p.x) || !ReadInt(f, -kMaxCoordinate, kMaxCoordinate, &p.y))
                return false;
        scene->stages[stage].push_back(std::move(feature));
    }
}

}  // namespace town
