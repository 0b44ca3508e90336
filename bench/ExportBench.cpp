// The export into GPX files on a real store: 10 000 waypoints into one file, and a 50 000-point
// track copied from its 8-bit and from a UTF-16 form, each against a plain loop that copies the
// same bytes in the same 10 000-byte blocks from file to file. The waypoints are also set against
// gpsbabel converting their exported file from GPX to GPX (its process time, user and system)
// and against one buffered write of the exported bytes. The ratios are printed at the end.
#include "ExportManager.h"
#include "UgdsManager.h"
#include "UgdsRecords.h"
#include "UgdsTrackFormat.h"
#include "cvnUdoBenchStore.h"

#include "cvnBenchRatios.h"

#include <QGuiApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ns_Export::ExportManager;
using UserDataObjects::UgdsManager;

constexpr int kWaypoints = 10000;
constexpr int kTrackPoints = 50000;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Fixture : cvnUdoBenchStore {
    Fixture() : cvnUdoBenchStore("cvnExportBench", true)
    {
        ns_Export::ExportServices services;
        services.freeSpace = [](bool) -> int64_t { return int64_t(1) << 40; };
        services.refreshWatchdog = [] {};
        ns_Export::SetExportServices(services);
        if (!ok)
            return;
        for (int i = 0; i < kWaypoints && ok; ++i) {
            const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"b\" "
                                    "xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"" +
                                    QByteArray::number(46.0 + i * 0.0001, 'f', 6) + "\" lon=\"" +
                                    QByteArray::number(7.0 + i * 0.0001, 'f', 6) + "\"><name>WP" +
                                    QByteArray::number(i) + "</name><sym>Flag</sym></wpt></gpx>";
            const UgdsManager::UgdsID_t id = manager->UpdateObject(0, UGDS_REC_WAYPOINT, text, 0);
            waypoints.push_back(id);
            ok = id != 0;
        }
        narrowTrack = MakeTrack(QStringLiteral("Narrow"));
        wideTrack = MakeTrack(QStringLiteral("Wide"));
        ok = ok && narrowTrack != 0 && wideTrack != 0;
        if (!ok)
            return;
        // The second track's file in UTF-16 with its mark, as other programs write GPX.
        const std::string widePath = Host(manager->GetObjectFilePath(UGDS_Object_e::Track, wideTrack));
        const QString text = QString::fromUtf8(ReadAll(widePath));
        std::ofstream out(widePath, std::ios::binary | std::ios::trunc);
        out.write("\xFF\xFE", 2);
        out.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        ok = out.good();
    }
    ~Fixture() { ns_Export::SetExportServices({}); }

    UgdsManager::UgdsID_t MakeTrack(const QString& name)
    {
        UgdsStorePoint_t units;
        for (int i = 0; i < kTrackPoints; ++i) {
            TrackPoint p;
            p.lat = UgdsApi::LatToStoreUnits(units, 46.0 + i * 0.00001);
            p.lon = UgdsApi::LonToStoreUnits(units, 7.0 + i * 0.00001);
            p.time = 1000000000u + static_cast<uint32_t>(i);
            p.flags = 100 << 8;
            if (manager->Store()->TRK_AddActivePoint(p) != 1)
                return 0;
        }
        std::unique_ptr<TrackRecord> record = CreateTrackRecord(2, nullptr);
        record->SetValue(0x2, name);
        return manager->SaveActiveTrack(record.get(), name, 1);
    }
    std::string Host(const QString& devicePath) const
    {
        return cvnHost::ResolvePath(devicePath.toStdU16String()).value_or(std::string());
    }

    std::vector<uint> waypoints;
    UgdsManager::UgdsID_t narrowTrack = 0;
    UgdsManager::UgdsID_t wideTrack = 0;
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

// One export per iteration; its output is removed outside the timing.
void RunExport(benchmark::State& state, UGDS_Object_e kind, const QVector<uint>& ids)
{
    Fixture& data = Data();
    if (!data.ok) {
        state.SkipWithError("the store did not start or take the objects");
        return;
    }
    uint64_t bytes = 0;
    for (auto _ : state) {
        ExportManager manager(false);
        QString path;
        cvnStatus_t status = -1;
        QObject::connect(&manager, &ExportManager::sigExportCompleted, [&](const QString& p, cvnStatus_t s) {
            path = p;
            status = s;
        });
        manager.Export(kind, ids);
        state.PauseTiming();
        if (status != 0)
            state.SkipWithError("the export failed");
        const std::string host = data.Host(path);
        std::error_code error;
        if (std::filesystem::is_directory(host)) {
            for (const auto& entry : std::filesystem::directory_iterator(host))
                bytes += entry.file_size();
        } else {
            bytes += std::filesystem::file_size(host, error);
        }
        std::filesystem::remove_all(host, error);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The baseline: the same bytes copied file to file in 10 000-byte blocks.
void CopyLoop(benchmark::State& state, const std::string& source)
{
    Fixture& data = Data();
    if (!data.ok || source.empty()) {
        state.SkipWithError("no source file");
        return;
    }
    const std::string target = data.root + "/HDD/copy.bin";
    std::vector<char> block(ExportManager::kBlockBytes);
    uint64_t bytes = 0;
    for (auto _ : state) {
        FILE* in = std::fopen(source.c_str(), "rb");
        FILE* out = std::fopen(target.c_str(), "wb");
        if (in == nullptr || out == nullptr) {
            state.SkipWithError("cannot open");
            if (in != nullptr)
                std::fclose(in);
            if (out != nullptr)
                std::fclose(out);
            break;
        }
        size_t n = 0;
        while ((n = std::fread(block.data(), 1, block.size(), in)) > 0) {
            if (std::fwrite(block.data(), 1, n, out) != n)
                state.SkipWithError("short write");
            bytes += n;
        }
        std::fclose(in);
        std::fclose(out);
    }
    std::remove(target.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_ExportWaypoints(benchmark::State& state)
{
    const std::vector<uint>& ids = Data().waypoints;
    RunExport(state, UGDS_Object_e::Waypoint, QVector<uint>(ids.begin(), ids.end()));
}

// One export of the waypoints, kept as the peers' input: the same bytes.
const std::string& WaypointExportFile()
{
    Fixture& data = Data();
    static const std::string source = [&data] {
        const std::string path = data.root + "/HDD/waypoints.bin";
        if (!data.ok)
            return std::string();
        ExportManager manager(false);
        QString written;
        QObject::connect(&manager, &ExportManager::sigExportCompleted,
                         [&](const QString& p, cvnStatus_t) { written = p; });
        manager.Export(UGDS_Object_e::Waypoint, QVector<uint>(data.waypoints.begin(), data.waypoints.end()));
        std::error_code error;
        std::filesystem::rename(data.Host(written), path, error);
        return error ? std::string() : path;
    }();
    return source;
}

// The baseline of the waypoints: one file of the same size as their export.
void BM_CopyWaypointBytes(benchmark::State& state) { CopyLoop(state, WaypointExportFile()); }

// The exported bytes, held in memory, written to a new file with one buffered write.
void BM_WriteWaypointBytesOnce(benchmark::State& state)
{
    const std::string& source = WaypointExportFile();
    if (source.empty()) {
        state.SkipWithError("no source file");
        return;
    }
    const std::string bytes = ReadAll(source);
    const std::string target = Data().root + "/HDD/once.gpx";
    for (auto _ : state) {
        FILE* out = std::fopen(target.c_str(), "wb");
        if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
            state.SkipWithError("cannot write");
        if (out != nullptr)
            std::fclose(out);
        state.PauseTiming();
        std::remove(target.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// gpsbabel -i gpx -f <the export> -o gpx -F <out>; the time is the child's user and system time.
void BM_GpsbabelWaypoints(benchmark::State& state)
{
    const std::string& source = WaypointExportFile();
    if (source.empty()) {
        state.SkipWithError("no source file");
        return;
    }
    const std::string target = Data().root + "/HDD/babel.gpx";
    std::vector<std::string> words = {"gpsbabel", "-i", "gpx", "-f", source, "-o", "gpx", "-F", target};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawnp(&child, "gpsbabel", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("gpsbabel does not start");
            break;
        }
        int status = 0;
        struct rusage usage {};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("gpsbabel failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6);
    }
    std::remove(target.c_str());
}

void BM_ExportTrack8Bit(benchmark::State& state) { RunExport(state, UGDS_Object_e::Track, {Data().narrowTrack}); }

void BM_CopyTrack8Bit(benchmark::State& state)
{
    CopyLoop(state, Data().Host(Data().manager->GetObjectFilePath(UGDS_Object_e::Track, Data().narrowTrack)));
}

void BM_ExportTrackUtf16(benchmark::State& state) { RunExport(state, UGDS_Object_e::Track, {Data().wideTrack}); }

void BM_CopyTrackUtf16(benchmark::State& state)
{
    CopyLoop(state, Data().Host(Data().manager->GetObjectFilePath(UGDS_Object_e::Track, Data().wideTrack)));
}

// The waypoints' ratios are taken from medians of five.
BENCHMARK(BM_ExportWaypoints)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyWaypointBytes)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWaypointBytesOnce)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpsbabelWaypoints)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTrack8Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTrack8Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTrackUtf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyTrackUtf16)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"export / copy, 10 000 waypoints", "BM_ExportWaypoints", "BM_CopyWaypointBytes"},
                                       {"export / one buffered write, 10 000 waypoints", "BM_ExportWaypoints",
                                        "BM_WriteWaypointBytesOnce"},
                                       {"gpsbabel (process time) / export, 10 000 waypoints", "BM_GpsbabelWaypoints",
                                        "BM_ExportWaypoints"},
                                       {"export / copy, 50 000-point track, 8-bit", "BM_ExportTrack8Bit",
                                        "BM_CopyTrack8Bit"},
                                       {"export / copy, 50 000-point track, UTF-16", "BM_ExportTrackUtf16",
                                        "BM_CopyTrackUtf16"}});
}
