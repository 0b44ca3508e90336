// ImportFile of two 10 MB GPX files, one of waypoints and geocaches with their logs (split into
// a waypoint and a geocache file, both indexed), one of four tracks of 100 000 track points in
// all, each against a plain XML_Parse of the same bytes with empty handlers (the driver
// baseline) and against gpsbabel reading the file and writing it as GPX to /dev/null. Each
// import goes into a fresh store. Every figure is the median of five repetitions; the ratios
// (time against time) are printed at the end.
#include "UgdsImportBenchSupport.h"
#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr size_t kFileBytes = 10u << 20;
constexpr int kTracks = 4;
constexpr int kPointsPerTrack = 25000;  // below the store's 50 000 points a track
constexpr int kRepetitions = 5;

std::string MakePointsGpx()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"bench\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
    for (int i = 0; text.size() < kFileBytes; ++i) {
        const std::string position = "lat=\"48." + std::to_string(100000 + i) + "\" lon=\"11." + std::to_string(500000 + i) + "\"";
        if (i % 2 == 0) {
            text += "<wpt " + position + "><name>Waypoint " + std::to_string(i) +
                    "</name><time>2024-05-01T10:20:30Z</time><desc>Zürich Straße Nähe</desc><sym>Flag</sym></wpt>\r\n";
            continue;
        }
        text += "<wpt " + position + "><time>2024-05-01T10:20:30Z</time><name>GC" + std::to_string(10000 + i) +
                "</name><desc>Cache " + std::to_string(i) + "</desc><type>Geocache|Traditional Cache</type>"
                "<groundspeak:cache id=\"" + std::to_string(i) + "\" available=\"True\" archived=\"False\" "
                "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\"><groundspeak:name>Cache " +
                std::to_string(i) + "</groundspeak:name><groundspeak:type>Traditional Cache</groundspeak:type>"
                "<groundspeak:container>Small</groundspeak:container><groundspeak:difficulty>2</groundspeak:difficulty>"
                "<groundspeak:terrain>1.5</groundspeak:terrain><groundspeak:logs>";
        for (int k = 0; k < 3; ++k)
            text += "<groundspeak:log id=\"" + std::to_string(i * 10 + k) + "\"><groundspeak:date>2024-04-0" +
                    std::to_string(k + 1) + "T12:00:00Z</groundspeak:date><groundspeak:type>Found it</groundspeak:type>"
                    "<groundspeak:text encoded=\"False\">Found it after a short search, thanks!</groundspeak:text>"
                    "</groundspeak:log>";
        text += "</groundspeak:logs></groundspeak:cache></wpt>\r\n";
    }
    return text + "</gpx>\r\n";
}

std::string MakeTracksGpx()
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

constexpr size_t kPoints = 0, kTrackFile = 1;

UgdsBench::ImportFixture& Data()
{
    static UgdsBench::ImportFixture fixture("cvnUgdsImportBench",
                                            {{"points.gpx", MakePointsGpx()}, {"tracks.gpx", MakeTracksGpx()}});
    return fixture;
}

void BM_PointsImportFile(benchmark::State& state)
{
    UgdsBench::RunImportFile(state, Data(), kPoints, "points", [](const ImportStatistics& stats) -> std::optional<double> {
        if (stats.waypoints == 0 || stats.geocaches == 0)
            return std::nullopt;
        return stats.waypoints + stats.geocaches;
    });
}
void BM_PointsPlainExpat(benchmark::State& state)
{
    UgdsBench::RunPlainExpat(state, Data().sources[kPoints].text);
}
void BM_PointsGpsbabel(benchmark::State& state)
{
    UgdsBench::RunGpsbabel(state, Data(), kPoints);
}

void BM_TrackImportFile(benchmark::State& state)
{
    UgdsBench::RunImportFile(state, Data(), kTrackFile, "tracks", [](const ImportStatistics& stats) -> std::optional<double> {
        if (stats.tracks != kTracks)
            return std::nullopt;
        return stats.tracks;
    });
}
void BM_TrackPlainExpat(benchmark::State& state)
{
    UgdsBench::RunPlainExpat(state, Data().sources[kTrackFile].text);
}
void BM_TrackGpsbabel(benchmark::State& state)
{
    UgdsBench::RunGpsbabel(state, Data(), kTrackFile);
}

// An import or a gpsbabel run a repetition; the baseline as many times as it takes.
BENCHMARK(BM_PointsImportFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_PointsPlainExpat)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_PointsGpsbabel)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_TrackImportFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_TrackPlainExpat)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_TrackGpsbabel)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"Waypoints and geocaches: ImportFile / plain XML_Parse (goal <= 1.5)", "BM_PointsImportFile", "BM_PointsPlainExpat"},
        {"Waypoints and geocaches: ImportFile / gpsbabel gpx to gpx (goal <= 0.2)", "BM_PointsImportFile", "BM_PointsGpsbabel"},
        {"Tracks: ImportFile / plain XML_Parse", "BM_TrackImportFile", "BM_TrackPlainExpat"},
        {"Tracks: ImportFile / gpsbabel gpx to gpx", "BM_TrackImportFile", "BM_TrackGpsbabel"},
    });
}
