// Sentences per second through the worker's side of a fix: checksum, NMEA parser and the
// epoch pipeline (smoothing, items, unmatched result), on a log of 100k sentences in a
// receiver's order, against the reader's scanner on the same bytes. Then the delay from an
// epoch's last sentence to the publication of its items.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cvnCLDP_COM.h"
#include "ScannerBenchSupport.h"
#include "cvnLDPSentenceRing.h"

namespace {


std::string Sentence(const std::string& body)
{
    uint8_t sum = 0;
    for (char c : body) {
        sum ^= static_cast<uint8_t>(c);
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "$" + body + tail;
}

// Seven sentences an epoch: GGA, GSA, three GSV, RMC, VTG.
std::vector<std::string> Epoch(int i)
{
    char text[200];
    std::vector<std::string> out;
    const int second = i % 86400;
    char time[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d.00", second / 3600, second / 60 % 60, second % 60);
    const double minutes = 22.5 + 0.0003 * (i % 5000);
    std::snprintf(text, sizeof text, "GPGGA,%s,47%07.4f,N,00832.5017,E,1,08,0.9,%.1f,M,47.0,M,,", time, minutes,
                  400.0 + (i % 50));
    out.push_back(Sentence(text));
    out.push_back(Sentence("GPGSA,A,3,02,05,09,12,15,17,21,24,,,,,1.6,0.9,1.3"));
    out.push_back(Sentence("GPGSV,3,1,10,02,10,003,21,05,17,043,24,09,24,083,27,12,31,123,30"));
    out.push_back(Sentence("GPGSV,3,2,10,15,38,163,33,17,45,203,35,21,52,243,39,24,59,283,42"));
    out.push_back(Sentence("GPGSV,3,3,10,26,66,323,,29,73,003,48"));
    std::snprintf(text, sizeof text, "GPRMC,%s,A,47%07.4f,N,00832.5017,E,%.2f,%.2f,010524,,", time, minutes,
                  10.0 + (i % 7), std::fmod(90.0 + i, 360.0));
    out.push_back(Sentence(text));
    std::snprintf(text, sizeof text, "GPVTG,%.2f,T,,M,%.2f,N,%.2f,K", std::fmod(90.0 + i, 360.0), 10.0 + (i % 7),
                  (10.0 + (i % 7)) * 1.852);
    out.push_back(Sentence(text));
    return out;
}

const std::vector<std::string>& Sentences()
{
    static const std::vector<std::string> sentences = [] {
        std::vector<std::string> all;
        for (int i = 0; all.size() < 100000; ++i) {
            for (std::string& s : Epoch(i)) {
                all.push_back(std::move(s));
            }
        }
        all.resize(100000);
        return all;
    }();
    return sentences;
}

const std::string& Log()
{
    static const std::string log = [] {
        std::string text;
        for (const std::string& s : Sentences()) {
            text += s + "\r\n";
        }
        return text;
    }();
    return log;
}

std::unique_ptr<cvnCLDP_COM> Component()
{
    auto component = std::make_unique<cvnCLDP_COM>(u"\\App\\none.ini", 2);
    for (uint32_t id : {cvnBCLDP::kGpsTime, cvnBCLDP::kPosition, cvnBCLDP::kPvt, cvnBCLDP::kDetailedPvt,
                        cvnBCLDP::kSatellites, cvnBCLDP::kPvtSatellites, cvnBCLDP::kMMResult}) {
        component->OnItemStart(id);
    }
    return component;
}

void BM_ChecksumParserEpochs(benchmark::State& state)
{
    const std::vector<std::string>& sentences = Sentences();
    auto component = Component();
    cvnNMEAParser& parser = component->NmeaParser();
    for (auto _ : state) {
        size_t parsed = 0;
        for (const std::string& s : sentences) {
            if (cvnNMEA_ChecksumOk(s.data(), s.size()) && parser.Parse(s.data(), s.size())) {
                ++parsed;
            }
        }
        benchmark::DoNotOptimize(parsed);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sentences.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Log().size()));
}
BENCHMARK(BM_ChecksumParserEpochs)->Unit(benchmark::kMillisecond);

void BM_ReaderScannerSameBytes(benchmark::State& state)
{
    cvnbench::ScanLog(state, Log());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Sentences().size()));
}
BENCHMARK(BM_ReaderScannerSameBytes)->Unit(benchmark::kMillisecond);

// The RMC that ends an epoch, timed alone: parse, smoothing, publication of the items.
void BM_EpochLastSentenceToPublication(benchmark::State& state)
{
    auto component = Component();
    cvnNMEAParser& parser = component->NmeaParser();
    int epoch = 0;
    for (auto _ : state) {
        const std::vector<std::string> sentences = Epoch(epoch++);
        for (size_t i = 0; i + 2 < sentences.size(); ++i) {
            parser.Parse(sentences[i].data(), sentences[i].size());
        }
        const std::string& last = sentences[sentences.size() - 2];
        const auto start = std::chrono::steady_clock::now();
        parser.Parse(last.data(), last.size());
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        parser.Parse(sentences.back().data(), sentences.back().size());
    }
}
BENCHMARK(BM_EpochLastSentenceToPublication)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
