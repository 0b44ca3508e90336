// ImportFile of a 10 MB GPX of four tracks, 100 000 track points in all, against a plain
// XML_Parse of the same bytes with empty handlers (the driver baseline) and against gpsbabel
// reading and writing the file as GPX. The ratios are printed at the end. Each iteration
// imports into a fresh store.
#include "UgdsImportBenchSupport.h"
#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kTracks = 4;
constexpr int kPointsPerTrack = 25000;  // below the store's 50 000 points a track

std::string MakeGpx()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"bench\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
    char point[160];
    for (int t = 0; t < kTracks; ++t) {
        text += "<trk><name>Track " + std::to_string(t) + "</name><trkseg>\r\n";
        for (int i = 0; i < kPointsPerTrack; ++i) {
            const int n = t * kPointsPerTrack + i;
            std::snprintf(point, sizeof point,
                          "<trkpt lat=\"48.%06d\" lon=\"11.%06d\"><ele>%d.%d</ele>"
                          "<time>2024-05-01T%02d:%02d:%02dZ</time></trkpt>\r\n",
                          100000 + n, 500000 + n, 400 + n % 200, n % 10, (n / 3600) % 24, (n / 60) % 60, n % 60);
            text += point;
        }
        text += "</trkseg></trk>\r\n";
    }
    return text + "</gpx>\r\n";
}

using Fixture = UgdsBench::ImportFixture;

Fixture& Data()
{
    static Fixture fixture("cvnUgdsTrackImportBench", "tracks.gpx", MakeGpx());
    return fixture;
}

void BM_TrackImportFile(benchmark::State& state)
{
    UgdsBench::RunImportFile(state, Data(), "tracks", [](const ImportStatistics& stats) -> std::optional<double> {
        if (stats.tracks != kTracks)
            return std::nullopt;
        return stats.tracks;
    });
}
BENCHMARK(BM_TrackImportFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainExpat(benchmark::State& state)
{
    UgdsBench::RunPlainExpat(state, Data().text);
}
BENCHMARK(BM_PlainExpat)->Unit(benchmark::kMillisecond);

void BM_Gpsbabel(benchmark::State& state)
{
    UgdsBench::RunGpsbabel(state, Data(), "/dev/null");
}
BENCHMARK(BM_Gpsbabel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"Track ImportFile / plain XML_Parse", "BM_TrackImportFile", "BM_PlainExpat"},
        {"Track ImportFile / gpsbabel gpx to gpx", "BM_TrackImportFile", "BM_Gpsbabel"},
    });
}
