#include "CElevationData.h"

#include "CProjection.h"
#include "CRefStrStd.h"
#include "EngPathFunctions.h"
#include "EngSettings.h"
#include "EngVirtualPath.h"
#include "RoutingMapConfigServices.h"
#include "SessionPlane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>

namespace {

constexpr int kUnitsMetric = 2;
constexpr int kUnitsImperial = 1;
constexpr double kKmPerDegree = 111.1111;
constexpr int32_t kMaxStepExponent = 5;

int32_t RoundEven(uint32_t n)
{
    return static_cast<int32_t>((n + 1) & ~1u);
}

}  // namespace

CElevationData* CElevationData::Load(const ElevationMapSet* mapSets, uint32_t count, CIniFile* fallback,
                                     const char* path)
{
    auto* data = new (std::nothrow) CElevationData;
    if (data == nullptr) {
        return nullptr;
    }
    data->m_levels.reset(new (std::nothrow) CElevationLevels);
    data->m_contour.reset(new (std::nothrow) CContourBuilder(&data->m_holder));
    if (data->m_levels == nullptr || data->m_contour == nullptr) {
        return data;
    }
    if (path != nullptr) {
        data->m_levels->baseDirectory = path;
    }
    CElevationConfig config;
    if (config.Load(mapSets, count, fallback, *data->m_levels) == 0 || data->m_levels->LevelCount() == 0) {
        return data;
    }
    // A level whose files do not open serves no heights; the others still do.
    data->m_levels->Open();
    if (data->m_access.Open(&data->m_holder, data->m_levels.get()) == 0) {
        return data;
    }
    data->m_levels->state = 0;
    data->m_loaded = 1;
    data->m_workBuffer.reset(new (std::nothrow) uint8_t[kWorkBufferSize]);
    if (data->m_workBuffer != nullptr) {
        data->m_contourMark = kDefaultContourMark;
        data->m_contourMarkSet = 1;
    }
    return data;
}

void CElevationData::Close(CElevationData* data)
{
    delete data;
}

CElevationData::~CElevationData()
{
    if (m_levels != nullptr && m_levels->LevelCount() != 0) {
        if (m_contour != nullptr) {
            m_contour->Release();
        }
        m_access.Close();
        m_levels->Close();
    }
}

CElevationLevel* CElevationData::LevelAt(int32_t index) const
{
    if (m_levels == nullptr || index < 0 || index >= m_levels->LevelCount()) {
        return nullptr;
    }
    return m_levels->Level(index);
}

// ---- Levels ------------------------------------------------------------------------------

uint16_t CElevationData::GetLevelCount() const
{
    return m_loaded ? m_levels->LevelCount() : 0xFFFF;
}

int CElevationData::SelectLevel(int32_t index)
{
    if (!m_loaded || LevelAt(index) == nullptr || index == m_levels->current) {
        return 0;
    }
    m_access.SetLevel(index);
    return 1;
}

int32_t CElevationData::GetCurrentLevelIndex() const
{
    return m_loaded ? m_levels->current : -1;
}

int32_t CElevationData::GetCurrentKind() const
{
    const CElevationLevel* level = m_loaded ? LevelAt(m_levels->current) : nullptr;
    return level != nullptr ? level->usageKind : 0;
}

int CElevationData::GetLevelInfo(int32_t index, CElevationLevelDesc* info) const
{
    const CElevationLevel* level = m_loaded ? LevelAt(index) : nullptr;
    if (level == nullptr || info == nullptr) {
        return 0;
    }
    info->maxScale = level->highestScale;
    info->minScale = level->lowestScale;
    info->entries.assign(level->scaleCount, {});
    for (uint32_t i = 0; i < level->scaleCount; ++i) {
        const ElevationScaleEntry& s = level->scales[i];
        info->entries[i] = {s.scale, static_cast<int16_t>(s.stepMetres), static_cast<int16_t>(s.stepFeet),
                            static_cast<int16_t>(s.third)};
    }
    info->labelMode = level->labelMode;
    info->realCentre = level->realCentre;
    info->step = level->meshSpacing;
    info->contourMetres = level->heightStep / 4096;
    info->contourFlag = level->autoStep;
    info->usageKind = level->usageKind;
    return 1;
}

