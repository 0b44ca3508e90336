#include "CElevationLevelSet.h"

#include "CElevationLevels.h"
#include "EngHooks.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t kDefaultLowest = -1228800;    // -300 m
constexpr int32_t kDefaultHighest = 40960000;   // 10000 m
constexpr double kFirstMeasureBelow = 0.00001;

// One corner of a point's cell: its tile and the sample's index inside it.
// Keys hold whole 32-bit tile coordinates: 16-bit halves would let a point far outside the
// data alias a tile inside it.
struct CornerRef {
    uint64_t key;   // column | row << 32
    int32_t index;
};

uint64_t TileKey(int32_t column, int32_t row)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(column)) | (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32);
}

int32_t FloorDiv(int32_t a, int32_t b)
{
    const int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

CornerRef Corner(int32_t cx, int32_t cy, int32_t tile)
{
    const int32_t column = FloorDiv(cx, tile);
    const int32_t row = FloorDiv(cy, tile);
    return {TileKey(column, row), (cy - row * tile) * tile + (cx - column * tile)};
}

int32_t KeyColumn(uint64_t key)
{
    return static_cast<int32_t>(static_cast<uint32_t>(key & 0xFFFFFFFFu));
}

int32_t KeyRow(uint64_t key)
{
    return static_cast<int32_t>(static_cast<uint32_t>(key >> 32));
}

ElevationGeoBox BoundsOf(const ElevationGeoPoint* points, int32_t count)
{
    ElevationGeoBox box{points[0].lon, points[0].lon, points[0].lat, points[0].lat};
    for (int32_t i = 1; i < count; ++i) {
        box.west = std::min(box.west, points[i].lon);
        box.east = std::max(box.east, points[i].lon);
        box.south = std::min(box.south, points[i].lat);
        box.north = std::max(box.north, points[i].lat);
    }
    return box;
}

// Interpolates four corners (20.12 fractions) to a 20.12 height.
int64_t Bilinear(int64_t c0, int64_t c1, int64_t c2, int64_t c3, int32_t fx, int32_t fy)
{
    const int64_t left = (c0 * (4096 - fy) + c2 * fy) >> 7;
    const int64_t right = (c1 * (4096 - fy) + c3 * fy) >> 7;
    return (left * (4096 - fx) + right * fx) >> 5;
}

// Makes the chosen level current and remembers the one before.
struct LevelChoice {
    CElevationLevelSet& set;
    int32_t previous = -1;
    int32_t result = CElevationLevelSet::kNoLevelIndex;

    LevelChoice(CElevationLevelSet& s, const ElevationGeoPoint* points, int32_t count, int32_t index) : set(s)
    {
        previous = set.Levels()->current;
        if (index == -1) {
            index = set.Levels()->FindBest(BoundsOf(points, count));
        }
        result = set.SetLevel(index);
    }
    bool Chosen() const { return result != CElevationLevelSet::kNoLevelIndex; }
    void Restore() { set.SetLevel(previous); }
};

// Fetches a tile, timing real decodes against the level.
int Fetch(CElevationLevelSet& set, uint64_t key, const int16_t** samples)
{
    IElevationView* view = set.View();
    CElevationLevel* level = set.CurrentLevel();
    if (view == nullptr || level == nullptr) {
        return IElevationView::kNoLevel;
    }
    const int64_t start = EngTimeNow(0);
    bool decoded = false;
    const int result = view->FetchTile(KeyColumn(key), KeyRow(key), true, samples, &decoded);
    const int64_t end = EngTimeNow(0);
    if (decoded && start >= 0 && end >= 0) {
        // Tick counts are 32-bit and wrap.
        CElevationProfile::RecordDecodeTime(*level, static_cast<double>(static_cast<uint32_t>(end - start)));
    }
    return result;
}

}  // namespace

CElevationLevelSet::~CElevationLevelSet()
{
    Close();
}

