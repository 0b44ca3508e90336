// The track saver's whole run (10 000 records, 1 000 media entries) against gpsbabel reading the
// GPX file it wrote: the saver must stay well inside the shell's 5 s, and a PC program's read
// of the same file is the yardstick.
#include "cvnBenchRatios.h"
#include "cvnTrackSaver.h"

#include "UgdsApi.h"

#include "cvnHost.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Root {
    Root()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnTrackSaverBench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        folder = pattern;
        cvnHost::SetDeviceRoot(folder);
        std::filesystem::create_directories(folder + "/HDD/Tracks");
        std::vector<TrackSaver::Record> records(TrackSaver::kMaxRecords);
        for (uint32_t i = 0; i < records.size(); ++i) {
            UgdsStorePoint_t p;
            records[i].lat = UgdsApi::LatToStoreUnits(p, 47.0 + i * 0.00001);
            records[i].lon = UgdsApi::LonToStoreUnits(p, 8.0 + i * 0.00002);
            records[i].time = 900000000 + i;
            records[i].flags = static_cast<int32_t>((400 * 256 + (i % 256)) << 8) | (i % 2000 == 1999 ? 0x08 : 0);
        }
        std::ofstream(folder + "/HDD/Tracks/Corvana_ActiveTrack.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size() * 16));
        std::ofstream media(folder + "/HDD/Tracks/ActiveTrackMediaList.xml", std::ios::binary);
        media << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n  <extensions>\r\n"
                 "    <cvn:extensions>\r\n      <cvn:medialist>\r\n";
        for (int i = 0; i < 1000; ++i) {
            char line[200];
            std::snprintf(line, sizeof line,
                          "        <cvn:media type=\"Picture\">\\HDD\\USR\\IMG\\p%04d[N4700000E00800000T%08XH019000].jpg"
                          "</cvn:media>\r\n",
                          i, 900000000u + static_cast<unsigned>(i) * 10);
            media << line;
        }
        media << "      </cvn:medialist>\r\n    </cvn:extensions>\r\n  </extensions>\r\n</gpx>";
    }
    ~Root()
    {
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    std::string folder;
};

Root& TheRoot()
{
    static Root root;
    return root;
}

void BM_TrackSaverRun(benchmark::State& state)
{
    if (TheRoot().folder.empty()) {
        state.SkipWithError("no device root");
        return;
    }
    for (auto _ : state) {
        if (TrackSaver::Convert([](std::u16string_view) {}) != TrackSaver::kWritten) {
            state.SkipWithError("the run failed");
            return;
        }
    }
}

void BM_GpsbabelReadsTheResult(benchmark::State& state)
{
    if (TheRoot().folder.empty() || TrackSaver::Convert([](std::u16string_view) {}) != TrackSaver::kWritten) {
        state.SkipWithError("no GPX file");
        return;
    }
    const std::string command =
        "gpsbabel -t -i gpx -f '" + TheRoot().folder + "/HDD/Tracks/Corvana_ActiveTrack.gpx' -o unicsv -F /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("gpsbabel failed");
            return;
        }
    }
}

BENCHMARK(BM_TrackSaverRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpsbabelReadsTheResult)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"track saver / gpsbabel reading its GPX, 10 000 points, 1 000 media",
                                        "BM_TrackSaverRun", "BM_GpsbabelReadsTheResult"}});
}