int CElevationData::SetLevelInfo(int32_t index, const CElevationLevelDesc& info)
{
    CElevationLevel* level = m_loaded ? LevelAt(index) : nullptr;
    if (level == nullptr || info.step <= 0 || info.entries.size() > 0xFFFF) {
        return 0;
    }
    for (const CElevationLevelEntry& e : info.entries) {
        if (e.scale > info.maxScale || e.scale < info.minScale || e.stepFeet <= 0 || e.mark <= 0) {
            return 0;
        }
    }
    // The level's entries are the level table's; a new count needs room of its own.
    const uint32_t n = static_cast<uint32_t>(info.entries.size());
    if (n > level->scaleCount) {
        auto* grown = new (std::nothrow) ElevationScaleEntry[n];
        if (grown == nullptr) {
            return 0;
        }
        m_ownedScales.emplace_back(grown);
        level->scales = grown;
    }
    level->scaleCount = n;
    for (uint32_t i = 0; i < n; ++i) {
        const CElevationLevelEntry& e = info.entries[i];
        level->scales[i] = {e.scale, static_cast<uint16_t>(e.stepMetres), static_cast<uint16_t>(e.stepFeet),
                            static_cast<uint16_t>(e.mark)};
    }
    level->highestScale = info.maxScale;
    level->lowestScale = info.minScale;
    level->labelMode = info.labelMode;
    level->realCentre = info.realCentre;
    level->meshSpacing = info.step;
    level->heightStep = info.contourMetres * 4096;
    level->autoStep = info.contourFlag;
    return info.contourFlag != 0 || info.contourMetres != 0 ? 1 : 0;
}

int CElevationData::SetStepForAllLevels(int32_t value)
{
    if (!m_loaded || IsSuspended()) {
        return 0;
    }
    for (int32_t i = 0; i < m_levels->LevelCount(); ++i) {
        m_levels->Level(i)->meshSpacing = value;
    }
    PrepareForScreen();
    return 1;
}

namespace {

bool OutsideGlobe(const ElevationGeoBox& box)
{
    return !(box.west >= -180.0 && box.east <= 180.0 && box.south >= -90.0 && box.north <= 90.0);
}

// A box past the longitude or latitude limits: latitudes clamped to the poles, longitudes
// wrapped so that the part past 180 also meets levels near -180 (and the other way round).
bool OverlapsWideBox(const CElevationLevel& level, const ElevationGeoBox& box)
{
    if (!(box.west <= box.east) || !(box.south <= box.north)) {
        return false;   // also NaN corners
    }
    const double south = std::clamp(box.south, -90.0, 90.0);
    const double north = std::clamp(box.north, -90.0, 90.0);
    if (box.east - box.west >= 360.0) {
        return level.OverlapsBox({-180.0, 180.0, south, north});
    }
    const double west = box.west - 360.0 * std::floor((box.west + 180.0) / 360.0);   // in [-180, 180)
    const double east = west + (box.east - box.west);
    if (level.OverlapsBox({west, std::min(east, 180.0), south, north})) {
        return true;
    }
    return east > 180.0 && level.OverlapsBox({-180.0, east - 360.0, south, north});
}

}  // namespace

int CElevationData::ListLevelsForBox(const ElevationGeoBox& box, std::vector<CElevationCandidate>& list) const
{
    list.clear();
    if (!m_loaded) {
        return 0;
    }
    const bool wide = OutsideGlobe(box);
    for (int32_t i = 0; i < m_levels->LevelCount(); ++i) {
        const CElevationLevel& level = *m_levels->Level(i);
        if ((level.usageKind != 2 && level.usageKind != 3) || level.fileCount == 0 ||
            !(wide ? OverlapsWideBox(level, box) : level.OverlapsBox(box))) {
            continue;
        }
        const double size = level.files[0].header.dx;
        auto at = list.begin();
        while (at != list.end() && at->cellSize <= size) {
            ++at;
        }
        list.insert(at, {i, size});
    }
    return list.empty() ? 0 : 1;
}

void CElevationData::SetViewExtent(double widthDegrees, int32_t widthPixels)
{
    m_viewDegrees = widthDegrees;
    m_viewPixels = widthPixels;
}