int CElevationLevelSet::Open(ElevationViewHolder* holder, CElevationLevels* levels)
{
    if (holder == nullptr || levels == nullptr || m_holder != nullptr) {
        return 0;
    }
    IElevationView* view = EngCreateElevationView();
    if (view == nullptr) {
        return 0;
    }
    holder->view = view;
    holder->levels = levels;
    m_holder = holder;
    m_levels = levels;
    if (view->OpenReader(*levels) == 0 || view->LoadCaches(0) == 0) {
        Close();
        return 0;
    }
    view->ResetWindow();
    windowWidth = windowHeight = 0;
    windowLevel = -1;
    return 1;
}

int CElevationLevelSet::Close()
{
    if (m_holder == nullptr) {
        return 0;
    }
    if (m_holder->view != nullptr) {
        m_holder->view->CloseReader(3);
        delete m_holder->view;
        m_holder->view = nullptr;
    }
    m_holder = nullptr;
    return 1;
}

int CElevationLevelSet::ReleaseCaches()
{
    IElevationView* view = View();
    if (view == nullptr || m_levels->state <= 0) {
        return 0;
    }
    view->CloseReader(m_levels->state);
    if (m_levels->state == 1) {
        return view->LoadCaches(1);
    }
    return 1;
}

int CElevationLevelSet::Reopen(int flag)
{
    IElevationView* view = View();
    if (view == nullptr) {
        return 0;
    }
    const int32_t state = m_levels->state;
    m_levels->state = 0;
    if (state == 1) {
        view->CloseReader(1);
        return view->LoadCaches(1);
    }
    if (state == 2) {
        if (view->OpenReader(*m_levels) == 0) {
            return 0;
        }
        const int loaded = view->LoadCaches(flag);
        view->ResetWindow();
        windowWidth = windowHeight = 0;
        windowLevel = -1;
        return loaded;
    }
    return 0;
}

CElevationLevel* CElevationLevelSet::CurrentLevel()
{
    return m_levels != nullptr ? m_levels->GetCurrent() : nullptr;
}

int CElevationLevelSet::HeightRange(int32_t* lowest, int32_t* highest, int32_t* unitFactor)
{
    CElevationLevel* level = CurrentLevel();
    if (level == nullptr) {
        *lowest = kDefaultLowest;
        *highest = kDefaultHighest;
        *unitFactor = 1;
        return 0;
    }
    *lowest = level->lowest * 4096;
    *highest = level->highest * 4096;
    *unitFactor = level->fileCount != 0 ? level->files[0].header.unitFactor : 1;
    return 1;
}

int32_t CElevationLevelSet::SetLevel(int32_t index)
{
    if (m_levels != nullptr && index >= 0 && index < m_levels->LevelCount()) {
        const int32_t previous = m_levels->SetCurrent(index);
        if (IElevationView* view = View(); view != nullptr) {
            view->SelectCurrentLevel();
        }
        return previous;
    }
    if (m_levels != nullptr) {
        m_levels->SetCurrent(-1);
    }
    return kNoLevelIndex;
}

int32_t CElevationLevelSet::HeightAt(CellPoint cell)
{
    IElevationView* view = View();
    if (view == nullptr || CurrentLevel() == nullptr) {
        return kElevationNoHeight;
    }
    const int32_t x = cell.x >> 12;
    const int32_t y = cell.y >> 12;
    const int32_t c00 = view->ReadCell(x, y);
    const int32_t c10 = view->ReadCell(x + 1, y);
    const int32_t c11 = view->ReadCell(x + 1, y + 1);
    const int32_t c01 = view->ReadCell(x, y + 1);
    if (c00 == kElevationNoSample || c10 == kElevationNoSample || c11 == kElevationNoSample ||
        c01 == kElevationNoSample) {
        return kElevationNoHeight;
    }
    return static_cast<int32_t>(Bilinear(c00, c10, c01, c11, cell.x & 0xFFF, cell.y & 0xFFF));
}

// ---- Profiles --------------------------------------------------------------------------

void CElevationProfile::RecordDecodeTime(CElevationLevel& level, double milliseconds)
{
    level.decodeTime = level.decodeTime < kFirstMeasureBelow ? milliseconds : (level.decodeTime + milliseconds) / 2;
}

