// The map manager's scan and its product classification.
//
// Scan: a fresh manager's GetMapFiles() over ~10,000 files below its two roots (the map data
// folder and the media root, folders nested five deep, map and other suffixes in mixed case),
// against find(1) listing the same patterns to the same depth. The manager's time holds the
// listing, the pattern match, a record per hit whose file is opened for its descriptor (the map
// files are empty, so no descriptor text is found or parsed) and looked at for its state, and
// the classification; not the construction nor Init(), which are paused. find's time holds its
// start, the walk and our reading of its lines. Both run five times; the ratio is of the medians.
//
// Classification: ClassifyProducts() over 500 records already read (50 products of 10 files
// with varied map types, feature sets and SDK versions), on fresh copies, against the same two
// passes grouping the same keys in a std::map. Reading the 500 records from their files is timed
// apart. Allocations per iteration are counted around the timed call alone.
#include "CMapFileInfo.h"
#include "CMapSetDescriptorWriter.h"
#include "CVFileSystem.h"
#include "EngFileStream.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "MapManager.h"
#include "MapSelectionTree.h"
#include "cvnBenchAllocations.h"
#include "cvnBenchRatios.h"
#include "cvnCManager.h"
#include "cvnHost.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using ns_MapManager::CMapFileInfo;
using ns_MapManager::MapManager;
using ns_MapManager::MapManagerServices;

constexpr int kTreeFiles = 10000;
// Folders below each root per level, five levels.
constexpr int kFanOut[] = {4, 3, 2, 2, 1};
// One file in five lies below the scan's reach (four or five folders deep).
constexpr int kDeepShare = 5;
constexpr const char* kTreeSuffixes[] = {"cvi", "IMI", "poi", "Rmp", "KML", "jpg", "txt", "JPG", "imi", "mp3"};
// The manager's patterns without chart or OSM providers.
constexpr const char* kFindPatterns[] = {"*.cvi", "*.imi", "*.tpo", "*.poi", "*.lgt", "*.rmp", "*.kml", "*.kmz"};

constexpr int kProducts = 50;
constexpr int kFilesPerProduct = 10;
constexpr const char* kProductSuffixes[] = {"imi", "poi", "lgt", "tpo", "imi", "poi", "cvi", "rmp", "imi", "poi"};
constexpr const char* kMapTypes[] = {"", "BVDB_DETAILED_MAP", "BVDB_POI_MAP", "BVDB_LIGHT_MAP", "BVDB_TOPO_MAP", "", "BVDB_POI_MAP"};
constexpr const char* kFeatureSets[] = {"", "T", "R", "TR", "MP", "TP"};
constexpr const char* kSdkVersions[] = {"", "2.9.9", "3.0.0", "4.1.12"};

constexpr const char* kIni =
    "[PATH]\r\n"
    "MapData=\\HDD\\Maps\\\r\n"
    "MediaRoot=\\HDD\\Media\\\r\n"
    "[ZANTRO_IMAGES]\r\n"
    "EmptyMapName=\\HDD\\Maps\\empty.cvi\r\n"
    "[UGDS]\r\n"
    "CustomPOIsFolder=\\HDD\\Media\\POI\r\n";

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Relative folders below one root, the root first; shallow ones within the scan's reach.
void AddFolders(const std::string& folder, int level, std::vector<std::string>& shallow, std::vector<std::string>& deep)
{
    (level <= 3 ? shallow : deep).push_back(folder);
    if (level == static_cast<int>(std::size(kFanOut)))
        return;
    for (int i = 0; i < kFanOut[level]; ++i) {
        // The media root's first folder is the custom POI folder, so that some overlays count.
        const bool poi = level == 0 && i == 0 && folder.ends_with("Media");
        AddFolders(folder + (poi ? "/POI" : "/d" + std::to_string(level + 1) + "_" + std::to_string(i)), level + 1,
                   shallow, deep);
    }
}

