// A 10 MB GPX file through the reading driver with empty handlers (pieces of 51200 bytes, every
// event converted to UTF-16 and handed to the reader) against plain XML_Parse of the same bytes
// with empty Expat handlers. The ratio driver / plain is printed at the end: the driver's cost,
// the UTF-16 conversion included. The import benchmark of the readers builds on this baseline.
#include "UgdsImportBenchSupport.h"
#include "XmlFileReader.h"
#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t kFileBytes = 10u << 20;

std::string MakeGpx()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n";
    for (int i = 0; text.size() < kFileBytes / 2; ++i)
        text += "<wpt lat=\"48." + std::to_string(100000 + i) + "\" lon=\"11." + std::to_string(500000 + i) +
                "\"><name>Waypoint " + std::to_string(i) + "</name><time>2024-05-01T10:20:30Z</time>"
                "<desc>Zürich Straße Nähe</desc><sym>Flag</sym></wpt>\r\n";
    text += "<trk><name>Track</name><trkseg>\r\n";
    for (int i = 0; text.size() < kFileBytes; ++i)
        text += "<trkpt lat=\"47." + std::to_string(100000 + i) + "\" lon=\"8." + std::to_string(500000 + i) +
                "\"><ele>512.000000</ele><time>2024-05-01T10:20:30Z</time></trkpt>\r\n";
    return text + "</trkseg></trk>\r\n</gpx>\r\n";
}

struct Fixture {
    Fixture() : text(MakeGpx()), device("cvnUgdsXmlBench", "HDD/big.gpx", text) {}
    std::string text;
    UgdsBench::DeviceRoot device;
    UGDS engine;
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

void BM_DriverEmptyHandlers(benchmark::State& state)
{
    Fixture& data = Data();
    for (auto _ : state) {
        EmptyReader reader(&data.engine);
        reader.path_ = u"\\HDD\\big.gpx";
        if (reader.Run(XmlMode::kPointFile) != 0)
            state.SkipWithError("the driver failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.text.size()));
}
BENCHMARK(BM_DriverEmptyHandlers)->Unit(benchmark::kMillisecond);

void BM_PlainExpat(benchmark::State& state)
{
    UgdsBench::RunPlainExpat(state, Data().text);
}
BENCHMARK(BM_PlainExpat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"driver / plain XML_Parse", "BM_DriverEmptyHandlers", "BM_PlainExpat"},
    });
}