int CElevationProfile::Compute(CElevationLevelSet& set, const ElevationGeoPoint* points, int32_t count,
                               double* heights, int32_t levelIndex)
{
    if (count <= 0 || points == nullptr || heights == nullptr || set.Levels() == nullptr) {
        return 0;
    }
    LevelChoice choice(set, points, count, levelIndex);
    CElevationLevel* level = set.CurrentLevel();
    if (!choice.Chosen() || level == nullptr) {
        set.SetLevel(-1);
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t h = set.HeightAt(level->projection->GeoToCell(points[i].lon, points[i].lat));
        heights[i] = h == kElevationNoHeight ? static_cast<double>(kElevationNoSample)
                                             : static_cast<double>(static_cast<float>(h) * (1.0f / 4096.0f));
    }
    choice.Restore();
    return 1;
}

int CElevationProfile::ComputePoints(CElevationLevelSet& set, const ElevationGeoPoint* points, int32_t count,
                                     int16_t* heights, int32_t levelIndex)
{
    if (count <= 0 || points == nullptr || heights == nullptr || set.Levels() == nullptr) {
        return 0;
    }
    LevelChoice choice(set, points, count, levelIndex);
    if (!choice.Chosen()) {
        return 0;
    }
    CElevationLevel* level = set.CurrentLevel();
    if (level == nullptr || level->projection == nullptr || level->tileSize == 0) {
        choice.Restore();
        return 0;
    }
    const int32_t tile = level->tileSize;
    std::vector<CornerRef> corners;
    std::vector<int32_t> fractions;
    std::vector<int32_t> samples;
    try {
        corners.resize(static_cast<size_t>(count) * 4);
        fractions.resize(static_cast<size_t>(count) * 2);
        samples.resize(static_cast<size_t>(count) * 4);
    } catch (const std::bad_alloc&) {
        choice.Restore();
        return 0;
    }
    // Corners grouped by tile, so that each tile is fetched once.
    std::unordered_map<uint64_t, std::vector<int32_t>> byTile;
    for (int32_t i = 0; i < count; ++i) {
        const CellPoint cell = level->projection->GeoToCell(points[i].lon, points[i].lat);
        const int32_t cx = cell.x >> 12;
        const int32_t cy = cell.y >> 12;
        fractions[2 * i] = cell.x & 0xFFF;
        fractions[2 * i + 1] = cell.y & 0xFFF;
        const int32_t dx[4] = {0, 1, 0, 1};
        const int32_t dy[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k) {
            const CornerRef ref = Corner(cx + dx[k], cy + dy[k], tile);
            corners[4 * i + k] = ref;
            byTile[ref.key].push_back(4 * i + k);
        }
    }
    const int32_t factor = set.Levels()->unitFactor;
    for (const auto& [key, refs] : byTile) {
        const int16_t* tileSamples = nullptr;
        const bool available = Fetch(set, key, &tileSamples) == IElevationView::kTileAvailable && tileSamples != nullptr;
        for (int32_t r : refs) {
            int32_t v = available ? tileSamples[corners[r].index] : kElevationNoSample;
            if (v != kElevationNoSample && factor > 1) {
                v *= factor;
            }
            samples[r] = v;
        }
    }
    int32_t missing = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t* c = &samples[4 * static_cast<size_t>(i)];
        if (c[0] == kElevationNoSample || c[1] == kElevationNoSample || c[2] == kElevationNoSample ||
            c[3] == kElevationNoSample) {
            heights[i] = kElevationNoSample;
            ++missing;
            continue;
        }
        const int64_t h = (Bilinear(c[0], c[1], c[2], c[3], fractions[2 * i], fractions[2 * i + 1]) + 2048) >> 12;
        heights[i] = static_cast<int16_t>(std::clamp<int64_t>(h, -32768, 32767));
    }
    choice.Restore();
    return missing == 0 ? kAllFound : (missing == count ? kNoneFound : kSomeMissing);
}

