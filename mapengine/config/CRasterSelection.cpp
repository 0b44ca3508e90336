#include "CRasterSelection.h"

#include <algorithm>

#include "CMapSelection.h"
#include "CRasterSetList.h"
#include "CRegionIndex.h"
#include "RmpTileList.h"

namespace {

// Start values of the coarser and finer candidates' ratios.
constexpr double kNoCoarserRatio = 100000.0;
constexpr double kNoFinerRatio = 0.0;

bool HasScaleLimits(const CRegionIndex::RegionEntry& region)
{
    return region.minScale != CRegionIndex::kNoScale && region.maxScale != CRegionIndex::kNoScale;
}

bool Excluded(const std::vector<uint16_t>& excluded, uint32_t region)
{
    return std::find(excluded.begin(), excluded.end(), region) != excluded.end();
}

double RatioOf(const CRegionIndex::RegionEntry& region, const RmpResolution& requested)
{
    return RmpResolutionRatio(RmpResolution{region.xResolution, region.yResolution}, requested);
}

bool SameTile(const RmpTile& a, const RmpTile& b)
{
    return a.regionIndex == b.regionIndex && a.column == b.column && a.row == b.row && a.imageNumber == b.imageNumber;
}

// Moves every tile of from into to, in order; tiles that find no room are destroyed.
void MoveTiles(std::vector<RmpTile*>& from, RmpTileList& to)
{
    for (RmpTile* tile : from) {
        if (!to.Add(tile)) {
            RmpTileDestroy(tile);
        }
    }
    from.clear();
}

void DestroyTiles(std::vector<RmpTile*>& tiles)
{
    for (RmpTile* tile : tiles) {
        RmpTileDestroy(tile);
    }
    tiles.clear();
}

// The gaps that remain of gaps once the taken tiles' coverage boxes are cut out.
std::vector<MapBox> CutGaps(const std::vector<MapBox>& gaps, const std::vector<RmpTile*>& taken)
{
    std::vector<MapBox> result;
    for (const MapBox& gap : gaps) {
        std::vector<MapBox> work = {gap};
        for (const RmpTile* tile : taken) {
            size_t k = 0;
            while (k < work.size()) {
                if (!CRegionIndex::BoxesOverlap(tile->clippedBox, work[k])) {
                    ++k;
                    continue;
                }
                CMapSelection rest;
                CRegionIndex::SubtractBox(work[k], tile->clippedBox, &rest);
                work.erase(work.begin() + static_cast<std::ptrdiff_t>(k));
                for (uint32_t r = 0; r < rest.GetCount(); ++r) {
                    work.push_back(rest.GetAt(r));
                }
            }
        }
        result.insert(result.end(), work.begin(), work.end());
    }
    return result;
}

}   // namespace

double RmpResolutionRatio(const RmpResolution& region, const RmpResolution& requested)
{
    const double v = region.x / requested.x;
    const double u = region.y / requested.y;
    if (v >= 1.0 && u >= 1.0) {
        return v > u ? v : u;
    }
    if (v <= 1.0 && u <= 1.0) {
        return v < u ? v : u;
    }
    if (v <= 1.0 && u >= 1.0) {
        return 1.0 / v > u ? v : u;
    }
    if (v >= 1.0 && u <= 1.0) {
        return 1.0 / u > v ? u : v;
    }
    return 0.0;
}