struct Fixture {
    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnMapManagerBench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        char real[PATH_MAX];
        if (::realpath(pattern.c_str(), real) == nullptr)
            std::abort();
        root = real;
        cvnHost::SetDeviceRoot(root);
        // The engine's file operations, as engine creation installs them: descriptors are read
        // through them.
        IEngFileProvider* provider = EngGetServices()->FileProvider();
        if (provider == nullptr || provider->GetCallbacks(&table) != 1)
            std::abort();
        EngSetFileHooks(&table);
        EngSetFileCallbacks(&table);

        WriteFile(root + "/HDD/App/Tesca.ini", kIni);
        if (cvnCManager::InitialIniFileHandle(u"\\HDD\\App\\Tesca.ini") != 0)
            std::abort();
        WriteTree();
        WriteProducts();
    }
    ~Fixture()
    {
        CVFileSystem::DestroyInstance();
        EngSetFileHooks(nullptr);
        EngFreeServices();
        cvnHost::SetDeviceRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    void WriteTree()
    {
        std::vector<std::string> shallow;
        std::vector<std::string> deep;
        AddFolders("HDD/Maps", 0, shallow, deep);
        AddFolders("HDD/Media", 0, shallow, deep);
        WriteFile(root + "/HDD/Maps/empty.cvi", "");
        int shallowCount = 0;
        int deepCount = 0;
        for (int i = 1; i < kTreeFiles; ++i) {
            const bool isDeep = i % kDeepShare == 0;
            const std::vector<std::string>& folders = isDeep ? deep : shallow;
            int& count = isDeep ? deepCount : shallowCount;
            const size_t n = folders.size();
            const std::string& folder = folders[static_cast<size_t>(count) % n];
            // Each folder's files go through every suffix in turn.
            const char* suffix = kTreeSuffixes[(static_cast<size_t>(count) / n) % std::size(kTreeSuffixes)];
            ++count;
            WriteFile(root + "/" + folder + "/f" + std::to_string(i) + "." + suffix, "");
        }
    }

    void WriteProducts()
    {
        for (int p = 0; p < kProducts; ++p) {
            for (int f = 0; f < kFilesPerProduct; ++f) {
                std::vector<std::string> lines;
                if (f != kFilesPerProduct - 1)   // keyed by its image name instead
                    lines.push_back("PRODUCT=Product " + std::to_string(p));
                lines.push_back("IMG_NAME=Image " + std::to_string(p) + "-" + std::to_string(f));
                lines.push_back("PROVIDER=Provider " + std::to_string(p % 5));
                lines.push_back("IMG_VERSION=1." + std::to_string(f));
                // One product in five has no detailed map: its records become overlays.
                const std::string type = p % 5 == 0 ? "BVDB_POI_MAP" : kMapTypes[(p * 3 + f) % std::size(kMapTypes)];
                if (!type.empty())
                    lines.push_back("MAP_TYPE=" + type);
                const std::string features = kFeatureSets[(p + f) % std::size(kFeatureSets)];
                if (!features.empty())
                    lines.push_back("FEATURE_SET=" + features);
                const std::string sdk = kSdkVersions[(p * 7 + f) % std::size(kSdkVersions)];
                if (!sdk.empty()) {
                    lines.push_back("IS_KOVA_MAP=1");
                    lines.push_back("KOVA_VERSION=" + sdk);
                }
                const std::string relative = "SDMMC/Sets/p" + std::to_string(p) + "/f" + std::to_string(f) + "." +
                                             kProductSuffixes[f];
                std::filesystem::create_directories(std::filesystem::path(root + "/" + relative).parent_path());
                if (!cvnMapTesting::CMapSetDescriptorWriter::WriteContainer(cvnMapTesting::MapSetDescriptorText{lines},
                                                                            root + "/" + relative))
                    std::abort();
                QString device = QString::fromStdString("/" + relative);
                device.replace(QLatin1Char('/'), QLatin1Char('\\'));
                productPaths.append(device);
            }
        }
        for (const QString& path : productPaths)
            records.append(CMapFileInfo(path, 0));
    }

    std::string root;
    EngFileCallbacks table{};
    QStringList productPaths;
    QList<CMapFileInfo> records;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void CountAllocations(benchmark::State& state, int64_t allocations)
{
    state.counters["allocs/iter"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// ---- The scan --------------------------------------------------------------------------

void BM_MapManagerScan10kFiles(benchmark::State& state)
{
    Fixture& fixture = Shared();
    (void)fixture;
    MapManagerServices services;
    services.mediaRoot = [] { return QStringLiteral("\\HDD\\Media\\"); };
    int64_t allocations = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto manager = std::make_unique<MapManager>(services);
        manager->Init();
        state.ResumeTiming();
        const int64_t before = cvnBenchAllocations();
        found = manager->GetMapFiles().size();
        allocations += cvnBenchAllocations() - before;
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(found);
    CountAllocations(state, allocations);
}

// find ROOT/HDD/Maps ROOT/HDD/Media -maxdepth 4 -type f ( -iname P -o ... ), its lines read.
std::vector<std::string> RunFind(const std::string& root)
{
    std::vector<std::string> args = {"find", root + "/HDD/Maps", root + "/HDD/Media", "-maxdepth", "4", "-type", "f", "("};
    for (const char* pattern : kFindPatterns) {
        if (args.back() != "(")
            args.push_back("-o");
        args.push_back("-iname");
        args.push_back(pattern);
    }
    args.push_back(")");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);

    std::vector<std::string> lines;
    std::string pending;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                pending.push_back(buffer[i]);
                continue;
            }
            lines.push_back(std::move(pending));
            pending.clear();
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return lines;
}

// Of find's lines, those the manager keeps: never the empty map, overlays only straight inside
// the custom POI folder. Should equal the manager's "files".
size_t KeptByManager(const std::vector<std::string>& lines, const std::string& root)
{
    size_t kept = 0;
    for (const std::string& line : lines) {
        const std::filesystem::path path(line);
        std::string suffix = path.extension().string();
        for (char& c : suffix)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (line == root + "/HDD/Maps/empty.cvi")
            continue;
        if ((suffix == ".kml" || suffix == ".kmz") && path.parent_path() != root + "/HDD/Media/POI")
            continue;
        ++kept;
    }
    return kept;
}

void BM_FindScan10kFiles(benchmark::State& state)
{
    const Fixture& fixture = Shared();
    std::vector<std::string> lines;
    for (auto _ : state)
        lines = RunFind(fixture.root);
    state.counters["listed"] = static_cast<double>(lines.size());
    state.counters["files"] = static_cast<double>(KeptByManager(lines, fixture.root));
}

// ---- Classification --------------------------------------------------------------------

// Fresh detached copies of the records, refilled with the clock paused once per round.
class Copies {
public:
    explicit Copies(const QList<CMapFileInfo>& records) : m_records(records) { Refill(); }
    QList<CMapFileInfo>& Next(benchmark::State& state)
    {
        if (m_next == m_copies.size()) {
            state.PauseTiming();
            Refill();
            state.ResumeTiming();
        }
        return m_copies[m_next++];
    }

private:
    void Refill()
    {
        for (QList<CMapFileInfo>& copy : m_copies) {
            copy = m_records;
            copy.detach();
        }
        m_next = 0;
    }

    const QList<CMapFileInfo>& m_records;
    std::array<QList<CMapFileInfo>, 16> m_copies;
    size_t m_next = 0;
};

struct Outcome {
    int type = 0;
    int productLine = 0;
    bool operator==(const Outcome&) const = default;
};

// The manager's two passes with a std::map for the products; the outcome goes to a vector, as
// the records' fields are the manager's own.
void GroupWithMap(QList<CMapFileInfo>& files, std::vector<Outcome>& out)
{
    struct Product {
        bool hasDetailed = false;
        bool anyT = false;
        bool anyR = false;
        bool anyNewSdk = false;
    };
    constexpr int kLastOldSdkMajor = 2;
    std::map<QString, Product> products;
    std::vector<Product*> productOf(static_cast<size_t>(files.size()), nullptr);
    out.resize(static_cast<size_t>(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        CMapFileInfo& file = files[i];
        const int type = file.ReadType();
        out[static_cast<size_t>(i)] = {type, 0};
        if (type == CMapFileInfo::kTypeBase || type == CMapFileInfo::kTypeRaster || type == CMapFileInfo::kTypeChart ||
            type == CMapFileInfo::kTypeOsm || type == CMapFileInfo::kTypeKml)
            continue;
        Product& product = products[file.GetProductKey()];
        product.hasDetailed = product.hasDetailed || type == CMapFileInfo::kTypeDetailed;
        product.anyT = product.anyT || file.FeatureT();
        product.anyR = product.anyR || file.FeatureR();
        product.anyNewSdk = product.anyNewSdk || file.SdkMajor() > kLastOldSdkMajor;
        productOf[static_cast<size_t>(i)] = &product;
    }
    for (size_t i = 0; i < productOf.size(); ++i) {
        const Product* product = productOf[i];
        if (product == nullptr)
            continue;
        if (!product->hasDetailed) {
            out[i] = {CMapFileInfo::kTypeOverlay, 0};
            continue;
        }
        const int line = product->anyR ? (product->anyT ? 4 : 5) : (product->anyNewSdk && product->anyT ? 3 : 2);
        out[i] = {CMapFileInfo::kTypeDetailed, line};
    }
}

// Whether the peer gives the manager's outcome, record for record.
bool PeerAgrees(const QList<CMapFileInfo>& records)
{
    QList<CMapFileInfo> ours = records;
    QList<CMapFileInfo> theirs = records;
    CMapFileInfo::ClassifyProducts(ours);
    std::vector<Outcome> out;
    GroupWithMap(theirs, out);
    for (qsizetype i = 0; i < ours.size(); ++i) {
        if (!(Outcome{ours[i].Type(), ours[i].ProductLine()} == out[static_cast<size_t>(i)]))
            return false;
    }
    return true;
}

void BM_ClassifyProducts500(benchmark::State& state)
{
    const Fixture& fixture = Shared();
    Copies copies(fixture.records);
    int64_t allocations = 0;
    for (auto _ : state) {
        QList<CMapFileInfo>& files = copies.Next(state);
        const int64_t before = cvnBenchAllocations();
        CMapFileInfo::ClassifyProducts(files);
        allocations += cvnBenchAllocations() - before;
        benchmark::DoNotOptimize(files.constData());
    }
    CountAllocations(state, allocations);
}

void BM_GroupWithStdMap500(benchmark::State& state)
{
    const Fixture& fixture = Shared();
    if (!PeerAgrees(fixture.records)) {
        state.SkipWithError("the std::map grouping does not give the manager's outcome");
        return;
    }
    Copies copies(fixture.records);
    std::vector<Outcome> out;
    int64_t allocations = 0;
    for (auto _ : state) {
        QList<CMapFileInfo>& files = copies.Next(state);
        const int64_t before = cvnBenchAllocations();
        GroupWithMap(files, out);
        allocations += cvnBenchAllocations() - before;
        benchmark::DoNotOptimize(out.data());
    }
    CountAllocations(state, allocations);
}

void BM_ReadRecords500(benchmark::State& state)
{
    const Fixture& fixture = Shared();
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = cvnBenchAllocations();
        QList<CMapFileInfo> records;
        records.reserve(fixture.productPaths.size());
        for (const QString& path : fixture.productPaths)
            records.emplaceBack(path, 0);
        benchmark::DoNotOptimize(records.constData());
        records = {};
        allocations += cvnBenchAllocations() - before;
    }
    CountAllocations(state, allocations);
}

// The selection tree as the model builds it: a node a classified record, then the empty groups
// pruned and the flags refreshed; then each record's file node found again from the map types
// down by its keys. The peer sorts the records' keys once and finds each by binary search.
class BenchOwner final : public ns_MapManager::IMapSelectionTreeOwner {
public:
    ns_MapManager::CPresentationList& GetTypes() override { return types; }
    QStringList& ChangedKeys() override { return keys; }
    void NotifyDataStateChanged() override {}
    const QStringList& DefaultMapFiles() const override { return defaults; }
    void DeleteMaps(const QStringList&) override {}

    ns_MapManager::CPresentationList types;
    QStringList keys;
    QStringList defaults;
};

ns_MapManager::IPresentation* ChildWithKey(ns_MapManager::CPresentationList* list, const QString& key)
{
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        if (list->At(i)->GetKey() == key)
            return list->At(i);
    }
    return nullptr;
}