int CElevationData::ChooseLevelForView(int type, const CElevationCandidate* candidates, int32_t count, int16_t* level,
                                       int16_t* step)
{
    if (candidates == nullptr || count <= 0 || m_viewPixels <= 0) {
        return 0;
    }
    double k = 1.75;
    int32_t c = 2;
    switch (type) {
    case 0: k = 1.1; c = 3; break;
    case 1: k = 1.5; c = 2; break;
    case 2: k = 1.75; c = 1; break;
    case 3: k = 1.75; c = 0; break;
    default: break;
    }
    double t = m_viewDegrees / m_viewPixels * static_cast<double>(1 << c);
    const CElevationCandidate* chosen = nullptr;
    for (int32_t i = 0; i < count && chosen == nullptr; ++i) {
        if (candidates[i].cellSize * k > t) {
            chosen = &candidates[i];
        }
    }
    if (chosen == nullptr) {
        return 0;
    }
    int32_t j = c;
    while (t < chosen->cellSize * 4.0 / 7.0 && j <= kMaxStepExponent) {
        t *= 2.0;
        ++j;
    }
    m_chosenLevel = static_cast<int16_t>(chosen->level);
    m_chosenStep = static_cast<int16_t>(j);
    if (level != nullptr) {
        *level = m_chosenLevel;
    }
    if (step != nullptr) {
        *step = m_chosenStep;
    }
    return 1;
}

// ---- View -------------------------------------------------------------------------------

void CElevationData::SetProjection(const CProjection* projection)
{
    m_projection = projection;
}

namespace {

// The projections are the sessions', whose plane has the latitude negated; the levels keep it.
ElevationGeoBox GeoBoxOf(const CProjection& projection, const IntRect& box)
{
    const MapBox map = FlipLatitudes(projection.ScreenRectToMapBox(box));
    return {map.minX, map.maxX, map.minY, map.maxY};
}

ElevationViewTransform ViewOf(const CProjection& projection)
{
    ElevationViewTransform view = ElevationViewTransform::FromProjection(projection);
    view.b = -view.b;
    view.d = -view.d;
    view.r = -view.r;
    view.s = -view.s;
    view.lat0 = -view.lat0;
    return view;
}

}  // namespace

void CElevationData::SetUpLevel(CElevationLevel& level, const IntRect& box)
{
    m_viewTransform = ViewOf(*m_projection);
    level.projection->Attach(&m_viewTransform);
    m_viewWidth = box.right - box.left;
    m_viewHeight = box.bottom - box.top;
    level.projection->BoxToCells(box.left, box.top, box.right, box.bottom, &m_cells);
    const int64_t step = level.meshSpacing;
    const int64_t w = m_viewWidth > 0 ? m_viewWidth : 1;
    const int64_t h = m_viewHeight > 0 ? m_viewHeight : 1;
    m_contour->SetMesh({static_cast<int32_t>(m_cells.ux * 64 * step / w), static_cast<int32_t>(m_cells.uy * 64 * step / w)},
                       {static_cast<int32_t>(m_cells.vx * 64 * step / h), static_cast<int32_t>(m_cells.vy * 64 * step / h)},
                       level.meshSpacing, level.realCentre);
    m_contour->SetClip(0, 0, m_viewWidth, m_viewHeight);
}

int CElevationData::PrepareForView(const IntRect& box, double scale, bool anyKind)
{
    if (!m_loaded || m_projection == nullptr) {
        return 1;
    }
    if (IsSuspended()) {
        m_coverage = 0;
        return 1;
    }
    m_valid = 1;
    const int result = m_levels->SelectForScale(scale, GeoBoxOf(*m_projection, box), anyKind);
    CElevationLevel* level = m_levels->GetCurrent();
    if (level == nullptr || result == CElevationLevels::kNoLevel || level->projection == nullptr) {
        m_valid = 0;
        m_coverage = 0;
        return 1;
    }
    if (IElevationView* view = m_access.View(); view != nullptr) {
        view->SelectCurrentLevel();
    }
    SetUpLevel(*level, box);
    if (level->usageKind == 1 || level->usageKind == 3) {
        RecomputeContours();
    }
    const int32_t entry = m_levels->scaleIndex;
    m_contourMark = entry >= 0 && static_cast<uint32_t>(entry) < level->scaleCount
                        ? static_cast<int16_t>(level->scales[entry].third)
                        : 0;
    m_contourMarkSet = m_contourMark != 0;
    m_coverage = level->Covers(m_cells) ? 1 : 0;
    return 0;
}

int CElevationData::PrepareForScreen()
{
    if (m_projection == nullptr) {
        return 1;
    }
    return PrepareForView({0, 0, m_viewWidth, m_viewHeight}, m_projection->MeanScale(), false);
}