uint16_t RmpSelectRegion(const MapBox& box, const RmpResolution& requested, double scale,
                         const std::vector<uint16_t>& excluded)
{
    CRegionIndex* index = CRegionIndex::GetInstance();
    if (index == nullptr) {
        return kRmpNoRegion;
    }
    // Region numbers are 16-bit; 0xFFFF itself means none.
    const uint32_t count = std::min<uint32_t>(index->GetCount(), kRmpNoRegion);
    for (uint32_t r = 0; r < count; ++r) {
        const CRegionIndex::RegionEntry& region = *index->GetAt(r);
        if (HasScaleLimits(region) && region.minScale <= scale && scale < region.maxScale && !Excluded(excluded, r) &&
            CRegionIndex::EntryOverlapsBox(region, box)) {
            return static_cast<uint16_t>(r);
        }
    }

    double lower = 0.0;
    double upper = 0.0;
    RmpGetScaleRange(&lower, &upper);
    if (count == 1) {
        const CRegionIndex::RegionEntry& region = *index->GetAt(0);
        if (!HasScaleLimits(region) && CRegionIndex::EntryOverlapsBox(region, box)) {
            const double r = RatioOf(region, requested);
            return lower <= r && r <= upper && !Excluded(excluded, 0) ? 0 : kRmpNoRegion;
        }
    }

    int32_t finer = -1;
    int32_t coarser = -1;
    double wf = kNoFinerRatio;
    double vc = kNoCoarserRatio;
    bool first = true;
    for (uint32_t i = 0; i < count; ++i) {
        const CRegionIndex::RegionEntry& region = *index->GetAt(i);
        if (HasScaleLimits(region) || Excluded(excluded, i) || !CRegionIndex::EntryOverlapsBox(region, box)) {
            continue;
        }
        const double r = RatioOf(region, requested);
        if (first) {
            first = false;
            if (r <= 1.0) {
                finer = static_cast<int32_t>(i);
                wf = r;
            } else if (r > 1.0) {
                coarser = static_cast<int32_t>(i);
                vc = r;
            }
            continue;
        }
        if (r <= 1.0 && r > wf && r >= lower) {
            finer = static_cast<int32_t>(i);
            wf = r;
        }
        if (r >= 1.0 && r < vc && r <= upper) {
            coarser = static_cast<int32_t>(i);
            vc = r;
        }
    }

    int32_t chosen = -1;
    if (wf >= lower && vc >= upper) {
        chosen = finer;
    } else if (vc <= upper && wf <= lower) {
        chosen = coarser;
    } else if (wf < lower || vc > upper) {
        chosen = -1;
    } else if (finer >= 0 && coarser >= 0) {
        chosen = index->GetAt(static_cast<uint32_t>(finer))->xResolution <=
                         index->GetAt(static_cast<uint32_t>(coarser))->xResolution
                     ? finer
                     : coarser;
    }
    return chosen >= 0 ? static_cast<uint16_t>(chosen) : kRmpNoRegion;
}

int RmpSelectImagesInRegion(const MapBox& view, const RmpResolution& requested, double scale, RmpTileList* out,
                            int fill)
{
    CRegionIndex* index = CRegionIndex::GetInstance();
    if (index == nullptr || out == nullptr) {
        return 1;
    }
    std::vector<uint16_t> excluded;
    const uint16_t main = RmpSelectRegion(view, requested, scale, excluded);
    if (main == kRmpNoRegion) {
        return 1;
    }
    RmpTileList mainTiles;
    CMapSelection mainGaps;
    index->QueryEntry(*index->GetAt(main), view, &mainTiles, &mainGaps);
    std::vector<RmpTile*> mainList;
    for (uint32_t i = 0; i < mainTiles.GetCount(); ++i) {
        mainList.push_back(mainTiles.Take(i));
    }

    if ((fill & 0xFF) == 0 || mainGaps.GetCount() == 0) {
        out->Clear();
        MoveTiles(mainList, *out);
        return 1;
    }

    std::vector<RmpTile*> extra;
    {
        std::vector<MapBox> gaps;
        for (uint32_t g = 0; g < mainGaps.GetCount(); ++g) {
            gaps.push_back(mainGaps.GetAt(g));
        }
        excluded.push_back(main);
        for (;;) {
            uint16_t next = kRmpNoRegion;
            for (const MapBox& gap : gaps) {
                next = RmpSelectRegion(gap, requested, scale, excluded);
                if (next != kRmpNoRegion) {
                    break;
                }
            }
            if (next == kRmpNoRegion) {
                break;
            }
            excluded.push_back(next);
            std::vector<RmpTile*> taken;
            for (const MapBox& gap : gaps) {
                RmpTileList working;
                index->QueryEntry(*index->GetAt(next), gap, &working, nullptr);
                for (uint32_t i = 0; i < working.GetCount(); ++i) {
                    const RmpTile* tile = working.GetAt(i);
                    const bool seen = std::any_of(taken.begin(), taken.end(),
                                                  [tile](const RmpTile* t) { return SameTile(*t, *tile); });
                    if (!seen && CRegionIndex::BoxesOverlap(tile->tileBox, view)) {
                        taken.push_back(working.Take(i));
                    }
                }
            }
            gaps = CutGaps(gaps, taken);
            extra.insert(extra.begin(), taken.begin(), taken.end());
        }
    }

    if (mainList.empty()) {
        DestroyTiles(extra);
        return 1;
    }
    out->Clear();
    MoveTiles(extra, *out);
    MoveTiles(mainList, *out);
    return 1;
}