std::vector<CMapFileInfo> ClassifiedRecords()
{
    QList<CMapFileInfo> records = Shared().records;
    CMapFileInfo::ClassifyProducts(records);
    return std::vector<CMapFileInfo>(records.begin(), records.end());
}

void BM_BuildSelectionTreeAndFind500(benchmark::State& state)
{
    std::vector<CMapFileInfo> records = ClassifiedRecords();
    int64_t allocations = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const int64_t before = cvnBenchAllocations();
        BenchOwner owner;
        for (CMapFileInfo& record : records) {
            auto* file = new ns_MapManager::CFilePresentation(record);
            ns_MapManager::AddFileToTree(owner, file);
        }
        for (int i = owner.types.Count() - 1; i >= 0; --i) {
            ns_MapManager::IPresentation* type = owner.types.At(i);
            type->Prune(true);
            if (type->GetChildren()->Count() == 0)
                owner.types.RemoveAt(i);
            else
                type->RefreshFlags();
        }
        for (CMapFileInfo& record : records) {
            ns_MapManager::CFilePresentation probe(record);
            ns_MapManager::IPresentation* node = ChildWithKey(&owner.types, probe.GetTypeKey());
            node = node != nullptr ? ChildWithKey(node->GetChildren(), probe.GetProductNodeKey()) : nullptr;
            node = node != nullptr ? ChildWithKey(node->GetChildren(), probe.GetGroupKey()) : nullptr;
            found += node != nullptr && ChildWithKey(node->GetChildren(), probe.GetKey()) != nullptr ? 1 : 0;
        }
        allocations += cvnBenchAllocations() - before;
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    CountAllocations(state, allocations);
}

