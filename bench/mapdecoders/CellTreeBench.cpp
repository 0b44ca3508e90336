// Cell R-tree box queries: 1000 rectangles over the boxes of 20000 cells, through the tree file's
// pages in the layer cache (all loaded after the first pass), against Boost.Geometry's rtree
// packed from the same boxes. Items are cells found.
#include <benchmark/benchmark.h>

#include "CCellTreeWriter.h"
#include "CCountingEnginePool.h"
#include "CFileProvider.h"
#include "CHostFileWriter.h"
#include "CLayerCache.h"
#include "CellTree.h"
#include "EngFileCallbacks.h"
#include "EngFileStream.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "cvnBenchRatios.h"
#include "cvnHost.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BoostPoint = bg::model::point<int32_t, 2, bg::cs::cartesian>;
using BoostBox = bg::model::box<BoostPoint>;
using BoostValue = std::pair<BoostBox, uint32_t>;

constexpr uint32_t kCells = 20000;
constexpr uint32_t kQueries = 1000;

std::vector<CMapBox> Boxes(uint32_t count, uint32_t seed, int32_t span, int32_t size)
{
    std::vector<CMapBox> boxes;
    for (uint32_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int32_t x = static_cast<int32_t>(seed % static_cast<uint32_t>(span));
        seed = seed * 1103515245u + 12345u;
        const int32_t y = static_cast<int32_t>(seed % static_cast<uint32_t>(span));
        seed = seed * 1103515245u + 12345u;
        boxes.push_back({x, y, x + static_cast<int32_t>(seed % static_cast<uint32_t>(size)),
                         y + static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(size))});
    }
    return boxes;
}

// Cells in a grid-like order, as a layer stores them: sorted by row band, then column.
std::vector<CMapBox> CellBoxes()
{
    std::vector<CMapBox> boxes = Boxes(kCells, 3, 1000000, 8000);
    std::sort(boxes.begin(), boxes.end(), [](const CMapBox& a, const CMapBox& b) {
        return a.minY / 20000 != b.minY / 20000 ? a.minY / 20000 < b.minY / 20000 : a.minX < b.minX;
    });
    return boxes;
}

class Setup {
public:
    Setup()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnTreeBench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        char real[PATH_MAX];
        root_ = ::realpath(pattern.c_str(), real) != nullptr ? real : pattern;
        cvnHost::SetDeviceRoot(root_);
        EngPoolSetCallbacks(&cvnMapTesting::CCountingEnginePool::Alloc, &cvnMapTesting::CCountingEnginePool::Realloc,
                            &cvnMapTesting::CCountingEnginePool::Free, &cvnMapTesting::CCountingEnginePool::Size);
        EngSetFileProviderMaker(&CFileProvider::Create);
        EngGetServices()->FileProvider()->GetCallbacks(&table_);
        EngSetFileHooks(&table_);

        boxes_ = CellBoxes();
        queries_ = Boxes(kQueries, 11, 1000000, 30000);
        const cvnMapTesting::CellTreeFile file = cvnMapTesting::CCellTreeWriter::Build(boxes_, 0, 16, 4096);
        cvnMapTesting::CHostFileWriter::Write(file.bytes, root_ + "/SDMMC/cells.rtr");
        header_.levels = 16;
        header_.rootOffset = file.rootOffset;
        header_.firstCell = 0;
        header_.lastCell = kCells - 1;
        cache_ = CLayerCache::Create(1);
        if (cache_ == nullptr || EngFileOpen("\\SDMMC\\cells.rtr", &stream_) == 0) {
            std::abort();
        }
        tree_ = CTreePages::Create(nullptr, &stream_, cache_, cache_->PoolB(), cache_->CacheLockSlot());
        if (tree_ == nullptr) {
            std::abort();
        }
        std::vector<BoostValue> values;
        for (uint32_t i = 0; i < kCells; ++i) {
            const CMapBox& b = boxes_[i];
            values.emplace_back(BoostBox(BoostPoint(b.minX, b.minY), BoostPoint(b.maxX, b.maxY)), i);
        }
        boost_ = bgi::rtree<BoostValue, bgi::quadratic<16>>(values.begin(), values.end());
    }
    ~Setup()
    {
        CTreePages::Destroy(tree_);
        EngFileClose(&stream_);
        CLayerCache::Delete(cache_);
        EngSetFileHooks(nullptr);
        EngFreeServices();
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root_);
    }

    std::string root_;
    EngFileCallbacks table_{};
    CEngineStream stream_{};
    CLayerCache* cache_ = nullptr;
    CTreePages* tree_ = nullptr;
    CTreeHeader header_{};
    std::vector<CMapBox> boxes_;
    std::vector<CMapBox> queries_;
    bgi::rtree<BoostValue, bgi::quadratic<16>> boost_;
};

void BM_TreeBoxQuery(benchmark::State& state)
{
    Setup setup;
    int64_t found = 0;
    for (auto _ : state) {
        for (const CMapBox& q : setup.queries_) {
            CTreeBoxIterator it(setup.tree_);
            for (bool more = it.Begin(q, setup.header_); more; more = it.Next()) {
                ++found;
            }
        }
    }
    state.SetItemsProcessed(found);
}
BENCHMARK(BM_TreeBoxQuery)->Unit(benchmark::kMillisecond);

void BM_BoostRtreeBoxQuery(benchmark::State& state)
{
    Setup setup;
    int64_t found = 0;
    std::vector<BoostValue> out;
    for (auto _ : state) {
        for (const CMapBox& q : setup.queries_) {
            out.clear();
            setup.boost_.query(bgi::intersects(BoostBox(BoostPoint(q.minX, q.minY), BoostPoint(q.maxX, q.maxY))),
                               std::back_inserter(out));
            found += static_cast<int64_t>(out.size());
        }
    }
    state.SetItemsProcessed(found);
}
BENCHMARK(BM_BoostRtreeBoxQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"tree box queries / Boost rtree", "BM_TreeBoxQuery", "BM_BoostRtreeBoxQuery"}});
}
