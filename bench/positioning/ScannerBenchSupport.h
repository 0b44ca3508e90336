// The reader's sentence scanner over a whole log in reads of the reader's size, drained as it
// commits: the baseline both positioning benchmarks compare against.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "cvnLDPSentenceRing.h"

namespace cvnbench {

constexpr size_t kReadBytes = 1200;

struct DrainingSink : cvnLDPSentenceScanner::Sink {
    cvnLDPSentenceRing* ring = nullptr;
    char out[cvnLDPSentenceRing::kSlotBytes];
    size_t total = 0;
    void OnCommitted(bool) override
    {
        size_t length = 0;
        while (ring->Take(out, sizeof out, length)) {
            total += length;
        }
    }
    void OnDiscarded() override {}
    bool OnLiveByte(uint8_t) override { return false; }
};

inline void ScanLog(benchmark::State& state, const std::string& log)
{
    static cvnLDPSentenceRing ring;
    DrainingSink sink;
    sink.ring = &ring;
    cvnLDPSentenceScanner scanner(ring, sink);
    ring.Reset();
    scanner.Restart();
    const auto* bytes = reinterpret_cast<const uint8_t*>(log.data());
    for (auto _ : state) {
        for (size_t at = 0; at < log.size(); at += kReadBytes) {
            scanner.Scan(bytes + at, std::min(kReadBytes, log.size() - at), true);
        }
        benchmark::DoNotOptimize(sink.total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
}

}  // namespace cvnbench
