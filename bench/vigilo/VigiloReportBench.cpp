// The system report over a reset log of 10,000 finished sessions against one write of the
// report's bytes: what the history walk, its formatting and the summary cost beyond the write.
#include <benchmark/benchmark.h>

#include "VigiloResetLog.h"
#include "cvnBenchRatios.h"
#include "cvnHost.h"
#include "cvnHostFile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSessions = 10000;

struct Device {
    std::string root;
    Device()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnVigiloBench.XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        cvnHost::SetDeviceRoot(root);
        std::filesystem::create_directories(root + "/HDD/APP/System");
        // The log: the header with the session count, then the history, every fourth a watchdog's.
        std::vector<uint8_t> log(kResetLogHeaderBytes, 0);
        std::memcpy(log.data(), kResetLogMagic, 8);
        log[8] = 1;
        log[10] = 4;
        const uint32_t sessions = kSessions + 1;
        std::memcpy(&log[16], &sessions, 4);
        for (int i = 0; i < kSessions; ++i) {
            SessionRecord record;
            record.startTime = {2027, 1, 5, 2, 10, 30, 0, 0};
            record.endTime = {2027, 1, 5, 2, 11, 45, 12, 0};
            record.startTick = uint32_t(i) * 1000;
            record.endTick = uint32_t(i) * 1000 + 4512000;
            record.cause = i % 4 == 0 ? kCauseSoftwareWatchDog : i % 11;
            const std::u16string name = u"WatchDog1";
            record.extraLength = record.cause == kCauseSoftwareWatchDog ? 20 : record.cause == kCauseVigiloError ? 4 : 0;
            uint8_t bytes[kSessionRecordBytes];
            EncodeSessionRecord(record, bytes);
            log.insert(log.end(), bytes, bytes + sizeof bytes);
            for (uint32_t b = 0; b < record.extraLength; ++b)
                log.push_back(record.cause == kCauseSoftwareWatchDog && b / 2 < name.size() && b % 2 == 0
                                  ? uint8_t(name[b / 2])
                                  : 0xF1);
        }
        std::ofstream(root + "/HDD/APP/System/ResetLog.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(log.data()), std::streamsize(log.size()));
        ResetLogPrepareToWork({"\\HDD\\APP\\System\\", "\\HDD\\FLTCause.log"});
    }
    ~Device()
    {
        CloseResetLog(0, {});
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
};

Device& TheDevice()
{
    static Device device;
    return device;
}

void BM_ReportOverHistory(benchmark::State& state)
{
    TheDevice();
    for (auto _ : state) {
        std::filesystem::remove(TheDevice().root + "/HDD/VGReport.txt");
        benchmark::DoNotOptimize(CreateSystemReportText("\\HDD\\VGReport.txt"));
    }
    state.counters["bytes"] = double(std::filesystem::file_size(TheDevice().root + "/HDD/VGReport.txt"));
}
BENCHMARK(BM_ReportOverHistory)->Unit(benchmark::kMillisecond);

// The peer: the same bytes written at once to a fresh file.
void BM_WriteOfItsBytes(benchmark::State& state)
{
    TheDevice();
    std::filesystem::remove(TheDevice().root + "/HDD/VGReport.txt");
    CreateSystemReportText("\\HDD\\VGReport.txt");
    std::ifstream in(TheDevice().root + "/HDD/VGReport.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        FILE* file = cvnHost::OpenStream(u"\\HDD\\Copy.txt", u"w+b");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
        std::fclose(file);
    }
}
BENCHMARK(BM_WriteOfItsBytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"report / one write of its bytes", "BM_ReportOverHistory", "BM_WriteOfItsBytes"}});
}
