// ImportFile of a 10 MB GPX of waypoints and geocaches with logs (split into a waypoint and a
// geocache file, both indexed) against a plain XML_Parse of the same bytes with empty handlers
// (the driver baseline) and against gpsbabel reading and writing the file as GPX. The ratios
// are printed at the end. Each iteration imports into a fresh store.
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsPathText.h"
#include "cvnHost.h"

#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

struct Fixture {
    Fixture() : text(MakeGpx())
    {
        root = (std::filesystem::temp_directory_path() / ("cvnUgdsImportBench." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root + "/IN");
        std::ofstream(root + "/IN/big.gpx", std::ios::binary) << text;
        cvnHost::SetDeviceRoot(root);
        paths = UgdsTesting::BuildMutablePaths(UgdsTesting::StandardPathKeys(), false);
    }
    ~Fixture()
    {
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
    std::string text;
    std::string root;
    std::u16string paths;
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void BM_ImportFile(benchmark::State& state)
{
    Fixture& data = Data();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data.root + "/HDD");
        UgdsApi api;
        UgdsInitParams_t params;
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.mutablePaths = data.paths.c_str();
        params.mountedStorages = 1;
        if (api.Create() != 1 || api.Init(params) != 1)
            state.SkipWithError("the store did not start");
        state.ResumeTiming();
        ImportStatistics stats;
        if (api.ImportFile(u"\\IN\\big.gpx", &stats, 0x183) != 1 || stats.waypoints == 0 || stats.geocaches == 0)
            state.SkipWithError("the import failed");
        state.PauseTiming();
        state.counters["points"] = stats.waypoints + stats.geocaches;
        api.DeInit();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.text.size()));
}
BENCHMARK(BM_ImportFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoText(void*, const XML_Char*, int) {}

void BM_PlainExpat(benchmark::State& state)
{
    Fixture& data = Data();
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, NoStart, NoEnd);
        XML_SetCharacterDataHandler(parser, NoText);
        if (XML_Parse(parser, data.text.data(), static_cast<int>(data.text.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError("expat failed");
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.text.size()));
}
BENCHMARK(BM_PlainExpat)->Unit(benchmark::kMillisecond);

void BM_Gpsbabel(benchmark::State& state)
{
    Fixture& data = Data();
    const std::string command = "gpsbabel -i gpx -f '" + data.root + "/IN/big.gpx' -o gpx -F '" + data.root +
                                "/IN/out.gpx' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("gpsbabel failed (scripts/packages.txt installs it)");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.text.size()));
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
