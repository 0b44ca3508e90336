// CUnpackTable::Decode on 4-64 KB blocks of map-like text against zlib's inflate of the same
// plain bytes. Both report the plain bytes produced per second.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CCountingEnginePool.h"
#include "CUnpackTable.h"
#include "CUnpackTableWriter.h"
#include "EngMemory.h"

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CUnpackTableWriter;

const std::vector<std::string> kWords = {"STREET", "ROAD", "AVENUE", "Strasse", "Platz", "weg", "Lake",
                                         "River", "Park", "Station", "Church", "School", " ", ";", "\r\n"};

// Names, numbers and a few stray bytes, as the text records of a layer hold them.
std::string MapText(uint32_t seed, size_t size)
{
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < size) {
        const uint32_t pick = random() % 8;
        if (pick == 0) {
            text.push_back(static_cast<char>(random() & 0xFF));
        } else if (pick < 3) {
            text += std::to_string(random() % 10000);
        } else {
            text += kWords[random() % kWords.size()];
        }
    }
    text.resize(size);
    return text;
}

struct Fixture {
    Fixture() : writer(CUnpackTableWriter::ForSample(MapText(1, 256 * 1024), kWords))
    {
        EngPoolSetCallbacks(&CCountingEnginePool::Alloc, &CCountingEnginePool::Realloc, &CCountingEnginePool::Free,
                            &CCountingEnginePool::Size);
        if (!writer.Fill(table)) {
            std::abort();
        }
    }
    CUnpackTableWriter writer;
    CUnpackTable table;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_UnpackDecode(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto size = static_cast<size_t>(state.range(0));
    const std::string plain = MapText(2, size);
    const std::string packedText = f.writer.Encode(plain);
    const std::vector<uint8_t> packed(packedText.begin(), packedText.end());
    std::vector<uint8_t> out(size);
    for (auto _ : state) {
        const int32_t n = f.table.Decode(packed.data(), static_cast<uint32_t>(packed.size()), out.data(),
                                         static_cast<uint32_t>(size), 1);
        if (n != static_cast<int32_t>(size)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    if (std::string(out.begin(), out.end()) != plain) {
        state.SkipWithError("decoded bytes differ");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["packed_percent"] = 100.0 * static_cast<double>(packed.size()) / static_cast<double>(size);
}

void BM_ZlibInflate(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    const std::string plain = MapText(2, size);
    std::vector<Bytef> packed(compressBound(size));
    uLongf packedSize = packed.size();
    if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(plain.data()), size,
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        state.SkipWithError("deflate failed");
        return;
    }
    std::vector<Bytef> out(size);
    z_stream stream{};
    inflateInit(&stream);
    for (auto _ : state) {
        inflateReset(&stream);
        stream.next_in = packed.data();
        stream.avail_in = static_cast<uInt>(packedSize);
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(size);
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END) {
            state.SkipWithError("inflate failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    inflateEnd(&stream);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["packed_percent"] = 100.0 * static_cast<double>(packedSize) / static_cast<double>(size);
}

BENCHMARK(BM_UnpackDecode)->RangeMultiplier(2)->Range(4 << 10, 64 << 10);
BENCHMARK(BM_ZlibInflate)->RangeMultiplier(2)->Range(4 << 10, 64 << 10);

}  // namespace

BENCHMARK_MAIN();
