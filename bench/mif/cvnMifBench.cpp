// MIF pictures through Qt's image reader and writer against zlib's deflate at level 1 and
// inflate of the same pixel bytes, and against Qt's PNG reader of the same picture: 240 x 320
// backgrounds and 38 x 38 icons of both stored formats, from a registered resource file as the
// application reads them. Every case reports the pixel bytes handled per second; the
// "packed_percent" counter is the stored size against the raw pixel bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QResource>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "cvnMifFile.h"

namespace {

struct Picture {
    QImage image;          // as the plug-in reads it
    qint64 mifSize = 0;
    qint64 pngSize = 0;
};

QString Path(const char* name, const char* suffix)
{
    return QStringLiteral(":/Bench/") + QLatin1String(name) + QLatin1Char('.') + QLatin1String(suffix);
}

// Registers the resource once; aborts when the pictures are not there, or not compressed.
const Picture& Load(const char* name)
{
    static const bool ready = [] {
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        return QResource::registerResource(QStringLiteral(CVN_BENCH_RCC));
    }();
    static std::map<std::string, Picture> loaded;
    const auto found = loaded.find(name);
    if (found != loaded.end()) {
        return found->second;
    }
    Picture picture;
    const QResource mif(Path(name, "mif"));
    cvnMifHeader header;
    if (!ready || !cvnMifUnpackHeader(mif.data(), static_cast<size_t>(mif.size()), &header) || !header.IsCompressed() ||
        !QImageReader(Path(name, "mif")).read(&picture.image)) {
        std::abort();
    }
    picture.mifSize = mif.size();
    picture.pngSize = QResource(Path(name, "png")).size();
    return loaded.emplace(name, picture).first->second;
}

int64_t PixelBytes(const Picture& picture)
{
    return static_cast<int64_t>(picture.image.sizeInBytes());
}

std::vector<Bytef> Deflate1(const Picture& picture)
{
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(PixelBytes(picture))));
    uLongf packedSize = packed.size();
    if (compress2(packed.data(), &packedSize, picture.image.constBits(), static_cast<uLong>(PixelBytes(picture)), 1) !=
        Z_OK) {
        std::abort();
    }
    packed.resize(packedSize);
    return packed;
}

void Report(benchmark::State& state, const Picture& picture, double storedBytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * PixelBytes(picture));
    state.counters["packed_percent"] = 100.0 * storedBytes / static_cast<double>(PixelBytes(picture));
}

// Reads the picture through Qt's reader, as the screens do, in the given format.
void ReadThroughQt(benchmark::State& state, const char* name, const char* format, double storedBytes)
{
    const Picture& picture = Load(name);
    const QString path = Path(name, format);
    for (auto _ : state) {
        QImage image;
        if (!QImageReader(path).read(&image)) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    Report(state, picture, storedBytes);
}

void BM_MifRead(benchmark::State& state, const char* name)
{
    ReadThroughQt(state, name, "mif", static_cast<double>(Load(name).mifSize));
}

void BM_ZlibInflate(benchmark::State& state, const char* name)
{
    const Picture& picture = Load(name);
    std::vector<Bytef> packed = Deflate1(picture);
    std::vector<Bytef> out(static_cast<size_t>(PixelBytes(picture)));
    z_stream stream{};
    inflateInit(&stream);
    for (auto _ : state) {
        inflateReset(&stream);
        stream.next_in = packed.data();
        stream.avail_in = static_cast<uInt>(packed.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END) {
            state.SkipWithError("inflate failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    inflateEnd(&stream);
    Report(state, picture, static_cast<double>(packed.size()));
}

void BM_PngRead(benchmark::State& state, const char* name)
{
    ReadThroughQt(state, name, "png", static_cast<double>(Load(name).pngSize));
}

void BM_MifWrite(benchmark::State& state, const char* name)
{
    const Picture& picture = Load(name);
    QByteArray bytes;
    for (auto _ : state) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "mif").write(picture.image)) {
            state.SkipWithError("write failed");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    Report(state, picture, static_cast<double>(bytes.size()));
}

void BM_ZlibDeflate1(benchmark::State& state, const char* name)
{
    const Picture& picture = Load(name);
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(PixelBytes(picture))));
    uLongf packedSize = 0;
    for (auto _ : state) {
        packedSize = packed.size();
        if (compress2(packed.data(), &packedSize, picture.image.constBits(), static_cast<uLong>(PixelBytes(picture)),
                      1) != Z_OK) {
            state.SkipWithError("deflate failed");
            break;
        }
        benchmark::DoNotOptimize(packed.data());
    }
    Report(state, picture, static_cast<double>(packedSize));
}

#define CVN_MIF_PICTURES(bench)                      \
    BENCHMARK_CAPTURE(bench, bkgd_rgb16, "bkgd_rgb16"); \
    BENCHMARK_CAPTURE(bench, bkgd_argb, "bkgd_argb");   \
    BENCHMARK_CAPTURE(bench, icon_rgb16, "icon_rgb16"); \
    BENCHMARK_CAPTURE(bench, icon_argb, "icon_argb")

CVN_MIF_PICTURES(BM_MifRead);
CVN_MIF_PICTURES(BM_ZlibInflate);
CVN_MIF_PICTURES(BM_PngRead);
CVN_MIF_PICTURES(BM_MifWrite);
CVN_MIF_PICTURES(BM_ZlibDeflate1);

}  // namespace

BENCHMARK_MAIN();