int CElevationData::RequestGrid(const IntRect& box, int type, CElevationGridRequest* out,
                                IElevationLevelChooser* chooser)
{
    if (out == nullptr || !m_loaded || m_projection == nullptr || IsSuspended()) {
        return 0;
    }
    std::vector<CElevationCandidate> candidates;
    if (ListLevelsForBox(GeoBoxOf(*m_projection, box), candidates) == 0) {
        return 0;
    }
    const MapBox visible = m_projection->VisibleBox();
    const IntRect screen = m_projection->ScreenRect();
    SetViewExtent(visible.maxX - visible.minX, screen.right - screen.left);
    int16_t chosen = -1;
    int16_t step = -1;
    const int32_t count = static_cast<int32_t>(candidates.size());
    const int ok = chooser != nullptr ? chooser->Choose(type, candidates.data(), count, &chosen, &step)
                                      : ChooseLevelForView(type, candidates.data(), count, &chosen, &step);
    CElevationLevel* level = ok ? LevelAt(chosen) : nullptr;
    if (level == nullptr || step < 0 || step > 30) {
        return 0;
    }
    const int32_t previous = m_access.SetLevel(chosen);
    const int32_t oldStep = level->meshSpacing;
    const IntRect view{0, 0, m_viewWidth, m_viewHeight};
    level->meshSpacing = 1 << step;
    int result = 0;
    if (level->projection != nullptr) {
        SetUpLevel(*level, box);
        ElevationGrid grid;
        CellParallelogram area = m_cells;
        if (level->Covers(area) && m_contour->ReadGrid(area, grid, m_access) != 0) {
            double geo[6];
            level->projection->CellsToGeo(area, geo);
            *out = {};
            out->columns = grid.nx;
            out->rows = grid.ny;
            // The corners in the session's plane.
            out->originX = geo[0];
            out->farX = geo[0] + geo[2] + geo[4];
            out->originY = -geo[1];
            out->farY = -(geo[1] + geo[3] + geo[5]);
            out->heights = grid.heights;
            out->shades = grid.shades;
            out->step = step;
            out->resolution = static_cast<int16_t>(level->tileSize);
            out->levelIndex = chosen;
            result = 1;
        }
    }
    level->meshSpacing = oldStep;
    m_access.SetLevel(previous == CElevationLevelSet::kNoLevelIndex ? -1 : previous);
    if (CElevationLevel* back = m_levels->GetCurrent(); back != nullptr && back->projection != nullptr) {
        SetUpLevel(*back, view);
    } else {
        m_viewWidth = view.right;
        m_viewHeight = view.bottom;
    }
    return result;
}

int CElevationData::ReadGridForBox(const IntRect& box, int32_t size[2], const int32_t** heights,
                                   CellParallelogram* cells)
{
    CElevationLevel* level = m_loaded && m_valid && !IsSuspended() ? m_levels->GetCurrent() : nullptr;
    if (level == nullptr || level->projection == nullptr || size == nullptr || heights == nullptr ||
        m_projection == nullptr) {
        return 0;
    }
    m_viewTransform = ViewOf(*m_projection);
    level->projection->Attach(&m_viewTransform);
    CellParallelogram area;
    level->projection->BoxToCells(box.left, box.top, box.right, box.bottom, &area);
    ElevationGrid grid;
    if (!level->Covers(area) || m_contour->ReadGrid(area, grid, m_access) == 0) {
        return 0;
    }
    size[0] = grid.nx;
    size[1] = grid.ny;
    *heights = grid.heights;
    if (cells != nullptr) {
        *cells = area;
    }
    return 1;
}

int CElevationData::TraceContours(const IntRect& box, const ContourSink& sink)
{
    CElevationLevel* level = m_loaded && m_valid && !IsSuspended() ? m_levels->GetCurrent() : nullptr;
    if (level == nullptr || level->projection == nullptr || m_projection == nullptr || sink.segment == nullptr) {
        return 0;
    }
    m_viewTransform = ViewOf(*m_projection);
    level->projection->Attach(&m_viewTransform);
    CellParallelogram area;
    level->projection->BoxToCells(box.left, box.top, box.right, box.bottom, &area);
    if (!level->Covers(area)) {
        return 0;
    }
    return m_contour->DrawContours(area, false, sink, m_access) != 0 ? 1 : 0;
}

int CElevationData::HasLevelForScale(const IntRect& box, double scale) const
{
    if (!m_loaded || m_projection == nullptr) {
        return 0;
    }
    return m_levels->FindForScale(scale, GeoBoxOf(*m_projection, box), false) >= 0 ? 1 : 0;
}

