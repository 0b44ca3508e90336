// The custom POI picture index over 2000 PNG files of 24 x 24 pixels in a temporary device root:
// the start-up scan that numbers them, and loading each into a device bitmap (decode, 32-bit
// conversion, the log lines), against a plain QImage load loop over the same files. Prints the
// ratios of both to the plain loop. Not run by the tests.
#include "CPoiPictureIndex.h"

#include "cvnBenchRatios.h"
#include "cvnHost.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPictures = 2000;
constexpr int kSide = 24;
const QString kFolder = QStringLiteral("\\HDD\\USR\\POI\\");

QStringList g_devicePaths;
QStringList g_hostPaths;

bool WritePictures(const QString& root)
{
    const QString host = root + QStringLiteral("/HDD/USR/POI");
    if (!QDir().mkpath(host))
        return false;
    for (int i = 0; i < kPictures; ++i) {
        QImage image(kSide, kSide, QImage::Format_ARGB32);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int alpha = (x + y) % 2 != 0 ? 255 : 128;
                image.setPixelColor(x, y, QColor((x * 11 + i) % 256, (y * 7) % 256, (i * 3) % 256, alpha));
            }
        }
        const QString name = QStringLiteral("poi%1.png").arg(i, 4, 10, QLatin1Char('0'));
        if (!image.save(host + QLatin1Char('/') + name, "PNG"))
            return false;
        g_devicePaths.append(kFolder + name);
        g_hostPaths.append(host + QLatin1Char('/') + name);
    }
    return true;
}

void BM_BuildIndex(benchmark::State& state)
{
    for (auto _ : state) {
        UserDataObjects::CPoiPictureIndex index;
        benchmark::DoNotOptimize(index.Build({kFolder}, QString()));
    }
}

void BM_LoadPictures(benchmark::State& state)
{
    UserDataObjects::CPoiPictureIndex index;
    for (auto _ : state) {
        for (const QString& path : g_devicePaths) {
            std::unique_ptr<UserDataObjects::DeviceBitmap> bitmap = index.LoadPicture(path);
            benchmark::DoNotOptimize(bitmap.get());
        }
    }
}

void BM_QImageLoadLoop(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QString& path : g_hostPaths) {
            QImage image(path, "PNG");
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}

BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImageLoadLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir root;
    if (!root.isValid() || !WritePictures(root.path())) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    cvnHost::SetDeviceRoot(root.path().toStdString());
    const int result = cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"scan of 2000 / QImage load loop", "BM_BuildIndex", "BM_QImageLoadLoop"},
         {"device bitmaps of 2000 / QImage load loop", "BM_LoadPictures", "BM_QImageLoadLoop"}});
    cvnHost::SetDeviceRoot("");
    return result;
}
