// MB/s of the reader thread's scanner over a log of 100k sentences, fed in 1200-byte reads
// with a consumer that keeps the ring drained, against a memchr split of the same bytes into
// lines. Neither loop allocates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "ScannerBenchSupport.h"
#include "cvnLDPSentenceRing.h"

namespace {


const std::string& Log()
{
    static const std::string log = [] {
        std::mt19937 random(1);
        const char* talkers[] = {"GPGGA", "GPRMC", "GPGSV", "GPGSA", "GPVTG", "PSRFTXT"};
        std::string text;
        for (int i = 0; i < 100000; ++i) {
            std::string body = talkers[random() % 6];
            const size_t fill = 30 + random() % 50;
            for (size_t k = 0; k < fill; ++k) {
                body += "0123456789,."[random() % 12];
            }
            uint8_t sum = 0;
            for (char c : body) {
                sum ^= static_cast<uint8_t>(c);
            }
            char tail[8];
            std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
            text += "$" + body + tail;
        }
        return text;
    }();
    return log;
}

void BM_ReaderScanner(benchmark::State& state)
{
    cvnbench::ScanLog(state, Log());
}
BENCHMARK(BM_ReaderScanner)->Unit(benchmark::kMillisecond);

void BM_MemchrLineSplit(benchmark::State& state)
{
    const std::string& log = Log();
    char out[cvnLDPSentenceRing::kSlotBytes];
    for (auto _ : state) {
        size_t total = 0;
        const char* at = log.data();
        const char* end = at + log.size();
        while (at < end) {
            const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            const char* stop = lf != nullptr ? lf : end;
            const size_t length = std::min(static_cast<size_t>(stop - at), sizeof out - 1);
            std::memcpy(out, at, length);
            total += length;
            benchmark::DoNotOptimize(out);
            at = stop + 1;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
}
BENCHMARK(BM_MemchrLineSplit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