void BM_SortKeysOnceAndFind500(benchmark::State& state)
{
    std::vector<CMapFileInfo> records = ClassifiedRecords();
    int64_t allocations = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const int64_t before = cvnBenchAllocations();
        std::vector<QString> keys;
        keys.reserve(records.size());
        for (CMapFileInfo& record : records) {
            ns_MapManager::CFilePresentation probe(record);
            keys.push_back(probe.GetTypeKey() + probe.GetProductNodeKey() + probe.GetGroupKey() + probe.GetKey());
        }
        std::vector<QString> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        for (const QString& key : keys)
            found += std::binary_search(sorted.begin(), sorted.end(), key) ? 1 : 0;
        allocations += cvnBenchAllocations() - before;
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    CountAllocations(state, allocations);
}

// Real time: find's work is done in its own process. A few scans at least, not one, and the
// medians of five runs: the machine is shared.
BENCHMARK(BM_MapManagerScan10kFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FindScan10kFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClassifyProducts500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupWithStdMap500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadRecords500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildSelectionTreeAndFind500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortKeysOnceAndFind500)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"scan of 10k files, map manager / find", "BM_MapManagerScan10kFiles", "BM_FindScan10kFiles"},
         {"classification of 500 records, ClassifyProducts / std::map grouping", "BM_ClassifyProducts500",
          "BM_GroupWithStdMap500"},
         {"selection tree of 500 records built and searched / keys sorted once and searched",
          "BM_BuildSelectionTreeAndFind500", "BM_SortKeysOnceAndFind500"}});
}
