// Project and Unproject of the tilted ground on 10^6 points of a 240 x 320 view, against
// QTransform::map with the same homography (doubles, the point converted in and out).
#include "cvnBenchRatios.h"

#include "GroundProjection.h"

#include <QPoint>
#include <QPolygonF>
#include <QTransform>

#include <random>
#include <vector>

namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
constexpr int kPoints = 1000000;

const PerspectiveProjection& Projection()
{
    static const PerspectiveProjection projection = [] {
        PerspectiveProjection p;
        const int32_t d = static_cast<int32_t>(static_cast<float>(kHeight) * 2.4144082f);
        p.Setup(0, 0, kWidth, kHeight, 0.72f, d, d, 0);
        return p;
    }();
    return projection;
}

// Screen points below the horizon and the flat points they show.
struct Points {
    std::vector<int32_t> screen, flat;
};

const Points& Sample()
{
    static const Points points = [] {
        Points s;
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> x(0, kWidth - 1), y(0, kHeight - 1);
        for (int i = 0; i < kPoints; ++i) {
            const int32_t sx = x(random), sy = y(random);
            int32_t fx = 0, fy = 0;
            Projection().Unproject(sx, sy, &fx, &fy);
            s.screen.insert(s.screen.end(), {sx, sy});
            s.flat.insert(s.flat.end(), {fx, fy});
        }
        return s;
    }();
    return points;
}

QTransform Homography(bool inverse)
{
    QPolygonF flat, screen;
    for (const auto& c : {QPoint(0, 0), QPoint(kWidth, 0), QPoint(kWidth, kHeight), QPoint(0, kHeight)}) {
        int32_t fx = 0, fy = 0;
        Projection().Unproject(c.x(), c.y(), &fx, &fy);
        flat << QPointF(fx, fy);
        screen << QPointF(c);
    }
    QTransform t;
    if (inverse)
        QTransform::quadToQuad(screen, flat, t);
    else
        QTransform::quadToQuad(flat, screen, t);
    return t;
}

void Ours(benchmark::State& state, bool unproject)
{
    const PerspectiveProjection& p = Projection();
    const std::vector<int32_t>& in = unproject ? Sample().screen : Sample().flat;
    std::vector<int32_t> out(in.size());
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); i += 2) {
            if (unproject)
                p.Unproject(in[i], in[i + 1], &out[i], &out[i + 1]);
            else
                p.Project(in[i], in[i + 1], &out[i], &out[i + 1]);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void Qt(benchmark::State& state, bool unproject)
{
    const QTransform t = Homography(unproject);
    const std::vector<int32_t>& in = unproject ? Sample().screen : Sample().flat;
    std::vector<int32_t> out(in.size());
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); i += 2) {
            const QPoint q = t.map(QPoint(in[i], in[i + 1]));
            out[i] = q.x();
            out[i + 1] = q.y();
        }
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK_CAPTURE(Ours, Project, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Qt, Project, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, Unproject, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Qt, Unproject, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"Project 10^6 points, ours : QTransform::map", "Ours/Project", "Qt/Project"},
                                       {"Unproject 10^6 points, ours : QTransform::map", "Ours/Unproject",
                                        "Qt/Unproject"}});
}