int32_t CElevationData::CurrentStep() const
{
    if (!m_loaded) {
        return 0;
    }
    const CElevationLevel* level = m_valid ? m_levels->GetCurrent() : nullptr;
    return level != nullptr ? level->meshSpacing : -1;
}

int32_t CElevationData::CurrentResolution() const
{
    if (!m_loaded) {
        return 0;
    }
    const CElevationLevel* level = m_valid ? m_levels->GetCurrent() : nullptr;
    return level != nullptr ? level->tileSize : -1;
}

int32_t CElevationData::GetContourEntryIndex() const
{
    const CElevationLevel* level = m_loaded ? m_levels->GetCurrent() : nullptr;
    const int32_t entry = m_loaded ? m_levels->scaleIndex : 0;
    return level != nullptr && entry >= 0 && static_cast<uint32_t>(entry) < level->scaleCount ? entry : 0;
}

void CElevationData::SetViewRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_contour != nullptr) {
        m_contour->SetClip(x0, y0, x1, y1);
    }
}

void CElevationData::SetWorkArea(int32_t* heights, uint32_t count)
{
    if (m_loaded) {
        m_contour->SetWorkArea(heights, count);
    }
}

void CElevationData::SetContourOutline(int value)
{
    if (m_loaded) {
        m_contour->SetOutlineMode(value);
    }
}

int CElevationData::ContourOutline() const
{
    return m_loaded && m_contour->OutlineMode() == 1 ? 1 : 0;
}

void CElevationData::SetContourDiagonalCentre(int value)
{
    if (m_loaded) {
        m_contour->SetDiagonalCentre(value);
    }
}

int CElevationData::ContourDiagonalCentre() const
{
    return m_loaded && m_contour->DiagonalCentre() == 1 ? 1 : 0;
}

int32_t CElevationData::ContourKind() const
{
    return m_valid ? GetCurrentKind() : 0;
}

int CElevationData::IsShading() const
{
    return m_contour != nullptr && m_levels != nullptr ? m_levels->shadedRelief : 0;
}

int CElevationData::HeightAtCell(CellPoint cell, double* height)
{
    if (height == nullptr) {
        return 0;
    }
    *height = 0.0;
    if (!m_loaded || IsSuspended()) {
        return 0;
    }
    const int32_t h = m_contour->HeightAt(&cell, m_access);
    *height = static_cast<double>(static_cast<float>(h) * (1.0f / 4096.0f));
    return *height >= kNoHeight ? 1 : 0;
}

// ---- Contours ----------------------------------------------------------------------------

int CElevationData::IsMetric()
{
    int32_t units = 0;
    EngGetSetting(kEngSettingElevationUnit, &units);
    return units == kUnitsMetric ? 1 : 0;
}

void CElevationData::RecomputeContours()
{
    if (!m_loaded || m_levels->GetCurrent() == nullptr) {
        return;
    }
    m_interval = m_levels->GetHeightStep(IsMetric() != 0);
    const int32_t base = m_contour->SetHeightStep(m_interval, m_access);
    m_contourBase = base == kElevationNoHeight ? 0 : base;
}

int32_t CElevationData::SetMetric(bool metric)
{
    const int32_t units = metric ? kUnitsMetric : kUnitsImperial;
    EngSetSetting(kEngSettingElevationUnit, &units);
    RecomputeContours();
    return m_interval;
}

int32_t CElevationData::ContourValue(int32_t index) const
{
    const int64_t value = static_cast<int64_t>(m_contourBase) + static_cast<int64_t>(index) * m_interval;
    if (IsMetric()) {
        return static_cast<int32_t>((value + 2048) >> 12);
    }
    return static_cast<int32_t>((((value * 50) / 381) * 25 + 2048) >> 12);
}

// ---- Cache planning ----------------------------------------------------------------------

