// A stand-in for the elevation tile code: tiles are read through the level table's files and
// "decoded" by copying their plain samples (see CElevationFileWriter). It counts decodes per
// tile, caches tiles fetched outside scratch mode, and samples mesh grids bilinearly from the
// cells. Header-only so that it links after the engine library.
#pragma once

#include "CElevationLevels.h"
#include "IElevationView.h"

#include <cstring>
#include <map>
#include <vector>

namespace cvnMapTesting {

class CElevationViewDouble final : public IElevationView {
public:
    // The double the factory hands out last; tests read its counts.
    static CElevationViewDouble*& Last()
    {
        static CElevationViewDouble* last = nullptr;
        return last;
    }
    static IElevationView* Create()
    {
        Last() = new CElevationViewDouble;
        return Last();
    }
    ~CElevationViewDouble() override
    {
        if (Last() == this) {
            Last() = nullptr;
        }
    }

    int OpenReader(CElevationLevels& levels) override
    {
        levels_ = &levels;
        ++opens;
        return failOpen ? 0 : 1;
    }
    void CloseReader(int mode) override
    {
        closeModes.push_back(mode);
        cache_.clear();
    }
    int LoadCaches(int flag) override
    {
        loadFlags.push_back(flag);
        return 1;
    }
    void ResetWindow() override { ++windowResets; }
    int SelectCurrentLevel() override
    {
        CElevationLevel* level = levels_ != nullptr ? levels_->GetCurrent() : nullptr;
        tileSize_ = level != nullptr ? level->tileSize : 0;
        return level != nullptr ? 1 : 0;
    }
    int32_t ReadCell(int32_t column, int32_t row) override
    {
        const int32_t v = RawCell(column, row);
        return v == kElevationNoSample ? v : v * levels_->unitFactor;
    }
    // The stored sample, kElevationNoSample without one.
    int32_t RawCell(int32_t column, int32_t row)
    {
        if (tileSize_ == 0) {
            return kElevationNoSample;
        }
        const int32_t t = tileSize_;
        const int32_t tc = column >= 0 ? column / t : (column - t + 1) / t;
        const int32_t tr = row >= 0 ? row / t : (row - t + 1) / t;
        const int16_t* samples = nullptr;
        bool decoded = false;
        if (FetchTile(tc, tr, false, &samples, &decoded) != kTileAvailable) {
            return kElevationNoSample;
        }
        return samples[(row - tr * t) * t + (column - tc * t)];
    }
    int FetchTile(int32_t column, int32_t row, bool scratch, const int16_t** samples, bool* decoded) override
    {
        *decoded = false;
        CElevationLevel* level = levels_ != nullptr ? levels_->GetCurrent() : nullptr;
        if (level == nullptr) {
            return kNoLevel;
        }
        const uint64_t key = (static_cast<uint64_t>(levels_->current) << 32) |
                             ((static_cast<uint32_t>(row) & 0xFFFFu) << 16) | (static_cast<uint32_t>(column) & 0xFFFFu);
        if (auto hit = cache_.find(key); hit != cache_.end()) {
            *samples = hit->second.data();
            return kTileAvailable;
        }
        CElevationFile* file = level->FindTile(column, row);
        if (file == nullptr) {
            return kTileAbsent;
        }
        ElevationTileEntry entry;
        if (file->ReadTileEntry(file->TileNumber(column, row), &entry) == 0 || entry.compressedLength == 0) {
            return kTileAbsent;
        }
        std::vector<uint8_t> bytes(level->decodedTileSize);
        if (file->ReadTileData(entry, bytes.data(), static_cast<uint32_t>(bytes.size())) == 0) {
            return kTileAbsent;
        }
        ++decodes[key];
        ++decodeCount;
        *decoded = true;
        std::vector<int16_t>& target = scratch ? scratch_ : cache_[key];
        target.resize(bytes.size() / 2);
        std::memcpy(target.data(), bytes.data(), bytes.size());
        *samples = target.data();
        return kTileAvailable;
    }

