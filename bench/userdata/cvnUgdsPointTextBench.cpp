// Map point texts in a 5 MB waypoint file: CP_Update and CP_Delete of one point each (the
// journal, its syncs and the file's syncs included), and reading the whole file into the index
// against the reading driver with empty handlers over the same file. The ratio read / driver
// is printed at the end: what parsing the points and registering them costs over the bare parse.
#include "UGDS.h"
#include "UgdsMapPointTexts.h"
#include "UgdsPointFiles.h"
#include "XmlFileReader.h"
#include "cvnHost.h"

#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t kFileBytes = 5u << 20;
constexpr char16_t kFile[] = u"\\HDD\\USR\\WP\\big.gpx";

std::string Entry(int i, const std::string& name)
{
    return "<wpt lat=\"47." + std::to_string(100000 + i) + "\" lon=\"8." + std::to_string(500000 + i) +
           "\"><ele>512.5</ele><time>2024-05-01T10:20:30Z</time><name>" + name +
           "</name><desc>Zürich Straße Nähe</desc><sym>Flag</sym></wpt>\r\n";
}

std::string Document(int i, const std::string& name)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<gpx version=\"1.1\" creator=\"b\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n" +
           Entry(i, name) + "</gpx>";
}

struct Fixture {
    Fixture()
    {
        root = (std::filesystem::temp_directory_path() / ("cvnUgdsPointTextBench." + std::to_string(::getpid())))
                   .string();
        std::filesystem::create_directories(root + "/HDD/USR/WP");
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n";
        for (points = 0; text.size() < kFileBytes; ++points)
            text += Entry(points, "Waypoint " + std::to_string(points));
        text += "</gpx>\r\n";
        std::ofstream(root + "/HDD/USR/WP/big.gpx", std::ios::binary) << text;
        cvnHost::SetDeviceRoot(root);
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.maxWaypoints = 2 * static_cast<uint32_t>(points);
        params.heapSize = 64u << 20;
        params.cacheSlots = 256;
        ok = api.Create() == 1 && api.Init(params) == 1;
    }
    ~Fixture()
    {
        api.DeInit();
        UgdsSetWriteBackTiming({});
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
    // An index of the file as it is now; the number of points read.
    int Index()
    {
        if (api.Recreate() != 1)
            return -1;
        return Point_SwallowXmlFile(*api.Engine(), kFile, 0);
    }
    std::string text;
    std::string root;
    int points = 0;
    bool ok = false;
    UgdsInitParams_t params;
    UgdsApi api;
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

class EmptyReader : public XmlFileReader {
public:
    using XmlFileReader::XmlFileReader;
    bool OnBegin() override { return true; }
};

void BM_ReadFileIntoIndex(benchmark::State& state)
{
    Fixture& data = Data();
    for (auto _ : state) {
        state.PauseTiming();
        const bool rebuilt = data.ok && data.api.Recreate() == 1;
        state.ResumeTiming();
        if (!rebuilt || Point_SwallowXmlFile(*data.api.Engine(), kFile, 0) != data.points)
            state.SkipWithError("the file did not read in whole");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.text.size()));
}
BENCHMARK(BM_ReadFileIntoIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DriverEmptyHandlers(benchmark::State& state)
{
    Fixture& data = Data();
    for (auto _ : state) {
        EmptyReader reader(data.api.Engine());
        reader.path_ = kFile;
        if (reader.Run(XmlMode::kPointFile) != 0)
            state.SkipWithError("the driver failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.text.size()));
}
BENCHMARK(BM_DriverEmptyHandlers)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CPUpdate(benchmark::State& state)
{
    Fixture& data = Data();
    if (!data.ok || data.Index() != data.points) {
        state.SkipWithError("no index");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const int n = (i++ * 7919) % data.points;
        const UgdsManager::UgdsID_t id = UgdsIds::Make(UGDS_Object_e::Waypoint, static_cast<uint32_t>(n + 1));
        if (CP_Update(*data.api.Engine(), id, Document(n, "Moved " + std::to_string(n)).c_str()) != id)
            state.SkipWithError("CP_Update failed");
    }
}
BENCHMARK(BM_CPUpdate)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_CPDelete(benchmark::State& state)
{
    Fixture& data = Data();
    if (!data.ok || data.Index() != data.points) {
        state.SkipWithError("no index");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const UgdsManager::UgdsID_t id =
            UgdsIds::Make(UGDS_Object_e::Waypoint, static_cast<uint32_t>((i++ * 7919) % data.points + 1));
        if (CP_Delete(*data.api.Engine(), &id, 1) != 1)
            state.SkipWithError("CP_Delete failed");
    }
}
BENCHMARK(BM_CPDelete)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"read into the index / bare driver parse", "BM_ReadFileIntoIndex", "BM_DriverEmptyHandlers"},
    });
}