int32_t CElevationData::EstimateMemory(const CElevationCacheParams& p) const
{
    if (!m_loaded) {
        return 0;
    }
    const int64_t window = p.memoryKB != 0 ? static_cast<int64_t>(p.memoryKB) * 1024
                                           : static_cast<int64_t>(p.windowWidth) * p.windowHeight * 2;
    const int64_t grid = static_cast<int64_t>(p.gridSlots) * m_levels->maxDecodedTile;
    const int64_t columns = p.meshColumns;
    const int64_t rows = p.meshRows;
    const int64_t mesh = p.meshCentres ? 4 * (columns + rows * (columns + 1)) : 4 * columns + (8 * columns + 4) * rows;
    const int64_t base = static_cast<int64_t>(p.decodedSlots) * RoundEven(m_levels->maxIntermediate) +
                         static_cast<int64_t>(p.indexSlots) * 8 + grid + mesh + window;
    int64_t total = base + 50000;
    if (p.shaded) {
        total = base + grid / 2 + mesh / 4 + window / 2 + 90000 - (p.shadeExtra == 0 ? 40000 : 0);
    }
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

int32_t CElevationData::ProposeCacheParams(const int32_t box[4], int type, int mode, CElevationCacheParams* p,
                                           int32_t step) const
{
    if (p == nullptr) {
        return 0;
    }
    *p = {};
    const CElevationLevel* first = LevelAt(0);
    if (!m_loaded || first == nullptr || box == nullptr) {
        return 0;
    }
    const double t = first->tileSize != 0 ? first->tileSize : 1;
    if (step == -1) {
        step = type == 0 ? 8 : type == 1 ? 4 : type == 3 ? 1 : 2;
    }
    const double w = static_cast<double>(box[2]) - box[0];
    const double h = static_cast<double>(box[3]) - box[1];
    int32_t tx = 1;
    int32_t ty = 1;
    int32_t ww = static_cast<int32_t>(w / 2);
    int32_t wh = static_cast<int32_t>(h / 2);
    if (type == 0) {
        tx = static_cast<int32_t>(static_cast<int64_t>(w) / 2 / t + 2.0);
        ty = static_cast<int32_t>(static_cast<int64_t>(h) / 2 / t + 2.0);
    } else if (type == 1) {
        tx = static_cast<int32_t>(w / t * 2.0 / 3.0 + 2.0);
        ty = static_cast<int32_t>(h / t * 2.0 / 3.0 + 2.0);
        ww = static_cast<int32_t>(w * 2.0 / 3.0);
        wh = static_cast<int32_t>(h * 2.0 / 3.0);
    } else if (type == 2 || type == 3) {
        tx = static_cast<int32_t>(w / t + 2.0);
        ty = static_cast<int32_t>(h / t + 2.0);
        ww = static_cast<int32_t>(w);
        wh = static_cast<int32_t>(h);
    }
    p->gridSlots = tx * ty;
    p->indexSlots = 3 * p->gridSlots;
    p->decodedSlots = 1;
    p->memoryKB = 0;
    p->windowWidth = ww;
    p->windowHeight = wh;
    const int32_t s = step == 0 ? 1 : step;
    p->meshColumns = ww / s + 6;
    p->meshRows = wh / s + 6;
    p->shaded = p->shadeExtra = (mode == 2 || mode == 3) ? 1 : 0;
    p->meshCentres = mode == 2 ? 1 : 0;
    p->estimate = EstimateMemory(*p);
    return p->estimate;
}

int32_t CElevationData::GetCacheParams(CElevationCacheParams* p) const
{
    if (p == nullptr) {
        return 0;
    }
    *p = m_params;
    if (!m_loaded) {
        return 0;
    }
    p->gridSlots = m_levels->memory[0];
    p->decodedSlots = m_levels->memory[1];
    p->indexSlots = m_levels->memory[2];
    p->memoryKB = m_levels->memory[3];
    p->shaded = m_levels->shadedRelief;
    p->estimate = EstimateMemory(*p);
    return p->estimate;
}

void CElevationData::Suspend()
{
    m_workBuffer.reset();
    if (m_levels->state < 2) {
        m_levels->state = 2;
        m_contour->Release();
        m_access.ReleaseCaches();
    }
}

int CElevationData::ApplyCacheParams(const CElevationCacheParams& p, void* memory, uint32_t size)
{
    if (!m_loaded) {
        return 0;
    }
    Suspend();
    m_params = p;
    m_levels->memory[0] = p.gridSlots;
    m_levels->memory[1] = p.decodedSlots;
    m_levels->memory[2] = p.indexSlots;
    m_levels->memory[3] = p.memoryKB != 0 ? p.memoryKB
                                          : static_cast<int32_t>(static_cast<int64_t>(p.windowHeight) * p.windowWidth *
                                                                     2 / 1024 +
                                                                 1);
    m_levels->shadedRelief = p.shaded;
    m_params.memoryKB = m_levels->memory[3];
    m_levels->SetMemory(memory, size);
    return Resume(1, 1);
}

int CElevationData::SetShading(int on)
{
    if (!m_loaded) {
        return 0;
    }
    Suspend();
    m_levels->shadedRelief = on;
    m_params.shaded = on;
    return Resume(1, 1);
}

int CElevationData::Resume(int force, int forceSetup)
{
    if (!m_loaded) {
        return 0;
    }
    const int32_t old = m_levels->state;
    int ok = old <= 0 ? 1 : m_access.Reopen(forceSetup);
    if (m_workBuffer == nullptr) {
        m_workBuffer.reset(new (std::nothrow) uint8_t[kWorkBufferSize]);
        if (m_workBuffer == nullptr) {
            return 0;
        }
    }
    // The window and tiles were reopened: the level, its cells and the contours follow the
    // view again, not the view of before the suspension.
    if (ok && old == 2 && force) {
        if (m_projection != nullptr) {
            PrepareForScreen();
        } else {
            RecomputeContours();
        }
    }
    return ok;
}

// ---- Heights -----------------------------------------------------------------------------

double CElevationData::HeightAtPoint(const ElevationGeoPoint& point, int32_t level)
{
    double height = kNoHeight;
    if (!m_loaded || IsSuspended() || CElevationProfile::Compute(m_access, &point, 1, &height, level) == 0 ||
        height == static_cast<double>(kElevationNoSample)) {
        return kNoHeight;
    }
    return height;
}

int CElevationData::HeightsAtPoints(const ElevationGeoPoint* points, int32_t count, double* heights, int32_t level)
{
    if (!m_loaded || IsSuspended()) {
        return 0;
    }
    return CElevationProfile::Compute(m_access, points, count, heights, level);
}

int CElevationData::ElevationsAtPoints(const ElevationGeoPoint* points, int32_t count, int16_t* heights, int32_t level)
{
    if (!m_loaded || IsSuspended()) {
        return 0;
    }
    return CElevationProfile::ComputePoints(m_access, points, count, heights, level);
}

int32_t CElevationData::CountTilesOnPath(const ElevationGeoPoint* points, int32_t count, int32_t level,
                                         int32_t counts[2])
{
    if (!m_loaded || IsSuspended()) {
        return -1;
    }
    return CElevationProfile::CountTiles(m_access, points, count, level, counts);
}

double CElevationData::LevelDecodeTime(int32_t level)
{
    if (!m_loaded || IsSuspended()) {
        return 0.0;
    }
    return CElevationProfile::GetTileDecodeTime(m_access, level);
}

double CElevationData::LevelTileKm(int32_t level) const
{
    const CElevationLevel* l = m_loaded ? LevelAt(level) : nullptr;
    if (l == nullptr || l->fileCount == 0) {
        return 0.0;
    }
    return l->tileSize * l->files[0].header.dx * kKmPerDegree;
}

double CElevationData::LevelCellMetres(int32_t level) const
{
    const CElevationLevel* l = m_loaded ? LevelAt(level) : nullptr;
    if (l == nullptr || l->fileCount == 0) {
        return 0.0;
    }
    return l->files[0].header.dx * CElevationLevel::kMetresPerDegree;
}

// ---- Engine start-up ---------------------------------------------------------------------

CElevationData* EngLoadElevationData(IMapConfigList& maps)
{
    const uint32_t count = maps.GetCount();
    std::vector<ElevationMapSet> sets(count);
    bool any = false;
    for (uint32_t i = 0; i < count; ++i) {
        char ini[kEngMaxPath + 1];
        sets[i].mapType = i == 0 ? 1 : 3;
        if (const char* container = maps.GetContainer(i); container != nullptr && container[0] != '\0') {
            sets[i].container = container;
            sets[i].hasElevation = EngMakeVirtualPath(sets[i].container, CElevationConfig::kFileName, ini,
                                                      sizeof ini) == 1 &&
                                   EngPathExists(ini) != 0;
        }
        any = any || sets[i].hasElevation;
    }
    if (!any) {
        return nullptr;
    }
    CElevationData* data = CElevationData::Load(sets.data(), count, nullptr, nullptr);
    if (data != nullptr && !data->IsLoaded()) {
        CElevationData::Close(data);
        return nullptr;
    }
    return data;
}

void EngCloseElevationData(CElevationData* data)
{
    CElevationData::Close(data);
}
