// Three 2048 x 1536 JPEG photos in a temporary folder, each loaded to fit 240 x 320: read scaled
// by the image reader (the picture browser's way) against read whole and scaled after. Besides
// the time, the counter "peak_bytes" is the largest picture memory held at once while one photo
// loads: the decoded result alone for the scaled read, the whole photo plus its scaled copy for
// the other. Prints the ratios of both.
#include "ImageView.h"

#include "cvnBenchRatios.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const QSize kPhoto(2048, 1536);
const QSize kDisplay(240, 320);

QTemporaryDir* g_folder = nullptr;
QStringList g_photos;
double g_peakScaled = 0;
double g_peakWhole = 0;

// Photos with detail in them, so that the decoder does its full work.
void WritePhotos()
{
    for (int i = 0; i < 3; ++i) {
        QImage photo(kPhoto, QImage::Format_RGB32);
        QPainter painter(&photo);
        for (int y = 0; y < kPhoto.height(); y += 16) {
            for (int x = 0; x < kPhoto.width(); x += 16)
                painter.fillRect(x, y, 16, 16, QColor((x * 7 + i * 50) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
        }
        painter.end();
        const QString path = g_folder->filePath(QStringLiteral("photo%1.jpg").arg(i));
        if (!photo.save(path, "JPEG", 85))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        g_photos.append(path);
    }
}

void BM_ScaledWhileRead(benchmark::State& state)
{
    qint64 peak = 0;
    for (auto _ : state) {
        for (const QString& path : g_photos) {
            QImage image = ReadPictureWithin(path, kDisplay);
            peak = std::max<qint64>(peak, image.sizeInBytes());
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    g_peakScaled = static_cast<double>(peak);
    state.counters["peak_bytes"] = g_peakScaled;
}

void BM_DecodedWholeThenScaled(benchmark::State& state)
{
    qint64 peak = 0;
    for (auto _ : state) {
        for (const QString& path : g_photos) {
            QImageReader reader(path);
            QImage whole = reader.read();
            QImage image = whole.scaled(kDisplay, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            peak = std::max<qint64>(peak, whole.sizeInBytes() + image.sizeInBytes());
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    g_peakWhole = static_cast<double>(peak);
    state.counters["peak_bytes"] = g_peakWhole;
}

BENCHMARK(BM_ScaledWhileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodedWholeThenScaled)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    auto folder = std::make_unique<QTemporaryDir>();
    g_folder = folder.get();
    WritePhotos();
    const int result = cvnRunBenchmarksWithRatios(
        argc, argv, {{"scaled while read / decoded whole then scaled (time)", "BM_ScaledWhileRead", "BM_DecodedWholeThenScaled"}});
    if (g_peakScaled > 0 && g_peakWhole > 0)
        std::printf("scaled while read / decoded whole then scaled (peak memory): %.4f\n", g_peakScaled / g_peakWhole);
    g_folder = nullptr;
    return result;
}
