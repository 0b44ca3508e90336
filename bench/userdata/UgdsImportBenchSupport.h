// Shared pieces of the GPX benchmarks: a temporary device root, a store started fresh for each
// import, gpsbabel's GPX to GPX of the same file, and the plain XML_Parse baseline with empty handlers that the readers are measured
// against.
#pragma once

#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsPathText.h"
#include "cvnHost.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace UgdsBench {

// A per-process folder under the temp directory set as the device root while it lives, with
// each text written to its file (a path below the root, its folder created).
struct DeviceRoot {
    DeviceRoot(const std::string& name, const std::vector<std::pair<std::string, const std::string*>>& files)
    {
        root = (std::filesystem::temp_directory_path() / (name + "." + std::to_string(::getpid()))).string();
        for (const auto& [file, text] : files) {
            const std::filesystem::path path = root + "/" + file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << *text;
        }
        cvnHost::SetDeviceRoot(root);
    }
    DeviceRoot(const std::string& name, const std::string& file, const std::string& text)
        : DeviceRoot(name, {{file, &text}})
    {
    }
    ~DeviceRoot()
    {
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
    DeviceRoot(const DeviceRoot&) = delete;
    DeviceRoot& operator=(const DeviceRoot&) = delete;
    std::string root;
};

// A GPX to import: its name in IN/ and its bytes.
struct ImportSource {
    std::string file;
    std::string text;
};

// The GPX files in IN/ and the standard mutable paths, for ImportFile into a fresh store.
struct ImportFixture {
    ImportFixture(const std::string& name, std::vector<ImportSource> gpx)
        : sources(std::move(gpx)), device(name, Files(sources)),
          paths(UgdsTesting::BuildMutablePaths(UgdsTesting::StandardPathKeys(), false))
    {
    }
    const std::string& root() const { return device.root; }
    static std::vector<std::pair<std::string, const std::string*>> Files(const std::vector<ImportSource>& sources)
    {
        std::vector<std::pair<std::string, const std::string*>> files;
        for (const ImportSource& s : sources)
            files.emplace_back("IN/" + s.file, &s.text);
        return files;
    }
    std::vector<ImportSource> sources;
    DeviceRoot device;
    std::u16string paths;
};

// Starts `api` on an empty store (the previous iteration's HDD removed); untimed.
inline void StartFreshStore(benchmark::State& state, UgdsApi& api, const ImportFixture& data)
{
    state.PauseTiming();
    std::filesystem::remove_all(data.root() + "/HDD");
    UgdsInitParams_t params;
    params.binFile = u"\\HDD\\USR\\UGDS.BIN";
    params.mutablePaths = data.paths.c_str();
    params.mountedStorages = 1;
    if (api.Create() != 1 || api.Init(params) != 1)
        state.SkipWithError("the store did not start");
    state.ResumeTiming();
}

// ImportFile of the fixture's source `source` into a fresh store each iteration. `counted`
// gives the statistics' counter `counter`, or nothing when they show the import incomplete.
template <class Counted>
void RunImportFile(benchmark::State& state, const ImportFixture& data, size_t source, const char* counter,
                   Counted counted)
{
    const std::string& file = data.sources.at(source).file;
    const std::u16string path = u"\\IN\\" + std::u16string(file.begin(), file.end());
    for (auto _ : state) {
        UgdsApi api;
        StartFreshStore(state, api, data);
        ImportStatistics stats;
        const bool imported = api.ImportFile(path.c_str(), &stats, 0x183) == 1;
        const std::optional<double> count = counted(stats);
        if (!imported || !count)
            state.SkipWithError("the import failed");
        state.PauseTiming();
        state.counters[counter] = count.value_or(0);
        api.DeInit();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.sources.at(source).text.size()));
}

// gpsbabel reading the fixture's source `source` and writing it as GPX to /dev/null.
inline void RunGpsbabel(benchmark::State& state, const ImportFixture& data, size_t source)
{
    const ImportSource& s = data.sources.at(source);
    const std::string command =
        "gpsbabel -i gpx -f '" + data.root() + "/IN/" + s.file + "' -o gpx -F /dev/null >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("gpsbabel failed (scripts/packages.txt installs it)");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.text.size()));
}

inline void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
inline void XMLCALL NoEnd(void*, const XML_Char*) {}
inline void XMLCALL NoText(void*, const XML_Char*, int) {}

// The driver baseline: XML_Parse of `text` in one piece with empty handlers.
inline void RunPlainExpat(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, NoStart, NoEnd);
        XML_SetCharacterDataHandler(parser, NoText);
        if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError("expat failed");
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace UgdsBench