    int ChooseWindow(const CellBox& box, int32_t* step, int32_t* columns, int32_t* rows) override
    {
        *step = 1;
        *columns = box.x1 - box.x0 + 8;
        *rows = box.y1 - box.y0 + 8;
        return 1;
    }
    int BuildWindow(const CellParallelogram&, int32_t, int32_t, int32_t) override
    {
        ++windowBuilds;
        return 1;
    }
    int ScrollWindow(const CellParallelogram&) override
    {
        ++windowScrolls;
        return 1;
    }
    int32_t WindowStep() const override { return 1; }
    int SampleGrid(const CellParallelogram& p, ElevationGrid& grid, int realCentre, int) override
    {
        ++samplings;
        mayHoldNoData_ = 0;
        const int64_t sx = grid.nx > 1 ? p.ux / (grid.nx - 1) : 0;
        const int64_t sy = grid.nx > 1 ? p.uy / (grid.nx - 1) : 0;
        const int64_t tx = grid.ny > 1 ? p.vx / (grid.ny - 1) : 0;
        const int64_t ty = grid.ny > 1 ? p.vy / (grid.ny - 1) : 0;
        auto at = [&](int64_t x, int64_t y) {
            const int32_t h = Height(static_cast<int32_t>(x), static_cast<int32_t>(y));
            mayHoldNoData_ |= h == kElevationNoHeight ? 1 : 0;
            return h;
        };
        for (int32_t i = 0; i < grid.ny; ++i) {
            for (int32_t j = 0; j < grid.nx; ++j) {
                grid.heights[i * grid.nx + j] = at(p.x + j * sx + i * tx, p.y + j * sy + i * ty);
            }
        }
        if (realCentre != 0) {
            int32_t* centres = grid.heights + grid.nx * grid.ny;
            for (int32_t i = 0; i + 1 < grid.ny; ++i) {
                for (int32_t j = 0; j + 1 < grid.nx; ++j) {
                    centres[i * (grid.nx - 1) + j] =
                        at(p.x + j * sx + i * tx + (sx + tx) / 2, p.y + j * sy + i * ty + (sy + ty) / 2);
                }
            }
        }
        return 1;
    }
    int WindowMayHoldNoData() const override { return mayHoldNoData_; }

    // A 20.12 cell's height in stored units from the four cells around it, as the window
    // sampler gives it.
    int32_t Height(int32_t x, int32_t y)
    {
        const int32_t cx = x >> 12;
        const int32_t cy = y >> 12;
        const int64_t fx = x & 0xFFF;
        const int64_t fy = y & 0xFFF;
        // Corners without weight are not read, so a node on the last cell keeps its height.
        const int64_t c00 = RawCell(cx, cy);
        const int64_t c10 = fx != 0 ? RawCell(cx + 1, cy) : 0;
        const int64_t c01 = fy != 0 ? RawCell(cx, cy + 1) : 0;
        const int64_t c11 = fx != 0 && fy != 0 ? RawCell(cx + 1, cy + 1) : 0;
        if (c00 == kElevationNoSample || c10 == kElevationNoSample || c01 == kElevationNoSample ||
            c11 == kElevationNoSample) {
            return kElevationNoHeight;
        }
        const int64_t left = (c00 * (4096 - fy) + c01 * fy) >> 7;
        const int64_t right = (c10 * (4096 - fy) + c11 * fy) >> 7;
        return static_cast<int32_t>((left * (4096 - fx) + right * fx) >> 5);
    }

    bool failOpen = false;
    int opens = 0;
    int windowResets = 0;
    int windowBuilds = 0;
    int windowScrolls = 0;
    int samplings = 0;
    int decodeCount = 0;
    std::map<uint64_t, int> decodes;
    std::vector<int> closeModes;
    std::vector<int> loadFlags;

private:
    CElevationLevels* levels_ = nullptr;
    int32_t tileSize_ = 0;
    int mayHoldNoData_ = 0;
    std::map<uint64_t, std::vector<int16_t>> cache_;
    std::vector<int16_t> scratch_;
};

}  // namespace cvnMapTesting
