// The screen's picture that the shell hands to the light shell: a capture of the 240 x 320
// screen (the connected screen shown), its MIF encoding and its decode by the codec, against
// the same capture written and read back by Qt's PNG writer and reader. Prints the ratio.
// Not run by the tests.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include "cvnCMifEncoder.h"
#include "cvnCShell.h"
#include "cvnCShellApplication.h"
#include "cvnMifFile.h"
#include "cvnShellConnectedScreen.h"
#include "cvnShellPopupHandler.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// The whole screen (the test platform's is larger than the device's), cut to the device's.
QImage CaptureScreen()
{
    return CaptureWindow(0, 0, 0, -1, -1).toImage().copy(0, 0, 240, 320).convertToFormat(QImage::Format_RGB16);
}

void BM_CaptureMifEncodeDecode(benchmark::State& state)
{
    std::vector<uint8_t> file;
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        const QImage image = CaptureScreen();
        cvnCMifEncoder encoder;
        if (!encoder.Encode(kMifCodeRgb16, size_t(image.width()), size_t(image.height()), image.constBits(),
                            size_t(image.bytesPerLine()))) {
            state.SkipWithError("the encoder refused the capture");
            return;
        }
        file.assign(encoder.Header(), encoder.Header() + kMifHeaderSize);
        file.insert(file.end(), encoder.Payload(), encoder.Payload() + encoder.PayloadSize());
        cvnMifPicture picture;
        if (!cvnMifOpen(file.data(), file.size(), &picture)) {
            state.SkipWithError("the codec refused the file");
            return;
        }
        pixels.resize(picture.header.PixelBytes());
        if (!cvnMifDecode(picture, pixels.data(), pixels.size())) {
            state.SkipWithError("the codec did not decode the file");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["bytes"] = double(file.size());
}
BENCHMARK(BM_CaptureMifEncodeDecode)->Unit(benchmark::kMillisecond);

void BM_CapturePngWriteRead(benchmark::State& state)
{
    QByteArray png;
    for (auto _ : state) {
        const QImage image = CaptureScreen();
        png.clear();
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            state.SkipWithError("Qt's PNG writer failed");
            return;
        }
        QImage back;
        if (!back.loadFromData(png, "PNG")) {
            state.SkipWithError("Qt's PNG reader failed");
            return;
        }
        benchmark::DoNotOptimize(back.constBits());
    }
    state.counters["bytes"] = double(png.size());
}
BENCHMARK(BM_CapturePngWriteRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    qputenv("CVN_DEVICE_ROOT", root.path().toLocal8Bit());
    QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
    int result = 0;
    {
        cvnCShellApplication application(argc, argv);
        auto screen = std::make_unique<ConnectedPCScreen>();
        screen->move(0, 0);
        screen->show();
        // The screen painted: the capture shows its blue background, not an empty screen.
        QElapsedTimer painted;
        painted.start();
        while (painted.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const QColor sky = CaptureScreen().pixelColor(120, 240);
            if (sky.blue() > sky.red() + 20)
                break;
        }
        result = cvnRunBenchmarksWithRatios(argc, argv,
            {{"capture + MIF encode + codec decode / capture + Qt PNG write + read", "BM_CaptureMifEncodeDecode",
              "BM_CapturePngWriteRead"}});
        screen.reset();
        cvnCShell::Destroy();
    }
    return result;
}
