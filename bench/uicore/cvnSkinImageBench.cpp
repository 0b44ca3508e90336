// Skin pictures for 1000 icons of 32 x 32 (16-bit, keyed): first conversions through
// CachedSkinImage (pixmap cache emptied first), cache hits, and the same pixels as RGB16
// images through QImage::convertToFormat and QPixmap::fromImage. Then the 512 KB pixmap cache
// of model kind 1 while the 1000 icons scroll past a list of 8 visible rows, one row a step.
// Prints the ratio of the first conversions to Qt's and the hit rate of the scroll.
#include "IMapRenderer.h"
#include "ResourceManager.h"

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kIcons = 1000;
constexpr int kSide = 32;
constexpr int kVisibleRows = 8;
constexpr int kModelKindOneCacheKb = 512;

class IconSkin : public ISkinCache {
public:
    IconSkin() : m_pixels(static_cast<size_t>(kIcons) * kSide * kSide), m_records(kIcons)
    {
        for (int icon = 0; icon < kIcons; ++icon) {
            uint16_t* pixels = &m_pixels[static_cast<size_t>(icon) * kSide * kSide];
            for (int i = 0; i < kSide * kSide; ++i)
                pixels[i] = (i % 7 == 0) ? 0xF800 : static_cast<uint16_t>(icon * 37 + i);
            SkinImageRecord& record = m_records[static_cast<size_t>(icon)];
            record.flags = SkinImageRecord::kKeyIsTransparent;
            record.bitsPerPixel = 16;
            record.width = kSide;
            record.height = kSide;
            record.colourKey = 0xF800;
            record.pixels = pixels;
        }
    }
    void Clear() override {}
    bool Fill(ISkinDocument&, IFontEngine*) override { return true; }
    bool Fill(const std::u16string&, IFontEngine*) override { return true; }
    const SkinImageRecord* FindImage(int, int identifier, int, int) const override
    {
        return identifier >= 0 && identifier < kIcons ? &m_records[static_cast<size_t>(identifier)] : nullptr;
    }
    const uint16_t* Pixels(int icon) const { return &m_pixels[static_cast<size_t>(icon) * kSide * kSide]; }

private:
    std::vector<uint16_t> m_pixels;
    std::vector<SkinImageRecord> m_records;
};

IconSkin& Skin()
{
    static IconSkin skin;
    return skin;
}

void BM_FirstConversions(benchmark::State& state)
{
    QPixmapCache::setCacheLimit(64 * 1024);
    for (auto _ : state) {
        state.PauseTiming();
        QPixmapCache::clear();
        state.ResumeTiming();
        for (int icon = 0; icon < kIcons; ++icon)
            benchmark::DoNotOptimize(CachedSkinImage(&Skin(), 1, icon, kSide, kSide));
    }
}

void BM_CacheHits(benchmark::State& state)
{
    QPixmapCache::setCacheLimit(64 * 1024);
    QPixmapCache::clear();
    for (int icon = 0; icon < kIcons; ++icon)
        CachedSkinImage(&Skin(), 1, icon, kSide, kSide);
    for (auto _ : state)
        for (int icon = 0; icon < kIcons; ++icon)
            benchmark::DoNotOptimize(CachedSkinImage(&Skin(), 1, icon, kSide, kSide));
}

void BM_QtConvertFromRgb16(benchmark::State& state)
{
    for (auto _ : state) {
        for (int icon = 0; icon < kIcons; ++icon) {
            const QImage image(reinterpret_cast<const uchar*>(Skin().Pixels(icon)), kSide, kSide, kSide * 2,
                               QImage::Format_RGB16);
            benchmark::DoNotOptimize(QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32)));
        }
    }
}

// Counts conversions through a skin that forwards to the icons.
class CountingSkin : public IconSkin {
public:
    const SkinImageRecord* FindImage(int group, int identifier, int width, int height) const override
    {
        ++misses;
        return IconSkin::FindImage(group, identifier, width, height);
    }
    mutable long misses = 0;
};

double g_hitRate = -1.0;

void BM_ScrollThroughTheModelKindOneCache(benchmark::State& state)
{
    QPixmapCache::setCacheLimit(kModelKindOneCacheKb);
    static CountingSkin skin;
    long requests = 0;
    skin.misses = 0;
    for (auto _ : state) {
        QPixmapCache::clear();
        // Down the list and back up again, one row per step.
        for (int pass = 0; pass < 2; ++pass) {
            for (int step = 0; step + kVisibleRows <= kIcons; ++step) {
                const int top = pass == 0 ? step : kIcons - kVisibleRows - step;
                for (int row = 0; row < kVisibleRows; ++row) {
                    benchmark::DoNotOptimize(CachedSkinImage(&skin, 1, top + row, kSide, kSide));
                    ++requests;
                }
            }
        }
    }
    g_hitRate = requests > 0 ? 1.0 - static_cast<double>(skin.misses) / static_cast<double>(requests) : -1.0;
    state.counters["hit_rate"] = g_hitRate;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!cvnBenchIsFigureRun(run))
                continue;
            const std::string name = run.run_name.str();
            if (name.starts_with("BM_FirstConversions"))
                m_firstNs = run.GetAdjustedRealTime();
            if (name.starts_with("BM_CacheHits"))
                m_hitsNs = run.GetAdjustedRealTime();
            if (name.starts_with("BM_QtConvertFromRgb16"))
                m_qtNs = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_firstNs > 0 && m_qtNs > 0)
            std::printf("first conversions / QImage::convertToFormat from RGB16: %.2f\n", m_firstNs / m_qtNs);
        if (m_hitsNs > 0 && m_qtNs > 0)
            std::printf("cache hits / QImage::convertToFormat from RGB16: %.3f\n", m_hitsNs / m_qtNs);
        if (g_hitRate >= 0)
            std::printf("512 KB cache, 1000 icons scrolled down and up past 8 rows: hit rate %.3f\n", g_hitRate);
    }

private:
    double m_firstNs = 0;
    double m_hitsNs = 0;
    double m_qtNs = 0;
};

}  // namespace

BENCHMARK(BM_FirstConversions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CacheHits)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QtConvertFromRgb16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScrollThroughTheModelKindOneCache)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