int32_t CElevationProfile::CountTiles(CElevationLevelSet& set, const ElevationGeoPoint* points, int32_t count,
                                      int32_t levelIndex, int32_t counts[2])
{
    counts[0] = counts[1] = 0;
    if (count <= 0 || points == nullptr || set.Levels() == nullptr) {
        return -1;
    }
    LevelChoice choice(set, points, count, levelIndex);
    if (!choice.Chosen()) {
        return -1;
    }
    CElevationLevel* level = set.CurrentLevel();
    if (level == nullptr || level->projection == nullptr || level->tileSize == 0) {
        choice.Restore();
        return -1;
    }
    std::unordered_map<uint64_t, bool> keys;
    for (int32_t i = 0; i < count; ++i) {
        const CellPoint cell = level->projection->GeoToCell(points[i].lon, points[i].lat);
        for (int k = 0; k < 4; ++k) {
            keys.emplace(Corner((cell.x >> 12) + (k & 1), (cell.y >> 12) + (k >> 1), level->tileSize).key, true);
        }
    }
    for (const auto& entry : keys) {
        ++counts[0];
        if (level->FindTile(KeyColumn(entry.first), KeyRow(entry.first)) == nullptr) {
            ++counts[1];
        }
    }
    choice.Restore();
    return counts[0];
}

double CElevationProfile::GetTileDecodeTime(CElevationLevelSet& set, int32_t levelIndex)
{
    CElevationLevels* levels = set.Levels();
    CElevationLevel* level = levels != nullptr ? levels->Level(levelIndex) : nullptr;
    if (level == nullptr) {
        return 0.0;
    }
    if (level->decodeTime == 0.0 && level->fileCount != 0) {
        const int32_t previous = levels->current;
        set.SetLevel(levelIndex);
        const CElevationFile& file = level->files[0];
        const int16_t* samples = nullptr;
        const int32_t midColumn = (file.firstColumn + file.lastColumn) / 2;
        const int32_t midRow = (file.firstRow + file.lastRow) / 2;
        if (Fetch(set, TileKey(midColumn, midRow), &samples) != IElevationView::kTileAvailable) {
            bool found = false;
            for (int32_t row = file.firstRow; !found && row <= file.lastRow; ++row) {
                for (int32_t column = file.firstColumn; !found && column <= file.lastColumn; ++column) {
                    found = Fetch(set, TileKey(column, row), &samples) == IElevationView::kTileAvailable;
                }
            }
        }
        set.SetLevel(previous);
    }
    return level->decodeTime;
}

int CElevationProfile::ReadArea(CElevationLevelSet& set, const CellParallelogram& area, ElevationGrid& grid,
                                int realCentre, int shading)
{
    IElevationView* view = set.View();
    CElevationLevels* levels = set.Levels();
    if (view == nullptr || levels == nullptr || levels->GetCurrent() == nullptr) {
        return 0;
    }
    const CellPoint extent = EngParallelogramExtent(area);
    const CellBox box = GeomBoxToCells(area);
    int32_t step = 1;
    int32_t columns = 0;
    int32_t rows = 0;
    if (view->ChooseWindow(box, &step, &columns, &rows) == 0 || step <= 0) {
        return 0;
    }
    const int64_t boxWidth = static_cast<int64_t>(box.x1) - box.x0;
    const int64_t boxHeight = static_cast<int64_t>(box.y1) - box.y0;
    const bool keep = extent.x < set.windowWidth && extent.y < set.windowHeight && levels->current == set.windowLevel &&
                      (static_cast<int64_t>(set.windowWidth) >> 12) >= boxWidth + 3 * step &&
                      (static_cast<int64_t>(set.windowHeight) >> 12) >= boxHeight + 3 * step &&
                      step == view->WindowStep();
    int ready = 0;
    if (keep) {
        ready = view->ScrollWindow(area);
    } else {
        view->SelectCurrentLevel();
        ready = view->BuildWindow(area, step, columns, rows);
        const int64_t w = static_cast<int64_t>(step) * (columns - 1) * 4096;
        const int64_t h = static_cast<int64_t>(step) * (rows - 1) * 4096;
        set.windowWidth = static_cast<int32_t>(std::clamp<int64_t>(w, 0, INT32_MAX));
        set.windowHeight = static_cast<int32_t>(std::clamp<int64_t>(h, 0, INT32_MAX));
        set.windowLevel = levels->current;
    }
    if (ready == 0 || view->SampleGrid(area, grid, realCentre, shading) == 0) {
        return 0;
    }
    grid.mayHoldNoData = view->WindowMayHoldNoData();
    return 1;
}
