// ImportFile of a 10 MB GPX of waypoints and geocaches with logs (split into a waypoint and a
// geocache file, both indexed) against a plain XML_Parse of the same bytes with empty handlers
// (the driver baseline) and against gpsbabel reading and writing the file as GPX. The ratios
// are printed at the end. Each iteration imports into a fresh store.
#include "UgdsImportBenchSupport.h"
#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

constexpr size_t kFileBytes = 10u << 20;

std::string MakeGpx()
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

using Fixture = UgdsBench::ImportFixture;

Fixture& Data()
{
    static Fixture fixture("cvnUgdsImportBench", "big.gpx", MakeGpx());
    return fixture;
}

void BM_ImportFile(benchmark::State& state)
{
    UgdsBench::RunImportFile(state, Data(), "points", [](const ImportStatistics& stats) -> std::optional<double> {
        if (stats.waypoints == 0 || stats.geocaches == 0)
            return std::nullopt;
        return stats.waypoints + stats.geocaches;
    });
}
BENCHMARK(BM_ImportFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainExpat(benchmark::State& state)
{
    UgdsBench::RunPlainExpat(state, Data().text);
}
BENCHMARK(BM_PlainExpat)->Unit(benchmark::kMillisecond);

void BM_Gpsbabel(benchmark::State& state)
{
    UgdsBench::RunGpsbabel(state, Data(), "'" + Data().root() + "/IN/out.gpx'");
}
BENCHMARK(BM_Gpsbabel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"ImportFile / plain XML_Parse", "BM_ImportFile", "BM_PlainExpat"},
        {"ImportFile / gpsbabel gpx to gpx", "BM_ImportFile", "BM_Gpsbabel"},
    });
}
