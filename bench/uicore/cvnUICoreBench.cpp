// XmlValueSet::Read of 10 000 records of 1 KiB each with a kept parser, against building each
// record's tree with XmlParseDocument and looking the same values up in it; and a 64 MiB file
// read in 4 KiB steps through MappedFile::Move against ReadFileAt. Both ratios are printed at
// the end.
#include "FileUtils.h"
#include "MappedFile.h"
#include "XmlTextWriter.h"
#include "XmlValueSet.h"
#include "cvnHost.h"

#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRecords = 10000;
constexpr int kRecordBytes = 1024;
constexpr uint64_t kFileBytes = 64ull << 20;
constexpr uint32_t kStep = 4096;

const XmlValueEntry kTable[] = {
    {u"wpt", nullptr}, {nullptr, u"lat"}, {nullptr, u"lon"}, {u"ele", nullptr}, {u"name", nullptr},
};

std::vector<QByteArray> Records()
{
    std::vector<QByteArray> records;
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        QByteArray text = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<wpt lat=\"") +
                          QByteArray::number(45.0 + i * 1e-4) + "\" lon=\"" + QByteArray::number(7.0 + i * 1e-4) +
                          "\">\n   <ele>" + QByteArray::number(i % 3000) + "</ele>\n   <name>Point " +
                          QByteArray::number(i) + "</name>\n   <desc>";
        const QByteArray tail = "</desc>\n</wpt>\n";
        text += QByteArray(kRecordBytes - text.size() - tail.size(), 'd');
        text += tail;
        records.push_back(text);
    }
    return records;
}

void BM_ValueSetRead(benchmark::State& state)
{
    const std::vector<QByteArray> records = Records();
    XmlValueSet set(kTable, 5, true);
    for (auto _ : state) {
        uint32_t found = 0;
        for (const QByteArray& record : records)
            found += set.Read(record, 0xF, true);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * kRecords * kRecordBytes);
}

void BM_WholeTree(benchmark::State& state)
{
    const std::vector<QByteArray> records = Records();
    for (auto _ : state) {
        size_t found = 0;
        for (const QByteArray& record : records) {
            cvnXmlDocument* document = XmlParseDocument(record);
            cvnXmlElement* root = cvnXmlDocument_GetRoot(document);
            found += cvnXmlElement_FindAttribute(root, u"lat") != nullptr;
            found += cvnXmlElement_FindAttribute(root, u"lon") != nullptr;
            found += cvnXmlElement_FindChild(root, u"ele") != nullptr;
            found += cvnXmlElement_FindChild(root, u"name") != nullptr;
            cvnXmlDocument_Free(document);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * kRecords * kRecordBytes);
}

struct BigFile {
    BigFile()
    {
        root = (std::filesystem::temp_directory_path() / ("cvnUICoreBench." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root);
        cvnHost::SetDeviceRoot(root);
        std::ofstream out(root + "/big.img", std::ios::binary);
        std::vector<char> chunk(1 << 20);
        for (size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<char>(i * 7);
        for (uint64_t written = 0; written < kFileBytes; written += chunk.size())
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    ~BigFile()
    {
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
    std::string root;
};

BigFile& File()
{
    static BigFile file;
    return file;
}

void BM_MappedMove(benchmark::State& state)
{
    File();
    for (auto _ : state) {
        MappedFile file(QStringLiteral("\\big.img"), 0, kStep);
        uint64_t sum = 0;
        for (uint64_t offset = 0; offset < kFileBytes; offset += kStep) {
            const uint8_t* data = file.Move(offset, kStep);
            sum += data[0] + data[kStep - 1];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFileBytes));
}

void BM_ReadFileAt(benchmark::State& state)
{
    File();
    QByteArray out;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (uint64_t offset = 0; offset < kFileBytes; offset += kStep) {
            ReadFileAt(QStringLiteral("\\big.img"), static_cast<qint64>(offset), kStep, out);
            sum += static_cast<uint8_t>(out[0]) + static_cast<uint8_t>(out[kStep - 1]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFileBytes));
}

}  // namespace

BENCHMARK(BM_ValueSetRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MappedMove)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFileAt)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"whole trees / value set reads", "BM_WholeTree", "BM_ValueSetRead"},
        {"ReadFileAt / MappedFile::Move (64 MiB in 4 KiB steps)", "BM_ReadFileAt", "BM_MappedMove"},
    });
}
